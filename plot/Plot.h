#pragma once

#include <QVariant>
#include <qwt_plot.h>

class PlotCurve;
class PlotMoveableMarker;
class PlotSelector;
class PlotTracker;
class PlotZoomer;
class QwtLegend;
class QwtPlotGrid;

// The 2D graph of every module page and every Visualise graph: a checkable
// legend on the right, a grid, a coordinate tracker, two zoomers (bottom-left
// and top-right axes) with scroll bars, an x-interval selector and a value
// inspector. It cuts its curves to the visible x range on every change of
// the bottom scale or of its width. A time axis holds as many major ticks as
// its labels have room for at the plot's present size and fonts.
class Plot : public QwtPlot
{
    Q_OBJECT
public:
    explicit Plot(QWidget* parent = nullptr);
    ~Plot() override;

    // Removes and deletes every item but the grid, the selector's area and
    // the value inspector.
    void clear();

    void updateLayout() override;

    QwtLegend* plotLegend = nullptr;
    PlotTracker* tracker = nullptr;
    PlotZoomer* zoomerBottomLeft = nullptr;
    PlotZoomer* zoomerTopRight = nullptr;
    PlotSelector* selector = nullptr;
    QwtPlotGrid* grid = nullptr;
    PlotMoveableMarker* valueInspectorMarker = nullptr;

signals:
    void curveContextMenuRequested(QPoint point, PlotCurve* curve);
    void curveTriggered(PlotCurve* curve, bool visible);

public slots:
    void replot() override;
    void showCurve(QwtPlotItem* item, bool flag);
    void legendChecked(QVariant itemInfo, bool on, int index);
    void curveContextMenuRequested(const QPoint& point);
    void valueInspectorToggled(bool flag);
    void valueInspectorUpdate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void filterData();

private:
    bool valueInspectorAttached() const;
    void refitTimeAxes();
    bool fitTimeAxes();

    bool fittingTimeAxes = false;
};
