#include "LocalDateTimeRun.h"

#include "ReadingPlacement.h"

#include <algorithm>

namespace
{
constexpr qint64 MaxDirectSpan = 12 * 3600 * 1000;
} // namespace

bool LocalDateTimeRun::isDirect(const QDateTime& start, qint64 step, int count,
                                const TimeLineClock::Day* known)
{
    if (!start.isValid() || count < 1)
        return false;
    const qint64 span = step * (count - 1);
    if (span > MaxDirectSpan || span < -MaxDirectSpan)
        return false;
    // A run lies within its first and last days, and they are at most a day
    // apart: plain days with one offset hold every time of it at that offset.
    const qint64 startMSecs = start.toMSecsSinceEpoch();
    const qint64 offset = qint64(start.offsetFromUtc()) * 1000;
    const qint64 firstDay = dayNumber(startMSecs + offset);
    const qint64 lastDay = dayNumber(startMSecs + span + offset);
    for (qint64 day = std::min(firstDay, lastDay); day <= std::max(firstDay, lastDay); ++day) {
        const QDate date = QDate::fromJulianDay(2440588 + day);
        const Day plain = known && known->date == date ? *known : LocalDateTimeRun::day(date);
        if (!plain.plain || plain.offset != offset)
            return false;
    }
    return true;
}

QDateTime LocalDateTimeRun::onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch,
                                  qint64 lastMSecs, qint64 lastStep, bool* shownTwice, ClockMemo* memo)
{
    if (shownTwice)
        *shownTwice = false;
    if (day.plain && time.isValid()) {
        *msecsSinceEpoch = day.start + time.msecsSinceStartOfDay() - day.offset;
        return day.after(time.msecsSinceStartOfDay());
    }
    if (!day.date.isValid() || !time.isValid()) {
        *msecsSinceEpoch = 0;
        return QDateTime();
    }
    ClockMemo once;
    ClockMemo& clock = memo ? *memo : once;
    // The passes are asked once, for whether the reading is shown twice and
    // for its instant.
    const qint64 given = TimeLineClock::reading(day.date, time);
    const TimeLineClock::Passes shown = clock.passes(given);
    if (shownTwice)
        *shownTwice = shown.count == 2;
    const qint64 instant = ReadingPlacement().instantOf(given, shown, lastMSecs, lastStep);
    *msecsSinceEpoch = instant;
    return clock.at(instant);
}

void LocalDateTimeRun::write(QDateTime* times, const QDateTime& start, qint64 step, int count,
                             const TimeLineClock::Day* known)
{
    ClockMemo memo;
    write(times, start, start.isValid() ? start.toMSecsSinceEpoch() : 0, step, count, known, &memo);
}

void LocalDateTimeRun::write(QDateTime* times, const QDateTime& start, qint64 startMSecs, qint64 step,
                             int count, const TimeLineClock::Day* known, ClockMemo* memo)
{
    if (count < 1)
        return;
    if (!start.isValid()) {
        for (int k = 0; k < count; ++k)
            times[k] = QDateTime();
        return;
    }
    // A run that starts on a known day the clock changes on is not direct:
    // isDirect's answer, without its conversions of a local start.
    const bool changeDay = known && !known->plain && known->date == start.date();
    if (!changeDay && isDirect(start, step, count, known)) {
        const QDateTime base = LocalClock::onOffset(startMSecs, qint64(start.offsetFromUtc()) * 1000);
        for (int k = 0; k < count; ++k)
            times[k] = base.addMSecs(k * step);
        return;
    }
    // Past a clock change the run goes on in local time, each time keeping
    // its instant.
    for (int k = 0; k < count; ++k)
        times[k] = memo->at(startMSecs + k * step);
}
