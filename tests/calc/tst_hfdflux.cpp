#include "CalcFixture.h"
#include "RecordingProgress.h"
#include "TestMain.h"
#include "WoodProperties.h"

#include <cmath>

namespace
{

const double NaN = std::nan("");

// An HFD sensor with the given (s, a) per sample at one position, one sample an
// hour over two days, extracted; K-values of each day created for the period.
struct HfdFixture : CalcFixture {
    explicit HfdFixture(const QVector<QPair<double, double>>& samples, int positions = 1)
        : CalcFixture(SensorKind::Hfd, positions)
    {
        setTimes(at(1, 6), samples.size(), 12 * 3600);
        data.symmetricDegreesAll = DataContainer::Series(positions);
        data.asymmetricDegreesAll = DataContainer::Series(positions);
        for (int p = 0; p < positions; ++p)
            for (const auto& sample : samples) {
                data.symmetricDegreesAll[p].append(sample.first);
                data.asymmetricDegreesAll[p].append(sample.second);
            }
        setPeriodAll();
        data.extractCurrentPeriod();
    }
    Period* period() { return settings.periods.current(); }
};

} // namespace

class TestHfdFlux : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void entirePeriodManualK()
    {
        HfdFixture f({{1.0, 0.5}, {2.0, 0.25}});
        f.period()->kValue(0)->type = KValueType::Manual;
        f.period()->kValue(0)->manualValue = 0.3;
        f.data.calculateSMinusAPlusK_AMinusK();
        QVERIFY(std::fabs(f.data.sMinusAPlusK[0][0] - 0.8) < 1e-12 &&
                std::fabs(f.data.sMinusAPlusK[0][1] - 2.05) < 1e-12);
        QVERIFY(std::fabs(f.data.aMinusK[0][0] - 0.2) < 1e-12 &&
                std::fabs(f.data.aMinusK[0][1] + 0.05) < 1e-12);
        // A K that is not a number is no K-value: no value in either, never 0.
        f.period()->kValue(0)->manualValue = NaN;
        f.data.calculateSMinusAPlusK_AMinusK();
        for (int j = 0; j < 2; ++j)
            QVERIFY(std::isnan(f.data.sMinusAPlusK[0][j]) && std::isnan(f.data.aMinusK[0][j]));
    }

    // Moving window: each sample takes its own day's K-value; a day without one
    // gives NaN instead of what an earlier run left there.
    void movingWindowUsesTheDayOfTheSample()
    {
        HfdFixture f(
            {{1.0, 0.5}, {1.0, 0.5}, {1.0, 0.5}, {1.0, 0.5}}); // 1 June 06:00, 18:00, 2 June 06:00, 18:00
        f.period()->kValuesBasedOn = KValuesBasis::MovingWindow;
        for (int day : {1, 2}) {
            KValue* k = f.period()->kValuePeriod(QDate(2024, 6, day))->kValue(0);
            k->type = KValueType::Manual;
            k->manualValue = day * 0.1;
        }
        f.data.calculateSMinusAPlusK_AMinusK();
        QVector<double> expected{0.6, 0.6, 0.7, 0.7};
        for (int j = 0; j < 4; ++j)
            QVERIFY(std::fabs(f.data.sMinusAPlusK[0][j] - expected[j]) < 1e-12);
        f.period()->setKValuesWindowSize(5);
        f.period()->kValuePeriods[5].removeLast(); // the list ends before 2 June
        f.period()->kValuePeriods[5].removeLast();
        f.data.calculateSMinusAPlusK_AMinusK();
        QVERIFY(std::isnan(f.data.sMinusAPlusK[0][3]) && std::isnan(f.data.aMinusK[0][3]));
    }

    // The K-value in use of each type, on s = 1, a = 0.5 (and 0.25 at the second sample).
    void kValueInUse_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("sMinusAPlusK");
        QTest::addColumn<double>("aMinusK");
        QTest::addRow("manual 0.3") << int(KValueType::Manual) << 0.8 << 0.2;
        // Markers around s/a = 2 .. 3 hold one sample: no fit, and over the
        // entire period no other day to borrow a K-value from: no value.
        QTest::addRow("from regression, one sample in range")
            << int(KValueType::FromRegression) << NaN << NaN;
        // Two samples of one s/a: no line, no K-value, no value.
        QTest::addRow("automatic, no spread of s/a") << int(KValueType::Automatic) << NaN << NaN;
    }
    void kValueInUse()
    {
        QFETCH(int, type);
        const bool spread = type != KValueType::Automatic;
        HfdFixture f({{1.0, 0.5}, {spread ? 1.0 : 0.5, 0.25}});
        KValue* k = f.period()->kValue(0);
        k->type = type;
        k->manualValue = 0.3;
        k->regressionLeftMarkerValue = 1.5;
        k->regressionRightMarkerValue = 3.5;
        f.data.calculateKValues();
        f.data.calculateSMinusAPlusK_AMinusK();
        QTEST(f.data.sMinusAPlusK[0][0], "sMinusAPlusK");
        QTEST(f.data.aMinusK[0][0], "aMinusK");
    }

    // Defaults: D = 0.0025, Zax 1.5, Ztg 0.5, Lsw 1.0: h = 27.
    void fluxDensityFormulas_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("expected");
        QTest::addRow("normal flow") << 1.0 << 0.5 << 0.0 << 43.2;
        QTest::addRow("reverse flow") << -0.2 << 0.2 << 0.0 << -6.75;
        QTest::addRow("s = 0 takes the normal formula")
            << 0.0 << 0.5 << 0.0 << 27.0 * (0.0 - 0.5 + 0.3) / 0.5;
        QTest::addRow("a = 0") << 1.0 << 0.0 << 0.0 << 0.0;
        QTest::addRow("reverse, s - a = 0") << -0.2 << -0.2 << 0.0 << 0.0;
        QTest::addRow("s not a number") << NaN << 0.2 << 0.0 << NaN;
        // s - a = 1 is above the threshold, s = 0.5 below it: reverse, 27 * (0.3 + 0.5) / 1.
        QTest::addRow("threshold tests s, not s - a") << 0.5 << -0.5 << 0.6 << 21.6;
    }
    void fluxDensityFormulas()
    {
        QFETCH(double, s);
        QFETCH(double, a);
        QFETCH(double, threshold);
        QFETCH(double, expected);
        HfdFixture f({{s, a}, {1.0, 0.5}}, 2);
        f.settings.fluxDensityFormulaSwitchThreshold = threshold;
        for (int p = 0; p < 2; ++p) {
            f.period()->kValue(p)->type = KValueType::Manual;
            f.period()->kValue(p)->manualValue = 0.3;
        }
        f.data.calculateSMinusAPlusK_AMinusK();
        f.data.calculateFluxDensity();
        QCOMPARE(f.data.m_fluxDensity.size(), 3);
        const double q = f.data.m_fluxDensity[0][0];
        QVERIFY2(std::isnan(expected) ? std::isnan(q) : std::fabs(q - expected) < 1e-9,
                 qPrintable(QString::number(q)));
        const double mean = f.data.m_fluxDensity[2][0];
        QVERIFY(std::isnan(expected) ? std::isnan(mean) : std::fabs(mean - expected) < 1e-9);
        QVERIFY(std::fabs(f.data.m_fluxDensity[2][1] - 43.2) < 1e-9);
    }

    void sapwoodSampleDiffusivity()
    {
        QVERIFY(std::fabs(WoodProperties::thermalDiffusivity(2, 1, 2) - 0.00247446) < 1e-8);
        QVERIFY(std::fabs(WoodProperties::thermalDiffusivity(1, 0.5, 1) - 0.00247446) < 1e-8);
        HfdFixture f({{1.0, 0.5}});
        f.settings.calculatedThermalDiffusivity = 7;
        f.data.calculateSMinusAPlusK_AMinusK();
        f.data.calculateFluxDensity();
        QCOMPARE(f.settings.calculatedThermalDiffusivity, 7.0); // untouched with the option off
        f.settings.thermalDiffusivityAdvanced = true;
        f.data.calculateFluxDensity();
        QVERIFY(std::fabs(f.settings.calculatedThermalDiffusivity - 0.00247446) < 1e-8);
        // A zero dry weight gives no crash, only a result that is not finite.
        f.settings.sapWoodDryWeight = 0;
        f.data.calculateFluxDensity();
        QVERIFY(!std::isfinite(f.data.m_fluxDensity[0][0]));
    }

    void emptyPeriodLeavesResults()
    {
        HfdFixture f({{1.0, 0.5}});
        f.data.m_fluxDensity = {{5.0}, {5.0}};
        f.setPeriod(CalcFixture::at(20, 0), CalcFixture::at(21, 0));
        f.data.extractCurrentPeriod();
        f.data.calculateKValues();
        f.data.calculateSMinusAPlusK_AMinusK();
        f.data.calculateFluxDensity();
        f.data.calculateFlowRate();
        QCOMPARE(f.data.m_fluxDensity, (DataContainer::Series{{5.0}, {5.0}}));
    }
};

CORVANE_TEST_MAIN(TestHfdFlux)
#include "tst_hfdflux.moc"
