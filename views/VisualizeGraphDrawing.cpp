/*
 * Turns a graph description into curves and axes on a Qwt plot and keeps them current when data
 * change. draw() walks the curve list in order, creates the missing plot items, fills each through
 * updateCurveData() and then sets titles, fonts and scales. The applied scale fields in the graph
 * remember what the plot was last given, so a repeated drawing leaves an unchanged scale alone.
 * reload() refills just the curves a change reaches, measured against the origin, offset and clock
 * held by the plot's tracker, and falls back to draw() when the time axis would change. Curves get
 * their items in draw(), so it has to run before data can be refreshed.
 */
#include "VisualizeGraphDrawing.h"

#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "VisualizeCurveAssembly.h"
#include "VisualizeGraph.h"

#include <QSet>
#include <qwt_plot_grid.h>
#include <qwt_symbol.h>

#include <cmath>

namespace
{
QwtSymbol::Style symbolStyle(int type)
{
    switch (type) {
    case CurveSymbolType::Square:
        return QwtSymbol::Rect;
    case CurveSymbolType::Triangle:
        return QwtSymbol::UTriangle;
    case CurveSymbolType::Diamond:
        return QwtSymbol::Diamond;
    // Any type without a case of its own becomes an ellipse; styleCurve() passes equal width and
    // height, so it shows as a circle.
    default:
        return QwtSymbol::Ellipse;
    }
}

// Without a line the curve gets no pen and no fill, but its symbols are still drawn. Qwt's curve
// takes ownership of the symbol and deletes the one before, so a new one can be handed over at
// each call.
void styleCurve(PlotCurve* item, const VisualizeGraphCurve& curve)
{
    item->setPen(curve.line ? QPen(QBrush(curve.lineColor), curve.lineWidth, Qt::SolidLine)
                            : QPen(Qt::NoPen));
    item->setBrush(curve.line && curve.lineFilled ? QBrush(curve.lineColor, Qt::SolidPattern) : QBrush());
    if (curve.symbol)
        item->setSymbol(new QwtSymbol(symbolStyle(curve.symbolType),
                                      QBrush(curve.symbolColor, Qt::SolidPattern), QPen(curve.symbolColor),
                                      QSize(curve.symbolSize, curve.symbolSize)));
    else
        item->setSymbol(nullptr);
}

// A fixed y scale is applied again only when its limits changed (NaN never matches).
void applyYAxis(Plot* plot, QwtPlot::Axis axis, bool autoScale, double minimum, double maximum,
                bool* appliedAutoScale, double* appliedMinimum, double* appliedMaximum)
{
    if (autoScale) {
        // The recorded limits are cleared along with the switch to automatic, so going back to the
        // same fixed limits counts as a change: after 5 to 10, then automatic, 5 to 10 is compared
        // with 0 and 0 and set again.
        if (!*appliedAutoScale) {
            plot->setAxisAutoScale(axis, true);
            *appliedAutoScale = true;
            *appliedMinimum = 0;
            *appliedMaximum = 0;
        }
        return;
    }
    if (*appliedMinimum == minimum && *appliedMaximum == maximum)
        return;
    ModuleGraph::zoomOut(plot);
    plot->setAxisScale(axis, minimum, maximum);
    *appliedAutoScale = false;
    *appliedMinimum = minimum;
    *appliedMaximum = maximum;
}

// A data change under `key` (a data file, or a data file and a sensor)
// reaches this curve.
bool underKey(const VisualizeGraphCurve& curve, const QStringList& key)
{
    // Compares the leading part of the path: a key of one element matches every sensor of that
    // data file, a key of two just the one sensor. A key longer than the path never matches, as
    // mid() then returns fewer elements than the key has.
    return curve.path.size() >= 2 && curve.path.mid(0, key.size()) == key;
}

// The root's own series or one merged into it is under `key`.
bool rootReloaded(const VisualizeGraph* graph, const VisualizeGraphCurve& root, const QStringList& key)
{
    if (underKey(root, key))
        return true;
    // A merged curve has no plot item of its own; its data are part of the root's series, so a
    // change to it means assembling the root again.
    for (const VisualizeGraphCurve& curve : graph->curves)
        if (curve.mergedWith && curve.mergedWithId == root.id && underKey(curve, key))
            return true;
    return false;
}
} // namespace

double VisualizeGraphDrawing::x(const QDateTime& origin, double offset, const QDateTime& t)
{
    // Seconds on the time axis, with milliseconds kept as the fraction: offset 100, origin
    // 12:00:00 and t 12:01:30 give 190. Qt returns 0 for an invalid date, which would yield the
    // bare offset, so callers check the dates first.
    return offset + origin.msecsTo(t) / 1000.0;
}

bool VisualizeGraphDrawing::updateCurveData(VisualizeGraph* graph, VisualizeGraphCurve* curve,
                                            QDateTime* origin, double* offset, TimeLineClock* clock)
{
    // A merged curve is redirected to its root, whose whole series is assembled anew. Before
    // draw() has created the root's item there is nothing to fill, and the result is false.
    VisualizeGraphCurve* root = VisualizeCurveAssembly::root(graph, curve);
    if (!root || !root->plotCurve)
        return false;
    VisualizeCurveSeries series;
    const bool loaded = VisualizeCurveAssembly::assemble(graph, root, origin, offset, &series, clock);
    // Set even when loading failed, so the points of the previous series don't stay on the plot.
    root->plotCurve->setData(ModuleGraph::timeSeries(series));
    return loaded;
}

void VisualizeGraphDrawing::draw(VisualizeGraph* graph, PlotWidget* plotWidget)
{
    if (!graph || !plotWidget)
        return;
    Plot* plot = plotWidget->plot;
    const bool autoReplot = plot->autoReplot();
    // Keeps the many setters below from repainting a half-updated plot; the caller's setting is
    // restored after the one replot at the end.
    plot->setAutoReplot(false);
    ModuleGraph::setTitle(plot, graph->title, graph->titleFontSize);
    plot->grid->enableX(graph->gridEnabled);
    plot->grid->enableY(graph->gridEnabled);
    // The time axis is taken anew from the curves drawn now, so a graph
    // built by hand shows what the same graph reopened shows: the first root
    // in the list whose series loads sets origin, offset and clock.
    QDateTime origin;
    TimeLineClock clock;
    double offset = 0.0;
    // Stays -1 when no root loads; reload() then finds no axis curve and checks all roots.
    graph->axisCurveId = -1;

    bool rightAxis = false;
    for (VisualizeGraphCurve& curve : graph->curves) {
        if (curve.mergedWith)
            continue;
        if (!curve.plotCurve) {
            auto* item = new PlotCurve(QString());
            item->attach(plot);
            item->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
            item->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
            item->setData(new PlotData(QVector<double>(), QVector<double>(), 0.5));
            curve.dataBeginDateTime = QDateTime();
            curve.dataEndDateTime = QDateTime();
            curve.plotCurve = item;
        }
        PlotCurve* item = curve.plotCurve;
        item->setYAxis(curve.onSecondYAxis ? QwtPlot::yRight : QwtPlot::yLeft);
        // Hidden curves count too, so the right axis doesn't come and go with a curve's
        // visibility.
        rightAxis = rightAxis || curve.onSecondYAxis;
        item->setTitle(curve.title);
        plot->showCurve(item, curve.visible);
        styleCurve(item, curve);
        // Taken before the call so that just the root that turns the null origin into a set one is
        // recorded. If the first root doesn't load and the second does, the second's id is stored,
        // and the third finds the origin already set.
        const bool unset = origin.isNull();
        updateCurveData(graph, &curve, &origin, &offset, &clock);
        if (unset && !origin.isNull())
            graph->axisCurveId = curve.id;
    }
    plot->enableAxis(QwtPlot::yRight, rightAxis);

    ModuleGraph::setAxisTitle(plot, QwtPlot::xBottom, graph->xAxisLabel, graph->xAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, graph->firstYAxisLabel, graph->firstYAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yRight, graph->secondYAxisLabel,
                              graph->secondYAxisTitleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, graph->xAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, graph->firstYAxisLabelsFontSize);
    // Copied after the left axis got its font, so both share family and style and differ in size
    // alone.
    QFont rightFont = plot->axisFont(QwtPlot::yLeft);
    rightFont.setPointSize(graph->secondYAxisLabelsFontSize);
    plot->setAxisFont(QwtPlot::yRight, rightFont);

    // Positions on a moved axis name other times: the zoom and a fixed x
    // scale applied on the old one are dropped.
    const PlotTracker* tracker = plot->tracker;
    // Must be compared before the new origin goes to setDateTimeAxis(). The clock is left out
    // because positions depend on origin and offset alone.
    const bool axisMoved = tracker->dateTimeOrigin != origin || tracker->offset != offset;
    if (axisMoved)
        ModuleGraph::zoomOut(plot);
    ModuleGraph::setDateTimeAxis(plot, origin, clock, offset, graph->xAxisShowDOY);

    if (!graph->xAxisAutoScale) {
        // A null limit never counts as unchanged, since the data's begin or end may have moved
        // since the last drawing.
        const bool unchanged = !axisMoved && !graph->appliedXAxisAutoScale &&
                               !graph->appliedXAxisMinimum.isNull() && !graph->appliedXAxisMaximum.isNull() &&
                               graph->appliedXAxisMinimum == graph->xAxisMinimum &&
                               graph->appliedXAxisMaximum == graph->xAxisMaximum;
        if (!unchanged) {
            // A null limit stands for the data's begin or end, taken anew at every drawing.
            const QDateTime lower =
                graph->xAxisMinimum.isNull() ? graph->beginDateTime() : graph->xAxisMinimum;
            const QDateTime upper = graph->xAxisMaximum.isNull() ? graph->endDateTime() : graph->xAxisMaximum;
            ModuleGraph::zoomOut(plot);
            if (lower.isValid() && upper.isValid() && !origin.isNull())
                plot->setAxisScale(QwtPlot::xBottom, x(origin, offset, lower), x(origin, offset, upper));
            // Records the limits as requested, not the dates worked out for them, so a null one
            // stays null and is resolved again next time.
            graph->appliedXAxisAutoScale = false;
            graph->appliedXAxisMinimum = graph->xAxisMinimum;
            graph->appliedXAxisMaximum = graph->xAxisMaximum;
        }
    } else if (!graph->appliedXAxisAutoScale) {
        plot->setAxisAutoScale(QwtPlot::xBottom, true);
        graph->appliedXAxisAutoScale = true;
        graph->appliedXAxisMinimum = QDateTime();
        graph->appliedXAxisMaximum = QDateTime();
    }
    applyYAxis(plot, QwtPlot::yLeft, graph->firstYAxisAutoScale, graph->firstYAxisMinimum,
               graph->firstYAxisMaximum, &graph->appliedFirstYAxisAutoScale, &graph->appliedFirstYAxisMinimum,
               &graph->appliedFirstYAxisMaximum);
    applyYAxis(plot, QwtPlot::yRight, graph->secondYAxisAutoScale, graph->secondYAxisMinimum,
               graph->secondYAxisMaximum, &graph->appliedSecondYAxisAutoScale,
               &graph->appliedSecondYAxisMinimum, &graph->appliedSecondYAxisMaximum);

    ModuleGraph::thinCurves(plot);
    plot->replot();
    plot->setAutoReplot(autoReplot);
}

bool VisualizeGraphDrawing::reload(VisualizeGraph* graph, PlotWidget* plotWidget, const QStringList& key)
{
    if (!graph || !plotWidget || key.isEmpty())
        return false;
    // A reloaded curve at or before the one that set the time axis may set
    // another: the one that set it now starts elsewhere or on another clock,
    // or loads no more, or one before it loads now. The whole graph is drawn
    // anew then.
    const PlotTracker* tracker = plotWidget->plot->tracker;
    QSet<int> done; // roots already reloaded on the way
    // First pass: roots up to and including the one that set the time axis. Each starts from a
    // null origin, as if it came first in draw(). One before the axis curve must still load
    // nothing, and the axis curve must give the same origin, offset and clock; otherwise the graph
    // is redrawn.
    for (VisualizeGraphCurve& curve : graph->curves) {
        if (curve.mergedWith)
            continue;
        const bool setTheAxis = curve.id == graph->axisCurveId;
        if (rootReloaded(graph, curve, key)) {
            QDateTime origin;
            double offset = 0.0;
            TimeLineClock clock;
            updateCurveData(graph, &curve, &origin, &offset, &clock);
            done << curve.id;
            const bool axisKept = setTheAxis
                                      ? origin == tracker->dateTimeOrigin && offset == tracker->offset &&
                                            clock == tracker->dateTimeClock
                                      : origin.isNull();
            if (!axisKept) {
                draw(graph, plotWidget);
                return true;
            }
        }
        // Roots further down can't set the axis, so the second pass refills them on the existing
        // one.
        if (setTheAxis)
            break;
    }
    Plot* plot = plotWidget->plot;
    // The copies are not written back: a reload keeps the graph's time axis.
    QDateTime origin = plot->tracker->dateTimeOrigin;
    double offset = plot->tracker->offset;
    const bool autoReplot = plot->autoReplot();
    plot->setAutoReplot(false);
    bool reloaded = !done.isEmpty();
    // Second pass: visits merged curves as well, because a change to one has to reach its root.
    // Roots refilled in the first pass are skipped, as their series already lies on the same axis.
    for (VisualizeGraphCurve& curve : graph->curves) {
        if (!underKey(curve, key))
            continue;
        reloaded = true;
        const VisualizeGraphCurve* root = VisualizeCurveAssembly::root(graph, &curve);
        if (root && done.contains(root->id))
            continue;
        updateCurveData(graph, &curve, &origin, &offset);
    }
    // With no curve under the key the plot is left untouched and the caller gets false.
    if (reloaded) {
        ModuleGraph::thinCurves(plot);
        plot->replot();
    }
    plot->setAutoReplot(autoReplot);
    return reloaded;
}
