/*
 * Follows a left-to-right or right-to-left drag on the canvas and keeps the marked x interval in
 * `area`. The event filter updates the area on press, move and release, with `pressed` tying the
 * three together, and then hands the event to the library picker. The mark outlasts the drag until
 * removeSelection() hides it.
 */
#include "PlotSelector.h"

#include "PlotArea.h"

#include <QMouseEvent>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>

PlotSelector::PlotSelector(QWidget* canvas) : QwtPlotPicker(canvas)
{
    setStateMachine(new QwtPickerDragPointMachine);
    setRubberBand(QwtPicker::RectRubberBand);
    setTrackerMode(QwtPicker::AlwaysOff);
    area = new PlotArea;
    area->setTitle("SelectorPlotArea");
    // Hidden between selections.
    area->setVisible(false);
    if (plot())
        area->attach(plot());
}

// Converts a canvas pixel with the bottom axis' present mapping; needs a plot.
double PlotSelector::xValue(const QPoint& point) const
{
    return plot()->canvasMap(QwtPlot::xBottom).invTransform(point.x());
}

bool PlotSelector::eventFilter(QObject* object, QEvent* event)
{
    // Only the selecting button marks an interval: a right click opens the
    // context menu and leaves no mark. Positions are the event's own, which
    // is where the picker tracks the mouse.
    if (object && object == canvas() && plot()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
            type == QEvent::MouseButtonRelease) {
            const QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
            if (type == QEvent::MouseButtonPress && mouseMatch(QwtEventPattern::MouseSelect1, mouse)) {
                pressed = true;
                area->setVisible(true);
                startPoint = mouse->pos();
                // A new press replaces the former interval with one of zero width.
                area->setXInterval(xValue(startPoint), xValue(startPoint));
                plot()->replot();
            } else if (type == QEvent::MouseMove && pressed) {
                area->setXInterval(xValue(startPoint), xValue(mouse->pos()));
                plot()->replot();
            } else if (type == QEvent::MouseButtonRelease && pressed) {
                // Later moves without a new press no longer change the interval.
                pressed = false;
                endPoint = mouse->pos();
                area->setXInterval(xValue(startPoint), xValue(endPoint));
                plot()->replot();
            }
        }
    }
    // Passed on last, so `area` already holds the final interval when the picker announces the
    // selection.
    return QwtPicker::eventFilter(object, event);
}

void PlotSelector::removeSelection()
{
    area->setVisible(false);
    if (plot())
        plot()->replot();
}
