#include "DailySteps.h"

#include "DailyStepPoints.h"
#include "TimeLineClock.h"

void DailySteps::build(const QVector<QDateTime>& times, const TimeLineClock& clock, double x0,
                       const QList<QDate>& days, const QVector<double>& volumes, QVector<double>* x,
                       QVector<double>* y)
{
    x->clear();
    y->clear();
    const int count = qMin(days.size(), volumes.size());
    if (times.isEmpty() || count == 0)
        return;
    const QDateTime& first = times.first();
    const double span = first.msecsTo(times.last()) / 1000.0;
    auto point = [&](double seconds, double value) {
        x->append(x0 + seconds);
        y->append(value);
    };
    // Where each day's part of the data ends: where the next local day
    // starts. Each start costs time-zone lookups, so each is worked out once.
    QVector<double> ends(count, span);
    const qint64 firstMSecs = first.toMSecsSinceEpoch();
    for (int day = 0; day < count - 1; ++day)
        ends[day] = qBound(0.0, (clock.dayStart(days.at(day).addDays(1)) - firstMSecs) / 1000.0, span);
    QVector<double> starts(count, 0.0);
    for (int day = 1; day < count; ++day)
        starts[day] = ends.at(day - 1);
    DailyStepPoints::walk(starts, ends, volumes.mid(0, count), point);
}
