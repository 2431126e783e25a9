#pragma once

#include "ModuleView.h"

#include <QList>

class PlotCurve;
class PlotWidget;

// The Flow rate page: flow rates on the left axis (each position, "Total",
// "Flow+", "Total+") and volumes on the right axis (the running sums
// "Cumulated", "Cumulated+" and the daily totals "Daily", "Daily+" drawn as
// steps over the days).
class FlowRateView : public ModuleView
{
    Q_OBJECT

public:
    explicit FlowRateView(QWidget* parent = nullptr);
    ~FlowRateView() override;

    void requireRedraw() override;
    void clear() override;

    PlotWidget* flowRatePlotWidget = nullptr;
    // The curves of the last drawing in the order of the stored visibility
    // list: positions by index, then the seven totals.
    QList<PlotCurve*> curves;

signals:
    void propertiesChanged();

private slots:
    void flowRatePlotPropertiesTriggered();
    void flowRateUpdateAxes();
    void flowRatePlotCurveTriggered();

protected:
    void draw() override;

private:
    bool drawing = false;
};
