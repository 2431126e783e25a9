#include "CalcFixture.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "HeatPulseModel.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeLineGaps.h"

#include <cmath>

namespace
{

const double Pi = 3.141592653589793;

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b));
}

const double NaN = std::nan("");

// An HFD sensor of three positions, a sample every 10 minutes over two days
// from 1 June 00:00, with a daily flow cycle.
struct HfdTwoDays : CalcFixture {
    HfdTwoDays() : CalcFixture(SensorKind::Hfd, 3)
    {
        setTimes(at(1, 0), 288, 600);
        auto flow = [](int i) { return std::max(0.0, std::sin((i % 144) / 144.0 * 2 * Pi - Pi / 2)); };
        data.asymmetricDegreesAll = rows([&](int p, int i) { return 0.8 + 0.1 * p - 0.3 * flow(i); });
        data.symmetricDegreesAll =
            rows([&](int p, int i) { return data.asymmetricDegreesAll[p][i] * (1.0 + 2.0 * flow(i)) - 0.2; });
        setPeriodAll();
    }
    void runChain()
    {
        data.extractCurrentPeriod();
        data.calculateKValues();
        data.calculateSMinusAPlusK_AMinusK();
        data.calculateFluxDensity();
        data.calculateFlowRate();
    }
};

// What a logger's file loaded and run through its kind's chain in a time zone gives.
struct LoadedRecord {
    QVector<qint64> instants; // of the time line, ms since 1970 UTC
    QVector<double> drawn;    // the time line curves are drawn on, with its gap points
    QVector<double> kValues;  // HFD only
    DataContainer::Series flowRate;
    QList<QDate> days;
    QVector<double> dailyTotals;
};

// A logger's file of `kind` in the layout of the samples, a row at each of
// the given instants, its clock read in `zone`: HFD with two positions, HRM
// velocities of two positions, TDP of two, a Dynagage gauge. The signals
// follow the sun of `zone`'s clock, whatever zone the file is written in.
QByteArray loggerFile(int kind, const QByteArray& zone, const QVector<qint64>& instants, bool onUtc)
{
    const LocalZone local(zone);
    QByteArray text;
    if (kind == SensorKind::Hfd)
        text = "Serial #,HFD8-1042\nInstrument Name:,Oak Plot A\nFirmware:,3.2.1\n"
               "Date,Time,Sym1 (C),Asym1 (C),Sym2 (C),Asym2 (C),Battery (V)\n";
    else if (kind == SensorKind::HrmVelocities)
        text = "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n#DATA_START_416\n"
               "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),Battery\n";
    else if (kind == SensorKind::Tdp)
        text = "#TDP_R1\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Beech\n#DATA_START\n"
               "Date,DOY,Time,dT 1 (mV),dT 2 (mV)\n";
    else
        text = "#DYN_R1\nCFMT_2E2C\nSerial Number:,D-7\nInstrument Name:,Vine 3\n#DATA_START\n"
               "Date,DOY,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V)\n";
    auto number = [](double v) { return "," + QByteArray::number(v, 'f', 4); };
    for (qint64 instant : instants) {
        const QDateTime clock = QDateTime::fromMSecsSinceEpoch(instant);
        const double hour = clock.time().msecsSinceStartOfDay() / 3600000.0;
        const double flow = std::max(0.0, std::sin(hour / 24 * 2 * Pi - Pi / 2));
        const QDateTime written = onUtc ? QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC) : clock;
        if (kind == SensorKind::Hfd)
            text += written.toString("dd/MM/yyyy,HH:mm:ss").toLatin1();
        else
            text += written.toString("dd/MM/yyyy").toLatin1() + "," +
                    QByteArray::number(written.date().dayOfYear()) + "," +
                    written.toString("HH:mm:ss").toLatin1();
        if (kind == SensorKind::Hfd) {
            for (int p = 0; p < 2; ++p) {
                const double a = 0.8 + 0.1 * p - 0.3 * flow;
                text += number(a * (1.0 + 2.0 * flow) - 0.2) + number(a);
            }
            text += ",12.70\n";
        } else if (kind == SensorKind::HrmVelocities) {
            text += number(1.0 + 14.0 * flow) + number(1.0 + 8.0 * flow) + ",Present\n";
        } else if (kind == SensorKind::Tdp) {
            text += number(10.0 - 3.0 * flow) + number(10.0 - 2.0 * flow) + "\n";
        } else {
            for (int c = 0; c < 3; ++c)
                text += number(0.02 + 0.05 * (c + 1) * flow);
            text += ",4.5000\n";
        }
    }
    return text;
}

// Loads the file of `kind` in `zone` as the program does and runs the
// kind's chain over the whole record. Fails the test where the load asks or
// tells anything. TDP takes the period's maximum as its zero-flow dT, the
// gauge a fixed Ksh: neither depends on where the days begin.
LoadedRecord loadAndRun(int kind, const QByteArray& zone, const QByteArray& file)
{
    const LocalZone local(zone);
    ScriptedPrompts prompts;
    StoreFixture f(kind);
    LoadedRecord record;
    if (!f.load("logger.csv", file) || !prompts.unexpected().isEmpty())
        return record;
    f.settings.numPositions = f.data.numPositions;
    f.settings.periods.setNumPositions(f.data.numPositions);
    Period* period = f.settings.periods.add(f.data.dateTimesAll.first(), f.data.dateTimesAll.last());
    f.settings.periods.currentIndex = f.settings.periods.periods.indexOf(period);
    if (kind == SensorKind::Tdp) {
        for (int p = 0; p < f.data.numPositions; ++p) {
            TdpDeltaTMax entry;
            entry.type = TdpDeltaTMaxType::PeriodMaximum;
            f.settings.tdpDeltaTMaxList.append(entry);
        }
    } else if (kind == SensorKind::Dynagage) {
        f.settings.dynagageR = 100;
        f.settings.dynagageKst = 0.42;
        f.settings.fixedStemDiameter = 2.0;
        f.settings.dynagageDx = 4;
        f.settings.dynagageKshFixed = true;
        f.settings.dynagageKshInitial = 0.1;
    }
    f.data.extractCurrentPeriod();
    if (kind == SensorKind::Hfd) {
        f.data.calculateKValues();
        f.data.calculateSMinusAPlusK_AMinusK();
        f.data.calculateFluxDensity();
    } else if (kind == SensorKind::HrmVelocities) {
        f.data.calculateCorrectedVelocities();
    } else if (kind == SensorKind::Tdp) {
        f.data.calculateTdp();
    } else {
        f.data.calculateDynagage();
    }
    f.data.calculateFlowRate();
    for (const QDateTime& t : qAsConst(f.data.dateTimesAll))
        record.instants << t.toMSecsSinceEpoch();
    record.drawn = TimeLineGaps(f.data.m_secondsTimeLine).seconds();
    if (kind == SensorKind::Hfd)
        for (int p = 0; p < f.data.numPositions; ++p)
            record.kValues << period->kValue(p)->kValueInUse();
    record.flowRate = f.data.m_flowRate;
    record.days = f.data.flowRateDailyDates;
    record.dailyTotals = f.data.m_flowRateDaily;
    return record;
}

} // namespace

// Whole chains as the data file runs them, from the whole-file series to the
// daily totals, for the kinds whose stages meet in the flow rate.
class TestChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Bad input never stops the HFD chain: each stage gives what it can, NaN
    // where a value has no basis, and the flow-rate rows stay parallel to the time line.
    void hfdChainOnBadInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("samples");         // after the filters
        QTest::addColumn<bool>("firstFluxKnown"); // flux density of row 0 at the first sample is a number
        // Entries of the daily totals: the days of the total flow's record,
        // which needs every position (a single sample holds no day's water).
        QTest::addColumn<int>("days");
        QTest::addRow("period before the data") << "empty period" << 0 << false << 0;
        // One sample gives no fit: no K-value, so no flux density (never one from K = 0).
        QTest::addRow("one-sample period") << "one sample" << 1 << false << 0;
        QTest::addRow("every filter outside the data") << "filters outside" << 288 << true << 2;
        QTest::addRow("filters removing every sample") << "remove all" << 0 << false << 0;
        QTest::addRow("not-a-number samples") << "NaN samples" << 288 << false << 2;
        QTest::addRow("whole-file rows shorter than the time line") << "short rows" << 288 << true << 0;
        QTest::addRow("a position without K-values") << "missing K-values" << 288 << true << 0;
        QTest::addRow("moving window without K-values for a day") << "missing day" << 288 << true << 1;
        QTest::addRow("end before begin") << "reversed period" << 1 << false << 0;
    }
    void hfdChainOnBadInput()
    {
        QFETCH(QString, input);
        QFETCH(int, samples);
        QFETCH(bool, firstFluxKnown);
        QFETCH(int, days);
        HfdTwoDays f;
        const QDateTime first = f.data.dateTimesAll.first();
        if (input == "empty period") {
            f.setPeriod(first.addDays(-5), first.addDays(-4));
        } else if (input == "one sample") {
            f.setPeriod(f.data.dateTimesAll[100], f.data.dateTimesAll[100]);
        } else if (input == "reversed period") {
            f.setPeriod(f.data.dateTimesAll[100], f.data.dateTimesAll[50]);
        } else if (input == "filters outside" || input == "remove all") {
            const bool outside = input == "filters outside";
            const QDateTime b = outside ? first.addDays(-9) : first,
                            e = outside ? first.addDays(-8) : first.addDays(9);
            auto* remove = new DataFilterRemoveData(b, e, DataFilterRemoveData::All);
            auto* time = new DataFilterTimeInterpolate(b, e, DataFilterTimeInterpolate::All);
            time->positionIndices = {0, 1, 2};
            auto* position = new DataFilterPositionInterpolate(b, e);
            auto* transform = new DataFilterLinearTransform(b, e);
            transform->positionIndices = {0, 9};
            transform->multiplier = 3;
            f.settings.dataFilters = {time, position, transform};
            f.settings.dataFiltersAsymmetric = {remove};
        } else if (input == "NaN samples") {
            f.data.symmetricDegreesAll[0][0] = NaN;
            f.data.asymmetricDegreesAll[1][5] = NaN;
        } else if (input == "short rows") {
            f.data.symmetricDegreesAll[2].resize(200);
            f.data.asymmetricDegreesAll.removeLast();
            f.data.secondsTimeLineAll.resize(250);
        } else if (input == "missing K-values") {
            Period* period = f.settings.periods.current();
            period->setNumPositions(2);
        } else if (input == "missing day") {
            Period* period = f.settings.periods.current();
            period->kValuesBasedOn = KValuesBasis::MovingWindow;
            period->kValuePeriods[period->kValuesWindowSize].removeLast();
        }
        const auto wholeFile = f.data.symmetricDegreesAll;
        f.runChain();
        QCOMPARE(f.data.symmetricDegreesAll, wholeFile);
        QCOMPARE(f.data.m_dateTimes.size(), samples);
        QCOMPARE(f.data.flowRateDailyDates.size(), days);
        QCOMPARE(f.data.m_flowRateDaily.size(), days);
        if (samples == 0) {
            QVERIFY(f.data.m_fluxDensity.isEmpty() && f.data.m_flowRate.isEmpty()); // nothing was computed
            return;
        }
        QCOMPARE(f.data.m_fluxDensity.size(), 4);
        QCOMPARE(f.data.m_flowRate.size(), 10);
        for (const auto* series : {&f.data.m_fluxDensity, &f.data.m_flowRate})
            for (const QVector<double>& row : *series)
                QCOMPARE(row.size(), samples);
        QCOMPARE(std::isfinite(f.data.m_fluxDensity[0][0]), firstFluxKnown);

        if (input == "NaN samples") {
            // The sample passes its NaN on to its own position, the mean and the totals.
            QVERIFY(std::isnan(f.data.m_fluxDensity[3][0]) && std::isnan(f.data.m_flowRate[3][0]));
            QVERIFY(std::isnan(f.data.m_fluxDensity[1][5]));
            QVERIFY(std::isfinite(f.data.m_fluxDensity[2][0]));
        } else if (input == "short rows") {
            // Samples missing from the file are not numbers, never zeros or old values.
            QVERIFY(std::isnan(f.data.m_symmetricDegrees[2][250]) &&
                    std::isnan(f.data.m_asymmetricDegrees[2][0]));
            QVERIFY(std::isnan(f.data.m_fluxDensity[2][0]));
            QVERIFY(std::isfinite(f.data.m_fluxDensity[1][250]));
            QVERIFY(std::isfinite(f.data.m_secondsTimeLine[100]) &&
                    std::isnan(f.data.m_secondsTimeLine[260]));
        } else if (input == "missing K-values") {
            QVERIFY(std::isnan(f.data.sMinusAPlusK[2][0]) && std::isnan(f.data.m_fluxDensity[2][0]));
            QVERIFY(std::isfinite(f.data.m_fluxDensity[1][0]));
        } else if (input == "missing day") {
            // The second day has no K-value: NaN there, the first day computed.
            QVERIFY(std::isnan(f.data.sMinusAPlusK[0][200]) && std::isnan(f.data.m_fluxDensity[0][200]));
            QVERIFY(std::isfinite(f.data.m_fluxDensity[0][100]));
        } else if (samples == 1) {
            // Without a K-value the one sample holds no flow: no cumulated volume.
            QCOMPARE(f.data.m_flowRate[3 + 5].size(), 1); // "Cumulated"
            QVERIFY(std::isnan(f.data.m_flowRate[3 + 5][0]));
            QVERIFY(f.data.m_flowRateDaily.isEmpty()); // an instant holds no day's water
        } else {
            // The last cumulated volume is the sum of the daily totals.
            const double cumulated = f.data.m_flowRate[3 + 5].last();
            QVERIFY(std::isfinite(cumulated) && cumulated > 0);
            QVERIFY(near(f.data.m_flowRateDaily[0] + f.data.m_flowRateDaily[1], cumulated));
        }
    }

    // A logger on local time writes the hour its clock repeats twice; where
    // the clock goes back without a summer-time flag (Moscow in 2014,
    // Volgograd in 2020) too. Loaded in its zone, the record of any kind runs
    // in order, a step at a time, and gives the gaps, K-values and flow of the
    // same samples written and loaded on UTC; every local day has its total.
    void repeatedHourAsOnUtc_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day"); // the clock goes back in its night, or at its end
        QTest::addColumn<int>("step");  // the logger's, in minutes
        QTest::addColumn<int>("back");  // minutes the clock goes back
        const int hfd = SensorKind::Hfd;
        QTest::newRow("Berlin, 02:00 to 02:50 twice")
            << hfd << QByteArray("Europe/Berlin") << QDate(2021, 10, 31) << 10 << 60;
        QTest::newRow("Moscow, 01:00 to 01:50 twice, no summer time")
            << hfd << QByteArray("Europe/Moscow") << QDate(2014, 10, 26) << 10 << 60;
        QTest::newRow("Volgograd, 01:00 to 01:50 twice, no summer time")
            << hfd << QByteArray("Europe/Volgograd") << QDate(2020, 12, 27) << 10 << 60;
        QTest::newRow("Sydney, 02:00 to 02:50 twice")
            << hfd << QByteArray("Australia/Sydney") << QDate(2021, 4, 4) << 10 << 60;
        QTest::newRow("New York, 01:00 to 01:50 twice")
            << hfd << QByteArray("America/New_York") << QDate(2021, 11, 7) << 10 << 60;
        // Each kind's reader and chain meet the same changes: a step as long
        // as the repeat, a half-hour repeat, and a repeat at the end of the day.
        const struct {
            int kind;
            const char* name;
        } kinds[] = {{SensorKind::Hfd, "HFD"},
                     {SensorKind::HrmVelocities, "HRM velocities"},
                     {SensorKind::Tdp, "TDP"},
                     {SensorKind::Dynagage, "Dynagage"}};
        for (const auto& k : kinds) {
            QTest::addRow("%s, Berlin hourly, 02:00 twice in a row", k.name)
                << k.kind << QByteArray("Europe/Berlin") << QDate(2021, 10, 31) << 60 << 60;
            QTest::addRow("%s, Moscow hourly, 01:00 twice in a row, no summer time", k.name)
                << k.kind << QByteArray("Europe/Moscow") << QDate(2014, 10, 26) << 60 << 60;
            QTest::addRow("%s, Lord Howe every 30 minutes, 01:30 twice in a row", k.name)
                << k.kind << QByteArray("Australia/Lord_Howe") << QDate(2021, 4, 4) << 30 << 30;
            QTest::addRow("%s, Juba, 23:00 to 23:50 twice at the end of the day", k.name)
                << k.kind << QByteArray("Africa/Juba") << QDate(2021, 1, 31) << 10 << 60;
            QTest::addRow("%s, Santiago, 23:00 to 23:50 twice at the end of the day", k.name)
                << k.kind << QByteArray("America/Santiago") << QDate(2021, 4, 3) << 10 << 60;
        }
    }
    void repeatedHourAsOnUtc()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(int, step);
        QFETCH(int, back);
        // Three whole local days around the change, the middle one longer by the step back.
        QVector<qint64> instants;
        {
            const LocalZone local(zone);
            const qint64 end = QDateTime(day.addDays(2), QTime(0, 0)).toMSecsSinceEpoch();
            for (qint64 t = QDateTime(day.addDays(-1), QTime(0, 0)).toMSecsSinceEpoch(); t < end;
                 t += step * 60000)
                instants << t;
        }
        QCOMPARE(instants.size(), (3 * 1440 + back) / step);
        const QByteArray file = loggerFile(kind, zone, instants, false);
        QCOMPARE(file.count(day.toString("dd/MM/yyyy").toLatin1()), (1440 + back) / step); // readings twice

        const LoadedRecord onUtc = loadAndRun(kind, "UTC", loggerFile(kind, zone, instants, true));
        QCOMPARE(onUtc.instants, instants);
        const LoadedRecord inZone = loadAndRun(kind, zone, file);
        QCOMPARE(inZone.instants, instants);
        QCOMPARE(inZone.drawn, onUtc.drawn);
        QCOMPARE(inZone.kValues, onUtc.kValues);
        QCOMPARE(inZone.flowRate, onUtc.flowRate);
        QCOMPARE(inZone.days, (QList<QDate>{day.addDays(-1), day, day.addDays(1)}));
        double inZoneVolume = 0, onUtcVolume = 0;
        for (double total : inZone.dailyTotals) {
            QVERIFY(std::isfinite(total) && total > 0);
            inZoneVolume += total;
        }
        for (double total : onUtc.dailyTotals)
            onUtcVolume += total;
        QVERIFY2(near(inZoneVolume, onUtcVolume),
                 qPrintable(QString("%1 cm3 in the zone, %2 on UTC").arg(inZoneVolume).arg(onUtcVolume)));
    }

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
            f.appendRawRecord(
                m, 1500, 100, [&](int, int k) { return down[size_t(k)]; },
                [&](int, int k) { return up[size_t(k)]; });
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

    // A heat-pulse velocity of 40 cm/h in wood of diffusivity k, from raw
    // temperatures to sap velocities, with each algorithm's probes: the sap
    // velocity is V times the wood and wound factors whatever k is. The ratio
    // algorithms report V x 0.0025 / k, which the correction scales back; CHPM
    // and TMAX report V itself (CHPM within the interval of 0.1 s at a 22.5 s
    // crossover, under 0.5 %; TMAX, whose band closes in on the peak, within
    // 3 % at 0.1 s sampling), and the correction leaves k out.
    void sapVelocityOfEveryAlgorithm_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<double>("diffusivity");
        QTest::addColumn<double>("tolerance"); // relative
        const char* names[] = {"HRM", "HRMX", "MAXMAX", "CHPM", "TMAX"};
        const double tolerances[] = {1e-6, 1e-6, 1e-6, 0.005, 0.03};
        for (int a = 0; a <= 4; ++a)
            for (double k : {0.0018, 0.0025, 0.0035})
                QTest::addRow("%s k=%g", names[a], k) << a << k << tolerances[a];
    }
    void sapVelocityOfEveryAlgorithm()
    {
        QFETCH(int, algorithm);
        QFETCH(double, diffusivity);
        QFETCH(double, tolerance);
        const double velocity = 40.0;
        HeatPulseModel::Parameters parameters;
        parameters.velocity = velocity;
        parameters.diffusivity = diffusivity;
        if (algorithm == HrmAlgorithm::Chpm) {
            parameters.downstreamDistance = 1.0;
            parameters.upstreamDistance = 0.5;
        } else if (algorithm == HrmAlgorithm::TMax) {
            parameters.downstreamDistance = 0.5;
        }
        HeatPulseModel model(parameters);
        const std::vector<double> down = model.downstream(), up = model.upstream();
        CalcFixture f(SensorKind::HrmRawTemperatures, 2);
        f.setTimes(CalcFixture::at(1, 0), 3, 1800);
        f.data.rawTemperaturesDownstreamAll = f.data.rawTemperaturesUpstreamAll = DataContainer::Series(2);
        for (int m = 0; m < 3; ++m) {
            f.appendRawRecord(
                m, 1500, 100, [&](int, int k) { return down[size_t(k)]; },
                [&](int, int k) { return up[size_t(k)]; });
        }
        f.settings.hrmAlgorithm = algorithm;
        f.settings.probeSpacing = 0.6;
        f.settings.woundDiameter = 0.18;
        f.settings.thermalDiffusivity = diffusivity;
        f.settings.tMaxLowerThreshold = 0.97;
        f.settings.tMaxUpperThreshold = 0.99999;
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        f.data.calculateRawVelocities();
        f.data.calculateCorrectedVelocities();
        const double expected = velocity * 0.643472 * 1.7585;
        for (int m = 0; m < 3; ++m) {
            const double v = f.data.m_correctedVelocities[2][m];
            QVERIFY2(std::fabs(v - expected) < tolerance * expected + 1e-4,
                     qPrintable(QString("%1 against %2").arg(v).arg(expected)));
        }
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
