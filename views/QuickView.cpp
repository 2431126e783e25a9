/*
 * Draws one series, picked by a selection path, as a red curve on a calendar axis. One curve
 * object serves the view's whole life: redraw() refills, styles and attaches it, while
 * clearGraph() only detaches it. The updateRequired flag gates the drawing, so a caller sets it,
 * or has an accepted editProperties() set it, before redraw() has any effect.
 */
#include "QuickView.h"

#include "DataFilePath.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "VisualizeCurveAssembly.h"

#include <QVBoxLayout>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>
#include <qwt_symbol.h>

QuickView::QuickView(QWidget* parent) : QWidget(parent)
{
    setObjectName("quickView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    plotWidget = new PlotWidget(this);
    plotWidget->setObjectName("quickViewPlotWidget");
    plotWidget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0.0, TimeLineClock());
    plotWidget->enableSelect(false);
    plotWidget->enableValueInspector(true);
    layout->addWidget(plotWidget);
    connect(plotWidget, &PlotWidget::propertiesTriggered, this, &QuickView::propertiesTriggered);

    curve = new PlotCurve(QString());
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    curve->setData(new PlotData(QVector<double>(), QVector<double>(), 0.5));
}

QuickView::~QuickView()
{
    // The plot deletes what is attached to it; the curve is ours.
    curve->detach();
    delete curve;
}

bool QuickView::namesSeries(const QStringList& path)
{
    if (path.size() < 2)
        return false;
    // With exactly two items the first must be a text file's name: {"log.txt", "T1"} passes,
    // {"Project", "Sensor"} does not.
    return path.size() > 2 || DataFilePath::hasSuffix(path.first(), DataFilePath::Suffix::Txt);
}

void QuickView::redraw(const QStringList& path)
{
    if (!updateRequired)
        return;
    VisualizeCurveSeries series;
    if (!namesSeries(path) || !VisualizeCurveAssembly::fetch(path, &series)) {
        clearGraph();
        return;
    }
    Plot* plot = plotWidget->plot;
    // Held off until the end, so that the axis, data and style changes below lead to one repaint.
    plot->setAutoReplot(false);
    // Both first() calls need a sample, so a successful fetch must deliver at least one.
    const QDateTime origin = series.dateTimes.first();
    const double offset = series.seconds.first();
    ModuleGraph::setDateTimeAxis(plot, origin, series.clock, offset, plotProperties.xAxisShowDOY);
    // The x range by days (the first sample of the minimum day to the last
    // one up to the maximum day, never past either end of the series) and
    // the y range as they are, without a unit multiplier.
    ModuleGraph::applyAxes(plot, plotProperties, series.dateTimes, series.clock, series.seconds, 1.0);

    curve->setTitle(path.last());
    // The curve takes over the new data object and deletes the one it held.
    curve->setData(ModuleGraph::timeSeries(series));
    plot->grid->enableX(plotProperties.enableGrid);
    plot->grid->enableY(plotProperties.enableGrid);
    applyStyle();

    curve->attach(plot);
    ModuleGraph::thinCurves(plot);
    plot->setAutoReplot(true);
    plot->replot();
    updateRequired = false;
}

void QuickView::applyStyle()
{
    const int style = plotProperties.lineStyle;
    // Must run before the symbol is built, which reads the pen set here.
    ModuleGraph::styleCurve(curve, Qt::red, style);
    // Dots drawn over a line take the line's pen as their outline.
    if (style != LineStyle::Lines && style != LineStyle::Dots && style != LineStyle::ThinLines)
        curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), curve->pen(), QSize(5, 5)));
}

void QuickView::clearGraph()
{
    Plot* plot = plotWidget->plot;
    curve->detach();
    // The plot owns the scale draw; a plain one replaces the calendar labels with numbers.
    plot->setAxisScaleDraw(QwtPlot::xBottom, new QwtScaleDraw);
    plot->setAxisScale(QwtPlot::xBottom, 0.0, 10.0);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 10.0);
    plot->updateAxes();
    plot->setAutoReplot(true);
    plot->replot();
}

bool QuickView::editProperties(const QList<QDate>& days)
{
    // The multiplier of 1.0 matches the one redraw() gives applyAxes(), so limits are edited in
    // the units they are drawn in.
    PlotPropertiesDialog dialog(this, &plotProperties, days, 1.0);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    updateRequired = true;
    return true;
}
