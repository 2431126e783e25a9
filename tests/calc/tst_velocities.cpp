/*
 * Runs calculateCorrectedVelocities() on a small fixture with changed settings, then reads the
 * corrected velocities and the factors it writes back into the settings. The expected value is raw
 * velocity times sapwood factor times wound factor, multiplied by the diffusivity ratio where that
 * applies. With the fixture's defaults, 10 cm/h gives 10 x 0.643472 x 1.7853 = 11.487906. Result
 * rows 0 and 1 are the two positions, and row 2 is their mean.
 */
#include "CalcFixture.h"
#include "RecordingProgress.h"
#include "TestMain.h"
#include "WoodProperties.h"

#include <cmath>

namespace
{

// Heat-pulse velocities of 10 and 20 cm/h at two positions, one sample.
struct VelocityFixture : CalcFixture {
    explicit VelocityFixture(int kind = SensorKind::HrmVelocities) : CalcFixture(kind, 2)
    {
        // The outer index of a series is the position and the inner one the sample, so one
        // date-time goes with one value per position. Results are read the same way, as
        // [position][0].
        data.m_dateTimes = {at(1, 12)};
        data.m_rawVelocities = {{10.0}, {20.0}};
    }
};

} // namespace

class TestVelocities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void woundAndWoodCorrection_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("wound");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected"); // for 10 cm/h
        QTest::addRow("0.5 cm, 0.18 cm") << 0.5 << 0.18 << 1.7853 << 11.487906;
        QTest::addRow("0.6 cm, 0.25 cm") << 0.6 << 0.25 << 2.2234 << 14.306957;
        QTest::addRow("0.5 cm, 0.30 cm") << 0.5 << 0.30 << 2.6383 << 10 * 0.643472 * 2.6383;
        // A pair outside the table gets the factor 0, not a nearest or interpolated one: 0.175
        // lies close to 0.18 and still gives 0. The velocities and their mean then become 0, for a
        // wound that is not a number as well.
        QTest::addRow("wound not in the table") << 0.5 << 0.175 << 0.0 << 0.0;
        QTest::addRow("spacing not in the table") << 0.55 << 0.18 << 0.0 << 0.0;
        QTest::addRow("spacing 0") << 0.0 << 0.18 << 0.0 << 0.0;
        QTest::addRow("negative wound") << 0.6 << -0.18 << 0.0 << 0.0;
        QTest::addRow("wound not a number") << 0.6 << std::nan("") << 0.0 << 0.0;
    }
    void woundAndWoodCorrection()
    {
        QFETCH(double, spacing);
        QFETCH(double, wound);
        QFETCH(double, b);
        QFETCH(double, expected);
        VelocityFixture f;
        f.settings.probeSpacing = spacing;
        f.settings.woundDiameter = wound;
        // Set beforehand so that the last check shows the calculation itself clears the flag.
        f.data.recalculationRequired = true;
        f.data.calculateCorrectedVelocities();
        QCOMPARE(f.settings.woundCorrectionFactor, b);
        QVERIFY(std::fabs(f.settings.vsCorrectionFactor - 0.643472) < 1e-6);
        QVERIFY(std::fabs(f.data.m_correctedVelocities[0][0] - expected) < 1e-5);
        QVERIFY(std::fabs(f.data.m_correctedVelocities[2][0] - 1.5 * expected) < 1e-5); // mean of 10 and 20
        QVERIFY(!f.data.recalculationRequired);
    }

    // The diffusivity ratio scales velocities computed with the reference
    // diffusivity only; CHPM and TMAX do not assume one.
    void diffusivityRatioByAlgorithm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("scaled");
        // Algorithm 3 stands in two rows with opposite results: for kind 1 the velocity is scaled
        // whatever the algorithm says, for kind 2 the same number means no scaling.
        QTest::addRow("logged velocities") << 1 << 3 << true;
        QTest::addRow("HRM") << 2 << 0 << true;
        QTest::addRow("HRMX") << 2 << 1 << true;
        QTest::addRow("MAXMAX") << 2 << 2 << true;
        QTest::addRow("HRMold") << 2 << 5 << true;
        QTest::addRow("CHPM") << 2 << 3 << false;
        QTest::addRow("TMAX") << 2 << 4 << false;
    }
    void diffusivityRatioByAlgorithm()
    {
        QFETCH(int, kind);
        QFETCH(int, algorithm);
        QFETCH(bool, scaled);
        VelocityFixture f(kind);
        f.settings.hrmAlgorithm = algorithm;
        f.settings.thermalDiffusivity = 0.005;
        f.data.calculateCorrectedVelocities();
        // The ratio is 0.005 / 0.0025 = 2, so a scaled row expects 22.975812 and an unscaled one
        // 11.487906.
        const double plain = 10 * 0.643472 * 1.7853;
        QVERIFY(std::fabs(f.data.m_correctedVelocities[0][0] - (scaled ? 2 * plain : plain)) < 1e-4);
    }

    void advancedDiffusivityIsRecorded()
    {
        VelocityFixture f;
        // The 3 is a marker: it must survive a calculation with the advanced setting off and be
        // overwritten once the setting is on.
        f.settings.calculatedThermalDiffusivity = 3;
        f.data.calculateCorrectedVelocities();
        QCOMPARE(f.settings.calculatedThermalDiffusivity, 3.0);
        f.settings.thermalDiffusivityAdvanced = true;
        f.data.calculateCorrectedVelocities();
        QVERIFY(std::fabs(f.settings.calculatedThermalDiffusivity - 0.00247446) < 1e-8);
        // ... and scales the velocity: 10 x 0.643472 x (0.00247446 / 0.0025) x 1.7853.
        QVERIFY(std::fabs(f.data.m_correctedVelocities[0][0] - 11.370555) < 1e-5);
    }

    // Sapwood samples without a density or water content: the factor and every
    // sap velocity are not a number, never a number of the wrong sign.
    void sapwoodSampleOutOfRange_data()
    {
        QTest::addColumn<double>("fresh");
        QTest::addColumn<double>("dry");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("factor");
        const double nan = std::nan("");
        // Dry weight over volume is 0.5 and water over dry weight is (1.0 - 0.5) / 0.5 = 1, so the
        // factor is 0.5 x (1200 / 4182 + 1) = 0.643472.
        QTest::addRow("defaults") << 1.0 << 0.5 << 1.0 << 0.643472;
        QTest::addRow("no water") << 0.5 << 0.5 << 1.0 << 0.5 * 1200 / 4182.0;
        QTest::addRow("550 kg/m3, water 1.09 kg/kg") << 2.3 << 1.1 << 2.0 << 0.757819;
        QTest::addRow("dry weight 0") << 1.0 << 0.0 << 1.0 << nan;
        QTest::addRow("fresh weight 0") << 0.0 << 0.5 << 1.0 << nan;
        QTest::addRow("volume 0") << 1.0 << 0.5 << 0.0 << nan;
        QTest::addRow("negative volume") << 1.0 << 0.5 << -1.0 << nan;
        // Two negative weights still give a plausible water ratio of 1, but the density is -0.5,
        // so without a check the factor would come out as -0.643472.
        QTest::addRow("negative weights") << -1.0 << -0.5 << 1.0 << nan;
    }
    void sapwoodSampleOutOfRange()
    {
        QFETCH(double, fresh);
        QFETCH(double, dry);
        QFETCH(double, volume);
        QFETCH(double, factor);
        VelocityFixture f;
        f.settings.sapWoodFreshWeight = fresh;
        f.settings.sapWoodDryWeight = dry;
        f.settings.sapWoodFreshVolume = volume;
        f.data.calculateCorrectedVelocities();
        // NaN equals nothing, itself included, so these rows need isnan() instead of a tolerance.
        if (std::isnan(factor)) {
            QVERIFY(std::isnan(f.settings.vsCorrectionFactor));
            for (int row = 0; row < 3; ++row)
                QVERIFY(std::isnan(f.data.m_correctedVelocities[row][0]));
        } else {
            QVERIFY(std::fabs(f.settings.vsCorrectionFactor - factor) < 1e-6);
            QVERIFY(std::fabs(f.data.m_correctedVelocities[0][0] - 10 * factor * 1.7853) < 1e-5);
        }
    }

    void emptyPeriodAndBadSamples()
    {
        VelocityFixture f;
        f.data.m_dateTimes.clear();
        f.data.m_correctedVelocities = {{1.0}};
        f.data.calculateCorrectedVelocities();
        // Without date-times the calculation leaves the earlier result and the wound factor as
        // they were.
        QCOMPARE(f.data.m_correctedVelocities, (DataContainer::Series{{1.0}}));
        QCOMPARE(f.settings.woundCorrectionFactor, 0.0);
        // Zero sapwood values: not finite, no crash; NaN velocities pass into the mean.
        VelocityFixture g;
        g.settings.sapWoodDryWeight = 0;
        g.settings.sapWoodFreshVolume = -1;
        g.data.m_rawVelocities = {{std::nan("")}, {20.0}};
        g.data.calculateCorrectedVelocities();
        QVERIFY(std::isnan(g.data.m_correctedVelocities[2][0]));
    }
};

CORVANE_TEST_MAIN(TestVelocities)
#include "tst_velocities.moc"
