/*
 * Converts between axis values in seconds and calendar days of 86400 s counted from an origin, and
 * writes the day as the tick label.
 */
#include "PlotDateScale.h"

#include <QLocale>
#include <cmath>

PlotDateScale::PlotDateScale(const QDate& origin, double offset, bool showDOY, const TimeLineClock& clock)
    : origin(origin), offset(offset), showDOY(showDOY), clock(clock)
{
}

PlotDateScale::~PlotDateScale() = default;

QDate PlotDateScale::dayAt(const QDate& origin, double offset, double value)
{
    // Floor rather than a cast: one second before the offset is day -1, not day 0.
    return origin.addDays(qint64(std::floor((value - offset) / 86400.0)));
}

double PlotDateScale::dayStart(const QDate& origin, double offset, const QDate& day)
{
    return offset + origin.daysTo(day) * 86400.0;
}

QwtText PlotDateScale::label(double value) const
{
    const QDate date = dayAt(origin, offset, value);
    if (clock.dayEnd(date) == TimeLineClock::NoInstant)
        return QwtText();
    // Day of the year, then the year: 1 February 2024 reads "32 (2024)".
    if (showDOY)
        return QwtText(QString("%1 (%2)").arg(date.dayOfYear()).arg(date.year()), QwtText::AutoText);
    return QwtText(QLocale::system().toString(date, QLocale::ShortFormat), QwtText::AutoText);
}
