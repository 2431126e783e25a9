#include "DailySteps.h"

#include <cmath>

namespace
{
// The local midnight that ends the day; where the clocks skip midnight, the
// first hour that exists.
QDateTime endOfDay(const QDate& day)
{
    QDateTime midnight(day.addDays(1), QTime(0, 0));
    for (int hour = 1; !midnight.isValid() && hour < 3; ++hour)
        midnight = QDateTime(day.addDays(1), QTime(hour, 0));
    return midnight;
}
} // namespace

void DailySteps::build(const QVector<QDateTime>& times, double x0, const QList<QDate>& days,
                       const QVector<double>& volumes, QVector<double>* x, QVector<double>* y)
{
    x->clear();
    y->clear();
    const int count = qMin(days.size(), volumes.size());
    if (times.isEmpty() || count == 0)
        return;
    // A day without a total has no step: the curve lies on the axis over it.
    QVector<double> heights(count);
    for (int i = 0; i < count; ++i)
        heights[i] = std::isnan(volumes.at(i)) ? 0.0 : volumes.at(i);
    const QDateTime& first = times.first();
    const double span = first.msecsTo(times.last()) / 1000.0;
    auto point = [&](double seconds, double value) {
        x->append(x0 + seconds);
        y->append(value);
    };
    if (count == 1) {
        point(0.0, 0.0);
        point(0.0, heights.at(0));
        point(span, heights.at(0));
        point(span, 0.0);
        return;
    }
    // Every boundary is read up to three times below; a local midnight's
    // instant costs a time-zone lookup, so each is worked out once.
    QVector<double> ends(count, span);
    const qint64 firstMSecs = first.toMSecsSinceEpoch();
    for (int day = 0; day < count - 1; ++day)
        ends[day] = qBound(0.0, (endOfDay(days.at(day)).toMSecsSinceEpoch() - firstMSecs) / 1000.0, span);
    auto boundary = [&](int day) { return ends.at(day); };
    point(0.0, 0.0);
    point(0.0, heights.at(0));
    for (int i = 0; i < count - 1; ++i) {
        point(boundary(i), heights.at(i));
        point(boundary(i), heights.at(i + 1));
        point(boundary(i + 1), heights.at(i + 1));
    }
    point(boundary(count - 1), 0.0);
}
