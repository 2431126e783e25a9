/*
 * Builds small graphs over CSV fixtures and checks how curves merged into one root become a single
 * series with times, values and seconds on a shared axis. The fixtures are loaded once into a
 * shared file list, so curves find their data by path and a name not loaded there acts as a
 * missing file. A typical test links curves by id, adds filters, assembles the root and compares
 * the series and the ranges written back to the curves. Origin and offset carry over between
 * calls, so call order decides which series sets the axis.
 */
#include "File.h"
#include "Files.h"
#include "TestMain.h"
#include "VisualizeCurveAssembly.h"
#include "VisualizeGraph.h"

namespace
{
// Fixture files of one day, 03/04/2021: "root" hourly 10:00 to 16:00 with the
// values 10 to 16, "inner" 12:00 to 14:00 (112 to 114), "before" 07:00 and
// 08:00 (7, 8), "after" 18:00 and 19:00 (18, 19), "late" every minute from
// 10:30 (-1, -2, -3).
QStringList pathOf(const QString& name)
{
    return {testDataPath("visualise_" + name + ".csv"), "Battery", "B (V)"};
}

QDateTime at(int h, int m = 0)
{
    return QDateTime(QDate(2021, 4, 3), QTime(h, m));
}

QStringList hhmm(const QVector<QDateTime>& t)
{
    QStringList result;
    for (const QDateTime& d : t)
        result << d.toString("hh:mm");
    return result;
}

// A graph whose first curve is the root; the others are merged into it.
struct Graph {
    VisualizeGraph graph{"g"};
    VisualizeGraphCurve* root;
    explicit Graph(const QStringList& merged = {}, const QString& rootName = "root")
    {
        // The root must be added first: the filter tests name it by id 1 and the first merged
        // curve by id 2, and merges() treats the curves from index 1 on as merged.
        root = graph.addCurve(pathOf(rootName));
        for (const QString& name : merged)
            mergeInto(graph.addCurve(pathOf(name)), root->id);
    }
    static void mergeInto(VisualizeGraphCurve* curve, int id)
    {
        // The link is a flag plus an id, not a pointer, so a test can also point it at an absent
        // curve or at the curve itself.
        curve->mergedWith = true;
        curve->mergedWithId = id;
    }
    bool assemble(VisualizeCurveSeries* series)
    {
        // A null origin marks an axis not yet set, so each call here lets the root place itself.
        // Tests of a shared axis call the assembly directly and keep their own origin and offset.
        QDateTime origin;
        double offset = 0;
        return VisualizeCurveAssembly::assemble(&graph, root, &origin, &offset, series);
    }
};
} // namespace

class TestVisualiseAssembly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // "gone" is not in this list, which is what makes it a missing file in the tests below. A
        // failure here stops the run before any test function starts.
        for (const char* name : {"root", "inner", "before", "after", "late"}) {
            File* file = Files::instance()->add(pathOf(name).first());
            QVERIFY2(file && file->load(), name);
        }
    }

    // The first series loaded sets the origin and the offset; every series
    // then lies at offset + seconds from the origin.
    void graphTimeAxis()
    {
        Graph g;
        VisualizeCurveSeries own;
        QVERIFY(VisualizeCurveAssembly::fetch(g.root->path, &own));
        QDateTime origin;
        double offset = 0;
        VisualizeCurveSeries series;
        QVERIFY(VisualizeCurveAssembly::assemble(&g.graph, g.root, &origin, &offset, &series));
        QCOMPARE(origin, at(10));
        QCOMPARE(offset, own.seconds.first());
        QCOMPARE(series.seconds, own.seconds);

        // An axis set up by an earlier series: a series starting at the origin
        // is moved onto the offset, one starting later by its distance.
        origin = at(10);
        offset = 3600;
        QVERIFY(VisualizeCurveAssembly::assemble(&g.graph, g.root, &origin, &offset, &series));
        // The root starts at the origin, so its hourly samples lie at 3600 + 0, 3600 + 3600 and
        // 3600 + 7200.
        QCOMPARE(series.seconds.mid(0, 3), QVector<double>({3600, 7200, 10800}));
        VisualizeGraphCurve* late = g.graph.addCurve(pathOf("late"));
        QVERIFY(VisualizeCurveAssembly::assemble(&g.graph, late, &origin, &offset, &series));
        // "late" starts at 10:30, 1800 s after the origin: 3600 + 1800 = 5400, then steps of 60 s.
        QCOMPARE(series.seconds, QVector<double>({5400, 5460, 5520}));
        QCOMPARE(origin, at(10));
        QCOMPARE(offset, 3600.0);
    }

    // Merged series are placed before, after or inside the series joined so
    // far, in the order of the curve list; nothing is sorted.
    void merges_data()
    {
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("before") << QStringList{"before"}
                                << QStringList{"07:00", "08:00", "10:00", "11:00", "12:00",
                                               "13:00", "14:00", "15:00", "16:00"}
                                << QVector<double>{7, 8, 10, 11, 12, 13, 14, 15, 16};
        QTest::newRow("after") << QStringList{"after"}
                               << QStringList{"10:00", "11:00", "12:00", "13:00", "14:00",
                                              "15:00", "16:00", "18:00", "19:00"}
                               << QVector<double>{10, 11, 12, 13, 14, 15, 16, 18, 19};
        // The inner series goes in whole after 11:00, ahead of the root's own 12:00. Times
        // therefore step back from 14:00 to 12:00, and both samples of a repeated hour stay.
        QTest::newRow("inside") << QStringList{"inner"}
                                << QStringList{"10:00", "11:00", "12:00", "13:00", "14:00",
                                               "12:00", "13:00", "14:00", "15:00", "16:00"}
                                << QVector<double>{10, 11, 112, 113, 114, 12, 13, 14, 15, 16};
        QTest::newRow("after, then before")
            << QStringList{"after", "before"}
            << QStringList{"07:00", "08:00", "10:00", "11:00", "12:00", "13:00",
                           "14:00", "15:00", "16:00", "18:00", "19:00"}
            << QVector<double>{7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19};
        // The missing curve comes first in the list, so the join has to carry on past it to reach
        // "before".
        QTest::newRow("a missing file is skipped")
            << QStringList{"gone", "before"}
            << QStringList{"07:00", "08:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"}
            << QVector<double>{7, 8, 10, 11, 12, 13, 14, 15, 16};
    }

    void merges()
    {
        QFETCH(QStringList, merged);
        QFETCH(QStringList, times);
        QFETCH(QVector<double>, values);
        Graph g(merged);
        VisualizeCurveSeries series;
        QVERIFY(g.assemble(&series));
        QCOMPARE(hhmm(series.dateTimes), times);
        QCOMPARE(series.values, values);
        // Seconds must follow the times across each join, backwards too: in the "inside" row the
        // sample at index 5 (12:00) lies 7200 s after the first, while the one before it lies
        // 14400 s after.
        for (int i = 0; i < series.size(); ++i)
            QCOMPARE(series.seconds[i], series.seconds[0] + series.dateTimes[0].secsTo(series.dateTimes[i]));
        QCOMPARE(g.root->dataBeginDateTime, series.dateTimes.first());
        QCOMPARE(g.root->dataEndDateTime, series.dateTimes.last());
        // The joined range belongs to the root alone; a merged curve's own range stays null.
        for (int i = 1; i < g.graph.curves.size(); ++i)
            QVERIFY(g.graph.curveWithIndex(i)->dataBeginDateTime.isNull());
    }

    // Filters run on the joined series when they name the root, once.
    void filtersNamingTheRoot_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QVector<double>>("values");
        // Naming both curves must add 1 once, so 7 becomes 8; running the filter for each id would
        // give 9.
        QTest::newRow("root and merged")
            << QList<int>{1, 2} << QVector<double>{8, 9, 11, 12, 13, 14, 15, 16, 17};
        QTest::newRow("merged only") << QList<int>{2} << QVector<double>{7, 8, 10, 11, 12, 13, 14, 15, 16};
        QTest::newRow("another curve") << QList<int>{3} << QVector<double>{7, 8, 10, 11, 12, 13, 14, 15, 16};
    }

    void filtersNamingTheRoot()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QVector<double>, values);
        Graph g({"before"});
        VisualizeDataFilter* add = g.graph.addDataFilter();
        add->type = VisualizeDataFilterType::LinearTransform;
        add->linearTransformOffset = 1;
        add->curveIds = ids;
        VisualizeCurveSeries series;
        QVERIFY(g.assemble(&series));
        QCOMPARE(series.values, values);
    }

    void filtersThatRemoveEverything()
    {
        Graph g;
        // A filter left at its defaults is a removal with null bounds, which leave the range open,
        // so it takes every sample.
        g.graph.addDataFilter()->curveIds = {1};
        VisualizeCurveSeries series;
        // A series emptied by filters still counts as assembled; false is for a root without a
        // series.
        QVERIFY(g.assemble(&series));
        QVERIFY(series.isEmpty() && series.seconds.isEmpty() && series.values.isEmpty());
        QVERIFY(g.root->dataBeginDateTime.isNull() && g.root->dataEndDateTime.isNull());
    }

    // Filters change the assembled series, never the graph's stored filters.
    void filtersRunInListOrderOnTheRange()
    {
        Graph g;
        VisualizeDataFilter* remove = g.graph.addDataFilter();
        remove->curveIds = {1};
        remove->beginDateTime = at(11);
        remove->endDateTime = at(12);
        VisualizeDataFilter* cumulate = g.graph.addDataFilter();
        cumulate->type = VisualizeDataFilterType::Cumulate;
        cumulate->curveIds = {1};
        VisualizeCurveSeries series;
        QVERIFY(g.assemble(&series));
        QCOMPARE(hhmm(series.dateTimes), QStringList({"10:00", "13:00", "14:00", "15:00", "16:00"}));
        // Removal takes 11:00 and 12:00, both bounds included, before the sums run: 10, 10 + 13 =
        // 23, 23 + 14 = 37. Cumulating first would leave 46 at 13:00.
        QCOMPARE(series.values, QVector<double>({10, 23, 37, 52, 68}));
        QCOMPARE(remove->beginDateTime, at(11));
        QCOMPARE(g.root->dataBeginDateTime, at(10));
    }

    // A root whose file left the project: no samples, a null range, false;
    // the other curves keep theirs.
    void missingRootSeries()
    {
        Graph g({}, "gone");
        VisualizeGraphCurve* other = g.graph.addCurve(pathOf("after"));
        QDateTime origin;
        double offset = 0;
        VisualizeCurveSeries series;
        // This call fills the series and sets the axis to 18:00, so the failing call below has old
        // samples to clear and an origin it must leave alone.
        QVERIFY(VisualizeCurveAssembly::assemble(&g.graph, other, &origin, &offset, &series));
        // A stale range, planted to show that the failed assembly resets it.
        g.root->dataBeginDateTime = at(1);
        QVERIFY(!VisualizeCurveAssembly::assemble(&g.graph, g.root, &origin, &offset, &series));
        QVERIFY(series.isEmpty() && series.values.isEmpty());
        QVERIFY(g.root->dataBeginDateTime.isNull());
        QCOMPARE(other->dataBeginDateTime, at(18));
        QCOMPARE(origin, at(18));
        QVERIFY(!VisualizeCurveAssembly::assemble(&g.graph, nullptr, &origin, &offset, &series));
    }

    // Following merge links: a merged curve leads to its root; a curve merged
    // into a merged curve reaches the root but is drawn by none; a dangling
    // link and a cycle end with no root and a null range.
    void roots()
    {
        Graph g({"inner"});
        VisualizeGraphCurve* inner = g.graph.curveWithIndex(1);
        VisualizeGraphCurve* nested = g.graph.addCurve(pathOf("after"));
        // Two links now lead from this curve to the root. The root's assembly takes only curves
        // linked to it directly, so finding a root does not mean the samples are drawn there.
        Graph::mergeInto(nested, inner->id);
        QCOMPARE(VisualizeCurveAssembly::root(&g.graph, g.root), g.root);
        QCOMPARE(VisualizeCurveAssembly::root(&g.graph, inner), g.root);
        QVERIFY(!VisualizeCurveAssembly::root(nullptr, inner));
        QVERIFY(!VisualizeCurveAssembly::root(&g.graph, nullptr));
        VisualizeCurveSeries series;
        QVERIFY(g.assemble(&series));
        QVERIFY(!hhmm(series.dateTimes).contains("18:00"));

        VisualizeGraphCurve* dangling = g.graph.addCurve(pathOf("late"));
        Graph::mergeInto(dangling, 99);
        // Looking up the root is more than a query: when the links lead nowhere it also clears the
        // curve's range, which these stale values reveal.
        dangling->dataBeginDateTime = dangling->dataEndDateTime = at(1);
        QVERIFY(!VisualizeCurveAssembly::root(&g.graph, dangling));
        QVERIFY(dangling->dataBeginDateTime.isNull() && dangling->dataEndDateTime.isNull());
    }

    void mergeCycleEnds()
    {
        Graph g({"inner", "after"});
        VisualizeGraphCurve* a = g.graph.curveWithIndex(1);
        VisualizeGraphCurve* b = g.graph.curveWithIndex(2);
        // These calls overwrite the links to the root, leaving two curves that point at each
        // other. The lookup must stop by itself, and it clears the range of both although it
        // starts from one.
        Graph::mergeInto(a, b->id);
        Graph::mergeInto(b, a->id);
        a->dataBeginDateTime = b->dataBeginDateTime = at(1);
        QVERIFY(!VisualizeCurveAssembly::root(&g.graph, a));
        QVERIFY(a->dataBeginDateTime.isNull() && b->dataBeginDateTime.isNull());
        // The shortest cycle: a curve flagged as merged into itself no longer counts as a root.
        Graph::mergeInto(g.root, g.root->id);
        QVERIFY(!VisualizeCurveAssembly::root(&g.graph, g.root));
    }
};

CORVANE_TEST_MAIN(TestVisualiseAssembly)
#include "tst_visualiseassembly.moc"
