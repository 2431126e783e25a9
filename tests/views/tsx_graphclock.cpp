// A Visualise graph shows its curves on the clock of the curves it draws
// now: the graph data written and the time axis's labels are those of the
// same graph reopened from a saved project, whatever curves it drew before.
// With curves on two clocks, the first curve in the list decides.
#include "CentralWidget.h"
#include "File.h"
#include "Files.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizePage.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

namespace
{
const int Rows = 48;

// "date time" of the first data line of each file written.
QStringList firstRows(const QStringList& written)
{
    QStringList rows;
    for (const QString& path : written) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QList<QByteArray> fields = lines.value(1).split('\t');
        rows << (fields.size() >= 3 ? QString(fields[0] + ' ' + fields[2]) : QString());
    }
    return rows;
}

// The labels of the time axis's major ticks, as drawn.
QStringList tickLabels(PlotWidget* plotWidget)
{
    Plot* plot = plotWidget->plot;
    plot->replot();
    const QwtScaleDraw* axis = plot->axisScaleDraw(QwtPlot::xBottom);
    QStringList labels;
    for (double tick : plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick))
        labels << axis->label(tick).text().replace('\n', ' ');
    return labels;
}

// What the axis shows at each curve's first sample.
QStringList labelsAtFirstSamples(PlotWidget* plotWidget)
{
    const QwtScaleDraw* axis = plotWidget->plot->axisScaleDraw(QwtPlot::xBottom);
    QStringList labels;
    for (QwtPlotItem* item : plotWidget->plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto* curve = static_cast<PlotCurve*>(item);
        if (curve->dataSize() > 0)
            labels << axis->label(curve->sample(0).x()).text().replace('\n', ' ');
    }
    return labels;
}
} // namespace

class TestGraphClock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QStringList m_local; // a curve of rows on the machine's clock
    QStringList m_casey; // a curve of rows stamped Antarctica/Casey
    int m_written = 0;

    // Hourly rows from 2021-06-01 00:00 (local) or 08:00 Casey (+08, which is
    // 02:00 in Berlin), every value 1.
    QStringList load(const QString& name, const QString& firstReading, const QString& zone)
    {
        const QString path = m_folder.filePath(name + ".txt");
        QFile text(path);
        if (!text.open(QIODevice::WriteOnly))
            return {};
        text.write("Time\tValue\n");
        const QDateTime first = QDateTime::fromString(firstReading, "yyyy-MM-dd HH:mm:ss");
        for (int row = 0; row < Rows; ++row) {
            const QString reading = first.addSecs(3600 * row).toString("yyyy-MM-dd HH:mm:ss");
            text.write((reading + (zone.isEmpty() ? QString() : ' ' + zone) + "\t1\n").toLatin1());
        }
        text.close();
        File* file = Files::instance()->add(path);
        file->fileKind = DataFileKind::NonQelt;
        file->nonQeltSettings.dateTimeDateFormat = "yyyy-MM-dd";
        file->nonQeltSettings.dateTimeTimeFormat = zone.isEmpty() ? "HH:mm:ss" : "HH:mm:ss t";
        if (!file->loadNonQelt() || file->dateTimes.size() != Rows)
            return {};
        return {file->fileName, "Value"};
    }

    // The graph data of the current graph, as File > Export writes it.
    QStringList exported(CentralWidget* central)
    {
        const QString fileName = m_folder.filePath(QString("graph%1.txt").arg(++m_written));
        central->visualizeExportCurrentGraphData(fileName);
        QStringList written;
        if (QFile::exists(fileName))
            written << fileName;
        for (const QString& name :
             QDir(m_folder.path())
                 .entryList({QFileInfo(fileName).completeBaseName() + "_*"}, QDir::Files, QDir::Name))
            written << m_folder.filePath(name);
        return firstRows(written);
    }

    // The same graph as a saved project opens it: a model read from what
    // the model wrote, drawn by a page of its own.
    struct Reopened {
        Visualize model;
        CentralWidget central{nullptr, &model, nullptr, nullptr};
    };
    void reopen(Visualize& saved, Reopened* reopened)
    {
        QByteArray text = saved.stream().toUtf8();
        QBuffer buffer(&text);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(reopened->model.parse(&buffer));
        QCOMPARE(reopened->model.graphs.size(), 1);
        reopened->central.visualizePage->updateVisualizeGui();
    }

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        QVERIFY(m_folder.isValid());
        ScriptedPrompts prompts;
        m_local = load("local", "2021-06-01 00:00:00", QString());
        m_casey = load("casey", "2021-06-01 08:00:00", "Antarctica/Casey");
        QVERIFY(!m_local.isEmpty() && !m_casey.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // A curve on the machine's clock drawn, removed, and a Casey curve added:
    // the Casey rows are shown and written at their own 08:00, as the graph
    // reopened from the saved project shows and writes them.
    void removedCurvesClockIsNotKept()
    {
        ScriptedPrompts prompts;
        Visualize model;
        CentralWidget central(nullptr, &model, nullptr, nullptr);
        VisualizePage* page = central.visualizePage;
        model.addGraph("Graph");
        page->visualizeGraphAdded("Graph");
        page->visualizeCurveAdded(m_local);
        VisualizeGraph* graph = model.graph("Graph");
        QCOMPARE(exported(&central), QStringList{"01/06/2021 00:00"});
        page->visualizeCurveRemoveTriggered(graph->curveWithIndex(0)->plotCurve);
        page->visualizeCurveAdded(m_casey);
        QCOMPARE(graph->curves.size(), 1);

        PlotWidget* plotWidget = page->plotWidget("Graph");
        QCOMPARE(labelsAtFirstSamples(plotWidget), QStringList{"01/06/2021 08:00"});
        QCOMPARE(exported(&central), QStringList{"01/06/2021 08:00"});

        Reopened reopened;
        reopen(model, &reopened);
        PlotWidget* again = reopened.central.visualizePage->plotWidget("Graph");
        QVERIFY(again);
        QCOMPARE(exported(&reopened.central), exported(&central));
        const QStringList ticks = tickLabels(plotWidget);
        QVERIFY(ticks.size() > 1);
        QCOMPARE(ticks, tickLabels(again));
        QCOMPARE(labelsAtFirstSamples(again), labelsAtFirstSamples(plotWidget));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Two curves on two clocks: every row is shown and written on the clock
    // of the first curve in the list, whichever was drawn first and however
    // the list came to be in its order.
    void firstCurveInTheListDecides_data()
    {
        QTest::addColumn<bool>("caseyFirst");
        // Each curve's first row, written per curve: the local 00:00 is
        // 06:00 in Casey, Casey's 08:00 is 02:00 in Berlin.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("firstLabel");
        QTest::newRow("local first") << false << QStringList{"01/06/2021 00:00", "01/06/2021 02:00"}
                                     << "01/06/2021 00:00";
        QTest::newRow("Casey first") << true << QStringList{"01/06/2021 08:00", "01/06/2021 06:00"}
                                     << "01/06/2021 08:00";
    }

    void firstCurveInTheListDecides()
    {
        QFETCH(bool, caseyFirst);
        QFETCH(QStringList, rows);
        QFETCH(QString, firstLabel);
        ScriptedPrompts prompts;
        // Rows at different times are written a file per curve, with a notice.
        prompts.expect(Prompts::Kind::Warning, "Multiple files")
            .expect(Prompts::Kind::Warning, "Multiple files");
        Visualize model;
        CentralWidget central(nullptr, &model, nullptr, nullptr);
        VisualizePage* page = central.visualizePage;
        model.addGraph("Graph");
        page->visualizeGraphAdded("Graph");
        // The other curve is drawn first, then a curve is put before it.
        page->visualizeCurveAdded(caseyFirst ? m_local : m_casey);
        VisualizeGraph* graph = model.graph("Graph");
        page->visualizeCurveAdded(caseyFirst ? m_casey : m_local);
        graph->curves.swapItemsAt(0, 1);
        page->visualizeGraphClear("Graph");
        page->visualizeGraphUpdate("Graph");

        PlotWidget* plotWidget = page->plotWidget("Graph");
        QCOMPARE(labelsAtFirstSamples(plotWidget).value(0), firstLabel);
        QCOMPARE(exported(&central), rows);
        Reopened reopened;
        reopen(model, &reopened);
        QCOMPARE(exported(&reopened.central), rows);
        QCOMPARE(tickLabels(reopened.central.visualizePage->plotWidget("Graph")), tickLabels(plotWidget));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The first curve's data file leaves the project: the curve left sets
    // the axis and its clock, as when the project is opened without the file.
    void dataFileLeavingHandsTheClockOn()
    {
        ScriptedPrompts prompts;
        Visualize model;
        CentralWidget central(nullptr, &model, nullptr, nullptr);
        VisualizePage* page = central.visualizePage;
        page->isShown = [] { return true; };
        model.addGraph("Graph");
        page->visualizeGraphAdded("Graph");
        page->visualizeCurveAdded(m_local);
        page->visualizeCurveAdded(m_casey);
        PlotWidget* plotWidget = page->plotWidget("Graph");
        QCOMPARE(labelsAtFirstSamples(plotWidget), (QStringList{"01/06/2021 00:00", "01/06/2021 02:00"}));

        delete Files::instance()->take(m_local.first());
        prompts.expect(Prompts::Kind::Warning, "Multiple files");
        page->updateVisualizeRequired();
        QCOMPARE(labelsAtFirstSamples(plotWidget), QStringList{"01/06/2021 08:00"});
        QCOMPARE(exported(&central), (QStringList{"", "01/06/2021 08:00"}));
        Reopened reopened;
        reopen(model, &reopened);
        QCOMPARE(tickLabels(reopened.central.visualizePage->plotWidget("Graph")), tickLabels(plotWidget));

        m_local = load("local", "2021-06-01 00:00:00", QString());
        QVERIFY(!m_local.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }
    // A curve's data file that leaves the project and comes back, then is
    // read again with its rows at the same instants on Berlin's clock: the
    // axis and the graph data show each time the clock of the rows now.
    void dataFileBackOrOnAnotherClock()
    {
        ScriptedPrompts prompts;
        Visualize model;
        CentralWidget central(nullptr, &model, nullptr, nullptr);
        VisualizePage* page = central.visualizePage;
        page->isShown = [] { return true; };
        model.addGraph("Graph");
        page->visualizeGraphAdded("Graph");
        page->visualizeCurveAdded(m_casey);
        PlotWidget* plotWidget = page->plotWidget("Graph");
        QCOMPARE(labelsAtFirstSamples(plotWidget), QStringList{"01/06/2021 08:00"});

        delete Files::instance()->take(m_casey.first());
        page->updateVisualizeRequired();
        m_casey = load("casey", "2021-06-01 08:00:00", "Antarctica/Casey");
        QVERIFY(!m_casey.isEmpty());
        page->updateVisualizeRequired();
        QCOMPARE(labelsAtFirstSamples(plotWidget), QStringList{"01/06/2021 08:00"});

        // Casey's 08:00 is 02:00 in Berlin: the same instants on another
        // clock, read while the page is hidden. The graph data are written on
        // the clock of the rows now, before the page draws them again.
        delete Files::instance()->take(m_casey.first());
        const QStringList berlin = load("casey", "2021-06-01 02:00:00", QString());
        QVERIFY(!berlin.isEmpty());
        page->isShown = [] { return false; };
        page->filesSelectionPath = berlin.mid(0, 1);
        page->updateVisualizeRequired();
        QCOMPARE(exported(&central), QStringList{"01/06/2021 02:00"});
        page->isShown = [] { return true; };
        page->updateVisualize();
        QCOMPARE(labelsAtFirstSamples(plotWidget), QStringList{"01/06/2021 02:00"});
        QCOMPARE(exported(&central), QStringList{"01/06/2021 02:00"});

        delete Files::instance()->take(berlin.first());
        m_casey = load("casey", "2021-06-01 08:00:00", "Antarctica/Casey");
        QVERIFY(!m_casey.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestGraphClock)
#include "tsx_graphclock.moc"
