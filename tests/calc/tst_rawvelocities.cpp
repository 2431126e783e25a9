#include "CalcFixture.h"
#include "HeatPulseModel.h"
#include "RecordingProgress.h"
#include "TestMain.h"

#include <cmath>

namespace
{

// An HRM raw-temperature sensor with one heat pulse every 30 minutes: 150 s
// records at 100 ms from the line-source model, position 0 at velocity v and
// position 1 at 2 v.
struct PulseFixture : CalcFixture {
    PulseFixture(int pulses, double velocity, int samples = 1500)
        : PulseFixture(QVector<int>(pulses, samples), velocity)
    {
    }
    // One record per pulse, of the given number of samples.
    PulseFixture(const QVector<int>& counts, double velocity) : CalcFixture(SensorKind::HrmRawTemperatures, 2)
    {
        const int pulses = counts.size();
        setTimes(at(1, 10), pulses, 1800);
        data.rawTemperaturesDownstreamAll = DataContainer::Series(2);
        data.rawTemperaturesUpstreamAll = DataContainer::Series(2);
        for (int m = 0; m < pulses; ++m) {
            const int samples = counts[m];
            std::vector<double> down[2], up[2];
            for (int p = 0; p < 2; ++p) {
                HeatPulseModel::Parameters parameters;
                parameters.velocity = velocity * (p + 1) + m; // each pulse its own velocity
                parameters.sampleCount = samples;
                HeatPulseModel model(parameters);
                down[p] = model.downstream();
                up[p] = model.upstream();
            }
            appendRawRecord(
                m, samples, 100, [&](int p, int k) { return down[p][size_t(k)]; },
                [&](int p, int k) { return up[p][size_t(k)]; });
        }
        settings.probeSpacing = 0.6;
        setPeriodAll();
    }
    void run(int algorithm)
    {
        settings.hrmAlgorithm = algorithm;
        data.extractCurrentPeriod();
        data.calculateRawVelocities();
    }
};

} // namespace

class TestRawVelocities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void everyAlgorithmGivesOneValuePerPulse_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("exact");
        for (int a : {0, 1, 2, 5})
            QTest::addRow("ratio algorithm %d", a) << a << true;
        for (int a : {3, 4})
            QTest::addRow("timing algorithm %d", a) << a << false;
    }
    void everyAlgorithmGivesOneValuePerPulse()
    {
        QFETCH(int, algorithm);
        QFETCH(bool, exact);
        PulseFixture f(4, 10.0);
        f.data.recalculationRequired = true;
        f.run(algorithm);
        QVERIFY(!f.data.recalculationRequired);
        QCOMPARE(f.data.m_rawVelocities.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(f.data.m_rawVelocities[p].size(), 4);
            for (int m = 0; m < 4; ++m) {
                const double v = f.data.m_rawVelocities[p][m];
                QVERIFY(std::isfinite(v));
                if (exact)
                    QVERIFY2(std::fabs(v - (10.0 * (p + 1) + m)) < 1e-6, qPrintable(QString::number(v)));
            }
        }
    }

    // A period that begins while a record is running: the later pulses keep
    // their own records (the raw window starts at the first measurement's).
    void periodStartingInsideARecord()
    {
        PulseFixture whole(5, 10.0);
        whole.run(0);
        PulseFixture late(5, 10.0);
        late.setPeriod(late.data.dateTimesAll[1].addSecs(60), late.data.dateTimesAll[4]);
        late.run(0);
        QCOMPARE(late.data.m_rawVelocities[0].size(), 3);
        for (int p = 0; p < 2; ++p)
            for (int m = 0; m < 3; ++m)
                QVERIFY(std::fabs(late.data.m_rawVelocities[p][m] - whole.data.m_rawVelocities[p][m + 2]) <
                        1e-9);
    }

    void emptyPeriodChangesNothing()
    {
        PulseFixture f(2, 10.0);
        f.setPeriod(f.data.dateTimesAll[1].addSecs(60), f.data.dateTimesAll[1].addSecs(120));
        f.data.m_rawVelocities = {{7.0}};
        f.data.recalculationRequired = true;
        for (int algorithm = 0; algorithm <= 5; ++algorithm) {
            f.run(algorithm);
            QVERIFY(f.data.m_dateTimes.isEmpty());
            QCOMPARE(f.data.m_rawVelocities, (DataContainer::Series{{7.0}}));
            QVERIFY(f.data.recalculationRequired);
        }
    }

    void unknownAlgorithmChangesNothing()
    {
        PulseFixture f(2, 10.0);
        f.data.m_rawVelocities = {{7.0}};
        f.data.recalculationRequired = true;
        f.run(9);
        QCOMPARE(f.data.m_rawVelocities, (DataContainer::Series{{7.0}}));
        QVERIFY(f.data.recalculationRequired);
        f.run(-1);
        QCOMPARE(f.data.m_rawVelocities, (DataContainer::Series{{7.0}}));
    }

    // Equal first time stamps, a one-sample record, a record cut by the end of
    // the raw series, counts that claim more samples than there are, NaN
    // temperatures: zeros where nothing can be computed, never a read outside.
    void damagedRecords()
    {
        for (int algorithm = 0; algorithm <= 5; ++algorithm) {
            PulseFixture f(4, 10.0);
            f.data.rawTemperaturesDateTimesAll[1] = f.data.rawTemperaturesDateTimesAll[0];
            f.data.rawTemperaturesSampleCountsAll[3] = 5000;
            f.data.rawTemperaturesDownstreamAll[0][1500 + 700] = std::nan("");
            f.run(algorithm);
            QCOMPARE(f.data.m_rawVelocities[0].size(), 4);
            QCOMPARE(f.data.m_rawVelocities[0][0], 0.0);
            QCOMPARE(f.data.m_rawVelocities[1][0], 0.0);
            f.data.rawTemperaturesSampleCounts = {1, 1499, 1500, 1500};
            f.data.calculateRawVelocities();
            QCOMPARE(f.data.m_rawVelocities[0][0], 0.0);
            f.data.rawTemperaturesSampleCounts = {1500, 1500, 1500, 1500, 1500};
            f.data.m_rawTemperaturesDownstream[1].resize(3000);
            f.data.calculateRawVelocities();
            QCOMPARE(f.data.m_rawVelocities[1].size(), 4);
        }
    }

    // Damage to the middle one of three records: what cannot be computed gives
    // 0, a record whose probes hold no temperature before the pulse no
    // velocity (NaN, as its samples missing), the other records keep their
    // velocities, and nothing is read
    // outside a record or the series (the sanitizer build checks the reads).
    void damagedRecordTable_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("zero"); // else a finite velocity
        const char* names[] = {"HRM", "HRMX", "MAXMAX", "CHPM", "TMAX", "HRMold"};
        for (int a = 0; a <= 5; ++a) {
            const auto row = [&](const char* damage, bool zero) {
                QTest::addRow("%s, %s", names[a], damage) << a << QString(damage) << zero;
            };
            row("one sample", true);
            row("pre-pulse samples only", true);
            row("equal first time stamps", true);
            row("time stamps going back", true);
            row("no pre-pulse temperature", true);
            // HRM ends 133 s after the record start; the others fit in 131 s.
            row("ends at 131 s", a == 0);
            // A value that is not a number inside the HRM and HRMold windows:
            // every algorithm leaves it out.
            row("one value not a number", false);
            row("probe spacing 0", a != 3 && a != 4);
            row("negative probe spacing", a != 3 && a != 4);
        }
    }
    void damagedRecordTable()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, damage);
        QFETCH(bool, zero);
        QVector<int> counts{1500, 1500, 1500};
        if (damage == "one sample")
            counts[1] = 1;
        else if (damage == "pre-pulse samples only")
            counts[1] = 250;
        else if (damage == "ends at 131 s")
            counts[1] = 1310;
        PulseFixture clean(counts, 20.0);
        clean.run(algorithm);
        PulseFixture f(counts, 20.0);
        const int s = counts[0]; // raw index of the damaged record
        if (damage == "equal first time stamps")
            f.data.rawTemperaturesDateTimesAll[s + 1] = f.data.rawTemperaturesDateTimesAll[s];
        else if (damage == "time stamps going back")
            f.data.rawTemperaturesDateTimesAll[s + 1] = f.data.rawTemperaturesDateTimesAll[s].addMSecs(-100);
        else if (damage == "no pre-pulse temperature")
            for (int p = 0; p < 2; ++p)
                for (int j = 0; j < 300; ++j)
                    f.data.rawTemperaturesDownstreamAll[p][s + j] = std::nan("");
        else if (damage == "one value not a number")
            for (int p = 0; p < 2; ++p)
                f.data.rawTemperaturesDownstreamAll[p][s + 1100] = std::nan("");
        else if (damage == "probe spacing 0")
            f.settings.probeSpacing = 0.0;
        else if (damage == "negative probe spacing")
            f.settings.probeSpacing = -0.6;
        for (int p = 0; p < 2; ++p) {
            f.data.rawTemperaturesDownstreamAll[p].squeeze();
            f.data.rawTemperaturesUpstreamAll[p].squeeze();
        }
        f.run(algorithm);
        const bool everyRecord = damage.contains("spacing");
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(f.data.m_rawVelocities[p].size(), 3);
            for (int m = 0; m < 3; ++m) {
                const double v = f.data.m_rawVelocities[p][m];
                if (m == 1 && damage == "no pre-pulse temperature") {
                    QVERIFY2(std::isnan(v), qPrintable(QString::number(v)));
                } else if (m == 1 || everyRecord) {
                    if (zero)
                        QVERIFY2(v == 0.0, qPrintable(QString::number(v)));
                    else
                        QVERIFY2(std::isfinite(v) && v != 0.0, qPrintable(QString::number(v)));
                } else {
                    QCOMPARE(v, clean.data.m_rawVelocities[p][m]);
                }
            }
        }
    }

    // A raw sample the logger left without a value is left out by every
    // algorithm: the velocity is that of the record without it, which on
    // these smooth curves is within a small share of the whole record's.
    void missingSampleMovesNoVelocity_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("downstream");
        QTest::addColumn<int>("sample");
        const char* names[] = {"HRM", "HRMX", "MAXMAX", "CHPM", "TMAX", "HRMold"};
        // Pre-pulse samples (the first and last of them too) and samples in
        // the windows of the later algorithms; 100 ms apart.
        for (int a = 0; a <= 5; ++a)
            for (int sample : {0, 150, 299, 330, 450, 1000, 1100})
                for (bool downstream : {true, false})
                    QTest::addRow("%s, %s sample %d", names[a], downstream ? "downstream" : "upstream",
                                  sample)
                        << a << downstream << sample;
    }
    void missingSampleMovesNoVelocity()
    {
        QFETCH(int, algorithm);
        QFETCH(bool, downstream);
        QFETCH(int, sample);
        PulseFixture clean(1, 20.0);
        clean.run(algorithm);
        PulseFixture f(1, 20.0);
        for (int p = 0; p < 2; ++p)
            (downstream ? f.data.rawTemperaturesDownstreamAll
                        : f.data.rawTemperaturesUpstreamAll)[p][sample] = std::nan("");
        f.run(algorithm);
        for (int p = 0; p < 2; ++p) {
            const double expected = clean.data.m_rawVelocities[p][0], v = f.data.m_rawVelocities[p][0];
            QVERIFY(expected != 0.0);
            QVERIFY2(
                std::fabs(v - expected) <= 0.005 * std::fabs(expected),
                qPrintable(QString("position %1: %2, with every sample %3").arg(p).arg(v).arg(expected)));
        }
    }

    // TMAX with the sapwood-sample diffusivity records it, even when no
    // velocity comes out (this record's peak is too late for the formula).
    void tMaxRecordsTheSampleDiffusivity()
    {
        PulseFixture f(2, 0.0);
        f.settings.thermalDiffusivityAdvanced = true;
        f.settings.sapWoodFreshWeight = 2;
        f.settings.sapWoodDryWeight = 1;
        f.settings.sapWoodFreshVolume = 2;
        f.run(HrmAlgorithm::TMax);
        QVERIFY(std::fabs(f.settings.calculatedThermalDiffusivity - 0.00247446) < 1e-8);
        f.settings.thermalDiffusivityAdvanced = false;
        f.settings.calculatedThermalDiffusivity = 5;
        f.run(HrmAlgorithm::TMax);
        QCOMPARE(f.settings.calculatedThermalDiffusivity, 5.0);
    }

    void prePulseOperationsStayInsideTheSeries()
    {
        DataContainer data;
        QVector<double> series{1, 2, 3, 4};
        QCOMPARE(data.prePulseTemperature30SecAverage(&series, 1, 2), 2.5);
        QVERIFY(std::isnan(data.prePulseTemperature30SecAverage(&series, 3, 5)));
        QVERIFY(std::isnan(data.prePulseTemperatureLast3SecAverage(&series, 0, 4)));
        double slope, intercept;
        data.prePulseTemperatureSlopeIntercept(&series, 2, 9, &slope, &intercept);
        QVERIFY(std::isnan(slope) && std::isnan(intercept));
    }
};

CORVANE_TEST_MAIN(TestRawVelocities)
#include "tst_rawvelocities.moc"
