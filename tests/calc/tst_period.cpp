/*
 * Tests the step that copies the whole-file series (names ending in All) within the period's
 * limits into the current-period series and runs the data filters on that copy. A test builds a
 * CalcFixture for one sensor kind, loads samples with fill(), fillRaw() or its own values, sets
 * period and filters, then calls extractCurrentPeriod() and compares the result. The order
 * matters: samples, period and filters must be in place before that call, which produces the
 * compared series. The generated values encode position and sample, so an expected number tells
 * which source sample it came from. Filters leave the whole-file series as loaded, which is why a
 * test can change its period or filters and extract again from the same fixture.
 */
#include "CalcFixture.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "RecordingProgress.h"
#include "TestMain.h"

#include <cmath>

namespace
{

// A NaN compares unequal even to itself, so results that may hold one are checked with std::isnan
// and not with QCOMPARE.
const double NaN = std::nan("");

// Ten samples every ten minutes from 1 June 23:20, so that the day changes at
// the fifth sample; value p * 100 + i, one extra column.
void fill(CalcFixture& f)
{
    // Times must be set before the rows, which hold one value per time. Sample 4 falls on 2 June
    // 00:00, sample 9 on 00:50.
    f.setTimes(CalcFixture::at(1, 23, 20), 10, 600);
    // Position 1, sample 2 gives 102. With ten samples the rows never overlap: row 0 spans 0 to 9
    // and row 1 spans 100 to 109, so a threshold can be aimed at a single row.
    auto value = [](int p, int i) { return p * 100.0 + i; };
    switch (f.settings.sensorKind) {
    case SensorKind::Hfd:
        f.data.symmetricDegreesAll = f.rows(value);
        // Starts at 1 and not 0, so that s / a has a nonzero divisor unless a test plants a zero.
        f.data.asymmetricDegreesAll = f.rows([](int p, int i) { return 1.0 + p + i; });
        break;
    case SensorKind::HrmVelocities:
        f.data.rawVelocitiesAll = f.rows(value);
        break;
    case SensorKind::Dynagage:
        // Dynagage gets four rows whatever the fixture's position count, so row 3 with 300 to 309
        // exists even in a fixture of two positions.
        f.data.dynagageChannelsAll = DataContainer::Series(4);
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 10; ++i)
                f.data.dynagageChannelsAll[r].append(value(r, i));
        break;
    case SensorKind::Tdp:
        f.data.tdpDeltaTAll = f.rows(value);
        break;
    }
    f.data.additionalDataNames = QStringList{"Battery"};
    f.data.additionalDataAll = DataContainer::Series(1);
    for (int i = 0; i < 10; ++i)
        f.data.additionalDataAll[0].append(1000.0 + i);
}

// The kind's main current-period series.
const DataContainer::Series& signal(const CalcFixture& f)
{
    switch (f.settings.sensorKind) {
    case SensorKind::Hfd:
        return f.data.m_symmetricDegrees;
    case SensorKind::HrmVelocities:
        return f.data.m_rawVelocities;
    case SensorKind::Dynagage:
        return f.data.dynagageChannels;
    default:
        return f.data.tdpDeltaT;
    }
}

// Every current-period series has one value per measurement.
bool parallel(const CalcFixture& f)
{
    const int n = f.data.m_dateTimes.size();
    if (f.data.m_secondsTimeLine.size() != n)
        return false;
    for (const auto* series : {&signal(f), &f.data.additionalData})
        for (const auto& row : *series)
            if (row.size() != n)
                return false;
    if (f.settings.sensorKind == SensorKind::Hfd)
        for (const auto& row : f.data.m_asymmetricDegrees)
            if (row.size() != n)
                return false;
    return true;
}

// A pulse record of raw temperatures per measurement: `count` samples 1 s apart.
void fillRaw(CalcFixture& f, int measurements, int count, int pulseEverySeconds)
{
    f.setTimes(CalcFixture::at(1, 12), measurements, pulseEverySeconds);
    f.data.rawTemperaturesDownstreamAll = DataContainer::Series(2);
    f.data.rawTemperaturesUpstreamAll = DataContainer::Series(2);
    for (int m = 0; m < measurements; ++m) {
        f.appendRawRecord(
            m, count, 1000, [m](int p, int k) { return m * 1000 + k + p * 0.5; },
            [m](int p, int k) { return -(m * 1000 + k + p * 0.5); });
    }
}

} // namespace

class TestPeriod : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the recorder is in place for every
    // extraction below.
    void initTestCase() { RecordingProgress::install(); }

    // Lists the kinds that fill() can load; raw temperatures need the pulse records of fillRaw()
    // and have tests of their own.
    void extractsThePeriodOfEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {0, 1, 3, 4})
            QTest::addRow("kind %d", kind) << kind;
    }
    void extractsThePeriodOfEveryKind()
    {
        QFETCH(int, kind);
        CalcFixture f(kind, 3);
        fill(f);
        // Taken before the extraction, so that the last check can show the whole-file column was
        // not cut or altered.
        const auto wholeFile = f.data.additionalDataAll;
        // Both limits are samples and both are included: 2 to 7 gives six measurements, 23:40 to
        // 00:10 and on to 00:30, which touches two dates.
        f.setPeriod(f.data.dateTimesAll[2], f.data.dateTimesAll[7]);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes, f.data.dateTimesAll.mid(2, 6));
        // Sample 2 is 2 * 600 s after the first sample of the whole file, so the time line keeps
        // 1200 and does not restart at 0.
        QCOMPARE(f.data.m_secondsTimeLine.first(), 1200.0); // not rebased to the period
        QCOMPARE(signal(f)[1].first(), 102.0);
        QCOMPARE(f.data.additionalData[0], wholeFile[0].mid(2, 6));
        QCOMPARE(f.data.dates, (QList<QDate>{QDate(2024, 6, 1), QDate(2024, 6, 2)}));
        QVERIFY(parallel(f));
        QCOMPARE(f.data.additionalDataAll, wholeFile);
    }

    void periodEdgeCases()
    {
        CalcFixture f(SensorKind::Tdp, 2);
        fill(f);
        // End before begin: the single instant begin.
        f.setPeriod(f.data.dateTimesAll[6], f.data.dateTimesAll[3]);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 1);
        // Sample 6 is at 00:20 on 2 June, so the one remaining measurement yields that date alone.
        QCOMPARE(f.data.dates, QList<QDate>{QDate(2024, 6, 2)});
        // Wholly after the data: rows present, empty.
        f.setPeriod(CalcFixture::at(5, 0), CalcFixture::at(6, 0));
        f.data.extractCurrentPeriod();
        QVERIFY(f.data.m_dateTimes.isEmpty());
        // The rows must survive an empty period, since code that indexes by position would
        // otherwise run past the end of the series.
        QCOMPARE(f.data.tdpDeltaT.size(), 2);
        QVERIFY(f.data.tdpDeltaT[0].isEmpty());
        // No current period: nothing changes.
        f.settings.periods.currentIndex = 99;
        f.data.m_dateTimes = {CalcFixture::at(9, 9)};
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 1);
    }

    void scanStopsAtTheFirstSampleAfterTheEnd()
    {
        CalcFixture f(SensorKind::HrmVelocities, 1);
        fill(f);
        // Only the stamps are swapped. The sequence becomes 0, 1, 2, 3, 8, 5, 6, 7, 4, 9, so the
        // scan meets a time beyond the period's end at index 4 and keeps the four samples before
        // it, although 5 and 6 would also lie in the period.
        std::swap(f.data.dateTimesAll[4], f.data.dateTimesAll[8]);
        f.setPeriod(f.data.dateTimesAll[0], f.data.dateTimesAll[6]);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 4);
        // A period after the misplaced sample's neighbours: the scan ends at it
        // before reaching the period's own samples.
        f.setPeriod(f.data.dateTimesAll[5], f.data.dateTimesAll[6]);
        f.data.extractCurrentPeriod();
        QVERIFY(f.data.m_dateTimes.isEmpty());
    }

    // The ratio and difference are derived during extraction, so the special values are planted in
    // the whole-file series first. With s = 1 and a = 0 the ratio is the finite 1e307 instead of
    // infinity, while s - a stays an ordinary 1. A NaN in a reaches both results. Sample 3 is the
    // plain case: s = 3, a = 1 + 0 + 3 = 4.
    void hfdDerivedSeries()
    {
        CalcFixture f(SensorKind::Hfd, 1);
        fill(f);
        f.data.asymmetricDegreesAll[0][1] = 0.0;
        f.data.asymmetricDegreesAll[0][2] = NaN;
        f.setPeriodAll();
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_sOverA[0][1], 1e307);
        QCOMPARE(f.data.m_sMinusA[0][1], 1.0);
        QVERIFY(std::isnan(f.data.m_sOverA[0][2]) && std::isnan(f.data.m_sMinusA[0][2]));
        QCOMPARE(f.data.m_sOverA[0][3], 3.0 / 4.0);
    }

    // The raw window starts at the first measurement's own record, even when the
    // period begins while an earlier record is still running, and ends 900 s after the period.
    void rawWindowStartsAtTheFirstRecord()
    {
        CalcFixture f(SensorKind::HrmRawTemperatures, 2);
        fillRaw(f, 8, 150, 300);
        // Records start every 300 s and last 150 s. The period runs from 360 s, inside record 1,
        // to 900 s, so only measurements 2 (600 s) and 3 (900 s) belong to it, and the tail of
        // record 1 must not be taken.
        f.setPeriod(f.data.dateTimesAll[1].addSecs(60), f.data.dateTimesAll[3]);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 2);
        QCOMPARE(f.data.m_rawTemperaturesDateTimes.first(), f.data.dateTimesAll[2]);
        // The raw window closes at 900 + 900 = 1800 s, exactly where record 6 starts (6 * 300 s);
        // that is where the one extra sample comes from.
        QCOMPARE(f.data.m_rawTemperaturesDownstream[1].first(), 2000.5);
        // Raw samples up to end + 900 s inclusive: records 2 to 5 whole and the first sample of record 6.
        QCOMPARE(f.data.m_rawTemperaturesDateTimes.last(), f.data.dateTimesAll[3].addSecs(900));
        QCOMPARE(f.data.m_rawTemperaturesDateTimes.size(), 4 * 150 + 1);
        QCOMPARE(f.data.m_rawTemperaturesUpstream[0].size(), f.data.m_rawTemperaturesDateTimes.size());
    }

    // A measurement goes as soon as one tested row meets the condition, and equality counts.
    // "Above" at 103 is met by row 1 from sample 3 on, leaving 3; "below" at 2 is met by row 0 at
    // samples 0 to 2, leaving 7. For the asymmetric case, position 1 has a = 2 + i, which reaches
    // 8 from sample 6 on, leaving 6. In the dynagage case only row 3 reaches 305, from its sample
    // 5 on.
    void removeDataFilters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("onSymmetric");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("remaining");
        QTest::addRow("all, span ends inclusive") << 1 << 0 << 0.0 << true << 2 << 4 << 7;
        QTest::addRow("above, equal removes") << 1 << 1 << 103.0 << true << 0 << 9 << 3; // rows 0 and 1 > 103
        QTest::addRow("below") << 4 << 2 << 2.0 << true << 0 << 9 << 7;
        QTest::addRow("other mode acts as below") << 4 << 7 << 2.0 << true << 0 << 9 << 7;
        QTest::addRow("asymmetric tested") << 0 << 1 << 8.0 << false << 0 << 9 << 6; // a = 1 + p + i
        QTest::addRow("dynagage Vin row") << 3 << 1 << 305.0 << true << 0 << 9 << 5;
        // The -1 markers make the test place the span 10 to 20 s after sample 3, where no sample
        // lies, so even mode "all" removes nothing.
        QTest::addRow("span between samples") << 1 << 0 << 0.0 << true << -1 << -1 << 10;
    }
    void removeDataFilters()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(double, threshold);
        QFETCH(bool, onSymmetric);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, remaining);
        CalcFixture f(kind, 2);
        fill(f);
        f.setPeriodAll();
        auto* filter = new DataFilterRemoveData;
        filter->removeType = mode;
        // Both thresholds get the same number, so the mode alone decides which comparison is made.
        filter->aboveValue = filter->belowValue = threshold;
        filter->filterOnSymmetric = onSymmetric;
        filter->beginDateTime = from < 0 ? f.data.dateTimesAll[3].addSecs(10) : f.data.dateTimesAll[from];
        filter->endDateTime = to < 0 ? f.data.dateTimesAll[3].addSecs(20) : f.data.dateTimesAll[to];
        // HFD: a filter in the asymmetric list removes from both sets too.
        (kind == SensorKind::Hfd ? f.settings.dataFiltersAsymmetric : f.settings.dataFilters).append(filter);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), remaining);
        QVERIFY(parallel(f));
        // The measurements are removed from the current period only; the file's own ten stay.
        QCOMPARE(f.data.dateTimesAll.size(), 10);
    }

    void removeDataNeverHitsNaN()
    {
        CalcFixture f(SensorKind::Tdp, 1);
        fill(f);
        // NaN fails every ordered comparison, so "below or equal" cannot match sample 4. Of the
        // values 0 to 9 the filter takes 0, 1, 2, 3 and 5, which leaves the NaN in front of 6 to
        // 9.
        f.data.tdpDeltaTAll[0][4] = NaN;
        f.setPeriodAll();
        auto* filter = new DataFilterRemoveData(f.data.dateTimesAll[0], f.data.dateTimesAll[9],
                                                DataFilterRemoveData::BelowOrEqual);
        filter->belowValue = 5.0;
        f.settings.dataFilters.append(filter);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 5); // 0..3 and 5 removed; the NaN stays
        QVERIFY(std::isnan(f.data.tdpDeltaT[0][0]));
    }

    // One raw sample over the threshold removes its whole pulse, with all its raw samples.
    void removeDataOfRawTemperatures()
    {
        CalcFixture f(SensorKind::HrmRawTemperatures, 2);
        fillRaw(f, 5, 150, 600);
        // Sample 77 of record 2. The other upstream values are zero or negative, so this is the
        // only one to reach 99. Downstream reaches 99 in every record, so testing the wrong
        // direction would remove all five pulses.
        f.data.rawTemperaturesUpstreamAll[1][2 * 150 + 77] = 99.0;
        f.setPeriodAll();
        auto* filter = new DataFilterRemoveData(f.data.dateTimesAll[0], f.data.dateTimesAll[4],
                                                DataFilterRemoveData::AboveOrEqual);
        filter->aboveValue = 99.0;
        filter->filterOnSymmetric = false;
        f.settings.dataFilters.append(filter);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 4);
        // The sample counts map measurements to their slices of the raw series, so they must lose
        // the entry of the removed pulse too.
        QCOMPARE(f.data.rawTemperaturesSampleCounts.size(), 4);
        QCOMPARE(f.data.m_rawTemperaturesDateTimes.size(), 4 * 150);
        // With record 2 gone, index 300 holds the first sample of record 3, which shows that the
        // later records moved up without a gap.
        QCOMPARE(f.data.m_rawTemperaturesDownstream[0][300], 3000.0);
        QCOMPARE(f.data.m_rawTemperaturesSecondsTimeLine.size(), 600);
        // Mode "all" over measurements 1 and 2.
        filter->removeType = DataFilterRemoveData::All;
        filter->beginDateTime = f.data.dateTimesAll[1];
        // The span ends at the first raw sample of record 2, yet the whole record goes: removal
        // works by measurement. Pulses 0, 3 and 4 stay, so index 150 is the start of record 3. The
        // second extraction also brings back the pulse removed by the first one.
        filter->endDateTime = f.data.dateTimesAll[2];
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 3);
        QCOMPARE(f.data.m_rawTemperaturesDateTimes.size(), 3 * 150);
        QCOMPARE(f.data.m_rawTemperaturesUpstream[0][150], -3000.0);
    }

    void valueFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVector<double>>("expected");
        // Rows hold p * 100 + i; four positions; span samples 2..5.
        QTest::addRow("transform") << "transform" << 1
                                   << QVector<double>{100, 101, 204, 206, 208, 210, 106, 107, 108, 109};
        QTest::addRow("transform leaves other rows")
            << "transform" << 0 << QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::addRow("position 0") << "position0" << 0 << QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::addRow("time, all") << "timeAll" << 2
                                   << QVector<double>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
        QTest::addRow("time, spike") << "timeSpike" << 2
                                     << QVector<double>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
    }
    // Each branch first spoils the data where needed, then adds one filter over samples 2 to 5;
    // the samples outside that span show that the filter keeps to it.
    void valueFilters()
    {
        QFETCH(QString, filter);
        QFETCH(int, row);
        QFETCH(QVector<double>, expected);
        CalcFixture f(SensorKind::HrmVelocities, 4);
        fill(f);
        f.setPeriodAll();
        const QDateTime b = f.data.dateTimesAll[2], e = f.data.dateTimesAll[5];
        if (filter == "transform") {
            auto* t = new DataFilterLinearTransform(b, e);
            // Doubling turns 102 to 105 into 204 to 210 in row 1. The index without a row must be
            // skipped and not stop the valid one from being handled.
            t->positionIndices = {1, 7}; // 7 names no row
            t->multiplier = 2.0;
            t->offset = 0.0;
            f.settings.dataFilters.append(t);
        } else if (filter == "position0") {
            // Position 0 has neighbours on one side only, so its values are extrapolated from rows
            // 1 and 2. At sample 2 that is 2 * 102 - 202 = 2. The spoiled -50 must stay outside
            // the span, hence the replaced expectation.
            f.data.rawVelocitiesAll[0].fill(-50.0);
            auto* t = new DataFilterPositionInterpolate(b, e);
            t->positionIndex = 0;
            f.settings.dataFilters.append(t);
            expected = QVector<double>{-50, -50, 2, 3, 4, 5, -50, -50, -50, -50}; // 2 row1 - row2
        } else if (filter == "timeAll") {
            // Mode "all" recomputes the whole span from the samples just outside it: 201 at sample
            // 1 and 206 at sample 6 give back 202 to 205.
            for (int i = 2; i <= 5; ++i)
                f.data.rawVelocitiesAll[2][i] = 1e6;
            auto* t = new DataFilterTimeInterpolate(b, e, DataFilterTimeInterpolate::All);
            t->positionIndices = {2};
            f.settings.dataFilters.append(t);
        } else {
            // Only 900 reaches the threshold of 500, so the neighbours inside the span, 203 and
            // 205, serve as anchors and give 204.
            f.data.rawVelocitiesAll[2][4] = 900.0;
            auto* t = new DataFilterTimeInterpolate(b, e, DataFilterTimeInterpolate::AboveOrEqual);
            t->aboveValue = 500.0;
            t->positionIndices = {2};
            f.settings.dataFilters.append(t);
        }
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_rawVelocities[row].size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(std::fabs(f.data.m_rawVelocities[row][i] - expected[i]) < 1e-9,
                     qPrintable(QString("%1: %2").arg(i).arg(f.data.m_rawVelocities[row][i])));
    }

    // A span from before the first sample: the first sample is its own anchor and keeps its value.
    void timeInterpolationAtTheEdges()
    {
        CalcFixture f(SensorKind::Tdp, 1);
        fill(f);
        f.setPeriodAll();
        // The left filter covers samples 0 to 2 and has nothing before them, so it runs from 10 at
        // sample 0 to 40 at sample 3, giving 20 and 30. The right one then finds 99 only at
        // samples 8 and 9; the last sample anchors itself, so sample 8 becomes (80 + 99) / 2 =
        // 89.5.
        f.data.tdpDeltaTAll[0] = {10, 99, 99, 40, 50, 60, 70, 80, 99, 99};
        auto* left = new DataFilterTimeInterpolate(f.data.dateTimesAll[0].addSecs(-600),
                                                   f.data.dateTimesAll[2], DataFilterTimeInterpolate::All);
        left->positionIndices = {0};
        auto* right = new DataFilterTimeInterpolate(f.data.dateTimesAll[0], f.data.dateTimesAll[9],
                                                    DataFilterTimeInterpolate::AboveOrEqual);
        right->aboveValue = 99;
        right->positionIndices = {0};
        f.settings.dataFilters = {left, right};
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.tdpDeltaT[0], (QVector<double>{10, 20, 30, 40, 50, 60, 70, 80, 89.5, 99}));
    }

    // Filters whose rows cannot be computed leave the data alone.
    void impossibleFiltersChangeNothing()
    {
        CalcFixture f(SensorKind::HrmRawTemperatures, 2);
        fillRaw(f, 3, 20, 600);
        f.setPeriodAll();
        // The extra 19 s take the span to the last of the 20 raw samples in record 2, so unchanged
        // data cannot be explained by a span that misses it.
        const QDateTime b = f.data.dateTimesAll[0], e = f.data.dateTimesAll[2].addSecs(19);
        auto* position = new DataFilterPositionInterpolate(b, e);
        // With two rows, position 1 has only row 0 to draw on. The indices given to the other two
        // filters lie outside rows 0 and 1.
        position->positionIndex = 1;
        auto* transform = new DataFilterLinearTransform(b, e);
        transform->positionIndices = {-1, 2, 7};
        auto* time = new DataFilterTimeInterpolate(b, e, DataFilterTimeInterpolate::All);
        time->positionIndices = {5};
        f.settings.dataFilters = {position, transform, time};
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_rawTemperaturesDownstream, f.data.rawTemperaturesDownstreamAll);
    }

    void repeatedTimeStampsDoNotDivideByZero()
    {
        CalcFixture f(SensorKind::Tdp, 1);
        // With four equal stamps the time between the anchors is 0, and a plain time fraction
        // would be 0 / 0. The expected 2.0 is the mean of the anchors 1 and 3.
        QVector<QDateTime> times(4, CalcFixture::at(3, 10));
        f.setTimes(times);
        f.data.tdpDeltaTAll = {{1.0, 5.0, 5.0, 3.0}};
        f.setPeriodAll();
        auto* t = new DataFilterTimeInterpolate(times[0], times[0], DataFilterTimeInterpolate::AboveOrEqual);
        t->aboveValue = 4.0;
        t->positionIndices = {0};
        f.settings.dataFilters.append(t);
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.tdpDeltaT[0], (QVector<double>{1.0, 2.0, 2.0, 3.0}));
    }

    void filtersRunInListOrder()
    {
        CalcFixture f(SensorKind::Tdp, 1);
        fill(f);
        f.setPeriodAll();
        auto* twice = new DataFilterLinearTransform(f.data.dateTimesAll[0], f.data.dateTimesAll[9]);
        twice->positionIndices = {0};
        twice->multiplier = 2.0;
        auto* remove = new DataFilterRemoveData(f.data.dateTimesAll[0], f.data.dateTimesAll[9],
                                                DataFilterRemoveData::AboveOrEqual);
        remove->aboveValue = 10.0;
        // Doubling first gives 0, 2, ... 18, of which the five values from 10 up are removed. In
        // the reverse order the removal sees 0 to 9, finds nothing to remove, and the ten values
        // are doubled afterwards.
        f.settings.dataFilters = {twice, remove};
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 5);
        f.settings.dataFilters = {remove, twice};
        f.data.extractCurrentPeriod();
        QCOMPARE(f.data.m_dateTimes.size(), 10);
    }
};

// The generated .moc file has to be included after the class, because a Q_OBJECT class defined in
// a .cpp file has its meta-object code compiled as part of that same file.
CORVANE_TEST_MAIN(TestPeriod)
#include "tst_period.moc"
