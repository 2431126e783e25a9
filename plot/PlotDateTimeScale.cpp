#include "PlotDateTimeScale.h"

#include "TimeLineClock.h"
#include "Xml.h"

#include <QLocale>
#include <cmath>
#include <limits>

PlotDateTimeScale::PlotDateTimeScale(const QDateTime& origin, const TimeLineClock& clock, double offset,
                                     bool showDOY)
    : origin(origin), clock(clock), offset(offset), showDOY(showDOY)
{
}

PlotDateTimeScale::~PlotDateTimeScale() = default;

QDateTime PlotDateTimeScale::dateTimeAt(const QDateTime& origin, const TimeLineClock& clock, double offset,
                                        double value)
{
    // Whole seconds first, then the offset; values beyond the 32-bit range
    // (or not numbers) are held at its ends instead of overflowing.
    const double limit = std::numeric_limits<qint32>::max();
    const double whole = std::isnan(value) ? 0.0 : std::trunc(std::max(-limit, std::min(limit, value)));
    const double seconds = std::trunc(whole - offset);
    return clock.after(origin, qint64(std::max(-1e15, std::min(1e15, seconds))) * 1000);
}

QPair<QDateTime, QDateTime> PlotDateTimeScale::markedSpan(const QDateTime& origin, double offset,
                                                          double lower, double upper)
{
    if (origin.isNull())
        return {};
    // The mouse's instant to the millisecond (held to the range of dates
    // when it is out of it or not a number), in UTC: a local date-time of
    // the hour a clock shows twice without a summer-time flag may stand for
    // either of its two instants.
    const qint64 originMSecs = origin.toMSecsSinceEpoch();
    const auto at = [&](double value) {
        const double limit = 1e15;
        const double msecs = std::isnan(value - offset) ? 0.0 : std::round((value - offset) * 1000.0);
        return QDateTime::fromMSecsSinceEpoch(originMSecs + qint64(std::max(-limit, std::min(limit, msecs))),
                                              Qt::UTC);
    };
    return {Xml::storedDateTime(at(lower)), Xml::storedDateTime(at(upper))};
}

QwtText PlotDateTimeScale::label(double value) const
{
    const QDateTime dateTime = dateTimeAt(origin, clock, offset, value);
    const QLocale locale = QLocale::system();
    const QString time = locale.toString(dateTime.time(), QLocale::ShortFormat);
    QString text;
    if (showDOY)
        text = QString("%1 (%2)\n%3").arg(dateTime.date().dayOfYear()).arg(dateTime.date().year()).arg(time);
    else
        text = locale.toString(dateTime.date(), QLocale::ShortFormat) + "\n" + time;
    return QwtText(text, QwtText::AutoText);
}
