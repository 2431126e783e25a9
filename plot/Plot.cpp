/*
 * Keeps a Qwt plot's curves, titles and axis ticks in step with its visible range, size and value
 * inspector. A change of the bottom scale or of the size sends the x bounds and the width in
 * pixels to the curves' data. A new layout of a visible plot, or showing it, refits the time axes
 * and replots if a tick count changed. A replot first refreshes the inspector's values, which are
 * kept as a second line in the curve titles. Methods that change several things in a row switch
 * automatic replot off and restore it afterwards.
 */
#include "Plot.h"

#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotMoveableMarker.h"
#include "PlotSelector.h"
#include "PlotTimeScaleDraw.h"
#include "PlotTracker.h"
#include "PlotZoomer.h"

#include <cmath>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_widget.h>

namespace
{
// The major steps of every axis where room is no concern (the toolkit's own
// count): a time axis shows fewer only where its labels would not fit.
const int UsualMajorSteps = 8;
} // namespace

Plot::Plot(QWidget* parent) : QwtPlot(parent)
{
    connect(axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this, &Plot::filterData);

    plotLegend = new QwtLegend;
    plotLegend->setDefaultItemMode(QwtLegendData::Checkable);
    connect(plotLegend, &QwtLegend::checked, this, &Plot::legendChecked);
    insertLegend(plotLegend, QwtPlot::RightLegend);

    tracker = new PlotTracker(canvas());

    zoomerBottomLeft = new PlotZoomer(canvas(), true);
    zoomerBottomLeft->setHScrollBarPosition(PlotZoomer::OppositeSide);
    zoomerBottomLeft->setVScrollBarPosition(PlotZoomer::OppositeSide);
    // Works on the top and right axes. The connection below runs one way: scrolling the
    // bottom-left zoomer moves this one, not the reverse.
    zoomerTopRight = new PlotZoomer(canvas(), true);
    zoomerTopRight->setAxis(QwtPlot::xTop, QwtPlot::yRight);
    zoomerTopRight->setHScrollBarPosition(PlotZoomer::ScaleSide);
    zoomerTopRight->setVScrollBarPosition(PlotZoomer::ScaleSide);
    connect(zoomerBottomLeft, &PlotZoomer::scrollBarMovedSignal, zoomerTopRight,
            &PlotZoomer::otherScrollBarMoved);

    selector = new PlotSelector(canvas());

    grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->enableYMin(true);
    // Width 0 is Qt's cosmetic pen: one pixel wide at any scaling.
    grid->setMajorPen(QPen(QColor(160, 160, 160), 0, Qt::SolidLine));
    grid->setMinorPen(QPen(QColor(200, 200, 200), 0, Qt::SolidLine));
    grid->attach(this);

    setCanvasBackground(Qt::white);

    // Created but not attached, so the inspector starts switched off.
    valueInspectorMarker = new PlotMoveableMarker(PlotMoveableMarker::Horizontal);
    valueInspectorMarker->setLineStyle(QwtPlotMarker::VLine);
    valueInspectorMarker->setLinePen(QPen(Qt::blue, 2, Qt::SolidLine));
    connect(valueInspectorMarker, &PlotMoveableMarker::moved, this, &Plot::valueInspectorUpdate);

    // The titles are empty and only carry a font, which a title set later as plain text keeps.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        QwtText title;
        title.setFont(QFont("Arial", 10));
        setAxisTitle(axis, title);
        setAxisFont(axis, QFont("Arial", 9));
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
}

Plot::~Plot()
{
    // The inspector is owned here whether attached or not.
    valueInspectorMarker->detach();
    // Detached above because the base destructor deletes the items still attached, which would
    // delete the marker a second time.
    delete valueInspectorMarker;
}

bool Plot::valueInspectorAttached() const
{
    return valueInspectorMarker->plot() == this;
}

void Plot::replot()
{
    // The titles get their values before the base class draws, so the picture matches the marker's
    // position. The pointer is null until the constructor has made the marker.
    if (valueInspectorMarker && valueInspectorAttached())
        valueInspectorUpdate();
    QwtPlot::replot();
}

void Plot::resizeEvent(QResizeEvent* event)
{
    // The widget already has its new width when this event arrives, so the curves are cut for it
    // before the base class handles the resize.
    filterData();
    zoomerBottomLeft->updateScrollBars();
    zoomerTopRight->updateScrollBars();
    QwtPlot::resizeEvent(event);
}

void Plot::updateLayout()
{
    // The base class goes first: the fit reads the scale rectangles that this layout sets.
    QwtPlot::updateLayout();
    // A plot never shown has no size of its own yet: it is fitted when shown.
    if (isVisible())
        refitTimeAxes();
}

void Plot::showEvent(QShowEvent* event)
{
    QwtPlot::showEvent(event);
    refitTimeAxes();
}

void Plot::refitTimeAxes()
{
    // The new ticks are laid out again (a label may be longer), which comes
    // back here and finds the counts as they are.
    if (fittingTimeAxes)
        return;
    fittingTimeAxes = true;
    if (fitTimeAxes())
        replot();
    fittingTimeAxes = false;
}

// Sets the major tick limit of each enabled time axis and returns whether one changed. It doesn't
// replot itself; refitTimeAxes does so once for all axes.
bool Plot::fitTimeAxes()
{
    bool changed = false;
    const bool autoReplotOn = autoReplot();
    setAutoReplot(false);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        const auto* draw = dynamic_cast<const PlotTimeScaleDraw*>(axisScaleDraw(axis));
        if (!draw || !axisEnabled(axis))
            continue;
        // The length the scale widget gives its scale: its place in the
        // layout less the distances it keeps free for its end labels.
        const QwtScaleWidget* scale = axisWidget(axis);
        const QRectF place = plotLayout()->scaleRect(axis);
        const double length = (draw->orientation() == Qt::Horizontal ? place.width() : place.height()) -
                              scale->startBorderDist() - scale->endBorderDist();
        // With room for 5 labels the limit is 5, with room for 20 it stays 8. Writing only a
        // differing count lets the repeated layout settle.
        const int steps = qMin(UsualMajorSteps, draw->majorStepsFitting(scale->font(), length));
        if (steps != axisMaxMajor(axis)) {
            setAxisMaxMajor(axis, steps);
            changed = true;
        }
    }
    setAutoReplot(autoReplotOn);
    return changed;
}

void Plot::filterData()
{
    // An inverted axis has its lower bound above its upper one: bounds 10 and 0 reach the filter
    // as 0 and 10.
    const QwtScaleDiv& div = axisScaleDiv(QwtPlot::xBottom);
    const double lower = div.lowerBound();
    const double upper = div.upperBound();
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto* curve = static_cast<QwtPlotCurve*>(item);
        if (auto* data = dynamic_cast<PlotData*>(curve->data()))
            data->filter(qMin(lower, upper), qMax(lower, upper), width());
    }
}

void Plot::showCurve(QwtPlotItem* item, bool flag)
{
    // The legend label is brought in line too, as the call may not come from the legend.
    // curveTriggered is emitted only for a PlotCurve with exactly one legend widget. If automatic
    // replot was off, the caller has to replot.
    const bool autoReplotOn = autoReplot();
    setAutoReplot(false);
    item->setVisible(flag);
    if (auto* legend = qobject_cast<QwtLegend*>(this->legend())) {
        const QList<QWidget*> widgets = legend->legendWidgets(itemToInfo(item));
        if (widgets.size() == 1) {
            if (auto* label = qobject_cast<QwtLegendLabel*>(widgets.first()))
                label->setChecked(flag);
            if (auto* curve = dynamic_cast<PlotCurve*>(item))
                emit curveTriggered(curve, flag);
        }
    }
    setAutoReplot(autoReplotOn);
    if (autoReplotOn)
        replot();
}

void Plot::legendChecked(QVariant itemInfo, bool on, int index)
{
    if (QwtPlotItem* item = infoToItem(itemInfo))
        showCurve(item, on);
}

// Must run as a slot of a legend widget's signal: sender() tells which curve was meant, and a
// direct call finds no sender and does nothing.
void Plot::curveContextMenuRequested(const QPoint& point)
{
    auto* widget = qobject_cast<QWidget*>(sender());
    auto* legend = qobject_cast<QwtLegend*>(this->legend());
    if (!widget || !legend)
        return;
    if (auto* curve = dynamic_cast<PlotCurve*>(infoToItem(legend->itemInfo(widget))))
        emit curveContextMenuRequested(point, curve);
}

void Plot::valueInspectorToggled(bool flag)
{
    if (flag) {
        valueInspectorMarker->attach(this);
        const QwtScaleDiv& div = axisScaleDiv(QwtPlot::xBottom);
        // Starts in the middle of the visible range: bounds 10 and 30 put the marker at 20.
        valueInspectorMarker->setXValue(div.lowerBound() + (div.upperBound() - div.lowerBound()) * 0.5);
        valueInspectorMarker->show();
        valueInspectorUpdate();
        return;
    }
    // Detached before the titles are cut: setTitle can trigger a replot, which would write the
    // values back while the marker is attached.
    valueInspectorMarker->detach();
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (auto* curve = dynamic_cast<PlotCurve*>(item)) {
            const QString text = curve->title().text();
            const int cut = text.indexOf('\n');
            if (cut >= 0) {
                QwtText title = curve->title();
                title.setText(text.left(cut));
                curve->setTitle(title);
            }
        }
    }
    replot();
}

void Plot::valueInspectorUpdate()
{
    // A title change asks for a replot when automatic replot is on, and this
    // runs inside replot: keep it off while the titles change.
    const bool autoReplotOn = autoReplot();
    setAutoReplot(false);
    const double x = valueInspectorMarker->xValue();
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto* curve = dynamic_cast<PlotCurve*>(item);
        auto* data = curve ? dynamic_cast<PlotData*>(curve->data()) : nullptr;
        if (!data)
            continue;
        const double y = data->yValueAt(x);
        QwtText title = curve->title();
        const QString text = title.text();
        // Whatever follows the first line break counts as the old value and is replaced:
        // "Flow\n3.5" becomes "Flow\n4.25". Without this cut the title would grow at every replot.
        const int cut = text.indexOf('\n');
        // Over a break in the curve (a day without a total) there is no value to show.
        const QString value = std::isnan(y) ? QString() : QString::number(y, 'g', 6);
        title.setText((cut >= 0 ? text.left(cut) : text) + "\n" + value);
        curve->setTitle(title);
    }
    setAutoReplot(autoReplotOn);
}

void Plot::clear()
{
    // Read before detaching, since the marker's plot is the only record of whether the inspector
    // is on.
    const bool inspectorOn = valueInspectorAttached();
    valueInspectorMarker->detach();
    grid->detach();
    selector->area->detach();
    // Rtti_PlotItem matches items of every kind and true deletes them, so whatever must survive
    // has to be detached beforehand.
    detachItems(QwtPlotItem::Rtti_PlotItem, true);
    grid->attach(this);
    selector->area->attach(selector->plot());
    if (inspectorOn)
        valueInspectorMarker->attach(this);
}
