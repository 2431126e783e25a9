#pragma once

#include "SensorFixture.h"

#include <QTest>

#include <cmath>

// How a record's day without a fit of its K-value comes about.
enum class DayWithoutFit {
    OneRow,  // the record's last day holds only its midnight row
    Missing, // every field of 2 June "nan"
    ZeroA,   // a = 0 on every row of 2 June: s/a is infinite on each
    // 2 June holds six rows from noon, a = 0 on the third alone: an
    // automatic fit takes its infinite s/a in (one of regression leaves it
    // out at its markers, so it has a fit)
    OneZeroA,
};

// 10-minute rows from 1 June 2024, K-values of `type` fitted in windows of
// one day, where the rows of one day cannot give a fit: one day and the
// midnight row of 2 June, one day and six rows of 2 June, or three whole
// days whose second is as `kind` says. Returns the day without a fit.
inline QDate fitWithADayWithoutFit(SensorFixture* sensor, int type = KValueType::Automatic,
                                   DayWithoutFit kind = DayWithoutFit::OneRow)
{
    const QDate first(2024, 6, 1);
    const QDate odd = first.addDays(1);
    const QDateTime noon(odd, QTime(12, 0));
    const int count = kind == DayWithoutFit::OneRow     ? 144 + 1
                      : kind == DayWithoutFit::OneZeroA ? 144
                                                        : 3 * 144;
    QVector<QDateTime> times;
    for (int k = 0; k < count; ++k)
        times << QDateTime(first, QTime(0, 0)).addSecs(600 * k);
    for (int k = 0; k < (kind == DayWithoutFit::OneZeroA ? 6 : 0); ++k)
        times << noon.addSecs(600 * k);
    sensor->setTimes(times);
    const auto changed = [&](const QDateTime& t) {
        if (kind == DayWithoutFit::OneZeroA)
            return t == noon.addSecs(1200);
        return kind != DayWithoutFit::OneRow && t.date() == odd;
    };
    DataContainer& data = sensor->data;
    for (int p = 0; p < data.numPositions; ++p)
        for (int i = 0; i < times.size(); ++i)
            if (changed(times[i])) {
                double& s = data.m_symmetricDegrees[p][i];
                double& a = data.m_asymmetricDegrees[p][i];
                if (kind == DayWithoutFit::Missing)
                    s = a = std::nan("");
                else
                    a = 0.0;
                data.m_sMinusA[p][i] = s - a;
                data.m_sOverA[p][i] = s / a;
            }
    data.symmetricDegreesAll = data.m_symmetricDegrees;
    data.asymmetricDegreesAll = data.m_asymmetricDegrees;
    Period* period = sensor->settings.periods.current();
    period->kValuesBasedOn = KValuesBasis::MovingWindow;
    period->setKValuesWindowSize(1);
    for (KValuePeriod& entry : period->kValuePeriods[1])
        for (int p = 0; p < data.numPositions; ++p)
            entry.kValue(p)->type = type;
    data.calculateKValues();
    return odd;
}

// The record whose last day holds only its midnight row, automatic K-values.
inline void fitWithOneRowLastDay(SensorFixture* sensor)
{
    fitWithADayWithoutFit(sensor);
}

// The columns "type" and "kind" and a row for each day without a fit that a
// page, graph or report must show as no K-value.
inline void addDaysWithoutFit()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    const int automatic = KValueType::Automatic, regression = KValueType::FromRegression;
    QTest::newRow("one row, automatic") << automatic << int(DayWithoutFit::OneRow);
    QTest::newRow("one row, from regression") << regression << int(DayWithoutFit::OneRow);
    QTest::newRow("a day of nan, from regression") << regression << int(DayWithoutFit::Missing);
    QTest::newRow("a = 0, automatic") << automatic << int(DayWithoutFit::ZeroA);
    QTest::newRow("a = 0, from regression") << regression << int(DayWithoutFit::ZeroA);
    QTest::newRow("one a = 0 among six rows, automatic") << automatic << int(DayWithoutFit::OneZeroA);
}
