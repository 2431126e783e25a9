#include "CalcFixture.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ReadingPlacement.h"
#include "RecordingProgress.h"
#include "TestMain.h"
#include "TimeLineClock.h"

#include <cmath>

namespace
{

// A TDP sensor of one position with dT per sample at the given times.
struct TdpFixture : CalcFixture {
    TdpFixture(const QVector<QDateTime>& times, const QVector<double>& deltaT)
        : CalcFixture(SensorKind::Tdp, 1)
    {
        setTimes(times);
        data.tdpDeltaTAll = {deltaT};
        settings.tdpDeltaTMaxList = {TdpDeltaTMax()};
        setPeriodAll();
        data.extractCurrentPeriod();
    }
    TdpDeltaTMax& deltaTMax() { return settings.tdpDeltaTMaxList[0]; }
};

QVector<QDateTime> hourly(const QDateTime& start, int count)
{
    QVector<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times.append(start.addSecs(i * 3600));
    return times;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-5;
}

} // namespace

class TestTdp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // u = 0.0119 K^1.231 cm/s, K = (dTmax - dT) / dT; internal unit cm/h.
    void granierPowerLaw_data()
    {
        QTest::addColumn<double>("deltaTMax");
        QTest::addColumn<double>("deltaT");
        QTest::addColumn<double>("scaling");
        QTest::addColumn<double>("power");
        QTest::addColumn<double>("expected");
        QTest::addRow("K = 0.25") << 10.0 << 8.0 << 0.0119 << 1.231 << 7.775237;
        QTest::addRow("K = 1") << 10.0 << 5.0 << 0.0119 << 1.231 << 42.84;
        QTest::addRow("K = 3") << 8.0 << 2.0 << 0.0119 << 1.231 << 42.84 * std::pow(3.0, 1.231);
        QTest::addRow("no flow") << 10.0 << 10.0 << 0.0119 << 1.231 << 0.0;
        QTest::addRow("dT above dTmax") << 10.0 << 12.0 << 0.0119 << 1.231 << std::nan("");
        QTest::addRow("own coefficients") << 10.0 << 8.0 << 0.01 << 2.0 << 3600 * 0.01 * 0.25 * 0.25;
    }
    void granierPowerLaw()
    {
        QFETCH(double, deltaTMax);
        QFETCH(double, deltaT);
        QFETCH(double, scaling);
        QFETCH(double, power);
        QFETCH(double, expected);
        TdpFixture f(hourly(CalcFixture::at(1, 0), 1), {deltaT});
        f.settings.tdpScalingCoefficient = scaling;
        f.settings.tdpPowerCoefficient = power;
        f.deltaTMax().type = TdpDeltaTMaxType::Manual;
        f.deltaTMax().manualValue = deltaTMax;
        f.data.calculateTdp();
        const double q = f.data.m_fluxDensity[0][0];
        QVERIFY2(std::isnan(expected) ? std::isnan(q) : near(q, expected), qPrintable(QString::number(q)));
        QCOMPARE(f.data.tdpDeltaTMax[0][0], deltaTMax);
        QVERIFY(std::isnan(expected) ? std::isnan(f.data.m_fluxDensity[1][0])
                                     : near(f.data.m_fluxDensity[1][0], expected));
    }

    // Start hour 6, hourly from 00:00 on day 1 to 12:00 on day 2, dT 8 except 12
    // at 03:00 and 9 at 06:00 of day 2: the sample at 06:00 of day 2 closes the
    // first interval and opens the next.
    void dailyMaximumIntervals()
    {
        QVector<double> deltaT(37, 8.0);
        deltaT[27] = 12.0;
        deltaT[30] = 9.0;
        TdpFixture f(hourly(CalcFixture::at(1, 0), 37), deltaT);
        f.deltaTMax().dailyMaximumStartHour = 6;
        f.data.calculateTdp();
        for (int i = 0; i < 37; ++i) {
            const double expectedMax = i < 30 ? 12.0 : 9.0;
            QCOMPARE(f.data.tdpDeltaTMax[0][i], expectedMax);
        }
        QVERIFY(near(f.data.m_fluxDensity[0][0], 18.250785));
        QCOMPARE(f.data.m_fluxDensity[0][30], 0.0);
        QVERIFY(near(f.data.m_fluxDensity[0][31], 3.312422));
    }

    // The start hour counts from the start of the first sample's day, and
    // the intervals follow every 86,400 s: hourly rows from a day's start
    // with one dT of 12 (at 12 hours) and 10 elsewhere show dTmax 12 on the
    // first 30 rows, up to 06:00 on the day after by elapsed time, in
    // every zone, over a clock change and on a day without midnight too.
    void dailyMaximumFromTheDayStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading: the day's first
        QTest::addRow("Brussels, over the spring change")
            << QByteArray("Europe/Brussels") << QDateTime(QDate(2021, 3, 28), QTime(0, 0));
        QTest::addRow("Brussels, over the autumn change")
            << QByteArray("Europe/Brussels") << QDateTime(QDate(2021, 10, 31), QTime(0, 0));
        QTest::addRow("Santiago, from 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 11), QTime(1, 0));
        QTest::addRow("the same rows on UTC")
            << QByteArray("UTC") << QDateTime(QDate(2021, 3, 28), QTime(0, 0));
    }
    void dailyMaximumFromTheDayStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        const LocalZone local(zone);
        const qint64 start = ReadingPlacement().instantOf(first.date(), first.time());
        QVector<QDateTime> times;
        for (int i = 0; i < 48; ++i)
            times << LocalClock::at(start + i * 3600000LL);
        QVector<double> deltaT(48, 10.0);
        deltaT[12] = 12.0;
        TdpFixture f(times, deltaT);
        f.deltaTMax().dailyMaximumStartHour = 6;
        f.data.calculateTdp();
        for (int i = 0; i < 48; ++i) {
            const QString at = times[i].toString("yyyy-MM-dd HH:mm t");
            QVERIFY2(f.data.tdpDeltaTMax[0][i] == (i < 30 ? 12.0 : 10.0),
                     qPrintable(QString("dTmax %1 at %2").arg(f.data.tdpDeltaTMax[0][i]).arg(at)));
            // K = (dTmax - dT) / dT: flow wherever the day's maximum is above dT.
            QVERIFY2((f.data.m_fluxDensity[0][i] > 0) == (i < 30 && i != 12), qPrintable(at));
        }
    }

    // 23.99 h is 86363 s after midnight (23:59:23).
    void startHourIsTruncatedToWholeSeconds()
    {
        TdpFixture f({CalcFixture::at(1, 0), CalcFixture::at(2, 23, 59, 22), CalcFixture::at(2, 23, 59, 23)},
                     {1.0, 5.0, 2.0});
        f.deltaTMax().dailyMaximumStartHour = 23.99;
        f.data.calculateTdp();
        QCOMPARE(f.data.tdpDeltaTMax[0], (QVector<double>{5.0, 5.0, 2.0}));
    }

    // Start hours out of the day wrap around midnight; one that is not a number
    // counts as midnight. None of them crashes or stalls.
    void startHoursOutOfRange_data()
    {
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("sameAs"); // not a number: only sound values
        QTest::addRow("30 h") << 30.0 << 6.0;
        QTest::addRow("-6 h") << -6.0 << 18.0;
        QTest::addRow("not a number") << std::nan("") << 0.0;
        QTest::addRow("infinite") << HUGE_VAL << 0.0;
        QTest::addRow("1e20 h") << 1e20 << std::nan("");
        QTest::addRow("-1e300 h") << -1e300 << std::nan("");
    }
    void startHoursOutOfRange()
    {
        QFETCH(double, hour);
        QFETCH(double, sameAs);
        QVector<double> deltaT(37, 8.0);
        deltaT[27] = 12.0;
        deltaT[30] = 9.0;
        TdpFixture f(hourly(CalcFixture::at(1, 0), 37), deltaT);
        f.deltaTMax().dailyMaximumStartHour = hour;
        f.data.calculateTdp();
        const QVector<double> result = f.data.tdpDeltaTMax[0];
        QCOMPARE(result.size(), 37);
        if (std::isnan(sameAs)) {
            for (double v : result)
                QVERIFY(v == 8.0 || v == 9.0 || v == 12.0);
        } else {
            f.deltaTMax().dailyMaximumStartHour = sameAs;
            f.data.calculateTdp();
            QCOMPARE(result, f.data.tdpDeltaTMax[0]);
        }
    }

    // dT of 0 gives an infinite flux density, a dT that is not a number an
    // undefined one and an undefined mean; neither enters the daily maximum.
    void zeroAndUndefinedDeltaT()
    {
        TdpFixture f(hourly(CalcFixture::at(1, 0), 3), {5.0, 0.0, std::nan("")});
        f.data.calculateTdp();
        // The last sample lies after the record's last held sample: no dTmax.
        QCOMPARE(f.data.tdpDeltaTMax[0].mid(0, 2), (QVector<double>{5.0, 5.0}));
        QVERIFY(std::isnan(f.data.tdpDeltaTMax[0][2]));
        QCOMPARE(f.data.m_fluxDensity[0][0], 0.0);
        QVERIFY(std::isinf(f.data.m_fluxDensity[0][1]));
        QVERIFY(std::isnan(f.data.m_fluxDensity[0][2]));
        QVERIFY(std::isnan(f.data.m_fluxDensity[1][2]));
    }

    void periodMaximumAndOtherTypes()
    {
        TdpFixture one(hourly(CalcFixture::at(1, 0), 1), {7.0});
        one.deltaTMax().type = TdpDeltaTMaxType::PeriodMaximum;
        one.data.calculateTdp();
        QCOMPARE(one.data.m_fluxDensity[0][0], 0.0);
        TdpFixture f(hourly(CalcFixture::at(1, 0), 3), {7.0, 9.0, 8.0});
        f.deltaTMax().type = TdpDeltaTMaxType::PeriodMaximum;
        f.data.calculateTdp();
        QCOMPARE(f.data.tdpDeltaTMax[0], (QVector<double>{9.0, 9.0, 9.0}));
        f.deltaTMax().type = 17;
        f.data.calculateTdp();
        QCOMPARE(f.data.tdpDeltaTMax[0], (QVector<double>{0.0, 0.0, 0.0}));
        // No dTmax entry for the position: the daily maximum from midnight; no crash.
        f.settings.tdpDeltaTMaxList.clear();
        f.data.calculateTdp();
        QCOMPARE(f.data.tdpDeltaTMax[0], (QVector<double>{9.0, 9.0, 9.0}));
    }

    void emptyPeriodLeavesResults()
    {
        TdpFixture f(hourly(CalcFixture::at(1, 0), 3), {7.0, 9.0, 8.0});
        f.data.m_fluxDensity = {{1.0}};
        f.setPeriod(CalcFixture::at(9, 0), CalcFixture::at(10, 0));
        f.data.extractCurrentPeriod();
        f.data.calculateTdp();
        QCOMPARE(f.data.m_fluxDensity, (DataContainer::Series{{1.0}}));
    }
};

CORVANE_TEST_MAIN(TestTdp)
#include "tst_tdp.moc"
