/*
 * Builds the main window, joins its panes by signals and keeps its layout and preferences between
 * runs. The Settings dock, the Context dock and the central pane are made on one current pair of
 * settings and data. What a pane emits goes either straight to another pane's update slot or to a
 * slot here, which hands the current pair to the recalculation or marks the project modified. The
 * stored state is read once the docks exist and written when a close is accepted.
 */
#include "MainWindow.h"

#include <QTreeWidget>

#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "DockWidths.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "HelpCommands.h"
#include "ModuleManager.h"
#include "Platform.h"
#include "Preferences.h"
#include "PreferencesDialog.h"
#include "Prompts.h"
#include "Settings.h"
#include "SettingsDockWidget.h"
#include "StitchFilesDialog.h"
#include "WindowPlacement.h"
#include "WindowStateRecord.h"
#include "Xml.h"

#include <QCloseEvent>
#include <QDir>
#include <QScrollArea>
#include <QSettings>
#include <QWindow>

// The steps of the body depend on each other: the blank pair comes before the panes that take it,
// the panes before the connections that name them, and the docks before the stored layout, which
// can only place docks already in the window. The last function given to the recalculation leaves
// the Context window alone when the settings worked on are not the current ones.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      recalculation([this](bool busy) { setWaitCursor(busy); }, Recalculation::StageRunner(),
                    [this](Settings* settings, DataContainer*) {
                        // Fitted again after a filter edit, by the page shown next or
                        // by an export: the Context window shows the K-values in use.
                        if (contextDockWidget && settings == currentSettings)
                            contextDockWidget->updateKValuesInUse();
                    })
{
    // Comes first because it makes the menus and actions that the View menu entries and the
    // connection table use.
    setupUi(this);

    // With a home folder of /home/user this gives /home/user/Documents; the sample, export and
    // open folders below are all built on it.
    g_documentsFolder = QDir::fromNativeSeparators(QDir::homePath()) + "/Documents";
    // Makes each missing folder on the way, Corvane included, and changes nothing where they exist
    // already.
    QDir().mkpath(g_documentsFolder + "/Corvane/samples");
    // Refreshed on every start, in process, so the user always has the shipped samples.
    Platform::instance()->copySamples(g_documentsFolder + "/Corvane/samples");

    // The blank pair lets the panes be made with real objects before any project is open. The
    // window owns it and frees it in the destructor.
    blankData = new DataContainer;
    blankSettings = new Settings;
    // The current pointers only borrow: here they name the blank pair, so deleting through them
    // would free it twice.
    currentData = blankData;
    currentSettings = blankSettings;
    g_projectFileName = "";
    exportFolder = g_documentsFolder + "/Corvane";
    openFolder = g_documentsFolder + "/Corvane";
    blankData->settings = blankSettings;

    filesDockWidget = new FilesDockWidget(this, Files::instance());
    addDockWidget(Qt::LeftDockWidgetArea, filesDockWidget);
    // The dock's own checkable action: it shows or hides the dock and keeps its tick right when
    // the user closes the dock by its button.
    m_menuView->addAction(filesDockWidget->toggleViewAction());

    settingsDockWidget = new SettingsDockWidget(this, currentSettings, currentData);
    addDockWidget(Qt::RightDockWidgetArea, settingsDockWidget);
    // On macOS, Qt moves an action whose text looks like settings or preferences into the
    // application menu. Without a role this one stays in the View menu with those of the other
    // docks.
    settingsDockWidget->toggleViewAction()->setMenuRole(QAction::NoRole);
    m_menuView->addAction(settingsDockWidget->toggleViewAction());

    // The Context window and the central pane get the address of the same visualize member, so
    // what one changes there the other sees. It has to outlive both.
    contextDockWidget = new ContextDockWidget(this, &visualize, currentSettings, currentData);
    addDockWidget(Qt::RightDockWidgetArea, contextDockWidget);
    m_menuView->addAction(contextDockWidget->toggleViewAction());
    // Puts Settings as a tab over Context in the right area. Both docks must have been added to
    // the window before this.
    tabifyDockWidget(contextDockWidget, settingsDockWidget);

    centralPane = new CentralWidget(this, &visualize, currentSettings, currentData);
    setCentralWidget(centralPane);
    centralPane->files = Files::instance();
    // Needs the three docks and the central pane, since the table copies their pointers as they
    // are now.
    makeConnections();
    // No pointer is kept: the object is a child of the window and goes with it, and from here on
    // it follows the window's layout events by itself.
    new DockWidths(this, filesDockWidget, filesDockWidget->m_treeWidget,
                   {settingsDockWidget, contextDockWidget}, centralPane->graphRoom());
    letContextScroll();
    // Before the window is shown, so that it appears at once in its stored place, and after the
    // docks are added, since a stored layout is matched to existing docks by object name.
    readGuiState();

    // Made once and kept hidden; filePreferences() only shows it again. Being modal, it blocks the
    // main window while it is open although show() returns at once.
    preferencesDialog = new PreferencesDialog(this);
    preferencesDialog->setModal(true);
    preferencesDialog->hide();
    preferencesDialog->setStyleSheet(
        "QToolButton { border: none; } "
        "QToolButton:checked { padding:-2px;background-color: rgb(200, 200, 200); border:1px solid rgb(123, "
        "123, 123); border-radius: 3px;} "
        "QToolButton::menu-button {border: none;bottom: 2px;}");
    // Connected here and not in makeConnections(), which ran before this dialog existed.
    connect(preferencesDialog, SIGNAL(graphPropertiesApplyToAll()), centralPane,
            SLOT(preferencesApplyGraphPropertiesToAll()));
    // The central pane hears of new units before the Files dock, as receivers run in the order
    // they were connected.
    connect(preferencesDialog, SIGNAL(unitsChanged()), centralPane, SLOT(preferencesUnitsChanged()));
    connect(preferencesDialog, SIGNAL(unitsChanged()), filesDockWidget, SLOT(preferencesUnitsChanged()));

    clearProject();
    // Shown on every start, even where the restored layout had the Files dock closed.
    filesDockWidget->show();
    filesDockWidget->raise();

    connect(m_actionCheckForUpdates, SIGNAL(triggered()), this, SLOT(checkForUpdates()));
    // On macOS this puts the command in the application menu; elsewhere it stays where the form
    // has it.
    m_actionCheckForUpdates->setMenuRole(QAction::ApplicationSpecificRole);

    // Showing the window creates its native handle, so the event filter below can only be
    // installed after this.
    show();
    raise();
    // Docks left floating are shown before the window, which a window
    // manager then stacks above them: raised again once it is on the screen.
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    // The same call as the menu command in checkForUpdates(), but with true, and made when the
    // window is already up.
    ModuleManager::instance()->checkForUpdates(true);
}

// Serves one purpose, once: to lift floating docks above the window when it first reaches the
// screen. It watches the native window handle and not the widget, since the expose event is sent
// there.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An expose event also comes when a window stops being visible, so isExposed() is asked as
    // well.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // Removed before the docks are raised: a later expose, such as after the window was
        // covered, must not reorder what the user has arranged.
        windowHandle()->removeEventFilter(this);
        for (QDockWidget* dock : findChildren<QDockWidget*>())
            if (dock->isFloating() && dock->isVisible())
                dock->raise();
    }
    // The event is passed on, not swallowed, so the window still paints itself on this first
    // exposure.
    return QMainWindow::eventFilter(watched, event);
}

// Deleting the panes by hand is compatible with Qt's ownership: a deleted child takes itself off
// its parent's list, so the base class does not delete it again. Left to the base class they would
// outlive the blank pair, which is freed in this body.
MainWindow::~MainWindow()
{
    // The panes borrow the current pair until they go; free the blank pair after them.
    delete centralPane;
    // Its scroll area and the pages inside go with it, being its children.
    delete contextDockWidget;
    delete settingsDockWidget;
    delete blankSettings;
    delete blankData;
}

// Joins the panes, the menu actions and the window in one table. To be called once only: a second
// call would connect every row again and each slot would then run twice per signal.
void MainWindow::makeConnections()
{
    // SIGNAL and SLOT make plain strings, so rows with quite different classes fit one type. The
    // price is that names are looked up when the program runs: a wrong name or argument list
    // compiles and only gives a warning on the console.
    struct Connection {
        QObject* sender;
        const char* signal;
        QObject* receiver;
        const char* slot;
    };
    // In this order: where a signal has several receivers they run in it.
    const Connection connections[] = {
        {filesDockWidget, SIGNAL(updateVisualizeRequired()), centralPane, SLOT(updateVisualizeRequired())},
        {filesDockWidget, SIGNAL(saveRequired()), this, SLOT(projectModified())},
        {filesDockWidget, SIGNAL(noItemSelected()), this, SLOT(filesNoItemSelected())},
        {filesDockWidget, SIGNAL(singleItemSelected(QStringList)), this,
         SLOT(filesSingleItemSelected(QStringList))},
        {filesDockWidget, SIGNAL(multipleItemsSelected()), this, SLOT(filesMultipleItemsSelected())},
        {filesDockWidget, SIGNAL(fileRenamed(QString, QString)), this,
         SLOT(dataFileRenamed(QString, QString))},
        {filesDockWidget, SIGNAL(quickViewToggled(bool)), centralPane, SLOT(visualizeQuickViewToggled(bool))},

        {settingsDockWidget, SIGNAL(recalculateFromCalculations()), this,
         SLOT(recalculateFromCalculations())},
        {settingsDockWidget, SIGNAL(recalculateFromRawVelocity()), this, SLOT(recalculateFromRawVelocity())},
        {settingsDockWidget, SIGNAL(recalculateFromFluxDensityOrVelocity()), this,
         SLOT(recalculateFromFluxDensityOrVelocity())},
        {settingsDockWidget, SIGNAL(recalculateFromFlowRate()), this, SLOT(recalculateFromFlowRate())},
        {settingsDockWidget, SIGNAL(updateSignalsGuiRequired()), centralPane,
         SLOT(updateSignalsGuiRequired())},
        {settingsDockWidget, SIGNAL(updateKValuesGuiRequired()), centralPane,
         SLOT(updateKValuesGuiRequired())},
        {settingsDockWidget, SIGNAL(updateKValuesVisualizeGuiRequired()), centralPane,
         SLOT(updateKValuesVisualizeGuiRequired())},
        {settingsDockWidget, SIGNAL(updateCalculationsGuiRequired()), centralPane,
         SLOT(updateCalculationsGuiRequired())},
        {settingsDockWidget, SIGNAL(updateFluxDensityGuiRequired()), centralPane,
         SLOT(updateFluxDensityGuiRequired())},
        {settingsDockWidget, SIGNAL(updateFluxDensity3DGuiRequired()), centralPane,
         SLOT(updateFluxDensity3DGuiRequired())},
        {settingsDockWidget, SIGNAL(updateFlowRateGuiRequired()), centralPane,
         SLOT(updateFlowRateGuiRequired())},
        {settingsDockWidget, SIGNAL(updateFlowRate3DGuiRequired()), centralPane,
         SLOT(updateFlowRate3DGuiRequired())},
        {settingsDockWidget, SIGNAL(updateVisualizeQuickViewRequired()), centralPane,
         SLOT(updateVisualizeQuickViewRequired())},
        {settingsDockWidget, SIGNAL(updateVisualizeRequired()), centralPane, SLOT(updateVisualizeRequired())},
        {settingsDockWidget, SIGNAL(updateContextGuiRequired()), contextDockWidget, SLOT(updateGui())},
        {settingsDockWidget, SIGNAL(updateFilesGuiPositionsRequired()), filesDockWidget,
         SLOT(updatePositionItems())},
        {settingsDockWidget, SIGNAL(saveRequired()), this, SLOT(projectModified())},

        {contextDockWidget, SIGNAL(recalculateFromKValues()), this, SLOT(recalculateFromKValues())},
        {contextDockWidget, SIGNAL(recalculateFromFluxDensity()), this,
         SLOT(recalculateFromFluxDensityOrVelocity())},
        {contextDockWidget, SIGNAL(updateSignalsGuiRequired()), centralPane,
         SLOT(updateSignalsGuiRequired())},
        {contextDockWidget, SIGNAL(updateSignalsHrmTemperaturesGuiRequired()), centralPane,
         SLOT(updateSignalsHrmTemperaturesGuiRequired())},
        {contextDockWidget, SIGNAL(updateSignalsGuiRequiredNoZoomOut()), centralPane,
         SLOT(updateSignalsGuiRequiredNoZoomOut())},
        {contextDockWidget, SIGNAL(updateKValuesGuiRequired()), centralPane,
         SLOT(updateKValuesGuiRequired())},
        {contextDockWidget, SIGNAL(updateKValuesVisualizeGuiRequired()), centralPane,
         SLOT(updateKValuesVisualizeGuiRequired())},
        {contextDockWidget, SIGNAL(updateCalculationsGuiRequired()), centralPane,
         SLOT(updateCalculationsGuiRequired())},
        {contextDockWidget, SIGNAL(updateFluxDensityGuiRequired()), centralPane,
         SLOT(updateFluxDensityGuiRequired())},
        {contextDockWidget, SIGNAL(updateFluxDensity3DGuiRequired()), centralPane,
         SLOT(updateFluxDensity3DGuiRequired())},
        {contextDockWidget, SIGNAL(updateFlowRateGuiRequired()), centralPane,
         SLOT(updateFlowRateGuiRequired())},
        {contextDockWidget, SIGNAL(updateFlowRate3DGuiRequired()), centralPane,
         SLOT(updateFlowRate3DGuiRequired())},
        {contextDockWidget, SIGNAL(updateVisualizeQuickViewRequired()), centralPane,
         SLOT(updateVisualizeQuickViewRequired())},
        {contextDockWidget, SIGNAL(updateVisualizeRequired()), centralPane, SLOT(updateVisualizeRequired())},
        {contextDockWidget, SIGNAL(saveRequired()), this, SLOT(projectModified())},
        {contextDockWidget, SIGNAL(signalsDataFilterShowRegion()), centralPane,
         SLOT(signalsDataFilterShowRegion())},
        {contextDockWidget, SIGNAL(signalsDataFilterHideRegion()), centralPane,
         SLOT(signalsDataFilterHideRegion())},
        {contextDockWidget, SIGNAL(kValuesAnalyzePushButtonClicked()), centralPane,
         SLOT(kValuesAnalyzePushButtonClicked())},
        {contextDockWidget, SIGNAL(kValuesVisualizePushButtonClicked()), centralPane,
         SLOT(kValuesVisualizePushButtonClicked())},
        {contextDockWidget, SIGNAL(fluxDensityGraphPushButtonClicked(int)), centralPane,
         SLOT(fluxDensityGraphPushButtonClicked(int))},
        {contextDockWidget, SIGNAL(fluxDensity3DDefaultViewPushButtonClicked()), centralPane,
         SLOT(fluxDensity3DDefaultViewPushButtonClicked())},
        {contextDockWidget, SIGNAL(fluxDensity3DTopViewPushButtonClicked()), centralPane,
         SLOT(fluxDensity3DTopViewPushButtonClicked())},
        {contextDockWidget, SIGNAL(fluxDensity3DScaleDoubleSpinBoxValueChanged()), centralPane,
         SLOT(fluxDensity3DScaleDoubleSpinBoxValueChanged())},
        {contextDockWidget, SIGNAL(flowRateGraphPushButtonClicked(int)), centralPane,
         SLOT(flowRateGraphPushButtonClicked(int))},
        {contextDockWidget, SIGNAL(flowRate3DDefaultViewPushButtonClicked()), centralPane,
         SLOT(flowRate3DDefaultViewPushButtonClicked())},
        {contextDockWidget, SIGNAL(flowRate3DTopViewPushButtonClicked()), centralPane,
         SLOT(flowRate3DTopViewPushButtonClicked())},
        {contextDockWidget, SIGNAL(flowRate3DScaleDoubleSpinBoxValueChanged()), centralPane,
         SLOT(flowRate3DScaleDoubleSpinBoxValueChanged())},
        {contextDockWidget, SIGNAL(visualizeGraphAdded(QString)), centralPane,
         SLOT(visualizeGraphAdded(QString))},
        {contextDockWidget, SIGNAL(visualizeGraphRemoved(QString)), centralPane,
         SLOT(visualizeGraphRemoved(QString))},
        {contextDockWidget, SIGNAL(visualizeGraphRenamed(QString, QString)), centralPane,
         SLOT(visualizeGraphRenamed(QString, QString))},
        {contextDockWidget, SIGNAL(visualizeGraphSelected(QString)), centralPane,
         SLOT(visualizeGraphSelected(QString))},
        {contextDockWidget, SIGNAL(visualizeDataFilterClicked(int)), centralPane,
         SLOT(visualizeDataFilterClicked(int))},
        {contextDockWidget, SIGNAL(visualizeDataFiltersChanged()), centralPane,
         SLOT(visualizeDataFiltersChanged())},
        // After the page: a graph added or removed changes what there is to save.
        {contextDockWidget, SIGNAL(visualizeGraphAdded(QString)), this, SLOT(updateExportMenu())},
        {contextDockWidget, SIGNAL(visualizeGraphRemoved(QString)), this, SLOT(updateExportMenu())},

        {centralPane, SIGNAL(buttonClicked(int)), contextDockWidget, SLOT(switchContext(int))},
        {centralPane, SIGNAL(buttonClicked(int)), this, SLOT(updateExportMenu())},
        {centralPane, SIGNAL(raiseContext()), this, SLOT(raiseContext())},
        {centralPane, SIGNAL(updateContextSignalsGui()), contextDockWidget, SLOT(updateSignalsGui())},
        {centralPane, SIGNAL(updateContextKValuesGui()), contextDockWidget, SLOT(updateKValuesGui())},
        {centralPane, SIGNAL(kValuesKValueRegressionChanged()), contextDockWidget,
         SLOT(updateKValueRegression())},
        {centralPane, SIGNAL(kValuesKValueManualChanged()), contextDockWidget, SLOT(updateKValueManual())},
        {centralPane, SIGNAL(kValuesKValueManualReleased()), contextDockWidget,
         SLOT(updateKValueManualReleased())},
        {centralPane, SIGNAL(recalculateFromKValues()), this, SLOT(recalculateFromKValues())},
        {centralPane, SIGNAL(recalculateFromCalculations()), this, SLOT(recalculateFromCalculations())},
        {centralPane, SIGNAL(recalculateFromRawVelocity()), this, SLOT(recalculateFromRawVelocity())},
        {centralPane, SIGNAL(recalculateFromFluxDensityOrVelocity()), this,
         SLOT(recalculateFromFluxDensityOrVelocity())},
        {centralPane, SIGNAL(saveRequired()), this, SLOT(projectModified())},
        {centralPane, SIGNAL(visualizeTabSelected(QString)), contextDockWidget,
         SLOT(visualizeTabSelected(QString))},
        {centralPane, SIGNAL(visualizeDataFiltersNeedUpdate()), contextDockWidget,
         SLOT(visualizeDataFiltersUpdate())},
        {centralPane, SIGNAL(visualizeQuickViewGraphClosed()), filesDockWidget, SLOT(quickViewGraphClosed())},

        {m_actionNew, SIGNAL(triggered()), this, SLOT(fileNew())},
        {m_actionOpen, SIGNAL(triggered()), this, SLOT(fileOpen())},
        {m_actionAddDataFile, SIGNAL(triggered()), filesDockWidget, SLOT(addPushButtonClicked())},
        {m_actionSave, SIGNAL(triggered()), this, SLOT(fileSave())},
        {m_actionSaveAs, SIGNAL(triggered()), this, SLOT(fileSaveAs())},
        {m_actionPreferences, SIGNAL(triggered()), this, SLOT(filePreferences())},
        {m_actionExit, SIGNAL(triggered()), this, SLOT(fileExit())},
        {m_actionSignals, SIGNAL(triggered()), this, SLOT(exportSignals())},
        {m_actionBatchSignals, SIGNAL(triggered()), this, SLOT(exportSignalsBatch())},
        {m_actionMergeSignals, SIGNAL(triggered()), this, SLOT(exportSignalsMerge())},
        {m_actionUncorrectedVelocities, SIGNAL(triggered()), this, SLOT(exportUncorrectedVelocities())},
        {m_actionBatchUncorrectedVelocities, SIGNAL(triggered()), this,
         SLOT(exportUncorrectedVelocitiesBatch())},
        {m_actionCalculations, SIGNAL(triggered()), this, SLOT(exportCalculations())},
        {m_actionBatchCalculations, SIGNAL(triggered()), this, SLOT(exportCalculationsBatch())},
        {m_actionKValues, SIGNAL(triggered()), this, SLOT(exportKValues())},
        {m_actionBatchKValues, SIGNAL(triggered()), this, SLOT(exportKValuesBatch())},
        {m_actionDailyFlows, SIGNAL(triggered()), this, SLOT(exportDailyFlows())},
        {m_actionBatchDailyFlows, SIGNAL(triggered()), this, SLOT(exportDailyFlowsBatch())},
        {m_actionCurrentGraph, SIGNAL(triggered()), this, SLOT(exportCurrentGraph())},
        {m_actionCurrentGraphData, SIGNAL(triggered()), this, SLOT(exportCurrentGraphData())},
        {m_actionStitchFiles, SIGNAL(triggered()), this, SLOT(toolsStitchFiles())},
        {m_actionManual, SIGNAL(triggered()), this, SLOT(helpManual())},
        {m_actionChangelog, SIGNAL(triggered()), this, SLOT(helpChangelog())},
        {m_actionLicense, SIGNAL(triggered()), this, SLOT(helpLicense())},
        {m_actionAbout, SIGNAL(triggered()), this, SLOT(helpAbout())},
    };
    // Rows are connected from top to bottom. Within one thread a slot is called directly, so an
    // emit returns after its receivers have run. For a graph added, the central pane's slot has
    // therefore finished when updateExportMenu() starts.
    for (const Connection& c : connections)
        connect(c.sender, c.signal, c.receiver, c.slot);
}

// Finds the project file to open in the program's arguments. The first entry is the program
// itself, so the second is looked at, in either case: from "corvane", "Beech.JXW", "Oak.jxw" the
// result is "Beech.JXW".
QString MainWindow::projectArgument(const QStringList& arguments)
{
    // Further arguments are ignored.
    if (arguments.size() > 1 && arguments.at(1).contains(".jxw", Qt::CaseInsensitive))
        return arguments.at(1);
    // An empty result means that no project was named; the size test above keeps at(1) from
    // reading past a list that holds the program's name alone.
    return QString();
}

void MainWindow::filePreferences()
{
    // Returns at once; changes reach the panes by the dialog's signals, not by a result read here.
    preferencesDialog->show();
}

void MainWindow::fileExit()
{
    // Goes through closeEvent(), so leaving by the menu asks about unsaved work just as the
    // window's close button does.
    close();
}

void MainWindow::toolsStitchFiles()
{
    // Lives on the stack for one run: exec() returns when the dialog is closed, and nothing of it
    // is kept for the next time.
    StitchFilesDialog dialog(this);
    dialog.exec();
}

void MainWindow::helpManual()
{
    // The returned pointer must be stored, or the next call would make a second manual window.
    manualDialog = HelpCommands::showManual(this, manualDialog);
}

void MainWindow::helpChangelog()
{
    HelpCommands::showChangelog();
}

void MainWindow::helpLicense()
{
    HelpCommands::showLicense();
}

void MainWindow::helpAbout()
{
    HelpCommands::showAbout(this);
}

void MainWindow::checkForUpdates()
{
    // False marks the check the user asked for, against true for the one at start.
    ModuleManager::instance()->checkForUpdates(false);
}

void MainWindow::letContextScroll()
{
    // The Context window's tallest pages (flux density, flow rate) would hold
    // the main window higher than a small screen: a page that does not fit
    // scrolls instead. Where it fits it fills the window as before.
    auto* scroll = new QScrollArea(contextDockWidget);
    scroll->setObjectName("contextScrollArea");
    // Without a frame the pages look as they did directly in the dock.
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area stretches the pages to its own size but not below their minimum, and it is
    // then that the scroll bars appear.
    scroll->setWidgetResizable(true);
    // This takes the pages out of the dock and gives them to the scroll area, so the dock is free
    // for its new content in the next step. Afterwards widget() of the dock returns the scroll
    // area and no longer the pages.
    scroll->setWidget(contextDockWidget->widget());
    contextDockWidget->setWidget(scroll);
}

// Reads what writeGuiState() stored. Groups and keys must be spelled the same in both, since a key
// not found raises no error and just leaves a default in place.
void MainWindow::readGuiState()
{
    QSettings store("Qelt / Brenvik", "Corvane");
    store.beginGroup("MainWindow");
    // The toolkit's own record of the window: where its frame was, maximised
    // or not. A store written before it was kept holds the size and the
    // position of the window instead. Either comes back on the screen the
    // program starts on now, whatever screen it was left on.
    auto* placement = new WindowPlacement(this);
    // On a first run the key is missing and gives an empty array; when restore() reports failure,
    // the separate position and size are used, or a window of 1000 by 400 at the origin.
    if (!placement->restore(store.value("Geometry").toByteArray()))
        placement->place(store.value("Position", QPoint(0, 0)).toPoint(),
                         store.value("Size", QSize(1000, 400)).toSize());
    // A layout the window did not write (a damaged or edited settings file)
    // is never handed to the toolkit, which trusts it: the defaults instead.
    const QByteArray state = store.value("State").toByteArray();
    // The check stands first so that restoreState() is not called at all on a layout that fails
    // it. The 0 is the layout version and must equal the one given to saveState(). If nothing is
    // restored, a window 1000 wide asks for 190 for the Files dock and 200 for the Context dock.
    const bool restored = WindowStateRecord::isSound(state, 0) && restoreState(state, 0);
    // Without a stored layout the Files tree and the tabbed Settings and
    // Context windows share the width the central widget leaves them.
    if (!restored)
        resizeDocks({filesDockWidget, contextDockWidget}, {width() * 19 / 100, width() * 20 / 100},
                    Qt::Horizontal);
    // A list of one file may come back from the store as a plain string; toStringList() makes a
    // list of it again.
    recentFiles = store.value("RecentFiles", QString("")).toStringList();
    store.endGroup();

    store.beginGroup("QuickViewGraph");
    auto* quickViewPlacement = new WindowPlacement(centralPane->quickViewDockWidget);
    // Size stands for the pair, as both are written together. With none stored the quick view
    // keeps the size and place it was made with.
    if (store.contains("Size"))
        quickViewPlacement->place(store.value("Position", QPoint(0, 0)).toPoint(),
                                  store.value("Size").toSize());
    store.endGroup();

    Preferences* preferences = Preferences::instance();
    store.beginGroup("PreferencesGraphProperties");
    // Held to the range of the dialogs, as the sizes of a project are: a
    // settings file of sizes in thousands would make every graph drawn
    // afterwards cost a minute and gigabytes.
    const auto readFontSize = [&store](const char* key, int* value) {
        // An absent key leaves the preference's built-in size alone; without this test an empty
        // text would be turned into a size and replace it.
        if (store.contains(key))
            *value = Xml::fontSize(store.value(key).toString());
    };
    readFontSize("GraphTitleFontSize", &preferences->graphTitleFontSize);
    readFontSize("XAxisTitleFontSize", &preferences->xAxisTitleFontSize);
    readFontSize("XAxisLabelsFontSize", &preferences->xAxisLabelsFontSize);
    readFontSize("FirstYAxisTitleFontSize", &preferences->firstYAxisTitleFontSize);
    readFontSize("FirstYAxisLabelsFontSize", &preferences->firstYAxisLabelsFontSize);
    readFontSize("SecondYAxisTitleFontSize", &preferences->secondYAxisTitleFontSize);
    readFontSize("SecondYAxisLabelsFontSize", &preferences->secondYAxisLabelsFontSize);
    store.endGroup();

    store.beginGroup("PreferencesUnits");
    // The unit in use is its own default, so a key that is missing changes nothing.
    const auto readUnit = [&store](const char* key, QString* unit) {
        *unit = store.value(key, *unit).toString();
    };
    readUnit("VelocityUnit", &preferences->currentVelocityUnit);
    readUnit("FluxDensityUnit", &preferences->currentFluxDensityUnit);
    readUnit("FlowRateUnit", &preferences->currentFlowRateUnit);
    readUnit("VolumeUnit", &preferences->currentVolumeUnit);
    store.endGroup();

    // Has to follow the reading of the recent files above, which fills the list.
    updateRecentMenu();
}

// The counterpart of readGuiState(): a value added to one needs its line in the other, under the
// same group and key. The changes reach the disk at the latest when the local store is destroyed.
void MainWindow::writeGuiState()
{
    QSettings store("Qelt / Brenvik", "Corvane");
    store.beginGroup("MainWindow");
    // Records docks by object name, so renaming one makes its stored place unusable.
    store.setValue("State", saveState(0));
    store.setValue("Geometry", saveGeometry());
    // Still written for earlier versions, which read only these.
    store.setValue("Size", size());
    // pos() includes the window's frame while size() leaves it out, so the two do not describe one
    // rectangle.
    store.setValue("Position", pos());
    store.setValue("RecentFiles", recentFiles);
    store.endGroup();

    store.beginGroup("QuickViewGraph");
    // Reached through the central pane, which must still exist: writing at close time, before the
    // destructor deletes the pane, meets this.
    store.setValue("Size", centralPane->quickViewDockWidget->size());
    store.setValue("Position", centralPane->quickViewDockWidget->pos());
    store.endGroup();

    const Preferences* preferences = Preferences::instance();
    store.beginGroup("PreferencesGraphProperties");
    store.setValue("GraphTitleFontSize", preferences->graphTitleFontSize);
    store.setValue("XAxisTitleFontSize", preferences->xAxisTitleFontSize);
    store.setValue("XAxisLabelsFontSize", preferences->xAxisLabelsFontSize);
    store.setValue("FirstYAxisTitleFontSize", preferences->firstYAxisTitleFontSize);
    store.setValue("FirstYAxisLabelsFontSize", preferences->firstYAxisLabelsFontSize);
    store.setValue("SecondYAxisTitleFontSize", preferences->secondYAxisTitleFontSize);
    store.setValue("SecondYAxisLabelsFontSize", preferences->secondYAxisLabelsFontSize);
    store.endGroup();

    store.beginGroup("PreferencesUnits");
    // Units are stored as their text, so a unit spelled differently in the program would no longer
    // match what is in the store.
    store.setValue("VelocityUnit", preferences->currentVelocityUnit);
    store.setValue("FluxDensityUnit", preferences->currentFluxDensityUnit);
    store.setValue("FlowRateUnit", preferences->currentFlowRateUnit);
    store.setValue("VolumeUnit", preferences->currentVolumeUnit);
    store.endGroup();
}

// Decides whether the window may close. The state is written only when the close goes ahead, so a
// cancelled one leaves the store as it was.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!maybeSave()) {
        // A close event arrives accepted; without this the window would close although maybeSave()
        // said no.
        event->ignore();
        return;
    }
    // Written while the window and its docks are still on the screen, so the layout is stored as
    // the user left it and not as hidden.
    writeGuiState();
    event->accept();
}

// Given to the recalculation as its busy signal. Calls are not counted: a single false brings the
// arrow back, however many times true came before. Child widgets with a cursor of their own keep
// it.
void MainWindow::setWaitCursor(bool busy)
{
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

// Like the slots after it, this reads the current pair at the moment of the call. The signals can
// thus go without arguments, and the panes need not say which settings and data they mean.
void MainWindow::recalculateFromKValues()
{
    recalculation.fromKValues(currentSettings, currentData);
}

// Two differently named signals end here: the Context window's recalculateFromFluxDensity and the
// recalculateFromFluxDensityOrVelocity of the Settings dock and the central pane.
void MainWindow::recalculateFromFluxDensityOrVelocity()
{
    recalculation.fromFluxDensityOrVelocity(currentSettings, currentData);
}

void MainWindow::recalculateFromRawVelocity()
{
    recalculation.fromRawVelocity(currentSettings, currentData);
}

void MainWindow::recalculateFromCalculations()
{
    recalculation.fromCalculations(currentSettings, currentData);
}

void MainWindow::recalculateFromFlowRate()
{
    recalculation.fromFlowRate(currentSettings, currentData);
}

void MainWindow::recalculateFromPeriod()
{
    recalculation.fromPeriod(currentSettings, currentData);
}

// Reached by saveRequired from each dock and from the central pane. Repeated calls do no harm, as
// the flag is merely set again. Qt shows it in the title only where the title holds the [*]
// placeholder.
void MainWindow::projectModified()
{
    setWindowModified(true);
}

// Brings the Context tab in front of Settings, with which it shares its place by default. A dock
// the user has closed stays closed, since raising does not show it.
void MainWindow::raiseContext()
{
    contextDockWidget->raise();
}
