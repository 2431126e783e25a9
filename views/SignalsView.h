#pragma once

#include "ModuleView.h"

#include <QDateTime>
#include <QList>
#include <QVector>

class Plot;
class PlotArea;
class PlotCurve;
class PlotWidget;
class TimeLineGaps;

// The Signals page: the current sensor's raw signals over the analysis
// period after its data filters. HFD temperature differences (symmetric or
// asymmetric), logged heat-pulse velocities, the four Dynagage channels and
// the TDP signals with their dTmax share the main graph; the downstream and
// upstream raw temperatures of an HRM sensor have a graph each, of which one
// shows, and a graph once drawn is shown again without drawing it anew.
class SignalsView : public ModuleView
{
    Q_OBJECT

public:
    explicit SignalsView(QWidget* parent = nullptr);
    ~SignalsView() override;

    void requireRedraw() override;
    // A data-filter edit: marked for drawing, zoom kept.
    void requireRedrawNoZoomOut();
    // The downstream/upstream switch: shows the chosen raw-temperature graph
    // and returns whether it still has to be drawn (it is then marked).
    bool showTemperaturePlot();
    void clear() override;

    // The graph on screen for the current sensor.
    PlotWidget* shownPlotWidget() const;

    PlotWidget* signalsPlotWidget = nullptr;
    PlotWidget* signalsDownstreamPlotWidget = nullptr;
    PlotWidget* signalsUpstreamPlotWidget = nullptr;
    bool signalsDownstreamDrawn = false;
    bool signalsUpstreamDrawn = false;
    // The shaded span of the selected data filter; the graph's clearing deletes it.
    PlotArea* signalsDataFilterArea = nullptr;
    // The curves of the last drawing, in the order of the stored visibility
    // list: positions by index (then the TDP dTmax curves by index), or the
    // Dynagage channels Ah, Bh, Ch, Vin.
    QList<PlotCurve*> curves;

signals:
    void propertiesChanged();

public slots:
    void signalsUpdateAxes();

private slots:
    void signalsPlotPropertiesTriggered();
    void signalsPlotCurveTriggered();

protected:
    void draw() override;

private:
    PlotWidget* makePlotWidget();
    void drawPositions(Plot* plot, const TimeLineGaps& line, const QVector<QVector<double>>& series);
    void drawDynagage(Plot* plot, const TimeLineGaps& line);
    QVector<QDateTime> shownTimes() const;
    QVector<double> shownTimeLine() const;

    bool drawing = false;
};
