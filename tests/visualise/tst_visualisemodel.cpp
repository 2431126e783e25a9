/*
 * Checks the in-memory model of graphs, curves and data filters, and the XML text it is stored as.
 * Tests either build a model by calls and inspect it, or feed XML through parseText into a graph
 * or a whole Visualize and compare what was read. The two directions meet in the tests that write
 * a model with stream(), parse that text into a fresh object and compare again. Stored paths and
 * dates depend on the global folder and format variables, so init() sets those before each test,
 * and a test that needs others changes them before the parse they concern.
 */
#include "FontSizeRows.h"
#include "Globals.h"
#include "Preferences.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QBuffer>

namespace
{
// Parses XML held in a string as if it came from a file, and hands back parse's own verdict. It is
// a template because both a single graph and a whole Visualize are read this way. The buffer works
// on the byte array without copying it, so the array has to live until parse has returned.
template <typename T> bool parseText(T* object, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return object->parse(&buffer);
}

// Wraps one curve, given by its attributes alone, in the full nesting that a written graph has, so
// a test can leave out or spoil single attributes.
QString curveElement(const QString& attributes)
{
    return "<VisualizeGraph Name=\"g\"><VisualizeGraphCurves><VisualizeGraphCurve " + attributes +
           "></VisualizeGraphCurve></VisualizeGraphCurves></VisualizeGraph>";
}

// A graph read from a project file, curves and filters in its element.
VisualizeGraph readGraph(const QString& curvesAndFilters)
{
    VisualizeGraph graph("g");
    parseText(&graph, "<VisualizeGraph Name=\"g\">" + curvesAndFilters + "</VisualizeGraph>");
    return graph;
}

// The first argument fills both places marked %1, so curve(2) has Id 2 and a path ending in @2.
// Further attributes, such as a merge link, go in through the second argument.
QString curve(int id, const QString& more = QString())
{
    return QString("<VisualizeGraphCurve Id=\"%1\" Path=\"/d/f.csv@S@%1\" %2></VisualizeGraphCurve>")
        .arg(id)
        .arg(more);
}

// The ids are one text separated by semicolons: "2;7" makes a filter that names curves 2 and 7,
// whether or not such curves exist.
QString filterNaming(const QString& ids)
{
    return "<VisualizeDataFilter CurveIds=\"" + ids + "\"/>";
}

// Gives the ids in list order, so one comparison shows both which curves are left and how they are
// arranged.
QList<int> ids(VisualizeGraph& graph)
{
    QList<int> result;
    for (const VisualizeGraphCurve& c : graph.curves)
        result << c.id;
    return result;
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending runs once for each row, fetching its columns by name.
class TestVisualiseModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it, the project
    // folder set by roundTrip or storedPaths and the formats set by axisDatesInRecordedFormats
    // would carry over into later tests, whose expected texts rest on these values.
    void init()
    {
        g_projectFolder = "/data/proj";
        g_documentsFolder = "/home/u/Documents";
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }

    void defaults()
    {
        // The title size is taken from the preferences when the graph is built: it still reads 17
        // after the preference has changed to 12. The preferences object is shared, so a 17 left
        // there would reach graphs built by later tests.
        Preferences::instance()->graphTitleFontSize = 17;
        VisualizeGraph graph("Sap flow");
        Preferences::instance()->graphTitleFontSize = 12;
        QCOMPARE(graph.titleFontSize, 17);
        QVERIFY(graph.gridEnabled && graph.xAxisAutoScale && graph.curvesShowMerged);
        QCOMPARE(graph.lastCurveId, 0);

        // Without a title of its own a curve is called after the last item of its path, here
        // "Leaf". An empty path has no last item and must give an empty title.
        const VisualizeGraphCurve c(4, {"/d/f.csv", "Sensor", "Group", "Leaf"});
        QCOMPARE(c.title, QString("Leaf"));
        QCOMPARE(c.lineColor, QColor(0, 0, 255, 255));
        QCOMPARE(c.mergedWithId, -1);
        QVERIFY(c.visible && c.line && !c.symbol && !c.plotCurve);
        QCOMPARE(VisualizeGraphCurve(1, {}).title, QString());
    }

    // Ids: 1, 2, 3 in a new graph; after reading, the next id follows the
    // largest id that a curve, a filter or a merge link still holds.
    void curveIds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("next");
        // The first column is the graph's stored content, the second the id its next new curve
        // must get. With curves 2 and 5 the largest is 5, so 6 follows.
        QTest::newRow("new graph") << "" << 1;
        QTest::newRow("ids 2 and 5") << curve(2) + curve(5) << 6;
        QTest::newRow("removed largest id, named by nothing") << curve(2) << 3;
        // Curve 7 is gone but a filter still names it. Giving out 7 again would put the new curve
        // under that old filter, so the next id is 8.
        QTest::newRow("removed id still in a filter") << curve(2) + filterNaming("2;7") << 8;
        QTest::newRow("removed id still a merge target")
            << curve(2, "MergedWith=\"1\" MergedWithId=\"9\"") << 10;
        // The 9 counts only while MergedWith is 1. Here it is 0, so the largest id in use is the
        // curve's own 2, and 3 follows.
        QTest::newRow("unmerged curve's old target is no reference")
            << curve(2, "MergedWith=\"0\" MergedWithId=\"9\"") << 3;
    }

    void curveIds()
    {
        QFETCH(QString, stored);
        QFETCH(int, next);
        VisualizeGraph graph = readGraph(stored);
        QCOMPARE(graph.addCurve({"/d/f.csv", "S", "x"})->id, next);
        // A second curve shows that the counter moves on from the id just given, with no second
        // look at the stored content needed to tell them apart.
        QCOMPARE(graph.addCurve({"/d/f.csv", "S", "y"})->id, next + 1);
    }

    void curveIdsNeverOverflow()
    {
        // 2147483647 is the largest value of a 32-bit int, so "largest plus one" cannot be formed.
        // The id must then come from the free ones: 1 is held by a curve and 2 by a filter, which
        // leaves 3 as the lowest.
        VisualizeGraph graph = readGraph(curve(2147483647) + curve(1) + filterNaming("2"));
        QCOMPARE(graph.addCurve({"/d/f.csv"})->id, 3);
    }

    // Removing a curve removes the filters that name it alone.
    void removeCurve()
    {
        VisualizeGraph graph("g");
        VisualizeGraphCurve* a = graph.addCurve({"/d/f.csv", "a"});
        VisualizeGraphCurve* b = graph.addCurve({"/d/f.csv", "b"});
        VisualizeGraphCurve* c = graph.addCurve({"/d/f.csv", "c"});
        c->mergedWith = true;
        c->mergedWithId = b->id;
        // Curve b has id 2. The first and fourth filters name it alone and go with it; {1, 2}
        // still has curve 1 to work on, {1} is not concerned, and the empty list names no curve at
        // all, so three filters stay.
        const QList<QList<int>> lists{{2}, {1, 2}, {1}, {2}, {}};
        for (const QList<int>& l : lists)
            graph.addDataFilter()->curveIds = l;
        VisualizeDataFilter* kept = graph.dataFilter(1);

        graph.removeCurve(b);
        QCOMPARE(ids(graph), QList<int>({1, 3}));
        QCOMPARE(graph.dataFilters.size(), 3);
        // The same address as before the removal: filters that stay are not copied or rebuilt, so
        // pointers to them remain usable.
        QCOMPARE(graph.dataFilter(0), kept);
        // The removed id 2 stays in the list of a filter that is kept. That is harmless only as
        // long as no new curve is given the id 2.
        QCOMPARE(kept->curveIds, QList<int>({1, 2}));
        QCOMPARE(graph.dataFilter(1)->curveIds, QList<int>{1});
        QCOMPARE(graph.dataFilter(2)->curveIds, QList<int>{});
        QCOMPARE(graph.curveWithId(3), c);
        // A curve merged with the removed one keeps its link, which now leads to no curve. Code
        // that follows mergedWithId has to expect null from curveWithId.
        QVERIFY(c->mergedWith);
        QVERIFY(!graph.curveWithId(c->mergedWithId));

        // The curve of the other graph has id 1, just as a has here. It must be recognised by its
        // address, since going by the id would remove a. A null pointer is ignored as well.
        VisualizeGraph other("o");
        graph.removeCurve(other.addCurve({"x"}));
        graph.removeCurve(nullptr);
        QCOMPARE(graph.curves.size(), 2);
        QCOMPARE(graph.curveWithIndex(0), a);
        // Ids 1 to 3 have been given out, so the next is 4, although only two curves are left.
        QCOMPARE(graph.addCurve({"d"})->id, 4);
    }

    void movesKeepAddresses()
    {
        // Callers hold plain pointers to curves and filters, so reordering and adding must leave
        // the objects where they are and change only their places in the list.
        VisualizeGraph graph("g");
        VisualizeGraphCurve* a = graph.addCurve({"a"});
        VisualizeGraphCurve* b = graph.addCurve({"b"});
        VisualizeGraphCurve* c = graph.addCurve({"c"});
        // None of these four calls may change anything: the first curve cannot go up, the last of
        // three cannot go down, and 3 and -1 are no positions in the list.
        graph.curveMoveUp(0);
        graph.curveMoveDown(2);
        graph.curveMoveUp(3);
        graph.curveMoveDown(-1);
        QCOMPARE(ids(graph), QList<int>({1, 2, 3}));
        // Moving index 1 up turns a, b, c into b, a, c; moving index 1 down then gives b, c, a.
        graph.curveMoveUp(1);
        QCOMPARE(graph.curveWithIndex(0), b);
        QCOMPARE(graph.curveWithIndex(1), a);
        graph.curveMoveDown(1);
        QCOMPARE(graph.curveWithIndex(2), a);
        QCOMPARE(a->title, QString("a"));
        // A list that held the curves themselves would have to move them in memory while growing
        // by a hundred. The address of c must survive that.
        for (int i = 0; i < 100; ++i)
            graph.addCurve({"more"});
        QCOMPARE(graph.curveWithId(3), c);

        VisualizeDataFilter* f = graph.addDataFilter();
        VisualizeDataFilter* g = graph.addDataFilter();
        // The same rules for filters: moves past either end do nothing, and one step down swaps f
        // and g. Removing at 5 is ignored, and removing at 0 takes out g and leaves f first.
        graph.dataFilterMoveUp(0);
        graph.dataFilterMoveDown(1);
        QCOMPARE(graph.dataFilter(0), f);
        graph.dataFilterMoveDown(0);
        QCOMPARE(graph.dataFilter(0), g);
        QCOMPARE(graph.dataFilter(1), f);
        graph.removeDataFilter(5);
        graph.removeDataFilter(0);
        QCOMPARE(graph.dataFilter(0), f);
    }

    void lookupsOutsideTheListsGiveNull()
    {
        // Each list holds one item, so index 1 is the first position past its end and id 2 has not
        // been given out yet.
        Visualize visualize;
        visualize.addGraph("a");
        VisualizeGraph* graph = visualize.graph(0);
        graph->addCurve({"x"});
        graph->addDataFilter();
        QVERIFY(!visualize.graph(1));
        QVERIFY(!visualize.graph(-1));
        QVERIFY(!visualize.graph("b"));
        QVERIFY(!graph->curveWithIndex(-1));
        QVERIFY(!graph->curveWithIndex(1));
        QVERIFY(!graph->curveWithId(2));
        QVERIFY(!graph->dataFilter(1));
    }

    // Names are keys but the model takes duplicates, acting on the first.
    void graphsByName()
    {
        Visualize visualize;
        // The current index is plain data that the model does not adjust: it stays 2 through the
        // removals and even through clear(), so whoever uses it must check it against the list.
        visualize.currentGraphIndex = 2;
        visualize.addGraph("x");
        visualize.addGraph("y");
        visualize.addGraph("x");
        VisualizeGraph* second = visualize.graph(2);
        VisualizeGraph* y = visualize.graph("y");
        QCOMPARE(visualize.graph("x"), visualize.graph(0));
        // From x, y, x this takes out the first x only. What remains is y at 0 and the second x,
        // which the name now finds. An unknown name removes nothing.
        visualize.removeGraph("x");
        visualize.removeGraph("none");
        QCOMPARE(visualize.graphs.size(), 2);
        QCOMPARE(visualize.graph("x"), second);
        QCOMPARE(visualize.graph(0), y);
        visualize.clear();
        QVERIFY(visualize.graphs.isEmpty());
        QCOMPARE(visualize.currentGraphIndex, 2);
    }

    void dataRange_data()
    {
        QTest::addColumn<QList<int>>("begins"); // hours, -1 for no data
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        // Each curve's data lasts two hours from its begin. Here that is 10 to 12 and 9 to 11, so
        // the earliest start, 9, and the latest end, 12, come from different curves.
        QTest::newRow("10, none, 9") << QList<int>{10, -1, 9} << 9 << 12;
        QTest::newRow("10, none") << QList<int>{10, -1} << 10 << 12;
        QTest::newRow("none") << QList<int>{-1, -1} << -1 << -1;
        QTest::newRow("no curve") << QList<int>{} << -1 << -1;
    }

    // The earliest start and the latest end, passing over curves without data.
    void dataRange()
    {
        QFETCH(QList<int>, begins);
        QFETCH(int, begin);
        QFETCH(int, end);
        VisualizeGraph graph("g");
        for (int hour : begins) {
            VisualizeGraphCurve* c = graph.addCurve({"x"});
            // A curve given -1 keeps the null dates it was built with. Compared like ordinary
            // dates, these could win as the earliest start, so they have to be passed over.
            if (hour >= 0) {
                c->dataBeginDateTime = QDateTime(QDate(2024, 5, 1), QTime(hour, 0));
                c->dataEndDateTime = QDateTime(QDate(2024, 5, 1), QTime(hour + 2, 0));
            }
        }
        // A null result is turned into -1, the same mark that the rows use for no data.
        auto hourOf = [](const QDateTime& d) { return d.isNull() ? -1 : d.time().hour(); };
        QCOMPARE(hourOf(graph.beginDateTime()), begin);
        QCOMPARE(hourOf(graph.endDateTime()), end);
    }

    void copiesAreDeep()
    {
        VisualizeGraph graph("g");
        VisualizeGraphCurve* c = graph.addCurve({"a"});
        c->dataBeginDateTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        graph.addDataFilter()->curveIds = {1};
        // The counter is set above the only id in use to show that a copy takes it over as it is
        // and does not work it out again from the curves.
        graph.lastCurveId = 7;
        VisualizeGraph copy = graph;
        QVERIFY(copy.curveWithIndex(0) != c);
        QCOMPARE(copy.curveWithIndex(0)->dataBeginDateTime, c->dataBeginDateTime);
        QCOMPARE(copy.lastCurveId, 7);
        copy.curveWithIndex(0)->title = "changed";
        copy.dataFilter(0)->curveIds = {2};
        QCOMPARE(c->title, QString("a"));
        QCOMPARE(graph.dataFilter(0)->curveIds, QList<int>{1});
        // A title and a filter's ids now differ, so the texts cannot be equal; equal line counts
        // still show that the copy has the same elements.
        QCOMPARE(copy.stream().count('\n'), graph.stream().count('\n'));
    }

    // The element of a project with one graph of every curve attribute.
    void writtenForm()
    {
        Visualize visualize;
        visualize.currentGraphIndex = 1;
        visualize.addGraph("Sap & <flow>");
        VisualizeGraph* graph = visualize.graph(0);
        graph->title = "Title";
        graph->titleFontSize = 14;
        graph->gridEnabled = false;
        graph->xAxisLabel = "Date";
        graph->xAxisShowDOY = true;
        graph->xAxisAutoScale = false;
        graph->xAxisMinimum = QDateTime(QDate(2024, 7, 1), QTime(6, 30, 15));
        // The numbers are written with six significant digits: 1234567 becomes 1.23457e+06 and
        // 0.00001 becomes 1e-05. Digits beyond the sixth are lost on saving.
        graph->firstYAxisMinimum = -0.5;
        graph->firstYAxisMaximum = 1234567;
        graph->secondYAxisAutoScale = false;
        graph->secondYAxisMaximum = 0.00001;
        graph->curvesShowMerged = false;
        // One file lies in the project folder and one in the documents folder, so both
        // placeholders appear in the written paths.
        VisualizeGraphCurve* a = graph->addCurve({"/data/proj/f.csv", "Beech", "Sap flow", "Total"});
        VisualizeGraphCurve* b = graph->addCurve({"/home/u/Documents/g.txt", "VPD"});
        b->title = "VPD \"air\"";
        b->visible = false;
        b->mergedWith = true;
        b->mergedWithId = a->id;
        b->line = false;
        b->lineWidth = 3;
        // The colour is stored in two attributes, "#ff8000" for red, green and blue and 128 for
        // the alpha, because the colour text has no place for transparency.
        b->lineColor = QColor(255, 128, 0, 128);
        b->lineFilled = true;
        b->symbol = true;
        b->symbolType = CurveSymbolType::Diamond;
        b->symbolSize = 7;
        b->symbolColor = QColor(1, 2, 3);
        b->onSecondYAxis = true;
        VisualizeDataFilter* f = graph->addDataFilter();
        f->type = VisualizeDataFilterType::Sum;
        f->curveIds = {1, 2};
        f->beginDateTime = QDateTime(QDate(2024, 7, 1), QTime(0, 0));
        f->endDateTime = QDateTime(QDate(2024, 7, 2), QTime(12, 0));

        // The whole text is compared, so the order of attributes, the indentation and the values
        // of members not set above are fixed too. An axis limit that was never set is written as
        // an empty text.
        const QString expected =
            "<Visualize CurrentGraphIndex=\"1\">\n"
            "  <VisualizeGraphs>\n"
            "    <VisualizeGraph Name=\"Sap &amp; &lt;flow&gt;\" Title=\"Title\" TitleFontSize=\"14\" "
            "GridEnabled=\"0\" XAxisLabel=\"Date\" XAxisShowDOY=\"1\" XAxisAutoScale=\"0\" "
            "XAxisMinimum=\"01/07/2024 06:30:15\" XAxisMaximum=\"\" XAxisTitleFontSize=\"11\" "
            "XAxisLabelsFontSize=\"10\" FirstYAxisLabel=\"\" FirstYAxisAutoScale=\"1\" "
            "FirstYAxisMinimum=\"-0.5\" "
            "FirstYAxisMaximum=\"1.23457e+06\" FirstYAxisTitleFontSize=\"11\" "
            "FirstYAxisLabelsFontSize=\"10\" "
            "SecondYAxisLabel=\"\" SecondYAxisAutoScale=\"0\" SecondYAxisMinimum=\"0\" "
            "SecondYAxisMaximum=\"1e-05\" SecondYAxisTitleFontSize=\"11\" SecondYAxisLabelsFontSize=\"10\" "
            "CurvesShowMerged=\"0\">\n"
            "      <VisualizeGraphCurves>\n"
            "        <VisualizeGraphCurve Id=\"1\" Path=\"$(PROJECTFOLDER)/f.csv@Beech@Sap flow@Total\" "
            "Title=\"Total\" Visible=\"1\" MergedWith=\"0\" MergedWithId=\"-1\" Line=\"1\" LineWidth=\"2\" "
            "LineColor=\"#0000ff\" LineColorAlpha=\"255\" LineFilled=\"0\" Symbol=\"0\" SymbolType=\"0\" "
            "SymbolSize=\"5\" SymbolColor=\"#0000ff\" SymbolColorAlpha=\"255\" OnSecondYAxis=\"0\">\n"
            "        </VisualizeGraphCurve>\n"
            "        <VisualizeGraphCurve Id=\"2\" Path=\"$(DOCUMENTSFOLDER)/g.txt@VPD\" "
            "Title=\"VPD &quot;air&quot;\" Visible=\"0\" MergedWith=\"1\" MergedWithId=\"1\" Line=\"0\" "
            "LineWidth=\"3\" LineColor=\"#ff8000\" LineColorAlpha=\"128\" LineFilled=\"1\" Symbol=\"1\" "
            "SymbolType=\"3\" SymbolSize=\"7\" SymbolColor=\"#010203\" SymbolColorAlpha=\"255\" "
            "OnSecondYAxis=\"1\">\n"
            "        </VisualizeGraphCurve>\n"
            "      </VisualizeGraphCurves>\n"
            "      <VisualizeDataFilters>\n"
            "        <VisualizeDataFilter Type=\"5\" BeginDateTime=\"01/07/2024 00:00:00\" "
            "EndDateTime=\"02/07/2024 12:00:00\" CurveIds=\"1;2\" RemoveType=\"0\" RemoveAboveValue=\"0\" "
            "RemoveBelowValue=\"0\" InterpolateType=\"0\" InterpolateAboveValue=\"0\" "
            "InterpolateBelowValue=\"0\" "
            "LinearTransformMultiplier=\"1\" LinearTransformOffset=\"0\" IntegrateTimeUnit=\"0\" "
            "IntegrateAllowNegativeValues=\"0\" SumTimeWindowSize=\"1\" SumTimeWindowUnit=\"0\" "
            "AverageTimeWindowSize=\"1\" AverageTimeWindowUnit=\"0\" MovingAverageTimeWindowSize=\"1\" "
            "MovingAverageTimeWindowUnit=\"0\"/>\n"
            "      </VisualizeDataFilters>\n"
            "    </VisualizeGraph>\n"
            "  </VisualizeGraphs>\n"
            "</Visualize>\n";
        QCOMPARE(visualize.stream(), expected);

        // With no graphs the list element is still written, and so is the index.
        Visualize empty;
        QCOMPARE(empty.stream(), QString("<Visualize CurrentGraphIndex=\"0\">\n  <VisualizeGraphs>\n"
                                         "  </VisualizeGraphs>\n</Visualize>\n"));
    }

    // Streaming what was read gives the same text, for every filter kind and
    // every curve style; transient members come back as defaults.
    void roundTrip()
    {
        Visualize visualize;
        visualize.addGraph("One");
        visualize.addGraph("Two");
        VisualizeGraph* graph = visualize.graph(1);
        for (int i = 0; i < 4; ++i) {
            VisualizeGraphCurve* c = graph->addCurve({"/data/proj/f.csv", "S", QString::number(i)});
            c->symbolType = i;
            c->lineColor = QColor(i * 60, 100, 200, 50 + i);
            // Any address that is not null will do here. The pointer and the data range belong to
            // the running program and must not come back from the stored text.
            c->plotCurve = reinterpret_cast<PlotCurve*>(this);
            c->dataBeginDateTime = QDateTime::currentDateTime();
        }
        graph->curveWithIndex(3)->mergedWith = true;
        graph->curveWithIndex(3)->mergedWithId = 2;
        // Nine filter types, 0 to 8, with the other choices cycling at different lengths: type 5
        // names curve 2 and has remove type 2 and time unit 0.
        for (int type = 0; type <= 8; ++type) {
            VisualizeDataFilter* f = graph->addDataFilter();
            f->type = type;
            f->curveIds = {type % 4 + 1};
            f->removeType = f->interpolateType = type % 3;
            f->interpolateAboveValue = type * 1.5;
            f->integrateTimeUnit = type % 5;
            f->movingAverageTimeWindowSize = 0.25 * type;
            f->beginDateTime = QDateTime(QDate(2023, 1, type + 1), QTime(type, 0, type));
        }
        const QString text = visualize.stream();

        // The folder changes between writing and reading, as when a project is moved. The
        // placeholder is read as the new folder and written again as the placeholder, which is why
        // the two texts can still be equal.
        g_projectFolder = "/elsewhere/moved";
        Visualize back;
        QVERIFY(parseText(&back, text));
        QCOMPARE(back.graphs.size(), 2);
        VisualizeGraph* read = back.graph("Two");
        QCOMPARE(read->curveWithIndex(0)->path, QStringList({"/elsewhere/moved/f.csv", "S", "0"}));
        QVERIFY(!read->curveWithIndex(0)->plotCurve);
        QVERIFY(read->curveWithIndex(0)->dataBeginDateTime.isNull());
        QCOMPARE(read->curveWithIndex(2)->lineColor, graph->curveWithIndex(2)->lineColor);
        QCOMPARE(read->dataFilters.size(), 9);
        QCOMPARE(read->lastCurveId, 4);
        // Comparing line by line makes a failure point to one line. value() gives an empty text
        // past the end, so a shorter result fails the comparison instead of stopping the program;
        // extra lines are caught by the size check afterwards.
        const QStringList lines = back.stream().split('\n'), expected = text.split('\n');
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(lines.value(i), expected.at(i));
        QCOMPARE(lines.size(), expected.size());
    }

    // Texts escape and come back; a graph's name comes back as the XML
    // reader delivers it, with the program's own escapes kept.
    void escapedTexts()
    {
        const QString text = "a & b < c \"d\"\te";
        Visualize visualize;
        visualize.addGraph(text);
        visualize.graph(0)->title = text;
        visualize.graph(0)->addCurve({"/d/f.csv", "x"})->title = text;
        Visualize back;
        QVERIFY(parseText(&back, visualize.stream()));
        QCOMPARE(back.graph(0)->title, text);
        QCOMPARE(back.graph(0)->curveWithIndex(0)->title, text);
        // The tab returns as a tab in the titles, but in the graph's name it stays as the text
        // ";tab;". A name holding a tab is thus not the same after reading.
        QCOMPARE(back.graph(0)->name, QString("a & b < c \"d\";tab;e"));
    }

    void storedPaths_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("readBack"); // under the project folder /moved
        QTest::newRow("in the project folder")
            << QStringList{"/data/proj/sub/f.csv", "S"} << "$(PROJECTFOLDER)/sub/f.csv@S"
            << QStringList{"/moved/sub/f.csv", "S"};
        // "/data/proj2" begins with the same characters as the project folder but is not inside
        // it. Comparing characters alone would write "$(PROJECTFOLDER)2/f.csv", which would break
        // once the project moved.
        QTest::newRow("sibling folder with a longer name")
            << QStringList{"/data/proj2/f.csv", "S"} << "/data/proj2/f.csv@S"
            << QStringList{"/data/proj2/f.csv", "S"};
        QTest::newRow("in the documents folder")
            << QStringList{"/home/u/Documents/f.csv", "S"} << "$(DOCUMENTSFOLDER)/f.csv@S"
            << QStringList{"/home/u/Documents/f.csv", "S"};
        // The separator is not escaped inside an item, so the two items written here come back as
        // three.
        QTest::newRow("an item holding @")
            << QStringList{"/x/f.csv", "a@b"} << "/x/f.csv@a@b" << QStringList{"/x/f.csv", "a", "b"};
        // Dropping the empty item would move "c" up one place and make the path name something
        // else.
        QTest::newRow("empty items kept")
            << QStringList{"/x/f.csv", "", "c"} << "/x/f.csv@@c" << QStringList{"/x/f.csv", "", "c"};
    }

    void storedPaths()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, stored);
        QFETCH(QStringList, readBack);
        VisualizeGraphCurve c(1, path);
        const QString element = c.stream();
        // Searching with the attribute's name and both quotes ties the match to the whole stored
        // path, not just a part of it.
        QVERIFY(element.contains(" Path=\"" + stored + "\" "));
        g_projectFolder = "/moved";
        VisualizeGraph graph("g");
        QVERIFY(parseText(&graph, "<VisualizeGraph>" + element + "</VisualizeGraph>"));
        QCOMPARE(graph.curveWithIndex(0)->path, readBack);
    }

    void curveElements_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QColor>("lineColor");
        QTest::addColumn<QString>("title");
        // A curve needs both an id and a path. Rows with added false expect no curve, so their
        // colour and title are not looked at.
        QTest::newRow("Path without Id") << "Path=\"/f.csv@a\"" << false << QColor() << QString();
        QTest::newRow("Id without Path") << "Id=\"3\"" << false << QColor() << QString();
        QTest::newRow("orange half transparent")
            << "Id=\"1\" Path=\"/f.csv@a\" LineColor=\"#ff8000\" LineColorAlpha=\"128\"" << true
            << QColor(255, 128, 0, 128) << "a";
        QTest::newRow("no alpha reads opaque")
            << "Id=\"1\" Path=\"/f.csv@a\" LineColor=\"#ff8000\" Title=\"t\"" << true << QColor(255, 128, 0)
            << "t";
        // The colour cannot be read, so the blue default stays as a whole: the alpha of 999 beside
        // it is not applied either.
        QTest::newRow("no colour keeps the default")
            << "Id=\"1\" Path=\"/f.csv@a\" LineColor=\"nothing\" LineColorAlpha=\"999\"" << true
            << QColor(0, 0, 255, 255) << "a";
    }

    void curveElements()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, added);
        QFETCH(QColor, lineColor);
        QFETCH(QString, title);
        VisualizeGraph graph("g");
        // Reading succeeds in each row, also where the curve is left out: an incomplete curve does
        // not refuse the graph around it.
        QVERIFY(parseText(&graph, curveElement(attributes)));
        QCOMPARE(graph.curves.size(), added ? 1 : 0);
        if (added) {
            QCOMPARE(graph.curveWithIndex(0)->lineColor, lineColor);
            QCOMPARE(graph.curveWithIndex(0)->title, title);
        }
    }

    // Axis limits are read in the formats the file records; two-digit years
    // up to 49 belong to this century. A text that is no reading of them
    // refuses the graph.
    void axisDatesInRecordedFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // The day comes first in the format used, so 1/2 is 1 February. Years 49 and 50 lie on
        // either side of the change of century.
        QTest::newRow("49") << "1/2/49 10:05" << QDateTime(QDate(2049, 2, 1), QTime(10, 5));
        QTest::newRow("50") << "1/2/50 10:05" << QDateTime(QDate(1950, 2, 1), QTime(10, 5));
        QTest::newRow("unreadable, refused") << "tomorrow" << QDateTime();
    }

    void axisDatesInRecordedFormats()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        g_fileDateFormat = "d/M/yy";
        g_fileTimeFormat = "HH:mm";
        VisualizeGraph graph("g");
        // The element does not mention the maximum, so the value set here must still be there
        // afterwards, even when the minimum makes the graph refused.
        graph.xAxisMaximum = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        // The expected date serves twice: when it is null, parse must return false and the minimum
        // must stay null.
        QCOMPARE(parseText(&graph, "<VisualizeGraph XAxisMinimum=\"" + text + "\"/>"), expected.isValid());
        QCOMPARE(graph.xAxisMinimum, expected);
        QCOMPARE(graph.xAxisMaximum, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    }

    void missingAttributesKeepDefaults()
    {
        Visualize visualize;
        // Unlike an axis limit, which keeps its value when its attribute is missing, the current
        // index goes back to 0. The unknown element beside the graph is passed over.
        visualize.currentGraphIndex = 3;
        QVERIFY(parseText(&visualize,
                          "<Visualize><VisualizeGraphs><VisualizeGraph/><Other/></VisualizeGraphs>"
                          "</Visualize>"));
        QCOMPARE(visualize.currentGraphIndex, 0);
        QCOMPARE(visualize.graphs.size(), 1);
        const VisualizeGraph defaults("");
        QCOMPARE(visualize.graph(0)->stream(), VisualizeGraph("").stream());
        QCOMPARE(visualize.graph(0)->name, defaults.name);
    }

    // Font sizes read from a project are held to the 1 to 99 of the
    // properties dialog: a size of thousands made Qt lay out every label at it.
    void fontSizesWithinTheDialogRange_data() { addFontSizeRows(); }

    void fontSizesWithinTheDialogRange()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const char* const names[] = {"TitleFontSize",
                                     "XAxisTitleFontSize",
                                     "XAxisLabelsFontSize",
                                     "FirstYAxisTitleFontSize",
                                     "FirstYAxisLabelsFontSize",
                                     "SecondYAxisTitleFontSize",
                                     "SecondYAxisLabelsFontSize"};
        QString element = "<VisualizeGraph Name=\"g\"";
        for (const char* name : names)
            element += QString(" %1=\"%2\"").arg(name, text);
        VisualizeGraph graph("g");
        QVERIFY(parseText(&graph, element + "/>"));
        const int sizes[] = {graph.titleFontSize,
                             graph.xAxisTitleFontSize,
                             graph.xAxisLabelsFontSize,
                             graph.firstYAxisTitleFontSize,
                             graph.firstYAxisLabelsFontSize,
                             graph.secondYAxisTitleFontSize,
                             graph.secondYAxisLabelsFontSize};
        // The seven attributes got the same text, so one expected value holds for all of them and
        // shows that no size misses the limit.
        for (int size : sizes)
            QCOMPARE(size, expected);
    }

    void cutOffElementIsReported()
    {
        // The text ends inside an open curve element. The false result is what lets a caller tell
        // a file that was cut off from one that was read to its end.
        Visualize visualize;
        QVERIFY(!parseText(&visualize, "<Visualize><VisualizeGraphs><VisualizeGraph Name=\"a\">"
                                       "<VisualizeGraphCurves><VisualizeGraphCurve Id=\"1\" Path=\"x\">"));
    }
};

// The class uses Q_OBJECT and is defined in a .cpp file, so the generated moc code has to be
// included here, after the class it refers to.
CORVANE_TEST_MAIN(TestVisualiseModel)
#include "tst_visualisemodel.moc"
