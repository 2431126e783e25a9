#pragma once

#include "ModuleView.h"

#include <QList>

class PlotCurve;
class PlotWidget;

// The Calculations page of a Dynagage stem heat-balance gauge: the per-sample
// terms of the heat balance over the analysis period in one graph (input
// power, vertical and radial losses, the sheath conductance computed and in
// use, the sap heat flow, the stem temperature rise and the error code),
// each titled with its unit and shown or hidden through the legend.
class CalculationsView : public ModuleView
{
    Q_OBJECT

public:
    explicit CalculationsView(QWidget* parent = nullptr);
    ~CalculationsView() override;

    void requireRedraw() override;
    void clear() override;

    // The curves' titles and whether each shows without a stored choice.
    static QStringList curveTitles();
    static QList<bool> defaultVisibility();

    PlotWidget* calculationsPlotWidget = nullptr;
    // The curves of the last drawing in the order of the stored visibility list.
    QList<PlotCurve*> curves;

private slots:
    void calculationsPlotPropertiesTriggered();
    void calculationsPlotCurveTriggered();

protected:
    void draw() override;

private:
    bool drawing = false;
};
