/*
 * Formats the mouse position as the tracker text. The x value becomes a date, a date with time or
 * a plain number, depending on the mode flags and origins set from outside, and the y value
 * follows on its own line. With a right axis, arrows tell the two y values apart.
 */
#include "PlotTracker.h"

#include "PlotDateScale.h"
#include "PlotDateTimeScale.h"

#include <QLocale>
#include <qwt_plot.h>

PlotTracker::PlotTracker(QWidget* canvas) : QwtPlotPicker(canvas)
{
    setTrackerMode(QwtPicker::AlwaysOn);
    setRubberBand(QwtPicker::NoRubberBand);
}

QwtText PlotTracker::trackerTextF(const QPointF& pos) const
{
    const QwtPlot* plot = this->plot();
    const bool right = plot && plot->axisEnabled(QwtPlot::yRight);
    double y2 = 0.0;
    // The same height read on the right axis: the value goes to a whole pixel on the zoomer's y
    // axis and from there back through the right axis.
    if (right)
        y2 = plot->invTransform(QwtPlot::yRight, int(plot->transform(yAxis(), pos.y())));

    const QLocale locale = QLocale::system();
    QString xText;
    if (dateMode) {
        xText = locale.toString(PlotDateScale::dayAt(dateOrigin, offset, pos.x()), QLocale::ShortFormat);
    } else if (dateTimeMode) {
        const QDateTime at = PlotDateTimeScale::dateTimeAt(dateTimeOrigin, dateTimeClock, offset, pos.x());
        xText = locale.toString(at.date(), QLocale::ShortFormat) + " " +
                locale.toString(at.time(), QLocale::ShortFormat);
    }

    QString text;
    // Empty when neither mode is set or the day formats to nothing; x is then shown as a number.
    if (!xText.isEmpty()) {
        const QString y = QString::number(pos.y(), 'g', 6);
        if (right)
            text = xText + "\n<- " + y + "\n" + QString::number(y2, 'g', 6) + " ->";
        else
            text = xText + "\n" + y;
    } else if (right) {
        text = QString::asprintf("%.4f\n<- %.4f\n%.4f ->", pos.x(), pos.y(), y2);
    } else {
        text = QString::asprintf("%.4f\n%.4f", pos.x(), pos.y());
    }
    return QwtText(text, QwtText::AutoText);
}
