/*
 * Adds scroll bars, wheel zooming and linked scrolling to the library's plot zoomer. Each zoom
 * ends in rescale(), which applies the scales and then lets updateScrollBars() show, hide and
 * place the bars inside the canvas margins. A moved bar shifts the zoom rectangle and reports its
 * window together with its base, so another zoomer can follow in its own units. Axis settings are
 * stored when leaving the zoom base and put back on return. Bars and corner widget are children of
 * the canvas, and the event filter drops their pointers when they go.
 */
#include "PlotZoomer.h"

#include "PlotScrollBar.h"
#include "PlotScrollData.h"

#include <QChildEvent>
#include <QFrame>
#include <QResizeEvent>
#include <QWheelEvent>
#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

PlotZoomer::PlotZoomer(QWidget* canvas, bool doReplot) : QwtPlotZoomer(canvas, doReplot)
{
    init();
}

PlotZoomer::PlotZoomer(int xAxis, int yAxis, QWidget* canvas, bool doReplot)
    : QwtPlotZoomer(xAxis, yAxis, canvas, doReplot)
{
    init();
}

void PlotZoomer::init()
{
    setRubberBand(QwtPicker::RectRubberBand);
    setTrackerMode(QwtPicker::AlwaysOff);
    corner = nullptr;
    // Both records exist for the zoomer's whole life, so the accessors need no null check on them;
    // the bar inside stays null until first needed.
    hScrollData = new PlotScrollData;
    vScrollData = new PlotScrollData;
    inZoom = false;
    // The right button no longer returns to the zoom base: it opens the
    // plot's context menu.
    setMousePattern(QwtEventPattern::MouseSelect2, Qt::NoButton, Qt::NoModifier);
}

PlotZoomer::~PlotZoomer()
{
    delete corner;
    delete vScrollData;
    delete hScrollData;
}

// Gives the axis on the other side of the canvas; an unknown value comes back unchanged.
int PlotZoomer::oppositeAxis(int axis)
{
    switch (axis) {
    case QwtPlot::yLeft:
        return QwtPlot::yRight;
    case QwtPlot::yRight:
        return QwtPlot::yLeft;
    case QwtPlot::xBottom:
        return QwtPlot::xTop;
    case QwtPlot::xTop:
        return QwtPlot::xBottom;
    default:
        return axis;
    }
}

PlotScrollBar* PlotZoomer::horizontalScrollBar() const
{
    return hScrollData->scrollBar;
}

PlotScrollBar* PlotZoomer::verticalScrollBar() const
{
    return vScrollData->scrollBar;
}

// An unchanged mode returns early and spares the plot a new layout. The other mode and position
// setters do the same.
void PlotZoomer::setHScrollBarMode(Qt::ScrollBarPolicy mode)
{
    if (hScrollData->mode == mode)
        return;
    hScrollData->mode = mode;
    updateScrollBars();
}

void PlotZoomer::setVScrollBarMode(Qt::ScrollBarPolicy mode)
{
    if (vScrollData->mode == mode)
        return;
    vScrollData->mode = mode;
    updateScrollBars();
}

Qt::ScrollBarPolicy PlotZoomer::hScrollBarMode() const
{
    return hScrollData->mode;
}

Qt::ScrollBarPolicy PlotZoomer::vScrollBarMode() const
{
    return vScrollData->mode;
}

void PlotZoomer::setHScrollBarPosition(ScrollBarPosition position)
{
    if (hScrollData->position == position)
        return;
    hScrollData->position = position;
    updateScrollBars();
}

void PlotZoomer::setVScrollBarPosition(ScrollBarPosition position)
{
    if (vScrollData->position == position)
        return;
    vScrollData->position = position;
    updateScrollBars();
}

PlotZoomer::ScrollBarPosition PlotZoomer::hScrollBarPosition() const
{
    return hScrollData->position;
}

PlotZoomer::ScrollBarPosition PlotZoomer::vScrollBarPosition() const
{
    return vScrollData->position;
}

// Takes over the widget and deletes the previous one. Null is ignored, and so is the present
// corner, which would otherwise be deleted while still in use.
void PlotZoomer::setCornerWidget(QWidget* widget)
{
    if (widget == corner || !canvas() || !widget)
        return;
    delete corner;
    // Assigned after the deletion, since that sends the canvas a ChildRemoved event on which
    // eventFilter() clears `corner`.
    corner = widget;
    if (corner->parent() != canvas())
        corner->setParent(canvas());
    updateScrollBars();
}

// Creates the bar on first use, so a zoomer that never needs one has none.
PlotScrollBar* PlotZoomer::scrollBar(Qt::Orientation orientation)
{
    PlotScrollData* data = orientation == Qt::Horizontal ? hScrollData : vScrollData;
    if (!data->scrollBar) {
        data->scrollBar = new PlotScrollBar(orientation, canvas());
        // Hidden explicitly, so that showing the canvas does not bring the bar up with it.
        // showScrollBar() relies on this state to know whether the margin has been added.
        data->scrollBar->hide();
        connect(data->scrollBar, qOverload<Qt::Orientation, double, double>(&PlotScrollBar::valueChanged),
                this, &PlotZoomer::scrollBarMoved);
    }
    return data->scrollBar;
}

bool PlotZoomer::needScrollBar(Qt::Orientation orientation) const
{
    const Qt::ScrollBarPolicy mode = orientation == Qt::Horizontal ? hScrollData->mode : vScrollData->mode;
    if (mode == Qt::ScrollBarAlwaysOn)
        return true;
    if (mode == Qt::ScrollBarAlwaysOff)
        return false;
    // Needed as soon as part of the base lies outside the window: base 0 to 10 with window 2 to 10
    // needs a bar, with window 0 to 10 it does not.
    const QRectF base = zoomBase();
    const QRectF rect = zoomRect();
    if (orientation == Qt::Horizontal)
        return base.left() < rect.left() || base.right() > rect.right();
    return base.top() < rect.top() || base.bottom() > rect.bottom();
}

// The axis stands for the side the bar is on. With OppositeSide, a zoomer on xBottom has its
// horizontal bar at the top.
int PlotZoomer::scrollBarAxis(Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal)
        return hScrollData->position == OppositeSide ? oppositeAxis(xAxis()) : xAxis();
    return vScrollData->position == OppositeSide ? oppositeAxis(yAxis()) : yAxis();
}

// Shows or hides one bar, giving its thickness to the canvas margin on its
// side exactly once per change.
void PlotZoomer::showScrollBar(Qt::Orientation orientation, bool show)
{
    QwtPlotLayout* layout = plot()->plotLayout();
    const int axis = scrollBarAxis(orientation);
    if (show) {
        PlotScrollBar* bar = scrollBar(orientation);
        bar->setPalette(plot()->palette());
        const QRectF base = zoomBase();
        const QRectF rect = zoomRect();
        if (orientation == Qt::Horizontal) {
            const QwtScaleEngine* engine = plot()->axisScaleEngine(xAxis());
            bar->setInverted(engine->testAttribute(QwtScaleEngine::Inverted));
            // Base before window: setBase() rescales the old window, and moveSlider() then sets
            // the real one.
            bar->setBase(base.left(), base.right());
            bar->moveSlider(rect.left(), rect.right());
        } else {
            const QwtScaleEngine* engine = plot()->axisScaleEngine(yAxis());
            // The opposite of the horizontal case, because a vertical bar counts downwards while a
            // normal y axis grows upwards.
            bar->setInverted(!engine->testAttribute(QwtScaleEngine::Inverted));
            bar->setBase(base.top(), base.bottom());
            bar->moveSlider(rect.top(), rect.bottom());
        }
        // Asks whether the bar is hidden within the canvas, not whether it is on screen, so the
        // margin is counted once even while the plot's window is not shown.
        if (!bar->isVisibleTo(canvas())) {
            bar->show();
            layout->setCanvasMargin(layout->canvasMargin(axis) + bar->extent(), axis);
        }
        return;
    }
    PlotScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (bar && bar->isVisibleTo(canvas())) {
        bar->hide();
        layout->setCanvasMargin(layout->canvasMargin(axis) - bar->extent(), axis);
    }
}

// The order matters: layoutScrollBars() goes by which bars are visible, and updateLayout() then
// applies the margins that showScrollBar() changed.
void PlotZoomer::updateScrollBars()
{
    if (!canvas() || !plot())
        return;
    const bool showH = needScrollBar(Qt::Horizontal);
    showScrollBar(Qt::Horizontal, showH);
    const bool showV = needScrollBar(Qt::Vertical);
    showScrollBar(Qt::Vertical, showV);

    if (showH && showV) {
        if (!corner) {
            corner = new QWidget(canvas());
            corner->setAutoFillBackground(true);
            corner->setPalette(plot()->palette());
        }
        corner->show();
    } else if (corner) {
        corner->hide();
    }
    layoutScrollBars(canvas()->contentsRect());
    plot()->updateLayout();
}

// Places the visible bars along the edges of `rect` and shortens each by the other's thickness,
// leaving a square for the corner. In a 400 by 300 rectangle at 0,0 with bars 16 thick at the left
// and bottom, the horizontal bar starts at 16,284 and is 384 wide, the vertical one is 284 high,
// and the corner sits at 0,284.
void PlotZoomer::layoutScrollBars(const QRect& rect)
{
    PlotScrollBar* hBar = horizontalScrollBar();
    PlotScrollBar* vBar = verticalScrollBar();
    const int hExtent = hBar ? hBar->extent() : 0;
    const int vExtent = vBar ? vBar->extent() : 0;
    const bool hVisible = hBar && hBar->isVisibleTo(canvas());
    const bool vVisible = vBar && vBar->isVisibleTo(canvas());
    const int hAxis = scrollBarAxis(Qt::Horizontal);
    const int vAxis = scrollBarAxis(Qt::Vertical);

    if (hVisible) {
        int x = rect.left();
        // The 1 is added because QRect::bottom() is the last row inside the rectangle; right()
        // below works the same way.
        const int y = hAxis == QwtPlot::xTop ? rect.top() : rect.bottom() - hExtent + 1;
        int width = rect.width();
        if (vVisible) {
            width -= vExtent;
            if (vAxis == QwtPlot::yLeft)
                x += vExtent;
        }
        hBar->setGeometry(x, y, width, hExtent);
    }
    if (vVisible) {
        const int x = vAxis == QwtPlot::yLeft ? rect.left() : rect.right() - vExtent + 1;
        int y = rect.top();
        int height = rect.height();
        if (hVisible) {
            height -= hExtent;
            if (hAxis == QwtPlot::xTop)
                y += hExtent;
        }
        vBar->setGeometry(x, y, vExtent, height);
    }
    if (hVisible && vVisible && corner)
        corner->setGeometry(vBar->x(), hBar->y(), vExtent, hExtent);
}

// Call only at the zoom base: it restarts the zoom stack from the present scales and then records
// limits and autoscaling of both axes.
void PlotZoomer::storeAxesStates()
{
    setZoomBase(false);
    QwtPlot* plot = this->plot();
    storedXAutoScale = plot->axisAutoScale(xAxis());
    storedXMin = plot->axisScaleDiv(xAxis()).lowerBound();
    storedXMax = plot->axisScaleDiv(xAxis()).upperBound();
    storedYAutoScale = plot->axisAutoScale(yAxis());
    storedYMin = plot->axisScaleDiv(yAxis()).lowerBound();
    storedYMax = plot->axisScaleDiv(yAxis()).upperBound();
}

void PlotZoomer::restoreAxesStates()
{
    QwtPlot* plot = this->plot();
    if (storedXAutoScale) {
        plot->setAxisAutoScale(xAxis(), true);
    } else {
        // A step of 0 lets the scale engine choose the step size.
        plot->setAxisScale(xAxis(), storedXMin, storedXMax, 0);
        // True replots first, so that the base is taken from the restored limits and not from the
        // old ones.
        setZoomBase(true);
    }
    if (storedYAutoScale) {
        plot->setAxisAutoScale(yAxis(), true);
    } else {
        plot->setAxisScale(yAxis(), storedYMin, storedYMax, 0);
        setZoomBase(true);
    }
}

// The index is tested on both sides of the library call: at 0 before it, the axes are about to
// leave their own settings; at 0 after it, they have come back to them.
void PlotZoomer::zoom(const QRectF& rect)
{
    if (zoomRectIndex() == 0)
        storeAxesStates();
    QwtPlotZoomer::zoom(rect);
    if (zoomRectIndex() == 0)
        restoreAxesStates();
    // Read only now, when rescale() has brought the bar up to date. The arguments are those
    // otherScrollBarMoved() takes.
    if (PlotScrollBar* bar = verticalScrollBar())
        emit scrollBarMovedSignal(Qt::Vertical, bar->minSliderValue(), bar->maxSliderValue(),
                                  bar->minBaseValue(), bar->maxBaseValue());
}

// Offset 0 goes to the base and a negative one steps back through the stack; storing and restoring
// work as for a rectangle.
void PlotZoomer::zoom(int offset)
{
    if (zoomRectIndex() == 0)
        storeAxesStates();
    QwtPlotZoomer::zoom(offset);
    if (zoomRectIndex() == 0)
        restoreAxesStates();
    if (PlotScrollBar* bar = verticalScrollBar())
        emit scrollBarMovedSignal(Qt::Vertical, bar->minSliderValue(), bar->maxSliderValue(),
                                  bar->minBaseValue(), bar->maxBaseValue());
}

void PlotZoomer::rescale()
{
    QwtScaleWidget* xScale = plot() ? plot()->axisWidget(xAxis()) : nullptr;
    QwtScaleWidget* yScale = plot() ? plot()->axisWidget(yAxis()) : nullptr;
    if (xScale && yScale) {
        // inZoom limits this to the first rescale after leaving the base. Fixing the border
        // distances then keeps changing labels from resizing the canvas.
        if (zoomRectIndex() != 0 && !inZoom) {
            // Keep the canvas its size while the user scrolls the window.
            int start, end;
            xScale->getBorderDistHint(start, end);
            xScale->setMinBorderDist(start, end);
            yScale->getBorderDistHint(start, end);
            yScale->setMinBorderDist(start, end);
            inZoom = true;
        } else if (zoomRectIndex() == 0 && inZoom) {
            // Back at the base, the borders may shrink again.
            xScale->setMinBorderDist(0, 0);
            yScale->setMinBorderDist(0, 0);
            inZoom = false;
        }
    }
    // The scales come first; the bars are then fitted to the new rectangle, which may also change
    // the layout.
    QwtPlotZoomer::rescale();
    updateScrollBars();
}

// Moves the zoom rectangle along one axis and leaves the other as it is. `min` is enough for that,
// because moveTo() takes the rectangle's lowest x and y and keeps its size.
void PlotZoomer::scrollBarMoved(Qt::Orientation o, double min, double max)
{
    if (o == Qt::Horizontal)
        moveTo(QPointF(min, zoomRect().top()));
    else
        moveTo(QPointF(zoomRect().left(), min));
    PlotScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (bar)
        emit scrollBarMovedSignal(o, min, max, bar->minBaseValue(), bar->maxBaseValue());
    // Emitted here because moveTo() only rescales and does not announce the change itself.
    emit zoomed(zoomRect());
}

void PlotZoomer::otherScrollBarMoved(Qt::Orientation o, double min, double max, double minBase,
                                     double maxBase)
{
    PlotScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // An empty foreign base has no fractions and would divide by zero.
    if (minBase == maxBase || !bar)
        return;
    // The same fraction of this zoomer's own base, whatever its units.
    const double ownMin = bar->minBaseValue();
    // With a foreign base of 0 to 100 and an own base of 0 to 5 the scale is 0.05, so a window of
    // 20 to 40 becomes 1 to 2.
    const double scale = (bar->maxBaseValue() - ownMin) / (maxBase - minBase);
    scrollBarMoved(o, (min - minBase) * scale + ownMin, (max - minBase) * scale + ownMin);
}

bool PlotZoomer::eventFilter(QObject* object, QEvent* event)
{
    if (object && object == canvas()) {
        switch (event->type()) {
        case QEvent::Resize: {
            const QFrame* frame = qobject_cast<const QFrame*>(canvas());
            const int w = frame ? frame->frameWidth() : 0;
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            // Uses the size from the event, less the frame. Both corners are inclusive, hence the
            // 1: a width of 400 with a frame of 2 spans 2 to 397.
            layoutScrollBars(QRect(QPoint(w, w), QPoint(size.width() - w - 1, size.height() - w - 1)));
            break;
        }
        // Whoever deletes a child of the canvas, its pointer is dropped here, so that the
        // destructor does not delete it again.
        case QEvent::ChildRemoved: {
            const QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child == corner)
                corner = nullptr;
            else if (child == hScrollData->scrollBar)
                hScrollData->scrollBar = nullptr;
            else if (child == vScrollData->scrollBar)
                vScrollData->scrollBar = nullptr;
            break;
        }
        case QEvent::Wheel: {
            // At the base, the stack is refreshed first, so zooming starts from the scales now on
            // the axes.
            if (zoomRectIndex() == 0)
                setZoomBase(false);
            const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
            // The larger component counts, so a wheel turned sideways zooms as well.
            const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
            const double f = delta > 0 ? 0.2 : -0.2;
            const QRectF rect = zoomRect();
            // Zooming out at the base stays at the base and does not widen the view beyond it.
            if (rect == zoomBase() && f < 0) {
                zoom(0);
            } else {
                // Scales about the centre: for 0 to 10, f = 0.2 gives 1 to 9, and f = -0.2 gives
                // -1 to 11. Each step is added to the zoom stack, so zooming back retraces it.
                zoom(QRectF(rect.left() + f * rect.width() / 2, rect.top() + f * rect.height() / 2,
                            rect.width() * (1 - f), rect.height() * (1 - f)));
            }
            break;
        }
        default:
            break;
        }
    }
    return QwtPlotZoomer::eventFilter(object, event);
}

void PlotZoomer::begin()
{
    canvas()->setCursor(Qt::CrossCursor);
    if (plot()) {
        // Taken before the library starts the selection, while the mapping still matches the
        // pixels the user sees.
        beginXMap = plot()->canvasMap(xAxis());
        beginYMap = plot()->canvasMap(yAxis());
    }
    QwtPlotZoomer::begin();
}

// The library's end of a rubber band, but with the pixel mapping of the
// moment the band was started: the twin zoomer sees the release first, and
// its scroll bars may have narrowed the canvas margins since.
bool PlotZoomer::end(bool ok)
{
    canvas()->setCursor(QCursor(QPixmap(":/icons/32x32/zoom_cursor.png"), 7, 7));
    // Calls the picker's end and passes over QwtPlotZoomer::end(), which would zoom by itself with
    // the present mapping.
    ok = QwtPlotPicker::end(ok);
    const QPolygon& points = selection();
    if (!ok || !plot() || points.count() < 2)
        return false;
    const QRect rect = QRect(points.first(), points.last()).normalized();
    // Normalized again because pixel rows count downwards, which can turn the height negative in
    // axis units.
    QRectF zoomRect = QwtScaleMap::invTransform(beginXMap, beginYMap, rect).normalized();
    const QSizeF minSize = minZoomSize();
    if (minSize.isValid()) {
        const QPointF center = zoomRect.center();
        // A tiny drag is widened to the smallest allowed size about its own centre.
        zoomRect.setSize(zoomRect.size().expandedTo(minSize));
        zoomRect.moveCenter(center);
    }
    zoom(zoomRect);
    return true;
}
