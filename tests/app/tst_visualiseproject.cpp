#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "ContextVisualizePage.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeDataFilter.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraphPropertiesDialog.h"
#include "VisualizePage.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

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

void dropText(QWidget* target, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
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
