#include "CalcFixture.h"
#include "HeatPulseModel.h"
#include "RecordingProgress.h"
#include "TestMain.h"

#include <cmath>

namespace
{

const double Pi = 3.141592653589793;

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b));
}

} // namespace

// Whole chains as the data file runs them, from the whole-file series to the
// daily totals, for the kinds whose stages meet in the flow rate.
class TestChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Raw temperatures of a 10 cm/h heat pulse every 30 minutes (probes 0.6 cm):
    // HRM, wound correction for 0.6 cm and 0.18 cm, then the ring of the outer
    // position (radius 1 cm, sapwood 1 cm deep: the whole xylem, pi cm2).
    void rawTemperaturesToDailyFlow()
    {
        CalcFixture f(SensorKind::HrmRawTemperatures, 2);
        f.setTimes(CalcFixture::at(1, 0), 48, 1800);
        HeatPulseModel::Parameters parameters;
        parameters.velocity = 10.0;
        HeatPulseModel model(parameters);
        const std::vector<double> down = model.downstream(), up = model.upstream();
        f.data.rawTemperaturesDownstreamAll = f.data.rawTemperaturesUpstreamAll = DataContainer::Series(2);
        for (int m = 0; m < 48; ++m) {
            f.data.rawTemperaturesSampleCountsAll.append(1500);
            for (int k = 0; k < 1500; ++k) {
                const QDateTime t = f.data.dateTimesAll[m].addMSecs(k * 100);
                f.data.rawTemperaturesDateTimesAll.append(t);
                f.data.rawTemperaturesSecondsTimeLineAll.append(f.data.dateTimesAll[0].msecsTo(t) / 1000.0);
                for (int p = 0; p < 2; ++p) {
                    f.data.rawTemperaturesDownstreamAll[p].append(down[size_t(k)]);
                    f.data.rawTemperaturesUpstreamAll[p].append(up[size_t(k)]);
                }
            }
        }
        f.settings.probeSpacing = 0.6;
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        f.data.calculateRawVelocities();
        f.data.calculateCorrectedVelocities();
        f.data.calculateFlowRate();
        const double sapVelocity = 10.0 * 0.643472 * 1.7585;
        QVERIFY(std::fabs(f.data.m_correctedVelocities[2][5] - sapVelocity) < 1e-4);
        QVERIFY(std::fabs(f.data.m_flowRate[1][5] - sapVelocity * Pi) < 1e-3);
        QCOMPARE(f.data.m_flowRate[0][5], 0.0); // the inner position lies in the heartwood
        QCOMPARE(f.data.flowRateDailyDates, QList<QDate>{QDate(2024, 6, 1)});
        QVERIFY(std::fabs(f.data.m_flowRateDaily[0] - sapVelocity * Pi * 23.5) < 1e-2);
    }

    // Logged heat-pulse velocities: the same factors without raw temperatures.
    void loggedVelocitiesToFlow()
    {
        CalcFixture f(SensorKind::HrmVelocities, 2);
        f.setTimes(CalcFixture::at(1, 0), 3, 600);
        f.data.rawVelocitiesAll = {{10, 10, 10}, {10, 10, 10}};
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        f.data.calculateCorrectedVelocities();
        f.data.calculateFlowRate();
        QVERIFY(near(f.data.m_correctedVelocities[0][1], 11.487906));
        QVERIFY(near(f.data.m_flowRate[2][1], 11.487906 * Pi));                   // Total
        QVERIFY(near(f.data.m_flowRate[2 + 5][2], 11.487906 * Pi * 20.0 / 60.0)); // Cumulated over 20 minutes
    }

    // TDP: K = 1 gives 42.84 cm/h; three positions 0.5 cm apart from 0.15 cm
    // deep, sapwood 1 cm deep, radius 1 cm.
    void tdpToFlow()
    {
        CalcFixture f(SensorKind::Tdp, 3);
        f.setTimes(CalcFixture::at(1, 0), 2, 600);
        f.data.tdpDeltaTAll = {{5, 5}, {5, 5}, {5, 5}};
        for (int p = 0; p < 3; ++p) {
            TdpDeltaTMax entry;
            entry.type = TdpDeltaTMaxType::Manual;
            entry.manualValue = 10.0;
            f.settings.tdpDeltaTMaxList.append(entry);
        }
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        f.data.calculateTdp();
        f.data.calculateFlowRate();
        // Rings from the bark in: 0 .. 0.4 and 0.4 .. 0.9 cm; the inner position
        // (1.15 cm) is heartwood; 0.9 .. 1.0 cm is uncovered sapwood, whose
        // flow falls linearly from the last value to 0: half of it counts.
        const double areas[] = {0.0, Pi * (0.6 * 0.6 - 0.1 * 0.1), Pi * (1.0 - 0.6 * 0.6)};
        for (int p = 0; p < 3; ++p)
            QVERIFY2(near(f.data.m_flowRate[p][0], 42.84 * areas[p]),
                     qPrintable(QString::number(f.data.m_flowRate[p][0])));
        QVERIFY(near(f.data.m_flowRate[3][0], 42.84 * 0.99 * Pi));
        QVERIFY(near(f.data.m_flowRate[4][0], 42.84 * 0.5 * 0.01 * Pi));
        QVERIFY(near(f.data.m_flowRate[5][0], 42.84 * 0.995 * Pi));
    }
};

CORVANE_TEST_MAIN(TestChain)
#include "tst_chain.moc"
