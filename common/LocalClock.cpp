#include "LocalClock.h"
#include "TimeLineClock.h"
#include "ZoneRules.h"

#include <ctime>

namespace
{
const qint64 MSecsPerHour = 3600000;
const qint64 MSecsPerDay = 24 * MSecsPerHour;
// From 1970 to 2038 UTC the toolkit's local time is the C library's
// localtime_r; outside it, the toolkit knows the zone's standard time only
// (before) or applies the rules of another year (after). A day inside each
// end keeps clear of the toolkit's own handling of its edges.
const qint64 ToolkitLocalBegin = MSecsPerDay;
const qint64 ToolkitLocalEnd = 2145916800LL * 1000 - MSecsPerDay;

bool toolkitReadsLocal(qint64 msecsSinceEpoch)
{
    return msecsSinceEpoch >= ToolkitLocalBegin && msecsSinceEpoch < ToolkitLocalEnd;
}
} // namespace

qint64 LocalClock::offsetAt(qint64 msecsSinceEpoch)
{
    // The C library has the zone's rules for every year the program reads
    // (its time_t holds them all). Asked directly, it keeps the zone it last
    // read: through the toolkit, every call first has it read the zone
    // again, which, with the zone taken from the system's settings, asks the
    // file system each time, and a day's or a reading's search asks for a
    // dozen offsets.
    const qint64 seconds = msecsSinceEpoch >= 0 ? msecsSinceEpoch / 1000 : -((999 - msecsSinceEpoch) / 1000);
    const time_t asTimeT = time_t(seconds);
    tm local;
    if (qint64(asTimeT) == seconds && localtime_r(&asTimeT, &local))
        return qint64(local.tm_gmtoff) * 1000;
    // The reading made from an instant is that instant's own, in the hour a
    // clock shows twice too.
    const QDateTime reading = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toLocalTime();
    return QDateTime(reading.date(), reading.time(), Qt::UTC).toMSecsSinceEpoch() - msecsSinceEpoch;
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
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    const qint64 offset = offsetAt(msecsSinceEpoch);
    // Outside the years where the toolkit's local time is the C library's,
    // it would show another reading: the C library's is held at its offset.
    if (!toolkitReadsLocal(msecsSinceEpoch))
        return onOffset(msecsSinceEpoch, offset);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // Far from any change of the clock every reading is shown once.
    if (farFromChange(msecsSinceEpoch, offset))
        return local;
    const TimeLineClock::Passes shown = TimeLineClock().passes(msecsSinceEpoch + offset);
    if (shown.count != 2)
        return local;
    // The toolkit tells the two passes of a local date-time apart by its
    // summer-time flag only.
    const qint64 other = shown.first == msecsSinceEpoch ? shown.second : shown.first;
    if (QDateTime::fromMSecsSinceEpoch(other).isDaylightTime() != local.isDaylightTime())
        return local;
    return onOffset(msecsSinceEpoch, offset);
}

QDateTime LocalClock::onOffset(qint64 msecsSinceEpoch, qint64 offset)
{
    // An offset of 0 is the toolkit's UTC.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, int(offset / 1000));
}

void LocalClock::readCopiedZoneAsItself()
{
    const QByteArray copied = ZoneRules::copiedMachineZone();
    if (copied.isEmpty())
        return;
    qputenv("TZ", copied);
    tzset();
}
