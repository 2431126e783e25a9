// Data filters made from spans marked with the mouse act on the times their
// dialogs show, which are the times the project keeps: the ends of a marked
// span fall between whole seconds (or in the hour an autumn clock shows
// twice), and the samples a filter removes, the daily flows report and a
// Visualise graph's data are the same before saving and after reopening.
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "ContextVisualizePage.h"
#include "DataContainer.h"
#include "DataFilterDialog.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "FilesTreeWidget.h"
#include "Globals.h"
#include "LocalZone.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Prompts.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraph.h"
#include "VisualizePage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace
{
const QString SensorName = "Oak Plot A (HFD8-1042)";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A written report without its first line, which tells when it was written.
QByteArray reportBody(const QString& path)
{
    const QByteArray text = readAll(path);
    return text.mid(text.indexOf('\n') + 1);
}

// The position of `t` on a time axis whose value `offset` stands for `origin`.
double xAt(const QDateTime& origin, double offset, const QDateTime& t)
{
    return offset + origin.msecsTo(t) / 1000.0;
}

// With CORVANE_SCREENSHOT_DIR set, a picture of `widget` is left there.
void shoot(QWidget* widget, const QString& name)
{
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        widget->grab().save(QDir(shots).filePath(name + ".png"));
}

// Answers the next data filter dialog: remove data, from every series;
// `shows` gets the span the dialog shows.
void removeAllFromTheNextDialog(QString* shows, const QString& shot = QString())
{
    onModal<DataFilterDialog>([shows, shot](DataFilterDialog* dialog) {
        *shows = dialog->m_beginDateTimeEdit->text() + " - " + dialog->m_endDateTimeEdit->text();
        dialog->m_removeDataRadioButton->click();
        dialog->m_removeDataAllRadioButton->click();
        if (!shot.isEmpty())
            shoot(dialog, shot);
        dialog->accept();
    });
}

// Ends the drag of the select tool over [x1, x2] on `plot`.
void mark(Plot* plot, double x1, double x2)
{
    plot->selector->area->setXInterval(x1, x2);
    plot->selector->area->setVisible(true);
    emit static_cast<QwtPicker*>(plot->selector)->selected(QPolygon());
}
} // namespace

class TestMarkedFilters : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    QTemporaryDir m_folder;

    QString samples() const { return g_documentsFolder + "/Corvane/samples/"; }
    DataContainer* data() const { return m_window->findChild<ContextDockWidget*>()->currentDataContainer(); }

    void open(const QString& path)
    {
        ScriptedPrompts prompts;
        m_window->openProject(path);
        QStringList asked;
        for (const ScriptedPrompts::Record& record : prompts.records())
            asked << record.title + ": " + record.text;
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(" | ")));
    }
    // sample1's sensor, highlighted in the Files window, on the Signals page.
    void showSignals()
    {
        auto* files = m_window->findChild<FilesDockWidget*>();
        files->selectItem({Files::instance()->fileNames().first(), SensorName});
        QCOMPARE(files->selectedItemCount(), 1);
        for (QPushButton* b : m_central->findChildren<QPushButton*>())
            if (b->text() == "Signals" && !b->isHidden())
                b->click();
        QCoreApplication::processEvents();
        QVERIFY(data());
    }
    // The daily flows report, written by Export to `path`.
    void exportDailyFlows(const QString& path)
    {
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::SaveFile, path);
        m_window->findChild<QAction*>("m_actionDailyFlows")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
    }
    // sample1's logger and readings, 10 minutes apart on the local clock
    // from the day before the autumn clock change on `day` to the day after:
    // the hour from 02:00 on `day` twice. The file's path in the test's
    // folder; empty when not written.
    QString writeAutumnFile(const QDate& day)
    {
        QFile sample(samples() + "sample1.csv");
        if (!sample.open(QIODevice::ReadOnly))
            return QString();
        const QList<QByteArray> lines = sample.readAll().split('\n');
        QByteArray text;
        for (int i = 0; i < 4; ++i)
            text += lines.at(i) + '\n';
        const QDateTime start(day.addDays(-1), QTime(0, 0));
        for (int i = 0; start.addSecs(600 * i).date() < day.addDays(2); ++i) {
            const QDateTime t = start.addSecs(600 * i);
            const QByteArray values = lines.at(4 + i).split(',').mid(2).join(',');
            text += t.toString("dd/MM/yyyy,HH:mm:ss").toLatin1() + ',' + values + '\n';
        }
        const QString path = m_folder.filePath(day.toString("yyyy-MM-dd") + ".csv");
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? path : QString();
    }
    // The autumn file of `day` alone in the project, its sensor on the
    // Signals page.
    void openAutumnFile(const QDate& day)
    {
        const QString path = writeAutumnFile(day);
        QVERIFY(!path.isEmpty());
        m_window->clearProject();
        {
            ScriptedPrompts prompts;
            auto* files = m_window->findChild<FilesDockWidget*>();
            emit files->m_treeWidget->filesDropped({path});
            VERIFY_PROMPTS_DONE(prompts);
        }
        showSignals();
    }
    // Saves the project as `name` in another folder than the sample's,
    // clears it and opens the saved file; the file's text.
    QByteArray saveAndReopen(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        ScriptedPrompts saving;
        saving.expectFile(Prompts::Kind::SaveFile, path);
        bool saved = false;
        QMetaObject::invokeMethod(m_window, "fileSaveAs", Q_RETURN_ARG(bool, saved));
        if (!saved || saving.pending() != 0)
            return QByteArray();
        m_window->clearProject();
        open(path);
        return readAll(path);
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        m_central = m_window->findChild<CentralWidget*>();
    }

    void cleanupTestCase() { delete m_window; }

    // Remove-data filters of sample1 (10-minute samples) marked on the
    // signals graph; the ends are given as a sample's time and the
    // fraction of a second past it where the mouse let go.
    void signalsFilterActsAsSavedAndReopened_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<double>("beginFraction");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("endFraction");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("removed");
        const QDate june10(2021, 6, 10);
        QTest::newRow("one sample, both ends inside its second")
            << QDateTime(june10, QTime(12, 0)) << 0.4 << QDateTime(june10, QTime(12, 0)) << 0.7
            << "10 Jun 2021 12:00:00 - 10 Jun 2021 12:00:00" << 1;
        QTest::newRow("three days from a midnight")
            << QDateTime(june10, QTime(0, 0)) << 0.3 << QDateTime(june10.addDays(2), QTime(23, 50)) << 0.6
            << "10 Jun 2021 00:00:00 - 12 Jun 2021 23:50:00" << 3 * 144;
        QTest::newRow("ends just before a sample's second")
            << QDateTime(june10, QTime(12, 0)) << -0.2 << QDateTime(june10, QTime(12, 10)) << -0.1
            << "10 Jun 2021 11:59:59 - 10 Jun 2021 12:09:59" << 1;
    }
    void signalsFilterActsAsSavedAndReopened()
    {
        QFETCH(QDateTime, begin);
        QFETCH(double, beginFraction);
        QFETCH(QDateTime, end);
        QFETCH(double, endFraction);
        QFETCH(QString, shown);
        QFETCH(int, removed);
        open(samples() + "sample1.jxw");
        showSignals();
        const int samplesBefore = data()->dateTimes().size();
        Plot* plot = m_central->signalsView->shownPlotWidget()->plot;
        const QDateTime origin = plot->tracker->dateTimeOrigin;
        const double offset = plot->tracker->offset;

        QString dialogShows;
        removeAllFromTheNextDialog(&dialogShows, "signals_filter_dialog_" +
                                                     QString(QTest::currentDataTag()).section(',', 0, 0));
        mark(plot, xAt(origin, offset, begin) + beginFraction, xAt(origin, offset, end) + endFraction);
        QCOMPARE(dialogShows, shown);
        const QVector<QDateTime> kept = data()->dateTimes();
        exportDailyFlows(m_folder.filePath("before.csv"));
        const QByteArray report = reportBody(m_folder.filePath("before.csv"));
        QVERIFY(report.startsWith("Date,DOY,DailyFlow,DailyFlowPlus,\n"));

        const QByteArray project = saveAndReopen("marked.jxw");
        QVERIFY(!project.isEmpty());
        // The project keeps the span the dialog showed.
        const QStringList ends = shown.split(" - ");
        const auto stored = [](const QString& text) {
            return QLocale::c().toDateTime(text, "d MMM yyyy HH:mm:ss").toString("dd/MM/yyyy HH:mm:ss");
        };
        QVERIFY2(project.contains(QString("BeginDateTime=\"%1\" EndDateTime=\"%2\"")
                                      .arg(stored(ends.at(0)), stored(ends.at(1)))
                                      .toUtf8()),
                 project.constData());
        showSignals();
        exportDailyFlows(m_folder.filePath("after.csv"));
        const QByteArray reportAfter = reportBody(m_folder.filePath("after.csv"));
        // The first line that differs, where the two differ.
        const QList<QByteArray> lines = report.split('\n'), linesAfter = reportAfter.split('\n');
        for (int i = 0; i < qMin(lines.size(), linesAfter.size()); ++i)
            QCOMPARE(linesAfter.at(i), lines.at(i));
        QCOMPARE(reportAfter, report);
        QCOMPARE(data()->dateTimes(), kept);
        // The shown span's samples are the ones removed.
        QCOMPARE(kept.size(), samplesBefore - removed);
        m_window->clearProject();
    }

    // A logger on local time writes the autumn hour twice. A span marked in
    // it keeps which of the two times each end is on (the dialog shows the
    // clock's reading, the project keeps the pass with it): the filter
    // removes the samples marked and no others, before saving and after
    // reopening alike, where the clock goes back without a summer-time flag
    // too. Times are given in UTC and marked a fraction of a second inside
    // their seconds.
    void autumnSpanActsAsSavedAndReopened_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDateTime>("firstRemoved");
        QTest::addColumn<QDateTime>("lastRemoved");
        const auto utc = [](const QDate& day, int h, int m) { return QDateTime(day, QTime(h, m), Qt::UTC); };
        const QByteArray brussels("Europe/Brussels");
        const QDate day2024(2024, 10, 27), day2021(2021, 10, 31);
        QTest::newRow("from summer time's 02:40 to winter time's 02:10")
            << brussels << day2024 << utc(day2024, 0, 40) << utc(day2024, 1, 10)
            << "27 Oct 2024 02:40:00 - 27 Oct 2024 02:10:00" << utc(day2024, 0, 40) << utc(day2024, 1, 10);
        QTest::newRow("around winter time's 02:30")
            << brussels << day2021 << utc(day2021, 1, 25) << utc(day2021, 1, 35)
            << "31 Oct 2021 02:25:00 - 31 Oct 2021 02:35:00" << utc(day2021, 1, 30) << utc(day2021, 1, 30);
        QTest::newRow("within summer time's 02:00 hour")
            << brussels << day2021 << utc(day2021, 0, 5) << utc(day2021, 0, 25)
            << "31 Oct 2021 02:05:00 - 31 Oct 2021 02:25:00" << utc(day2021, 0, 10) << utc(day2021, 0, 20);
        QTest::newRow("from winter time's 02:50 on")
            << brussels << day2021 << utc(day2021, 1, 50) << utc(day2021, 2, 20)
            << "31 Oct 2021 02:50:00 - 31 Oct 2021 03:20:00" << utc(day2021, 1, 50) << utc(day2021, 2, 20);
        // 01:40 of the first pass to 01:10 of the second (21:40 to 22:10 UTC).
        const QDate eve2014(2014, 10, 25), eve2020(2020, 12, 26);
        QTest::newRow("Moscow, across 02:00 back to 01:00 without summer time")
            << QByteArray("Europe/Moscow") << eve2014.addDays(1) << utc(eve2014, 21, 40)
            << utc(eve2014, 22, 10) << "26 Oct 2014 01:40:00 - 26 Oct 2014 01:10:00" << utc(eve2014, 21, 40)
            << utc(eve2014, 22, 10);
        QTest::newRow("Volgograd, across 02:00 back to 01:00 without summer time")
            << QByteArray("Europe/Volgograd") << eve2020.addDays(1) << utc(eve2020, 21, 40)
            << utc(eve2020, 22, 10) << "27 Dec 2020 01:40:00 - 27 Dec 2020 01:10:00" << utc(eve2020, 21, 40)
            << utc(eve2020, 22, 10);
    }
    void autumnSpanActsAsSavedAndReopened()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, shown);
        QFETCH(QDateTime, firstRemoved);
        QFETCH(QDateTime, lastRemoved);
        const LocalZone local(zone);
        openAutumnFile(day);
        // Each sample's instant from its seconds after the file's first
        // sample, midnight before the day: a local date-time of the repeated
        // hour may stand for either of its instants.
        const qint64 fileStart = QDateTime(day.addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
        const auto instants = [this, fileStart] {
            QVector<qint64> at;
            for (double seconds : data()->secondsTimeLine())
                at << fileStart + std::llround(seconds * 1000);
            return at;
        };
        const QVector<qint64> samplesBefore = instants();
        QCOMPARE(samplesBefore.first(), fileStart);
        // The day's 25 hours are all samples, the repeated one twice.
        const qint64 dayStart = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 dayEnd = QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        QCOMPARE(dayEnd - dayStart, 25 * 3600 * 1000LL);
        QCOMPARE(std::count_if(samplesBefore.begin(), samplesBefore.end(),
                               [&](qint64 t) { return t >= dayStart && t < dayEnd; }),
                 25L * 6);
        Plot* plot = m_central->signalsView->shownPlotWidget()->plot;
        const QDateTime origin = plot->tracker->dateTimeOrigin;
        const double offset = plot->tracker->offset;

        QString dialogShows;
        removeAllFromTheNextDialog(&dialogShows, "autumn_filter_dialog_" + QString::number(day.year()));
        mark(plot, xAt(origin, offset, begin) + 0.4, xAt(origin, offset, end) + 0.6);
        QCOMPARE(dialogShows, shown);
        const QVector<QDateTime> kept = data()->dateTimes();
        const QVector<qint64> keptInstants = instants();
        exportDailyFlows(m_folder.filePath("autumn_before.csv"));
        const QByteArray report = reportBody(m_folder.filePath("autumn_before.csv"));

        QVERIFY(!saveAndReopen("autumn.jxw").isEmpty());
        showSignals();
        QCOMPARE(data()->dateTimes(), kept);
        QCOMPARE(instants(), keptInstants);
        exportDailyFlows(m_folder.filePath("autumn_after.csv"));
        QCOMPARE(reportBody(m_folder.filePath("autumn_after.csv")), report);
        // The samples removed are those of the shown span, every marked one
        // among them.
        QStringList removed, expected;
        const auto text = [](qint64 t) {
            return QDateTime::fromMSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate);
        };
        for (qint64 t : samplesBefore) {
            if (!keptInstants.contains(t))
                removed << text(t);
            if (t >= firstRemoved.toMSecsSinceEpoch() && t <= lastRemoved.toMSecsSinceEpoch())
                expected << text(t);
            if (t >= begin.toMSecsSinceEpoch() && t <= end.toMSecsSinceEpoch())
                QVERIFY2(!keptInstants.contains(t), qPrintable(text(t)));
        }
        QCOMPARE(removed, expected);
        QCOMPARE(keptInstants.size(), samplesBefore.size() - removed.size());
        m_window->clearProject();
    }

    // A sample of a Visualise curve taken out by a span marked inside its
    // second: gone from the graph's data before saving and after reopening.
    void visualiseFilterActsAsSavedAndReopened()
    {
        open(samples() + "sample6.jxw");
        m_central->setCurrentModule("visualize");
        auto* context = m_window->findChild<ContextDockWidget*>();
        context->visualizePage()->m_visualizeGraphsListWidget->setCurrentRow(0);
        VisualizeGraph* graph = m_central->currentVisualizeGraph();
        QVERIFY(graph);
        // The VPD curve's samples, every one (the drawing may thin them out).
        const auto vpd = [this] {
            const PlotCurve* curve = m_central->currentVisualizeGraph()->curveWithIndex(1)->plotCurve;
            return curve ? static_cast<const PlotData*>(curve->data())->xDataUnfiltered() : QVector<double>();
        };
        const int samplesBefore = vpd().size();
        QVERIFY(samplesBefore > 100);
        const double x = vpd().at(samplesBefore / 2);

        QString dialogShows;
        onModal<VisualizeDataFilterDialog>([&dialogShows](VisualizeDataFilterDialog* dialog) {
            dialogShows = dialog->m_beginDateTimeEdit->text() + " - " + dialog->m_endDateTimeEdit->text();
            dialog->m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::RemoveData);
            dialog->curveCheckBoxes.at(1)->click();
            shoot(dialog, "visualise_filter_dialog");
            dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        mark(m_central->currentVisualizePlotWidget()->plot, x + 0.25, x + 0.75);
        QCOMPARE(graph->dataFilters.size(), 1);
        const QStringList ends = dialogShows.split(" - ");
        QCOMPARE(ends.size(), 2);
        QCOMPARE(ends.at(0), ends.at(1));
        const QVector<double> kept = vpd();
        // The files written into an empty folder, each as its name and
        // text, and the titles of the boxes shown.
        const auto exportGraphData = [this](const QString& folder) {
            QDir().mkpath(m_folder.filePath(folder));
            ScriptedPrompts prompts;
            m_central->visualizeExportCurrentGraphData(m_folder.filePath(folder + "/graph.txt"));
            QStringList written;
            for (const QFileInfo& file : QDir(m_folder.filePath(folder)).entryInfoList(QDir::Files))
                written << file.fileName() + "\n" + readAll(file.filePath());
            for (const ScriptedPrompts::Record& record : prompts.records())
                written << record.title;
            return written;
        };
        const QStringList written = exportGraphData("before");

        QVERIFY(!saveAndReopen("visualise.jxw").isEmpty());
        context->visualizePage()->m_visualizeGraphsListWidget->setCurrentRow(0);
        QCOMPARE(vpd(), kept);
        QCOMPARE(exportGraphData("after"), written);
        // The sample of the second the dialog showed is the one removed.
        QCOMPARE(kept.size(), samplesBefore - 1);
        QVERIFY(!kept.contains(x));
        // The curves' time lines now differ: one file for each curve.
        QCOMPARE(written.size(), 3);
        QCOMPARE(written.last(), QString("Multiple files created"));
        m_window->clearProject();
    }
};

CORVANE_TEST_MAIN(TestMarkedFilters)
#include "tst_markedfilters.moc"
