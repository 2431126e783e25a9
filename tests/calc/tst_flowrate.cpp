#include "CalcFixture.h"
#include "DataFilterRemoveData.h"
#include "RecordingProgress.h"
#include "TestMain.h"

#include <cmath>
#include <ctime>
#include <tuple>

namespace
{

const double Pi = 3.141592653589793;

// A flux density of `value` at every position and sample, set directly.
void setFlux(CalcFixture& f, double value)
{
    const int n = f.data.numPositions;
    f.data.m_fluxDensity = DataContainer::Series(n + 1, QVector<double>(f.data.m_dateTimes.size(), value));
}

bool same(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : std::fabs(a - b) < 1e-9;
}

void setTimes(CalcFixture& f, const QVector<QDateTime>& times)
{
    f.setTimes(times);
    f.data.m_dateTimes = f.data.dateTimesAll;
    f.data.m_secondsTimeLine = f.data.secondsTimeLineAll;
}

} // namespace

class TestFlowRate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Three positions 1 cm apart from 0.5 cm deep, xylem radius 5 cm, flux 10.
    void ringsOfTheSapwood_data()
    {
        QTest::addColumn<double>("sapWoodDepth");
        QTest::addColumn<int>("beyond");
        QTest::addColumn<QVector<double>>("areas"); // per row, in units of pi
        QTest::addColumn<double>("flowPlus");       // in units of pi
        QTest::addRow("heartwood at 2") << 2.0 << 1 << QVector<double>{0, 7, 9} << 0.0;
        QTest::addRow("heartwood at 3") << 3.0 << 1 << QVector<double>{5, 7, 9} << 0.0;
        QTest::addRow("uncovered sapwood, hold") << 4.5 << 1 << QVector<double>{5, 7, 9} << 37.5;
        QTest::addRow("uncovered sapwood, linear") << 4.5 << 0 << QVector<double>{5, 7, 9} << 18.75;
        QTest::addRow("unknown rule holds") << 4.5 << 7 << QVector<double>{5, 7, 9} << 37.5;
        QTest::addRow("all heartwood") << 0.4 << 1 << QVector<double>{0, 0, 0} << 0.0;
    }
    void ringsOfTheSapwood()
    {
        QFETCH(double, sapWoodDepth);
        QFETCH(int, beyond);
        QFETCH(QVector<double>, areas);
        QFETCH(double, flowPlus);
        CalcFixture f(SensorKind::Hfd, 3);
        setTimes(f, {CalcFixture::at(1, 12)});
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = sapWoodDepth;
        f.settings.beyondLastThermistor = beyond;
        setFlux(f, 10);
        f.data.calculateFlowRate();
        QCOMPARE(f.data.m_flowRate.size(), 10);
        double total = 0;
        for (int p = 0; p < 3; ++p) {
            QVERIFY(std::fabs(f.data.m_flowRate[p][0] - 10 * areas[p] * Pi) < 1e-9);
            total += 10 * areas[p] * Pi;
        }
        QVERIFY(std::fabs(f.data.m_flowRate[3][0] - total) < 1e-9);
        QVERIFY(std::fabs(f.data.m_flowRate[4][0] - flowPlus * Pi) < 1e-9);
        QVERIFY(std::fabs(f.data.m_flowRate[5][0] - total - flowPlus * Pi) < 1e-9);
    }

    void dynagageFlowIsCopied()
    {
        CalcFixture f(SensorKind::Dynagage, 1);
        setTimes(f, {CalcFixture::at(1, 12), CalcFixture::at(1, 13)});
        f.data.dynagageFlow = {3.0, 5.0};
        f.data.calculateFlowRate();
        QCOMPARE(f.data.m_flowRate[0], (QVector<double>{3.0, 5.0}));
        QCOMPARE(f.data.m_flowRate[1], (QVector<double>{3.0, 5.0}));
        QCOMPARE(f.data.m_flowRate[2], (QVector<double>{0.0, 0.0}));
        QCOMPARE(f.data.m_flowRate[3], (QVector<double>{3.0, 5.0}));
        QCOMPARE(f.data.m_flowRate[6], (QVector<double>{0.0, 4.0}));
    }

    // A constant total of `rate` cm3/h between the given times: the daily totals.
    void dailyTotals_data()
    {
        QTest::addColumn<QVector<QDateTime>>("times");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<double>("rate"); // cm3/h
        QTest::addColumn<QVector<double>>("daily");
        QVector<QDateTime> halfHours;
        for (int i = 0; i <= 24; ++i)
            halfHours.append(CalcFixture::at(1, 6).addSecs(i * 1800));
        const auto d = [](int month, int day) { return QDate(2024, month, day); };
        const auto t = [](int month, int day, int hour) {
            return QDateTime(QDate(2024, month, day), QTime(hour, 0));
        };
        QTest::addRow("one day") << halfHours << QList<QDate>{d(6, 1)} << 2.0 << QVector<double>{24};
        QTest::addRow("a whole day inside")
            << QVector<QDateTime>{t(6, 1, 18), t(6, 3, 6)} << QList<QDate>{d(6, 1), d(6, 2), d(6, 3)} << 1.0
            << QVector<double>{6, 24, 6};
        // A day the record meets only at an instant holds none of it: no total, never 0.
        QTest::addRow("ends at midnight") << QVector<QDateTime>{t(6, 1, 12), t(6, 2, 0)}
                                          << QList<QDate>{d(6, 1)} << 1.0 << QVector<double>{12};
        QTest::addRow("single sample")
            << QVector<QDateTime>{t(6, 1, 12)} << QList<QDate>{} << 1.0 << QVector<double>{};
        // Brussels: 31 March has 23 hours, 27 October 25.
        QTest::addRow("spring forward")
            << QVector<QDateTime>{t(3, 30, 12), t(4, 1, 12)} << QList<QDate>{d(3, 30), d(3, 31), d(4, 1)}
            << 1.0 << QVector<double>{12, 23, 12};
        QTest::addRow("fall back") << QVector<QDateTime>{t(10, 26, 12), t(10, 28, 12)}
                                   << QList<QDate>{d(10, 26), d(10, 27), d(10, 28)} << 1.0
                                   << QVector<double>{12, 25, 12};
        QTest::addRow("ends in the long day's last hour")
            << QVector<QDateTime>{t(10, 25, 12), t(10, 27, 23)}
            << QList<QDate>{d(10, 25), d(10, 26), d(10, 27)} << 1.0 << QVector<double>{12, 24, 24};
    }
    void dailyTotals()
    {
        QFETCH(QVector<QDateTime>, times);
        QFETCH(QList<QDate>, days);
        QFETCH(double, rate);
        QFETCH(QVector<double>, daily);
        CalcFixture f(SensorKind::Hfd, 1);
        setTimes(f, times);
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = 1;
        f.settings.firstThermocoupleDepth = 0.5;
        f.settings.thermocoupleDistance = 1;
        setFlux(f, rate / (25 - 16) / Pi); // one ring of 9 pi cm2
        f.data.calculateFlowRate();
        // Interval volumes: the constant rate times the interval.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY(std::fabs(f.data.m_flowRate[1 + 3][i] - rate * times[i - 1].secsTo(times[i]) / 3600.0) <
                    1e-9);
        QCOMPARE(f.data.m_flowRate[1 + 3][0], 0.0);
        QCOMPARE(f.data.flowRateDailyDates, days);
        QCOMPARE(f.data.m_flowRateDaily.size(), daily.size());
        double sum = 0;
        for (int i = 0; i < daily.size(); ++i) {
            QVERIFY2(std::fabs(f.data.m_flowRateDaily[i] - daily[i]) < 1e-9,
                     qPrintable(QString::number(f.data.m_flowRateDaily[i])));
            sum += f.data.m_flowRateDaily[i];
        }
        QVERIFY(std::fabs(sum - f.data.m_flowRate[1 + 5].last()) < 1e-9); // "Cumulated"
        QCOMPARE(f.data.m_flowRateDailyPlus, f.data.m_flowRateDaily);     // no uncovered sapwood
    }

    // Where the clocks jump from 23:59:59 to 01:00 the day starts at 01:00 and
    // has 23 hours (Sao Paulo, 4 November 2018).
    void dailyTotalsWhereMidnightIsSkipped()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        CalcFixture f(SensorKind::Hfd, 1);
        setTimes(f,
                 {QDateTime(QDate(2018, 11, 3), QTime(12, 0)), QDateTime(QDate(2018, 11, 5), QTime(12, 0))});
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = 1;
        setFlux(f, 1.0 / (9 * Pi)); // 1 cm3/h
        f.data.calculateFlowRate();
        const QList<QDate> days = f.data.flowRateDailyDates;
        const QVector<double> daily = f.data.m_flowRateDaily;
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(days, (QList<QDate>{QDate(2018, 11, 3), QDate(2018, 11, 4), QDate(2018, 11, 5)}));
        const QVector<double> expected{12, 23, 12};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(daily[i] - expected[i]) < 1e-9, qPrintable(QString::number(daily[i])));
    }

    // "Daily+" less "Daily" is the uncovered sapwood's flow split the same way:
    // one position at 0.5 cm, sapwood 2 cm deep, radius 5 cm: ring 9 pi, uncovered 7 pi.
    void dailyPlusSplitsFlowPlusTheSameWay()
    {
        CalcFixture f(SensorKind::Hfd, 1);
        setTimes(f, {CalcFixture::at(1, 18), CalcFixture::at(3, 6)});
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = 2;
        f.settings.beyondLastThermistor = BeyondLastThermistor::HoldValue;
        setFlux(f, 1.0 / (9 * Pi)); // Total 1 cm3/h, Flow+ 7/9 cm3/h
        f.data.calculateFlowRate();
        QVERIFY(std::fabs(f.data.m_flowRate[2][0] - 7.0 / 9.0) < 1e-12);
        const QVector<double> expected{6, 24, 6};
        QCOMPARE(f.data.m_flowRateDailyPlus.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(std::fabs(f.data.m_flowRateDaily[i] - expected[i]) < 1e-9);
            QVERIFY(std::fabs(f.data.m_flowRateDailyPlus[i] - f.data.m_flowRateDaily[i] -
                              expected[i] * 7 / 9) < 1e-9);
        }
        QVERIFY(std::fabs(f.data.m_flowRate[1 + 6].last() - 36.0 * 16 / 9) < 1e-9); // "Cumulated+"
    }

    // Samples without a flux (a value missing in the file, a day without a
    // K-value) are bridged as missed samples are: the totals are those of
    // the record without them. A stretch of them as long as a gap leaves the
    // days it touches without a total; the running sum goes on across it.
    void gapLeavesOnlyItsDaysWithoutATotal_data()
    {
        QTest::addColumn<QVector<int>>("missing"); // samples without a flux
        QTest::addColumn<QVector<bool>>("known");  // days 1 to 3 with a total
        QTest::newRow("one sample") << QVector<int>{1} << QVector<bool>{true, true, true};
        QTest::newRow("a day and a half") << QVector<int>{1, 2, 3} << QVector<bool>{false, false, true};
    }
    void gapLeavesOnlyItsDaysWithoutATotal()
    {
        QFETCH(QVector<int>, missing);
        QFETCH(QVector<bool>, known);
        CalcFixture f(SensorKind::Hfd, 1);
        QVector<QDateTime> times;
        for (int day = 1; day <= 3; ++day)
            for (int hour : {0, 12})
                times << CalcFixture::at(day, hour);
        times << CalcFixture::at(4, 0);
        setTimes(f, times);
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = 1;
        f.settings.firstThermocoupleDepth = 0.5;
        f.settings.thermocoupleDistance = 1;
        setFlux(f, 1.0 / (9 * Pi)); // 1 cm3/h
        for (int i : missing)
            f.data.m_fluxDensity[0][i] = std::nan(""); // from day 1, 12:00
        f.data.calculateFlowRate();
        const QVector<double> daily = f.data.m_flowRateDaily;
        QCOMPARE(daily.size(), 3); // 4 June holds only the record's last instant
        for (int day = 0; day < 3; ++day)
            QVERIFY2(known[day] ? std::fabs(daily[day] - 24) < 1e-9 : std::isnan(daily[day]),
                     qPrintable(QString("day %1: %2").arg(day + 1).arg(daily[day])));
        QVERIFY(std::fabs(f.data.m_flowRate[1 + 5].last() - 72) < 1e-9); // "Cumulated"
    }

    // Hourly samples from 1 June 00:00 to 6 June 00:00 at 1 cm3/h, with
    // `count` samples from index `first` missing from the record or taken out
    // by a remove-data filter: the days a gap (more than three hours between
    // samples) touches have no total, the others keep their 24 cm3, and the
    // cumulated volume goes on across it.
    void daysWithoutRecordHaveNoTotal_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("byFilter");
        QTest::addColumn<QList<int>>("emptyDays");
        const int day2 = 24, day3 = 48;
        QTest::addRow("logger off for five hours") << day3 + 10 << 4 << false << QList<int>{3};
        QTest::addRow("logger off across midnight") << day2 + 23 << 4 << false << QList<int>{2, 3};
        QTest::addRow("logger back at midnight") << day2 + 21 << 3 << false << QList<int>{2};
        QTest::addRow("one missed sample is bridged") << day3 + 12 << 1 << false << QList<int>{};
        QTest::addRow("filter removes two samples, bridged") << day3 + 12 << 2 << true << QList<int>{};
        QTest::addRow("filter removes two nights and a day") << day2 + 4 << 47 << true << QList<int>{2, 3, 4};
    }
    void daysWithoutRecordHaveNoTotal()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, byFilter);
        QFETCH(QList<int>, emptyDays);
        QVector<QDateTime> times;
        for (int i = 0; i <= 5 * 24; ++i)
            times << CalcFixture::at(1, 0).addSecs(i * 3600);
        DataFilterRemoveData filter(times[first], times[first + count - 1], DataFilterRemoveData::All);
        if (!byFilter)
            times.remove(first, count);
        CalcFixture f(SensorKind::Hfd, 1);
        setTimes(f, times);
        f.settings.fixedXylemRadius = 5;
        f.settings.sapWoodDepth = 1;
        f.settings.firstThermocoupleDepth = 0.5;
        f.settings.thermocoupleDistance = 1;
        if (byFilter) {
            f.data.m_symmetricDegrees = DataContainer::Series(1, QVector<double>(times.size(), 1.0));
            f.data.filterDataRemoveData(&filter);
            QCOMPARE(f.data.m_dateTimes.size(), times.size() - count);
        }
        setFlux(f, 1.0 / (9 * Pi)); // 1 cm3/h
        f.data.calculateFlowRate();
        QList<QDate> days; // 6 June holds only the record's last instant
        for (int day = 1; day <= 5; ++day)
            days << QDate(2024, 6, day);
        QCOMPARE(f.data.flowRateDailyDates, days);
        for (int k = 0; k < 5; ++k) {
            const double daily = f.data.m_flowRateDaily[k], dailyPlus = f.data.m_flowRateDailyPlus[k];
            if (emptyDays.contains(k + 1)) {
                QVERIFY2(std::isnan(daily) && std::isnan(dailyPlus), qPrintable(days[k].toString()));
            } else {
                QVERIFY2(std::fabs(daily - 24) < 1e-9, qPrintable(days[k].toString()));
                QCOMPARE(dailyPlus, daily);
            }
        }
        // A filter at the start shortens the record; otherwise it runs from 1 June to 6 June.
        const double hours = f.data.m_dateTimes.first().secsTo(f.data.m_dateTimes.last()) / 3600.0;
        QVERIFY(std::fabs(f.data.m_flowRate[1 + 5].last() - hours) < 1e-9); // "Cumulated"
    }

    // Two positions, the sapwood 1.5 cm deeper than the last thermistor, the
    // flow hourly over three days and changing every hour. Samples with a
    // flux missing at `positions` (inside the record and at its ends)
    // give the volumes, cumulated volumes and daily totals of the record
    // without those samples, with and without the flow beyond the last
    // thermistor; the days outside the record have no total.
    void missingSamplesGiveTheRecordWithout_data()
    {
        QTest::addColumn<QVector<int>>("samples");
        QTest::addColumn<QVector<int>>("positions");
        QTest::addRow("one sample inside") << QVector<int>{30} << QVector<int>{0, 1};
        QTest::addRow("three samples inside, a gap") << QVector<int>{40, 41, 42} << QVector<int>{0, 1};
        QTest::addRow("the first day, one position") << QVector<int>{} << QVector<int>{1};
        // The record starts a day late, and one sample inside it is bridged.
        QTest::addRow("the first day and a sample inside, both") << QVector<int>{30} << QVector<int>{0, 1};
        QTest::addRow("the last day and midnight, both") << QVector<int>{} << QVector<int>{0, 1};
    }
    void missingSamplesGiveTheRecordWithout()
    {
        QFETCH(QVector<int>, samples);
        QFETCH(QVector<int>, positions);
        const QString row = QTest::currentDataTag();
        QVector<QDateTime> times;
        for (int i = 0; i <= 72; ++i)
            times << CalcFixture::at(1, 0).addSecs(i * 3600);
        if (row.startsWith("the first day"))
            for (int i = 0; i < 24; ++i)
                samples << i;
        if (row.startsWith("the last day"))
            for (int i = 48; i <= 72; ++i)
                samples << i;
        const auto flux = [](int p, int i) { return 1.0 + 0.3 * p + 0.5 * std::sin(i * 0.7); };
        const auto run = [&](bool marked) {
            CalcFixture f(SensorKind::Hfd, 2);
            QVector<QDateTime> kept;
            for (int i = 0; i < times.size(); ++i)
                if (marked || !samples.contains(i))
                    kept << times[i];
            setTimes(f, kept);
            f.settings.fixedXylemRadius = 6;
            f.settings.sapWoodDepth = 3.5;
            f.settings.firstThermocoupleDepth = 0.5;
            f.settings.thermocoupleDistance = 1;
            f.settings.beyondLastThermistor = BeyondLastThermistor::HoldValue;
            f.data.m_fluxDensity = DataContainer::Series(3);
            for (int i = 0; i < times.size(); ++i) {
                if (!marked && samples.contains(i))
                    continue;
                for (int p = 0; p < 2; ++p)
                    f.data.m_fluxDensity[p]
                        << (samples.contains(i) && positions.contains(p) ? qQNaN() : flux(p, i));
                f.data.m_fluxDensity[2] << 0.0;
            }
            f.data.calculateFlowRate();
            return std::make_tuple(f.data.m_dateTimes, f.data.m_flowRate, f.data.flowRateDailyDates,
                                   f.data.m_flowRateDaily, f.data.m_flowRateDailyPlus);
        };
        const auto [markedTimes, markedRates, markedDays, markedDaily, markedPlus] = run(true);
        const auto [times0, rates, days, daily, plus] = run(false);
        QVERIFY(rates[3][0] > 0.0); // the sapwood beyond the last thermistor has a flow
        QCOMPARE(markedDays, days);
        for (int k = 0; k < days.size(); ++k) {
            QVERIFY2(same(markedDaily[k], daily[k]) && same(markedPlus[k], plus[k]),
                     qPrintable(QString("%1: %2, %3 against %4, %5")
                                    .arg(days[k].toString(Qt::ISODate))
                                    .arg(markedDaily[k])
                                    .arg(markedPlus[k])
                                    .arg(daily[k])
                                    .arg(plus[k])));
        }
        // The cumulated volumes at every sample either record holds: where
        // only the marked one does, none at the record's ends.
        for (int i = 0, k = 0; i < markedTimes.size(); ++i) {
            const bool both = k < times0.size() && times0[k] == markedTimes[i];
            for (int row : {7, 8}) {
                const double got = markedRates[row][i];
                const QString where =
                    markedTimes[i].toString(Qt::ISODate) + QString(" row %1: %2").arg(row).arg(got);
                if (both)
                    QVERIFY2(std::fabs(got - rates[row][k]) < 1e-9, qPrintable(where));
                else if (k == 0 || k == times0.size())
                    QVERIFY2(std::isnan(got), qPrintable(where));
                else
                    QVERIFY2(got >= rates[row][k - 1] && got <= rates[row][k], qPrintable(where));
            }
            k += both ? 1 : 0;
        }
    }

    // Dimensions from a stem-diameter series that is not loaded: radius 0. The
    // rings would have negative areas; the flows of the sapwood positions are
    // unknown instead, and the totals with them.
    void missingStemDiameterSeries()
    {
        CalcFixture f(SensorKind::Tdp, 2);
        setTimes(f, {CalcFixture::at(1, 12), CalcFixture::at(1, 13)});
        f.settings.dimensionsType = DimensionsType::FromFile;
        f.settings.sapWoodDepth =
            0.5; // the outer position (0.15 cm) in the sapwood, the inner in the heartwood
        setFlux(f, 1.0);
        f.data.calculateFlowRate();
        QCOMPARE(f.data.m_flowRate.size(), 9);
        QCOMPARE(f.data.m_flowRate[0], (QVector<double>{0.0, 0.0}));
        for (int row : {1, 2, 3, 4})
            QVERIFY(std::isnan(f.data.m_flowRate[row][1])); // position, Total, Flow+, Total+
        // No sample has a total flow: no volume, and no day with a total.
        QVERIFY(std::isnan(f.data.m_flowRate[2 + 5][1]));
        QCOMPARE(f.data.flowRateDailyDates.size(), 0);
    }
};

CORVANE_TEST_MAIN(TestFlowRate)
#include "tst_flowrate.moc"
