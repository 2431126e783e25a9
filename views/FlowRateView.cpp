/*
 * Draws sap flow rates and volumes as curves of one plot and keeps their visibility in the
 * settings. draw() rebuilds the plot from the container's series and fills a list in which a
 * curve's index is also its index in the stored visibility list. When a curve is switched, the
 * visibility of that list goes back into the settings and a save is asked for. An accepted
 * properties dialog marks the page dirty and redraws it.
 */
#include "FlowRateView.h"

#include "DailySteps.h"
#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "Settings.h"
#include "TimeLineGaps.h"

#include <QVBoxLayout>
#include <qwt_plot_grid.h>

FlowRateView::FlowRateView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    flowRatePlotWidget = new PlotWidget(this);
    flowRatePlotWidget->enableSelect(false);
    flowRatePlotWidget->enableValueInspector(true);
    flowRatePlotWidget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0.0, TimeLineClock());
    flowRatePlotWidget->plot->enableAxis(QwtPlot::yRight, true);
    layout->addWidget(flowRatePlotWidget);
    connect(flowRatePlotWidget, &PlotWidget::propertiesTriggered, this,
            &FlowRateView::flowRatePlotPropertiesTriggered);
    connect(flowRatePlotWidget->plot, &Plot::curveTriggered, this, &FlowRateView::flowRatePlotCurveTriggered);
}

FlowRateView::~FlowRateView() = default;

// Nothing is drawn here: zoom and axis scales are reset and the page is marked dirty.
void FlowRateView::requireRedraw()
{
    Plot* plot = flowRatePlotWidget->plot;
    ModuleGraph::zoomOut(plot);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::xTop, QwtPlot::yRight})
        plot->setAxisAutoScale(axis, true);
    dirty = true;
}

void FlowRateView::clear()
{
    dirty = false;
    curves.clear();
    flowRatePlotWidget->plot->clear();
}

void FlowRateView::draw()
{
    // Makes flowRatePlotCurveTriggered() return at once while curves are switched below. Each way
    // out of this method has to reset it, or the user's later choices would not be stored.
    drawing = true;
    Plot* plot = flowRatePlotWidget->plot;
    curves.clear();
    plot->clear();
    // Held back while the curves are attached; both exits turn it on again and replot.
    plot->setAutoReplot(false);

    const PlotProperties& properties = settings->flowRatePlotProperties;
    const Preferences* preferences = Preferences::instance();
    ModuleGraph::setTitle(plot, tr("Sap flow rate and sap flow volume"), properties.titleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, tr("Sap flow rate (") + preferences->flowRateUnit() + ")",
                              properties.yAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yRight,
                              tr("Sap flow volume (") + preferences->volumeUnit() + ")",
                              properties.yAxisTitleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yRight, properties.yAxisLabelsFontSize);
    plot->grid->enableX(properties.enableGrid);
    plot->grid->enableY(properties.enableGrid);
    ModuleGraph::attachZeroLine(plot);

    const int n = container->numPositions;
    const QVector<QDateTime> times = container->dateTimes();
    const QVector<double> x = container->secondsTimeLine();
    const QVector<QVector<double>> flow = container->flowRate();
    // The calls of first() below need at least one sample.
    if (times.isEmpty() || x.isEmpty()) {
        plot->setAutoReplot(true);
        plot->replot();
        drawing = false;
        return;
    }
    ModuleGraph::setDateTimeAxis(plot, times.first(), container->clock(), x.first(), properties.xAxisShowDOY);
    const QList<bool> stored = properties.curveVisibility;
    // A stored list counts only if it fits the present number of positions: with 4 positions it
    // needs 4 + 7 = 11 entries. With another length the defaults passed to add() apply.
    const bool useStored = stored.size() == n + 7;

    auto add = [&](PlotCurve* curve, int entry, QwtPlot::Axis axis, bool shownByDefault) {
        curve->setAxes(QwtPlot::xBottom, axis);
        curve->attach(plot);
        if (useStored)
            plot->showCurve(curve, stored.at(entry));
        else if (!shownByDefault)
            plot->showCurve(curve, false);
        curves[entry] = curve;
    };
    // Filled up front because add() assigns by index and the positions arrive last to first.
    for (int i = 0; i < n + 7; ++i)
        curves.append(nullptr);
    const QStringList names = container->positionsStringList();
    const TimeLineGaps line(x);
    for (int i = n - 1; i >= 0; --i)
        add(ModuleGraph::makeCurve(names.value(i), color(i), properties.lineStyle, line, flow.value(i),
                                   10 + i),
            i, QwtPlot::yLeft, true);
    struct Total {
        const char* title;
        QColor colour;
        int row;
        QwtPlot::Axis axis;
        bool shown;
    };
    // A total's row in the flow data is not its entry in the curve list: rows n + 3 and n + 4 are
    // skipped here, while the entries run on without a gap. With 4 positions, "Cumulated" reads
    // row 9 but becomes entry 7.
    const Total totals[] = {
        {"Total", Qt::darkMagenta, n, QwtPlot::yLeft, false},
        {"Flow+", Qt::magenta, n + 1, QwtPlot::yLeft, false},
        {"Total+", Qt::black, n + 2, QwtPlot::yLeft, true},
        {"Cumulated", Qt::cyan, n + 5, QwtPlot::yRight, false},
        {"Cumulated+", Qt::darkCyan, n + 6, QwtPlot::yRight, false},
    };
    int entry = n;
    for (const Total& total : totals)
        add(ModuleGraph::makeCurve(total.title, total.colour, properties.lineStyle, line,
                                   flow.value(total.row), 20),
            entry++, total.axis, total.shown);

    // The steps bring their own x values instead of sharing the samples' time line; x.first() as
    // their origin keeps both on the same axis.
    QVector<double> stepX, stepY, stepXPlus, stepYPlus;
    DailySteps::build(times, container->clock(), x.first(), container->flowRateDailyDates,
                      container->flowRateDaily(), &stepX, &stepY);
    DailySteps::build(times, container->clock(), x.first(), container->flowRateDailyDates,
                      container->flowRateDailyPlus(), &stepXPlus, &stepYPlus);
    add(ModuleGraph::makeCurve("Daily", Qt::lightGray, properties.lineStyle, stepX, stepY, 20), entry++,
        QwtPlot::yRight, false);
    add(ModuleGraph::makeCurve("Daily+", Qt::darkGray, properties.lineStyle, stepXPlus, stepYPlus, 20),
        entry++, QwtPlot::yRight, true);

    flowRateUpdateAxes();
    ModuleGraph::thinCurves(plot);
    plot->setAutoReplot(true);
    plot->replot();
    drawing = false;
}

void FlowRateView::flowRateUpdateAxes()
{
    if (!settings || !container)
        return;
    ModuleGraph::applyAxes(flowRatePlotWidget->plot, settings->flowRatePlotProperties, container->dateTimes(),
                           container->clock(), container->secondsTimeLine(),
                           Preferences::instance()->flowRateMultiplier());
}

void FlowRateView::flowRatePlotPropertiesTriggered()
{
    if (!settings || !container)
        return;
    // The dialog gets a pointer to the stored properties, so accepting it calls for a redraw and a
    // save.
    PlotPropertiesDialog dialog(this, &settings->flowRatePlotProperties, container->dates,
                                Preferences::instance()->flowRateMultiplier());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set directly, as requireRedraw() would also zoom out and reset the axis scales.
    dirty = true;
    redraw();
    emit propertiesChanged();
    emit saveRequired();
}

void FlowRateView::flowRatePlotCurveTriggered()
{
    if (drawing || !settings)
        return;
    // The whole list is stored, not just the switched curve, since draw() accepts only a list of
    // full length.
    settings->flowRatePlotProperties.setCurveVisibility(ModuleGraph::visibility(curves));
    emit saveRequired();
}
