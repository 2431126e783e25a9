#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QVector>

// A closed span of time [begin, end] and the lookups the calculation stages
// make with it on a time line. Time lines are in ascending order (the reader
// writes them so), which lets a lookup cost a binary search instead of a walk:
// the K-values of every day and the filters would otherwise rescan the period.
class TimeSpan
{
public:
    TimeSpan(const QDateTime& begin, const QDateTime& end) : m_begin(begin), m_end(end) {}
    // The days `first` to `last` on a time line's clock: from the start of
    // the first to the last whole second before the day after `last` starts.
    static TimeSpan days(const QDate& first, const QDate& last, const TimeLineClock& clock);

    // First index whose time is not earlier than begin (the size when none).
    int firstIndex(const QVector<QDateTime>& timeline) const;
    // One past the last index whose time is not later than end.
    int endIndex(const QVector<QDateTime>& timeline) const;
    bool contains(const QDateTime& t) const { return !earlier(t, m_begin) && !earlier(m_end, t); }
    // a < b. Comparing local date-times converts both to UTC, a call into the
    // C library's time zone code; dates two or more days apart decide at once.
    static bool earlier(const QDateTime& a, const QDateTime& b)
    {
        const qint64 dayA = a.date().toJulianDay(), dayB = b.date().toJulianDay();
        if (dayA + 1 < dayB)
            return true;
        if (dayA > dayB + 1)
            return false;
        return a < b;
    }
    // True when the two closed spans share an instant.
    bool overlaps(const TimeSpan& other) const;

    const QDateTime& begin() const { return m_begin; }
    const QDateTime& end() const { return m_end; }

private:
    QDateTime m_begin;
    QDateTime m_end;
};
