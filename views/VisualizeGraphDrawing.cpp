#include "VisualizeGraphDrawing.h"

#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "VisualizeCurveAssembly.h"
#include "VisualizeGraph.h"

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
    default:
        return QwtSymbol::Ellipse;
    }
}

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
} // namespace

double VisualizeGraphDrawing::x(const QDateTime& origin, double offset, const QDateTime& t)
{
    return offset + origin.msecsTo(t) / 1000.0;
}

bool VisualizeGraphDrawing::updateCurveData(VisualizeGraph* graph, VisualizeGraphCurve* curve,
                                            QDateTime* origin, double* offset, TimeLineClock* clock)
{
    VisualizeGraphCurve* root = VisualizeCurveAssembly::root(graph, curve);
    if (!root || !root->plotCurve)
        return false;
    VisualizeCurveSeries series;
    const bool loaded = VisualizeCurveAssembly::assemble(graph, root, origin, offset, &series, clock);
    root->plotCurve->setData(ModuleGraph::timeSeries(series));
    return loaded;
}

void VisualizeGraphDrawing::draw(VisualizeGraph* graph, PlotWidget* plotWidget)
{
    if (!graph || !plotWidget)
        return;
    Plot* plot = plotWidget->plot;
    const bool autoReplot = plot->autoReplot();
    plot->setAutoReplot(false);
    ModuleGraph::setTitle(plot, graph->title, graph->titleFontSize);
    plot->grid->enableX(graph->gridEnabled);
    plot->grid->enableY(graph->gridEnabled);
    QDateTime origin = plot->tracker->dateTimeOrigin;
    TimeLineClock clock = plot->tracker->dateTimeClock;
    double offset = plot->tracker->offset;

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
        rightAxis = rightAxis || curve.onSecondYAxis;
        item->setTitle(curve.title);
        plot->showCurve(item, curve.visible);
        styleCurve(item, curve);
        updateCurveData(graph, &curve, &origin, &offset, &clock);
    }
    plot->enableAxis(QwtPlot::yRight, rightAxis);

    ModuleGraph::setAxisTitle(plot, QwtPlot::xBottom, graph->xAxisLabel, graph->xAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, graph->firstYAxisLabel, graph->firstYAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yRight, graph->secondYAxisLabel,
                              graph->secondYAxisTitleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, graph->xAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, graph->firstYAxisLabelsFontSize);
    QFont rightFont = plot->axisFont(QwtPlot::yLeft);
    rightFont.setPointSize(graph->secondYAxisLabelsFontSize);
    plot->setAxisFont(QwtPlot::yRight, rightFont);

    ModuleGraph::setDateTimeAxis(plot, origin, clock, offset, graph->xAxisShowDOY);

    if (!graph->xAxisAutoScale) {
        const bool unchanged = !graph->appliedXAxisAutoScale && !graph->appliedXAxisMinimum.isNull() &&
                               !graph->appliedXAxisMaximum.isNull() &&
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
    Plot* plot = plotWidget->plot;
    // The copies are not written back: a reload keeps the graph's time axis.
    QDateTime origin = plot->tracker->dateTimeOrigin;
    double offset = plot->tracker->offset;
    const bool autoReplot = plot->autoReplot();
    plot->setAutoReplot(false);
    bool reloaded = false;
    for (VisualizeGraphCurve& curve : graph->curves) {
        if (curve.path.size() < 2 || curve.path.mid(0, key.size()) != key)
            continue;
        updateCurveData(graph, &curve, &origin, &offset);
        reloaded = true;
    }
    if (reloaded) {
        ModuleGraph::thinCurves(plot);
        plot->replot();
    }
    plot->setAutoReplot(autoReplot);
    return reloaded;
}
