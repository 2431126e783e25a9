#pragma once

#include "Days.h"

#include <QDateTime>

// The ends of Sum's and Average's windows, in order, from the first sample
// on. Hour and minute windows are elapsed time from the next full hour or
// minute. Day windows are days of the time line's clock (Days): each ends
// where a day starts, whatever the clock changes in between, and a window
// of w days holds w days the clock shows (a date it never shows is no day);
// only at a fixed offset is a day 24 hours.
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
    // program reads).
    bool passTo(qint64 msecs);

private:
    Days m_days;
    bool m_calendar;
    int m_size;
    qint64 m_length; // milliseconds of an elapsed window
    QDate m_day;     // the day whose start ends the current calendar window
    qint64 m_end = 0;
};
