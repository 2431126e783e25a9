#include "CalcFixture.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "TestMain.h"

#include <algorithm>
#include <cmath>

namespace
{

// A Dynagage gauge: R 100 Ohm, Kst 0.42, stem 2 cm, dX 4 mm, fixed Ksh 0.1;
// samples of (Ah, Bh, Ch, Vin) every ten minutes from 00:00.
struct DynagageFixture : CalcFixture {
    explicit DynagageFixture(const QVector<QVector<double>>& samples) : CalcFixture(SensorKind::Dynagage, 1)
    {
        setTimes(at(1, 0), samples.size(), 600);
        data.dynagageChannelsAll = DataContainer::Series(4);
        for (const auto& sample : samples)
            for (int r = 0; r < 4; ++r)
                data.dynagageChannelsAll[r].append(sample[r]);
        settings.dynagageR = 100;
        settings.dynagageKst = 0.42;
        settings.fixedStemDiameter = 2.0;
        settings.dynagageDx = 4;
        settings.dynagageKshFixed = true;
        settings.dynagageKshInitial = 0.1;
        setPeriodAll();
        data.extractCurrentPeriod();
    }
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-4 * std::max(1.0, std::fabs(b));
}

} // namespace

class TestDynagage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void heatBalance()
    {
        DynagageFixture f({{0.02, 0.03, 0.5, 5.0}});
        f.data.calculateDynagage();
        QVERIFY(near(f.data.m_pin[0], 0.25) && near(f.data.m_qv[0], 0.00824668) &&
                near(f.data.m_dT[0], 0.625));
        QVERIFY(near(f.data.m_ksh[0], 0.4835066) && near(f.data.m_kshInUse[0], 0.1));
        QVERIFY(near(f.data.m_qr[0], 0.05) && near(f.data.m_qf[0], 0.1917533));
        QVERIFY(near(f.data.dynagageFlow[0], 263.8555));
        QCOMPARE(f.data.m_errorCodes[0], 0.0);
        f.data.calculateFlowRate();
        QCOMPARE(f.data.m_flowRate[0], f.data.dynagageFlow);
        QCOMPARE(f.data.m_flowRate[1], f.data.dynagageFlow); // Total
        QCOMPARE(f.data.m_flowRate[3], f.data.dynagageFlow); // Total+
    }

    void errorCodes()
    {
        // Low flow: Qf = 0.0217533 below 20 % of Pin and dT below 0.75 K.
        DynagageFixture low({{0.02, 0.03, 2.2, 5.0}});
        low.settings.dynagageLowFlow = true;
        low.data.calculateDynagage();
        QCOMPARE(low.data.m_errorCodes[0], 2.0);
        QCOMPARE(low.data.dynagageFlow[0], 0.0);
        low.settings.dynagageLowFlow = false;
        low.data.calculateDynagage();
        QVERIFY(near(low.data.dynagageFlow[0], 29.9329));
        // dT of exactly 0.75 K is not low flow.
        DynagageFixture edge({{0.03, 0.03, 2.2, 5.0}});
        edge.settings.dynagageLowFlow = true;
        edge.data.calculateDynagage();
        QCOMPARE(edge.data.m_dT[0], 0.75);
        QCOMPARE(edge.data.m_errorCodes[0], 0.0);
        // Negative Qf: invalid, flow 0, and the largest flow so far is kept for Qmin.
        DynagageFixture f({{0.02, 0.03, 0.5, 5.0}, {0.02, 0.03, 3.0, 5.0}, {0.02, 0.03, 0.5, 5.0}});
        f.settings.dynagageMinimalFlowPercentage = 10;
        f.data.calculateDynagage();
        QCOMPARE(f.data.m_errorCodes[1], 1.0);
        QCOMPARE(f.data.dynagageFlow[1], 0.0);
        const double qMin = 0.1 * f.data.dynagageFlow[0] * 0.625 * 4.186 / 3600;
        QVERIFY(near(f.data.m_ksh[2], (0.25 - 0.00824668 - qMin) / 0.5));
        QVERIFY(near(f.data.m_ksh[0], 0.4835066)); // the first sample: no earlier flow
        // Zero heater voltage and zero dT: no crash, flow 0.
        DynagageFixture zero({{0.0, 0.0, 0.0, 0.0}});
        zero.data.calculateDynagage();
        QCOMPARE(zero.data.m_errorCodes[0], 1.0);
        QCOMPARE(zero.data.m_ksh[0], 0.0);
    }

    // Dimensions from a stem-diameter series: the area follows the xylem radius
    // interpolated at each sample, plus the bark.
    void areaFromAStemDiameterSeries()
    {
        DynagageFixture f({{0.02, 0.03, 0.5, 5.0}, {0.02, 0.03, 0.5, 5.0}});
        f.settings.dimensionsType = DimensionsType::FromFile;
        f.settings.barkThickness = 0.5;
        f.settings.stemDiameterDateTimes = {CalcFixture::at(1, 0), CalcFixture::at(1, 0, 20)};
        f.settings.stemDiameterSeconds = {0, 1200};
        f.settings.xylemRadii = {0.5, 1.5};
        f.data.calculateDynagage();
        // Radius 1 cm (as the fixed 2 cm stem) at 00:00, then 1.5 at 00:10.
        QVERIFY(near(f.data.m_qv[0], 0.00824668));
        QVERIFY(near(f.data.m_qv[1], 0.00824668 * 1.5 * 1.5));
    }

    // Interval hours that are not numbers or lie far outside the data neither
    // crash nor stall; an interval that never holds a sample keeps the initial Ksh.
    void kshIntervalHoursOutOfRange_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<bool>("initialOnly");
        QTest::addRow("start not a number") << std::nan("") << 5.5 << true;
        QTest::addRow("stop not a number") << 4.0 << std::nan("") << true;
        QTest::addRow("start infinitely early") << -HUGE_VAL << 5.5 << false;
        QTest::addRow("start 1e12 h before") << -1e12 << 5.5 << false;
        QTest::addRow("start 1e300 h before") << -1e300 << 5.5 << false;
        QTest::addRow("stop 1e15 h after") << 4.0 << 1e15 << true;
    }
    void kshIntervalHoursOutOfRange()
    {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(bool, initialOnly);
        QVector<QVector<double>> samples;
        for (int i = 0; i < 300; ++i)
            samples.append({0.02, 0.03, 0.5 + 0.001 * i, 5.0});
        DynagageFixture f(samples);
        f.settings.dynagageKshFixed = false;
        f.settings.dynagageKshStartHour = start;
        f.settings.dynagageKshStopHour = stop;
        f.data.calculateDynagage();
        QCOMPARE(f.data.m_kshInUse.size(), 300);
        for (double ksh : qAsConst(f.data.m_kshInUse))
            QVERIFY(initialOnly ? ksh == 0.1 : std::isfinite(ksh) && ksh > 0.0);
    }

    // A heater of 0 Ohm: Ksh 0, error code 1, flow 0. A channel that is not a
    // number (missing in the file): error code 1, and neither a Ksh nor a
    // flow, so that no mean or total takes one.
    void damagedSamples_data()
    {
        QTest::addColumn<QVector<double>>("sample");
        QTest::addColumn<double>("resistance");
        QTest::addRow("0 Ohm") << QVector<double>{0.02, 0.03, 0.5, 5.0} << 0.0;
        QTest::addRow("Ah not a number") << QVector<double>{std::nan(""), 0.03, 0.5, 5.0} << 100.0;
        QTest::addRow("Ch not a number") << QVector<double>{0.02, 0.03, std::nan(""), 5.0} << 100.0;
        QTest::addRow("Vin not a number") << QVector<double>{0.02, 0.03, 0.5, std::nan("")} << 100.0;
    }
    void damagedSamples()
    {
        QFETCH(QVector<double>, sample);
        QFETCH(double, resistance);
        DynagageFixture f({sample, {0.02, 0.03, 0.5, 5.0}});
        f.settings.dynagageR = resistance;
        f.settings.dynagageMinimalFlowPercentage = 10;
        f.data.calculateDynagage();
        const double none = resistance > 0 ? std::nan("") : 0.0;
        QCOMPARE(f.data.m_ksh[0], none);
        // A channel the file marks missing leaves no flow to judge: no code.
        const bool missing =
            std::any_of(sample.cbegin(), sample.cend(), [](double v) { return std::isnan(v); });
        QVERIFY(missing ? std::isnan(f.data.m_errorCodes[0]) : f.data.m_errorCodes[0] == 1.0);
        QCOMPARE(f.data.dynagageFlow[0], none);
        if (resistance > 0) // the damaged sample leaves the next one as it was
            QVERIFY(near(f.data.dynagageFlow[1], 263.8555));
    }

    // Interval 04:00 to 05:30: samples up to 05:30 use the initial Ksh, from
    // 05:40 the mean of the ten Ksh of 04:00 .. 05:30.
    void dailyKshInterval()
    {
        QVector<QVector<double>> samples;
        for (int i = 0; i < 40; ++i)
            samples.append({0.02, 0.03, 0.5 + 0.01 * i, 5.0});
        DynagageFixture f(samples);
        f.settings.dynagageKshFixed = false;
        f.data.calculateDynagage();
        double sum = 0;
        for (int i = 24; i <= 33; ++i)
            sum += f.data.m_ksh[i];
        for (int i = 0; i < 40; ++i)
            QVERIFY2(near(f.data.m_kshInUse[i], i <= 33 ? 0.1 : sum / 10), qPrintable(QString::number(i)));
        // Stop before start: no interval ever holds a sample.
        f.settings.dynagageKshStopHour = 3;
        f.data.calculateDynagage();
        QVERIFY(near(f.data.m_kshInUse.last(), 0.1));
    }

    // A record that starts in the repeated hour after the clock went back
    // across midnight: its first row shows 23:10 on 3 November and is on the
    // 4th, so the interval 00:00 to 02:00 is that of the 4th (02:30Z to
    // 04:30Z, the first twelve samples), never one of the day before.
    void kshIntervalOfTheDayThatHoldsTheFirstSample()
    {
        const LocalZone local("America/St_Johns");
        QVector<QVector<double>> samples;
        for (int i = 0; i < 30; ++i)
            samples.append({0.02, 0.03, 0.5 + 0.01 * i, 5.0});
        DynagageFixture f(samples);
        const qint64 first = QDateTime(QDate(2007, 11, 4), QTime(2, 40), Qt::UTC).toMSecsSinceEpoch();
        QVector<QDateTime> times;
        for (int i = 0; i < samples.size(); ++i)
            times << QDateTime::fromMSecsSinceEpoch(first + i * 600000LL, Qt::LocalTime);
        QCOMPARE(times.first().toString("dd/MM HH:mm"), QString("03/11 23:10"));
        f.setTimes(times);
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        f.settings.dynagageKshFixed = false;
        f.settings.dynagageKshStartHour = 0;
        f.settings.dynagageKshStopHour = 2;
        f.data.calculateDynagage();
        double sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += f.data.m_ksh[i];
        for (int i = 0; i < samples.size(); ++i)
            QVERIFY2(near(f.data.m_kshInUse[i], i < 12 ? 0.1 : sum / 12), qPrintable(QString::number(i)));
    }
};

CORVANE_TEST_MAIN(TestDynagage)
#include "tst_dynagage.moc"
