#pragma once

#include "DailyTotals.h"

#include <QDateTime>
#include <QVector>

// The volumes of one flow-rate row where it lacks samples (NaN: a value the
// data file marks missing, or nothing to compute it from). A stretch of
// missing samples is bridged by the trapezoid between the row's samples on
// either side, shared over its intervals in proportion to time, so the daily
// totals and the cumulated volume are those of the record without them. A
// stretch as long as a gap in the record is a gap: the days it touches have
// no total.
class BridgedRates
{
public:
    // The mean rate of each interval i (sample i to i + 1, seconds[i] long):
    // NaN where the row has no sample before or after it. The spans of the
    // stretches that are gaps go to `gaps`.
    static QVector<double> means(const QVector<double>& rates, const QVector<double>& seconds,
                                 const QVector<QDateTime>& times, QVector<DailyTotals::Span>* gaps);
};
