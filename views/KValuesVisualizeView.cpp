/*
 * Plots the K-value in use per day, one curve for each position, over an axis counted from the
 * first date in the container. draw() collects the values day by day, widens the value axis a
 * little and attaches the curves. Accepted properties are applied to the axes, announced, redrawn
 * and then reported for saving. Switching a curve on or off stores the visibility of all curves,
 * which the next drawing reads back by position; the drawing flag keeps a drawing from being taken
 * for such a switch.
 */
#include "KValuesVisualizeView.h"

#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotDateScale.h"
#include "PlotPropertiesDialog.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Settings.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>

namespace
{
// K-values are often round numbers (a manual value, an entire-period K): an
// autoscaled axis would end exactly at the lowest or highest one and draw its
// line on the plot's edge. A margin of a twentieth of the values' span (or of
// the value itself when all are equal) moves both ends past them.
void keepOffTheEdges(Plot* plot, const QVector<QVector<double>>& values)
{
    // The infinities mean that no value has been seen yet. If none is finite, low stays above high
    // and the margin is 0, which also clears the margin of an earlier drawing.
    double low = qInf(), high = -qInf();
    for (const QVector<double>& row : values)
        for (double v : row)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    double margin = 0.0;
    // Values from 1 to 3 give a margin of 0.1. A single value of 4 gives 0.2, and a single 0 gives
    // 0.05, because the floor of 1.0 prevents a margin of zero.
    if (low <= high)
        margin = (high > low ? high - low : std::max(std::abs(low), 1.0)) / 20.0;
    plot->axisScaleEngine(QwtPlot::yLeft)->setMargins(margin, margin);
}
} // namespace

KValuesVisualizeView::KValuesVisualizeView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kValuesVisualizePlotWidget = new PlotWidget(this);
    // The date is only a placeholder; draw() installs a scale with the real first day once the
    // container has dates.
    kValuesVisualizePlotWidget->setAxisDate(QwtPlot::xBottom, QDate(), 0.0);
    kValuesVisualizePlotWidget->enableSelect(false);
    kValuesVisualizePlotWidget->enableValueInspector(true);
    layout->addWidget(kValuesVisualizePlotWidget);
    connect(kValuesVisualizePlotWidget, &PlotWidget::propertiesTriggered, this,
            &KValuesVisualizeView::kValuesVisualizePlotPropertiesTriggered);
    connect(kValuesVisualizePlotWidget->plot, &Plot::curveTriggered, this,
            &KValuesVisualizeView::kValuesVisualizePlotCurveTriggered);
}

KValuesVisualizeView::~KValuesVisualizeView() = default;

// Returns to the unzoomed, autoscaled state and leaves the drawing itself for later.
void KValuesVisualizeView::requireRedraw()
{
    Plot* plot = kValuesVisualizePlotWidget->plot;
    ModuleGraph::zoomOut(plot);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::xTop, QwtPlot::yRight})
        plot->setAxisAutoScale(axis, true);
    dirty = true;
}

// The list goes first, so it never holds pointers to curves that the plot has already dropped.
void KValuesVisualizeView::clear()
{
    dirty = false;
    curves.clear();
    kValuesVisualizePlotWidget->plot->clear();
}

void KValuesVisualizeView::draw()
{
    // showCurve() below may raise curveTriggered, and the slot would then store the visibility of
    // a half-built set of curves. The flag makes it return at once until the drawing has ended.
    drawing = true;
    Plot* plot = kValuesVisualizePlotWidget->plot;
    curves.clear();
    plot->clear();
    plot->setAutoReplot(false);
    const PlotProperties& properties = settings->kValuesVisualizePlotProperties;
    plot->grid->enableX(properties.enableGrid);
    plot->grid->enableY(properties.enableGrid);
    ModuleGraph::setTitle(plot, tr("K-values visualisation"), properties.titleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft, tr("K-value (") + QChar(0x00B0) + "C)",
                              properties.yAxisTitleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yRight, properties.yAxisLabelsFontSize);

    const QList<QDate> dates = container->dates;
    Period* period = settings->periods.current();
    if (!dates.isEmpty()) {
        // The tracker and the axis get the same first day and offset, so the date under the cursor
        // matches the labels. Without dates there is no origin, and both are left as they are.
        plot->tracker->dateMode = true;
        plot->tracker->dateTimeMode = false;
        plot->tracker->dateOrigin = dates.first();
        plot->tracker->offset = 0.0;
        plot->setAxisScaleDraw(
            QwtPlot::xBottom,
            new PlotDateScale(dates.first(), 0.0, properties.xAxisShowDOY, container->clock()));
    }
    if (!dates.isEmpty() && period) {
        const QStringList labels = container->positionsStringList();
        const int n = qMax(0, container->numPositions);
        const bool movingWindow = period->kValuesBasedOn == KValuesBasis::MovingWindow;
        // A day whose entry is missing (a window size whose days were never
        // built) has no K-value to show: it is left out of every curve.
        QVector<double> x;
        // One row per position. Each day that is kept adds one x and one value to every row, so
        // all the curves have as many values as x has days.
        QVector<QVector<double>> y(n);
        for (const QDate& day : dates) {
            const KValuePeriod* entry = movingWindow ? period->kValuePeriod(day) : nullptr;
            if (movingWindow && !entry)
                continue;
            x.append(PlotDateScale::dayStart(dates.first(), 0.0, day) + 1.0);
            for (int p = 0; p < n; ++p) {
                const KValue* kValue = movingWindow ? entry->kValue(p) : period->kValue(p);
                // A position without a K-value gets NaN instead of being skipped, which would
                // shift its later days against x.
                y[p].append(kValue ? kValue->kValueInUse() : qQNaN());
            }
        }
        // This has to run before the replot at the end, where the autoscaled axis takes up the
        // margins.
        keepOffTheEdges(plot, y);
        // The slots are filled first because the loop below runs backwards and assigns by index.
        for (int i = 0; i < n; ++i)
            curves.append(nullptr);
        // A stored list of another length belongs to a different number of positions and cannot be
        // matched by index, so it is ignored.
        const bool useStored = properties.curveVisibility.size() == n;
        for (int i = n - 1; i >= 0; --i) {
            auto* curve = new PlotCurve(labels.value(i));
            // Qwt lists and paints its items in ascending z, so position 0 comes first in
            // itemList() even though it is attached last. The stored visibility depends on that
            // order.
            curve->setZ(i + 10);
            curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
            curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
            ModuleGraph::styleCurve(curve, color(i), properties.lineStyle);
            curve->setData(new PlotData(x, y[i], 0.0));
            curve->attach(plot);
            if (useStored)
                plot->showCurve(curve, properties.curveVisibility.at(i));
            curves[i] = curve;
        }
    }
    plot->setAutoReplot(true);
    plot->replot();
    drawing = false;
}

// The dialog works on the stored properties through a pointer. Applying the axes is a separate
// step, since draw() sets titles, fonts and curves but leaves the axis ranges alone.
void KValuesVisualizeView::kValuesVisualizePlotPropertiesTriggered()
{
    if (!settings || !container)
        return;
    PlotPropertiesDialog dialog(this, &settings->kValuesVisualizePlotProperties, container->dates, 1.0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The bottom axis counts whole days, not the rows' elapsed time, which
    // a day of 23 or 25 hours puts an hour off.
    ModuleGraph::applyDayAxes(kValuesVisualizePlotWidget->plot, settings->kValuesVisualizePlotProperties,
                              container->dates);
    emit propertiesChanged();
    // The view is marked stale before redraw() is called, so that the new fonts, grid and line
    // style are taken up.
    dirty = true;
    redraw();
    emit saveRequired();
}

void KValuesVisualizeView::kValuesVisualizePlotCurveTriggered()
{
    if (drawing || !settings)
        return;
    QList<bool> shown;
    // The list comes in ascending z, which draw() sets from the position index, so entry i belongs
    // to position i when it is read back.
    for (const QwtPlotItem* item : kValuesVisualizePlotWidget->plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        shown.append(item->isVisible());
    settings->kValuesVisualizePlotProperties.curveVisibility = shown;
    emit saveRequired();
}
