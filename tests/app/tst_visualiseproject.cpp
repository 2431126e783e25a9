#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "ContextVisualizePage.h"
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "File.h"
#include "FileNonQeltSettings.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "GraphDataExport.h"
#include "LocalClock.h"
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
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeDataFilter.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraphPropertiesDialog.h"
#include "VisualizePage.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSharedPointer>
#include <QTimer>
#include <qwt_scale_div.h>

#include <functional>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The project's Visualize element as written.
QString visualizeElement(MainWindow* window)
{
    const QString text = window->stream();
    const int begin = text.indexOf("<Visualize ");
    const int end = text.indexOf("</Visualize>");
    return begin < 0 || end < 0 ? QString() : text.mid(begin, end - begin);
}

QDateTime utc(int hour, int minute = 0)
{
    return QDateTime(QDate(2021, 6, 1), QTime(hour, minute), Qt::UTC);
}

QString instantText(const QDateTime& dateTime)
{
    return dateTime.toUTC().toString("yyyy-MM-dd HH:mm");
}

void dropText(QWidget* target, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// 192 hourly rows from `first` (by default 1 June 2021 00:00 to 8 June
// 23:00) as a logger writes them (`zone` after each time, none for a logger
// on the local clock), the n-th row holding value(n), n from 1.
QByteArray hourlyRows(const QByteArray& zone, double (*value)(int), const QDateTime& first = utc(0))
{
    QByteArray rows = "Time\tValue\n";
    for (int n = 1; n <= 192; ++n)
        rows += QLocale::c().toString(first.addSecs(3600 * (n - 1)), "yyyy-MM-dd HH:mm:ss").toLatin1() +
                (zone.isEmpty() ? QByteArray() : ' ' + zone) + '\t' + QByteArray::number(value(n), 'g', 12) +
                '\n';
    return rows;
}

// A project of the logger files `files` (name, whether stamped with a zone)
// and one Visualise graph of their Value curves in that order, with ids from
// 1, and the graph attributes and filter elements given.
QByteArray graphProject(const QList<QPair<QString, bool>>& files, const QString& graphAttributes = QString(),
                        const QString& filters = QString())
{
    QString text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<Project Version=\"1.6.0\" DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n"
                   "  <Files SelectedItemPath=\"\">\n";
    QString curves;
    for (int i = 0; i < files.size(); ++i) {
        FileNonQeltSettings layout;
        layout.dateTimeDateFormat = "yyyy-MM-dd";
        layout.dateTimeTimeFormat = files.at(i).second ? "HH:mm:ss t" : "HH:mm:ss";
        text += "    <File FileName=\"$(PROJECTFOLDER)/" + files.at(i).first + "\">\n" +
                layout.streamIndented("      ") + "    </File>\n";
        curves += QString("          <VisualizeGraphCurve Id=\"%1\" Path=\"$(PROJECTFOLDER)/%2@Value\" "
                          "Title=\"%2\"/>\n")
                      .arg(i + 1)
                      .arg(files.at(i).first);
    }
    text += "  </Files>\n  <Visualize CurrentGraphIndex=\"0\">\n    <VisualizeGraphs>\n"
            "      <VisualizeGraph Name=\"Clocks\"" +
            graphAttributes + ">\n        <VisualizeGraphCurves>\n" + curves +
            "        </VisualizeGraphCurves>\n        <VisualizeDataFilters>\n" + filters +
            "        </VisualizeDataFilters>\n      </VisualizeGraph>\n    </VisualizeGraphs>\n"
            "  </Visualize>\n</Project>\n";
    return text.toUtf8();
}

double rowNumber(int n)
{
    return n;
}

double rowSquare(int n)
{
    return double(n) * n;
}

// Each curve's title and the values it draws (missing ones left out), one
// curve a line.
QString drawnValues(const VisualizeGraph* graph)
{
    if (!graph)
        return QString();
    QStringList lines;
    for (const VisualizeGraphCurve& curve : graph->curves) {
        QStringList values;
        if (const auto* data =
                curve.plotCurve ? dynamic_cast<const PlotData*>(curve.plotCurve->data()) : nullptr)
            for (double y : data->yDataUnfiltered())
                if (!std::isnan(y))
                    values << QString::number(y, 'g', 10);
        lines << curve.title + ": " + values.join(' ');
    }
    return lines.join('\n');
}
// The project `project` with a sap-flow sensor's data file, written into
// `folder` as sensor.csv: a logger on the local clock that wrote the clock
// readings `readings` (yyyy-MM-dd HH:mm:ss) in the serial-number layout.
QByteArray withSensorFile(const QByteArray& project, const QString& folder, const QStringList& readings)
{
    QByteArray rows = "Serial Number:,VQJ55\nDate,Time,Uncorrected In,Uncorrected Out\n";
    for (int n = 1; n <= readings.size(); ++n) {
        const QString& reading = readings.at(n - 1);
        rows += (reading.mid(8, 2) + '/' + reading.mid(5, 2) + '/' + reading.left(4) + ',' + reading.mid(11))
                    .toLatin1() +
                ',' + QByteArray::number(n) + ',' + QByteArray::number(n) + '\n';
    }
    if (!writeAll(folder + "/sensor.csv", rows))
        return QByteArray();
    QByteArray text = project;
    return text.replace("  </Files>\n",
                        "    <File FileName=\"$(PROJECTFOLDER)/sensor.csv\">\n    </File>\n  </Files>\n");
}

// The lines of a project that store its sensors' periods and main-window
// filters.
QByteArray periodAndFilterLines(const QByteArray& project)
{
    QByteArray lines;
    for (const QByteArray& line : project.split('\n'))
        if (line.contains("<Period ") || line.contains("<DataFilterRemoveData "))
            lines += line.trimmed() + '\n';
    return lines;
}

} // namespace

// The Visualise graphs inside a project: what a project holds comes back
// unchanged through opening and saving, merged curves and every filter kind
// included.
class TestVisualiseProject : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QString m_samples;

private:
    // The instants the current graph's time axis shows from and to.
    QString shownRange() const
    {
        Plot* plot = m_window->findChild<CentralWidget*>()->currentVisualizePlotWidget()->plot;
        const QwtScaleDiv& scale = plot->axisScaleDiv(QwtPlot::xBottom);
        const auto at = [plot](double x) {
            return instantText(
                plot->tracker->dateTimeOrigin.addMSecs(qRound64((x - plot->tracker->offset) * 1000)));
        };
        return at(scale.lowerBound()) + " to " + at(scale.upperBound());
    }

    // Opens `made` while the data file `away` of `folder` is away (the
    // prompt to locate it cancelled), calls `meanwhile`, saves it as `saved`
    // and puts the file back.
    void saveWhileAway(ScriptedPrompts& prompts, const QString& folder, const QString& away,
                       const QString& made, const QString& saved,
                       const std::function<void()>& meanwhile = nullptr)
    {
        auto* central = m_window->findChild<CentralWidget*>();
        QVERIFY(QFile::rename(folder + '/' + away, folder + "/away.txt"));
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist")
            .expectFile(Prompts::Kind::OpenFile, QString())
            .expect(Prompts::Kind::Critical, "Problem loading data file")
            .expect(Prompts::Kind::Critical, "Problem loading data file");
        m_window->openProject(made);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        if (meanwhile)
            meanwhile();
        QVERIFY(m_window->saveProject(saved));
        m_window->clearProject();
        QVERIFY(QFile::rename(folder + "/away.txt", folder + '/' + away));
    }

    // Moves the current graph's first curve down in the curve list of its
    // properties dialog, so that the second leads; whether OK closed it.
    bool turnCurves()
    {
        const auto closed = QSharedPointer<bool>::create(false);
        onModal<VisualizeGraphPropertiesDialog>([closed](VisualizeGraphPropertiesDialog* dialog) {
            dialog->m_curveListWidget->setCurrentRow(0);
            dialog->m_curveDownPushButton->click();
            dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
            *closed = !dialog->isVisible();
            if (!*closed)
                dialog->reject();
        });
        m_window->findChild<CentralWidget*>()->visualizePage->visualizeGraphPropertiesTriggered();
        return *closed;
    }

    // In the open project, the sap-flow sensor of the data file `path` (see
    // withSensorFile) gets a period from row `from` (counted from 1) to its
    // last row beside the record's own, and a main-window filter over rows
    // `from` and `from` + 1.
    void setSensorSpans(const QString& path, int from)
    {
        File* file = Files::instance()->file(path);
        QVERIFY(file);
        const QString sensor = file->sensorNames.value(0);
        const QVector<QDateTime>& times = file->sensorData(sensor)->dateTimesAll;
        QVERIFY(from + 1 < times.size());
        const auto row = [&times](int n) { return Xml::storedDateTime(times.at(n - 1)); };
        Settings* settings = file->sensorSettings(sensor);
        QVERIFY(settings->periods.add(row(from), row(times.size())));
        QCOMPARE(settings->periods.periods.size(), 2);
        settings->dataFilters.append(
            new DataFilterRemoveData(row(from), row(from + 1), DataFilterRemoveData::All));
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_samples = g_documentsFolder + "/Corvane/samples";
        QVERIFY(QFile::exists(m_samples + "/sample6.jxw"));
    }

    void cleanupTestCase() { delete m_window; }

    void everyCurveAndFilterKindSavesBack()
    {
        QByteArray text = readAll(m_samples + "/sample6.jxw");
        const QByteArray curveEnd = "          </VisualizeGraphCurve>\n";
        const int at = text.indexOf(curveEnd);
        QVERIFY(at > 0);
        text.insert(
            at + curveEnd.size(),
            "          <VisualizeGraphCurve Id=\"4\" Path=\"$(PROJECTFOLDER)/sample6_nonqelt.txt@VPD (kPa)\" "
            "Title=\"VPD &amp; &lt;more&gt;\" Visible=\"0\" MergedWith=\"1\" MergedWithId=\"1\" Line=\"0\" "
            "LineWidth=\"3\" LineColor=\"#ff8000\" LineColorAlpha=\"128\" LineFilled=\"1\" Symbol=\"1\" "
            "SymbolType=\"2\" SymbolSize=\"9\" SymbolColor=\"#000000\" SymbolColorAlpha=\"0\" "
            "OnSecondYAxis=\"1\">\n" +
                curveEnd);
        QByteArray filters;
        for (int type = 0; type <= 8; ++type) {
            VisualizeDataFilter filter;
            filter.type = type;
            filter.curveIds = {1, 4};
            filter.beginDateTime = QDateTime(QDate(2023, 6, 2), QTime(6, 0, 30));
            filter.endDateTime = QDateTime(QDate(2023, 6, 3 + type), QTime(18, 15));
            filter.linearTransformMultiplier = 0.001 * type;
            filter.movingAverageTimeWindowSize = 2.5;
            filters += filter.streamIndented("          ").toUtf8();
        }
        const QByteArray emptyFilters = "        <VisualizeDataFilters>\n";
        text.insert(text.indexOf(emptyFilters) + emptyFilters.size(), filters);

        const QString project = m_samples + "/visualise.jxw", again = m_samples + "/visualise_again.jxw";
        QVERIFY(writeAll(project, text));
        ScriptedPrompts prompts;
        m_window->openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(m_window->saveProject(again));
        const QList<QByteArray> expected = text.split('\n'), actual = readAll(again).split('\n');
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QVERIFY2(expected.at(i) == actual.at(i),
                     qPrintable(QString("line %1:\n%2\n%3").arg(i + 1).arg(expected.at(i), actual.at(i))));
        QCOMPARE(actual.size(), expected.size());

        m_window->clearProject();
        QVERIFY(!m_window->stream().contains("<VisualizeGraph "));
        m_window->openProject(again);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(m_window->stream().count("<VisualizeDataFilter "), 9);
        QFile::remove(project);
        QFile::remove(again);
    }

    // On the sample with two graphs: a curve dropped from the Files window
    // and a daily sum made from a marked span are drawn, saved and drawn
    // again the same after reopening.
    void droppedCurveAndSumFilterSurviveReopening()
    {
        ScriptedPrompts prompts;
        m_window->openProject(m_samples + "/sample6.jxw");
        auto* central = m_window->findChild<CentralWidget*>();
        auto* context = m_window->findChild<ContextDockWidget*>();
        QCOMPARE(central->visualizePage->visualizeGraphNames,
                 (QStringList{"Sap flow and VPD", "Water potential"}));
        QCOMPARE(context->visualizePage()->m_visualizeGraphsListWidget->count(), 2);
        context->visualizePage()->m_visualizeGraphsListWidget->setCurrentRow(1);
        VisualizeGraph* graph = central->currentVisualizeGraph();
        QVERIFY(graph);
        QCOMPARE(graph->name, QString("Water potential"));
        PlotWidget* plotWidget = central->currentVisualizePlotWidget();
        for (const VisualizeGraphCurve& curve : graph->curves)
            QVERIFY2(curve.plotCurve && curve.plotCurve->dataSize() > 0, qPrintable(curve.title));

        dropText(plotWidget, "VPD (kPa)@" + m_samples + "/sample6_nonqelt.txt");
        QCOMPARE(graph->curves.size(), 3);
        VisualizeGraphCurve* dropped = graph->curveWithIndex(2);
        QCOMPARE(dropped->title, QString("VPD (kPa)"));
        QVERIFY(dropped->plotCurve && dropped->plotCurve->dataSize() > 0);

        // A day from the graph's first sample, as a span marked with the mouse.
        PlotTracker* tracker = plotWidget->plot->tracker;
        const QDateTime begin = graph->beginDateTime();
        const double x1 = tracker->offset + tracker->dateTimeOrigin.msecsTo(begin) / 1000.0;
        plotWidget->plot->selector->area->setXInterval(x1, x1 + 86400);
        QTimer::singleShot(50, [] {
            if (auto* dialog = qobject_cast<VisualizeDataFilterDialog*>(QApplication::activeModalWidget())) {
                dialog->m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::Sum);
                dialog->curveCheckBoxes.last()->click();
                dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
            }
        });
        central->visualizePage->visualizeDataFilterRegionMarked();
        QCOMPARE(graph->dataFilters.size(), 1);
        QCOMPARE(graph->dataFilter(0)->title(), QString("Sum"));
        QCOMPARE(graph->dataFilter(0)->beginDateTime, begin);
        QCOMPARE(graph->dataFilter(0)->curveIds, QList<int>{dropped->id});
        QCOMPARE(context->visualizePage()->m_visualizeDataFiltersListWidget->count(), 1);
        const int samples = int(dropped->plotCurve->dataSize());

        const QString saved = m_samples + "/visualise_dropped.jxw";
        QVERIFY(m_window->saveProject(saved));
        const QString element = visualizeElement(m_window);
        QVERIFY(element.contains("Title=\"VPD (kPa)\""));
        m_window->clearProject();
        QVERIFY(central->visualizePage->visualizePlotWidgets.isEmpty());
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(visualizeElement(m_window), element);
        QCOMPARE(central->currentVisualizeGraph()->name, QString("Water potential"));
        graph = central->currentVisualizeGraph();
        QCOMPARE(graph->curves.size(), 3);
        QCOMPARE(int(graph->curveWithIndex(2)->plotCurve->dataSize()), samples);
        QFile::remove(saved);
    }

    // A Visualise graph of rows stamped in Casey (+08), its Remove-data
    // filter marked over the rows shown 08:00 to 10:00 and its axis fixed
    // from 07:00 to 11:00, saved on a Berlin machine: opened on a UTC and a
    // Los Angeles machine, the graph exports the rows it exported in Berlin
    // and shows the same range. A project written before offsets were
    // stored keeps reading its times on the local clock.
    void stampedGraphKeepsItsRowsOnEveryMachine_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
    }
    void stampedGraphKeepsItsRowsOnEveryMachine()
    {
        QFETCH(QByteArray, machine);
        const QString folder = g_documentsFolder + "/stamped";
        QVERIFY(QDir().mkpath(folder));
        // Rows every 10 minutes from 06:00 to 12:50 on Casey's clock, each
        // holding its number.
        QByteArray rows = "Time\tValue\n";
        for (int i = 0; i < 42; ++i)
            rows += QLocale::c().toString(utc(6).addSecs(600 * i), "yyyy-MM-dd HH:mm:ss").toLatin1() +
                    " Antarctica/Casey\t" + QByteArray::number(i) + '\n';
        QVERIFY(writeAll(folder + "/casey.txt", rows));
        FileNonQeltSettings layout;
        layout.dateTimeDateFormat = "yyyy-MM-dd";
        layout.dateTimeTimeFormat = "HH:mm:ss t";
        const auto project = [&layout](const QString& graphAttributes, const QString& filters) {
            return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<Project Version=\"1.6.0\" DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n"
                    "  <Files SelectedItemPath=\"\">\n"
                    "    <File FileName=\"$(PROJECTFOLDER)/casey.txt\">\n" +
                    layout.streamIndented("      ") +
                    "    </File>\n"
                    "  </Files>\n"
                    "  <Visualize CurrentGraphIndex=\"0\">\n    <VisualizeGraphs>\n"
                    "      <VisualizeGraph Name=\"Casey\"" +
                    graphAttributes +
                    ">\n        <VisualizeGraphCurves>\n"
                    "          <VisualizeGraphCurve Id=\"1\" Path=\"$(PROJECTFOLDER)/casey.txt@Value\" "
                    "Title=\"Value\"/>\n"
                    "        </VisualizeGraphCurves>\n        <VisualizeDataFilters>\n" +
                    filters +
                    "        </VisualizeDataFilters>\n      </VisualizeGraph>\n    </VisualizeGraphs>\n"
                    "  </Visualize>\n</Project>\n")
                .toUtf8();
        };
        auto* central = m_window->findChild<CentralWidget*>();
        // The numbers of the rows the graph exports, and the instants its
        // time axis shows from and to.
        const auto exported = [&]() {
            VisualizeGraph* graph = central->currentVisualizeGraph();
            const QString path = folder + "/exported.txt";
            if (!graph ||
                GraphDataExport(graph, QDateTime(), 0.0, TimeLineClock()).write(path) != QStringList{path})
                return QStringList();
            QStringList values;
            const QList<QByteArray> lines = readAll(path).split('\n');
            for (int i = 1; i < lines.size(); ++i)
                if (!lines.at(i).isEmpty())
                    values << QString::fromLatin1(lines.at(i).split('\t').value(3));
            return values;
        };
        // Every row but those shown 08:00 to 10:00 (numbers 12 to 24).
        QStringList kept;
        for (int i = 0; i < 42; ++i)
            if (i < 12 || i > 24)
                kept << QString::number(i);
        const QString range =
            instantText(utc(7, 0).addSecs(-8 * 3600)) + " to " + instantText(utc(11, 0).addSecs(-8 * 3600));

        ScriptedPrompts prompts;
        const QString saved = folder + "/saved.jxw";
        {
            const LocalZone berlin("Europe/Berlin");
            QVERIFY(writeAll(folder + "/made.jxw", project(QString(), QString())));
            m_window->openProject(folder + "/made.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            const QDateTime first = graph->beginDateTime();
            QCOMPARE(instantText(first), instantText(utc(6).addSecs(-8 * 3600)));
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {graph->curveWithIndex(0)->id};
            filter->beginDateTime = Xml::storedDateTime(first.addSecs(2 * 3600));
            filter->endDateTime = Xml::storedDateTime(first.addSecs(4 * 3600));
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = Xml::storedDateTime(first.addSecs(3600));
            graph->xAxisMaximum = Xml::storedDateTime(first.addSecs(5 * 3600));
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(exported(), kept);
            QCOMPARE(shownRange(), range);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        {
            const LocalZone local(machine);
            m_window->openProject(saved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QCOMPARE(exported(), kept);
            QCOMPARE(shownRange(), range);
            m_window->clearProject();

            // The same span and limits as an older version wrote them on a
            // Berlin machine, read on this machine's clock.
            QVERIFY(writeAll(folder + "/older.jxw",
                             project(" XAxisAutoScale=\"0\" XAxisMinimum=\"01/06/2021 01:00:00\" "
                                     "XAxisMaximum=\"01/06/2021 05:00:00\"",
                                     "          <VisualizeDataFilter Type=\"0\" "
                                     "BeginDateTime=\"01/06/2021 02:00:00\" EndDateTime=\"01/06/2021 "
                                     "04:00:00\" CurveIds=\"1\" RemoveType=\"0\"/>\n")));
            m_window->openProject(folder + "/older.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            const qint64 hours = LocalClock::offsetAt(utc(2).toMSecsSinceEpoch()) / 3600000;
            QStringList olderKept;
            for (int i = 0; i < 42; ++i) {
                const QDateTime row = utc(6).addSecs(-8 * 3600 + 600 * i);
                if (row < utc(2).addSecs(-hours * 3600) || row > utc(4).addSecs(-hours * 3600))
                    olderKept << QString::number(i);
            }
            QCOMPARE(exported(), olderKept);
            QCOMPARE(shownRange(), instantText(utc(1).addSecs(-hours * 3600)) + " to " +
                                       instantText(utc(5).addSecs(-hours * 3600)));
            m_window->clearProject();
        }
    }

    // A local logger that stamps its rows with its zone's abbreviation or
    // its offset is on the local clock of the machine it is read on there,
    // yet its rows are instants: a filter span and fixed axis limits saved
    // there stand for the same instants on a machine in another zone, and
    // on the same machine again.
    void localStampsKeepTheirInstantsOnEveryMachine_data()
    {
        QTest::addColumn<QByteArray>("maker");
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QList<QByteArray>>("machines");
        QTest::newRow("Berlin, CET") << QByteArray("Europe/Berlin") << QByteArray("CET")
                                     << QList<QByteArray>{"Europe/London", "America/New_York",
                                                          "Europe/Berlin"};
        QTest::newRow("Berlin, +01:00")
            << QByteArray("Europe/Berlin") << QByteArray("+01:00") << QList<QByteArray>{"Europe/London"};
        QTest::newRow("London, GMT") << QByteArray("Europe/London") << QByteArray("GMT")
                                     << QList<QByteArray>{"Europe/Berlin"};
        QTest::newRow("New York, EST")
            << QByteArray("America/New_York") << QByteArray("EST") << QList<QByteArray>{"Asia/Tokyo"};
    }
    void localStampsKeepTheirInstantsOnEveryMachine()
    {
        QFETCH(QByteArray, maker);
        QFETCH(QByteArray, stamp);
        QFETCH(QList<QByteArray>, machines);
        const QString folder = g_documentsFolder + "/localstamps";
        QVERIFY(QDir().mkpath(folder));
        // Winter rows from 15 January 2021 00:00 as the logger's clock shows it.
        QVERIFY(writeAll(folder + "/logger.txt",
                         hourlyRows(stamp, rowNumber, QDateTime(QDate(2021, 1, 15), QTime(0, 0), Qt::UTC))));
        // Rows 33 to 35 show 16 January 08:00 to 10:00.
        QStringList kept;
        for (int n = 1; n <= 192; ++n)
            if (n < 33 || n > 35)
                kept << QString::number(n);
        const QString drawn = "logger.txt: " + kept.join(' ');
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString saved = folder + "/saved.jxw";
        QString range;
        {
            const LocalZone local(maker);
            QVERIFY(writeAll(folder + "/made.jxw", graphProject({{"logger.txt", true}})));
            m_window->openProject(folder + "/made.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            const QDateTime first = graph->beginDateTime();
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {1};
            filter->beginDateTime = Xml::storedDateTime(first.addSecs(32 * 3600));
            filter->endDateTime = Xml::storedDateTime(first.addSecs(34 * 3600));
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = Xml::storedDateTime(first.addSecs(30 * 3600));
            graph->xAxisMaximum = Xml::storedDateTime(first.addSecs(54 * 3600));
            range = instantText(graph->xAxisMinimum) + " to " + instantText(graph->xAxisMaximum);
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), drawn);
            QCOMPARE(shownRange(), range);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        for (const QByteArray& machine : machines) {
            const LocalZone local(machine);
            m_window->openProject(saved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QVERIFY2(drawnValues(central->currentVisualizeGraph()) == drawn, machine.constData());
            QCOMPARE(shownRange(), range);
            m_window->clearProject();
        }
    }

    // A logger on the local clock writes the hour its clock repeats twice;
    // a filter over the two rows of the second pass and fixed axis limits
    // there are saved on the logger's machine with their passes. Opened
    // and saved, untouched, on machines whose clocks show those readings
    // once, and opened at home again: the same rows go, the axis shows the
    // same instants, and the file is the one first saved. So too where a
    // curve stamped UTC at the same instants leads the graph, and the
    // passes are those of the filter's ends for the other clocks. A
    // sap-flow sensor of the same readings has a period and a main-window
    // filter from the second pass: the machines write them as they read them.
    void storedPassKeptWhereTheClockShowsItOnce_data()
    {
        QTest::addColumn<QByteArray>("maker");
        QTest::addColumn<QDateTime>("repeated"); // the first reading of the repeated hour
        QTest::addColumn<QList<QByteArray>>("machines");
        QTest::addColumn<bool>("stampedLead");
        QTest::newRow("Berlin, saved in New York and under UTC")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 10, 31), QTime(2, 0), Qt::UTC)
            << QList<QByteArray>{"America/New_York", "UTC"} << false;
        QTest::newRow("Berlin, led by a UTC curve, saved in New York")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 10, 31), QTime(2, 0), Qt::UTC)
            << QList<QByteArray>{"America/New_York"} << true;
        QTest::newRow("New York, saved in Berlin")
            << QByteArray("America/New_York") << QDateTime(QDate(2021, 11, 7), QTime(1, 0), Qt::UTC)
            << QList<QByteArray>{"Europe/Berlin"} << false;
        QTest::newRow("Sydney, saved in Tokyo")
            << QByteArray("Australia/Sydney") << QDateTime(QDate(2021, 4, 4), QTime(2, 0), Qt::UTC)
            << QList<QByteArray>{"Asia/Tokyo"} << false;
    }
    void storedPassKeptWhereTheClockShowsItOnce()
    {
        QFETCH(QByteArray, maker);
        QFETCH(QDateTime, repeated);
        QFETCH(QList<QByteArray>, machines);
        QFETCH(bool, stampedLead);
        const QString folder = g_documentsFolder + "/storedpass";
        QVERIFY(QDir().mkpath(folder));
        // Half-hourly readings around the repeated hour, each pass of it
        // written once: rows 2 and 3 are the first pass, 4 and 5 the second.
        QByteArray rows = "Time\tValue\n";
        QStringList readings;
        const int minutes[] = {-30, 0, 30, 0, 30, 60};
        for (int n = 1; n <= 6; ++n) {
            readings << QLocale::c().toString(repeated.addSecs(60 * minutes[n - 1]), "yyyy-MM-dd HH:mm:ss");
            rows += readings.last().toLatin1() + '\t' + QByteArray::number(n) + '\n';
        }
        QVERIFY(writeAll(folder + "/logger.txt", rows));
        QString drawn = "logger.txt: 1 2 3 6";
        QList<QPair<QString, bool>> files{{"logger.txt", false}};
        if (stampedLead) {
            // The same six instants stamped UTC, half an hour apart from the
            // first reading, which the logger's clock shows once.
            QDateTime first;
            {
                const LocalZone local(maker);
                first = QDateTime(repeated.date(), repeated.time().addSecs(-1800), Qt::LocalTime).toUTC();
            }
            QByteArray stamped = "Time\tValue\n";
            for (int n = 1; n <= 6; ++n)
                stamped +=
                    QLocale::c().toString(first.addSecs(1800 * (n - 1)), "yyyy-MM-dd HH:mm:ss").toLatin1() +
                    " UTC\t" + QByteArray::number(n) + '\n';
            QVERIFY(writeAll(folder + "/utc.txt", stamped));
            files.prepend({"utc.txt", true});
            drawn.prepend("utc.txt: 1 2 3 6\n");
        }
        const QString passed = stampedLead ? "DateTimeOtherClocksPass=\"2\"" : "DateTimePass=\"2\"";
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString saved = folder + "/saved.jxw", resaved = folder + "/resaved.jxw",
                      home = folder + "/home.jxw";
        QString range;
        {
            const LocalZone local(maker);
            QVERIFY(writeAll(folder + "/made.jxw", withSensorFile(graphProject(files), folder, readings)));
            m_window->openProject(folder + "/made.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            const QDateTime first = graph->beginDateTime();
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = stampedLead ? QList<int>{1, 2} : QList<int>{1};
            filter->beginDateTime = Xml::storedDateTime(first.addSecs(90 * 60));
            filter->endDateTime = Xml::storedDateTime(first.addSecs(120 * 60));
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = Xml::storedDateTime(first.addSecs(90 * 60));
            graph->xAxisMaximum = Xml::storedDateTime(first.addSecs(150 * 60));
            range = instantText(graph->xAxisMinimum) + " to " + instantText(graph->xAxisMaximum);
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), drawn);
            QCOMPARE(shownRange(), range);
            // A sap-flow sensor of the same readings: a period and a
            // main-window filter from the second pass's first reading.
            setSensorSpans(folder + "/sensor.csv", 4);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        const QByteArray written = readAll(saved);
        QVERIFY(written.contains(" Begin" + passed.toUtf8()) && written.contains(" End" + passed.toUtf8()));
        const QByteArray periodsAndFilters = periodAndFilterLines(written);
        QVERIFY2(periodsAndFilters.count("BeginDateTimePass=\"2\"") == 2, periodsAndFilters.constData());
        for (const QByteArray& machine : machines) {
            QFile::remove(resaved);
            QVERIFY(QFile::copy(saved, resaved));
            {
                const LocalZone elsewhere(machine);
                m_window->openProject(resaved);
                central->setCurrentModule("visualize");
                VERIFY_PROMPTS_DONE(prompts);
                QVERIFY(m_window->saveProject(resaved));
                m_window->clearProject();
            }
            // Written there as they were read.
            QCOMPARE(periodAndFilterLines(readAll(resaved)), periodsAndFilters);
            const LocalZone local(maker);
            m_window->openProject(resaved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QVERIFY2(drawnValues(central->currentVisualizeGraph()) == drawn, machine.constData());
            QCOMPARE(shownRange(), range);
            QVERIFY(m_window->saveProject(home));
            m_window->clearProject();
            QVERIFY2(readAll(home) == written, machine.constData());
        }
    }

    // A Berlin logger on the local clock writes the repeated hour of 31
    // October 2021 (rows 2 and 3 its first pass, 4 and 5 its second), and
    // another stamps the same instants UTC; a graph of both, led by the
    // local curve, removes the second pass of each. Opened on a New York
    // machine, whose clock shows those readings once, the graph is worked
    // on and saved: its curves turned in the curve list (the local end then
    // goes under another attribute), the filter opened and closed with OK
    // (the dialog works on a copy), or the filter's begin moved within the
    // hour (a moved value keeps no pass). At home the rows are those the
    // graph shows now.
    void storedPassFollowsItsValue_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("drawn"); // at home afterwards
        QTest::newRow("curves turned") << "turned"
                                       << "utc.txt: 11 12 13 16\nlocal.txt: 1 2 3 6";
        QTest::newRow("filter modified with OK") << "modified"
                                                 << "local.txt: 1 2 3 6\nutc.txt: 11 12 13 16";
        // From the first 02:15 to the second 02:30: the stamped rows keep
        // the instants the range now names, which end before they begin in
        // New York. (Moved onto the end's own value, the begin would be that
        // value, pass and all.)
        QTest::newRow("begin moved within the hour") << "moved"
                                                     << "local.txt: 1 2 6\nutc.txt: 11 12 13 14 15 16";
    }
    void storedPassFollowsItsValue()
    {
        QFETCH(QString, how);
        QFETCH(QString, drawn);
        const QString folder = g_documentsFolder + "/passfollows";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/local.txt", "Time\tValue\n"
                                                "2021-10-31 01:30:00\t1\n2021-10-31 02:00:00\t2\n"
                                                "2021-10-31 02:30:00\t3\n2021-10-31 02:00:00\t4\n"
                                                "2021-10-31 02:30:00\t5\n2021-10-31 03:00:00\t6\n"));
        QVERIFY(writeAll(folder + "/utc.txt", "Time\tValue\n"
                                              "2021-10-30 23:30:00 UTC\t11\n2021-10-31 00:00:00 UTC\t12\n"
                                              "2021-10-31 00:30:00 UTC\t13\n2021-10-31 01:00:00 UTC\t14\n"
                                              "2021-10-31 01:30:00 UTC\t15\n2021-10-31 02:00:00 UTC\t16\n"));
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString made = folder + "/made.jxw", saved = folder + "/saved.jxw";
        {
            const LocalZone berlin("Europe/Berlin");
            QVERIFY(writeAll(folder + "/new.jxw", graphProject({{"local.txt", false}, {"utc.txt", true}})));
            m_window->openProject(folder + "/new.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            const QDateTime first = graph->beginDateTime();
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {1, 2};
            filter->beginDateTime = Xml::storedDateTime(first.addSecs(90 * 60));
            filter->endDateTime = Xml::storedDateTime(first.addSecs(120 * 60));
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), QString("local.txt: 1 2 3 6\nutc.txt: 11 12 13 16"));
            QVERIFY(m_window->saveProject(made));
            m_window->clearProject();
        }
        {
            const LocalZone newYork("America/New_York");
            m_window->openProject(made);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            const auto closed = QSharedPointer<bool>::create(false);
            if (how == "turned") {
                *closed = turnCurves();
            } else if (how == "modified") {
                auto* page = m_window->findChild<ContextDockWidget*>()->visualizePage();
                QListWidget* list = page->m_visualizeDataFiltersListWidget;
                QCOMPARE(list->count(), 1);
                list->setCurrentRow(0);
                emit list->itemClicked(list->item(0));
                onModal<VisualizeDataFilterDialog>([closed](VisualizeDataFilterDialog* dialog) {
                    dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
                    *closed = !dialog->isVisible();
                    if (!*closed)
                        dialog->reject();
                });
                page->m_visualizeDataFiltersModifyPushButton->click();
            } else {
                VisualizeDataFilter* filter = graph->dataFilter(0);
                filter->beginDateTime = filter->beginDateTime.addSecs(15 * 60);
                central->visualizeDataFiltersChanged();
                *closed = true;
            }
            QVERIFY(*closed);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        const QByteArray written = readAll(saved);
        if (how == "moved")
            QVERIFY2(!written.contains("BeginDateTimePass"), written.constData());
        const LocalZone berlin("Europe/Berlin");
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(drawnValues(central->currentVisualizeGraph()), drawn);
        m_window->clearProject();
    }

    // A logger on a UTC machine writes no zone; a second logger stamps the
    // same instants UTC. A graph of both removes the rows of 01:00 and 01:30
    // of 28 March 2021, readings a London machine's clock skips. Opened in
    // London, where the local curve's end and the stamped curve's name one
    // instant, the graph's curves are turned and it is saved: the local
    // curve's end is then written under the other attribute, with the
    // reading it was read as. At home the same rows go.
    void storedReadingFollowsItsValueWhenTheLeadTurns_data()
    {
        QTest::addColumn<bool>("stampedLead"); // at home, before the turn
        QTest::addColumn<QString>("drawn");    // at home afterwards
        QTest::newRow("local lead turned") << false << "utc.txt: 11 12 15 16\nlocal.txt: 1 2 5 6";
        QTest::newRow("stamped lead turned") << true << "local.txt: 1 2 5 6\nutc.txt: 11 12 15 16";
    }
    void storedReadingFollowsItsValueWhenTheLeadTurns()
    {
        QFETCH(bool, stampedLead);
        QFETCH(QString, drawn);
        const QString folder = g_documentsFolder + "/leadturns";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/local.txt", "Time\tValue\n"
                                                "2021-03-28 00:00:00\t1\n2021-03-28 00:30:00\t2\n"
                                                "2021-03-28 01:00:00\t3\n2021-03-28 01:30:00\t4\n"
                                                "2021-03-28 03:00:00\t5\n2021-03-28 03:30:00\t6\n"));
        QVERIFY(writeAll(folder + "/utc.txt", "Time\tValue\n"
                                              "2021-03-28 00:00:00 UTC\t11\n2021-03-28 00:30:00 UTC\t12\n"
                                              "2021-03-28 01:00:00 UTC\t13\n2021-03-28 01:30:00 UTC\t14\n"
                                              "2021-03-28 03:00:00 UTC\t15\n2021-03-28 03:30:00 UTC\t16\n"));
        QList<QPair<QString, bool>> files{{"local.txt", false}, {"utc.txt", true}};
        if (stampedLead)
            std::swap(files[0], files[1]);
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString made = folder + "/made.jxw", saved = folder + "/saved.jxw";
        {
            const LocalZone home("UTC");
            QVERIFY(writeAll(folder + "/new.jxw", graphProject(files)));
            m_window->openProject(folder + "/new.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {1, 2};
            filter->beginDateTime = Xml::storedDateTime(QDateTime(QDate(2021, 3, 28), QTime(1, 0), Qt::UTC));
            filter->endDateTime = Xml::storedDateTime(QDateTime(QDate(2021, 3, 28), QTime(1, 30), Qt::UTC));
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), stampedLead ? "utc.txt: 11 12 15 16\nlocal.txt: 1 2 5 6"
                                                     : "local.txt: 1 2 5 6\nutc.txt: 11 12 15 16");
            QVERIFY(m_window->saveProject(made));
            m_window->clearProject();
        }
        {
            const LocalZone london("Europe/London");
            m_window->openProject(made);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QVERIFY(turnCurves());
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        const LocalZone home("UTC");
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(drawnValues(central->currentVisualizeGraph()), drawn);
        m_window->clearProject();
    }

    // A logger on the local clock writes six half-hourly readings; a filter
    // over two of them and fixed axis limits are saved at home. Opened and
    // saved on a machine whose clock skips a reading of the span (New York
    // on 14 March 2021, Berlin on 28 March), or shows it once where home
    // shows it twice, untouched or with the filter's end set to its begin:
    // at home the filter removes the rows it names, the axis shows the same
    // instants, and an untouched project is the one first saved. A sap-flow
    // sensor of the same readings has a period and a main-window filter from
    // the filter's first row, which nobody changes: that machine writes them
    // as it read them.
    void storedReadingWrittenBackAsRead_data()
    {
        QTest::addColumn<QByteArray>("maker");
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<int>("begin"); // the filter's first row; it ends a row later
        QTest::addColumn<bool>("endToBegin");
        QTest::addColumn<QString>("drawn"); // at home afterwards
        const QStringList march14{"2021-03-14 01:30:00", "2021-03-14 02:00:00", "2021-03-14 02:30:00",
                                  "2021-03-14 03:00:00", "2021-03-14 03:30:00", "2021-03-14 04:00:00"};
        QStringList march28 = march14;
        march28.replaceInStrings("03-14", "03-28");
        const QStringList october31{"2021-10-31 01:30:00", "2021-10-31 02:00:00", "2021-10-31 02:30:00",
                                    "2021-10-31 02:00:00", "2021-10-31 02:30:00", "2021-10-31 03:00:00"};
        QTest::newRow("Berlin, saved in New York, which skips 02:30")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << march14 << 3 << false
            << "logger.txt: 1 2 5 6";
        QTest::newRow("New York, saved in Berlin, which skips 02:30")
            << QByteArray("America/New_York") << QByteArray("Europe/Berlin") << march28 << 3 << false
            << "logger.txt: 1 2 5 6";
        QTest::newRow("Berlin, end set to the skipped begin in New York")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << march14 << 3 << true
            << "logger.txt: 1 2 4 5 6";
        QTest::newRow("Berlin, end set to the second-pass begin in New York")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << october31 << 4 << true
            << "logger.txt: 1 2 3 5 6";
    }
    void storedReadingWrittenBackAsRead()
    {
        QFETCH(QByteArray, maker);
        QFETCH(QByteArray, machine);
        QFETCH(QStringList, readings);
        QFETCH(int, begin);
        QFETCH(bool, endToBegin);
        QFETCH(QString, drawn);
        const QString folder = g_documentsFolder + "/asread";
        QVERIFY(QDir().mkpath(folder));
        QByteArray rows = "Time\tValue\n";
        for (int n = 1; n <= readings.size(); ++n)
            rows += readings.at(n - 1).toLatin1() + '\t' + QByteArray::number(n) + '\n';
        QVERIFY(writeAll(folder + "/logger.txt", rows));
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString saved = folder + "/saved.jxw", resaved = folder + "/resaved.jxw",
                      home = folder + "/home.jxw";
        QString range;
        {
            const LocalZone local(maker);
            QVERIFY(writeAll(folder + "/made.jxw",
                             withSensorFile(graphProject({{"logger.txt", false}}), folder, readings)));
            m_window->openProject(folder + "/made.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            // The readings are half an hour apart.
            const auto row = [graph](int n) {
                return Xml::storedDateTime(graph->beginDateTime().addSecs(1800 * (n - 1)));
            };
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {1};
            filter->beginDateTime = row(begin);
            filter->endDateTime = row(begin + 1);
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = row(begin);
            graph->xAxisMaximum = row(begin + 2);
            range = instantText(graph->xAxisMinimum) + " to " + instantText(graph->xAxisMaximum);
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QStringList kept{"1", "2", "3", "4", "5", "6"};
            kept.removeAt(begin - 1);
            kept.removeAt(begin - 1);
            QCOMPARE(drawnValues(graph), "logger.txt: " + kept.join(' '));
            // A sap-flow sensor of the same readings: a period and a
            // main-window filter from the same row.
            setSensorSpans(folder + "/sensor.csv", begin);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        const QByteArray periodsAndFilters = periodAndFilterLines(readAll(saved));
        const QString& first = readings.at(begin - 1);
        const QString beginText = QString(" BeginDateTime=\"%1/%2/%3 %4\"")
                                      .arg(first.mid(8, 2), first.mid(5, 2), first.left(4), first.mid(11));
        QVERIFY2(periodsAndFilters.count(beginText.toLatin1()) == 2, periodsAndFilters.constData());
        QFile::remove(resaved);
        QVERIFY(QFile::copy(saved, resaved));
        {
            const LocalZone elsewhere(machine);
            m_window->openProject(resaved);
            central->setCurrentModule("visualize");
            VERIFY_PROMPTS_DONE(prompts);
            if (endToBegin) {
                VisualizeDataFilter* filter = central->currentVisualizeGraph()->dataFilter(0);
                filter->endDateTime = filter->beginDateTime;
                central->visualizeDataFiltersChanged();
            }
            QVERIFY(m_window->saveProject(resaved));
            m_window->clearProject();
        }
        // Nobody changed them there: written as they were read.
        QCOMPARE(periodAndFilterLines(readAll(resaved)), periodsAndFilters);
        const LocalZone local(maker);
        m_window->openProject(resaved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(drawnValues(central->currentVisualizeGraph()), drawn);
        QCOMPARE(shownRange(), range);
        QVERIFY(m_window->saveProject(home));
        m_window->clearProject();
        if (!endToBegin)
            QCOMPARE(readAll(home), readAll(saved));
    }

    // A graph led by a curve stamped UTC stores its fixed axis limits with
    // their offsets. Opened on a machine in another zone, its curves turned
    // so that a logger on the local clock leads, and saved: the limits are
    // now that machine's readings of the same instants, and the graph shows
    // the same span when opened there again.
    void offsetLimitsWrittenOnTheLocalClock()
    {
        const QString folder = g_documentsFolder + "/offsetlimits";
        QVERIFY(QDir().mkpath(folder));
        const auto count = [](int n) { return double(n); };
        QVERIFY(writeAll(folder + "/utc.txt", hourlyRows("UTC", count)));
        QVERIFY(writeAll(folder + "/local.txt", hourlyRows(QByteArray(), count)));
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString made = folder + "/made.jxw", saved = folder + "/saved.jxw";
        const QString range = instantText(utc(10)) + " to " + instantText(utc(20));
        {
            const LocalZone berlin("Europe/Berlin");
            QVERIFY(writeAll(folder + "/new.jxw", graphProject({{"utc.txt", true}, {"local.txt", false}})));
            m_window->openProject(folder + "/new.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = Xml::storedDateTime(utc(10));
            graph->xAxisMaximum = Xml::storedDateTime(utc(20));
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(shownRange(), range);
            QVERIFY(m_window->saveProject(made));
            m_window->clearProject();
        }
        QVERIFY(readAll(made).contains("XAxisMinimumOffset=\"+00:00\""));
        const LocalZone newYork("America/New_York");
        m_window->openProject(made);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QVERIFY(central->currentVisualizeGraph());
        const auto closed = QSharedPointer<bool>::create(false);
        onModal<VisualizeGraphPropertiesDialog>([closed](VisualizeGraphPropertiesDialog* dialog) {
            dialog->m_curveListWidget->setCurrentRow(0);
            dialog->m_curveDownPushButton->click();
            dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
            *closed = !dialog->isVisible();
            if (!*closed)
                dialog->reject();
        });
        central->visualizePage->visualizeGraphPropertiesTriggered();
        QVERIFY(*closed);
        QVERIFY(m_window->saveProject(saved));
        m_window->clearProject();
        QVERIFY(!readAll(saved).contains("XAxisMinimumOffset"));
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(shownRange(), range);
        m_window->clearProject();
    }

    // A Moscow logger's rows of 26 October 2014 from 01:00 to 01:50 in both
    // passes, every one stamped MSK, which Moscow went by on both sides of
    // that change back: the rows are placed as a local logger's are, yet
    // they are stamped, so a filter span and axis limits are saved with
    // their offsets, and stand for the same rows when opened again.
    void abbreviationKeptAcrossAChangeIsSavedWithItsOffsets()
    {
        const QString folder = g_documentsFolder + "/repeatedhour";
        QVERIFY(QDir().mkpath(folder));
        QByteArray rows = "Time\tValue\n";
        for (int n = 1; n <= 12; ++n)
            rows += QByteArray("2014-10-26 01:") + QByteArray::number((n - 1) % 6) + "0:00 MSK\t" +
                    QByteArray::number(n) + '\n';
        QVERIFY(writeAll(folder + "/logger.txt", rows));
        const QString drawn = "logger.txt: 1 2 3 4 5 6 7 10 11 12";
        const LocalZone local("Europe/Moscow");
        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        QVERIFY(writeAll(folder + "/made.jxw", graphProject({{"logger.txt", true}})));
        m_window->openProject(folder + "/made.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        VisualizeGraph* graph = central->currentVisualizeGraph();
        QVERIFY(graph);
        // Rows 8 and 9: 01:10 and 01:20 of the second pass, at +03:00.
        const QDateTime first = graph->beginDateTime();
        QCOMPARE(instantText(first), QString("2014-10-25 21:00"));
        VisualizeDataFilter* filter = graph->addDataFilter();
        filter->curveIds = {1};
        filter->beginDateTime = Xml::storedDateTime(first.addSecs(70 * 60));
        filter->endDateTime = Xml::storedDateTime(first.addSecs(80 * 60));
        graph->xAxisAutoScale = false;
        graph->xAxisMinimum = Xml::storedDateTime(first.addSecs(50 * 60));
        graph->xAxisMaximum = Xml::storedDateTime(first.addSecs(90 * 60));
        const QString range = instantText(graph->xAxisMinimum) + " to " + instantText(graph->xAxisMaximum);
        central->visualizeDataFiltersChanged();
        central->visualizeGraphUpdate(graph->name);
        QCOMPARE(drawnValues(graph), drawn);
        const QString saved = folder + "/saved.jxw";
        QVERIFY(m_window->saveProject(saved));
        m_window->clearProject();
        const QString stored = QString::fromUtf8(readAll(saved));
        for (const QString& attributes :
             {QString("XAxisMinimum=\"26/10/2014 01:50:00\" XAxisMinimumOffset=\"+04:00\""),
              QString("XAxisMaximum=\"26/10/2014 01:30:00\" XAxisMaximumOffset=\"+03:00\""),
              QString("BeginDateTime=\"26/10/2014 01:10:00\" BeginDateTimeOffset=\"+03:00\""),
              QString("EndDateTime=\"26/10/2014 01:20:00\" EndDateTimeOffset=\"+03:00\"")})
            QVERIFY2(stored.contains(attributes), qPrintable(attributes + " in\n" + stored));
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(drawnValues(central->currentVisualizeGraph()), drawn);
        QCOMPARE(shownRange(), range);
        m_window->clearProject();
    }

    // A graph of a logger on the local clock and one stamping its rows UTC
    // (or +02:00, which names the Berlin machine's own clock in summer, and
    // a fixed offset elsewhere), whose filter spans both curves, made on a
    // Berlin machine: on a UTC, a Los Angeles and a Tokyo machine each curve
    // draws the rows it drew in Berlin, whichever curve leads the graph:
    // Remove data led by the local curve, Interpolate led by the stamped one.
    //
    // Made on a Tokyo machine, the +02:00 curve opened on a Berlin machine
    // in summer is on that machine's local clock, yet its rows are instants:
    // it keeps the rows it drew in Tokyo too.
    void spanKeepsEachCurvesRowsOnEveryMachine_data()
    {
        QTest::addColumn<QByteArray>("maker");
        QTest::addColumn<int>("makerHours"); // the maker's offset from UTC in June
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<bool>("stampedFirst");
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<int>("stampHours"); // the stamp's offset from UTC
        const QByteArray berlin("Europe/Berlin"), tokyo("Asia/Tokyo");
        for (const char* machine : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
            QTest::addRow("%s, Remove data, led by the local curve", machine)
                << berlin << 2 << QByteArray(machine) << false << QByteArray("UTC") << 0;
            QTest::addRow("%s, Interpolate, led by the stamped curve", machine)
                << berlin << 2 << QByteArray(machine) << true << QByteArray("UTC") << 0;
        }
        QTest::newRow("Asia/Tokyo, Remove data, led by the local curve, stamped +02:00")
            << berlin << 2 << tokyo << false << QByteArray("+02:00") << 2;
        QTest::newRow("Asia/Tokyo, Interpolate, led by the stamped curve, stamped +02:00")
            << berlin << 2 << tokyo << true << QByteArray("+02:00") << 2;
        QTest::newRow("made in Tokyo, Europe/Berlin, Remove data, led by the local curve, stamped +02:00")
            << tokyo << 9 << berlin << false << QByteArray("+02:00") << 2;
        QTest::newRow("made in Tokyo, Europe/Berlin, Interpolate, led by the stamped curve, stamped +02:00")
            << tokyo << 9 << berlin << true << QByteArray("+02:00") << 2;
    }
    void spanKeepsEachCurvesRowsOnEveryMachine()
    {
        QFETCH(QByteArray, maker);
        QFETCH(int, makerHours);
        QFETCH(QByteArray, machine);
        QFETCH(bool, stampedFirst);
        QFETCH(QByteArray, stamp);
        QFETCH(int, stampHours);
        const QString folder = g_documentsFolder + "/clocks";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/local.txt", hourlyRows(QByteArray(), rowSquare)));
        QVERIFY(writeAll(folder + "/stamped.txt", hourlyRows(stamp, rowSquare)));
        const QPair<QString, bool> local("local.txt", false), stamped("stamped.txt", true);
        const auto files = stampedFirst ? QList<QPair<QString, bool>>{stamped, local}
                                        : QList<QPair<QString, bool>>{local, stamped};
        const int type =
            stampedFirst ? VisualizeDataFilterType::Interpolate : VisualizeDataFilterType::RemoveData;
        // The rows of each curve the span holds where it is made: 08:00 to
        // 10:00 on 3 June on the leading curve's clock, `offset` hours ahead
        // of UTC.
        const int offset = stampedFirst ? stampHours : makerHours;
        const int localFirst = 57 + makerHours - offset, stampedFirstRow = 57 - offset + stampHours;
        const auto expected = [type](int first, int last) {
            QStringList values;
            for (int n = 1; n <= 192; ++n) {
                if (n < first || n > last)
                    values << QString::number(rowSquare(n), 'g', 10);
                else if (type == VisualizeDataFilterType::Interpolate)
                    values << QString::number(rowSquare(first - 1) +
                                                  (rowSquare(last + 1) - rowSquare(first - 1)) *
                                                      (n - first + 1) / (last - first + 2),
                                              'g', 10);
            }
            return values;
        };
        // Each curve's values where the span holds its rows first to last.
        const auto drawn = [&](int localFrom, int localTo, int stampedFrom, int stampedTo) {
            const QString localDrawn = "local.txt: " + expected(localFrom, localTo).join(' ');
            const QString stampedDrawn = "stamped.txt: " + expected(stampedFrom, stampedTo).join(' ');
            return stampedFirst ? stampedDrawn + '\n' + localDrawn : localDrawn + '\n' + stampedDrawn;
        };
        const QString madeDrawn = drawn(localFirst, localFirst + 2, stampedFirstRow, stampedFirstRow + 2);

        auto* central = m_window->findChild<CentralWidget*>();
        ScriptedPrompts prompts;
        const QString saved = folder + "/saved.jxw";
        {
            const LocalZone home(maker);
            QVERIFY(writeAll(folder + "/made.jxw", graphProject(files)));
            m_window->openProject(folder + "/made.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->type = type;
            filter->curveIds = {1, 2};
            const QDateTime eight(QDate(2021, 6, 3), QTime(8, 0), Qt::UTC);
            filter->beginDateTime = Xml::storedDateTime(eight.addSecs(-3600 * offset));
            filter->endDateTime = Xml::storedDateTime(eight.addSecs(3600 * (2 - offset)));
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), madeDrawn);
            QVERIFY(m_window->saveProject(saved));
            m_window->clearProject();
        }
        {
            const LocalZone elsewhere(machine);
            m_window->openProject(saved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QCOMPARE(drawnValues(central->currentVisualizeGraph()), madeDrawn);
            m_window->clearProject();

            // Saved here while the curve on the other clock is away, and
            // opened with it back: the span still holds that curve's rows.
            const QString resaved = folder + "/resaved.jxw";
            saveWhileAway(prompts, folder, stampedFirst ? "local.txt" : "stamped.txt", saved, resaved);
            if (QTest::currentTestFailed())
                return;
            m_window->openProject(resaved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QCOMPARE(drawnValues(graph), madeDrawn);

            // Its begin typed an hour earlier in the filter's dialog: the
            // span now holds the same instants on both curves, the ends
            // stored for the other clock no longer apply.
            const QDateTime begin = graph->dataFilter(0)->beginDateTime;
            VisualizeDataFilterDialog dialog(m_window, graph, graph->dataFilter(0));
            dialog.m_beginDateTimeEdit->setTime(dialog.m_beginDateTimeEdit->time().addSecs(-3600));
            dialog.accept();
            const VisualizeDataFilter* filter = graph->dataFilter(0);
            QCOMPARE(begin.secsTo(filter->beginDateTime), -3600);
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            // The first and last row of `file` whose instants the span holds.
            const auto rows = [&](const QString& file) {
                QPair<int, int> held(0, 0);
                for (const VisualizeGraphCurve& curve : graph->curves)
                    for (int n = 1; curve.title == file && n <= 192; ++n) {
                        const QDateTime at = curve.dataBeginDateTime.addSecs(3600 * (n - 1));
                        if (at >= filter->beginDateTime && at <= filter->endDateTime)
                            held = QPair<int, int>(held.first ? held.first : n, n);
                    }
                return held;
            };
            const QPair<int, int> localRows = rows("local.txt"), stampedRows = rows("stamped.txt");
            QCOMPARE(localRows.second - localRows.first, 3);
            QCOMPARE(stampedRows.second - stampedRows.first, 3);
            QCOMPARE(drawnValues(graph),
                     drawn(localRows.first, localRows.second, stampedRows.first, stampedRows.second));
            m_window->clearProject();
        }
    }

    // A filter over a local and a stamped curve whose end for the other
    // clocks is stored as `reading` with the offset `offset`, opened on a
    // Berlin machine: a text that is not wholly a reading, or an offset
    // that is not wholly one, refuses the project, naming it; the empty
    // texts every version writes for an unset time open as before.
    void storedEndOnOtherClocksIsWholeOrRefused_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("named");
        for (const char* text :
             {"03/07/2010 03:20:00Z", "03/07/2010 03:20:00x", "03/07/2010 03:20:001",
              "03/07/2010 03:20:00+01:00", "03/07/2010 03:20:00../../etc/passwd", "x01/07/2021 12:00:00"})
            QTest::newRow(text) << text << "+00:00" << QString("EndDateTimeOtherClocks=\"%1\"").arg(text);
        QTest::newRow("text inside the offset") << "03/06/2021 08:00:00"
                                                << "+08:00x00"
                                                << "EndDateTimeOtherClocksOffset=\"+08:00x00\"";
        QTest::newRow("unset, no offset") << ""
                                          << ""
                                          << "";
        QTest::newRow("whole") << "03/06/2021 08:00:00"
                               << "+00:00"
                               << "";
    }
    void storedEndOnOtherClocksIsWholeOrRefused()
    {
        QFETCH(QString, reading);
        QFETCH(QString, offset);
        QFETCH(QString, named);
        const QString folder = g_documentsFolder + "/whole";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/local.txt", hourlyRows(QByteArray(), rowNumber)));
        QVERIFY(writeAll(folder + "/utc.txt", hourlyRows("UTC", rowNumber)));
        const QString filter =
            "          <VisualizeDataFilter Type=\"0\" BeginDateTime=\"03/06/2021 08:00:00\" "
            "EndDateTime=\"03/06/2021 10:00:00\" BeginDateTimeOtherClocks=\"03/06/2021 "
            "06:00:00\" BeginDateTimeOtherClocksOffset=\"+00:00\" EndDateTimeOtherClocks=\"" +
            reading + "\" EndDateTimeOtherClocksOffset=\"" + offset +
            "\" CurveIds=\"1;2\" RemoveType=\"0\"/>\n";
        const QString project = folder + "/whole.jxw";
        QVERIFY(writeAll(project, graphProject({{"local.txt", false}, {"utc.txt", true}},
                                               " XAxisMinimum=\"\" XAxisMaximum=\"\"", filter)));
        const LocalZone berlin("Europe/Berlin");
        ScriptedPrompts prompts;
        if (!named.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        if (named.isEmpty()) {
            QCOMPARE(Files::instance()->fileNames().size(), 2);
            QVERIFY(m_window->stream().contains("<VisualizeDataFilter "));
        } else {
            const QString text = prompts.records().first().text;
            QVERIFY2(text.startsWith("Error parsing file: \n\"" + project + "\"\n"), qPrintable(text));
            QVERIFY2(text.contains(named), qPrintable(text));
            QVERIFY(Files::instance()->fileNames().isEmpty());
        }
        m_window->clearProject();
    }

    // A graph's fixed axis minimum stored with a pass or an offset, opened
    // on a Berlin machine. A pass that is empty, 1 or 2 picks that pass of
    // 31/10/2021 02:30 (empty: the first); anything else refuses the project,
    // naming it, rather than reading the first pass, an hour from a stored
    // second. An offset at the limits of its fields (hours 23, minutes and
    // seconds 59) is read; one of 7 or 8 characters, or past a limit,
    // refuses the project. Each limit read is the same after a save and
    // reopening. `stamped`: the graph's file is stamped UTC, else on the
    // local clock.
    void storedAxisLimitReadOrRefused_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("named");
        const QString repeated = "XAxisMinimum=\"31/10/2021 02:30:00\"";
        const QDateTime first(QDate(2021, 10, 31), QTime(0, 30), Qt::UTC);
        QTest::newRow("no pass") << false << repeated << first << "";
        QTest::newRow("empty pass") << false << repeated + " XAxisMinimumPass=\"\"" << first << "";
        QTest::newRow("first pass") << false << repeated + " XAxisMinimumPass=\"1\"" << first << "";
        QTest::newRow("second pass") << false << repeated + " XAxisMinimumPass=\"2\"" << first.addSecs(3600)
                                     << "";
        for (const char* pass : {"x", "3", "0", "-1"})
            QTest::newRow(qPrintable(QString("pass %1").arg(pass)))
                << false << repeated + QString(" XAxisMinimumPass=\"%1\"").arg(pass) << QDateTime()
                << QString("XAxisMinimumPass=\"%1\"").arg(pass);
        const QDateTime midnight(QDate(2021, 6, 3), QTime(0, 0), Qt::UTC);
        const QList<QPair<QString, QString>> limits = {{"03/06/2021 05:59:00", "+05:59"},
                                                       {"03/06/2021 09:18:59", "+09:18:59"},
                                                       {"03/06/2021 23:59:00", "+23:59"},
                                                       {"02/06/2021 00:01:00", "-23:59"}};
        for (const auto& row : limits)
            QTest::newRow(qPrintable(row.second))
                << true << QString("XAxisMinimum=\"%1\" XAxisMinimumOffset=\"%2\"").arg(row.first, row.second)
                << midnight << "";
        for (const char* offset : {"+08:00x", "+08:00:0", "+24:00", "+05:60", "+09:18:60"})
            QTest::newRow(offset)
                << true
                << QString("XAxisMinimum=\"03/06/2021 08:00:00\" XAxisMinimumOffset=\"%1\"").arg(offset)
                << QDateTime() << QString("XAxisMinimumOffset=\"%1\"").arg(offset);
    }
    void storedAxisLimitReadOrRefused()
    {
        QFETCH(bool, stamped);
        QFETCH(QString, limit);
        QFETCH(QDateTime, instant);
        QFETCH(QString, named);
        const QString folder = g_documentsFolder + "/limits";
        QVERIFY(QDir().mkpath(folder));
        const QString file = stamped ? "utc.txt" : "local.txt";
        QVERIFY(writeAll(folder + '/' + file, hourlyRows(stamped ? "UTC" : "", rowNumber)));
        const QString project = folder + "/limits.jxw";
        QVERIFY(writeAll(project, graphProject({{file, stamped}}, " XAxisAutoScale=\"0\" " + limit)));
        const LocalZone berlin("Europe/Berlin");
        auto* central = m_window->findChild<CentralWidget*>();
        const auto minimumRead = [&](const QString& path) {
            ScriptedPrompts prompts;
            m_window->openProject(path);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            QCOMPARE(instantText(graph->xAxisMinimum), instantText(instant));
        };
        if (instant.isValid()) {
            minimumRead(project);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_window->saveProject(folder + "/saved.jxw"));
            m_window->clearProject();
            minimumRead(folder + "/saved.jxw");
            m_window->clearProject();
            return;
        }
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Open JXW project");
        m_window->openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().first().text;
        QVERIFY2(text.startsWith("Error parsing file: \n\"" + project + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY(Files::instance()->fileNames().isEmpty());
    }

    // A graph led by rows stamped America/Nuuk (UTC-2 in June), with a local
    // logger's curve, fixed limits and a Remove-data filter over both
    // curves, made on a Berlin machine. On a UTC, Los Angeles or Tokyo
    // machine it is saved while the Nuuk file is missing (its locate prompt
    // cancelled); opened in Berlin again with the file back, it draws the
    // rows it drew and shows the range it showed. On those machines, with
    // the file there, the dialogs show and take times as the axis shows them.
    void firstCurveMissingKeepsTheGraphsClock_data()
    {
        QTest::addColumn<QByteArray>("machine");
        for (const char* machine : {"UTC", "America/Los_Angeles", "Asia/Tokyo"})
            QTest::newRow(machine) << QByteArray(machine);
    }
    void firstCurveMissingKeepsTheGraphsClock()
    {
        QFETCH(QByteArray, machine);
        const QString folder = g_documentsFolder + "/nuuk";
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/away.txt");
        QVERIFY(writeAll(folder + "/nuuk.txt", hourlyRows("America/Nuuk", rowNumber)));
        QVERIFY(writeAll(folder + "/local.txt", hourlyRows(QByteArray(), rowNumber)));
        const auto nuuk = [](int hour) { return QDateTime(QDate(2021, 6, 3), QTime(hour + 2, 0), Qt::UTC); };
        auto* central = m_window->findChild<CentralWidget*>();
        const QString range = instantText(nuuk(7)) + " to " + instantText(nuuk(11));
        // Nuuk's 08:00 to 10:00 are its rows 57 to 59, and Berlin's 12:00 to 14:00.
        QStringList nuukKept, localKept;
        for (int n = 1; n <= 192; ++n) {
            if (n < 57 || n > 59)
                nuukKept << QString::number(n);
            if (n < 61 || n > 63)
                localKept << QString::number(n);
        }
        const QString drawn = "nuuk.txt: " + nuukKept.join(' ') + "\nlocal.txt: " + localKept.join(' ');

        ScriptedPrompts prompts;
        const QString made = folder + "/made.jxw", saved = folder + "/saved.jxw";
        {
            const LocalZone berlin("Europe/Berlin");
            QVERIFY(writeAll(folder + "/new.jxw", graphProject({{"nuuk.txt", true}, {"local.txt", false}})));
            m_window->openProject(folder + "/new.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            VisualizeDataFilter* filter = graph->addDataFilter();
            filter->curveIds = {1, 2};
            filter->beginDateTime = Xml::storedDateTime(nuuk(8));
            filter->endDateTime = Xml::storedDateTime(nuuk(10));
            graph->xAxisAutoScale = false;
            graph->xAxisMinimum = Xml::storedDateTime(nuuk(7));
            graph->xAxisMaximum = Xml::storedDateTime(nuuk(11));
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            QCOMPARE(drawnValues(graph), drawn);
            QCOMPARE(shownRange(), range);
            QVERIFY(m_window->saveProject(made));
            m_window->clearProject();
        }
        {
            const LocalZone elsewhere(machine);
            // The dialogs show the times as the Nuuk axis does, and a time
            // typed as it shows them is that time in Nuuk.
            m_window->openProject(made);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            VisualizeGraphPropertiesDialog properties(m_window, graph, nullptr);
            QCOMPARE(properties.m_xAxisMinimumDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 07:00"));
            properties.m_xAxisMaximumDateTimeEdit->setTime(QTime(12, 0));
            properties.accept();
            QCOMPARE(instantText(graph->xAxisMaximum), instantText(nuuk(12)));
            QCOMPARE(instantText(graph->xAxisMinimum), instantText(nuuk(7)));
            VisualizeDataFilterDialog filterDialog(m_window, graph, graph->dataFilter(0));
            QCOMPARE(filterDialog.m_beginDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 08:00"));
            QCOMPARE(filterDialog.m_endDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 10:00"));
            VisualizeDataFilter edited = *graph->dataFilter(0);
            VisualizeDataFilterDialog typed(m_window, graph, &edited);
            typed.m_beginDateTimeEdit->setTime(QTime(9, 0));
            typed.accept();
            QCOMPARE(instantText(edited.beginDateTime), instantText(nuuk(9)));
            QCOMPARE(instantText(edited.endDateTime), instantText(nuuk(10)));
            m_window->clearProject();

            // Saved while the Nuuk file is away. Meanwhile the local curve
            // sets the axis, and the dialogs show and take times as it
            // shows them.
            const auto onTheAxisClock = [&]() {
                VisualizeGraph* graph = central->currentVisualizeGraph();
                const auto local = [](const QDateTime& instant) {
                    return LocalClock::at(instant.toMSecsSinceEpoch()).toString("dd/MM HH:mm");
                };
                VisualizeGraphPropertiesDialog properties(m_window, graph, nullptr);
                QCOMPARE(properties.m_xAxisMinimumDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                         local(nuuk(7)));
                VisualizeDataFilterDialog filterDialog(m_window, graph, graph->dataFilter(0));
                QCOMPARE(filterDialog.m_beginDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                         local(nuuk(8)));
                VisualizeDataFilter edited = *graph->dataFilter(0);
                VisualizeDataFilterDialog typed(m_window, graph, &edited);
                typed.m_endDateTimeEdit->setDateTime(typed.m_endDateTimeEdit->dateTime().addSecs(3600));
                typed.accept();
                QCOMPARE(instantText(edited.endDateTime), instantText(nuuk(11)));
            };
            saveWhileAway(prompts, folder, "nuuk.txt", made, saved, onTheAxisClock);
            if (QTest::currentTestFailed())
                return;
        }
        {
            const LocalZone berlin("Europe/Berlin");
            m_window->openProject(saved);
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            QCOMPARE(drawnValues(central->currentVisualizeGraph()), drawn);
            QCOMPARE(shownRange(), range);
            m_window->clearProject();
        }
    }

    // A graph of rows stamped America/Nuuk with only a filter, or only
    // fixed limits, made on a Berlin machine and saved on a Tokyo machine
    // while its file is missing: opened in Berlin again with the file back,
    // it draws the rows it drew and shows the range it showed.
    void stampedGraphSavedWithoutItsFileKeepsItsTimes_data()
    {
        QTest::addColumn<bool>("withFilter");
        QTest::newRow("only a filter") << true;
        QTest::newRow("only fixed limits") << false;
    }
    void stampedGraphSavedWithoutItsFileKeepsItsTimes()
    {
        QFETCH(bool, withFilter);
        const QString folder = g_documentsFolder + "/nuukalone";
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/away.txt");
        QVERIFY(writeAll(folder + "/nuuk.txt", hourlyRows("America/Nuuk", rowNumber)));
        const auto nuuk = [](int hour) { return QDateTime(QDate(2021, 6, 3), QTime(hour + 2, 0), Qt::UTC); };
        auto* central = m_window->findChild<CentralWidget*>();
        // What the graph draws and the instants its axis shows from and to.
        const auto shown = [&]() {
            Plot* plot = central->currentVisualizePlotWidget()->plot;
            const QwtScaleDiv& scale = plot->axisScaleDiv(QwtPlot::xBottom);
            const auto at = [plot](double x) {
                return instantText(
                    plot->tracker->dateTimeOrigin.addMSecs(qRound64((x - plot->tracker->offset) * 1000)));
            };
            return drawnValues(central->currentVisualizeGraph()) + "\n" + at(scale.lowerBound()) + " to " +
                   at(scale.upperBound());
        };
        ScriptedPrompts prompts;
        const QString made = folder + "/made.jxw", saved = folder + "/saved.jxw";
        QString inBerlin;
        {
            const LocalZone berlin("Europe/Berlin");
            QVERIFY(writeAll(folder + "/new.jxw", graphProject({{"nuuk.txt", true}})));
            m_window->openProject(folder + "/new.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            central->setCurrentModule("visualize");
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            if (withFilter) {
                VisualizeDataFilter* filter = graph->addDataFilter();
                filter->curveIds = {1};
                filter->beginDateTime = Xml::storedDateTime(nuuk(8));
                filter->endDateTime = Xml::storedDateTime(nuuk(10));
            } else {
                graph->xAxisAutoScale = false;
                graph->xAxisMinimum = Xml::storedDateTime(nuuk(7));
                graph->xAxisMaximum = Xml::storedDateTime(nuuk(11));
            }
            central->visualizeDataFiltersChanged();
            central->visualizeGraphUpdate(graph->name);
            inBerlin = shown();
            QVERIFY(withFilter ? !inBerlin.contains(" 58 ") : inBerlin.endsWith(instantText(nuuk(11))));
            QVERIFY(m_window->saveProject(made));
            m_window->clearProject();
        }
        {
            const LocalZone tokyo("Asia/Tokyo");
            saveWhileAway(prompts, folder, "nuuk.txt", made, saved);
            if (QTest::currentTestFailed())
                return;
        }
        const LocalZone berlin("Europe/Berlin");
        m_window->openProject(saved);
        VERIFY_PROMPTS_DONE(prompts);
        central->setCurrentModule("visualize");
        QCOMPARE(shown(), inBerlin);
        m_window->clearProject();
    }

    // A graph of rows stamped America/Nuuk whose times were stored with
    // Nuuk's summer offset (a limit at 09:00 and a filter from 10:00 to
    // 12:00, -02:00) and its winter one (a filter in January, -03:00),
    // opened on a UTC and a Tokyo machine while its file is missing: the
    // dialogs show each time at the reading stored with it, and a save
    // writes each back as it was stored.
    void awayGraphKeepsEachStoredOffset_data()
    {
        QTest::addColumn<QByteArray>("machine");
        for (const char* machine : {"UTC", "Asia/Tokyo"})
            QTest::newRow(machine) << QByteArray(machine);
    }
    void awayGraphKeepsEachStoredOffset()
    {
        QFETCH(QByteArray, machine);
        const QString folder = g_documentsFolder + "/nuukoffsets";
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/away.txt");
        QVERIFY(writeAll(folder + "/nuuk.txt", hourlyRows("America/Nuuk", rowNumber)));
        const QString limit = " XAxisAutoScale=\"0\" XAxisMinimum=\"03/06/2021 09:00:00\" "
                              "XAxisMinimumOffset=\"-02:00\"";
        const QString summer = " BeginDateTime=\"03/06/2021 10:00:00\" BeginDateTimeOffset=\"-02:00\" "
                               "EndDateTime=\"03/06/2021 12:00:00\" EndDateTimeOffset=\"-02:00\"";
        const QString winter = " BeginDateTime=\"04/01/2021 10:00:00\" BeginDateTimeOffset=\"-03:00\" "
                               "EndDateTime=\"05/01/2021 10:00:00\" EndDateTimeOffset=\"-03:00\"";
        QVERIFY(writeAll(folder + "/made.jxw",
                         graphProject({{"nuuk.txt", true}}, limit,
                                      "          <VisualizeDataFilter Type=\"0\"" + summer +
                                          " CurveIds=\"1\"/>\n          <VisualizeDataFilter Type=\"0\"" +
                                          winter + " CurveIds=\"1\"/>\n")));
        auto* central = m_window->findChild<CentralWidget*>();
        const auto shownWhileAway = [&]() {
            VisualizeGraph* graph = central->currentVisualizeGraph();
            QVERIFY(graph);
            VisualizeGraphPropertiesDialog properties(m_window, graph, nullptr);
            QCOMPARE(properties.m_xAxisMinimumDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 09:00"));
            properties.accept();
            VisualizeDataFilterDialog filterDialog(m_window, graph, graph->dataFilter(0));
            QCOMPARE(filterDialog.m_beginDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 10:00"));
            QCOMPARE(filterDialog.m_endDateTimeEdit->dateTime().toString("dd/MM HH:mm"),
                     QString("03/06 12:00"));
            filterDialog.accept();
        };
        ScriptedPrompts prompts;
        const LocalZone elsewhere(machine);
        saveWhileAway(prompts, folder, "nuuk.txt", folder + "/made.jxw", folder + "/saved.jxw",
                      shownWhileAway);
        const QString saved = QString::fromUtf8(readAll(folder + "/saved.jxw"));
        QVERIFY2(saved.contains(limit), qPrintable(saved));
        QVERIFY2(saved.contains(summer), qPrintable(saved));
        QVERIFY2(saved.contains(winter), qPrintable(saved));
    }

    // A graph led by rows stamped UTC whose file is removed from the project
    // while the Visualise page is not on screen: its graph data export
    // writes the local curve left on the local clock, and the page shows its
    // axis on that clock once it is back.
    void exportAfterTheLeadingFileLeft()
    {
        const QString folder = g_documentsFolder + "/leaving";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/local.txt", hourlyRows(QByteArray(), rowNumber)));
        QVERIFY(writeAll(folder + "/utc.txt", hourlyRows("UTC", rowNumber)));
        const LocalZone berlin("Europe/Berlin");
        QVERIFY(writeAll(folder + "/leaving.jxw", graphProject({{"utc.txt", true}, {"local.txt", false}})));
        ScriptedPrompts prompts;
        m_window->openProject(folder + "/leaving.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        auto* central = m_window->findChild<CentralWidget*>();
        central->setCurrentModule("visualize");
        QVERIFY(central->currentVisualizeGraph());
        central->visualizeGraphUpdate(central->currentVisualizeGraph()->name);
        QVERIFY(!central->currentVisualizePlotWidget()->plot->tracker->dateTimeClock.isLocal());
        central->setCurrentModule("rawSignals");
        QCOMPARE(central->currentPageName(), QString("rawSignals"));

        auto* files = m_window->findChild<FilesDockWidget*>();
        files->selectItem({folder + "/utc.txt"});
        prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::Yes);
        files->m_removePushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(Files::instance()->fileNames(), QStringList{folder + "/local.txt"});

        // The local logger's first row, 1 June 00:00 on the Berlin clock, in
        // its own file: the removed file's curve is written empty.
        const QString out = folder + "/exported";
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));
        prompts.expect(Prompts::Kind::Warning, "Multiple files created");
        central->visualizeExportCurrentGraphData(out + "/graph.txt");
        VERIFY_PROMPTS_DONE(prompts);
        const QList<QByteArray> lines = readAll(out + "/graph_local.txt.txt").split('\n');
        QVERIFY2(lines.size() > 2, qPrintable(QDir(out).entryList(QDir::Files).join(' ')));
        QCOMPARE(lines.at(1), QByteArray("1 Jun 2021\t152\t00:00:00\t1"));

        central->setCurrentModule("visualize");
        Plot* plot = central->currentVisualizePlotWidget()->plot;
        QVERIFY(plot->tracker->dateTimeClock.isLocal());
        QCOMPARE(instantText(plot->tracker->dateTimeOrigin), instantText(utc(0).addSecs(-2 * 3600)));
        m_window->clearProject();
    }

    // The sample's first graph on screen: curves on both axes and a filter's
    // span shaded from the Context window; with CORVANE_SCREENSHOT_DIR set,
    // pictures of the page and of both dialogs are saved there.
    void pageOnScreen()
    {
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        const auto shoot = [&shots](QWidget* w, const QString& name) {
            if (shots.isEmpty())
                return;
            QTest::qWait(50); // laid out and painted
            w->grab().save(QDir(shots).filePath(name + ".png"));
        };
        ScriptedPrompts prompts;
        m_window->resize(1500, 900);
        m_window->show();
        m_window->openProject(m_samples + "/sample6.jxw");
        auto* central = m_window->findChild<CentralWidget*>();
        auto* context = m_window->findChild<ContextDockWidget*>();
        central->setCurrentModule("visualize");
        QCOMPARE(central->currentPageName(), QString("visualize"));
        context->visualizePage()->m_visualizeGraphsListWidget->setCurrentRow(0);
        VisualizeGraph* graph = central->currentVisualizeGraph();
        QCOMPARE(graph->name, QString("Sap flow and VPD"));
        VisualizeDataFilter* filter = graph->addDataFilter();
        filter->type = VisualizeDataFilterType::MovingAverage;
        filter->curveIds = {graph->curveWithIndex(1)->id};
        filter->movingAverageTimeWindowUnit = WindowUnit::Hour;
        filter->movingAverageTimeWindowSize = 6;
        filter->beginDateTime = graph->beginDateTime().addDays(2);
        filter->endDateTime = graph->beginDateTime().addDays(4);
        central->visualizeDataFiltersChanged();
        context->visualizeDataFiltersUpdate();
        QListWidget* filters = context->visualizePage()->m_visualizeDataFiltersListWidget;
        QCOMPARE(filters->count(), 1);
        filters->setCurrentRow(0);
        emit filters->itemClicked(filters->item(0));
        PlotWidget* plotWidget = central->currentVisualizePlotWidget();
        QVERIFY(plotWidget->plot->axisEnabled(QwtPlot::yRight));
        QVERIFY(central->visualizePage->visualizeDataFilterArea);
        QCOMPARE(central->visualizePage->visualizeDataFilterArea->plot(),
                 static_cast<QwtPlot*>(plotWidget->plot));
        QTest::qWait(50);
        shoot(m_window, "visualise_page");
        shoot(plotWidget, "visualise_graph");
        context->show();
        context->raise();
        QTest::qWait(50);
        shoot(context, "visualise_context");

        VisualizeDataFilterDialog filterDialog(m_window, graph, filter);
        filterDialog.m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::Sum);
        filterDialog.m_propertiesStackedWidget->setCurrentIndex(VisualizeDataFilterType::Sum);
        filterDialog.show();
        shoot(&filterDialog, "visualise_filter_dialog");
        filterDialog.reject();
        VisualizeGraphPropertiesDialog propertiesDialog(m_window, graph, nullptr);
        propertiesDialog.show();
        shoot(&propertiesDialog, "visualise_properties_general");
        propertiesDialog.m_tabWidget->setCurrentWidget(propertiesDialog.m_curvesTab);
        propertiesDialog.m_curveListWidget->setCurrentRow(1);
        shoot(&propertiesDialog, "visualise_properties_curves");
        propertiesDialog.reject();
        m_window->clearProject();
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestVisualiseProject)
#include "tst_visualiseproject.moc"
