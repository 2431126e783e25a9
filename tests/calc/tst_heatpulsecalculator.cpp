#include "HeatPulseCalculator.h"
#include "HeatPulseModel.h"
#include "TestMain.h"

#include <cmath>

Q_DECLARE_METATYPE(std::vector<double>)

namespace
{

using Calculator = HeatPulseCalculator;

// Both positions get the same downstream and upstream records.
struct Pulse {
    std::vector<double> down, up;
    int intervalMs = 100;
    Calculator::Record record() const
    {
        Calculator::Record r;
        r.downstream[0] = r.downstream[1] = down.data();
        r.upstream[0] = r.upstream[1] = up.data();
        r.count = int(std::min(down.size(), up.size()));
        r.intervalMs = intervalMs;
        return r;
    }
};

Pulse modelPulse(const HeatPulseModel::Parameters& p)
{
    HeatPulseModel model(p);
    return {model.downstream(), model.upstream(), p.intervalMs};
}

double velocityOf(const Pulse& pulse, Calculator::Parameters parameters, int position = 0)
{
    return Calculator(parameters).compute(pulse.record()).position[position];
}

// v = sqrt(x^2 - 4 k t) / t in cm/h for the downstream probe at 0.5 cm.
double tMaxFormula(double k, double t)
{
    return std::sqrt(0.25 - 4.0 * k * t) * 3600.0 / t;
}

// Time on the rising limb at which the analytic rise reaches fraction f of its peak.
double risingTime(const HeatPulseModel& model, double x, double f)
{
    const double peak = model.rise(x, model.peakTime(x));
    double lo = 1e-3, hi = model.peakTime(x);
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (model.rise(x, mid) < f * peak ? lo : hi) = mid;
    }
    return hi;
}

} // namespace

class TestHeatPulseCalculator : public QObject
{
    Q_OBJECT

private slots:
    // The line-source model: the downstream-to-upstream ratio is exp(x V / k)
    // at every instant, so the ratio algorithms give V back up to rounding.
    void ratioAlgorithmsRecoverTheModelVelocity_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("velocity");
        const struct {
            int algorithm;
            const char* name;
        } algorithms[] = {
            {Calculator::Hrm, "HRM"}, {Calculator::HrmX, "HRMX"}, {Calculator::MaxMax, "MAXMAX"}};
        for (const auto& a : algorithms)
            for (double spacing : {0.5, 0.6})
                for (int method : {0, 1, 2})
                    for (double v : {-60.0, -15.0, -1.0, 0.0, 0.5, 5.0, 25.0, 60.0})
                        QTest::addRow("%s x=%g method %d V=%g", a.name, spacing, method, v)
                            << a.algorithm << spacing << method << v;
    }
    void ratioAlgorithmsRecoverTheModelVelocity()
    {
        QFETCH(int, algorithm);
        QFETCH(double, spacing);
        QFETCH(int, method);
        QFETCH(double, velocity);
        HeatPulseModel::Parameters model;
        model.velocity = velocity;
        model.downstreamDistance = model.upstreamDistance = spacing;
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.probeSpacing = spacing;
        parameters.prePulseMethod = method;
        const Pulse pulse = modelPulse(model);
        QVERIFY2(std::fabs(velocityOf(pulse, parameters, 0) - velocity) < 1e-6,
                 qPrintable(QString::number(velocityOf(pulse, parameters, 0))));
        QCOMPARE(velocityOf(pulse, parameters, 1), velocityOf(pulse, parameters, 0));
    }

    // The ratio algorithms assume the reference diffusivity 0.0025 cm2/s: wood
    // of diffusivity k gives ln r = x V / k, so they report V x 0.0025 / k,
    // which the sap-velocity stage scales back by k / 0.0025.
    void ratioAlgorithmsAssumeTheReferenceDiffusivity_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<double>("diffusivity");
        QTest::addColumn<double>("velocity");
        for (int a : {int(Calculator::Hrm), int(Calculator::HrmX), int(Calculator::MaxMax)})
            for (double k : {0.0018, 0.0035})
                for (double v : {-20.0, 0.0, 30.0})
                    QTest::addRow("algorithm %d k=%g V=%g", a, k, v) << a << k << v;
    }
    void ratioAlgorithmsAssumeTheReferenceDiffusivity()
    {
        QFETCH(int, algorithm);
        QFETCH(double, diffusivity);
        QFETCH(double, velocity);
        HeatPulseModel::Parameters model;
        model.velocity = velocity;
        model.diffusivity = diffusivity;
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.probeSpacing = 0.6;
        const double v = velocityOf(modelPulse(model), parameters);
        QVERIFY2(std::fabs(v - velocity * 0.0025 / diffusivity) < 1e-6, qPrintable(QString::number(v)));
        QVERIFY(std::fabs(v * diffusivity / 0.0025 - velocity) < 1e-6);
    }

    // Noise of 0.002 K and a drift of 1 mK/s that the slope-and-intercept
    // reference removes. The pre-pulse line's slope is known to about
    // 0.002 / (sqrt(300) * 8.7 s) = 1.3e-5 K/s, which puts the reference off by
    // about 1e-3 K some 70 s later, against rises of 0.3 K at 20 cm/h: a ratio
    // off by 0.5 % at most, times 9/x = 15 cm/h, under 0.2 cm/h for HRM.
    // MAXMAX and HRMX use few samples near the peak, where a few noise
    // deviations on rises of about 0.3 K make under 0.5 cm/h.
    void ratioAlgorithmsTolerateNoiseAndDrift_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("tolerance");
        for (double v : {-20.0, -5.0, 0.0, 5.0, 20.0}) {
            QTest::addRow("HRM V=%g", v) << int(Calculator::Hrm) << v << 0.2;
            QTest::addRow("HRMX V=%g", v) << int(Calculator::HrmX) << v << 0.5;
            QTest::addRow("MAXMAX V=%g", v) << int(Calculator::MaxMax) << v << 0.5;
        }
    }
    void ratioAlgorithmsTolerateNoiseAndDrift()
    {
        QFETCH(int, algorithm);
        QFETCH(double, velocity);
        QFETCH(double, tolerance);
        for (unsigned seed = 1; seed <= 5; ++seed) {
            HeatPulseModel::Parameters model;
            model.velocity = velocity;
            model.noise = 0.002;
            model.drift = 0.001;
            model.seed = seed;
            Calculator::Parameters parameters;
            parameters.algorithm = algorithm;
            parameters.probeSpacing = 0.6;
            const double v = velocityOf(modelPulse(model), parameters);
            QVERIFY2(std::fabs(v - velocity) < tolerance, qPrintable(QString::number(v)));
        }
    }

    // CHPM's 0.25 / t is the crossover of probes 1.0 cm downstream and 0.5 cm
    // upstream: (1.0 - V t)^2 = (0.5 + V t)^2 at V t = 0.25 cm. The first sample
    // after the crossover is found, so t is late by at most one interval.
    void chpmRecoversTheVelocityWithItsGeometry_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("expected");
        for (double v : {8.0, 10.0, 20.0, 40.0, 75.0})
            QTest::addRow("V=%g", v) << v << v;
        // No crossover for no or reverse flow, nor before the record ends.
        QTest::addRow("V=0") << 0.0 << 0.0;
        QTest::addRow("V=-10") << -10.0 << 0.0;
        QTest::addRow("V=5, after the record") << 5.0 << 0.0;
        // The scan starts 41.1 s after the record start, 11.1 s after the pulse:
        // an earlier crossover is found at the first scanned sample.
        QTest::addRow("V=120, before the scan") << 120.0 << 0.25 / 11.1 * 3600.0;
    }
    void chpmRecoversTheVelocityWithItsGeometry()
    {
        QFETCH(double, velocity);
        QFETCH(double, expected);
        HeatPulseModel::Parameters model;
        model.velocity = velocity;
        model.downstreamDistance = 1.0;
        model.upstreamDistance = 0.5;
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::Chpm;
        const double v = velocityOf(modelPulse(model), parameters);
        const double crossover = 0.25 / (expected / 3600.0);
        const double tolerance = expected == 0.0 || expected != velocity ? 1e-9 : expected * 0.1 / crossover;
        QVERIFY2(v <= expected + 1e-9 && v >= expected - tolerance, qPrintable(QString::number(v)));
    }

    // TMAX's formula assumes the time of the downstream peak: thresholds close
    // to the peak recover V within what the last in-band sample before 99.9 %
    // of the peak allows (found from the analytic curve). The bound widens as V
    // falls, where sqrt(x^2 - 4 k t) / t grows steep in t (at 20 cm/h a second
    // early is 7 cm/h too fast).
    void tMaxRecoversTheVelocityNearThePeak_data()
    {
        QTest::addColumn<double>("velocity");
        for (double v : {40.0, 60.0, 80.0})
            QTest::addRow("V=%g", v) << v;
        // The peak time depends on V squared: reverse flow gives the same speed.
        QTest::addRow("V=-40, direction unseen") << -40.0;
    }
    void tMaxRecoversTheVelocityNearThePeak()
    {
        QFETCH(double, velocity);
        HeatPulseModel::Parameters model;
        model.velocity = velocity;
        model.downstreamDistance = 0.5;
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::TMax;
        parameters.tMaxLowerThreshold = 0.97;
        parameters.tMaxUpperThreshold = 0.999;
        const HeatPulseModel analytic(model);
        const double v = velocityOf(modelPulse(model), parameters);
        const double speed = std::fabs(velocity);
        QVERIFY(std::fabs(tMaxFormula(0.0025, analytic.peakTime(0.5)) - speed) < 1e-9);
        const double earliest = risingTime(analytic, 0.5, 0.999) - 2 * 0.1;
        const double bound = std::fabs(tMaxFormula(0.0025, earliest) - speed);
        QVERIFY2(bound < 0.15 * speed, qPrintable(QString::number(bound)));
        QVERIFY2(std::fabs(v - speed) <= bound, qPrintable(QString::number(v)));
    }

    // With the default band (0.5, 0.8) the time is that of the last sample
    // before the rise passes 80 % of its peak, and the formula gives its value.
    void tMaxDefaultThresholdsFollowTheFormula()
    {
        for (double velocity : {0.0, 10.0, 30.0}) {
            HeatPulseModel::Parameters model;
            model.velocity = velocity;
            model.downstreamDistance = 0.5;
            Calculator::Parameters parameters;
            parameters.algorithm = Calculator::TMax;
            const double v = velocityOf(modelPulse(model), parameters);
            const double t = risingTime(HeatPulseModel(model), 0.5, 0.8);
            QVERIFY2(v >= tMaxFormula(0.0025, t) - 1e-6 && v <= tMaxFormula(0.0025, t - 0.1) + 1e-6,
                     qPrintable(QString("%1 %2").arg(v).arg(tMaxFormula(0.0025, t))));
        }
    }

    // A step record: 30 pre-pulse samples at 20 K, then 21 K downstream and
    // 20.5 K upstream: v = 9 / x * ln 2.
    void stepRecordGivesTheLogRatio_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("expected");
        for (int method : {0, 1, 2}) {
            QTest::addRow("HRM method %d", method) << int(Calculator::Hrm) << method << 0.5 << 12.476649;
            QTest::addRow("MAXMAX method %d", method)
                << int(Calculator::MaxMax) << method << 0.5 << 12.476649;
        }
        QTest::addRow("HRM x=0.6") << int(Calculator::Hrm) << 2 << 0.6 << 10.397208;
        QTest::addRow("no reference")
            << int(Calculator::Hrm) << 3 << 0.5 << 9.0 / 0.5 * std::log(21.0 / 20.5);
    }
    void stepRecordGivesTheLogRatio()
    {
        QFETCH(int, algorithm);
        QFETCH(int, method);
        QFETCH(double, spacing);
        QFETCH(double, expected);
        Pulse pulse;
        pulse.intervalMs = 1000;
        for (int j = 0; j < 140; ++j) {
            pulse.down.push_back(j < 30 ? 20.0 : 21.0);
            pulse.up.push_back(j < 30 ? 20.0 : 20.5);
        }
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.prePulseMethod = method;
        parameters.probeSpacing = spacing;
        QVERIFY(std::fabs(velocityOf(pulse, parameters) - expected) < 1e-5);
        std::swap(pulse.down, pulse.up);
        QVERIFY(std::fabs(velocityOf(pulse, parameters) + expected) < 1e-5);
        pulse.up = pulse.down;
        QCOMPARE(velocityOf(pulse, parameters), 0.0);
    }

    // Records that cannot hold an algorithm's window give 0 and read nothing
    // outside the record (the sanitizer build checks the reads).
    void shortRecordsGiveZero_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("interval");
        for (int a = Calculator::Hrm; a <= Calculator::HrmOld; ++a) {
            QTest::addRow("algorithm %d, one sample", a) << a << 1 << 100;
            QTest::addRow("algorithm %d, pre-pulse only", a) << a << 200 << 100;
            QTest::addRow("algorithm %d, zero interval", a) << a << 1500 << 0;
        }
        QTest::addRow("HRM ends inside its window") << int(Calculator::Hrm) << 1300 << 100;
        QTest::addRow("HRMold shorter than 45 s") << int(Calculator::HrmOld) << 300 << 100;
        QTest::addRow("HRM interval over 40 s") << int(Calculator::Hrm) << 1500 << 50000;
        QTest::addRow("method 1 with 6 pre-pulse samples") << int(Calculator::Hrm) << 40 << 5000;
    }
    void shortRecordsGiveZero()
    {
        QFETCH(int, algorithm);
        QFETCH(int, count);
        QFETCH(int, interval);
        HeatPulseModel::Parameters model;
        model.velocity = 20.0;
        model.intervalMs = std::max(interval, 1);
        model.sampleCount = count;
        Pulse pulse = modelPulse(model);
        pulse.intervalMs = interval;
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.prePulseMethod = count == 40 ? 1 : 2;
        QCOMPARE(velocityOf(pulse, parameters, 0), 0.0);
        QCOMPARE(velocityOf(pulse, parameters, 1), 0.0);
    }

    // The last 3 seconds are a tenth of the pre-pulse samples: nine leave no
    // sample for the reference, and the record gives 0 as a record too short
    // for its window does; ten give the velocity.
    void lastThreeSecondsNeedTenPrePulseSamples_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("velocity");
        QTest::newRow("9 pre-pulse samples") << 3333 << 0.0;
        QTest::newRow("10 pre-pulse samples") << 3000 << 20.0;
    }
    void lastThreeSecondsNeedTenPrePulseSamples()
    {
        QFETCH(int, interval);
        QFETCH(double, velocity);
        HeatPulseModel::Parameters model;
        model.velocity = 20.0;
        model.intervalMs = interval;
        model.sampleCount = 60; // HRM's window ends at sample 39 or 44
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::Hrm;
        parameters.prePulseMethod = Calculator::AverageLast3Seconds;
        parameters.probeSpacing = 0.6;
        const Pulse pulse = modelPulse(model);
        for (int position : {0, 1}) {
            const double v = velocityOf(pulse, parameters, position);
            QVERIFY2(std::fabs(v - velocity) < 1e-6, qPrintable(QString::number(v)));
        }
    }

    // A position whose samples are all missing, all before the pulse or all
    // after it has no velocity in any algorithm (NaN, never 0 as no flow),
    // nor has one whose upstream or downstream probe alone recorded nothing
    // after the pulse, unless the algorithm reads only the other probe (TMAX
    // reads the downstream one); the other position, whose record is whole,
    // keeps its own.
    void positionWithoutHeldSamplesHasNoVelocity_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");         // samples missing at position 0
        QTest::addColumn<QString>("probes"); // "both", "upstream" or "downstream"
        const char* names[] = {"HRM", "HRMX", "MAXMAX", "CHPM", "TMAX", "HRMold"};
        for (int a = Calculator::Hrm; a <= Calculator::HrmOld; ++a) {
            QTest::addRow("%s, all missing", names[a]) << a << 0 << 1500 << "both";
            QTest::addRow("%s, all before the pulse", names[a]) << a << 300 << 1500 << "both";
            QTest::addRow("%s, all after the pulse", names[a]) << a << 0 << 300 << "both";
            for (const char* probe : {"upstream", "downstream"})
                QTest::addRow("%s, %s probe before the pulse only", names[a], probe)
                    << a << 300 << 1500 << probe;
        }
    }
    void positionWithoutHeldSamplesHasNoVelocity()
    {
        QFETCH(int, algorithm);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, probes);
        HeatPulseModel::Parameters model;
        model.velocity = 30.0;
        model.downstreamDistance = algorithm == Calculator::Chpm ? 1.0 : 0.6;
        model.upstreamDistance = algorithm == Calculator::Chpm ? 0.5 : 0.6;
        const Pulse whole = modelPulse(model);
        Pulse marked = whole;
        for (int j = from; j < to; ++j) {
            if (probes != "upstream")
                marked.down[size_t(j)] = std::nan("");
            if (probes != "downstream")
                marked.up[size_t(j)] = std::nan("");
        }
        Calculator::Record record = marked.record();
        record.downstream[1] = whole.down.data();
        record.upstream[1] = whole.up.data();
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.probeSpacing = 0.6;
        const Calculator::Velocities v = Calculator(parameters).compute(record);
        if (algorithm == Calculator::TMax && probes == "upstream")
            QCOMPARE(v.position[0], velocityOf(whole, parameters));
        else
            QVERIFY2(std::isnan(v.position[0]), qPrintable(QString::number(v.position[0])));
        QVERIFY2(v.position[1] > 1.0, qPrintable(QString::number(v.position[1])));
        QCOMPARE(v.position[1], velocityOf(whole, parameters));
    }

    // Many samples missing from a record on a drifting baseline: the
    // velocity is that of the whole record, to rounding. The pre-pulse
    // baseline rises 10 mK a second; after the pulse the rises are flat in
    // the algorithm's window (2 K downstream, 1 K upstream), so each mean
    // over the samples held is the whole window's. HRM fits the baseline's
    // line to the pre-pulse samples held, the first twelve missing
    // downstream (their mean time is not the whole span's); HRMold takes the
    // mean and the drift from the first and last held pre-pulse samples,
    // four missing at either end.
    void missingSamplesOnADriftingBaseline_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QVector<int>>("down"); // samples missing downstream
        QTest::addColumn<QVector<int>>("up");   // and upstream
        QVector<int> firstTwelve, fewUp, everyOther, atBothEnds;
        for (int j = 0; j < 12; ++j)
            firstTwelve << j;
        fewUp << 3 << 4 << 5 << 100 << 101 << 102 << 103 << 104 << 105 << 106 << 107 << 108 << 109 << 110;
        for (int j = 93; j < 121; j += 2)
            everyOther << j;
        for (int j : {0, 1, 2, 3, 26, 27, 28, 29})
            atBothEnds << j;
        QTest::addRow("HRM, slope and intercept")
            << int(Calculator::Hrm) << firstTwelve + everyOther << fewUp;
        QTest::addRow("HRM, only the window") << int(Calculator::Hrm) << everyOther << fewUp.mid(3);
        QTest::addRow("HRMold") << int(Calculator::HrmOld) << atBothEnds << QVector<int>{1, 2, 27, 28};
    }
    void missingSamplesOnADriftingBaseline()
    {
        QFETCH(int, algorithm);
        QFETCH(QVector<int>, down);
        QFETCH(QVector<int>, up);
        Pulse whole;
        whole.intervalMs = 1000; // 30 pre-pulse samples; HRM's window 93 .. 132, HRMold's 105 .. 144
        for (int j = 0; j < 150; ++j) {
            const double baseline = 20.0 + 0.01 * j;
            whole.down.push_back(baseline + (j < 30 ? 0.0 : (j >= 60 ? 2.0 : 5.0)));
            whole.up.push_back(baseline + (j < 30 ? 0.0 : 1.0));
        }
        Pulse marked = whole;
        for (int j : down)
            marked.down[size_t(j)] = std::nan("");
        for (int j : up)
            marked.up[size_t(j)] = std::nan("");
        Calculator::Parameters parameters;
        parameters.algorithm = algorithm;
        parameters.prePulseMethod = Calculator::SlopeAndIntercept;
        const double expected = velocityOf(whole, parameters);
        const double v = velocityOf(marked, parameters);
        QVERIFY2(expected > 5.0, qPrintable(QString::number(expected)));
        QVERIFY2(std::fabs(v - expected) < 1e-9 * std::fabs(expected),
                 qPrintable(QString("%1 against %2").arg(v, 0, 'g', 15).arg(expected, 0, 'g', 15)));
    }

    // HRM averages the rises over the 40 s from 63 s after the pulse: samples
    // 930 .. 1329 at 100 ms, 93 .. 132 at 1 s. Only there is the ratio 2.
    void hrmUsesTheWindowAfterThePulse_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addRow("100 ms") << 100 << 930 << 1329;
        QTest::addRow("1 s") << 1000 << 93 << 132;
    }
    void hrmUsesTheWindowAfterThePulse()
    {
        QFETCH(int, interval);
        QFETCH(int, first);
        QFETCH(int, last);
        Pulse pulse;
        pulse.intervalMs = interval;
        const int prePulse = 30000 / interval;
        for (int j = 0; j <= last + 20; ++j) {
            pulse.down.push_back(j < prePulse ? 0.0 : (j >= first && j <= last ? 2.0 : 5.0));
            pulse.up.push_back(j < prePulse ? 0.0 : 1.0);
        }
        Calculator::Parameters parameters;
        parameters.prePulseMethod = Calculator::Average30Seconds;
        QVERIFY(std::fabs(velocityOf(pulse, parameters) - 12.476649) < 1e-5);
    }

    // HRMX on rises given sample by sample (no reference): the band of each
    // series is 0.67 .. 0.83 of its maximum, before its first maximum, and its
    // first rise above the band ends it.
    void hrmXBandAndBranch_data()
    {
        QTest::addColumn<std::vector<double>>("down");
        QTest::addColumn<std::vector<double>>("up");
        QTest::addColumn<double>("expected");
        const double v = 9.0 / 0.5 * std::log(2.0);
        std::vector<double> ramp, half, twice;
        for (int j = 0; j <= 20; ++j)
            ramp.push_back(0.1 * j); // to 2.0 at j = 20
        for (int j = 19; j >= 0; --j)
            ramp.push_back(0.1 * j);
        for (double r : ramp) {
            half.push_back(r / 2);
            twice.push_back(r * 2);
        }
        QTest::addRow("downstream branch") << ramp << half << v;
        QTest::addRow("upstream branch") << ramp << twice << -v;
        QTest::addRow("equal maxima: upstream branch") << ramp << ramp << 0.0;
        // In the band (1.34 .. 1.66) at j = 1 with ratio 2, above it at j = 2,
        // back in it at j = 3 with ratio 1: that sample is not used.
        QTest::addRow("no return to the band") << std::vector<double>{0, 1.5, 1.7, 1.5, 2.0, 0}
                                               << std::vector<double>{0, 0.75, 0.8, 1.5, 1.0, 0} << v;
        // The downstream maximum at the first sample leaves no sample before it.
        QTest::addRow("maximum at the first sample")
            << std::vector<double>{2.0, 1.5, 1.0, 0.5} << std::vector<double>{0, 0.75, 0.5, 0.25} << 0.0;
    }
    void hrmXBandAndBranch()
    {
        QFETCH(std::vector<double>, down);
        QFETCH(std::vector<double>, up);
        QFETCH(double, expected);
        Pulse pulse{down, up, 100000}; // no pre-pulse samples: the reference is never needed
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::HrmX;
        parameters.prePulseMethod = 3; // no reference: the rises are the values
        const double v = velocityOf(pulse, parameters);
        QVERIFY2(std::fabs(v - expected) < 1e-9, qPrintable(QString::number(v)));
        QCOMPARE(velocityOf(pulse, parameters, 1), v);
    }

    // MAXMAX takes its maxima over the whole record: a pre-pulse spike of 3 K
    // beats the 1 K rise after the pulse.
    void maxMaxIncludesThePrePulseSamples()
    {
        Pulse pulse;
        pulse.intervalMs = 1000;
        for (int j = 0; j < 140; ++j) {
            pulse.down.push_back(j == 5 ? 23.0 : (j < 30 ? 20.0 : 21.0));
            pulse.up.push_back(j < 30 ? 20.0 : 20.5);
        }
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::MaxMax;
        parameters.prePulseMethod = 3; // no reference: the rises are the temperatures
        QVERIFY(std::fabs(velocityOf(pulse, parameters) - 18.0 * std::log(23.0 / 20.5)) < 1e-9);
    }

    // CHPM and TMAX count their times from the pulse, 30 s after the record
    // start: a crossover 20 s after the pulse is 0.25 / 20 s; TMAX's last
    // in-band sample 10 s after the pulse gives sqrt(0.25 - 4 k 10) / 10.
    void timingAlgorithmsCountFromThePulse()
    {
        Pulse crossing;
        for (int j = 0; j < 1500; ++j) {
            crossing.down.push_back(j < 500 ? 20.0 : 21.0);
            crossing.up.push_back(20.5);
        }
        Calculator::Parameters chpm;
        chpm.algorithm = Calculator::Chpm;
        chpm.prePulseMethod = 3;
        QVERIFY(std::fabs(velocityOf(crossing, chpm) - 0.25 / 20.0 * 3600.0) < 1e-9);

        Pulse rising;
        rising.intervalMs = 1000;
        const std::vector<double> limb{0.2, 0.3, 0.45, 0.55, 0.75, 0.95, 1.0, 0.9, 0.7};
        for (int j = 0; j < 150; ++j) {
            const int k = j - 36; // the limb from 6 s after the pulse: 0.75 at 10 s
            rising.down.push_back(20.0 +
                                  (j < 30 ? 0.0 : (k >= 0 && k < int(limb.size()) ? limb[size_t(k)] : 0.1)));
            rising.up.push_back(20.0);
        }
        Calculator::Parameters tMax;
        tMax.algorithm = Calculator::TMax;
        tMax.prePulseMethod = Calculator::Average30Seconds;
        tMax.thermalDiffusivity = 0.001;
        QVERIFY(std::fabs(velocityOf(rising, tMax) - std::sqrt(0.25 - 0.04) * 360.0) < 1e-9);
        // k = 0.0025: the radicand 0.25 - 0.1 is still positive 10 s after the pulse.
        tMax.thermalDiffusivity = 0.0025;
        QVERIFY(std::fabs(velocityOf(rising, tMax) - std::sqrt(0.15) * 360.0) < 1e-9);
        // With k = 0.01 it is negative: no velocity.
        tMax.thermalDiffusivity = 0.01;
        QCOMPARE(velocityOf(rising, tMax), 0.0);
    }

    // HRMold: per-sample ratios averaged over the 40 s that end 5 s before the
    // record's end (samples 1050 .. 1449 of 1500 at 100 ms).
    void hrmOldUsesTheWindowBeforeTheEnd()
    {
        Pulse pulse;
        for (int j = 0; j < 1500; ++j) {
            const bool window = j >= 1050 && j <= 1449;
            pulse.down.push_back(j < 300 ? 20.0 : (window ? 22.0 : 25.0));
            pulse.up.push_back(j < 300 ? 20.0 : 21.0);
        }
        Calculator::Parameters parameters;
        parameters.algorithm = Calculator::HrmOld;
        QVERIFY(std::fabs(velocityOf(pulse, parameters) - 12.476649) < 1e-5);
    }

    void prePulseReferences()
    {
        const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QCOMPARE(Calculator::average30Seconds(values, 4), 2.5);
        QCOMPARE(Calculator::averageLast3Seconds(values, 12), 12.0); // the last tenth: one value
        QCOMPARE(Calculator::averageLast3Seconds(values, 10), 10.0);
        QVERIFY(std::isnan(Calculator::averageLast3Seconds(values, 9)));
        QVERIFY(std::isnan(Calculator::average30Seconds(values, 0)));
        double slope, intercept;
        Calculator::slopeIntercept(values, 10, &slope, &intercept); // t_k = 3 k s
        QVERIFY(std::fabs(slope - 1.0 / 3.0) < 1e-12);
        QVERIFY(std::fabs(intercept - 1.0) < 1e-12);
        Calculator::slopeIntercept(values, 0, &slope, &intercept);
        QVERIFY(std::isnan(slope) && std::isnan(intercept));
    }
};

CORVANE_TEST_MAIN(TestHeatPulseCalculator)
#include "tst_heatpulsecalculator.moc"
