/*
 * Checks the connections of the main window by emitting a signal and comparing the slots that run
 * with a table. initTestCase builds one MainWindow and gives its widgets and actions short names;
 * connection_data lists sender, signal and expected receivers; connection() plays one row at a
 * time. Around the emission it registers Qt's spy callbacks, and slotBegin logs the outermost slot
 * calls on the watched objects in s_calls. Window, names and log are shared between rows, so
 * connection() resets the modified flag and the log before it emits. Apart from the table,
 * helpCommands triggers the Help actions and looks at what they open.
 */
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "FilesDockWidget.h"
#include "MainWindow.h"
#include "ManualDialog.h"
#include "Platform.h"
#include "PreferencesDialog.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QMetaMethod>
#include <QTimer>

// Qt's hook for observing every slot a signal runs (what "-vs" of Qt Test uses).
struct QSignalSpyCallbackSet {
    typedef void (*BeginCallback)(QObject* caller, int signal_or_method_index, void** argv);
    typedef void (*EndCallback)(QObject* caller, int signal_or_method_index);
    // Qt reads these fields by position, so their order and types must match its own struct: both
    // begin callbacks first, then both end callbacks.
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
// Passing null switches the observation off again. Qt works through the pointer it is given, so
// the set has to outlive the registration; s_callbacks is static for that reason.
void Q_DECL_IMPORT qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callback_set);

namespace
{
// Receivers watched, by the names the table uses.
QHash<QObject*, QString> s_watched;
// Outermost slot calls in the order they ran, written like "main.fileNew()" so that they compare
// directly with the receivers column.
QStringList s_calls;
// Number of slots running at the moment, watched or not. Slots started from inside another slot
// see a depth above zero and stay out of the log, so a row lists direct receivers and not their
// follow-up work.
int s_depth = 0;

// Turns the method index into a signature through the receiver's meta-object and puts the watched
// name in front, which gives the text used in the table.
void slotBegin(QObject* receiver, int index, void**)
{
    // The increment stands first in the condition so that it happens for unwatched receivers too.
    // Behind contains() it would be skipped for them, while slotEnd would still count down, and
    // the depth would drift below zero.
    if (s_depth++ == 0 && s_watched.contains(receiver))
        s_calls << s_watched.value(receiver) + "." + receiver->metaObject()->method(index).methodSignature();
}

void slotEnd(QObject*, int)
{
    // Undoes the increment of slotBegin for the same call, so the depth is back at 0 when the
    // outermost slot has returned and the next direct receiver is logged.
    --s_depth;
}

// Filled by position: the two signal callbacks stay null because the log is about slots alone.
QSignalSpyCallbackSet s_callbacks = {nullptr, slotBegin, nullptr, slotEnd};

// Emits a signal with harmless arguments of its parameter types.
bool emitSignal(QObject* sender, const QByteArray& signature)
{
    // The lookup compares normalized text, without extra spaces or const references. An unknown
    // signature gives -1 and the function returns false, so a misspelt or removed signal fails its
    // row.
    const int index = sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature));
    if (index < 0)
        return false;
    const QMetaMethod method = sender->metaObject()->method(index);
    // These values are declared outside the loop because Q_ARG stores just their addresses. They
    // must stay alive until invoke() has run.
    const QStringList list;
    const QString text;
    const int number = 0;
    const bool flag = false;
    // Entries that are not filled stay empty and count as absent arguments. Two are enough for the
    // table, whose longest signals take two strings, such as fileRenamed(QString,QString).
    QGenericArgument args[2];
    for (int i = 0; i < method.parameterCount() && i < 2; ++i) {
        switch (method.parameterType(i)) {
        case QMetaType::QStringList:
            args[i] = Q_ARG(QStringList, list);
            break;
        case QMetaType::QString:
            args[i] = Q_ARG(QString, text);
            break;
        case QMetaType::Int:
            args[i] = Q_ARG(int, number);
            break;
        case QMetaType::Bool:
            args[i] = Q_ARG(bool, flag);
            break;
        // A parameter type without a prepared value ends the attempt. A new signal in the table
        // with another type needs a case here first.
        default:
            return false;
        }
    }
    // The direct call emits the signal before invoke() returns, so slots connected directly in
    // this thread are already logged when the caller compares. The result is false if the
    // arguments do not fit the method.
    return method.invoke(sender, Qt::DirectConnection, args[0], args[1]);
}
} // namespace

// Every connection the main window makes: each sender's signal, emitted,
// runs the receivers' receivers in the order of the table.
class TestWiring : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    ScriptedPrompts m_prompts;
    // Created once in initTestCase and deleted in cleanupTestCase; the rows run on the same window
    // one after another.
    MainWindow* m_window = nullptr;
    // Maps the sender names of the table to objects: five fixed names for widgets, and for actions
    // their own object names.
    QHash<QString, QObject*> m_senders;

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_senders["files"] = m_window->findChild<FilesDockWidget*>();
        m_senders["settings"] = m_window->findChild<SettingsDockWidget*>();
        m_senders["context"] = m_window->findChild<ContextDockWidget*>();
        m_senders["central"] = m_window->findChild<CentralWidget*>();
        m_senders["preferences"] = m_window->findChild<PreferencesDialog*>();
        for (QObject* object : m_senders)
            QVERIFY(object);
        // Actions enter under their object name, so a row can name "m_actionNew" directly. Actions
        // without the m_action prefix are left out.
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->objectName().startsWith("m_action"))
                m_senders[action->objectName()] = action;
        // Only receivers that appear in the table are watched. The settings and preferences
        // widgets send signals but receive none there, so slots running on them are not logged.
        s_watched = {{m_window, "main"},
                     {m_senders["files"], "files"},
                     {m_senders["context"], "context"},
                     {m_senders["central"], "central"}};
    }

    void cleanupTestCase()
    {
        // Observation is off before the window goes, so slots that run during its destruction do
        // not reach the callbacks.
        qt_register_signal_spy_callbacks(nullptr);
        delete m_window;
    }

    void connection_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QStringList>("receivers");
        // Sender and signal also form the row's name, for example "files saveRequired()", which
        // tells in a failure report which connection broke.
        const auto row = [](const char* sender, const char* signal, const QStringList& receivers) {
            // The signal is wrapped in QByteArray because Qt Test stores a plain char pointer as
            // QString, which would not match the column's type. For the sender that conversion is
            // just what is wanted.
            QTest::addRow("%s %s", sender, signal) << sender << QByteArray(signal) << receivers;
        };
        row("files", "updateVisualizeRequired()", {"central.updateVisualizeRequired()"});
        row("files", "saveRequired()", {"main.projectModified()"});
        row("files", "noItemSelected()", {"main.filesNoItemSelected()"});
        row("files", "singleItemSelected(QStringList)", {"main.filesSingleItemSelected(QStringList)"});
        row("files", "multipleItemsSelected()", {"main.filesMultipleItemsSelected()"});
        row("files", "fileRenamed(QString,QString)", {"main.dataFileRenamed(QString,QString)"});
        row("files", "quickViewToggled(bool)", {"central.visualizeQuickViewToggled(bool)"});

        row("settings", "recalculateFromCalculations()", {"main.recalculateFromCalculations()"});
        row("settings", "recalculateFromRawVelocity()", {"main.recalculateFromRawVelocity()"});
        row("settings", "recalculateFromFluxDensityOrVelocity()",
            {"main.recalculateFromFluxDensityOrVelocity()"});
        row("settings", "recalculateFromFlowRate()", {"main.recalculateFromFlowRate()"});
        // Here signal and slot share one signature, so the expected entry is built from it:
        // "updateSignalsGuiRequired()" becomes "central.updateSignalsGuiRequired()". A slot with
        // another name needs a row of its own.
        for (const char* view : {"updateSignalsGuiRequired()", "updateKValuesGuiRequired()",
                                 "updateKValuesVisualizeGuiRequired()", "updateCalculationsGuiRequired()",
                                 "updateFluxDensityGuiRequired()", "updateFluxDensity3DGuiRequired()",
                                 "updateFlowRateGuiRequired()", "updateFlowRate3DGuiRequired()",
                                 "updateVisualizeQuickViewRequired()", "updateVisualizeRequired()"})
            row("settings", view, {QString("central.") + view});
        row("settings", "updateContextGuiRequired()", {"context.updateGui()"});
        row("settings", "updateFilesGuiPositionsRequired()", {"files.updatePositionItems()"});
        row("settings", "saveRequired()", {"main.projectModified()"});

        row("context", "recalculateFromKValues()", {"main.recalculateFromKValues()"});
        // Signal and slot names differ here: the context window's signal ends in the same main
        // window slot as the combined flux density or velocity signals of the other senders.
        row("context", "recalculateFromFluxDensity()", {"main.recalculateFromFluxDensityOrVelocity()"});
        // The views of the settings loop plus two more for the signals page: the HRM temperatures
        // and the update that does not zoom out.
        for (const char* view : {"updateSignalsGuiRequired()", "updateSignalsHrmTemperaturesGuiRequired()",
                                 "updateSignalsGuiRequiredNoZoomOut()", "updateKValuesGuiRequired()",
                                 "updateKValuesVisualizeGuiRequired()", "updateCalculationsGuiRequired()",
                                 "updateFluxDensityGuiRequired()", "updateFluxDensity3DGuiRequired()",
                                 "updateFlowRateGuiRequired()", "updateFlowRate3DGuiRequired()",
                                 "updateVisualizeQuickViewRequired()", "updateVisualizeRequired()"})
            row("context", view, {QString("central.") + view});
        row("context", "saveRequired()", {"main.projectModified()"});
        // These signals are passed on to slots of the same signature, arguments included, so again
        // one text serves for both sides.
        for (const char* forwarded :
             {"signalsDataFilterShowRegion()", "signalsDataFilterHideRegion()",
              "kValuesAnalyzePushButtonClicked()", "kValuesVisualizePushButtonClicked()",
              "fluxDensityGraphPushButtonClicked(int)", "fluxDensity3DDefaultViewPushButtonClicked()",
              "fluxDensity3DTopViewPushButtonClicked()", "fluxDensity3DScaleDoubleSpinBoxValueChanged()",
              "flowRateGraphPushButtonClicked(int)", "flowRate3DDefaultViewPushButtonClicked()",
              "flowRate3DTopViewPushButtonClicked()", "flowRate3DScaleDoubleSpinBoxValueChanged()",
              "visualizeGraphRenamed(QString,QString)", "visualizeGraphSelected(QString)",
              "visualizeDataFilterClicked(int)", "visualizeDataFiltersChanged()"})
            row("context", forwarded, {QString("central.") + forwarded});
        // A graph added or removed changes what the Export menu can save.
        for (const char* graph : {"visualizeGraphAdded(QString)", "visualizeGraphRemoved(QString)"})
            row("context", graph, {QString("central.") + graph, "main.updateExportMenu()"});

        // The order in the list counts: switchContext has to run before updateExportMenu, and
        // swapping the two connections would fail this row.
        row("central", "buttonClicked(int)", {"context.switchContext(int)", "main.updateExportMenu()"});
        row("central", "raiseContext()", {"main.raiseContext()"});
        row("central", "updateContextSignalsGui()", {"context.updateSignalsGui()"});
        row("central", "updateContextKValuesGui()", {"context.updateKValuesGui()"});
        row("central", "kValuesKValueRegressionChanged()", {"context.updateKValueRegression()"});
        row("central", "kValuesKValueManualChanged()", {"context.updateKValueManual()"});
        row("central", "kValuesKValueManualReleased()", {"context.updateKValueManualReleased()"});
        row("central", "recalculateFromKValues()", {"main.recalculateFromKValues()"});
        row("central", "recalculateFromCalculations()", {"main.recalculateFromCalculations()"});
        row("central", "recalculateFromRawVelocity()", {"main.recalculateFromRawVelocity()"});
        row("central", "recalculateFromFluxDensityOrVelocity()",
            {"main.recalculateFromFluxDensityOrVelocity()"});
        row("central", "saveRequired()", {"main.projectModified()"});
        row("central", "visualizeTabSelected(QString)", {"context.visualizeTabSelected(QString)"});
        row("central", "visualizeDataFiltersNeedUpdate()", {"context.visualizeDataFiltersUpdate()"});
        row("central", "visualizeQuickViewGraphClosed()", {"files.quickViewGraphClosed()"});

        // Object name of each menu action with the one slot it must run. Adding a data file goes
        // to the Files window; the other commands go to the main window.
        const QList<QPair<const char*, const char*>> commands = {
            {"m_actionNew", "main.fileNew()"},
            {"m_actionOpen", "main.fileOpen()"},
            {"m_actionAddDataFile", "files.addPushButtonClicked()"},
            {"m_actionSave", "main.fileSave()"},
            {"m_actionSaveAs", "main.fileSaveAs()"},
            {"m_actionPreferences", "main.filePreferences()"},
            {"m_actionSignals", "main.exportSignals()"},
            {"m_actionBatchSignals", "main.exportSignalsBatch()"},
            {"m_actionMergeSignals", "main.exportSignalsMerge()"},
            {"m_actionUncorrectedVelocities", "main.exportUncorrectedVelocities()"},
            {"m_actionBatchUncorrectedVelocities", "main.exportUncorrectedVelocitiesBatch()"},
            {"m_actionCalculations", "main.exportCalculations()"},
            {"m_actionBatchCalculations", "main.exportCalculationsBatch()"},
            {"m_actionKValues", "main.exportKValues()"},
            {"m_actionBatchKValues", "main.exportKValuesBatch()"},
            {"m_actionDailyFlows", "main.exportDailyFlows()"},
            {"m_actionBatchDailyFlows", "main.exportDailyFlowsBatch()"},
            {"m_actionCurrentGraph", "main.exportCurrentGraph()"},
            {"m_actionCurrentGraphData", "main.exportCurrentGraphData()"},
            {"m_actionStitchFiles", "main.toolsStitchFiles()"},
            {"m_actionManual", "main.helpManual()"},
            {"m_actionChangelog", "main.helpChangelog()"},
            {"m_actionLicense", "main.helpLicense()"},
            {"m_actionAbout", "main.helpAbout()"},
            {"m_actionCheckForUpdates", "main.checkForUpdates()"},
            {"m_actionExit", "main.fileExit()"},
        };
        // The signal is emitted directly and not through trigger(), which does nothing on a
        // disabled action. The check therefore does not depend on which commands are enabled. The
        // form without a parameter uses the default of triggered(bool).
        for (const auto& command : commands)
            row(command.first, "triggered()", {command.second});

        row("preferences", "graphPropertiesApplyToAll()", {"central.preferencesApplyGraphPropertiesToAll()"});
        // Both widgets must react to a change of units, the central one first.
        row("preferences", "unitsChanged()",
            {"central.preferencesUnitsChanged()", "files.preferencesUnitsChanged()"});
    }

    // The Help commands reach the help of the program: the text viewer for
    // the change log and the licence, one kept manual window, the About box.
    void helpCommands()
    {
        // Drops files recorded before this point, so the comparison below sees the two triggers
        // alone, in their order.
        m_platform.shownFiles.clear();
        m_window->findChild<QAction*>("m_actionChangelog")->trigger();
        m_window->findChild<QAction*>("m_actionLicense")->trigger();
        const QString folder = Platform::instance()->resourceFolder();
        QCOMPARE(m_platform.shownFiles, (QStringList{folder + "/Changelog.txt", folder + "/License.txt"}));

        m_window->findChild<QAction*>("m_actionManual")->trigger();
        const QList<ManualDialog*> manuals = m_window->findChildren<ManualDialog*>();
        QCOMPARE(manuals.size(), 1);
        QVERIFY(manuals.first()->isVisible());
        manuals.first()->close();
        m_window->findChild<QAction*>("m_actionManual")->trigger();
        // The lists hold pointers, so equality means that the second trigger showed the same
        // window again and created no other. Closing it must therefore hide it without deleting
        // it.
        QCOMPARE(m_window->findChildren<ManualDialog*>(), manuals);
        QVERIFY(manuals.first()->isVisible());
        manuals.first()->close();

        QString shown;
        // The timer is set before the trigger because a modal box keeps trigger() from returning
        // until it is closed. The shot fires in the box's event loop, notes its class and closes
        // it.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->metaObject()->className();
                modal->close();
            }
        });
        m_window->findChild<QAction*>("m_actionAbout")->trigger();
        // If no modal window was found, the text is still empty and the comparison fails.
        QCOMPARE(shown, QString("AboutDialog"));
        VERIFY_PROMPTS_DONE(m_prompts);
    }

    void connection()
    {
        QFETCH(QString, sender);
        QFETCH(QByteArray, signal);
        QFETCH(QStringList, receivers);
        // value() returns null for a name that is not in the table of senders, and the row fails
        // with that name as its message.
        QVERIFY2(m_senders.value(sender), qPrintable(sender));
        // Commands that open a dialog are answered: modal windows closed, prompts cancelled.
        QTimer::singleShot(0, [] {
            // Without this shot a command that opens a modal dialog would hold the emission below
            // forever. Rows without a dialog find no modal window and the shot does nothing.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        // An earlier row may have left the window marked as modified; each row starts from the
        // same state. This comes before the log is cleared and the callbacks are set, so slots it
        // runs are not counted.
        m_window->setWindowModified(false);
        s_calls.clear();
        qt_register_signal_spy_callbacks(&s_callbacks);
        const bool emitted = emitSignal(m_senders.value(sender), signal);
        // The callbacks are removed before the first check, because a failing QVERIFY2 or QCOMPARE
        // returns at once and would otherwise leave them registered. That is why the result is
        // kept in a variable.
        qt_register_signal_spy_callbacks(nullptr);
        QVERIFY2(emitted, signal.constData());
        // The whole list is compared, so a missing, additional, doubled or reordered direct
        // receiver fails the row.
        QCOMPARE(s_calls, receivers);
        // Whatever the command left in the scripted prompts is dropped here, so that it does not
        // count in the next row.
        m_prompts.clear();
    }
};

CORVANE_WEB_TEST_MAIN(TestWiring)

#include "tst_wiring_web.moc"
