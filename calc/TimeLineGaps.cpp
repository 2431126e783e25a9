#include "TimeLineGaps.h"

#include "DailyTotals.h"

#include <limits>

namespace
{
// The intervals of `seconds` that open a gap, by the daily totals' rule.
QVector<int> gapsOf(const QVector<double>& seconds)
{
    QVector<double> intervals(qMax(0, seconds.size() - 1));
    for (int i = 0; i + 1 < seconds.size(); ++i)
        intervals[i] = seconds[i + 1] - seconds[i];
    return DailyTotals::breaks(intervals);
}

// `series` with `gap(i)` placed after each sample i that opens a gap.
template <typename Gap>
QVector<double> withGaps(const QVector<double>& series, const QVector<int>& breaks, Gap gap)
{
    if (breaks.isEmpty())
        return series;
    QVector<double> result;
    result.reserve(series.size() + breaks.size());
    int from = 0;
    for (int i : breaks) {
        result.append(series.mid(from, i + 1 - from));
        result.append(gap(i));
        from = i + 1;
    }
    result.append(series.mid(from));
    return result;
}
} // namespace

TimeLineGaps::TimeLineGaps(const QVector<double>& seconds) : m_samples(seconds.size())
{
    m_breaks = gapsOf(seconds);
    place(seconds);
}

TimeLineGaps::TimeLineGaps(const QVector<double>& seconds, const QVector<double>& measurements,
                           const QVector<int>& counts)
    : m_samples(seconds.size())
{
    const QVector<int> gaps = gapsOf(measurements);
    int last = -1; // the last sample of measurement m
    int m = 0;
    for (int gap : gaps) {
        for (; m <= gap && m < counts.size(); ++m)
            last += qMax(0, counts[m]);
        if (last >= 0 && last + 1 < m_samples && (m_breaks.isEmpty() || m_breaks.last() < last))
            m_breaks.append(last);
    }
    place(seconds);
}

void TimeLineGaps::place(const QVector<double>& seconds)
{
    // The gap point stands where the gap opens, at the sample before it: the
    // line from there on meets no value, and the time line stays in order
    // (the inspector shows that sample's own value on it).
    m_seconds = withGaps(seconds, m_breaks, [&seconds](int i) { return seconds[i]; });
}

QVector<double> TimeLineGaps::values(const QVector<double>& values) const
{
    if (values.size() != m_samples)
        return QVector<double>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return withGaps(values, m_breaks, [nan](int) { return nan; });
}
