/*
 * Draws the current sensor's raw signals on one of three stacked graphs: the main one for most
 * sensor kinds, and a downstream or an upstream one for raw temperatures. draw() picks the graph,
 * the series and the titles by sensor kind, then hands the curves to drawPositions() or
 * drawDynagage(). The two drawn flags remember which raw-temperature graph is up to date, so that
 * switching sides need not draw again. The curves list holds the main graph's curves in the order
 * of the stored visibility, which is how a legend click finds its way back into the settings.
 */
#include "SignalsView.h"

#include "CurvePalette.h"
#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "Settings.h"
#include "TimeLineGaps.h"

#include <QAction>
#include <QVBoxLayout>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>

namespace
{
const QString DegreeCelsius = QString(QChar(0x00B0)) + "C";

QVector<double> row(const QVector<QVector<double>>& series, int index)
{
    // An index without a series gives an empty one; makeCurve() then keeps the legend entry but
    // draws no points.
    return index >= 0 && index < series.size() ? series.at(index) : QVector<double>();
}
} // namespace

SignalsView::SignalsView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    signalsPlotWidget = makePlotWidget();
    signalsDownstreamPlotWidget = makePlotWidget();
    signalsUpstreamPlotWidget = makePlotWidget();
    for (PlotWidget* widget : {signalsPlotWidget, signalsDownstreamPlotWidget, signalsUpstreamPlotWidget})
        layout->addWidget(widget);
    signalsDownstreamPlotWidget->hide();
    signalsUpstreamPlotWidget->hide();
    // Only the main graph reports its legend clicks, since the curves list describes that graph
    // alone.
    connect(signalsPlotWidget->plot, &Plot::curveTriggered, this, &SignalsView::signalsPlotCurveTriggered);
}

SignalsView::~SignalsView() = default;

PlotWidget* SignalsView::makePlotWidget()
{
    auto* widget = new PlotWidget(this);
    widget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0.0, TimeLineClock());
    widget->selectAction->setText(tr("Mark area to filter"));
    widget->enableValueInspector(true);
    connect(widget, &PlotWidget::propertiesTriggered, this, &SignalsView::signalsPlotPropertiesTriggered);
    return widget;
}

void SignalsView::requireRedraw()
{
    // The zoom goes back to its base before autoscaling is switched on; the mark for drawing comes
    // last.
    ModuleGraph::zoomOut(signalsPlotWidget->plot);
    signalsPlotWidget->plot->setAxisAutoScale(QwtPlot::xBottom, true);
    signalsPlotWidget->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    requireRedrawNoZoomOut();
}

void SignalsView::requireRedrawNoZoomOut()
{
    // Without this reset showTemperaturePlot() would take the old raw-temperature graphs for
    // current and not ask for a drawing.
    signalsDownstreamDrawn = false;
    signalsUpstreamDrawn = false;
    dirty = true;
}

// Switches to the raw-temperature graph of the chosen side: downstream when symmetric is set,
// upstream otherwise. True means that graph is out of date and has been marked, so the caller
// should have it drawn; false means it can be shown as it stands, or that no sensor is current.
bool SignalsView::showTemperaturePlot()
{
    if (!settings)
        return false;
    signalsPlotWidget->hide();
    signalsDownstreamPlotWidget->setVisible(settings->symmetric);
    signalsUpstreamPlotWidget->setVisible(!settings->symmetric);
    if (settings->symmetric ? signalsDownstreamDrawn : signalsUpstreamDrawn)
        return false;
    dirty = true;
    return true;
}

void SignalsView::clear()
{
    dirty = false;
    // The list only borrows curves that are attached to the plot, so it is emptied along with the
    // graph.
    curves.clear();
    // The shading may lie on a raw-temperature graph, which keeps its items.
    delete signalsDataFilterArea;
    signalsDataFilterArea = nullptr;
    signalsPlotWidget->plot->clear();
}

// Never null: without settings, or for any kind other than raw temperatures, it is the main graph.
// Marking and shading rely on this to reach the graph the user sees.
PlotWidget* SignalsView::shownPlotWidget() const
{
    if (settings && settings->sensorKind == SensorKind::HrmRawTemperatures)
        return settings->symmetric ? signalsDownstreamPlotWidget : signalsUpstreamPlotWidget;
    return signalsPlotWidget;
}

// Must choose by the same sensor kind as shownTimeLine(), because the two are used as a pair: the
// first date stands for the first axis value. Neither checks settings or container; redraw() and
// signalsUpdateAxes() do so before they get here.
QVector<QDateTime> SignalsView::shownTimes() const
{
    return settings->sensorKind == SensorKind::HrmRawTemperatures ? container->rawTemperaturesDateTimes()
                                                                  : container->dateTimes();
}

QVector<double> SignalsView::shownTimeLine() const
{
    return settings->sensorKind == SensorKind::HrmRawTemperatures
               ? container->rawTemperaturesSecondsTimeLine()
               : container->secondsTimeLine();
}

void SignalsView::draw()
{
    const int kind = settings->sensorKind;
    PlotWidget* shown = shownPlotWidget();
    if (kind == SensorKind::HrmRawTemperatures) {
        (settings->symmetric ? signalsDownstreamDrawn : signalsUpstreamDrawn) = true;
    } else {
        // Drawing another sensor kind makes both raw-temperature graphs count as out of date.
        signalsDownstreamDrawn = false;
        signalsUpstreamDrawn = false;
    }
    for (PlotWidget* widget : {signalsPlotWidget, signalsDownstreamPlotWidget, signalsUpstreamPlotWidget})
        widget->setVisible(widget == shown);

    // While this is set signalsPlotCurveTriggered() returns at once, so showing and hiding curves
    // below cannot overwrite the stored visibility with a half-built list. Each way out of draw()
    // has to reset it.
    drawing = true;
    Plot* plot = shown->plot;
    if (plot == signalsPlotWidget->plot)
        curves.clear();
    // Deleted and reset before the plot is cleared, so the pointer cannot be left on an item that
    // clearing removes.
    delete signalsDataFilterArea;
    signalsDataFilterArea = nullptr;
    plot->clear();
    plot->setAutoReplot(false);
    // Plain numbers until setDateTimeAxis() puts the calendar labels on; a graph without samples
    // keeps the plain ones.
    plot->setAxisScaleDraw(QwtPlot::xBottom, new QwtScaleDraw);

    const QVector<QDateTime> times = shownTimes();
    const QVector<double> x = shownTimeLine();
    const PlotProperties& properties = settings->signalsPlotProperties;
    signalsPlotWidget->plot->grid->enableX(properties.enableGrid);
    signalsPlotWidget->plot->grid->enableY(properties.enableGrid);
    ModuleGraph::attachZeroLine(plot);

    if (times.isEmpty() || x.isEmpty()) {
        // Leaving early still has to undo the two switches set above, or the graph would stay
        // without automatic repaints and legend clicks would be ignored.
        plot->setAutoReplot(true);
        plot->replot();
        drawing = false;
        return;
    }
    ModuleGraph::setDateTimeAxis(plot, times.first(), container->clock(), x.first(), properties.xAxisShowDOY);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yRight, properties.yAxisLabelsFontSize);

    const Preferences* preferences = Preferences::instance();
    QString title, leftTitle;
    QVector<QVector<double>> series;
    switch (kind) {
    case SensorKind::Hfd:
        title = settings->symmetric ? tr("Raw temperature differences (symmetric)")
                                    : tr("Raw temperature differences (asymmetric)");
        leftTitle = tr("Temperature difference (") + DegreeCelsius + ")";
        series = settings->symmetric ? container->symmetricDegrees() : container->asymmetricDegrees();
        break;
    case SensorKind::HrmVelocities:
        title = tr("Raw heat pulse velocity");
        leftTitle = tr("Velocity (") + preferences->velocityUnit() + ")";
        series = container->rawVelocities();
        break;
    case SensorKind::HrmRawTemperatures:
        title = settings->symmetric ? tr("Raw temperatures (downstream)") : tr("Raw temperatures (upstream)");
        leftTitle = tr("Temperature (") + DegreeCelsius + ")";
        series = settings->symmetric ? container->rawTemperaturesDownstream()
                                     : container->rawTemperaturesUpstream();
        break;
    case SensorKind::Dynagage:
        // No left title or series is chosen here: drawDynagage() sets the titles of both value
        // axes and reads the channels itself.
        title = tr("Raw Dynagage measurements");
        break;
    case SensorKind::Tdp:
        title = tr("Raw temperature differences (mV)");
        leftTitle = tr("Temperature difference (mV)");
        // Only the first half of the curves; drawPositions() fetches the dTmax series itself.
        series = container->tdpDeltaT;
        break;
    default:
        break;
    }
    ModuleGraph::setTitle(plot, title, properties.titleFontSize);
    // Raw temperatures are several samples per measurement: the record's
    // gaps fall between measurements, never inside one.
    const TimeLineGaps line =
        kind == SensorKind::HrmRawTemperatures
            ? TimeLineGaps(x, container->secondsTimeLine(), container->rawTemperaturesSampleCounts)
            : TimeLineGaps(x);
    if (kind == SensorKind::Dynagage) {
        drawDynagage(plot, line);
    } else {
        // An earlier Dynagage drawing on the same plot may have left the right axis switched on.
        plot->enableAxis(QwtPlot::yRight, false);
        ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, leftTitle, properties.yAxisTitleFontSize);
        drawPositions(plot, line, series);
    }

    // signalsUpdateAxes() works on the main graph whichever one is shown, so it is skipped for raw
    // temperatures.
    if (plot == signalsPlotWidget->plot)
        signalsUpdateAxes();
    // Comes after the axis ranges are set, since the curves are cut to the visible range.
    ModuleGraph::thinCurves(plot);
    plot->setAutoReplot(true);
    plot->replot();
    drawing = false;
}

// Makes one curve per position, and for Tdp a second, dTmax curve per position. The order is fixed
// by index: with 3 positions, 0 to 2 are the plain curves and 3 to 5 the dTmax ones. The stored
// visibility uses the same order.
void SignalsView::drawPositions(Plot* plot, const TimeLineGaps& line, const QVector<QVector<double>>& series)
{
    const PlotProperties& properties = settings->signalsPlotProperties;
    const QList<bool> stored = properties.curveVisibility;
    const int n = container->numPositions;
    const bool tdp = settings->sensorKind == SensorKind::Tdp;
    const QStringList names = container->positionsStringList();
    QList<PlotCurve*> made;
    for (int i = 0; i < (tdp ? 2 * n : n); ++i)
        made.append(nullptr);
    for (int p = n - 1; p >= 0; --p) {
        PlotCurve* curve = ModuleGraph::makeCurve(names.value(p), color(p), properties.lineStyle, line,
                                                  row(series, p), p + 10);
        curve->attach(plot);
        // Stored visibility counts only when its length fits the present curves: a list of 3 is
        // ignored for a sensor with 4 positions, rather than applied to the wrong ones.
        if (stored.size() == (tdp ? 2 * n : n))
            plot->showCurve(curve, stored.at(p));
        made[p] = curve;
    }
    if (tdp) {
        for (int p = n - 1; p >= 0; --p) {
            PlotCurve* curve =
                ModuleGraph::makeCurve(names.value(p) + " dTmax", color(p).lighter(150), properties.lineStyle,
                                       line, row(container->tdpDeltaTMax, p), p + 10);
            curve->attach(plot);
            // Unlike the plain curves, dTmax curves start hidden when no fitting visibility is
            // stored.
            plot->showCurve(curve, stored.size() == 2 * n ? stored.at(n + p) : false);
            made[n + p] = curve;
        }
    }
    if (plot == signalsPlotWidget->plot)
        curves = made;
}

void SignalsView::drawDynagage(Plot* plot, const TimeLineGaps& line)
{
    const PlotProperties& properties = settings->signalsPlotProperties;
    const QList<bool> stored = properties.curveVisibility;
    // The order matters: the index selects the channel's row in dynagageChannels, its colour and
    // its stored visibility.
    const QStringList channels{"Ah", "Bh", "Ch", "Vin"};
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, tr("Thermocouple signal (mV)"),
                              properties.yAxisTitleFontSize);
    plot->enableAxis(QwtPlot::yRight, true);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yRight, tr("Input voltage (V)"), properties.yAxisTitleFontSize);
    curves.clear();
    for (int i = 0; i < channels.size(); ++i) {
        PlotCurve* curve =
            ModuleGraph::makeCurve(channels.at(i), CurvePalette::lineColor(i), properties.lineStyle, line,
                                   row(container->dynagageChannels, i), i + 10);
        // Vin is in volts while the other three are in millivolts, so it is drawn against the
        // right axis.
        if (i == 3)
            curve->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
        curve->attach(plot);
        if (stored.size() == channels.size())
            plot->showCurve(curve, stored.at(i));
        curves.append(curve);
    }
}

void SignalsView::signalsUpdateAxes()
{
    if (!settings || !container)
        return;
    // Limits are stored in internal units: for velocities a limit of 10 with a multiplier of 2
    // stands at 20 on the axis. Other kinds are shown as stored.
    const double multiplier = settings->sensorKind == SensorKind::HrmVelocities
                                  ? Preferences::instance()->velocityMultiplier()
                                  : 1.0;
    ModuleGraph::applyAxes(signalsPlotWidget->plot, settings->signalsPlotProperties, shownTimes(),
                           container->clock(), shownTimeLine(), multiplier);
}

void SignalsView::signalsPlotPropertiesTriggered()
{
    if (!settings || !container)
        return;
    // Has to be the multiplier signalsUpdateAxes() uses, or the limits typed in the dialog would
    // not match those on the axis.
    const double multiplier = settings->sensorKind == SensorKind::HrmVelocities
                                  ? Preferences::instance()->velocityMultiplier()
                                  : 1.0;
    PlotPropertiesDialog dialog(this, &settings->signalsPlotProperties, container->dates, multiplier);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Keeps the zoom and only marks the page, because redraw() does nothing on an unmarked one.
    // The signals follow once the graph shows the new properties.
    requireRedrawNoZoomOut();
    redraw();
    emit propertiesChanged();
    emit saveRequired();
}

void SignalsView::signalsPlotCurveTriggered()
{
    if (drawing || !settings)
        return;
    // Saves the whole list in the order of curves, the order drawPositions() and drawDynagage()
    // read it back in.
    settings->signalsPlotProperties.setCurveVisibility(ModuleGraph::visibility(curves));
    emit saveRequired();
}
