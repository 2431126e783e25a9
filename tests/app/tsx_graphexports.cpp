// Saving the shown graph from the Export menu, under a locale whose short
// date format is "dd/MM/yyyy": the proposed names on the Visualise page and
// on the analysis pages, the dialogs and the folder memory, and the graph
// data written through the central widget. Beside them, the Quick View as the
// Files window drives it.
#include "CentralWidget.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "GraphExportNames.h"
#include "MainWindow.h"
#include "Period.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "QuickView.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace
{
// Must match the sensor name in the sample project exactly: it is the key for the settings, the
// text searched in the tree and a part of the expected file names.
const char* const SensorName = "Beech 12 (HFD8-3110)";
}

// The tests run in the order of their declaration and build on each other. visualisePage saves
// into m_out, modulePage expects that folder to be proposed, and noGraph clears the project, so it
// has to stay last.
class TestGraphExports : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    // Receives the exported files and is deleted with them when the test object goes.
    QTemporaryDir m_out;
    // Full path of the field data file, used as its key in Files and as the first step of tree
    // selections.
    QString m_field;

    CentralWidget* central() { return m_window->findChild<CentralWidget*>(); }
    // Returns the live settings, not a copy made for the test, so whatever a test changes here has
    // to be put back.
    Settings* settings() { return Files::instance()->file(m_field)->sensorSettings(SensorName); }

    // Triggers the action, cancels its file dialog and returns the name it proposed.
    QString proposed(const char* action, const QString& title, const QString& filter)
    {
        ScriptedPrompts prompts;
        // The empty path is the answer of a cancelled dialog, so the action proposes a name but
        // writes no file.
        prompts.expectFile(Prompts::Kind::SaveFile, QString());
        m_window->findChild<QAction*>(action)->trigger();
        // Exactly one prompt of the expected kind must have appeared. The bracketed texts can
        // never equal an expected path, so the caller's QCOMPARE fails and shows what went wrong;
        // the check macros themselves cannot be used in a function that returns a value.
        if (!prompts.unexpected().isEmpty() || prompts.pending() != 0 || prompts.records().size() != 1)
            return "(no dialog)";
        if (prompts.records().first().title != title || prompts.records().first().details != filter)
            return "(other dialog)";
        return prompts.records().first().text;
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        const QString samples = g_documentsFolder + "/Corvane/samples";
        m_field = samples + "/sample6_field.csv";
        ScriptedPrompts prompts;
        m_window->openProject(samples + "/sample6.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        // The later tests reach the sensor through this path, so a project that did not load is
        // reported here.
        QVERIFY(Files::instance()->file(m_field));
    }

    void cleanupTestCase() { delete m_window; }

    void moduleNames_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("graph");
        QTest::addColumn<int>("basis");
        QTest::addColumn<QString>("name");
        // Held as plain int to match the type of the basis column.
        const int entire = KValuesBasis::EntirePeriod, window = KValuesBasis::MovingWindow;
        QTest::newRow("the period") << "HFD 123"
                                    << "Signals_Symmetric" << entire
                                    << "HFD 123_Signals_Symmetric_03-04-2021_20-04-2021.jpg";
        // A K-values graph of a moving window belongs to one day, so its name carries the 10 April
        // passed by the test in place of the period's 3 to 20 April.
        QTest::newRow("the K-value day of a moving window")
            << "HFD 123"
            << "K-valuesEvolution" << window << "HFD 123_K-valuesEvolution_10-04-2021.jpg";
        QTest::newRow("a position's K-values graph")
            << "HFD 123"
            << "K-values_1.5cm" << window << "HFD 123_K-values_1.5cm_10-04-2021.jpg";
        QTest::newRow("K-values of the entire period")
            << "HFD 123"
            << "K-valuesEvolution" << entire << "HFD 123_K-valuesEvolution_03-04-2021_20-04-2021.jpg";
        // The moving window alone does not shorten the name: this graph is not a K-values graph
        // and keeps both dates of the period.
        QTest::newRow("another graph of a moving window")
            << "HFD 123"
            << "FlowRate_2D" << window << "HFD 123_FlowRate_2D_03-04-2021_20-04-2021.jpg";
        QTest::newRow("the name is case-sensitive")
            << "HFD 123"
            << "k-values" << window << "HFD 123_k-values_03-04-2021_20-04-2021.jpg";
        QTest::newRow("a sensor without a name")
            << ""
            << "Signals" << entire << "UnknownSensor_Signals_03-04-2021_20-04-2021.jpg";
        // An empty graph name is not replaced as an empty sensor name is; its place stays empty
        // and two underscores meet.
        QTest::newRow("a graph without a name") << "TDP 7"
                                                << "" << entire << "TDP 7__03-04-2021_20-04-2021.jpg";
        // Both kinds of slash become a hyphen. Left as they are, "A/B" would lead into a folder
        // "A" instead of naming a file.
        QTest::newRow("separators stay in the folder")
            << "A/B"
            << "x\\y" << entire << "A-B_x-y_03-04-2021_20-04-2021.jpg";
    }

    void moduleNames()
    {
        QFETCH(QString, sensor);
        QFETCH(QString, graph);
        QFETCH(int, basis);
        QFETCH(QString, name);
        // The hours are given but must not show up in the names, which hold dates only.
        Period period(QDateTime(QDate(2021, 4, 3), QTime(10, 0)),
                      QDateTime(QDate(2021, 4, 20), QTime(18, 0)));
        period.kValuesBasedOn = basis;
        // Each row gets the same K-value day, inside the period but different from both its ends,
        // so a name shows clearly which date was used.
        QCOMPARE(GraphExportNames::moduleImagePath("/f", sensor, graph, period, QDate(2021, 4, 10)),
                 "/f/" + name);
    }

    // On the Visualise page both exports propose the graph tab's name; the
    // chosen folder is proposed next, a cancelled dialog keeps it; the data
    // of a graph whose curves have time lines of their own go to a file each.
    void visualisePage()
    {
        central()->setCurrentModule("visualize");
        central()->visualizeGraphSelected("Sap flow and VPD");
        const QString folder = g_documentsFolder + "/Corvane";
        QCOMPARE(proposed("m_actionCurrentGraph", "Export current graph as", "Images ( *.jpg *.tiff *.bmp )"),
                 folder + "/Sap flow and VPD.jpg");
        // Still the first folder: the dialog before this one was cancelled and must not have
        // changed the memory.
        QCOMPARE(proposed("m_actionCurrentGraphData", "Export current graph data as", "Text files ( *.txt )"),
                 folder + "/Sap flow and VPD.txt");

        const QString chosen = m_out.filePath("graph.txt");
        ScriptedPrompts prompts;
        // The answers are given in the order the export asks: first the file name, then the notice
        // that several files were written.
        prompts.expectFile(Prompts::Kind::SaveFile, chosen)
            .expect(Prompts::Kind::Warning, "Multiple files created");
        m_window->findChild<QAction*>("m_actionCurrentGraphData")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        // The chosen name serves as a stem: "graph.txt" gives "graph_Sap flow.txt" and
        // "graph_VPD.txt", and no file "graph.txt" itself is left in the folder.
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files),
                 QStringList({"graph_Sap flow.txt", "graph_VPD.txt"}));
        QFile vpd(m_out.filePath("graph_VPD.txt"));
        QVERIFY(vpd.open(QIODevice::ReadOnly));
        // readLine() keeps the line end, so the expected header includes it. The three time
        // columns come before the one curve of this file.
        QCOMPARE(vpd.readLine(), QByteArray("Date\tDOY\tTime\tVPD\n"));

        central()->visualizeGraphSelected("Water potential");
        // The folder chosen for the data export is now proposed for the image as well, so both
        // commands share one memory.
        QCOMPARE(proposed("m_actionCurrentGraph", "Export current graph as", "Images ( *.jpg *.tiff *.bmp )"),
                 m_out.path() + "/Water potential.jpg");
    }

    // The Quick View button shows the series selected in the Files window,
    // and the graph follows the selection.
    void quickViewFollowsTheSelection()
    {
        m_window->resize(1400, 860);
        // isVisible() is true only when the parents are visible too, so the dock window checked
        // below needs a shown main window.
        m_window->show();
        auto* files = m_window->findChild<FilesDockWidget*>();
        QuickView* view = central()->quickView;
        // The group's label carries the preferred unit.
        QStringList total;
        const auto matches = files->findChild<QTreeWidget*>()->findItems(
            "Sap flow rate*", Qt::MatchWildcard | Qt::MatchRecursive);
        // The wildcard search can find the same group under other sensors, so the parent's text
        // decides. The path then runs from file over sensor and group label to the series "Total".
        for (QTreeWidgetItem* item : matches)
            if (item->parent() && item->parent()->text(0) == SensorName)
                total = QStringList{m_field, SensorName, item->text(0), "Total"};
        QVERIFY(!total.isEmpty());
        files->selectItem(total);
        files->findChild<QPushButton*>("m_quickViewPushButton")->click();
        QVERIFY(central()->quickViewDockWidget->isVisible());
        QCOMPARE(view->curve->plot(), view->plotWidget->plot);
        QCOMPARE(view->curve->title().text(), QString("Total"));

        const QString logger = QFileInfo(m_field).absolutePath() + "/sample6_nonqelt.txt";
        // A series directly below its data file, without a sensor between them: the path has two
        // steps and not four.
        files->selectItem({logger, "VPD (kPa)"});
        QCOMPARE(view->curve->title().text(), QString("VPD (kPa)"));
        files->selectItem({m_field, SensorName});
        // A selected sensor is not a series, so there is nothing to draw and the curve must be
        // detached from its plot.
        QVERIFY(!view->curve->plot());
        files->selectItem(total);
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            central()->quickViewDockWidget->resize(700, 360);
            // Lets the event loop carry out the resize and the repaint before the windows are
            // grabbed.
            QTest::qWait(200);
            central()->quickViewDockWidget->grab().save(QDir(shots).filePath("quickview.png"));
            m_window->grab().save(QDir(shots).filePath("quickview-window.png"));
        }
        central()->quickViewDockWidget->close();
        // Closing the dock window by itself must also release the button, or the button would
        // claim a view that is gone.
        QVERIFY(!files->findChild<QPushButton*>("m_quickViewPushButton")->isChecked());
    }

    // On an analysis page: sensor, graph and the period's dates; nothing at
    // all without a data file name or a current period.
    void modulePage()
    {
        m_window->findChild<FilesDockWidget*>()->selectItem({m_field, SensorName});
        central()->setCurrentModule("rawSignals");
        QCOMPARE(central()->currentPageName(), QString("rawSignals"));
        const Period* period = settings()->periods.current();
        QVERIFY(period);
        // The format is spelt out because the locale's short date contains slashes, which cannot
        // stand in a file name.
        const QString dates =
            period->beginDateTime.toString("dd-MM-yyyy") + '_' + period->endDateTime.toString("dd-MM-yyyy");
        // The folder remembered from the export in visualisePage, not the first proposal under the
        // documents folder.
        const QString folder = m_out.path() + '/';
        const QString graph = central()->currentGraphName();
        QCOMPARE(proposed("m_actionCurrentGraph", "Export current graph as", "Images ( *.jpg *.tiff *.bmp )"),
                 folder + SensorName + '_' + graph + '_' + dates + ".jpg");

        settings()->sensorName.clear();
        QCOMPARE(proposed("m_actionCurrentGraph", "Export current graph as", "Images ( *.jpg *.tiff *.bmp )"),
                 folder + "UnknownSensor_" + graph + '_' + dates + ".jpg");
        settings()->sensorName = SensorName;

        const QString dataFile = settings()->dataFileName;
        settings()->dataFileName.clear();
        ScriptedPrompts prompts;
        m_window->findChild<QAction*>("m_actionCurrentGraph")->trigger();
        // Restored right after the trigger and before the checks, since a failing check leaves the
        // function at once and the settings are shared with the next test.
        settings()->dataFileName = dataFile;
        VERIFY_PROMPTS_DONE(prompts);
        // Not even a dialog may have opened: the export has to stop before it asks for a name.
        QVERIFY(prompts.records().isEmpty());
    }

    // Without a graph tab the data export says so and writes nothing.
    void noGraph()
    {
        m_window->clearProject();
        const QString path = m_out.filePath("none.txt");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Export current graph data");
        // Called on the central widget directly with a path, so the message comes from the export
        // itself and no file dialog is involved.
        central()->visualizeExportCurrentGraphData(path);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text,
                 QString("There was a problem getting the graph data. Unable to get the graph."));
        QVERIFY(!QFile::exists(path));
    }
};

CORVANE_TEST_MAIN(TestGraphExports)
#include "tsx_graphexports.moc"
