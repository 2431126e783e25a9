#include "LocalDateTimeRun.h"

#include "LocalClock.h"

#include <cstring>

static_assert(sizeof(QDateTime) == sizeof(quintptr), "QDateTime is expected to hold one word");

namespace
{
// The toolkit's compact form: bit 0 set, the status in the low byte, the
// local milliseconds since 1970 (as if UTC) in the bits above it.
constexpr quintptr CompactFlag = 0x01;
constexpr qint64 MaxDirectSpan = 12 * 3600 * 1000;
} // namespace

bool LocalDateTimeRun::compactBits(const QDateTime& dateTime, quintptr* bits)
{
    std::memcpy(bits, &dateTime, sizeof *bits);
    return (*bits & CompactFlag) != 0 && dateTime.timeSpec() == Qt::LocalTime;
}

void LocalDateTimeRun::writeCompactBits(QDateTime* target, quintptr bits)
{
    // The target holds no private data, so overwriting it leaks nothing.
    std::memcpy(static_cast<void*>(target), &bits, sizeof bits);
}

bool LocalDateTimeRun::isDirect(const QDateTime& start, qint64 step, int count)
{
    if (!start.isValid() || count < 1)
        return false;
    const qint64 span = step * (count - 1);
    if (span > MaxDirectSpan || span < -MaxDirectSpan)
        return false;
    const QDateTime last = start.addMSecs(span);
    quintptr startBits = 0, lastBits = 0;
    if (!compactBits(start, &startBits) || !compactBits(last, &lastBits))
        return false;
    // Same status (daylight-saving flag) and a local shift equal to the real
    // one: no offset change between the two ends.
    return (startBits & 0xFF) == (lastBits & 0xFF) && localMSecs(lastBits) - localMSecs(startBits) == span;
}

QDateTime LocalDateTimeRun::clockReading(const QDate& date, const QTime& time)
{
    // Tested first: the toolkit turns an invalid time of a valid day into midnight.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime local(date, time);
    if (local.isValid())
        return local;
    // Gaps are hours long and never on consecutive days: the day before
    // gives the offset that held before it.
    const qint64 offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() -
                                          offsetBefore * 1000);
}

QDateTime LocalDateTimeRun::clockReadingAfter(const QDate& date, const QTime& time, qint64 lastMSecs)
{
    const QDateTime reading = clockReading(date, time);
    if (!reading.isValid())
        return reading;
    // The reading's instants at the offsets of the days around it: changes
    // are never on consecutive days, so noon of the day before has the
    // offset before the change and noon of the day after the offset after
    // it. Chosen on instants: a local date-time may hold only one of them.
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const auto atOffsetOf = [&](const QDate& day) {
        return asUtc - qint64(QDateTime(day, QTime(12, 0)).offsetFromUtc()) * 1000;
    };
    const qint64 firstMSecs = atOffsetOf(date.addDays(-1));
    const qint64 secondMSecs = atOffsetOf(date.addDays(1));
    const auto shows = [&](qint64 msecs) { return LocalClock::offsetAt(msecs) == asUtc - msecs; };
    // Not a reading the clock shows twice: the toolkit's reading is the only one.
    if (secondMSecs <= firstMSecs || !shows(firstMSecs) || !shows(secondMSecs))
        return reading;
    return LocalClock::at(firstMSecs < lastMSecs && secondMSecs >= lastMSecs ? secondMSecs : firstMSecs);
}

LocalDateTimeRun::Day LocalDateTimeRun::day(const QDate& date)
{
    Day day;
    day.date = date;
    if (!date.isValid())
        return day;
    const QDateTime first(date, QTime(0, 0));
    const QDateTime last(date, QTime(23, 59, 59, 999));
    quintptr firstBits = 0, lastBits = 0;
    if (!first.isValid() || !last.isValid() || !compactBits(first, &firstBits) ||
        !compactBits(last, &lastBits))
        return day;
    // As in isDirect: the same status at both ends and a real span equal to
    // the local one.
    const qint64 span = localMSecs(lastBits) - localMSecs(firstBits);
    if ((firstBits & 0xFF) != (lastBits & 0xFF) || first.msecsTo(last) != span)
        return day;
    day.direct = true;
    day.status = firstBits & 0xFF;
    day.localStart = localMSecs(firstBits);
    day.offset = day.localStart - first.toMSecsSinceEpoch();
    return day;
}

QDateTime LocalDateTimeRun::onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch)
{
    if (!day.direct || !time.isValid()) {
        const QDateTime reading = clockReading(day.date, time);
        *msecsSinceEpoch = reading.toMSecsSinceEpoch();
        return reading;
    }
    const qint64 local = day.localStart + time.msecsSinceStartOfDay();
    QDateTime reading;
    writeCompactBits(&reading, (quintptr(local) << 8) | day.status);
    *msecsSinceEpoch = local - day.offset;
    return reading;
}
