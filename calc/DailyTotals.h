#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVector>

// Distributes the volumes between consecutive samples over the days of the
// time line's clock (Days): a day runs from the first instant that shows its
// date to the next day's first. An interval that crosses the starts of days is
// split in proportion to time at each of them, so days of 23 and 25 hours get
// their true share. The days inside a gap of more than a month between two
// samples are left out with their share, so the totals stay as many as the
// days that hold data.
//
// The record is taken in its own order, which is the order of its files:
// merged files can overlap, so time can run back. An interval that runs back
// adds no volume and breaks the record; a date the record comes back to has
// no total, as nobody can tell which of its runs holds the day's water. Each
// date stands once in the list, in calendar order.
//
// A day that a gap or a break covers in part has no total: the straight line
// across a gap is no measure of the water the tree used then. A gap is two
// consecutive measurements more than GapFactor times the usual interval
// apart on both sides of them, whether the logger missed them or a data
// filter took them out.
class DailyTotals
{
public:
    // The days a stretch without measurements covers in part: from the last
    // sample before it to the first after it. A break where time runs back
    // is two spans of one instant each: where the record leaves off and
    // where it comes back.
    using Span = QPair<QDateTime, QDateTime>;

    // An interval longer than this many times the usual interval on both
    // sides of it is a gap in the record: a single missed sample (twice the
    // interval) is still bridged.
    static constexpr double GapFactor = 3.0;

    // The usual interval on either side of an interval is the median of this
    // many positive intervals before it, and of as many after it: near enough
    // to follow a logger whose interval changes, enough that a few gaps close
    // together do not hide one another.
    static constexpr int Neighbours = 12;

    // seconds[i] is the length of the interval from sample i to sample i + 1
    // (negative where time runs back), volumes[i + 1] its volume (volumes[0]
    // is not used); the same for volumesPlus. The days are summed from the
    // intervals, not from the running sums, so an interval without a volume
    // (NaN) leaves only the days it touches without a total. A day the
    // record meets only at an instant (a record that ends at a day's start, or
    // a single sample) holds none of its time and is not listed.
    static void split(const TimeLineClock& clock, const QVector<QDateTime>& times,
                      const QVector<double>& seconds, const QVector<double>& volumes,
                      const QVector<double>& volumesPlus, QList<QDate>* dates, QVector<double>* daily,
                      QVector<double>* dailyPlus);

    // The share of the interval from `from` to `to` (seconds on the record's
    // time line) that counts towards the cumulated volumes, `reached` being
    // the latest time the record reached before it. After time ran back the
    // record adds nothing until it passes that time again, so time covered
    // twice is counted once; the interval that passes it adds the part after
    // it, pro rata in time, as the days share an interval at a day's start
    // (no rate was measured at that time, and so the cumulated volume and the
    // daily totals divide an interval alike). None for an interval back or
    // of no length.
    static double freshShare(double from, double to, double reached);

    // The gaps and breaks in the record, seconds as for split().
    static QVector<Span> gaps(const QVector<QDateTime>& times, const QVector<double>& seconds);

    // The same rule by interval: each i whose interval, from sample i to
    // sample i + 1, is a gap or runs back, in order. The curves drawn against
    // time break there (see TimeLineGaps), so they part where the totals do.
    static QVector<int> breaks(const QVector<double>& seconds);

    // NaN for every day of `dates` (ascending) that a span covers in part. A
    // span ending at a day's start leaves the day it opens alone, as the split
    // gives that day nothing of the interval.
    static void clearDays(const TimeLineClock& clock, const QVector<Span>& spans, const QList<QDate>& dates,
                          QVector<double>* daily, QVector<double>* dailyPlus);
};
