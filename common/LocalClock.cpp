#include "LocalClock.h"

#include <algorithm>
#include <ctime>

namespace
{
const qint64 MSecsPerHour = 3600000;
const qint64 MSecsPerDay = 24 * MSecsPerHour;
// 2038 UTC: from 1970 to here the toolkit's local time is the C library's
// localtime_r on every system; outside it, some toolkit versions apply rules
// of their own.
const qint64 PlainTimeTEnd = 2145916800;
} // namespace

qint64 LocalClock::offsetAt(qint64 msecsSinceEpoch)
{
    // Between 1970 and 2038 the toolkit's local time is the C library's
    // localtime_r, so its offset is the one that call gives. Asked directly,
    // the C library keeps the zone it last read: through the toolkit, every
    // call first has it read the zone again, which, with the zone taken from
    // the system's settings, asks the file system each time, and a day's or
    // a reading's search asks for a dozen offsets.
    if (msecsSinceEpoch >= 0 && msecsSinceEpoch < PlainTimeTEnd * 1000) {
        const time_t seconds = time_t(msecsSinceEpoch / 1000);
        tm local;
        if (localtime_r(&seconds, &local))
            return qint64(local.tm_gmtoff) * 1000;
    }
    // The reading made from an instant is that instant's own, in the hour a
    // clock shows twice too.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch() - msecsSinceEpoch;
}

qint64 LocalClock::reading(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

LocalClock::Passes LocalClock::passes(qint64 reading)
{
    // Offsets lie within a day of UTC, so a day before the reading as UTC
    // lies before every instant showing it, and a day after after every one:
    // the offsets there are those before and after any change near it. The
    // offset the clock has at the reading taken as UTC catches a change
    // between two others.
    qint64 found[3];
    int n = 0;
    for (const qint64 offset : {offsetAt(reading - MSecsPerDay), offsetAt(reading + MSecsPerDay),
                                offsetAt(reading - offsetAt(reading))}) {
        const qint64 instant = reading - offset;
        if (offsetAt(instant) == offset && std::find(found, found + n, instant) == found + n)
            found[n++] = instant;
    }
    // At most three: sorted by hand, which the compiler's bounds check of
    // std::sort over a small array cannot follow.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && found[j] < found[j - 1]; --j)
            std::swap(found[j], found[j - 1]);
    Passes passes;
    passes.count = std::min(n, 2);
    if (n > 0) {
        passes.first = found[0];
        passes.second = found[n - 1];
    }
    return passes;
}

qint64 LocalClock::instantOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep)
{
    // Tested first: the toolkit turns an invalid time of a valid day into midnight.
    if (!date.isValid() || !time.isValid())
        return NoInstant;
    const qint64 reading = LocalClock::reading(date, time);
    const Passes shown = passes(reading);
    if (shown.count == 0)
        return reading - offsetAt(reading - MSecsPerDay);
    if (shown.count < 2 || lastMSecs == NoInstant)
        return shown.first;
    // A logger whose interval is longer than the step back may write no
    // reading twice, yet its reading after the change is the second pass.
    if (lastStep > 0 && shown.second - lastMSecs == lastStep && shown.first - lastMSecs != lastStep)
        return shown.second;
    return shown.first <= lastMSecs && lastMSecs < shown.second ? shown.second : shown.first;
}

QDateTime LocalClock::dateTimeOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep)
{
    const qint64 instant = instantOf(date, time, lastMSecs, lastStep);
    return instant == NoInstant ? QDateTime() : at(instant);
}

bool LocalClock::farFromChange(qint64 msecsSinceEpoch, qint64 offset)
{
    return offsetAt(msecsSinceEpoch - MSecsPerDay) == offset &&
           offsetAt(msecsSinceEpoch + MSecsPerDay) == offset;
}

QDateTime LocalClock::held(qint64 msecsSinceEpoch)
{
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    const qint64 offset = offsetAt(msecsSinceEpoch);
    return farFromChange(msecsSinceEpoch, offset) ? onOffset(msecsSinceEpoch, offset) : at(msecsSinceEpoch);
}

QDateTime LocalClock::at(qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    if (!local.isValid())
        return local;
    const qint64 offset = offsetAt(msecsSinceEpoch);
    // Far from any change of the clock every reading is shown once.
    if (farFromChange(msecsSinceEpoch, offset))
        return local;
    const Passes shown = passes(msecsSinceEpoch + offset);
    if (shown.count != 2)
        return local;
    // The toolkit tells the two passes of a local date-time apart by its
    // summer-time flag only.
    const qint64 other = shown.first == msecsSinceEpoch ? shown.second : shown.first;
    if (QDateTime::fromMSecsSinceEpoch(other).isDaylightTime() != local.isDaylightTime())
        return local;
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, int(offset / 1000));
}

QDateTime LocalClock::onOffset(qint64 msecsSinceEpoch, qint64 offset)
{
    // An offset of 0 is the toolkit's UTC.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, int(offset / 1000));
}

bool LocalClock::reads(const QDateTime& dateTime)
{
    if (dateTime.timeSpec() == Qt::LocalTime)
        return true;
    if ((dateTime.timeSpec() != Qt::OffsetFromUTC && dateTime.timeSpec() != Qt::UTC) || !dateTime.isValid())
        return false;
    return qint64(dateTime.offsetFromUtc()) * 1000 == offsetAt(dateTime.toMSecsSinceEpoch());
}

QDateTime LocalClock::after(const QDateTime& origin, qint64 msecs)
{
    if (!origin.isValid() || !reads(origin))
        return origin.addMSecs(msecs);
    return at(origin.toMSecsSinceEpoch() + msecs);
}

qint64 LocalClock::shownBefore(qint64 msecsSinceEpoch)
{
    const Passes shown = passes(msecsSinceEpoch + offsetAt(msecsSinceEpoch));
    return shown.count == 2 && shown.second == msecsSinceEpoch ? shown.second - shown.first : 0;
}

qint64 LocalClock::shownAgainAfter(qint64 msecsSinceEpoch)
{
    const Passes shown = passes(msecsSinceEpoch + offsetAt(msecsSinceEpoch));
    return shown.count == 2 && shown.first == msecsSinceEpoch ? shown.second - shown.first : 0;
}

LocalClock::Day LocalClock::day(const QDate& date)
{
    Day day;
    day.date = date;
    if (!date.isValid())
        return day;
    const qint64 start = reading(date, QTime(0, 0));
    const qint64 offset = offsetAt(start - offsetAt(start));
    const qint64 midnight = start - offset;
    // A change repeats or skips readings of the day when it falls inside it,
    // or shortly before or after it by as much as it moves the clock (a few
    // hours at most). Changes are months apart, or at least several hours:
    // the offset at every quarter of the day and half a day around it shows
    // any of them.
    for (qint64 at = midnight - MSecsPerDay / 2; at <= midnight + MSecsPerDay * 3 / 2;
         at += MSecsPerDay / 4) {
        if (offsetAt(at) != offset)
            return day;
    }
    day.plain = true;
    day.start = start;
    day.offset = offset;
    day.midnight = onOffset(midnight, offset);
    return day;
}

qint64 LocalClock::dayStart(const QDate& date)
{
    if (!date.isValid())
        return NoInstant;
    const qint64 midnight = reading(date, QTime(0, 0));
    const Passes shown = passes(midnight);
    if (shown.count > 0)
        return shown.first;
    // The clock skips midnight: the day starts with the change that puts it
    // past midnight, the first instant whose reading is midnight or later.
    // Offsets lie within a day of UTC, so a day before midnight taken as UTC
    // shows an earlier reading and a day after a later one. Offsets and the
    // instants of changes are whole seconds.
    qint64 before = midnight - MSecsPerDay, after = midnight + MSecsPerDay;
    while (after - before > 1000) {
        const qint64 middle = before + (after - before) / 2000 * 1000;
        if (middle + offsetAt(middle) >= midnight)
            after = middle;
        else
            before = middle;
    }
    return after;
}
