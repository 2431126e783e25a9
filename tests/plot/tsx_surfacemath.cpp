#include "SurfaceMath.h"
#include "TestMain.h"

#include <cmath>

namespace
{
QVector<QDateTime> steps(int count, int seconds)
{
    const QDateTime start(QDate(2024, 6, 1), QTime(0, 0));
    QVector<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times.append(start.addSecs(qint64(i) * seconds));
    return times;
}

// Row r, sample i: r * 1000 + i, so every point tells where it came from.
QVector<QVector<double>> tagged(int rows, int samples)
{
    QVector<QVector<double>> series(rows);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < samples; ++i)
            series[r].append(r * 1000.0 + i);
    return series;
}
} // namespace

Q_DECLARE_METATYPE(SurfaceMath::Rings)

// The surfaces' arithmetic without a GL widget: time columns thinned to the
// widget's width, the two point grids, the default scales, the colour map
// and the time labels.
class TestSurfaceMath : public QObject
{
    Q_OBJECT

private slots:
    void thinning_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("columns");
        QTest::addRow("long record, 1000 px") << 100000 << 1000 << 100 << 1000;
        QTest::addRow("fewer samples than twice the width") << 1500 << 1000 << 1 << 1500;
        QTest::addRow("tail dropped") << 2999 << 1000 << 2 << 1499;
        QTest::addRow("a year of ten minutes, 1200 px") << 52560 << 1200 << 43 << 1222;
        QTest::addRow("widget not laid out") << 500 << 0 << 500 << 1;
        QTest::addRow("negative width") << 10 << -5 << 10 << 1;
        QTest::addRow("one sample") << 1 << 800 << 1 << 1;
        QTest::addRow("no samples") << 0 << 800 << 1 << 0;
    }
    void thinning()
    {
        QFETCH(int, samples);
        QFETCH(int, width);
        QFETCH(int, step);
        QFETCH(int, columns);
        QCOMPARE(SurfaceMath::thinningStep(samples, width), step);
        const QVector<QDateTime> times = steps(samples, 600);
        const QVector<double> x = SurfaceMath::columnTimes(times, width);
        QCOMPARE(x.size(), columns);
        for (int j = 0; j < x.size(); ++j)
            QCOMPARE(x.at(j), 600.0 * j * step);
        QVERIFY(columns < 2 * qMax(1, width) || step == 1);
    }

    // Column times are real seconds between the samples' date-times, so a
    // gap in the record stays a gap on the time axis.
    void columnTimesFollowTheDates()
    {
        QVector<QDateTime> times = steps(4, 600);
        times[3] = times[2].addSecs(86400);
        QCOMPARE(SurfaceMath::columnTimes(times, 100), (QVector<double>{0, 600, 1200, 87600}));
        // The samples' own time line (seconds from the file's first
        // measurement, here 300 s before them) gives the same columns; one
        // of another length is not theirs and is passed over.
        QCOMPARE(SurfaceMath::columnTimes(times, 100, {300, 900, 1500, 87900}),
                 (QVector<double>{0, 600, 1200, 87600}));
        QCOMPARE(SurfaceMath::columnTimes(times, 100, {300, 900}), (QVector<double>{0, 600, 1200, 87600}));
    }

    void fluxDensityGrid()
    {
        const QVector<QDateTime> times = steps(30, 600);
        // The mean row beyond the positions is not drawn.
        const SurfaceMath::Grid grid =
            SurfaceMath::fluxDensityGrid(times, {0.5, 1.5, 2.5}, tagged(4, 30), 3, 10);
        QCOMPARE(grid.columns, 10);
        QCOMPARE(grid.rows, 3);
        QCOMPARE(grid.y, (QVector<double>{0.5, 1.5, 2.5}));
        QCOMPARE(grid.x.at(4), 4 * 3 * 600.0);
        QCOMPARE(grid.zAt(4, 2), 2000.0 + 12);
        QCOMPARE(grid.zAt(9, 0), 27.0);
        QCOMPARE(grid.zMin(), 0.0);
        QCOMPARE(grid.zMax(), 2027.0);
    }

    // Series not calculated yet (shorter than the time line), missing
    // depths, no positions or no samples: an empty surface, never a read
    // past a row's end.
    void fluxDensityGridEmpty_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("seriesLength");
        QTest::addColumn<int>("depths");
        QTest::addColumn<int>("positions");
        QTest::addRow("no samples") << 0 << 0 << 3 << 3;
        QTest::addRow("no positions") << 20 << 20 << 0 << 0;
        QTest::addRow("series not calculated") << 20 << 0 << 3 << 3;
        QTest::addRow("series shorter") << 20 << 19 << 3 << 3;
        QTest::addRow("fewer depths") << 20 << 20 << 2 << 3;
    }
    void fluxDensityGridEmpty()
    {
        QFETCH(int, samples);
        QFETCH(int, seriesLength);
        QFETCH(int, depths);
        QFETCH(int, positions);
        QList<double> depthList;
        for (int p = 0; p < depths; ++p)
            depthList << p + 0.5;
        const SurfaceMath::Grid grid = SurfaceMath::fluxDensityGrid(steps(samples, 600), depthList,
                                                                    tagged(3, seriesLength), positions, 800);
        QVERIFY(grid.isEmpty());
        QCOMPARE(grid.zMin(), 0.0);
    }

    // Positions from the bark at i * d + f; rows deepest first; the grid's
    // depths run from the sapwood boundary outwards to the bark.
    void ringDepths_data()
    {
        QTest::addColumn<SurfaceMath::Rings>("rings");
        QTest::addColumn<QVector<double>>("depths");
        // Depths 0.5, 1.5, 2.5 (rows 2, 1, 0), sapwood 4: all inside.
        QTest::addRow("all inside") << SurfaceMath::Rings{3, 1.0, 0.5, 4.0, false}
                                    << QVector<double>{4.0, 3.0, 3.0, 2.0, 2.0, 1.0, 1.0, 0.0};
        // Sapwood 2.5: the deepest position lies on the boundary and is left out.
        QTest::addRow("deepest on the boundary")
            << SurfaceMath::Rings{3, 1.0, 0.5, 2.5, false} << QVector<double>{2.5, 2.0, 2.0, 1.0, 1.0, 0.0};
        // Sapwood 1.8: the middle ring's inner bound is held at the boundary.
        QTest::addRow("ring cut by the boundary")
            << SurfaceMath::Rings{3, 1.0, 0.5, 1.8, false} << QVector<double>{1.8, 1.8, 1.8, 1.0, 1.0, 0.0};
        QTest::addRow("one position")
            << SurfaceMath::Rings{1, 1.5, 0.75, 3.0, false} << QVector<double>{3.0, 1.5, 1.5, 0.0};
        QTest::addRow("none inside") << SurfaceMath::Rings{3, 1.0, 0.5, 0.5, false} << QVector<double>{};
        QTest::addRow("no positions") << SurfaceMath::Rings{0, 1.0, 0.5, 4.0, false} << QVector<double>{};
    }
    void ringDepths()
    {
        QFETCH(SurfaceMath::Rings, rings);
        QFETCH(QVector<double>, depths);
        QCOMPARE(SurfaceMath::ringDepths(rings), depths);
    }

    // Each ring a flat band of its rate, the surface falling to 0 at the
    // sapwood boundary (linear decrease) or staying at the deepest rate.
    void flowRateGrid_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QVector<double>>("column");
        // Rows 0..2 hold r * 1000 + sample; sample 3 (column 1 at step 3).
        QTest::addRow("linear decrease") << false << QVector<double>{0, 1003, 1003, 1003, 2003, 2003};
        QTest::addRow("hold value") << true << QVector<double>{1003, 1003, 1003, 1003, 2003, 2003};
    }
    void flowRateGrid()
    {
        QFETCH(bool, hold);
        QFETCH(QVector<double>, column);
        const SurfaceMath::Rings rings{3, 1.0, 0.5, 2.5, hold};
        // Ten extra rows beyond the positions (totals) are not drawn.
        const SurfaceMath::Grid grid = SurfaceMath::flowRateGrid(steps(30, 600), tagged(10, 30), rings, 10);
        QCOMPARE(grid.columns, 10);
        QCOMPARE(grid.rows, 6);
        QCOMPARE(grid.y, (QVector<double>{2.5, 2.0, 2.0, 1.0, 1.0, 0.0}));
        QVector<double> z;
        for (int r = 0; r < grid.rows; ++r)
            z << grid.zAt(1, r);
        QCOMPARE(z, column);
    }

    void flowRateGridEmpty()
    {
        QVERIFY(SurfaceMath::flowRateGrid(steps(30, 600), tagged(3, 30), {3, 1.0, 0.5, 0.4, false}, 10)
                    .isEmpty());
        QVERIFY(SurfaceMath::flowRateGrid({}, tagged(3, 0), {3, 1.0, 0.5, 4.0, false}, 10).isEmpty());
        QVERIFY(SurfaceMath::flowRateGrid(steps(30, 600), tagged(3, 10), {3, 1.0, 0.5, 4.0, false}, 10)
                    .isEmpty());
    }

    void baseScale_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("depths");
        QTest::addColumn<double>("zMin");
        QTest::addColumn<double>("zMax");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addRow("a day, four depths") << 86400.0 << 4 << -2.0 << 10.0 << 64800.0 << 10800.0;
        QTest::addRow("equal values") << 86400.0 << 4 << 5.0 << 5.0 << 64800.0 << 129600.0;
        QTest::addRow("single column") << 0.0 << 3 << 0.0 << 3.0 << 1.0 << 0.5;
        QTest::addRow("no depths") << 100.0 << 0 << 0.0 << 1.0 << 300.0 << 150.0;
    }
    void baseScale()
    {
        QFETCH(double, span);
        QFETCH(int, depths);
        QFETCH(double, zMin);
        QFETCH(double, zMax);
        QFETCH(double, y);
        QFETCH(double, z);
        double scale[3] = {0, 0, 0};
        SurfaceMath::baseScale(span, depths, zMin, zMax, scale);
        QCOMPARE(scale[0], 3.0);
        QCOMPARE(scale[1], y);
        QCOMPARE(scale[2], z);
    }

    void colour_data()
    {
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("zMin");
        QTest::addColumn<double>("zMax");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addRow("zmin green") << -4.0 << -4.0 << 10.0 << 0.0 << 1.0 << 0.0;
        QTest::addRow("half way to zmin") << -2.0 << -4.0 << 10.0 << 0.5 << 1.0 << 0.0;
        QTest::addRow("zero yellow") << 0.0 << -4.0 << 10.0 << 1.0 << 1.0 << 0.0;
        QTest::addRow("quarter orange") << 2.5 << -4.0 << 10.0 << 1.0 << 0.5 << 0.0;
        QTest::addRow("half zmax red") << 5.0 << -4.0 << 10.0 << 1.0 << 0.0 << 0.0;
        QTest::addRow("three quarters pink") << 7.5 << -4.0 << 10.0 << 1.0 << 0.5 << 0.5;
        QTest::addRow("zmax white") << 10.0 << -4.0 << 10.0 << 1.0 << 1.0 << 1.0;
        QTest::addRow("zero when zmax is 0") << 0.0 << -3.0 << 0.0 << 1.0 << 1.0 << 0.0;
        QTest::addRow("all zero") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0;
        QTest::addRow("beyond zmax held white") << 20.0 << 0.0 << 10.0 << 1.0 << 1.0 << 1.0;
        QTest::addRow("below zmin held green") << -8.0 << -4.0 << 10.0 << 0.0 << 1.0 << 0.0;
    }
    void colour()
    {
        QFETCH(double, z);
        QFETCH(double, zMin);
        QFETCH(double, zMax);
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        const SurfaceMath::Rgb c = SurfaceMath::colour(z, zMin, zMax);
        QCOMPARE(c.r, r);
        QCOMPARE(c.g, g);
        QCOMPARE(c.b, b);
    }

    // Short date, a blank and short time of the system locale, one line,
    // of the instant the value stands for to the millisecond.
    void timeLabel_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::addRow("origin") << 0.0 << "01/06/2024 00:00";
        QTest::addRow("a day and an hour") << 90000.0 << "02/06/2024 01:00";
        QTest::addRow("just before a minute") << 59.9 << "01/06/2024 00:00";
        QTest::addRow("before the origin") << -3600.0 << "31/05/2024 23:00";
        QTest::addRow("half a second before an hour") << -3600.5 << "31/05/2024 22:59";
    }
    void timeLabel()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(SurfaceMath::timeLabel(QDateTime(QDate(2024, 6, 1), QTime(0, 0)), value, TimeLineClock()),
                 label);
    }
};

CORVANE_TEST_MAIN(TestSurfaceMath)
#include "tsx_surfacemath.moc"
