/*
 * Lets a marker be dragged by filtering the events of the plot's canvas. Moves with no press
 * pending test whether the pointer is near the marker, and a press made while it is starts the
 * drag. Later moves shift the marker along its allowed directions until the release. The hovered
 * and pressed flags carry this state from event to event.
 */
#include "PlotMoveableMarker.h"

#include "Plot.h"
#include "PlotTracker.h"

#include <QMouseEvent>

PlotMoveableMarker::PlotMoveableMarker(MovementDirection direction, QObject* parent)
    : QObject(parent), QwtPlotMarker(QString()), movementDirection(direction)
{
}

PlotMoveableMarker::~PlotMoveableMarker() = default;

void PlotMoveableMarker::attach(Plot* plot)
{
    if (plot) {
        attachedPlot = plot;
        plot->canvas()->installEventFilter(this);
    }
    QwtPlotItem::attach(plot);
}

void PlotMoveableMarker::detach()
{
    if (attachedPlot)
        attachedPlot->canvas()->removeEventFilter(this);
    QwtPlotItem::detach();
}

void PlotMoveableMarker::hoverTest(const QPoint& pos)
{
    // attachedPlot stays set after detach(), so the item list tells whether the marker is still on
    // the plot.
    if (!attachedPlot->itemList().contains(this))
        return;
    QWidget* canvas = attachedPlot->canvas();
    // Saved only on entering, since a hovered marker has already replaced the canvas cursor.
    if (!hovered)
        savedCursor = canvas->cursor();

    // Within reach: the marker lies strictly inside 3 pixels either side.
    auto between = [&](int axis, int a, int b, double value) {
        return attachedPlot->invTransform(axis, a) < value && value < attachedPlot->invTransform(axis, b);
    };
    const bool alongX = between(xAxis(), pos.x() - 3, pos.x() + 3, xValue());
    // Pixel y grows downwards, so pos.y() + 3 gives the lower bound on an axis rising upwards.
    const bool alongY = between(yAxis(), pos.y() + 3, pos.y() - 3, yValue());
    bool reach = alongX;
    Qt::CursorShape shape = Qt::SizeHorCursor;
    if (movementDirection == Vertical) {
        reach = alongY;
        shape = Qt::SizeVerCursor;
    } else if (movementDirection == Both) {
        reach = alongX && alongY;
        shape = Qt::SizeAllCursor;
    }

    if (reach) {
        hovered = true;
        // In front of the zoomers and the selector: this marker sees the
        // next press first.
        canvas->installEventFilter(this);
        canvas->setCursor(shape);
    } else {
        hovered = false;
        canvas->setCursor(savedCursor);
    }
}

bool PlotMoveableMarker::eventFilter(QObject* object, QEvent* event)
{
    if (!attachedPlot || object != attachedPlot->canvas())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Set even away from the marker, so that a drag begun elsewhere does not grab it in
        // passing.
        pressed = true;
        return hovered;
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
        if (pressed && hovered) {
            if (movementDirection != Vertical)
                setXValue(attachedPlot->invTransform(xAxis(), pos.x()));
            if (movementDirection != Horizontal)
                setYValue(attachedPlot->invTransform(yAxis(), pos.y()));
            emit moved();
            attachedPlot->replot();
            // The tracker gets the move directly, and its result decides whether other filters see
            // it.
            PlotTracker* tracker = attachedPlot->tracker;
            return tracker ? tracker->eventFilter(object, event) : true;
        }
        if (!pressed)
            hoverTest(pos);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (pressed && hovered) {
            // Cleared before released() so that its slots find the drag over.
            pressed = hovered = false;
            emit released();
            attachedPlot->canvas()->setCursor(savedCursor);
            return true;
        }
        pressed = hovered = false;
        hoverTest(static_cast<QMouseEvent*>(event)->pos());
        return false;
    }
    default:
        return QObject::eventFilter(object, event);
    }
}
