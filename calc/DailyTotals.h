#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVector>

// Distributes the volumes between consecutive samples over calendar days. An
// interval that crosses local midnights is split in proportion to time at each
// of them, so days of 23 and 25 hours get their true share. The days inside a
// gap of more than a month between two samples are left out with their share,
// so the totals stay as many as the days that hold data.
//
// A day that a gap covers in part has no total: the straight line across a
// gap is no measure of the water the tree used then. A gap is two
// consecutive measurements more than GapFactor times the usual interval
// apart, whether the logger missed them or a data filter took them out.
class DailyTotals
{
public:
    // From the last sample before a stretch without measurements to the first after it.
    using Span = QPair<QDateTime, QDateTime>;

    // An interval longer than this many times the median interval is a gap in
    // the record: a single missed sample (twice the interval) is still bridged.
    static constexpr double GapFactor = 3.0;

    // volumes[i + 1] is the volume of the interval from sample i to sample
    // i + 1 (volumes[0] is not used); the same for volumesPlus. The days are
    // summed from the intervals, not from the running sums, so an interval
    // without a volume (NaN) leaves only the days it touches without a total.
    static void split(const QVector<QDateTime>& times, const QVector<double>& volumes,
                      const QVector<double>& volumesPlus, QList<QDate>* dates, QVector<double>* daily,
                      QVector<double>* dailyPlus);

    // The gaps in the record: seconds[i] is the length of the interval from
    // sample i to sample i + 1; the usual interval is the median of the
    // positive ones.
    static QVector<Span> gaps(const QVector<QDateTime>& times, const QVector<double>& seconds);

    // NaN for every day of `dates` (ascending) that a span covers in part. A
    // span ending at a midnight leaves the day it opens alone, as the split
    // gives that day nothing of the interval.
    static void clearDays(const QVector<Span>& spans, const QList<QDate>& dates, QVector<double>* daily,
                          QVector<double>* dailyPlus);
};
