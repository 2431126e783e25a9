#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVector>

// The daily volumes of the flow-rate graph as steps: each day's volume is
// flat over that day's part of the data, from the first sample to the end of
// its day, day by day where each local day starts (days of 23 and 25 hours
// included), the last ending at the last sample. x is on the time line of
// the samples, whose first sample has the value x0. A day without a total
// (NaN) has no step: the curve breaks over that day.
class DailySteps
{
public:
    // The days are those of `clock`, the clock of the samples.
    static void build(const QVector<QDateTime>& times, const TimeLineClock& clock, double x0,
                      const QList<QDate>& days, const QVector<double>& volumes, QVector<double>* x,
                      QVector<double>* y);
};
