/*
 * Checks PlotData, a series that thins itself to the visible range: which points filter() leaves
 * for a range and a pixel width, the bounding rectangle, and interpolation by yValueAt(). Small
 * cases are tables of results worked out by hand. For large random series the expected points come
 * from plainFilter(), a direct scan, and sameValues() compares the y values so that gaps match
 * gaps. Further tests bound the pyramid's memory and ask that it costs nothing before it is
 * needed.
 */
#include "PlotData.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

using Doubles = QVector<double>;

namespace
{

Doubles ramp(int n)
{
    Doubles v(n);
    for (int i = 0; i < n; ++i)
        v[i] = i;
    return v;
}

// The decimation written plainly from its rule, one pass over the window:
// what the pyramid behind PlotData must answer.
void plainFilter(const Doubles& x, const Doubles& y, double xMin, double xMax, double width, Doubles& outX,
                 Doubles& outY)
{
    outX.clear();
    outY.clear();
    const int n = qMin(x.size(), y.size());
    int first = 0;
    while (first < n && x[first] < xMin)
        ++first;
    QVector<int> window;
    // One sample is taken on each side of the range so that the line reaches the edges of the
    // view. With x 10, 20, 30 and the range 12 to 15, first is 1: sample 0 joins as the left
    // neighbour, the loop finds nothing inside, and sample 1 joins as the right one. A range
    // beyond the last x leaves first at n and the window empty.
    if (first < n) {
        if (first > 0)
            window << first - 1;
        int i = first;
        while (i < n && x[i] <= xMax)
            window << i++;
        if (i < n)
            window << i;
    }
    const int count = window.size();
    // The window is shared among half-pixel columns. 3,300 points on 800 pixels give 3300 / 1600 =
    // 2.06, so 2 per bucket; 1,000 points give 0.6, so 0, and the window is copied as it is.
    const int perBucket = int(std::floor(count / (width / 0.5)));
    if (perBucket == 0) {
        for (int i : window) {
            outX << x[i];
            outY << y[i];
        }
        return;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A break is put once for a run of them.
    auto putBreak = [&](int i) {
        // The last y written carries the state from bucket to bucket, so a run of missing samples
        // that crosses a bucket border still gets one break.
        if (outY.isEmpty() || !std::isnan(outY.last())) {
            outX << x[i];
            outY << nan;
        }
    };
    // The integer division drops the samples left over after the last full bucket.
    for (int b = 0; b + 1 <= count / perBucket; ++b) {
        // With these start values a sample of 1e307 or more never becomes the minimum, and one of
        // -1e307 or less never the maximum. NaN fails both comparisons. An infinity can win as an
        // extreme and is listed in breaks as well.
        double minY = 1e307, maxY = -1e307;
        int minI = -1, maxI = -1;
        QVector<int> breaks; // the samples that are not finite
        for (int k = b * perBucket; k < (b + 1) * perBucket; ++k) {
            const int i = window[k];
            if (!std::isfinite(y[i]))
                breaks << i;
            // Strict comparisons keep the first of equal values: 2, 2, 7, 7 gives samples 0 and 2.
            if (y[i] < minY) {
                minY = y[i];
                minI = i;
            }
            if (y[i] > maxY) {
                maxY = y[i];
                maxI = i;
            }
        }
        // Both stay unset only when the whole bucket is NaN, since any number is below 1e307 or
        // above -1e307.
        if (minI < 0 && maxI < 0) {
            if (!breaks.isEmpty())
                putBreak(breaks.first());
            continue;
        }
        // A bucket of nothing but 2e307 has a maximum and no minimum; the one that was found
        // serves as both, which keeps the indexes below valid.
        minI = minI < 0 ? maxI : minI;
        maxI = maxI < 0 ? minI : maxI;
        if (breaks.isEmpty()) {
            // The order goes by x, not by index: at equal x the maximum comes first even if the
            // minimum was sampled earlier. When both extremes are one sample, it is written twice.
            const int a = x[minI] < x[maxI] ? minI : maxI;
            const int c = a == minI ? maxI : minI;
            outX << x[a] << x[c];
            outY << y[a] << y[c];
            continue;
        }
        // Each extreme once, in time order, with the first break before,
        // between and after them.
        const int early = qMin(minI, maxI), late = qMax(minI, maxI);
        // breaks is in sample order, so first() and last() bound it. The strict comparisons here
        // keep an infinite extreme from counting as a break before or after itself.
        if (breaks.first() < early)
            putBreak(breaks.first());
        outX << x[early];
        outY << y[early];
        if (late != early) {
            for (int i : breaks)
                if (early < i && i < late) {
                    putBreak(i);
                    break;
                }
            outX << x[late];
            outY << y[late];
        }
        if (breaks.last() > late)
            putBreak(breaks.last());
    }
}

// Equal values, NaN equal to NaN.
bool sameValues(const Doubles& a, const Doubles& b)
{
    // The form of std::equal with both ends also compares the lengths, so a result that is only
    // the beginning of the other fails.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](double p, double q) { return p == q || (p != p && q != q); });
}

} // namespace

class TestPlotData : public QObject
{
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void envelopeKeepsEveryBucketsExtremes();
    void largeBucketsMatchAPlainPass_data();
    void largeBucketsMatchAPlainPass();
    void pyramidIsASmallFractionOfTheSeries();
    void boundingRect_data();
    void boundingRect();
    void yValueAt_data();
    void yValueAt();
    void yValueAtSearchesBackwardFromLastSegment();
    void shortYSeriesIsReadOnlyAsFarAsItGoes();
};

void TestPlotData::filter_data()
{
    QTest::addColumn<Doubles>("x");
    QTest::addColumn<Doubles>("y");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("width");
    QTest::addColumn<Doubles>("expectedX");
    QTest::addColumn<Doubles>("expectedY");

    const Doubles x3{10, 20, 30};
    const Doubles y3{1, 2, 3};
    // Resolution 0 turns off the cut to the range too: all ten points stay although the range is 2
    // to 5.
    QTest::newRow("resolution 0 never filters")
        << ramp(10) << ramp(10) << 0.0 << 2.0 << 5.0 << 800.0 << ramp(10) << ramp(10);
    QTest::newRow("range between two samples")
        << x3 << y3 << 0.5 << 12.0 << 15.0 << 800.0 << Doubles{10, 20} << Doubles{1, 2};
    QTest::newRow("range left of the data")
        << x3 << y3 << 0.5 << 0.0 << 5.0 << 800.0 << Doubles{10} << Doubles{1};
    QTest::newRow("range right of the data")
        << x3 << y3 << 0.5 << 40.0 << 50.0 << 800.0 << Doubles{} << Doubles{};
    QTest::newRow("neighbours on both sides")
        << x3 << y3 << 0.5 << 15.0 << 25.0 << 800.0 << Doubles{10, 20, 30} << Doubles{1, 2, 3};
    // Sample 30 belongs to the result because the right neighbour is the first x beyond the range,
    // even when the range ends exactly on 20.
    QTest::newRow("range ends on samples")
        << x3 << y3 << 0.5 << 10.0 << 20.0 << 800.0 << Doubles{10, 20, 30} << Doubles{1, 2, 3};
    QTest::newRow("1000 points on 800 pixels are shown as they are")
        << ramp(1000) << ramp(1000) << 0.5 << 0.0 << 999.0 << 800.0 << ramp(1000) << ramp(1000);
    QTest::newRow("minimum before maximum") << Doubles{0, 1, 2, 3} << Doubles{5, 9, 1, 3} << 0.5 << 0.0 << 3.0
                                            << 1.0 << Doubles{0, 1, 2, 3} << Doubles{5, 9, 1, 3};
    QTest::newRow("maximum before minimum") << Doubles{0, 1, 2, 3} << Doubles{9, 5, 3, 1} << 0.5 << 0.0 << 3.0
                                            << 1.0 << Doubles{0, 1, 2, 3} << Doubles{9, 5, 3, 1};
    QTest::newRow("first occurrence of a repeated extreme wins")
        << Doubles{0, 1, 2, 3} << Doubles{2, 2, 7, 7} << 0.5 << 0.0 << 3.0 << 0.5 << Doubles{0, 2}
        << Doubles{2, 7};
    QTest::newRow("one point per bucket is doubled, maximum first")
        << Doubles{0, 1} << Doubles{4, 6} << 0.5 << 0.0 << 1.0 << 1.0 << Doubles{0, 0, 1, 1}
        << Doubles{4, 4, 6, 6};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a bucket of missing values is a break, not a point at x 0")
        << Doubles{0, 1, 2, 3} << Doubles{nan, nan, 1, 2} << 0.5 << 0.0 << 3.0 << 1.0 << Doubles{0, 2, 3}
        << Doubles{nan, 1, 2};
    // The first bucket is nan, 5, so its break precedes its only point; the second is 1, nan, so
    // the break follows.
    QTest::newRow("missing values never win and stay breaks")
        << Doubles{0, 1, 2, 3} << Doubles{nan, 5, 1, nan} << 0.5 << 0.0 << 3.0 << 1.0 << Doubles{0, 1, 2, 3}
        << Doubles{nan, 5, 1, nan};
    // The maximum is sample 0 and the minimum sample 2, so the break at 1 falls between them.
    // Sample 3 is no extreme and disappears.
    QTest::newRow("a break between the extremes of a bucket")
        << Doubles{0, 1, 2, 3} << Doubles{5, nan, 1, 3} << 0.5 << 0.0 << 3.0 << 0.5 << Doubles{0, 1, 2}
        << Doubles{5, nan, 1};
    // Eight samples on two pixels make four buckets of two. The second and third are all missing
    // and share the break at x 2.
    QTest::newRow("a run of missing buckets is one break")
        << ramp(8) << Doubles{1, 2, nan, nan, nan, nan, 3, 4} << 0.5 << 0.0 << 7.0 << 2.0
        << Doubles{0, 1, 2, 6, 7} << Doubles{1, 2, nan, 3, 4};
    // 3 / 2e-300 points per bucket is far beyond the range of an int; the row expects the whole
    // window as one bucket, with minimum 1 and maximum 3.
    QTest::newRow("a vanishing width makes one bucket")
        << x3 << y3 << 0.5 << 0.0 << 100.0 << 1e-300 << Doubles{10, 30} << Doubles{1, 3};
    QTest::newRow("width 0 shows the window") << x3 << y3 << 0.5 << 0.0 << 100.0 << 0.0 << x3 << y3;
    QTest::newRow("negative width shows the window") << x3 << y3 << 0.5 << 0.0 << 100.0 << -5.0 << x3 << y3;
}

void TestPlotData::filter()
{
    QFETCH(Doubles, x);
    QFETCH(Doubles, y);
    QFETCH(double, resolution);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, width);
    QFETCH(Doubles, expectedX);
    QFETCH(Doubles, expectedY);

    PlotData data(x, y, resolution);
    data.filter(xMin, xMax, width);
    QCOMPARE(data.xData(), expectedX);
    QStringList shown;
    // The text serves the failure message only. The y values go through sameValues() because NaN
    // never equals itself.
    for (double v : data.yData())
        shown << QString::number(v);
    QVERIFY2(sameValues(data.yData(), expectedY), qPrintable(shown.join(' ')));
    QCOMPARE(data.size(), size_t(expectedX.size()));
    QCOMPARE(data.xDataUnfiltered(), x);
}

// 3,300 window points on 800 pixels: two points per bucket, 1,650 buckets;
// one point more does not make another bucket and is not shown.
void TestPlotData::envelopeKeepsEveryBucketsExtremes()
{
    for (int n : {3300, 3301}) {
        Doubles x = ramp(n), y(n);
        QRandomGenerator random(n);
        for (double& v : y)
            v = random.bounded(1000.0);
        PlotData data(x, y, 0.5);
        // The range passes both ends of the series, so the window is exactly the n samples with no
        // neighbours to add.
        data.filter(-1.0, n + 1.0, 800);
        QCOMPARE(data.size(), size_t(3300));
        for (int b = 0; b < 1650; ++b) {
            // Bucket b holds samples 2b and 2b + 1, and its two output points stand at the same
            // two places.
            const auto first = y.cbegin() + 2 * b;
            const auto low = std::min_element(first, first + 2);
            const auto high = std::max_element(first, first + 2);
            const double lowX = x[int(low - y.cbegin())], highX = x[int(high - y.cbegin())];
            QCOMPARE(data.x(2 * b), qMin(lowX, highX) == lowX && lowX != highX ? lowX : highX);
            QVERIFY(data.x(2 * b) <= data.x(2 * b + 1));
            QCOMPARE(qMin(data.y(2 * b), data.y(2 * b + 1)), *low);
            QCOMPARE(qMax(data.y(2 * b), data.y(2 * b + 1)), *high);
        }
        // With 3,301 samples the left-over one has x 3300 and must not appear.
        QVERIFY(data.x(3299) < 3300);
    }

    // A million samples zoomed to a tenth: about four points per column
    // (100,002 window points, 62 per bucket, 1,612 buckets).
    Doubles big = ramp(1000000);
    PlotData data(big, big, 0.5);
    // The range holds 100,001 samples and its right neighbour is one more. 1,612 buckets of 62 use
    // 99,944 of them; the last 58 are not shown.
    data.filter(0, 100000, 800);
    QCOMPARE(data.size(), size_t(2 * 1612));
}

// Buckets of hundreds of samples and more read the pyramid: random ranges
// and widths over series with noise, plateaus (ties), missing values and
// values beyond +-1e307 give exactly the plain pass's points.
void TestPlotData::largeBucketsMatchAPlainPass_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("noise") << "noise";
    QTest::newRow("plateaus") << "plateaus";
    QTest::newRow("missing runs") << "missing";
    QTest::newRow("huge and infinite values") << "huge";
    QTest::newRow("repeated x") << "repeated";
}

void TestPlotData::largeBucketsMatchAPlainPass()
{
    QFETCH(QString, kind);
    const int n = 150000;
    // The trials below go on drawing from this generator, so a change to how a series is filled
    // also changes the ranges tested.
    QRandomGenerator random(uint(qHash(kind)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Doubles x(n), y(n);
    for (int i = 0; i < n; ++i) {
        // i / 3 is an integer division: three samples in a row share one x, which exercises the
        // order of extremes at equal x.
        x[i] = kind == "repeated" ? i / 3 : i * 0.5;
        y[i] = random.bounded(100.0);
        if (kind == "plateaus")
            y[i] = (i / 700) % 5;
        if (kind == "missing" && (i / 900) % 4 == 1)
            y[i] = nan;
        if (kind == "huge" && random.bounded(50) == 0)
            y[i] = random.bounded(2) ? (random.bounded(2) ? inf : 2e307) : -(random.bounded(2) ? inf : 2e307);
    }
    // Whole blocks of missing or huge values, and a last short block.
    for (int i = 64 * 40; i < 64 * 43; ++i)
        y[i] = kind == "huge" ? inf : (kind == "missing" ? nan : y[i]);
    PlotData data(x, y, 0.5);
    for (int trial = 0; trial < 40; ++trial) {
        // The range starts between 5 percent of the last x before the data and 5 percent after it,
        // so empty windows occur too. Trial 0 always reaches the end of the series.
        const double a = random.bounded(x.last() * 1.1) - x.last() * 0.05;
        const double b = trial == 0 ? x.last() + 1 : a + random.bounded(x.last());
        const double width = 1 + random.bounded(trial % 2 ? 40.0 : 600.0);
        data.filter(a, b, width);
        Doubles expectedX, expectedY;
        plainFilter(x, y, a, b, width, expectedX, expectedY);
        const QString where = QString("%1 .. %2 on %3 pixels").arg(a).arg(b).arg(width);
        QVERIFY2(data.xData() == expectedX, qPrintable(where));
        QVERIFY2(sameValues(data.yData(), expectedY), qPrintable(where));
    }
    // Shows that the pyramid was really built; a plain scan inside PlotData would pass the
    // comparisons above as well.
    QVERIFY(data.envelopeMemory() > 0);
}

// The pyramid adds a quarter of a byte per sample to the sixteen of x and y,
// and nothing until a zoom out needs it.
void TestPlotData::pyramidIsASmallFractionOfTheSeries()
{
    const int n = 1000000;
    const Doubles x = ramp(n);
    PlotData data(x, x, 0.5);
    // About 1,003 points on 1,600 half-pixel columns need no buckets, so nothing may be allocated
    // yet.
    data.filter(1000, 2000, 800);
    QCOMPARE(data.envelopeMemory(), qint64(0));
    data.filter(0, n, 800);
    QVERIFY(data.envelopeMemory() > 0);
    // The limit is 266,666 bytes for a million samples, a little above the 250,000 that a quarter
    // of a byte each comes to.
    QVERIFY2(data.envelopeMemory() <= qint64(n) * 16 / 60,
             qPrintable(QString::number(data.envelopeMemory())));
    // Equal addresses show that the series shares the caller's x values and holds no copy of them.
    QCOMPARE(data.xDataUnfiltered().constData(), x.constData());
}

void TestPlotData::boundingRect_data()
{
    QTest::addColumn<Doubles>("x");
    QTest::addColumn<Doubles>("y");
    QTest::addColumn<QRectF>("expected");
    // The negative size makes the rectangle invalid, which tells an empty series from a single
    // point with size 0.
    QTest::newRow("empty") << Doubles{} << Doubles{} << QRectF(1.0, 1.0, -2.0, -2.0);
    QTest::newRow("one point") << Doubles{3} << Doubles{-2} << QRectF(3, -2, 0, 0);
    QTest::newRow("spans x and y") << Doubles{1, 2, 5} << Doubles{4, -1, 2} << QRectF(1, -1, 4, 5);
    QTest::newRow("unequal counts use the shorter")
        << Doubles{1, 2, 50} << Doubles{4, -1} << QRectF(1, -1, 1, 5);
}

void TestPlotData::boundingRect()
{
    QFETCH(Doubles, x);
    QFETCH(Doubles, y);
    QFETCH(QRectF, expected);
    PlotData data(x, y, 0.5);
    QCOMPARE(data.boundingRect(), expected);
    // Zooming never shrinks the autoscaled extent.
    data.filter(1.5, 1.6, 800);
    QCOMPARE(data.boundingRect(), expected);
}

void TestPlotData::yValueAt_data()
{
    QTest::addColumn<Doubles>("x");
    QTest::addColumn<Doubles>("y");
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("expected");
    const Doubles x{0, 10, 20}, y{1, 3, -1};
    QTest::newRow("empty series") << Doubles{} << Doubles{} << 5.0 << 0.0;
    QTest::newRow("left of the first point") << x << y << -5.0 << 1.0;
    QTest::newRow("at the first point") << x << y << 0.0 << 1.0;
    QTest::newRow("right of the last point") << x << y << 25.0 << -1.0;
    QTest::newRow("at the last point") << x << y << 20.0 << -1.0;
    QTest::newRow("inside the first segment") << x << y << 5.0 << 2.0;
    QTest::newRow("inside the second segment") << x << y << 15.0 << 1.0;
    QTest::newRow("on an inner point") << x << y << 10.0 << 3.0;
    // At x 5 the first segment that ends there answers, with y 2; the segment from 5 to 5 must not
    // lead to a division by zero.
    QTest::newRow("segment of zero width") << Doubles{0, 5, 5, 10} << Doubles{0, 2, 8, 0} << 5.0 << 2.0;
}

void TestPlotData::yValueAt()
{
    QFETCH(Doubles, x);
    QFETCH(Doubles, y);
    QFETCH(double, at);
    QFETCH(double, expected);
    PlotData data(x, y, 0.5);
    QCOMPARE(data.yValueAt(at), expected);
}

void TestPlotData::yValueAtSearchesBackwardFromLastSegment()
{
    PlotData data(ramp(100), ramp(100), 0.5);
    QCOMPARE(data.yValueAt(80.5), 80.5);
    // The lookup at 80.5 left a later segment remembered, so a search that only went forward would
    // miss this one.
    QCOMPARE(data.yValueAt(20.25), 20.25);
    QCOMPARE(data.yValueAt(20.75), 20.75);
    // The displayed series shrinks below the remembered segment.
    data.filter(0, 3, 800);
    // Five points are left, 0 to 4, so a segment remembered near 20 would be read past the end.
    QCOMPARE(data.yValueAt(2.5), 2.5);
}

// A series not calculated yet is shorter than its time line.
void TestPlotData::shortYSeriesIsReadOnlyAsFarAsItGoes()
{
    PlotData data(ramp(10), Doubles{}, 0.5);
    data.filter(0, 9, 800);
    QCOMPARE(data.size(), size_t(0));
    QCOMPARE(data.yValueAt(3), 0.0);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
CORVANE_TEST_MAIN(TestPlotData)
#include "tst_plotdata.moc"
