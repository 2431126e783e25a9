/*
 * Fills a graph model, drives the page's widgets with scripted prompts and emitted signals, and
 * checks that the model, the lists and the signals of the window agree. The model and window are
 * created anew for each test, and fillModel() changes the model alone, so tests that use it call
 * updateGui() before looking at the lists. Widgets are reached through the page, while signals are
 * observed on the window. Prompts and the dialog handler are set up before the action that needs
 * them, and curve-name tests wait for the page's timer before reading results.
 */
#include "ContextDockWidget.h"
#include "ContextVisualizePage.h"
#include "DataContainer.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeDataFilterDialog.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace
{
// Hidden rows are included, so this gives the full list whatever the curve-name filter shows.
QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// The curve-name filter hides rows instead of taking them out, so the visible ones are found by
// their hidden flag and keep their place in the list.
QStringList visibleTexts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            result << list->item(i)->text();
    return result;
}
} // namespace

// The Context window's Visualise page: graphs added, renamed, removed and
// selected in step with the central widget's tabs, and the selected graph's
// data filters listed, highlighted, modified, removed, moved and narrowed by
// curve name.
class TestContextVisualize : public QObject
{
    Q_OBJECT

    Settings m_blankSettings;
    DataContainer m_blankData;
    // Created in init() and deleted in cleanup(), so no graph or selection carries over between
    // tests.
    Visualize* m_model = nullptr;
    ContextDockWidget* m_window = nullptr;
    // Obtained from the window and not deleted here; it must not be used after the window is gone.
    ContextVisualizePage* m_page = nullptr;

    // Graph "G" with curves Sap (1), VPD (2) and Merged (3, merged into 1);
    // filters Sum on Sap, Average on VPD and Remove data on Merged.
    void fillModel()
    {
        // Curve ids follow the order of adding, starting at 1, and the filters below refer to
        // curves by these ids. Changing the order of the addCurve() calls would point the filters
        // at other curves.
        m_model->addGraph("G");
        VisualizeGraph* g = m_model->graph("G");
        g->addCurve({"/f.csv", "S", "Sap"});
        g->addCurve({"/f.csv", "S", "VPD"});
        VisualizeGraphCurve* merged = g->addCurve({"/f.csv", "S", "Merged"});
        merged->mergedWith = true;
        merged->mergedWithId = 1;
        // Pairs of filter type and curve ids. The list shows the types as titles: 5 is "Sum", 6 is
        // "Average" and 0 is "Remove data".
        const QList<QPair<int, QList<int>>> filters{{5, {1}}, {6, {2}}, {0, {3}}};
        for (const auto& f : filters) {
            VisualizeDataFilter* filter = g->addDataFilter();
            filter->type = f.first;
            filter->curveIds = f.second;
            // The filters share one span, so their tool tips differ just in the curves listed.
            filter->beginDateTime = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
            filter->endDateTime = QDateTime(QDate(2024, 6, 2), QTime(11, 30));
        }
        // A second graph without curves gives the tests a name already taken, a graph to fall back
        // on after a removal and another tab to select.
        m_model->addGraph("H");
    }

private slots:
    void init()
    {
        m_model = new Visualize;
        // The window receives the model's pointer, so the model has to exist first.
        m_window = new ContextDockWidget(nullptr, m_model, &m_blankSettings, &m_blankData);
        m_page = m_window->visualizePage();
    }

    void cleanup()
    {
        // The window goes before the model it points to.
        delete m_window;
        delete m_model;
    }

    void pageWidgets()
    {
        QCOMPARE(m_page->m_visualizeGraphsGroupBox->parentWidget(), m_window->visualize);
        QCOMPARE(m_page->m_visualizeGraphsAddPushButton->toolTip(), QString("Add a new graph"));
        QVERIFY(!m_page->m_visualizeGraphsRemovePushButton->isEnabled());
        QVERIFY(!m_page->m_visualizeGraphsRenamePushButton->isEnabled());
        QCOMPARE(m_page->m_visualizeDataFiltersCurveFilterLineEdit->placeholderText(),
                 QString("Curve name filter"));
    }

    // A new graph is selected before its tab is asked for.
    void addGraph()
    {
        SignalRecorder recorder(m_window);
        QSignalSpy added(m_window, &ContextDockWidget::visualizeGraphAdded);
        ScriptedPrompts prompts;
        // Answers are queued before the click, because the prompt is asked for while the click is
        // being handled.
        prompts.expectText(Prompts::Kind::Text, "Daily");
        m_page->m_visualizeGraphsAddPushButton->click();
        QCOMPARE(m_model->graphs.size(), 1);
        QCOMPARE(texts(m_page->m_visualizeGraphsListWidget), QStringList{"Daily"});
        QCOMPARE(recorder.names, (QStringList{"visualizeDataFilterClicked", "visualizeGraphSelected",
                                              "visualizeGraphAdded", "saveRequired"}));
        QCOMPARE(added.first().first().toString(), QString("Daily"));
        QVERIFY(m_page->m_visualizeGraphsRemovePushButton->isEnabled());
        QCOMPARE(prompts.records().first().title, QString("Add graph"));

        // Empty, cancelled and duplicate names add nothing and say nothing.
        recorder.names.clear();
        // The second prompt has a text but is cancelled through the false argument, so "X" must
        // not become a graph.
        prompts.expectText(Prompts::Kind::Text, "").expectText(Prompts::Kind::Text, "X", false);
        prompts.expectText(Prompts::Kind::Text, "Daily");
        for (int i = 0; i < 3; ++i)
            m_page->m_visualizeGraphsAddPushButton->click();
        QCOMPARE(m_model->graphs.size(), 1);
        QVERIFY(recorder.names.isEmpty());
        // Checks that the queued answers were used up, so the clicks above really asked for a name
        // and were not simply ignored.
        VERIFY_PROMPTS_DONE(prompts);
    }

    void renameGraph()
    {
        fillModel();
        m_page->updateGui();
        ScriptedPrompts prompts;
        SignalRecorder recorder(m_window);
        // The first answer is the graph's present name and the second belongs to the other graph.
        // Neither may rename anything or send a signal.
        prompts.expectText(Prompts::Kind::Text, "G").expectText(Prompts::Kind::Text, "H");
        m_page->m_visualizeGraphsRenamePushButton->click();
        m_page->m_visualizeGraphsRenamePushButton->click();
        QVERIFY(recorder.names.isEmpty());
        QSignalSpy renamed(m_window, &ContextDockWidget::visualizeGraphRenamed);
        prompts.expectText(Prompts::Kind::Text, "Week");
        m_page->m_visualizeGraphsRenamePushButton->click();
        QCOMPARE(renamed.count(), 1);
        // The signal carries the old name first and the new one second. The renamed graph keeps
        // its place in the list.
        QCOMPARE(renamed.first().at(0).toString(), QString("G"));
        QCOMPARE(renamed.first().at(1).toString(), QString("Week"));
        QVERIFY(m_model->graph("Week"));
        QCOMPARE(texts(m_page->m_visualizeGraphsListWidget), (QStringList{"Week", "H"}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void removeGraphs()
    {
        fillModel();
        m_page->updateGui();
        QSignalSpy selected(m_window, &ContextDockWidget::visualizeGraphSelected);
        SignalRecorder recorder(m_window);
        m_page->m_visualizeGraphsRemovePushButton->click();
        // Signals sent before the selection are cut off, so the check covers the order from there
        // on: the next graph is selected before the removal is announced.
        QCOMPARE(recorder.names.mid(recorder.names.indexOf("visualizeGraphSelected")),
                 (QStringList{"visualizeGraphSelected", "visualizeGraphRemoved", "saveRequired"}));
        QCOMPARE(selected.last().first().toString(), QString("H"));
        QVERIFY(!m_model->graph("G"));
        // Removes the last graph. With none left, the filter list empties too and the buttons that
        // need a graph are disabled.
        m_page->m_visualizeGraphsRemovePushButton->click();
        QCOMPARE(m_model->graphs.size(), 0);
        QCOMPARE(m_page->m_visualizeGraphsListWidget->count(), 0);
        QCOMPARE(m_page->m_visualizeDataFiltersListWidget->count(), 0);
        QVERIFY(!m_page->m_visualizeGraphsRemovePushButton->isEnabled());
        QVERIFY(!m_page->m_visualizeGraphsRenamePushButton->isEnabled());
    }

    void filterListAndToolTips()
    {
        fillModel();
        m_page->updateGui();
        QListWidget* list = m_page->m_visualizeDataFiltersListWidget;
        QCOMPARE(texts(list), (QStringList{"Sum", "Average", "Remove data"}));
        const QLocale l = QLocale::system();
        const QString span = l.toString(QDate(2024, 6, 1), QLocale::ShortFormat) + " " +
                             l.toString(QTime(10, 0), QLocale::ShortFormat) + " - " +
                             l.toString(QDate(2024, 6, 2), QLocale::ShortFormat) + " " +
                             l.toString(QTime(11, 30), QLocale::ShortFormat);
        QCOMPARE(list->item(0)->toolTip(), span + "\nCurves:\n  Sap");
        // The filter refers to curve 3, which is merged into curve 1, so the heading stays without
        // a name below it.
        QCOMPARE(list->item(2)->toolTip(), span + "\nCurves:"); // its curve is merged
        // updateGui() leaves the button disabled; clicksHighlight() shows that clicking a filter
        // enables it.
        QVERIFY(!m_page->m_visualizeDataFiltersModifyPushButton->isEnabled());
    }

    // A second click on the same filter takes its highlight away.
    void clicksHighlight()
    {
        fillModel();
        m_page->updateGui();
        QSignalSpy clicked(m_window, &ContextDockWidget::visualizeDataFilterClicked);
        QListWidget* list = m_page->m_visualizeDataFiltersListWidget;
        // Row 1 is clicked twice, then 0 and 2. The signal reports 1, then -1 for no highlight,
        // then 0 and 2.
        for (int row : {1, 1, 0, 2}) {
            list->setCurrentRow(row);
            emit list->itemClicked(list->item(row));
        }
        QList<int> rows;
        for (const QList<QVariant>& args : clicked)
            rows << args.first().toInt();
        QCOMPARE(rows, (QList<int>{1, -1, 0, 2}));
        QVERIFY(m_page->m_visualizeDataFiltersModifyPushButton->isEnabled());
    }

    void moveAndRemoveFilters()
    {
        fillModel();
        m_page->updateGui();
        VisualizeGraph* g = m_model->graph("G");
        QListWidget* list = m_page->m_visualizeDataFiltersListWidget;
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0)); // a click enables the buttons
        SignalRecorder recorder(m_window);
        // Moving the first filter up, and below that the last one down, changes nothing and sends
        // nothing.
        m_page->m_visualizeDataFiltersMoveUpPushButton->click();
        list->setCurrentRow(2);
        m_page->m_visualizeDataFiltersMoveDownPushButton->click();
        QVERIFY(recorder.names.isEmpty());
        // The buttons act on the current row, not on the one clicked earlier. Row 2 moves up, so
        // the order becomes Sum, Remove data, Average, and the current row follows to 1.
        m_page->m_visualizeDataFiltersMoveUpPushButton->click();
        QCOMPARE(recorder.names,
                 (QStringList{"visualizeDataFiltersChanged", "visualizeDataFilterClicked", "saveRequired"}));
        QCOMPARE(texts(list), (QStringList{"Sum", "Remove data", "Average"}));
        QCOMPARE(g->dataFilter(1)->title(), QString("Remove data"));
        QCOMPARE(list->currentRow(), 1);
        // The current row is still 1, so "Remove data" goes and "Average" takes its index in both
        // the graph and the list.
        m_page->m_visualizeDataFiltersRemovePushButton->click();
        QCOMPARE(g->dataFilters.size(), 2);
        QCOMPARE(g->dataFilter(1)->title(), QString("Average"));
        QCOMPARE(texts(list), (QStringList{"Sum", "Average"}));
    }

    void modifyThroughTheDialog()
    {
        fillModel();
        m_page->updateGui();
        QListWidget* list = m_page->m_visualizeDataFiltersListWidget;
        list->setCurrentRow(1);
        QSignalSpy changed(m_window, &ContextDockWidget::visualizeDataFiltersChanged);
        // The double click below does not return while the modal dialog is open, so the timer
        // fires inside the dialog's event loop and closes it. The cast makes the handler do
        // nothing if the active modal window is of another type.
        QTimer::singleShot(50, [] {
            if (auto* d = qobject_cast<VisualizeDataFilterDialog*>(QApplication::activeModalWidget())) {
                // The filter type is used directly as the index of the combo box, so the two must
                // keep the same order.
                d->m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::AbsoluteValue);
                d->accept();
            }
        });
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(m_model->graph("G")->dataFilter(1)->type, int(VisualizeDataFilterType::AbsoluteValue));
        QCOMPARE(list->item(1)->text(), QString("Absolute value"));
        QCOMPARE(changed.count(), 1);
    }

    // The curve-name filter is a case-sensitive wildcard over the whole tool tip.
    void curveNameFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("empty") << "" << QStringList{"Sum", "Average", "Remove data"};
        // The pattern may match anywhere in the tip, so a plain word needs no asterisks around it.
        QTest::addRow("word") << "VPD" << QStringList{"Average"};
        QTest::addRow("other case") << "vpd" << QStringList{};
        // The question mark stands for one character, so "S?p" finds "Sap". In the row below, the
        // asterisk runs across the line break from "Curves:" to the "V" of "VPD".
        QTest::addRow("wildcards") << "S?p" << QStringList{"Sum"};
        QTest::addRow("over lines") << "Curves:*V" << QStringList{"Average"};
        QTest::addRow("in the span") << "Curves:" << QStringList{"Sum", "Average", "Remove data"};
    }
    void curveNameFilter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        fillModel();
        m_page->updateGui();
        m_page->m_visualizeDataFiltersCurveFilterLineEdit->setText(text);
        // setText() does not emit textEdited(), which Qt sends for edits by the user, so the test
        // emits it by hand to start the timer.
        emit m_page->m_visualizeDataFiltersCurveFilterLineEdit->textEdited(text);
        QVERIFY(m_page->m_curveFilterTimer.isActive());
        QCOMPARE(m_page->m_curveFilterTimer.interval(), 1000);
        // The rows are narrowed when the one-second timer runs out, so the test waits for it to
        // stop; five seconds leave room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->m_curveFilterTimer.isActive(), 5000);
        QCOMPARE(visibleTexts(m_page->m_visualizeDataFiltersListWidget), shown);
    }

    void filterHistoryKeepsOneEntryPerText()
    {
        QLineEdit* field = m_page->m_visualizeDataFiltersCurveFilterLineEdit;
        for (const QString t : {"Sap", "VPD", "Sap"}) {
            field->setText(t);
            emit field->textEdited(t);
            // The wait lets the timer run out for this text before the next one is typed, so three
            // separate texts reach the history.
            QTRY_VERIFY_WITH_TIMEOUT(!m_page->m_curveFilterTimer.isActive(), 5000);
        }
        // Entering "Sap" again moves it to the end instead of adding it twice: Sap, VPD, Sap
        // becomes VPD, Sap. The completer must offer the same two entries in the same order.
        QCOMPARE(m_page->m_curveFilterHistory, (QStringList{"VPD", "Sap"}));
        QCOMPARE(field->completer()->model()->rowCount(), 2);
        QCOMPARE(field->completer()->model()->index(0, 0).data().toString(), QString("VPD"));
    }

    void tabSelection()
    {
        fillModel();
        m_page->updateGui();
        SignalRecorder recorder(m_window);
        m_page->tabSelected("G"); // already current: nothing
        QVERIFY(recorder.names.isEmpty());
        m_page->tabSelected("H");
        QCOMPARE(m_page->m_visualizeGraphsListWidget->currentItem()->text(), QString("H"));
        QVERIFY(recorder.names.contains("visualizeGraphSelected"));
        // A name without a graph leaves no current item, so the list does not go on marking the
        // previous graph.
        m_page->tabSelected("None");
        QVERIFY(!m_page->m_visualizeGraphsListWidget->currentItem());
    }

    void clearEmptiesThePage()
    {
        fillModel();
        m_page->updateGui();
        SignalRecorder recorder(m_window);
        m_window->visualizeClear();
        QCOMPARE(m_page->m_visualizeGraphsListWidget->count(), 0);
        QCOMPARE(m_page->m_visualizeDataFiltersListWidget->count(), 0);
        // The value -1 means that no filter is highlighted, so a row from before the clearing
        // cannot be taken for a selected one.
        QCOMPARE(m_page->m_selectedVisualizeDataFilterRow, -1);
        QVERIFY(!m_page->m_visualizeGraphsRemovePushButton->isEnabled());
        // Emptying the list must not be reported as the user selecting a graph.
        QVERIFY(!recorder.names.contains("visualizeGraphSelected"));
    }
};

// The test slots are found through the meta-object, whose generated code is included after the
// class because the class is declared in this source file.
CORVANE_TEST_MAIN(TestContextVisualize)
#include "tst_contextvisualize.moc"
