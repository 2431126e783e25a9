#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVector>

// Distributes the volumes between consecutive samples over calendar days. An
// interval that crosses local midnights is split in proportion to time at each
// of them, so days of 23 and 25 hours get their true share. The days inside a
// gap of more than a month between two samples are left out with their share,
// so the totals stay as many as the days that hold data.
class DailyTotals
{
public:
    // volumes[i + 1] is the volume of the interval from sample i to sample
    // i + 1 (volumes[0] is not used); the same for volumesPlus. The days are
    // summed from the intervals, not from the running sums, so an interval
    // without a volume (NaN) leaves only the days it touches without a total.
    static void split(const QVector<QDateTime>& times, const QVector<double>& volumes,
                      const QVector<double>& volumesPlus, QList<QDate>* dates, QVector<double>* daily,
                      QVector<double>* dailyPlus);
};
