#pragma once

#include "ModuleView.h"

#include <QList>

class PlotCurve;
class PlotWidget;

// The K-values evolution page of an HFD sensor: for every position, the
// K-value in use on each day of the current analysis period over a day
// axis. K-values of the entire period draw flat lines; a moving window
// steps from day to day with each day's own K-value.
class KValuesVisualizeView : public ModuleView
{
    Q_OBJECT

public:
    explicit KValuesVisualizeView(QWidget* parent = nullptr);
    ~KValuesVisualizeView() override;

    void requireRedraw() override;
    void clear() override;

    PlotWidget* kValuesVisualizePlotWidget = nullptr;
    // The curves of the last drawing by position index.
    QList<PlotCurve*> curves;

signals:
    // Accepted graph properties: the analysis graph takes their fonts too.
    void propertiesChanged();

private slots:
    void kValuesVisualizePlotPropertiesTriggered();
    void kValuesVisualizePlotCurveTriggered();

protected:
    void draw() override;

private:
    bool drawing = false;
};
