// Days without a daily total in the sample projects, where a user meets
// them. sample2 removes three hours of 12 June from its first sensor, a gap:
// the flow-rate page's daily steps and Visualise's exported graph data break
// over that day. A spike taken out of sample1 by a threshold is bridged: the
// daily flows report keeps a total on every day. sample4's sensor merged with
// its own export runs twice over its days: each stands once in the report,
// none with a total, none negative, and its cumulated volume counts them once.
#include "CalculationsReport.h"
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "CurveOnCanvas.h"
#include "DailyFlowsReport.h"
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "FlowRateView.h"
#include "Globals.h"
#include "GraphDataExport.h"
#include "MainWindow.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "QuickView.h"
#include "Recalculation.h"
#include "RecordingPlatform.h"
#include "ReportColumn.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"
#include "VisualizeGraph.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace
{
const QDate June12(2021, 6, 12);

QString volume()
{
    return "Sap flow volume (" + Preferences::instance()->volumeUnit() + ")";
}
} // namespace

class TestDailyGaps : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QTemporaryDir m_folder;

    QString open(const QString& project, const QString& sensor)
    {
        ScriptedPrompts prompts;
        m_window->openProject(g_documentsFolder + "/Corvane/samples/" + project);
        if (!prompts.records().isEmpty())
            return QString();
        const QString path = Files::instance()->fileNames().first();
        QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                  Q_ARG(QStringList, QStringList({path, sensor})));
        return path;
    }
    ContextDockWidget* context() const { return m_window->findChild<ContextDockWidget*>(); }
    void press(const QString& text)
    {
        for (QPushButton* b : m_window->findChild<CentralWidget*>()->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                b->click();
        QCoreApplication::processEvents();
    }

    // With CORVANE_SCREENSHOT_DIR set, the window at the first-start size and maximised.
    void shoot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        m_window->resize(1000, 400);
        QTest::qWait(300);
        m_window->grab().save(QDir(shots).filePath(name + "_first_start.png"));
        // As a maximised window, also on a display without a window manager.
        m_window->setGeometry(m_window->screen()->availableGeometry());
        QTest::qWait(300);
        m_window->grab().save(QDir(shots).filePath(name + "_maximised.png"));
        m_window->resize(1500, 900);
        QTest::qWait(300);
    }

    // `steps` alone on the canvas from 11 to 13 June: nothing over 12 June,
    // on the axis or anywhere; the days either side show their steps.
    void breakOver12June(Plot* plot, PlotCurve* steps, const DataContainer* data)
    {
        double top = 0;
        for (double total : data->flowRateDailyPlus())
            top = total > top ? total : top;
        auto xAt = [data](const QDate& day) {
            return data->secondsTimeLine().first() +
                   data->dateTimes().first().msecsTo(QDateTime(day, QTime(0, 0))) / 1000.0;
        };
        plot->setAxisScale(QwtPlot::xBottom, xAt(June12.addDays(-1)), xAt(June12.addDays(2)));
        const QImage canvas = CurveOnCanvas::render(plot, steps, -top, 2 * top);
        for (int day = -1; day <= 1; ++day) {
            const int drawn = CurveOnCanvas::drawnBetween(plot, canvas, xAt(June12.addDays(day)),
                                                          xAt(June12.addDays(day + 1)));
            if (day == 0)
                QVERIFY2(drawn == 0, qPrintable(QString("%1 pixels drawn over 12 June").arg(drawn)));
            else
                QVERIFY2(drawn > 0, qPrintable(QString("day %1 without its step").arg(day)));
        }
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
    }

    void cleanupTestCase() { delete m_window; }

    // The Daily+ steps of the flow-rate page: a break over 12 June.
    void sample2FlowRatePageBreaksOver12June()
    {
        QVERIFY(!open("sample2.jxw", "HFD8-2001").isEmpty());
        press("Flow rate");
        const DataContainer* data = context()->currentDataContainer();
        QVERIFY(std::isnan(data->flowRateDaily().at(data->flowRateDailyDates.indexOf(June12))));
        shoot("flowrate_sample2");
        Plot* plot = m_window->findChild<CentralWidget*>()->flowRateView->flowRatePlotWidget->plot;
        PlotCurve* steps = nullptr;
        for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
            if (item->title().text().section('\n', 0, 0) == "Daily+")
                steps = static_cast<PlotCurve*>(item);
        QVERIFY(steps);
        breakOver12June(plot, steps, data);
    }

    // The Quick view of the Files window's "Daily+" series: the same break.
    void sample2QuickViewBreaksOver12June()
    {
        const QString file = open("sample2.jxw", "HFD8-2001");
        QVERIFY(!file.isEmpty());
        QuickView view;
        view.resize(900, 500);
        view.show();
        view.updateRequired = true;
        view.redraw({file, "HFD8-2001", volume(), "Daily+"});
        QCOMPARE(view.curve->plot(), view.plotWidget->plot);
        breakOver12June(view.plotWidget->plot, view.curve, context()->currentDataContainer());
    }

    // Visualise's graph data of the Daily+ series: 12 June's fields empty,
    // never "nan" and never 0; 11 and 13 June hold their totals.
    void sample2GraphDataBreaksOver12June()
    {
        const QString file = open("sample2.jxw", "HFD8-2001");
        QVERIFY(!file.isEmpty());
        VisualizeGraph graph("Volumes");
        graph.addCurve({file, "HFD8-2001", volume(), "Daily+"})->title = "Daily+";
        const QString path = m_folder.filePath("daily.txt");
        ScriptedPrompts prompts;
        QCOMPARE(GraphDataExport(&graph, QDateTime(), 0.0, TimeLineClock()).write(path), QStringList{path});
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.join('\n').contains("nan"));
        // 12 June holds the end of 11 June's step at its midnight and then
        // the break: its last row is empty, none is 0; 11 and 13 June hold
        // their totals.
        QMap<QDate, QStringList> values;
        for (const QString& line : lines.mid(1)) {
            const QStringList fields = line.split('\t');
            for (int day = -1; day <= 1; ++day)
                if (fields.first() == ExportText::shortDate(June12.addDays(day)))
                    values[June12.addDays(day)] << fields.last();
        }
        QVERIFY(!values.value(June12).isEmpty());
        QVERIFY(values.value(June12).last().isEmpty());
        for (const QString& value : values.value(June12))
            QVERIFY2(value.isEmpty() || value.toDouble() > 0, qPrintable(value));
        for (const QDate& day : {June12.addDays(-1), June12.addDays(1)}) {
            QVERIFY(!values.value(day).isEmpty());
            for (const QString& value : values.value(day))
                QVERIFY2(value.toDouble() > 0, qPrintable(day.toString() + ": " + value));
        }
    }

    // The single highest reading of sample1 taken out by a threshold: the
    // daily flows report has a total on every day.
    void sample1SpikeTakenOutKeepsEveryTotal()
    {
        QVERIFY(!open("sample1.jxw", "Oak Plot A (HFD8-1042)").isEmpty());
        Settings* settings = context()->currentSettings();
        DataContainer* data = context()->currentDataContainer();
        QVERIFY(settings && data);
        double highest = -1e300;
        int spike = -1;
        for (const QVector<double>& position : data->symmetricDegrees().mid(0, data->numPositions)) {
            const auto top = std::max_element(position.cbegin(), position.cend());
            if (top != position.cend() && *top > highest)
                highest = *top, spike = int(top - position.cbegin());
        }
        QVERIFY(spike >= 0);
        const int samples = data->dateTimes().size();
        const QDateTime at = data->dateTimes().at(spike);
        auto* filter =
            new DataFilterRemoveData(at.addSecs(-3600), at.addSecs(3600), DataFilterRemoveData::AboveOrEqual);
        filter->aboveValue = highest;
        settings->dataFilters.append(filter);
        data->recalculationRequired = true; // as a new filter asks: the K-values follow it
        Recalculation().fromPeriod(settings, data);
        QCOMPARE(data->dateTimes().size(), samples - 1);

        DailyFlowsReport report(settings, data);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(report.write(&buffer));
        const QStringList lines = QString::fromUtf8(buffer.data()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10);
        for (const QString& line : lines.mid(3)) {
            const QStringList fields = line.split(',');
            QVERIFY2(fields.size() >= 4 && !fields.at(2).isEmpty() && !fields.at(3).isEmpty(),
                     qPrintable(line));
        }
    }

    // The signals of sample4's sensor exported and loaded back, then merged
    // with the sensor's own file and loaded back: the merged record covers
    // 8 to 29 June twice. The daily flows report lists each of those dates
    // once, none with a total (which run's water would it be?). The
    // calculations report's cumulated volumes never fall and end where the
    // source's do: the second run covers no time the first did not.
    void sample4MergedWithItsOwnExport()
    {
        const QString sensor = "Pine 4 (WZK3307)";
        const QString source = open("sample4.jxw", sensor);
        QVERIFY(!source.isEmpty());
        const QString exported = m_folder.filePath("sample4 export.csv");
        const QString merged = m_folder.filePath("sample4 merged.csv");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectFile(Prompts::Kind::SaveFile, exported);
        QVERIFY(QMetaObject::invokeMethod(m_window, "exportSignals", Qt::DirectConnection));
        QVERIFY(Files::instance()->file(exported));

        auto* files = m_window->findChild<FilesDockWidget*>();
        files->selectItem({source, sensor});
        for (QTreeWidgetItem* item :
             files->m_treeWidget->findItems(sensor, Qt::MatchExactly | Qt::MatchRecursive))
            item->setSelected(true);
        QCOMPARE(files->m_treeWidget->selectedItems().size(), 2);
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectText(Prompts::Kind::Item, source + " (" + ExportText::shortDate(QDate(2021, 6, 8)) + "-" +
                                                 ExportText::shortDate(QDate(2021, 6, 29)) + ")")
            .expectFile(Prompts::Kind::SaveFile, merged);
        QVERIFY(QMetaObject::invokeMethod(m_window, "exportSignalsMerge", Qt::DirectConnection));
        VERIFY_PROMPTS_DONE(prompts);
        const File* file = Files::instance()->file(merged);
        QVERIFY(file);
        Settings* settings = file->sensorSettings(sensor);
        DataContainer* data = file->sensorData(sensor);
        QVERIFY(settings && data);

        DailyFlowsReport report(settings, data);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(report.write(&buffer));
        const QStringList lines = QString::fromUtf8(buffer.data()).split('\n', Qt::SkipEmptyParts).mid(3);
        QStringList dates;
        for (QDate day(2021, 6, 8); day <= QDate(2021, 6, 29); day = day.addDays(1))
            dates << ExportText::shortDate(day);
        QCOMPARE(lines.size(), dates.size());
        for (int k = 0; k < lines.size(); ++k) {
            const QStringList fields = lines[k].split(',');
            QCOMPARE(fields.value(0), dates[k]);
            QVERIFY2(fields.size() >= 4 && fields[2].isEmpty() && fields[3].isEmpty(), qPrintable(lines[k]));
        }
        CalculationsReport sourceReport(Files::instance()->file(source)->sensorSettings(sensor),
                                        Files::instance()->file(source)->sensorData(sensor));
        CalculationsReport mergedReport(settings, data);
        for (const QString column : {"Cumulated", "Cumulated+"}) {
            const QVector<double> cumulated = reportColumn(mergedReport, column);
            const QVector<double> once = reportColumn(sourceReport, column);
            QCOMPARE(cumulated.size(), data->dateTimes().size());
            QVERIFY(!once.isEmpty() && once.last() > 0);
            QVERIFY2(!(cumulated.first() < 0), qPrintable(QString::number(cumulated.first())));
            for (int i = 1; i < cumulated.size(); ++i)
                QVERIFY2(cumulated[i] >= cumulated[i - 1],
                         qPrintable(column + " at " + data->dateTimes().at(i).toString(Qt::ISODate) + ": " +
                                    QString::number(cumulated[i])));
            QVERIFY2(std::fabs(cumulated.last() - once.last()) < 1e-6 * once.last(),
                     qPrintable(column + QString(": %1 after merging, %2 before")
                                             .arg(cumulated.last(), 0, 'f', 1)
                                             .arg(once.last(), 0, 'f', 1)));
        }
        files->selectItem({merged, sensor});
        press("Flow rate");
        shoot("flowrate_sample4_merged");
    }
};

CORVANE_TEST_MAIN(TestDailyGaps)
#include "tst_dailygaps.moc"
