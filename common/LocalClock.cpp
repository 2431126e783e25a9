#include "LocalClock.h"

namespace
{
const qint64 MSecsPerDay = 86400000;
}

qint64 LocalClock::offsetAt(qint64 msecsSinceEpoch)
{
    // The reading made from an instant is that instant's own, in the hour a
    // clock shows twice too.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch() - msecsSinceEpoch;
}

QDateTime LocalClock::at(qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    if (!local.isValid())
        return local;
    const qint64 offset = offsetAt(msecsSinceEpoch);
    const qint64 reading = msecsSinceEpoch + offset;
    // Clocks change at most once a day: another instant with the same reading
    // has the offset of a day before or after. With the same flag as this
    // one, the local date-time may come back as either instant.
    for (const qint64 day : {-MSecsPerDay, MSecsPerDay}) {
        const qint64 other = reading - offsetAt(msecsSinceEpoch + day);
        if (other != msecsSinceEpoch && offsetAt(other) == reading - other &&
            QDateTime::fromMSecsSinceEpoch(other).isDaylightTime() == local.isDaylightTime())
            return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, int(offset / 1000));
    }
    return local;
}

bool LocalClock::reads(const QDateTime& dateTime)
{
    if (dateTime.timeSpec() == Qt::LocalTime)
        return true;
    if (dateTime.timeSpec() != Qt::OffsetFromUTC || !dateTime.isValid())
        return false;
    const QDateTime local = at(dateTime.toMSecsSinceEpoch());
    return local.timeSpec() == Qt::OffsetFromUTC && local.offsetFromUtc() == dateTime.offsetFromUtc();
}

QDateTime LocalClock::after(const QDateTime& origin, qint64 msecs)
{
    if (origin.timeSpec() != Qt::OffsetFromUTC || !reads(origin))
        return origin.addMSecs(msecs);
    return at(origin.toMSecsSinceEpoch() + msecs);
}
