#pragma once

#include "TimeLineClock.h"

#include <QDateTime>

// The last answers of a clock to a reader: the passes of the reading asked
// last and the date-time of the instant asked last. A logger writes one
// reading again and again where its clock is put back (every block of a
// file stamped 02:30 on that morning), and near a change of the local clock
// each answer costs dozens of calls into the C library's time-zone code.
// Held by one reader for one file: the clock does not change while it reads.
class ClockMemo
{
public:
    explicit ClockMemo(const TimeLineClock& clock = TimeLineClock()) : m_clock(clock) {}

    TimeLineClock::Passes passes(qint64 reading)
    {
        if (reading != m_reading) {
            m_reading = reading;
            m_passes = m_clock.passes(reading);
        }
        return m_passes;
    }
    // TimeLineClock::at.
    QDateTime at(qint64 msecsSinceEpoch)
    {
        if (msecsSinceEpoch != m_instant) {
            m_instant = msecsSinceEpoch;
            m_at = m_clock.at(msecsSinceEpoch);
        }
        return m_at;
    }

private:
    TimeLineClock m_clock;
    qint64 m_reading = TimeLineClock::NoInstant;
    TimeLineClock::Passes m_passes;
    qint64 m_instant = TimeLineClock::NoInstant;
    QDateTime m_at;
};
