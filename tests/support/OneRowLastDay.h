#pragma once

#include "SensorFixture.h"

// Two days of 10-minute rows from 1 June 2024 and the midnight row of the
// third, K-values fitted in windows of one day: the last day holds one row,
// which no fit can be made from.
inline void fitWithOneRowLastDay(SensorFixture* sensor)
{
    QVector<QDateTime> times;
    for (int k = 0; k <= 144; ++k)
        times << QDateTime(QDate(2024, 6, 1), QTime(0, 0)).addSecs(600 * k);
    sensor->setTimes(times);
    Period* period = sensor->settings.periods.current();
    period->kValuesBasedOn = KValuesBasis::MovingWindow;
    period->setKValuesWindowSize(1);
    sensor->data.calculateKValues();
}
