#pragma once

#include "LocalClock.h"
#include "TimeLineClock.h"

#include <QDateTime>

// A logger's clock readings as the readers store them: each one's local
// date-time, built by LocalClock, and its milliseconds since 1970 UTC.
//
// Runs and days on which the clock neither skips nor repeats a reading take
// their instants from one offset and their date-times at that offset
// (LocalClock::onOffset): a raw-temperature file of millions of samples or a
// text file of a year's rows would otherwise cost a call into the C library's
// time-zone code per time stamp, which dominates the load.
class LocalDateTimeRun
{
public:
    // Writes the run start.addMSecs(k * step), k = 0 .. count - 1, over
    // times[0 .. count - 1]. `onDay` is called with the local day of a time
    // whenever it differs from the day of the time before (the first time
    // included).
    // `known`, when given, is a day looked up before, spared if the run lies in it.
    template <typename DayCallback>
    static void write(QDateTime* times, const QDateTime& start, qint64 step, int count, DayCallback onDay,
                      const LocalClock::Day* known = nullptr);

    // The clock readings of one day: text layouts read their rows day by day.
    using Day = LocalClock::Day;
    static Day day(const QDate& date) { return LocalClock::day(date); }
    // The reading `time` of `day` after a row stored at `lastMSecs`, of a
    // logger whose usual step is `lastStep`, and its milliseconds since 1970
    // UTC; with `shownTwice`, whether the clock shows that reading twice
    // (never on a plain day).
    static QDateTime onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch,
                           qint64 lastMSecs = TimeLineClock::NoInstant, qint64 lastStep = 0,
                           bool* shownTwice = nullptr);
    // The clock reading of `time` on `day` (TimeLineClock::reading), without a
    // conversion on a plain day.
    static qint64 reading(const Day& day, const QTime& time)
    {
        return day.plain ? day.start + time.msecsSinceStartOfDay() : TimeLineClock::reading(day.date, time);
    }

    // Whether every time of the run has one offset and is shown once by the
    // clock, so that the run takes the direct path; public for the tests.
    static bool isDirect(const QDateTime& start, qint64 step, int count,
                         const LocalClock::Day* known = nullptr);

private:
    static constexpr qint64 MSecsPerDay = 86400000;
    static qint64 dayNumber(qint64 reading)
    {
        return reading >= 0 ? reading / MSecsPerDay : (reading - MSecsPerDay + 1) / MSecsPerDay;
    }
};

template <typename DayCallback>
void LocalDateTimeRun::write(QDateTime* times, const QDateTime& start, qint64 step, int count,
                             DayCallback onDay, const LocalClock::Day* known)
{
    if (count < 1)
        return;
    if (!start.isValid()) {
        for (int k = 0; k < count; ++k)
            times[k] = QDateTime();
        return;
    }
    const qint64 startMSecs = start.toMSecsSinceEpoch();
    const bool direct = isDirect(start, step, count, known);
    // The days of a direct run come from its readings, which are its instants
    // at the one offset.
    const qint64 offset = direct ? qint64(start.offsetFromUtc()) * 1000 : 0;
    const QDateTime base = direct ? LocalClock::onOffset(startMSecs, offset) : QDateTime();
    qint64 lastDay = 0;
    QDate lastDate;
    for (int k = 0; k < count; ++k) {
        const qint64 msecs = startMSecs + k * step;
        if (direct) {
            times[k] = base.addMSecs(k * step);
            const qint64 day = dayNumber(msecs + offset);
            if (k == 0 || day != lastDay)
                onDay(QDate::fromJulianDay(2440588 + day));
            lastDay = day;
        } else {
            // Past a clock change the run goes on in local time, each time
            // keeping its instant.
            times[k] = LocalClock::reads(start) ? LocalClock::at(msecs) : start.addMSecs(k * step);
            const QDate date = times[k].date();
            if (k == 0 || date != lastDate)
                onDay(date);
            lastDate = date;
        }
    }
}
