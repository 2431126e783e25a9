#include "CalcFixture.h"
#include "KValueSubsetSearch.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ReadingPlacement.h"
#include "RecordingProgress.h"
#include "TestMain.h"
#include "TimeLineClock.h"

#include <QTimeZone>

#include <cmath>

namespace
{

using Samples = QVector<QPair<double, double>>; // (s, a)

// An HFD sensor of one position whose current period holds the samples, one an
// hour from 1 June 00:00.
struct KFixture : CalcFixture {
    explicit KFixture(const Samples& samples, const QVector<QDateTime>& times = {})
        : CalcFixture(SensorKind::Hfd, 1)
    {
        if (times.isEmpty())
            setTimes(at(1, 0), samples.size(), 3600);
        else
            setTimes(times);
        data.symmetricDegreesAll = DataContainer::Series(1);
        data.asymmetricDegreesAll = DataContainer::Series(1);
        for (const auto& sample : samples) {
            data.symmetricDegreesAll[0].append(sample.first);
            data.asymmetricDegreesAll[0].append(sample.second);
        }
        setPeriod(at(1, 0), at(28, 0));
        data.extractCurrentPeriod();
    }
    KValue* kValue() { return settings.periods.current()->kValue(0); }
    KValueRegression automatic()
    {
        data.calculateKValueAutomatic(kValue(), at(1, 0), at(28, 0), 0);
        return kValue()->automatic;
    }
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// n samples with s/a = 1 .. n, a = 1 + 0.5 s/a for the five smallest ratios and
// far off that line for the others.
Samples lineThenScatter(int n)
{
    Samples samples;
    for (int i = 1; i <= n; ++i) {
        const double a = i <= 5 ? 1.0 + 0.5 * i : 1.0 + 0.5 * i + (i % 2 ? 2.0 : -1.5);
        samples.append({i * a, a});
    }
    return samples;
}

} // namespace

class TestKValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // s/a = 1, 2, 3 with a = 1 + 0.5 s/a exactly and s - a = 0, 2, 5. Samples
    // whose ratio is not a number are left out of the fit.
    void fullFitOfThreeSamples_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addRow("three samples") << Samples{{1.5, 1.5}, {4, 2}, {7.5, 2.5}};
        QTest::addRow("and s = a = 0") << Samples{{1.5, 1.5}, {0, 0}, {4, 2}, {7.5, 2.5}};
        QTest::addRow("and missing values")
            << Samples{{std::nan(""), 2}, {1.5, 1.5}, {4, 2}, {7.5, 2.5}, {1, std::nan("")}};
    }
    void fullFitOfThreeSamples()
    {
        QFETCH(Samples, samples);
        KFixture f(samples);
        const KValueRegression r = f.automatic();
        QVERIFY(near(r.kValueA, 1) && near(r.slopeA, 0.5) && near(r.interceptA, 1) && near(r.meanA, 2));
        QVERIFY(near(r.residualStdDevA, 0));
        QVERIFY(near(r.kValueSMinusA, 2.666667) && near(r.slopeSMinusA, 2.5));
        QVERIFY(near(r.interceptSMinusA, -2.666667) && near(r.meanSMinusA, 2.333333));
        QVERIFY(near(r.residualStdDevSMinusA, 0.235702));
        QVERIFY(near(r.kValueAverage, 1.833333));
        QCOMPARE(f.kValue()->automaticZeroCrossing, 0);
    }

    // s/a from -0.5 to 0.5: the straight line through the two samples.
    void zeroCrossingTakesTheTwoSamplesAroundZero()
    {
        KFixture f({{0.5, 1}, {-1, 2}});
        const KValueRegression r = f.automatic();
        QCOMPARE(f.kValue()->automaticZeroCrossing, 1);
        QVERIFY(near(r.slopeA, -1) && near(r.interceptA, 1.5));
        QVERIFY(near(r.slopeSMinusA, 2.5) && near(r.interceptSMinusA, -1.75));
        QVERIFY(near(r.kValueAverage, 1.625));
    }

    // All s/a negative: fitted on |s/a| from the smallest; the slopes refer to the signed ratio.
    void negativeRatiosAreInverted()
    {
        KFixture positive({{1.5, 1.5}, {4, 2}, {7.5, 2.5}});
        KFixture negative({{-1.5, 1.5}, {-4, 2}, {-7.5, 2.5}});
        const KValueRegression p = positive.automatic(), n = negative.automatic();
        QVERIFY(near(n.interceptA, p.interceptA) && near(n.slopeA, -p.slopeA));
        QVERIFY(near(n.kValueA, 1));
        // s - a by hand: |s/a| = 1, 2, 3 against -3, -6, -10: slope -3.5, intercept 2/3.
        QVERIFY(near(n.slopeSMinusA, 3.5) && near(n.interceptSMinusA, 0.666667));
    }

    // Nine samples: no subset is tried. Ten: the five smallest ratios lie on a
    // line and are taken.
    void subsetSearchStartsAtTenSamples()
    {
        KFixture nine(lineThenScatter(9));
        QVERIFY(!near(nine.automatic().interceptA, 1));
        KFixture ten(lineThenScatter(10));
        const KValueRegression r = ten.automatic();
        QVERIFY(near(r.interceptA, 1) && near(r.slopeA, 0.5) && near(r.residualStdDevA, 0));
    }

    // The five smallest ratios fit a better (residual 0 against 0.336) but s - a
    // worse (0.837 against 0.776): the subset is not taken, the full fit stays.
    void subsetImprovingOneFitOnlyIsRejected()
    {
        const QVector<double> a{1.5, 2, 2.5, 3, 3.5, 3.25, 3.25, 3.25, 3.5, 3.5};
        Samples samples;
        for (int i = 0; i < a.size(); ++i)
            samples.append({(i + 1) * a[i], a[i]});
        KFixture f(samples);
        const KValueRegression r = f.automatic();
        QVERIFY(near(r.interceptA, 1.833333));
        QVERIFY(std::fabs(r.residualStdDevA - 0.336312) < 1e-5);
        QVERIFY(std::fabs(r.residualStdDevSMinusA - 0.775623) < 1e-5);
    }

    void emptyAndSingleSampleWindows()
    {
        // A window of ratios that are not numbers fits nothing, as one sample:
        // no K-value, never a 0 or what an earlier fit left.
        KFixture undefined({{0, 0}, {std::nan(""), 1}});
        undefined.kValue()->automatic.interceptA = 42;
        QVERIFY(std::isnan(undefined.automatic().interceptA));
        QVERIFY(!undefined.kValue()->automatic.isFit());

        KFixture f({{1.5, 1.5}});
        KValue* k = f.kValue();
        k->automatic.interceptA = 42;
        k->automaticZeroCrossing = 1;
        f.data.calculateKValueAutomatic(k, CalcFixture::at(5, 0), CalcFixture::at(6, 0), 0); // no samples
        QVERIFY(std::isnan(k->automatic.kValueAverage) && !k->automatic.isFit());
        QCOMPARE(k->automaticZeroCrossing, 0);
        k->automatic.interceptA = 42;
        f.automatic();
        QVERIFY(std::isnan(k->automatic.interceptA) && std::isnan(k->automatic.kValueAverage));
        QCOMPARE(k->automaticZeroCrossing, 0);
        f.data.calculateKValueAutomatic(k, CalcFixture::at(1, 0), CalcFixture::at(2, 0),
                                        5); // no such position
        QVERIFY(!k->automatic.isFit());
    }

    void markerRangeFit()
    {
        KFixture f({{1.5, 1.5}, {4, 2}, {7.5, 2.5}, {1e3, 0.0}});
        KValue* k = f.kValue();
        f.data.calculateKValueRegression(k, CalcFixture::at(1, 0), CalcFixture::at(28, 0), 0);
        QVERIFY(near(k->regression.interceptA, 1)); // the infinite ratio is left out
        k->regressionLeftMarkerValue = 1.5;
        k->regressionRightMarkerValue = 2.5;
        f.data.calculateKValueRegression(k, CalcFixture::at(1, 0), CalcFixture::at(28, 0), 0);
        // One sample in range gives no line: no K-value, never 0.
        QVERIFY(!k->regression.isFit());
        QVERIFY(std::isnan(k->regression.kValueAverage));
    }

    // Long ascending windows sort without deep recursion.
    void sortsLongAscendingWindows()
    {
        const int n = 200000;
        QVector<double> x(n), y(n), z(n);
        for (int i = 0; i < n; ++i)
            x[i] = y[i] = z[i] = i;
        x[7] = std::nan("");
        DataContainer data;
        data.sortDataForKValueCalculation(&x, &y, &z, 0, n - 1);
        QCOMPARE(x[0], 0.0);
        QCOMPARE(y[n - 2], double(n - 1));
        QVERIFY(std::isnan(x[n - 1]) && y[n - 1] == 7.0);
    }

    // Equal ratios stop both scans of the quicksort, so they end in the order of
    // its exchanges, not in time order. By hand, x = 2, 1, 2 (pivot 2): i stops
    // at 0, j at 1, exchange; i stops at 1, j at 0; the pivot goes to 1.
    void equalRatiosTakeTheQuicksortOrder()
    {
        QVector<double> x{2, 1, 2}, sMinusA{0, 1, 2}, a{10, 11, 12};
        DataContainer data;
        data.sortDataForKValueCalculation(&x, &sMinusA, &a, 0, 2);
        QCOMPARE(x, (QVector<double>{1, 2, 2}));
        QCOMPARE(sMinusA, (QVector<double>{1, 2, 0}));
        QCOMPARE(a, (QVector<double>{11, 12, 10}));
        // Only the given range is sorted.
        QVector<double> y{9, 3, 2, 1, 0}, z = y, w = y;
        data.sortDataForKValueCalculation(&y, &z, &w, 1, 3);
        QCOMPARE(y, (QVector<double>{9, 1, 2, 3, 0}));
    }

    // The subset ranges of the automatic search.
    void subsetSearchLimits_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("j0");
        QTest::addColumn<int>("jMin");
        QTest::addColumn<int>("patience");
        QTest::addColumn<int>("subsets");
        QTest::addRow("9") << 9 << 4 << 5 << 1 << 0;
        QTest::addRow("10") << 10 << 5 << 5 << 1 << 1;
        QTest::addRow("48") << 48 << 24 << 5 << 1 << 20;
        QTest::addRow("100") << 100 << 50 << 10 << 2 << 41;
        QTest::addRow("288") << 288 << 144 << 28 << 5 << 117;
        QTest::addRow("1000") << 1000 << 500 << 100 << 20 << 401;
    }
    void subsetSearchLimits()
    {
        QFETCH(int, n);
        const KValueSubsetSearch search = KValueSubsetSearch::forSamples(n);
        QTEST(search.largest, "j0");
        QTEST(search.smallest, "jMin");
        QTEST(search.patience, "patience");
        QTEST(search.subsetsAtMost(), "subsets");
    }

    // Window size 3: the period's first day holds that day alone, the third day three days.
    void movingWindowOfThreeDays()
    {
        QVector<QDateTime> times;
        Samples samples;
        for (int day = 1; day <= 3; ++day)
            for (int hour : {6, 18}) {
                times.append(CalcFixture::at(day, hour));
                samples.append({day * (hour == 6 ? 1.0 : 2.0), double(day)}); // a = day
            }
        KFixture f(samples, times);
        Period* period = f.settings.periods.current();
        period->setKValuesWindowSize(3);
        f.data.calculateKValuesCurrentPeriod();
        const QDate first(2024, 6, 1);
        KValuePeriod* day1 = period->kValuePeriod(first);
        KValuePeriod* day3 = period->kValuePeriod(first.addDays(2));
        QVERIFY(day1 && day3);
        QCOMPARE(day1->beginDate, first);
        QCOMPARE(day3->beginDate, first);
        QVERIFY(near(day1->kValue(0)->automatic.meanA, 1.0));
        QVERIFY(near(period->kValuePeriod(first.addDays(1))->kValue(0)->automatic.meanA, 1.5));
        QVERIFY(near(day3->kValue(0)->automatic.meanA, 2.0));
    }

    // Window size 1: each day's window is its own day on the local clock,
    // from the first instant that shows its date (01:00 where the clock
    // skips midnight, the first pass where it shows midnight twice) to the
    // next day's. Each row's a is the day of the month it shows, so each
    // day's mean a is its own day when its window holds its rows alone.
    void dayWindowsOfTheLocalClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<int>("hours");       // between rows
        QTest::addColumn<int>("count");
        QTest::addRow("Santiago, 06:00 and 18:00 over 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 9), QTime(6, 0)) << 12 << 8;
        QTest::addRow("Amman, over 29 October 2021 whose midnight comes twice")
            << QByteArray("Asia/Amman") << QDateTime(QDate(2021, 10, 28), QTime(12, 0)) << 1 << 48;
        QTest::addRow("Berlin, over the spring change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 3, 30), QTime(6, 0)) << 1 << 60;
        QTest::addRow("the same rows as in Santiago on UTC")
            << QByteArray("UTC") << QDateTime(QDate(2022, 9, 9), QTime(6, 0)) << 12 << 8;
    }
    void dayWindowsOfTheLocalClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(int, hours);
        QFETCH(int, count);
        const LocalZone local(zone);
        const qint64 start = ReadingPlacement().instantOf(first.date(), first.time());
        QVector<QDateTime> times;
        Samples samples;
        for (int i = 0; i < count; ++i) {
            times << LocalClock::at(start + qint64(i) * hours * 3600000);
            const double a = times.last().date().day();
            samples.append({a * (i % 2 ? 2.0 : 1.0), a});
        }
        KFixture f(samples, times);
        f.setPeriod(times.first(), times.last());
        f.data.extractCurrentPeriod();
        Period* period = f.settings.periods.current();
        period->setKValuesWindowSize(1);
        f.data.calculateKValuesCurrentPeriod();
        QStringList wrong;
        for (QDate day = times.first().date(); day <= times.last().date(); day = day.addDays(1)) {
            const KValuePeriod* window = period->kValuePeriod(day);
            QVERIFY2(window, qPrintable(day.toString(Qt::ISODate)));
            const double meanA = window->kValue(0)->automatic.meanA;
            if (!near(meanA, day.day()))
                wrong << QString("%1: mean a %2").arg(day.toString(Qt::ISODate)).arg(meanA);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }

    // Rows stamped with Santiago's zone, whose clock skips the midnight of
    // 11 September 2022: each day of the moving window is a day of that
    // clock, from 01:00 on 11 September, whatever the system's zone. Each
    // row's a is its stamp's day of the month.
    void movingWindowDaysOfTheStampsZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::newRow("system UTC") << QByteArray("UTC");
        QTest::newRow("system Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("system Santiago") << QByteArray("America/Santiago");
    }
    void movingWindowDaysOfTheStampsZone()
    {
        QFETCH(QByteArray, system);
        const LocalZone local(system);
        const QTimeZone santiago("America/Santiago");
        const QVector<QPair<QDate, QTime>> stamps{
            {QDate(2022, 9, 10), QTime(12, 0)},  {QDate(2022, 9, 10), QTime(23, 30)},
            {QDate(2022, 9, 11), QTime(1, 0)},   {QDate(2022, 9, 11), QTime(12, 0)},
            {QDate(2022, 9, 11), QTime(23, 30)}, {QDate(2022, 9, 12), QTime(0, 30)},
            {QDate(2022, 9, 12), QTime(12, 0)}};
        QVector<QDateTime> times;
        Samples samples;
        for (const auto& stamp : stamps) {
            times.append(QDateTime(stamp.first, stamp.second, santiago));
            const double a = stamp.first.day();
            samples.append({a * (1 + times.size() % 2), a});
        }
        KFixture f(samples, times);
        Period* period = f.setPeriod(times.first(), times.last());
        f.data.extractCurrentPeriod();
        period->setKValuesWindowSize(1);
        f.data.calculateKValuesCurrentPeriod();
        for (int day = 10; day <= 12; ++day) {
            const KValuePeriod* window = period->kValuePeriod(QDate(2022, 9, day));
            QVERIFY(window && window->kValue(0));
            QVERIFY2(near(window->kValue(0)->automatic.meanA, day),
                     qPrintable(QStringLiteral("%1 September: mean a %2")
                                    .arg(day)
                                    .arg(window->kValue(0)->automatic.meanA)));
        }
    }

    // The day windows end at 23:59:59.000; the flag is cleared by the whole
    // calculation only; a From-regression K-value gets both fits.
    void kValuesPerPeriodAndDay()
    {
        QVector<QDateTime> times;
        for (int h : {6, 12, 18})
            times.append(CalcFixture::at(1, h));
        times.append(QDateTime(QDate(2024, 6, 1), QTime(23, 59, 59, 500)));
        times.append(CalcFixture::at(2, 12));
        KFixture f({{1.5, 1.5}, {4, 2}, {7.5, 2.5}, {100, 1}, {4, 2}}, times);
        Period* period = f.settings.periods.current();
        KValuePeriod* day1 = period->kValuePeriod(QDate(2024, 6, 1));
        QVERIFY(day1);
        day1->kValue(0)->type = KValueType::FromRegression;
        f.data.recalculationRequired = true;
        f.data.calculateKValuesCurrentPeriod();
        QVERIFY(f.data.recalculationRequired);
        QVERIFY(near(day1->kValue(0)->automatic.residualStdDevA, 0)); // the 23:59:59.500 sample is out
        QVERIFY(near(day1->kValue(0)->regression.interceptA, 1));
        QVERIFY(!near(period->kValue(0)->automatic.residualStdDevA, 0)); // the whole period has it
        f.data.calculateKValues();
        QVERIFY(!f.data.recalculationRequired);
        QCOMPARE(RecordingProgress::labels().last(),
                 QString("Calculating K-values for moving window (Period 1)"));
    }
};

CORVANE_TEST_MAIN(TestKValues)
#include "tst_kvalues.moc"
