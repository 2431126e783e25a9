#include "WindowEnds.h"

#include "VisualizeDataFilter.h"

#include <cmath>

namespace
{
qint64 unitMSecs(int unit)
{
    return unit == WindowUnit::Day ? 86400000 : unit == WindowUnit::Hour ? 3600000 : 60000;
}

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

QDateTime WindowEnds::WallClock::at(qint64 epochMs)
{
    if (!inDay(epochMs)) {
        const qint64 reading = epochMs + m_clock.offsetAt(epochMs);
        m_day = m_clock.day(QDateTime::fromMSecsSinceEpoch(reading, Qt::UTC).date(), m_offsets);
        if (!inDay(epochMs))
            return m_clock.held(epochMs);
    }
    return m_day.after(epochMs - (m_day.start - m_day.offset));
}

qint64 WindowEnds::WallClock::dayStart(const QDate& date)
{
    if (m_day.date != date)
        m_day = m_clock.day(date, m_offsets);
    return m_clock.dayStart(m_day);
}

bool WindowEnds::WallClock::inDay(qint64 epochMs) const
{
    const qint64 midnight = m_day.start - m_day.offset;
    return m_day.plain && epochMs >= midnight && epochMs - midnight < 86400000;
}

WindowEnds::WindowEnds(const QDateTime& first, const TimeLineClock& clock, int size, int unit)
    : m_clock(clock), m_calendar(unit == WindowUnit::Day), m_size(size),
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
    m_date = QDateTime::fromMSecsSinceEpoch(at + clock.offsetAt(at), Qt::UTC).date();
    do {
        m_date = m_date.addDays(1);
        m_end = m_clock.dayStart(m_date);
    } while (m_end != TimeLineClock::NoInstant && m_end <= at);
}

QDateTime WindowEnds::dateTime()
{
    return m_clock.at(m_end);
}

bool WindowEnds::passTo(qint64 msecs)
{
    // Whole windows without a sample are stepped over at once.
    const double steps = std::ceil(double(msecs - m_end) / double(m_length));
    if (!(steps < 1e9) || !(std::max(steps, 1.0) * double(m_length) < 4e18))
        return false;
    const qint64 k = std::max<qint64>(1, qint64(steps));
    if (!m_calendar) {
        m_end += k * m_length;
        if (m_end < msecs) // rounding of a very long gap
            m_end += m_length;
        return true;
    }
    // Days differ from 24 hours by what the clock changes, never by a
    // whole day: the estimate is at most one window off.
    const QDate first = m_date;
    m_date = first.addDays(k * m_size);
    while (m_date > first.addDays(m_size) && m_clock.dayStart(m_date.addDays(-m_size)) >= msecs)
        m_date = m_date.addDays(-m_size);
    m_end = m_clock.dayStart(m_date);
    while (m_end != TimeLineClock::NoInstant && m_end < msecs) {
        m_date = m_date.addDays(m_size);
        m_end = m_clock.dayStart(m_date);
    }
    return m_end != TimeLineClock::NoInstant;
}
