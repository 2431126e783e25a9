#pragma once

#include "Days.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

// A walk along a time line's samples across the days of its clock, as the
// daily totals take it: it stands on the day that holds its latest sample
// and knows where that day ends, so a sample inside the day is placed from
// the interval before it, and an interval that crosses a day's end is shared
// among the days it reaches. The days themselves, each start and end found
// once, are its Days. Everything here is inline: the walk visits every
// sample of a record.
class DayWalk
{
public:
    // A walk over the days of `clock`, the clock the record's rows were read on.
    explicit DayWalk(const TimeLineClock& clock) : m_days(clock) {}

    // The day that holds the walk's latest instant, and where that day ends
    // (never, for a day whose end the clock cannot give).
    const QDate& day() const { return m_day; }
    qint64 end() const { return m_end; }

    // The instant of the sample a walk starts from, or starts again from
    // after the time line ran back; the walk stands on its day.
    qint64 start(const QDateTime& time)
    {
        const qint64 instant = m_days.place(time, &m_day);
        m_end = endOrNever(m_day);
        return instant;
    }
    // The instant of the sample `time`, `seconds` after one at `at` in the
    // walk's day: from the interval inside the day, as a local time stamp
    // costs a conversion, and from the time stamp near the day's end, which
    // the interval may cross.
    qint64 instantAfter(qint64 at, double seconds, const QDateTime& time)
    {
        const double msecs = seconds * 1000.0;
        return std::isfinite(msecs) && at + msecs < double(m_end - NearDayEnd)
                   ? at + qint64(std::llround(msecs))
                   : m_days.instant(time);
    }
    // Walks the interval from `from`, in the walk's day, to `to`, the
    // instant of a sample the clock shows on `shown`, across the ends of the
    // days it reaches: share(day, seconds) for each of them in turn, with the
    // interval's seconds in that day. Where `leaveOut`, the days after the
    // first up to the one that holds `to` are passed over, their seconds
    // given at once with a null date. The walk ends on the day that holds
    // `to` (a sample at a day's start opens its day); returns where the
    // interval enters that day.
    template <typename Share>
    qint64 cross(qint64 from, qint64 to, const QDate& shown, bool leaveOut, Share&& share)
    {
        qint64 cursor = from;
        for (bool first = true; m_end <= to; first = false) {
            if (leaveOut && !first) {
                m_day = m_days.holding(to, shown);
                const qint64 start = m_days.startOf(m_day);
                share(QDate(), (start - cursor) / 1000.0);
                m_end = endOrNever(m_day);
                return start;
            }
            share(m_day, (m_end - cursor) / 1000.0);
            cursor = m_end;
            m_day = m_days.after(m_day);
            m_end = endOrNever(m_day);
        }
        return cursor;
    }

private:
    // How close to a day's end a sample's instant is worked out from its
    // time stamp rather than from the interval before it.
    static constexpr qint64 NearDayEnd = 60000;

    Days m_days;
    QDate m_day;
    qint64 m_end = 0;

    qint64 endOrNever(const QDate& day)
    {
        const qint64 end = m_days.endOf(day);
        return end == TimeLineClock::NoInstant ? std::numeric_limits<qint64>::max() : end;
    }
};
