/*
 * Turns a closed span of time into a half-open index range of an ascending time line: firstIndex()
 * up to, but not including, endIndex(), equal when no sample falls inside.
 */
#include "TimeSpan.h"

#include "TimeLineClock.h"

#include <algorithm>

int TimeSpan::firstIndex(const QVector<QDateTime>& timeline) const
{
    return int(std::lower_bound(timeline.begin(), timeline.end(), m_begin, earlier) - timeline.begin());
}

int TimeSpan::endIndex(const QVector<QDateTime>& timeline) const
{
    return int(std::upper_bound(timeline.begin(), timeline.end(), m_end, earlier) - timeline.begin());
}

bool TimeSpan::overlaps(const TimeSpan& other) const
{
    return other.contains(m_begin) || other.contains(m_end) ||
           (m_begin < other.m_begin && m_end > other.m_end);
}

TimeSpan TimeSpan::days(const QDate& first, const QDate& last, const TimeLineClock& clock)
{
    if (!first.isValid() || !last.isValid())
        return TimeSpan(QDateTime(), QDateTime());
    // For 1 to 3 March the end is the start of 4 March less 1000 ms.
    return TimeSpan(clock.at(clock.dayStart(first)), clock.at(clock.dayStart(last.addDays(1)) - 1000));
}
