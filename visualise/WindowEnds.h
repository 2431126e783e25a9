#pragma once

#include "TimeLineClock.h"

#include <QDateTime>

// The ends of Sum's and Average's windows, in order, from the first sample
// on. Hour and minute windows are elapsed time from the next full hour or
// minute. Day windows are calendar days of the time line's clock
// (TimeLineClock): each ends where a day starts, whatever the clock changes
// in between; only at a fixed offset is a day 24 hours.
class WindowEnds
{
public:
    // `unit` is a WindowUnit; `size` at least 1.
    // Day windows are days of `clock`, the clock of the time line.
    WindowEnds(const QDateTime& first, const TimeLineClock& clock, int size, int unit);

    qint64 msecs() const { return m_end; }
    // The end as the time line shows it: on its own clock.
    QDateTime dateTime();
    // Moves to the first end at or after `msecs`, at least one window on.
    // False where no such end can be told (a time beyond the dates the
    // toolkit knows).
    bool passTo(qint64 msecs);

private:
    // Time stamps on the time line's clock, held as the readers hold their
    // rows: on a plain day (TimeLineClock::day) at its offset, else
    // TimeLineClock::held. Window ends come by the thousand and in order, so
    // the day they fall on is looked up once.
    class WallClock
    {
    public:
        explicit WallClock(const TimeLineClock& clock) : m_clock(clock) {}
        QDateTime at(qint64 epochMs);
        // The start of the date on the clock, from the day looked up for the
        // date-times of the window end that follows.
        qint64 dayStart(const QDate& date);

    private:
        bool inDay(qint64 epochMs) const;

        TimeLineClock m_clock;
        TimeLineClock::Day m_day;
        TimeLineClock::OffsetMemo m_offsets;
    };

    WallClock m_clock;
    bool m_calendar;
    int m_size;
    qint64 m_length; // milliseconds of an elapsed window
    QDate m_date;    // the date whose start ends the current calendar window
    qint64 m_end = 0;
};
