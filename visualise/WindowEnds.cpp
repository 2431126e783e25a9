#include "WindowEnds.h"

#include "VisualizeDataFilter.h"

#include <cmath>

namespace
{
qint64 unitMSecs(int unit)
{
    return unit == WindowUnit::Day ? 86400000 : unit == WindowUnit::Hour ? 3600000 : 60000;
}

// The most days a run of windows without a sample is walked across, some
// centuries: the program reads the years 1900 to 2200.
constexpr qint64 MaxDaysWalked = 200000;

// The end of the elapsed window that holds the instant `at`: the full hour
// or minute the clock shows last before a unit later (a whole unit later
// when `at` lies on a boundary). Taken from the instants and the clock's
// offset: a reading set on a date-time of a zone that shows it twice could
// come back at its other pass.
qint64 firstElapsedEnd(const TimeLineClock& clock, qint64 at, int unit)
{
    const qint64 length = unitMSecs(unit);
    const qint64 later = at + length;
    const qint64 reading = later + clock.offsetAt(later);
    return later - ((reading % length) + length) % length;
}
} // namespace

WindowEnds::WindowEnds(const QDateTime& first, const TimeLineClock& clock, int size, int unit)
    : m_days(clock), m_calendar(unit == WindowUnit::Day), m_size(size),
      m_length(qint64(size) * unitMSecs(unit))
{
    const qint64 at = first.toMSecsSinceEpoch();
    if (!m_calendar) {
        m_end = firstElapsedEnd(clock, at, unit);
        return;
    }
    // The first window ends where the day after the sample's starts; a
    // sample the clock shows after that start (in what it repeats when it
    // goes back across midnight) is in the window of the day after.
    m_day = m_days.after(m_days.holding(at));
    m_end = m_day.isValid() ? m_days.startOf(m_day) : TimeLineClock::NoInstant;
}

QDateTime WindowEnds::dateTime()
{
    return m_days.shownAt(m_end);
}

bool WindowEnds::passTo(qint64 msecs)
{
    if (m_end == TimeLineClock::NoInstant)
        return false;
    // Whole windows without a sample are stepped over at once.
    const double steps = std::ceil(double(msecs - m_end) / double(m_length));
    if (!(steps < 1e9) || !(std::max(steps, 1.0) * double(m_length) < 4e18))
        return false;
    if (!m_calendar) {
        const qint64 k = std::max<qint64>(1, qint64(steps));
        m_end += k * m_length;
        if (m_end < msecs) // rounding of a very long gap
            m_end += m_length;
        return true;
    }
    // Windows count the days the clock shows, so the days are walked.
    if (steps * m_size > MaxDaysWalked)
        return false;
    do {
        for (int k = 0; k < m_size && m_day.isValid(); ++k)
            m_day = m_days.after(m_day);
        m_end = m_day.isValid() ? m_days.startOf(m_day) : TimeLineClock::NoInstant;
    } while (m_end != TimeLineClock::NoInstant && m_end < msecs);
    return m_end != TimeLineClock::NoInstant;
}
