#pragma once

#include "ClockMemo.h"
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
    // Writes the run start.addMSecs(k * step), k = 0 .. count - 1, on the
    // local clock, over times[0 .. count - 1].
    // `known`, when given, is a day looked up before, spared if the run lies in it.
    static void write(QDateTime* times, const QDateTime& start, qint64 step, int count,
                      const TimeLineClock::Day* known = nullptr);
    // The same for a start whose instant, `startMSecs`, a reader has at
    // hand, asking the local clock through its `memo`.
    static void write(QDateTime* times, const QDateTime& start, qint64 startMSecs, qint64 step, int count,
                      const TimeLineClock::Day* known, ClockMemo* memo);

    // The clock readings of one day: text layouts read their rows day by day.
    using Day = TimeLineClock::Day;
    static Day day(const QDate& date) { return TimeLineClock().day(date); }
    // The reading `time` of `day` after a row stored at `lastMSecs`, of a
    // logger whose usual step is `lastStep`, and its milliseconds since 1970
    // UTC; with `shownTwice`, whether the clock shows that reading twice
    // (never on a plain day). Off a plain day the local clock is asked
    // through `memo`, where the reader keeps one.
    static QDateTime onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch,
                           qint64 lastMSecs = TimeLineClock::NoInstant, qint64 lastStep = 0,
                           bool* shownTwice = nullptr, ClockMemo* memo = nullptr);
    // The clock reading of `time` on `day` (TimeLineClock::reading), without a
    // conversion on a plain day.
    static qint64 reading(const Day& day, const QTime& time)
    {
        return day.plain ? day.start + time.msecsSinceStartOfDay() : TimeLineClock::reading(day.date, time);
    }

    // Whether every time of the run has one offset and is shown once by the
    // clock, so that the run takes the direct path; public for the tests.
    static bool isDirect(const QDateTime& start, qint64 step, int count,
                         const TimeLineClock::Day* known = nullptr);

private:
    static constexpr qint64 MSecsPerDay = 86400000;
    static qint64 dayNumber(qint64 reading)
    {
        return reading >= 0 ? reading / MSecsPerDay : (reading - MSecsPerDay + 1) / MSecsPerDay;
    }
};
