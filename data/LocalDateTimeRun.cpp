#include "LocalDateTimeRun.h"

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
    // The clock's plain days (TimeLineClock::day) hold every reading of
    // their date at one offset. A run of half a day at most lies in its
    // first reading's day and, where it leaves it, the day next to it: where
    // both are plain at the run's offset, it is held at that offset.
    const qint64 offset = qint64(start.offsetFromUtc()) * 1000;
    const qint64 first = TimeLineClock::reading(start.date(), start.time());
    const qint64 low = std::min(first, first + span), high = std::max(first, first + span);
    const auto plainAt = [&](const QDate& date) {
        const Day plain = known && known->date == date ? *known : LocalDateTimeRun::day(date);
        return plain.plain && plain.offset == offset ? plain.start : TimeLineClock::NoInstant;
    };
    const qint64 midnight = plainAt(start.date());
    if (midnight == TimeLineClock::NoInstant)
        return false;
    if (low < midnight && plainAt(start.date().addDays(-1)) == TimeLineClock::NoInstant)
        return false;
    return high < midnight + MSecsPerDay || plainAt(start.date().addDays(1)) != TimeLineClock::NoInstant;
}

QDateTime LocalDateTimeRun::onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch,
                                  qint64 lastMSecs, qint64 lastStep, bool* shownTwice)
{
    if (shownTwice)
        *shownTwice = !day.plain && day.date.isValid() && time.isValid() &&
                      TimeLineClock().passes(TimeLineClock::reading(day.date, time)).count == 2;
    if (!day.plain || !time.isValid()) {
        const qint64 instant = TimeLineClock().instantOf(day.date, time, lastMSecs, lastStep);
        *msecsSinceEpoch = instant == TimeLineClock::NoInstant ? 0 : instant;
        return instant == TimeLineClock::NoInstant ? QDateTime() : LocalClock::at(instant);
    }
    *msecsSinceEpoch = day.start + time.msecsSinceStartOfDay() - day.offset;
    return day.after(time.msecsSinceStartOfDay());
}

void LocalDateTimeRun::write(QDateTime* times, const QDateTime& start, qint64 step, int count,
                             const TimeLineClock::Day* known)
{
    if (count < 1)
        return;
    if (!start.isValid()) {
        for (int k = 0; k < count; ++k)
            times[k] = QDateTime();
        return;
    }
    const qint64 startMSecs = start.toMSecsSinceEpoch();
    if (isDirect(start, step, count, known)) {
        const QDateTime base = LocalClock::onOffset(startMSecs, qint64(start.offsetFromUtc()) * 1000);
        for (int k = 0; k < count; ++k)
            times[k] = base.addMSecs(k * step);
        return;
    }
    // Past a clock change the run goes on in local time, each time keeping
    // its instant.
    for (int k = 0; k < count; ++k)
        times[k] = LocalClock::at(startMSecs + k * step);
}
