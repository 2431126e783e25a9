#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVector>

// Distributes the volumes between consecutive samples over calendar days. An
// interval that crosses local midnights is split in proportion to time at each
// of them, so days of 23 and 25 hours get their true share.
class DailyTotals
{
public:
    // cumulated[i] is the volume from the first sample to sample i; the same for cumulatedPlus.
    static void split(const QVector<QDateTime>& times, const QVector<double>& cumulated,
                      const QVector<double>& cumulatedPlus, QList<QDate>* dates, QVector<double>* daily,
                      QVector<double>* dailyPlus);
};
