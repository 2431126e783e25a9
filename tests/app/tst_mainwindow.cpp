/*
 * Builds real main windows and drives them through their widgets, signals and menu commands, then
 * checks what they show, what the settings store and saved projects hold, and which questions were
 * asked. The usual path is to fill the process-wide Files list, by hand or by opening a project,
 * select something through the Files window, and compare the central widget, the dock windows and
 * the Export menu with it. Answers to dialogs are set up before the action that raises them. Files
 * and Preferences outlive each window, which is why many functions end by emptying the one or
 * restoring the other, while init() clears the settings store before every row.
 */
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "File.h"
#include "FileNonQeltDialog.h"
#include "FileSplitBinaryDialog.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "FontSizeRows.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "PreferencesDialog.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "Settings.h"
#include "SettingsDockWidget.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include <qwt_text_label.h>

namespace
{
// Finds a command by its object name among all descendants of the window. An unknown name gives
// null, which commands() checks for before it reads anything from the command.
QAction* action(MainWindow* window, const QString& name)
{
    return window->findChild<QAction*>(name);
}

void clearStore()
{
    // The organisation and application names have to be the ones the tests below pass to
    // QSettings, or a row would start with keys that an earlier one stored.
    QSettings store("Qelt / Brenvik", "Corvane");
    store.clear();
}

// Adds a data file with one sap-flow sensor per kind given, named "S<kind>".
File* addFile(const QString& path, const QList<int>& kinds, int fileKind = 0)
{
    // Nothing here calls load(), so the path can be one that does not exist on disk, such as
    // /data/a.csv; the sensors are made up in memory.
    File* file = Files::instance()->add(path);
    file->fileKind = fileKind;
    for (int kind : kinds) {
        auto* settings = new Settings;
        settings->sensorKind = kind;
        auto* data = new DataContainer;
        data->settings = settings;
        // The four lists run in parallel, one entry per sensor at the same index, so each kind is
        // appended to all of them. The data points to the very Settings object that goes into the
        // list. Kinds {0, 4} give the sensors S0 and S4; a kind given twice would give the same
        // name twice.
        file->sensorNames << QString("S%1").arg(kind);
        file->sensorKinds << kind;
        file->sensorSettingsList << settings;
        file->sensorDataList << data;
    }
    return file;
}
QString copyData(const QTemporaryDir& dir, const QString& fixture, const QString& name)
{
    // The tests work on a copy, so one that renames a data file leaves the fixture as it is.
    // QFile::copy does not overwrite, so the name has to be new in the folder.
    const QString path = dir.filePath(name);
    QFile::copy(testDataPath(fixture), path);
    return path;
}

QString writeData(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    // The local QFile closes, and so flushes, when the function returns, before the caller hands
    // the path to a window. WriteOnly empties a file that already has this name.
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// A project of one data file that is not where the project says, its sensor selected.
QString projectWithMissingFile(const QTemporaryDir& dir, const QString& missing, const QString& sensor)
{
    // The missing path goes in twice: as the File entry and, joined to the sensor with "@", as the
    // selected item. For /x/gone/tdp.csv and sensor A the selection reads /x/gone/tdp.csv@A.
    // Neither text is escaped, so they must hold no character with a meaning in XML.
    return writeData(dir, "moved.jxw",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\" "
                     "DateFormat=\"dd/MM/yyyy\" TimeFormat=\"HH:mm:ss\">\n  <Files SelectedItemPath=\"" +
                         (missing + "@" + sensor).toUtf8() + "\">\n    <File FileName=\"" + missing.toUtf8() +
                         "\">\n    </File>\n  </Files>\n</Project>\n");
}

// A copy of `project`, beside it, with every graph font at `pointSize`.
QString withFontSizes(const QString& project, int pointSize)
{
    QFile in(project);
    in.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(in.readAll());
    // The pattern is not anchored, so an attribute whose name merely ends in FontSize is changed
    // as well: at 18, TitleFontSize="12" would become TitleFontSize="18".
    text.replace(QRegularExpression("FontSize=\"[0-9]+\""), QString("FontSize=\"%1\"").arg(pointSize));
    // The copy stays in the project's own folder, so that a path stored relative to it would still
    // lead to the same file. Size 18 gives fonts18.jxw, and a second row with that size overwrites
    // it.
    const QString copy = QFileInfo(project).path() + QString("/fonts%1.jxw").arg(pointSize);
    QFile out(copy);
    out.open(QIODevice::WriteOnly);
    out.write(text.toUtf8());
    return copy;
}

// Compares pointers and never reads through the one given, so it can be asked about any pointer a
// window still holds. The const_cast is needed because the lists hold non-const pointers and
// contains() takes their element type.
bool ownedByAFile(const Settings* settings)
{
    for (const File* file : Files::instance()->files)
        if (file->sensorSettingsList.contains(const_cast<Settings*>(settings)))
            return true;
    return false;
}

// What the Files tree highlights is what the central widget, the Settings and
// Context windows and the Export menu act on.
void verifyHighlightedIsShown(MainWindow* window)
{
    auto* files = window->findChild<FilesDockWidget*>();
    auto* central = window->findChild<CentralWidget*>();
    auto* settingsWindow = window->findChild<SettingsDockWidget*>();
    auto* context = window->findChild<ContextDockWidget*>();
    const QList<QTreeWidgetItem*> selected = files->m_treeWidget->selectedItems();
    // An empty selection is allowed and leads to the branch without a sensor; several selected
    // items are not, since the windows then follow no single path.
    QVERIFY(selected.size() <= 1);
    Settings* settings = nullptr;
    if (!selected.isEmpty()) {
        QStringList path;
        QTreeWidgetItem* item = selected.first();
        // Climbs from the highlighted item and puts each level's text in front, stopping at the
        // file item, which has no parent. That one shows only a base name, so its full path is
        // taken from the first line of its tool tip. A Mean item ends up as file path, sensor,
        // series, "Mean".
        for (; item->parent(); item = item->parent())
            path.prepend(item->text(0));
        path.prepend(item->toolTip(0).section('\n', 0, 0));
        QCOMPARE(central->currentFilesSelectionPath(), path);
        QCOMPARE(Files::instance()->selectedItemPath, path);
        File* file = Files::instance()->file(path.first());
        QVERIFY(file);
        // Stays null for a file's own item, whose path has one element, and for a name
        // sensorSettings gives null for; both are then checked as a selection without a sensor.
        if (path.size() > 1)
            settings = file->sensorSettings(path.at(1));
    }
    if (settings) {
        QCOMPARE(central->currentSettings(), settings);
        QCOMPARE(settingsWindow->currentSettings(), settings);
        QCOMPARE(context->currentSettings(), settings);
        QVERIFY(window->findChild<QMenu*>("m_menuExport")->isEnabled());
        QVERIFY(action(window, "m_actionSignals")->isEnabled());
    } else {
        // Null is not demanded: a window may hold a Settings of its own as long as the pointer is
        // in no open file's list, so that removing a file cannot leave it dangling.
        QVERIFY(!ownedByAFile(central->currentSettings()));
        QVERIFY(!ownedByAFile(settingsWindow->currentSettings()));
        QVERIFY(!ownedByAFile(context->currentSettings()));
        // Only a Visualise graph on screen has something to export.
        QCOMPARE(window->findChild<QMenu*>("m_menuExport")->isEnabled(),
                 central->currentPageName() == "visualize" && central->hasVisualizeGraph());
    }
    // The hint to add files shows only while there is none.
    QVERIFY(!central->findChild<QWidget*>("m_getStartedWidget")->isVisibleTo(central));
}
} // namespace

// The main window as built: its commands, its settings store, closing, and
// how it follows the Files window's selection.
class TestMainWindow : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // A window as built, shared by the rows of one function that only look
    // at it: a window costs seconds to build on a busy machine.
    std::unique_ptr<MainWindow> m_built;
    // The test function m_built was made in, by which init() decides whether the window may stay.
    // It is empty until the first build and so differs from every function's name.
    QByteArray m_builtFor;

    // Builds on the first call and hands the same window to the later rows of that function.
    // m_built keeps ownership, so callers must not delete the window, and a row that changed it
    // would change what the next row sees.
    MainWindow* builtWindow()
    {
        if (!m_built) {
            m_built = std::make_unique<MainWindow>();
            m_builtFor = QTest::currentTestFunction();
        }
        return m_built.get();
    }

private slots:
    void init()
    {
        // QTest calls init() before each row. The window stays while the function's name is the
        // same and goes when another function begins. It goes before the store is cleared, so
        // anything written during its destruction is wiped too.
        if (m_builtFor != QTest::currentTestFunction())
            m_built.reset();
        clearStore();
    }
    // Has work to do only when the last function run was one that uses builtWindow(), for instance
    // when commands alone was asked for on the command line.
    void cleanupTestCase() { m_built.reset(); }

    void commands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("tip");
        // The object name doubles as the row's name, so a failure report shows which command is
        // concerned. The texts keep their ampersands because text() returns them as set, so a
        // changed access key is noticed too.
        const auto row = [](const char* name, const char* text, const char* shortcut, const char* tip) {
            QTest::newRow(name) << name << text << shortcut << tip;
        };
        row("m_actionNew", "&New", "Ctrl+N", "New Corvane project");
        row("m_actionOpen", "&Open...", "Ctrl+O", "Open a Corvane project");
        row("m_actionAddDataFile", "&Add data files...", "",
            "Add one or more data files to the current project");
        row("m_actionSave", "&Save", "Ctrl+S", "Save the Corvane project");
        row("m_actionSaveAs", "Save &As...", "Ctrl+Shift+S", "Save the current project as a new project");
        row("m_actionPreferences", "Preferences...", "", "Default graph properties and unit settings");
        row("m_actionExit", "E&xit", "Ctrl+Q", "Exit the application");
        row("m_actionSignals", "Signals...", "", "Export the signals for the selected data analysis period");
        row("m_actionBatchSignals", "Batch export signals...", "",
            "Export the signals for all the selected sensors to separate files");
        row("m_actionMergeSignals", "Merge signals...", "",
            "Merge the signals of the selected sensors into a single file");
        row("m_actionUncorrectedVelocities", "Uncorrected velocities...", "",
            "Export the uncorrected velocities calculated from the HRM raw temperatures");
        row("m_actionBatchUncorrectedVelocities", "Batch export uncorrected velocities...", "",
            "Export the uncorrected velocities for all the selected sensors to separate files");
        row("m_actionCalculations", "Calculations...", "",
            "Export all calculations for the selected data analysis period");
        row("m_actionBatchCalculations", "Batch export calculations...", "",
            "Export all calculations for the selected sensors to separate files");
        row("m_actionKValues", "K-values...", "",
            "Export all K-values for the selected data analysis period");
        row("m_actionBatchKValues", "Batch export K-values...", "",
            "Export all K-values for the selected sensors to separate files");
        row("m_actionDailyFlows", "Daily flows...", "",
            "Export the daily flows for the selected data analysis period");
        row("m_actionBatchDailyFlows", "Batch export daily flows...", "",
            "Export the daily flows for all the selected sensors to separate files");
        row("m_actionCurrentGraph", "Current graph...", "", "Export the current graph");
        row("m_actionCurrentGraphData", "Current graph data...", "", "Export the data of the current graph");
        row("m_actionStitchFiles", "Stitch files...", "", "Stitch several data files into one");
        row("m_actionManual", "User manual...", "F1", "Corvane user manual");
        row("m_actionChangelog", "Changelog...", "", "Corvane changelog");
        row("m_actionLicense", "License...", "", "Corvane license");
        row("m_actionCheckForUpdates", "Check for updates", "", "Check for updates now");
        row("m_actionAbout", "About...", "", "About Corvane");
    }

    void commands()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, tip);
        QAction* command = action(builtWindow(), name);
        QVERIFY(command);
        QCOMPARE(command->text(), text);
        // toString() gives the portable form by default, so "Ctrl+S" compares equal whatever the
        // platform or its language would display.
        QCOMPARE(command->shortcut().toString(), shortcut);
        QCOMPARE(command->toolTip(), tip);
        // The update check is the one command whose tool tip is not repeated in the status bar, so
        // code that sets both tips alike for every command would fail here.
        QCOMPARE(command->statusTip(), name == "m_actionCheckForUpdates" ? QString() : tip);
    }

    // Each menu's entries in order; "-" is a separator, a submenu goes by its menu's name.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("File")
            << "m_menuFile"
            << "&File"
            << QStringList{"m_actionNew", "m_actionOpen", "m_recentMenu",   "-", "m_actionAddDataFile",
                           "-",           "m_actionSave", "m_actionSaveAs", "-", "m_actionPreferences",
                           "m_actionExit"};
        QTest::newRow("Export") << "m_menuExport"
                                << "&Export"
                                << QStringList{"m_actionSignals",
                                               "m_actionBatchSignals",
                                               "m_actionMergeSignals",
                                               "m_actionUncorrectedVelocities",
                                               "m_actionBatchUncorrectedVelocities",
                                               "m_actionCalculations",
                                               "m_actionBatchCalculations",
                                               "m_actionKValues",
                                               "m_actionBatchKValues",
                                               "m_actionDailyFlows",
                                               "m_actionBatchDailyFlows",
                                               "-",
                                               "m_actionCurrentGraph",
                                               "m_actionCurrentGraphData"};
        // The object name of this menu has no m_ prefix and its title no access key. findChild
        // needs the name exactly as it is.
        QTest::newRow("Tools") << "menuTools"
                               << "Tools" << QStringList{"m_actionStitchFiles"};
        QTest::newRow("Help") << "m_menuHelp"
                              << "&Help" << QStringList{"m_actionManual",
                                                        "m_actionChangelog",
                                                        "m_actionLicense",
                                                        "-",
                                                        "m_actionCheckForUpdates",
                                                        "-",
                                                        "m_actionAbout"};
        // The store was cleared before the shared window was built, so there are no recent
        // projects to list.
        QTest::newRow("Recent") << "m_recentMenu"
                                << "Recent" << QStringList{};
    }

    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        auto* shown = builtWindow()->findChild<QMenu*>(menu);
        QVERIFY(shown);
        QCOMPARE(shown->title(), title);
        QVERIFY(!shown->isTearOffEnabled());
        // The whole list is compared, so a moved, missing or additional entry fails alike.
        // actions() returns entries whatever their visibility, which matters for the Export menu,
        // whose commands are all hidden in a window without a selection.
        QStringList names;
        for (QAction* entry : shown->actions())
            names << (entry->isSeparator() ? QString("-")
                      : entry->menu()      ? entry->menu()->objectName()
                                           : entry->objectName());
        QCOMPARE(names, entries);
    }

    // The rows fix the rule: only the argument right after the program's name is looked at, and it
    // counts when .jxw appears in it, in either case and not only at its end. So /p/a.jxw.bak is
    // taken, while /p/b.jxw standing after /p/a.csv is not.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("project");
        QTest::newRow("none") << QStringList{"corvane"} << "";
        QTest::newRow("project") << QStringList{"corvane", "/p/a.jxw"} << "/p/a.jxw";
        QTest::newRow("capitals") << QStringList{"corvane", "/p/A.JXW"} << "/p/A.JXW";
        QTest::newRow("inside the name") << QStringList{"corvane", "/p/a.jxw.bak"} << "/p/a.jxw.bak";
        QTest::newRow("data file") << QStringList{"corvane", "/p/a.csv"} << "";
        QTest::newRow("only the first counts") << QStringList{"corvane", "/p/a.csv", "/p/b.jxw"} << "";
        QTest::newRow("further ignored") << QStringList{"corvane", "/p/a.jxw", "/p/b.jxw"} << "/p/a.jxw";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, project);
        // A static function, so the rule can be checked without building a window or opening the
        // project.
        QCOMPARE(MainWindow::projectArgument(arguments), project);
    }

    // The Files window's Quick View button shows the quick-view graph; closing
    // the graph's window releases the button.
    void quickView()
    {
        MainWindow window;
        window.show();
        auto* button = window.findChild<QPushButton*>("m_quickViewPushButton");
        QDockWidget* quickView = window.findChild<CentralWidget*>()->quickViewDockWidget;
        QVERIFY(button && button->isCheckable() && !button->isChecked());
        button->click();
        QVERIFY(quickView->isVisible());
        // close() goes past the button, so the button has to learn of it from the dock window. If
        // it stayed checked, the next click would uncheck it and the graph would remain hidden,
        // which the click below would show.
        quickView->close();
        QVERIFY(!button->isChecked());
        button->click();
        QVERIFY(quickView->isVisible());
        button->click();
        QVERIFY(!quickView->isVisible());
    }

    // The tree shows a file by its base name, the full path in its tool tip,
    // a sensor's series groups with the positions deepest last, and another
    // instrument's channel groups with their channels.
    void filesTree()
    {
        // Set up before the file is loaded and calculated, so that a question raised by either
        // would be on record when the prompts are checked.
        ScriptedPrompts prompts;
        MainWindow window;
        const QString path = g_documentsFolder + "/Corvane/samples/sample2.csv";
        File* file = Files::instance()->add(path);
        QVERIFY(file->load());
        file->calculate();
        VERIFY_PROMPTS_DONE(prompts);
        auto* files = window.findChild<FilesDockWidget*>();
        // The file went into the list directly, without the Files window taking part, so the tree
        // has to be rebuilt before it is read.
        files->updateGui();
        auto* tree = files->findChild<QTreeWidget*>();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* fileItem = tree->topLevelItem(0);
        QCOMPARE(fileItem->text(0), QString("sample2"));
        QCOMPARE(fileItem->toolTip(0).section('\n', 0, 0), path);
        // Sap-flow sensors come first and the other channel groups after them, which is why the
        // first channel group is looked up below at index sensorNames.size().
        QCOMPARE(fileItem->childCount(), file->sensorNames.size() + file->nonSapFlowSensorNames.size());
        QTreeWidgetItem* sensor = fileItem->child(0);
        QCOMPARE(sensor->text(0), file->sensorNames.first());
        QStringList groups;
        // Cuts a label at its first " (", so that "K-values (x)" counts as "K-values" and whatever
        // is added in brackets does not matter.
        for (int i = 0; i < sensor->childCount(); ++i)
            groups << sensor->child(i)->text(0).section(" (", 0, 0);
        // Only the first five groups are compared, so a sensor may list more after them without
        // failing here.
        QCOMPARE(groups.mid(0, 5), (QStringList{"Temperature difference", "K-values", "Sap flux density",
                                                "Sap flow rate", "Sap flow volume"}));
        const QStringList positions = file->sensorData(file->sensorNames.first())->positionsStringList();
        QVERIFY(positions.size() > 1);
        // Index 2 is "Sap flux density" in the order just checked.
        QTreeWidgetItem* flux = sensor->child(2);
        // The positions run in the reverse of positionsStringList(), with Mean after them. For
        // positions p0, p1, p2 the children are p2, p1, p0, Mean: index 0 is the last position,
        // index 2 the first, and index 3, the number of positions, is Mean.
        QCOMPARE(flux->childCount(), positions.size() + 1);
        QCOMPARE(flux->child(0)->text(0), positions.last());
        QCOMPARE(flux->child(positions.size() - 1)->text(0), positions.first());
        QCOMPARE(flux->child(positions.size())->text(0), QString("Mean"));
        QCOMPARE(sensor->child(0)->child(0)->text(0), QString("Symmetric"));
        QCOMPARE(sensor->child(0)->child(0)->childCount(), positions.size());
        QVERIFY(!file->nonSapFlowSensorNames.isEmpty());
        QTreeWidgetItem* channels = fileItem->child(file->sensorNames.size());
        QCOMPARE(channels->text(0), file->nonSapFlowSensorNames.first());
        QCOMPARE(channels->childCount(), file->nonSapFlowSensors.first()->channelNames().size());
        // A click on a position reports the whole selection path; selecting
        // changes no data, so the project is not marked modified.
        QSignalSpy selected(files, &FilesDockWidget::singleItemSelected);
        // Watches the opposite signal too, since a selection that fails could also show itself by
        // reporting that nothing is selected.
        QSignalSpy nothing(files, &FilesDockWidget::noItemSelected);
        QVERIFY(!window.isWindowModified());
        files->selectItem({path, sensor->text(0), flux->text(0), "Mean"});
        QCOMPARE(selected.size(), 1);
        // The spy's outer list has one entry per emission and the inner one the signal's
        // arguments, so this reads the path given with the first emission.
        QCOMPARE(selected.first().first().toStringList(),
                 (QStringList{path, sensor->text(0), flux->text(0), "Mean"}));
        QVERIFY(!window.isWindowModified());
        // A path that leads nowhere reports nothing and keeps what is shown highlighted.
        files->selectItem({path + ".gone", sensor->text(0)});
        files->selectItem({path, sensor->text(0), "No such group"});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(nothing.size(), 0);
        QCOMPARE(files->selectedItemCount(), 1);
        // The list is shared by the whole process, so a file left in it would still be there for
        // the next window.
        Files::instance()->remove(path);
    }

    void afterConstruction()
    {
        MainWindow window;
        // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it stands,
        // so this text says nothing about the mark itself, which is asked for separately.
        QCOMPARE(window.windowTitle(), QString("Corvane [*]"));
        QVERIFY(!window.isWindowModified());
        QStringList menus;
        for (QAction* menu : window.menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, (QStringList{"&File", "&View", "&Export", "Tools", "&Help"}));
        QCOMPARE(window.objectName(), QString("MainWindow"));
        QVERIFY(window.findChild<QStatusBar*>("statusbar"));
        QCOMPARE(action(&window, "m_actionAddDataFile")->iconText(), QString("Add data files"));
        // Only two commands leave the toolkit's default menu role.
        QCOMPARE(action(&window, "m_actionCheckForUpdates")->menuRole(), QAction::ApplicationSpecificRole);
        QCOMPARE(window.findChild<SettingsDockWidget*>()->toggleViewAction()->menuRole(), QAction::NoRole);
        // TextHeuristicRole is the default, with which Qt on macOS picks entries for the
        // application menu by their text.
        QCOMPARE(action(&window, "m_actionPreferences")->menuRole(), QAction::TextHeuristicRole);
        QCOMPARE(window.findChild<PreferencesDialog*>()->styleSheet(),
                 QString("QToolButton { border: none; } QToolButton:checked { padding:-2px;background-color: "
                         "rgb(200, 200, 200); border:1px solid rgb(123, 123, 123); border-radius: 3px;} "
                         "QToolButton::menu-button {border: none;bottom: 2px;}"));
        // findChildren also returns actions that belong to docks, menus and Qt's own widgets, so
        // the name prefix limits the check to the window's commands. A command may start out
        // disabled only while it is hidden.
        for (QAction* command : window.findChildren<QAction*>())
            if (command->objectName().startsWith("m_action"))
                QVERIFY2((command->isEnabled() || !command->isVisible()) && !command->isCheckable(),
                         qPrintable(command->objectName()));
        // Without a selection the menu itself is enabled, yet each command in it is hidden. Only
        // the separator is let through by the check.
        auto* exportMenu = window.findChild<QMenu*>("m_menuExport");
        QVERIFY(exportMenu->isEnabled());
        for (QAction* command : exportMenu->actions())
            QVERIFY2(!command->isVisible() || command->isSeparator(), qPrintable(command->objectName()));
        QStringList views;
        for (QAction* toggle : window.findChild<QMenu*>("m_menuView")->actions())
            views << toggle->text();
        QCOMPARE(views, (QStringList{"Files", "Settings", "Context"}));
        auto* files = window.findChild<FilesDockWidget*>();
        QVERIFY(files->isVisible());
        QCOMPARE(window.dockWidgetArea(files), Qt::LeftDockWidgetArea);
        auto* settings = window.findChild<SettingsDockWidget*>();
        // tabifiedDockWidgets() leaves out the dock it is asked about, so a list with Context
        // alone means that Settings and Context share a tab group of two.
        QCOMPARE(window.tabifiedDockWidgets(settings),
                 QList<QDockWidget*>{window.findChild<ContextDockWidget*>()});
        QCOMPARE(window.dockWidgetArea(settings), Qt::RightDockWidgetArea);
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("empty"));
        // First start: on the screen at its top left (its default size is
        // checked on a screen larger than the offscreen platform's, in
        // tsx_windowplacement).
        QCOMPARE(window.frameGeometry().topLeft(), window.screen()->availableGeometry().topLeft());
        QCOMPARE(window.findChild<QMenu*>("m_recentMenu")->actions().size(), 0);
    }

    // Every start refreshes the samples, whatever the user changed in them.
    void samplesCopiedOnEveryStart()
    {
        const QString samples = QDir::homePath() + "/Documents/Corvane/samples";
        {
            // The scope destroys the window at once, which makes this one complete start, and the
            // folder is read only after it.
            MainWindow window;
        }
        // The number follows the samples that come with the program, so adding or removing one
        // means changing it here.
        QCOMPARE(QDir(samples).entryList(QDir::Files).size(), 22);
        // An edit that keeps the file's size is found too.
        QFile changed(samples + "/sample1.jxw");
        // Read before the file is opened, since WriteOnly cuts it to nothing and the size would
        // then be 0. The same number of "x" bytes is written back, so the refresh cannot go by the
        // size.
        const qint64 size = changed.size();
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(QByteArray(size, 'x'));
        changed.close();
        {
            MainWindow window;
        }
        QVERIFY(changed.open(QIODevice::ReadOnly));
        QVERIFY(changed.readAll().startsWith("<?xml"));
    }

    // A settings file can name any size; the windows come back no larger
    // than the screen, which would otherwise cost gigabytes to paint (the
    // main window no smaller than its minimum, which is wider than the
    // offscreen platform's screen).
    void storedSizesFitTheScreen()
    {
        {
            // The store object is destroyed before the window is built, and QSettings writes its
            // changes out by then at the latest.
            QSettings store("Qelt / Brenvik", "Corvane");
            store.setValue("MainWindow/Size", QSize(30000, 30000));
            store.setValue("QuickViewGraph/Size", QSize(30000, 30000));
        }
        MainWindow window;
        const QSize screen = window.screen()->availableGeometry().size();
        QVERIFY(window.isVisible());
        // boundedTo() leaves the size as it is only if neither side passes the larger of screen
        // and minimum. With a screen 800 wide and a minimum of 1100, a window 1100 wide passes,
        // while one 1200 wide would be cut to 1100 and fail the comparison.
        QCOMPARE(window.size(), window.size().boundedTo(screen.expandedTo(window.minimumSize())));
        QDockWidget* quickView = window.findChild<CentralWidget*>()->quickViewDockWidget;
        window.findChild<QPushButton*>("m_quickViewPushButton")->click();
        QVERIFY(quickView->isVisible());
        // The quick view is held to the screen alone, without the allowance made above for a
        // minimum size.
        QCOMPARE(quickView->size(), quickView->size().boundedTo(screen));
        quickView->close();
    }

    void settingsStoreRoundTrip()
    {
        {
            QSettings store("Qelt / Brenvik", "Corvane");
            // Within the offscreen platform's screen, which is narrower than the window can be.
            store.setValue("MainWindow/Size", QSize(780, 500));
            store.setValue("MainWindow/Position", QPoint(20, 30));
            // The empty entry has to be dropped on reading: the menu shows one project below, and
            // the list stored on closing has one entry as well.
            store.setValue("MainWindow/RecentFiles", QStringList{"", "/projects/a.jxw"});
            store.setValue("QuickViewGraph/Size", QSize(421, 263)); // above its minimum
            // Not a number, so it has to come back as 1, the smallest size allowed, and be stored
            // as 1 on closing. The valid 14 next to it must pass unchanged.
            store.setValue("PreferencesGraphProperties/GraphTitleFontSize", "abc");
            store.setValue("PreferencesGraphProperties/XAxisTitleFontSize", 14);
            store.setValue("PreferencesUnits/VelocityUnit", "mm.h^-1");
        }
        {
            MainWindow window;
            // Only the height is compared, because the window cannot be as narrow as the width
            // stored above.
            QCOMPARE(window.height(), 500);
            const QList<QAction*> recent = window.findChild<QMenu*>("m_recentMenu")->actions();
            QCOMPARE(recent.size(), 1);
            QCOMPARE(recent.first()->text(), QString("a.jxw"));
            QCOMPARE(recent.first()->statusTip(), QString("/projects/a.jxw"));
            QCOMPARE(window.findChild<CentralWidget*>()->quickViewDockWidget->size(), QSize(421, 263));
            QCOMPARE(Preferences::instance()->graphTitleFontSize, 1);
            QCOMPARE(Preferences::instance()->xAxisTitleFontSize, 14);
            QCOMPARE(Preferences::instance()->currentVelocityUnit, QString("mm.h^-1"));
            // Above the height the Files window's column of buttons needs.
            window.resize(1200, 520);
            // This close writes the store that is read below. The size was changed from the one
            // planted, so a value merely left over from the start cannot pass for one written now.
            QVERIFY(window.close());
        }
        QSettings store("Qelt / Brenvik", "Corvane");
        QCOMPARE(store.value("MainWindow/RecentFiles").toStringList(), QStringList{"/projects/a.jxw"});
        QCOMPARE(store.value("MainWindow/Size").toSize(), QSize(1200, 520));
        QVERIFY(!store.value("MainWindow/State").toByteArray().isEmpty());
        QCOMPARE(store.value("PreferencesGraphProperties/GraphTitleFontSize").toInt(), 1);
        QCOMPARE(store.value("PreferencesUnits/VelocityUnit").toString(), QString("mm.h^-1"));
        QCOMPARE(store.value("QuickViewGraph/Size").toSize(), QSize(421, 263));
        // Preferences took 1, 14 and mm.h^-1 from the planted store and keeps them when the window
        // is gone, so the values are set back by hand for the tests that follow.
        Preferences::instance()->graphTitleFontSize = 12;
        Preferences::instance()->xAxisTitleFontSize = 11;
        Preferences::instance()->currentVelocityUnit = "cm.h^-1";
    }

    // Graph font sizes from the settings file are held to the 1 to 99 of the
    // dialogs, as a project's are: a data file opened afterwards draws its
    // graph at the held sizes.
    void settingsFileFontSizesDrawn_data() { addFontSizeRows(); }

    void settingsFileFontSizesDrawn()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        Preferences* p = Preferences::instance();
        // Pointers to the seven members, so that one list serves both to save the sizes and to put
        // them back in the same order.
        int* const sizes[] = {&p->graphTitleFontSize,       &p->xAxisTitleFontSize,
                              &p->xAxisLabelsFontSize,      &p->firstYAxisTitleFontSize,
                              &p->firstYAxisLabelsFontSize, &p->secondYAxisTitleFontSize,
                              &p->secondYAxisLabelsFontSize};
        QVector<int> before;
        for (int* size : sizes)
            before << *size;
        {
            QSettings store("Qelt / Brenvik", "Corvane");
            // The group is put in front of each key, so GraphTitleFontSize is stored as
            // PreferencesGraphProperties/GraphTitleFontSize. The value goes in as the row's text,
            // as it would stand in a settings file edited by hand.
            store.beginGroup("PreferencesGraphProperties");
            for (const char* key : {"GraphTitleFontSize", "XAxisTitleFontSize", "XAxisLabelsFontSize",
                                    "FirstYAxisTitleFontSize", "FirstYAxisLabelsFontSize",
                                    "SecondYAxisTitleFontSize", "SecondYAxisLabelsFontSize"})
                store.setValue(key, text);
        }
        QTemporaryDir dir;
        const QString hfd = copyData(dir, "files_hfd.csv", "hfd.csv");
        {
            ScriptedPrompts prompts;
            MainWindow window;
            window.show();
            // Emitting the tree's signal stands for dropping a file on it, so the file is added by
            // the window's own handling and not put into the list behind its back.
            emit window.findChild<FilesDockWidget*>()->m_treeWidget->filesDropped({hfd});
            QCoreApplication::processEvents();
            VERIFY_PROMPTS_DONE(prompts);
            Plot* plot = window.findChild<CentralWidget*>()->signalsView->signalsPlotWidget->plot;
            QVERIFY(!plot->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
            // Renders the whole window with its graph, so the held sizes are actually painted and
            // not only read back from the fonts.
            QVERIFY(!window.grab().isNull());
            QCOMPARE(plot->title().font().pointSize(), expected);
            QCOMPARE(plot->axisFont(QwtPlot::xBottom).pointSize(), expected);
            QCOMPARE(plot->axisFont(QwtPlot::yLeft).pointSize(), expected);
            QCOMPARE(plot->axisTitle(QwtPlot::yLeft).font().pointSize(), expected);
            // The title takes a line per word at most at the held size, not
            // the height of the size the file asked for.
            QFont held = plot->titleLabel()->font();
            held.setPointSize(expected);
            // Allows one line per word and 10 pixels to spare: a title of three words at a line
            // spacing of 20 may be 3 * 20 + 10 = 70 pixels high.
            const int words = plot->title().text().split(' ', Qt::SkipEmptyParts).size();
            QVERIFY2(plot->titleLabel()->height() <= words * QFontMetrics(held).lineSpacing() + 10,
                     qPrintable(QString::number(plot->titleLabel()->height())));
        }
        // Done after the window's scope has ended, so that none of its views is left pointing at
        // the data of the files dropped here.
        Files::instance()->init();
        Files::instance()->releaseDropped();
        for (int k = 0; k < before.size(); ++k)
            *sizes[k] = before[k];
    }

    void closing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel") << int(Prompts::Cancel) << false;
        QTest::newRow("no") << int(Prompts::No) << true;
        // Yes alone does not close the window: the project has no name yet, so Save As comes up,
        // and cancelling that has to keep the window open with its changes.
        QTest::newRow("yes, Save As cancelled") << int(Prompts::Yes) << false;
    }

    // Closing a modified project asks first; the store is written only by a close that goes through.
    void closing()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        MainWindow window;
        window.setWindowModified(true);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Project modified", Prompts::Button(answer));
        // Only Yes leads on to a file dialog. Cancel and No are settled by the question itself, so
        // for them no second prompt is scripted.
        if (answer == Prompts::Yes)
            prompts.expectFile(Prompts::Kind::SaveFile, QString());
        QCOMPARE(window.close(), closed);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text, QString("The current project was modified.\nSave changes?"));
        QCOMPARE(prompts.records().first().buttons, Prompts::Yes | Prompts::No | Prompts::Cancel);
        QCOMPARE(prompts.records().first().defaultButton, Prompts::NoButton);
        // init() cleared the store, so the key can only have come from this close; after a
        // cancelled one it must be absent.
        QCOMPARE(QSettings("Qelt / Brenvik", "Corvane").contains("MainWindow/Size"), closed);
    }

    // Yes with a named project saves it where it is and closes.
    void closingSavesNamedProject()
    {
        MainWindow window;
        const QString path = QDir::homePath() + "/closing.jxw";
        QVERIFY(window.saveProject(path));
        // Saving gave the project its name. With the file removed again, its existence at the end
        // proves that closing wrote it.
        QFile::remove(path);
        window.setWindowModified(true);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Project modified", Prompts::Yes);
        QVERIFY(window.close());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(QFile::exists(path));
        QVERIFY(QSettings("Qelt / Brenvik", "Corvane").contains("MainWindow/Size"));
    }

    // The dock layout the user left is the one the next start shows.
    void windowStateSurvivesRestart()
    {
        {
            MainWindow window;
            window.show();
            // Triggers the action the View menu offers for this dock, so the dock is hidden in the
            // same way a user would hide it.
            window.findChild<SettingsDockWidget*>()->toggleViewAction()->trigger();
            QVERIFY(window.findChild<SettingsDockWidget*>()->isHidden());
            // The Files window comes back at every start, whatever the user did with it.
            window.findChild<FilesDockWidget*>()->toggleViewAction()->trigger();
            QVERIFY(window.findChild<FilesDockWidget*>()->isHidden());
            // The layout is stored only by a close that goes through. Leaving the scope destroys
            // the window without one, so the next window would have nothing to restore.
            QVERIFY(window.close());
        }
        MainWindow window;
        QVERIFY(window.findChild<SettingsDockWidget*>()->isHidden());
        QVERIFY(!window.findChild<ContextDockWidget*>()->isHidden());
        QVERIFY(window.findChild<FilesDockWidget*>()->isVisible());
    }

    // The window fits a 1280 x 720 screen, under a title bar and a desktop
    // panel, on every page of a sensor that offers them all, whatever the
    // graph font sizes (the project's own, 18 and 99 points): a page that
    // needs more room scrolls.
    void fitsA1280By720Screen_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("fontSize");
        // Three sizes and five pages make 15 rows. Size 0 stands for the project's own fonts, as
        // no changed copy is made for it.
        for (const int fontSize : {0, 18, 99})
            for (const char* page : {"rawSignals", "kValues", "fluxDensity", "flowRate", "visualize"})
                QTest::addRow("%s %d", page, fontSize) << QString(page) << fontSize;
    }

    void fitsA1280By720Screen()
    {
        QFETCH(QString, page);
        QFETCH(int, fontSize);
        // Gives 1280 x 656, with 64 taken off the height for the title bar and the panel.
        const QSize room(1280, 720 - 64);
        MainWindow window;
        window.show();
        const QString samples = g_documentsFolder + "/Corvane/samples";
        QString project = samples + "/sample6.jxw";
        if (fontSize > 0)
            project = withFontSizes(project, fontSize);
        ScriptedPrompts prompts;
        window.openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        window.findChild<FilesDockWidget*>()->selectItem(
            {samples + "/sample6_field.csv", "Beech 12 (HFD8-3110)"});
        auto* central = window.findChild<CentralWidget*>();
        central->setCurrentModule(page);
        QCOMPARE(central->currentPageName(), page);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Takes the larger value in each direction, since the layout's hint and a minimum set by
        // hand both limit how small the window can be.
        const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
        QVERIFY2(minimum.width() <= room.width() && minimum.height() <= room.height(),
                 qPrintable(QString("%1 x %2").arg(minimum.width()).arg(minimum.height())));
        // A window never goes below its minimum: the size it takes is the proof.
        window.resize(room);
        // Asks again until the size is reached or the time is up, as the window system may apply a
        // resize only later.
        QTRY_COMPARE(window.size(), room);
        // What does not fit is reached by scrolling, not cut off.
        auto* scroll = central->findChild<QScrollArea*>(page);
        // The page's scroll area has the module's name as its object name, and the checks below
        // need one on each page.
        QVERIFY(scroll);
        // Passes if the content fits in the viewport or else the scroll bar is on screen. Content
        // 900 high in a viewport of 600 needs the vertical bar; the width is treated in the same
        // way with the horizontal one.
        QTRY_VERIFY(scroll->widget()->height() <= scroll->viewport()->height() ||
                    scroll->verticalScrollBar()->isVisible());
        QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width() ||
                    scroll->horizontalScrollBar()->isVisible());
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // The Files, Context and Settings windows open wide enough for a
    // sensor's series three levels deep and for tab titles, at the first
    // start and over a narrower layout stored before.
    void docksOpenWideEnough()
    {
        // A sensor's name under its file, beside the Files window's button
        // column; tab titles whole.
        const auto needed = [](MainWindow* window) {
            // The width of a long sensor name in the tree's own font plus two steps of
            // indentation, for the file and the sensor. A name 170 wide with an indentation of 20
            // needs 210.
            const QTreeWidget* tree = window->findChild<FilesDockWidget*>()->m_treeWidget;
            return tree->fontMetrics().horizontalAdvance("Stem psychrometer Beech 12") +
                   2 * window->style()->pixelMetric(QStyle::PM_TreeViewIndentation);
        };
        const auto treeWidth = [](MainWindow* window) {
            return window->findChild<FilesDockWidget*>()->m_treeWidget->viewport()->width();
        };
        // A failed check returns from the lambda only. The failure is recorded, but the test
        // function goes on.
        const auto check = [&needed, &treeWidth](MainWindow* window) {
            QVERIFY2(treeWidth(window) >= needed(window),
                     qPrintable(QString("%1 < %2").arg(treeWidth(window)).arg(needed(window))));
            // Tab bars not on screen are passed over. The others must have at least the width of
            // their size hint, with which no title has to be shortened.
            for (QDockWidget* dock : window->findChildren<QDockWidget*>())
                for (const QTabBar* bar : dock->findChildren<QTabBar*>())
                    if (bar->isVisible())
                        QVERIFY(bar->width() >= bar->sizeHint().width());
        };
        {
            MainWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The graphs keep their room at the first-start width; the Files
            // window's button column may ask for a little more height than
            // the first-start size.
            window.resize(1000, window.height());
            QTRY_COMPARE(window.width(), 1000);
            check(&window);
            // A layout stored by an earlier version, without the minimum.
            auto* files = window.findChild<FilesDockWidget*>();
            // Both minimums have to go first, or resizeDocks() could not bring the dock down to
            // 60. The events processed in between let the layout take them in.
            files->setMinimumWidth(0);
            files->m_treeWidget->setMinimumWidth(0);
            QCoreApplication::processEvents();
            window.resizeDocks({files}, {60}, Qt::Horizontal);
            // Makes sure that the layout about to be stored really is too narrow; otherwise the
            // second window could pass without having widened anything.
            QTRY_VERIFY(treeWidth(&window) < needed(&window));
            QVERIFY(window.close());
        }
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        check(&window);
    }

    // Opening a sample, selecting and browsing, and closing it never asks
    // to save: only a change to stored data marks the project modified.
    void sampleOpenedAndClosedUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the resource folder, so a sample project added there is covered
        // without a change here. The file opened is its copy in the documents folder.
        for (const QString& name : QDir(m_platform.resourceFolder()).entryList({"sample*.jxw"}))
            QTest::newRow(qPrintable(name)) << name;
    }
    void sampleOpenedAndClosedUnchanged()
    {
        QFETCH(QString, name);
        ScriptedPrompts prompts;
        MainWindow window;
        window.show();
        window.openProject(g_documentsFolder + "/Corvane/samples/" + name);
        QCoreApplication::processEvents();
        QVERIFY(!window.isWindowModified());
        auto* tree = window.findChild<FilesDockWidget*>()->findChild<QTreeWidget*>();
        // Select every sensor and channel of the first file in turn.
        QTreeWidgetItem* file = tree->topLevelItem(0);
        QVERIFY(file);
        // The mark is checked after every selection and not once at the end, so the message names
        // the sensor or channel group that set it.
        for (int i = 0; i < file->childCount(); ++i) {
            QStringList path{file->toolTip(0).section('\n', 0, 0), file->child(i)->text(0)};
            window.findChild<FilesDockWidget*>()->selectItem(path);
            QCoreApplication::processEvents();
            QVERIFY2(!window.isWindowModified(), qPrintable(path.join('/')));
        }
        // No answer is scripted above, because a project without the modified mark closes without
        // a question.
        QVERIFY(window.close());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Recalculation requests never set the modified mark; saveRequired does.
    void modifiedMarkOnlyFromSaveRequired()
    {
        MainWindow window;
        auto* settings = window.findChild<SettingsDockWidget*>();
        // Emitted on the docks' behalf, as if a field had been edited. Nothing is selected in this
        // window, so its handlers also have to manage without a sensor to recalculate.
        emit settings->recalculateFromFlowRate();
        emit settings->recalculateFromFluxDensityOrVelocity();
        emit window.findChild<ContextDockWidget*>()->recalculateFromKValues();
        QVERIFY(!window.isWindowModified());
        emit settings->saveRequired();
        QVERIFY(window.isWindowModified());
    }

    void preferencesDialogKept()
    {
        MainWindow window;
        // The dialog is made along with the window and stays hidden until asked for. The command
        // shows this same object each time: finding one dialog after the second trigger rules out
        // a new one per opening, and whatever else holds the pointer can keep it.
        auto* dialog = window.findChild<PreferencesDialog*>();
        QVERIFY(dialog && dialog->isHidden() && dialog->isModal());
        action(&window, "m_actionPreferences")->trigger();
        QVERIFY(dialog->isVisible());
        dialog->close();
        action(&window, "m_actionPreferences")->trigger();
        QCOMPARE(window.findChildren<PreferencesDialog*>().size(), 1);
        QVERIFY(dialog->isVisible());
        dialog->close();
    }

    // The page shown after selecting a sensor, by kind and by the page on screen before.
    void pageAfterSelection_data()
    {
        // The rows share one rule: the page on screen stays when the newly selected sensor offers
        // it, and otherwise gives way to rawSignals. From kValues an HRM or TDP sensor falls back,
        // while an HFD sensor stays; Visualise stays for a TDP sensor as well.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("HFD first after New") << 0 << ""
                                             << "rawSignals";
        QTest::newRow("HRM on K-values") << 1 << "kValues"
                                         << "rawSignals";
        QTest::newRow("TDP on K-values") << 4 << "kValues"
                                         << "rawSignals";
        QTest::newRow("HFD on calculations") << 0 << "calculations"
                                             << "rawSignals";
        QTest::newRow("Dynagage on flux density") << 3 << "fluxDensity"
                                                  << "rawSignals";
        QTest::newRow("HFD on K-values") << 0 << "kValues"
                                         << "kValues";
        QTest::newRow("HRM raw on flow rate") << 2 << "flowRate"
                                              << "flowRate";
        QTest::newRow("Dynagage on calculations") << 3 << "calculations"
                                                  << "calculations";
        QTest::newRow("TDP on Visualise") << 4 << "visualize"
                                          << "visualize";
    }

    void pageAfterSelection()
    {
        QFETCH(int, kind);
        QFETCH(QString, before);
        QFETCH(QString, after);
        MainWindow window;
        // One file with a sensor of every kind used, so a row can go from any kind to any other by
        // selecting within it.
        addFile("/data/a.csv", {0, 1, 2, 3, 4});
        auto* files = window.findChild<FilesDockWidget*>();
        auto* central = window.findChild<CentralWidget*>();
        if (!before.isEmpty()) {
            // Put the page on screen with a sensor that offers it.
            const int offering = before == "calculations" ? 3 : 0;
            // S3 serves for calculations and S0 for the other pages. The comparison below ends the
            // row if the page did not come up, since the result would then say nothing about
            // leaving that page.
            emit files->singleItemSelected({"/data/a.csv", QString("S%1").arg(offering)});
            central->setCurrentModule(before);
            QCOMPARE(central->currentPageName(), before);
        }
        emit files->singleItemSelected({"/data/a.csv", QString("S%1").arg(kind)});
        QCOMPARE(central->currentPageName(), after);
        // The pages of the Context window run in the same order as those of the central widget, so
        // equal indexes mean that the two belong together.
        QCOMPARE(window.findChild<ContextDockWidget*>()->currentPageIndex(), central->currentPageIndex());
        Files::instance()->remove("/data/a.csv");
    }

    void exportCommandsForOneSensor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("uncorrected");
        QTest::addColumn<bool>("kValues");
        QTest::newRow("HFD") << 0 << false << true;
        QTest::newRow("HRM velocities") << 1 << false << false;
        QTest::newRow("HRM raw") << 2 << true << false;
        QTest::newRow("Dynagage") << 3 << false << false;
        QTest::newRow("TDP") << 4 << false << false;
    }

    void exportCommandsForOneSensor()
    {
        QFETCH(int, kind);
        QFETCH(bool, uncorrected);
        QFETCH(bool, kValues);
        MainWindow window;
        addFile("/data/b.csv", {kind});
        // The signal carries the whole path, so the window can act on it without an item in the
        // tree, and no updateGui() is needed first.
        emit window.findChild<FilesDockWidget*>()->singleItemSelected(
            {"/data/b.csv", QString("S%1").arg(kind)});
        QVERIFY(window.findChild<QMenu*>("m_menuExport")->isEnabled());
        // Commands that fit only some kinds are hidden and not disabled: uncorrected velocities
        // show for HRM raw alone, K-values for HFD alone.
        QCOMPARE(action(&window, "m_actionUncorrectedVelocities")->isVisible(), uncorrected);
        QCOMPARE(action(&window, "m_actionKValues")->isVisible(), kValues);
        for (const char* name : {"m_actionSignals", "m_actionCalculations", "m_actionDailyFlows"}) {
            QVERIFY(action(&window, name)->isVisible());
            QVERIFY(action(&window, name)->isEnabled());
        }
        // Batch and merge commands are for several items, and the graph's data for a Visualise
        // graph on screen, so with one sensor selected they stay hidden.
        for (const char* name : {"m_actionBatchSignals", "m_actionMergeSignals", "m_actionCurrentGraphData"})
            QVERIFY(!action(&window, name)->isVisible());
        Files::instance()->remove("/data/b.csv");
    }

    // Another logger's text file: Visualise only, single commands shown but disabled.
    void textFileSelected()
    {
        MainWindow window;
        // File kind 1 and no sap-flow sensors, so the second part of the path selected below names
        // a column and not a sensor.
        addFile("/data/c.txt", {}, 1);
        emit window.findChild<FilesDockWidget*>()->singleItemSelected({"/data/c.txt", "Column 1"});
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("visualize"));
        QVERIFY(action(&window, "m_actionSignals")->isVisible());
        QVERIFY(!action(&window, "m_actionSignals")->isEnabled());
        QVERIFY(!action(&window, "m_actionCurrentGraph")->isEnabled());
        Files::instance()->remove("/data/c.txt");
    }

    // A channel group of an instrument file: Visualise only, single commands disabled.
    void channelGroupSelected()
    {
        MainWindow window;
        File* file = addFile("/data/g.csv", {0});
        // addFile() makes only sap-flow sensors, so the channel group is added by hand. Its name
        // and its Sensor go into two parallel lists, and both have to grow together.
        file->nonSapFlowSensorNames << "Psychrometer";
        file->nonSapFlowSensors << new Sensor("Psychrometer", "/data/g.csv", Sensor::FileType(0));
        auto* files = window.findChild<FilesDockWidget*>();
        // The sensor is selected first because that enables the single commands; the channel group
        // then has to disable them again, which a fresh window could not show.
        emit files->singleItemSelected({"/data/g.csv", "S0"});
        emit files->singleItemSelected({"/data/g.csv", "Psychrometer"});
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("visualize"));
        QVERIFY(action(&window, "m_actionSignals")->isVisible());
        QVERIFY(!action(&window, "m_actionSignals")->isEnabled());
        Files::instance()->remove("/data/g.csv");
    }

    // Several items: the batch commands the four selection tests allow.
    void batchCommands_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("enabled");
        const QStringList all{"m_actionBatchSignals", "m_actionBatchCalculations", "m_actionBatchDailyFlows"};
        // Signals, calculations and daily flows need only sensors. Merging asks for sensors of one
        // name as well, K-values for HFD alone and uncorrected velocities for HRM raw alone. In
        // the last row the second item has no sensor part, so nothing is enabled.
        QTest::newRow("two HFD of one name")
            << QStringList{"/data/m1.csv@S0", "/data/m2.csv@S0"}
            << all + QStringList{"m_actionMergeSignals", "m_actionBatchKValues"};
        QTest::newRow("HFD and TDP") << QStringList{"/data/m1.csv@S0", "/data/m2.csv@S4"} << all;
        QTest::newRow("two HRM raw of one name")
            << QStringList{"/data/m1.csv@S2", "/data/m2.csv@S2"}
            << all + QStringList{"m_actionMergeSignals", "m_actionBatchUncorrectedVelocities"};
        QTest::newRow("sensor and data file")
            << QStringList{"/data/m1.csv@S0", "/data/m2.csv"} << QStringList{};
    }

    void batchCommands()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, enabled);
        MainWindow window;
        addFile("/data/m1.csv", {0, 2, 4});
        addFile("/data/m2.csv", {0, 2, 4});
        auto* files = window.findChild<FilesDockWidget*>();
        files->updateGui();
        auto* tree = files->findChild<QTreeWidget*>();
        // A rebuild highlights the first sensor; the case selects its own items.
        tree->clearSelection();
        for (const QString& item : items) {
            // "/data/m1.csv@S0" gives the file's path and the sensor. An item without "@" gives a
            // list of one, so the search among the children is skipped and the file item itself is
            // selected.
            const QStringList path = item.split("@");
            // A file item shows its base name; its tool tip begins with the full path.
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->toolTip(0).section('\n', 0, 0) == path.first())
                    found = tree->topLevelItem(i);
            // On a match found moves down to the sensor, and the loop then goes on through that
            // sensor's own children. This relies on no series being named like a sensor, or found
            // would move down once more.
            for (int c = 0; found && path.size() > 1 && c < found->childCount(); ++c)
                if (found->child(c)->text(0) == path.at(1))
                    found = found->child(c);
            QVERIFY(found);
            found->setSelected(true);
        }
        // Emitted by hand once the selection is complete, so that the window judges all the items
        // together.
        emit files->multipleItemsSelected();
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("visualize"));
        // With several items the single commands disappear and the batch commands all show. Those
        // the selection rules out are disabled and not hidden, which is the reverse of how a
        // single sensor's special commands are treated.
        for (const char* name : {"m_actionSignals", "m_actionKValues", "m_actionUncorrectedVelocities"})
            QVERIFY(!action(&window, name)->isVisible());
        for (const char* name :
             {"m_actionBatchSignals", "m_actionMergeSignals", "m_actionBatchUncorrectedVelocities",
              "m_actionBatchCalculations", "m_actionBatchKValues", "m_actionBatchDailyFlows"}) {
            QVERIFY(action(&window, name)->isVisible());
            QCOMPARE(action(&window, name)->isEnabled(), enabled.contains(name));
        }
        Files::instance()->remove("/data/m1.csv");
        Files::instance()->remove("/data/m2.csv");
    }

    // Removing the file of the sensor on screen: every window lets go of its
    // pair before the file is freed (the sanitizer sees any later read).
    void removingTheCurrentSensorsFile()
    {
        MainWindow window;
        addFile("/data/r.csv", {0, 4});
        // Stays in the list when the other file goes, so the window is left with a file but
        // without a sensor on screen, and the page still has to be the empty one.
        addFile("/data/s.csv", {2});
        auto* files = window.findChild<FilesDockWidget*>();
        files->updateGui();
        files->selectItem({"/data/r.csv", "S4"});
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("rawSignals"));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::Yes);
        // child(1) is S4, the second sensor made for /data/r.csv. The question is about its file,
        // so S0 goes as well.
        files->m_treeWidget->setCurrentItem(files->m_treeWidget->topLevelItem(0)->child(1));
        QMetaObject::invokeMethod(files, "removePushButtonClicked");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(Files::instance()->fileNames(), QStringList{"/data/s.csv"});
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("empty"));
        QVERIFY(!window.findChild<QMenu*>("m_menuExport")->isEnabled());
        // The calls from here on make the windows use their current sensor again. A pointer kept
        // to the removed pair would be read now, at a point where the sanitizer reports it.
        window.findChild<ContextDockWidget*>()->updateGui();
        QVERIFY(QMetaObject::invokeMethod(&window, "recalculateFromFlowRate"));
        emit files->multipleItemsSelected();
        Files::instance()->remove("/data/s.csv");
    }

    // A data file's own item: Visualise, Export menu disabled.
    void dataFileItemSelected()
    {
        MainWindow window;
        addFile("/data/d.csv", {0});
        // A path of one element is the file itself, without a sensor to export from.
        emit window.findChild<FilesDockWidget*>()->singleItemSelected({"/data/d.csv"});
        QCOMPARE(window.findChild<CentralWidget*>()->currentPageName(), QString("visualize"));
        QVERIFY(!window.findChild<QMenu*>("m_menuExport")->isEnabled());
        // This file is not in the list at all. The selection has to be taken without a crash and
        // must not bring the menu back.
        emit window.findChild<FilesDockWidget*>()->singleItemSelected({"/data/unknown.csv", "S0"});
        QVERIFY(!window.findChild<QMenu*>("m_menuExport")->isEnabled());
        Files::instance()->remove("/data/d.csv");
    }

    // Switching to the Visualise page with a graph offers the current graph's commands.
    void visualisePageOffersGraphCommands()
    {
        MainWindow window;
        const QString project = QDir::homePath() + "/graph.jxw";
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One graph named G without curves, and no data file. The commands therefore have to
        // follow from a graph being there, not from its having something drawn.
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\">\n"
                   "  <Files SelectedItemPath=\"\">\n  </Files>\n  <Visualize CurrentGraphIndex=\"0\">\n"
                   "    <VisualizeGraphs>\n      <VisualizeGraph Name=\"G\">\n      </VisualizeGraph>\n"
                   "    </VisualizeGraphs>\n  </Visualize>\n</Project>\n");
        file.close();
        ScriptedPrompts prompts;
        window.openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(!window.isWindowModified());
        // Added after the project was opened, because opening fills the list from the project. The
        // tree learns of the file only through updateGui().
        addFile("/data/v.csv", {0});
        auto* files = window.findChild<FilesDockWidget*>();
        files->updateGui();
        files->selectItem({"/data/v.csv", "S0"});
        // The graph exists, but a sensor's page is on screen and not the Visualise page, so the
        // command for its data is still hidden.
        QVERIFY(!action(&window, "m_actionCurrentGraphData")->isVisible());
        window.findChild<CentralWidget*>()->setCurrentModule("visualize");
        QCOMPARE(window.findChild<ContextDockWidget*>()->currentPageIndex(), 6);
        QVERIFY(action(&window, "m_actionCurrentGraph")->isEnabled());
        QVERIFY(action(&window, "m_actionCurrentGraphData")->isVisible());
        Files::instance()->remove("/data/v.csv");
    }

    // The Visualise graph on screen is saved as an image and as data whatever
    // the Files tree highlights.
    void visualiseGraphExportsWhateverIsHighlighted_data()
    {
        QTest::addColumn<QString>("highlight");
        for (const char* highlight : {"data file", "text file column", "channel group", "nothing", "sensor"})
            QTest::newRow(highlight) << QString(highlight);
    }

    void visualiseGraphExportsWhateverIsHighlighted()
    {
        QFETCH(QString, highlight);
        QTemporaryDir out;
        {
            MainWindow window;
            const QString samples = g_documentsFolder + "/Corvane/samples";
            const QString field = samples + "/sample6_field.csv";
            ScriptedPrompts prompts;
            window.openProject(samples + "/sample6.jxw");
            VERIFY_PROMPTS_DONE(prompts);
            auto* files = window.findChild<FilesDockWidget*>();
            auto* central = window.findChild<CentralWidget*>();
            // Each branch highlights something else, and some selections bring up a page of their
            // own. The code after the branches returns to Visualise, so all rows export from the
            // same starting point.
            if (highlight == "data file") {
                files->selectItem({field});
            } else if (highlight == "text file column") {
                files->selectItem({samples + "/sample6_nonqelt.txt", "VPD (kPa)"});
            } else if (highlight == "channel group") {
                files->selectItem(
                    {samples + "/sample6_psychrometer.csv", "Stem psychrometer Beech 12 (PSY-0412)"});
            } else if (highlight == "sensor") {
                files->selectItem({field, "Beech 12 (HFD8-3110)"});
            } else {
                // The slot is then called by name, so that the window is sure to have dealt with
                // the empty selection before the export.
                files->m_treeWidget->clearSelection();
                QVERIFY(QMetaObject::invokeMethod(files, "itemSelectionChanged"));
            }
            // Confirms that the row set up the highlight it is named for. A path that leads
            // nowhere would leave the earlier highlight or none, without any error.
            QCOMPARE(files->selectedItemCount(), highlight == "nothing" ? 0 : 1);
            // The Visualise button, where the highlight brought up another page or none.
            if (central->currentPageName() != "visualize")
                central->setCurrentModule("visualize");
            // The sample has two graphs, so the one to export is chosen by its name and not left
            // to the project's current index.
            central->visualizeGraphSelected("Sap flow and VPD");
            QVERIFY(window.findChild<QMenu*>("m_menuExport")->isEnabled());
            for (const char* name : {"m_actionCurrentGraph", "m_actionCurrentGraphData"}) {
                QVERIFY2(action(&window, name)->isVisible(), name);
                QVERIFY2(action(&window, name)->isEnabled(), name);
            }
            prompts.expectFile(Prompts::Kind::SaveFile, out.filePath("graph.jpg"));
            action(&window, "m_actionCurrentGraph")->trigger();
            // The two curves go to a file each. The name typed only supplies the beginning, so
            // graph.txt leads to graph_Sap flow.txt and graph_VPD.txt, with no graph.txt beside
            // them, and a warning tells of it.
            prompts.expectFile(Prompts::Kind::SaveFile, out.filePath("graph.txt"))
                .expect(Prompts::Kind::Warning, "Multiple files created");
            action(&window, "m_actionCurrentGraphData")->trigger();
            VERIFY_PROMPTS_DONE(prompts);
        }
        // Reading the picture back shows that a real image was written: a missing file or one that
        // cannot be decoded gives a null QImage.
        QImage image(out.filePath("graph.jpg"));
        QVERIFY(!image.isNull());
        QCOMPARE(QDir(out.path()).entryList({"*.txt"}), (QStringList{"graph_Sap flow.txt", "graph_VPD.txt"}));
        QFile vpd(out.filePath("graph_VPD.txt"));
        QVERIFY(vpd.open(QIODevice::ReadOnly));
        // The heading ends in the curve's own name, which shows that the right curve went into
        // this file. The line read after it shows that data follow the heading.
        QCOMPARE(vpd.readLine(), QByteArray("Date\tDOY\tTime\tVPD\n"));
        QVERIFY(!vpd.readLine().isEmpty());
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // Removing the last Visualise graph leaves nothing to save; adding one
    // offers it at once, with another logger's column highlighted.
    void graphCommandsFollowTheGraphs()
    {
        MainWindow window;
        const QString samples = g_documentsFolder + "/Corvane/samples";
        ScriptedPrompts prompts;
        window.openProject(samples + "/sample6.jxw");
        window.findChild<FilesDockWidget*>()->selectItem({samples + "/sample6_nonqelt.txt", "VPD (kPa)"});
        // Puts three flags into one text: Export menu enabled, Current graph enabled, Current
        // graph data visible. "111" offers everything, while "100" is a menu that opens without a
        // usable graph command.
        const auto graphCommands = [&window] {
            return QString("%1%2%3")
                .arg(window.findChild<QMenu*>("m_menuExport")->isEnabled())
                .arg(action(&window, "m_actionCurrentGraph")->isEnabled())
                .arg(action(&window, "m_actionCurrentGraphData")->isVisible());
        };
        QCOMPARE(graphCommands(), QString("111"));
        auto* remove = window.findChild<QAbstractButton*>("m_visualizeGraphsRemovePushButton");
        auto* graphs = window.findChild<QListWidget*>("m_visualizeGraphsListWidget");
        // Row 0 is removed twice, as the second graph moves up when the first goes. After the
        // first removal one graph is left and the commands stay; only the second takes them away.
        graphs->setCurrentRow(0);
        remove->click();
        QCOMPARE(graphCommands(), QString("111"));
        graphs->setCurrentRow(0);
        remove->click();
        QCOMPARE(graphs->count(), 0);
        // The column's own commands stay in the menu, disabled.
        QCOMPARE(graphCommands(), QString("100"));
        // The prompt for the name opens inside click(), so its answer has to be ready beforehand.
        prompts.expectText(Prompts::Kind::Text, "Transpiration");
        window.findChild<QAbstractButton*>("m_visualizeGraphsAddPushButton")->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(graphCommands(), QString("111"));
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // After every Files-window action the tree's highlight and the windows agree.
    void highlightedIsShown_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"add", "add with split", "locate on open", "import settings", "rename",
                                   "up", "down", "filter", "filter hiding it, cleared", "remove"})
            QTest::newRow(action) << QString(action);
    }

    // Each branch carries out one action and checks the result special to it. The agreement
    // between highlight, windows and Export menu is then checked for all of them in one place,
    // inside the scope, while the window still exists.
    void highlightedIsShown()
    {
        QFETCH(QString, action);
        QTemporaryDir dir;
        const QString hfd = copyData(dir, "files_hfd.csv", "hfd.csv");
        const QString tdp = copyData(dir, "files_tdp.csv", "tdp.csv");
        const QString txt = writeData(dir, "logger.txt", "Date\tTime\tTemp\n1/6/2020\t10:0:0\t20.5\n");
        {
            ScriptedPrompts prompts;
            MainWindow window;
            auto* files = window.findChild<FilesDockWidget*>();
            if (action == "locate on open") {
                // Loaded apart from the window, only to learn the name of a sensor in the file;
                // the project has to name it for the selection to be restored.
                File probe(tdp);
                QVERIFY(probe.load());
                // The warning comes first and the file dialog second. The answer is the file's
                // real place, which then has to replace the missing path in the list and in the
                // selection.
                prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
                prompts.expectFile(Prompts::Kind::OpenFile, tdp);
                window.openProject(
                    projectWithMissingFile(dir, dir.filePath("gone/tdp.csv"), probe.sensorNames.first()));
                QCOMPARE(Files::instance()->fileNames(), QStringList{tdp});
                QCOMPARE(files->selectedItemCount(), 1);
            } else if (action == "add" || action == "add with split") {
                // One file is there before the action, so the highlight has to move to the file
                // added and cannot be right merely by being on the only one.
                emit files->m_treeWidget->filesDropped({hfd});
                if (action == "add") {
                    prompts.expectFiles({tdp});
                    files->addPushButtonClicked();
                } else {
                    // The four bytes given and 2 * 1048576 = 2097152 zero bytes after them make a
                    // file for which the window asks whether to load or split it.
                    const QString bin = writeData(
                        dir, "raw.bin", QByteArray("\xFF\xEF\xCD\xAB", 4) + QByteArray(2 * 1048576, '\0'));
                    // No leads on to the split dialog, which is rejected. The second file of the
                    // same drop still has to be added and highlighted.
                    prompts.expect(Prompts::Kind::Question, "Add data file", Prompts::No);
                    // Set up before the drop, because the dialog runs modally inside it and the
                    // test's next statement is reached only once the dialog is closed.
                    onModal<FileSplitBinaryDialog>([](FileSplitBinaryDialog* dialog) { dialog->reject(); });
                    emit files->m_treeWidget->filesDropped({bin, tdp});
                }
                // The added file's sensor is highlighted.
                QCOMPARE(Files::instance()->selectedItemPath.first(), tdp);
            } else if (action == "import settings") {
                onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
                    // In logger.txt the date stands in column 1 and the time in column 2, so the
                    // time column is pointed there before the dialog is accepted.
                    dialog->m_dateTimeTimeColumnSpinBox->setValue(2);
                    dialog->m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
                });
                emit files->m_treeWidget->filesDropped({hfd, txt});
                files->selectItem({txt});
                // The settings button opens the dialog again for a file already in the list. It
                // needs a handler of its own, which accepts the settings as they stand.
                onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
                    dialog->m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
                });
                files->m_settingsPushButton->click();
                QCOMPARE(Files::instance()->selectedItemPath, QStringList{txt});
            } else {
                emit files->m_treeWidget->filesDropped({hfd, tdp});
                const QString sensor = Files::instance()->file(tdp)->sensorNames.first();
                if (action == "up" || action == "down") {
                    // Moving the second file up and the first one down both swap the two, so
                    // either way the order becomes tdp, hfd.
                    files->selectItem({action == "up" ? tdp : hfd});
                    (action == "up" ? files->m_upPushButton : files->m_downPushButton)->click();
                    QCOMPARE(Files::instance()->fileNames(), (QStringList{tdp, hfd}));
                    // Then a sensor of the moved file, as the user goes on.
                    files->selectItem({tdp, sensor});
                } else {
                    files->selectItem({tdp, sensor});
                    if (action == "rename") {
                        // The name is typed without an extension and becomes north.csv in the same
                        // folder. The selection's path has to follow it, with the sensor kept.
                        prompts.expectText(Prompts::Kind::Text, "north", true);
                        QMetaObject::invokeMethod(files, "renamePushButtonClicked");
                        QCOMPARE(Files::instance()->selectedItemPath,
                                 (QStringList{dir.filePath("north.csv"), sensor}));
                    } else if (action == "filter") {
                        // The first three letters of the highlighted sensor's name, so the filter
                        // leaves that sensor in view. Calling the slot by name saves waiting for
                        // the timeout.
                        files->m_filterLineEdit->setText(sensor.left(3));
                        QMetaObject::invokeMethod(files, "filterTimeout");
                    } else if (action == "filter hiding it, cleared") {
                        // Types and waits, so the filter works as it does for a user. "hfd" hides
                        // tdp, the second file, which holds the highlighted sensor. Once the text
                        // is deleted, that sensor must again be the one selected and highlighted.
                        QTest::keyClicks(files->m_filterLineEdit, "hfd");
                        QTRY_VERIFY(files->m_treeWidget->topLevelItem(1)->isHidden());
                        files->m_filterLineEdit->selectAll();
                        QTest::keyClick(files->m_filterLineEdit, Qt::Key_Backspace);
                        QTRY_VERIFY(!files->m_treeWidget->topLevelItem(1)->isHidden());
                        QCOMPARE(Files::instance()->selectedItemPath, (QStringList{tdp, sensor}));
                        QCOMPARE(files->selectedItemCount(), 1);
                    } else if (action == "remove") {
                        // Removes the file of the highlighted sensor. No other item takes over the
                        // highlight, so the final check goes through its branch without a sensor
                        // although hfd is still in the list.
                        prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::Yes);
                        QMetaObject::invokeMethod(files, "removePushButtonClicked");
                        QCOMPARE(Files::instance()->fileNames(), QStringList{hfd});
                        QCOMPARE(files->selectedItemCount(), 0);
                    }
                }
            }
            VERIFY_PROMPTS_DONE(prompts);
            verifyHighlightedIsShown(&window);
        }
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // Keys that move the Files tree's highlight select as a click does: after
    // each, every window shows the highlighted item and Export > Signals
    // proposes the highlighted sensor's name.
    void keysSelect()
    {
        QTemporaryDir dir;
        const QString hfd = copyData(dir, "files_hfd.csv", "hfd.csv");
        const QString tdp = copyData(dir, "files_tdp.csv", "tdp.csv");
        {
            MainWindow window;
            // The window shows itself when it is built, so there is no show() here; the keys are
            // sent once it is on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* files = window.findChild<FilesDockWidget*>();
            emit files->m_treeWidget->filesDropped({hfd, tdp});
            QTreeWidget* tree = files->m_treeWidget;
            // Every series in reach, so that a page is less than the whole tree.
            tree->expandAll();
            // Gets one entry per key, such as "Home to hfd". The check after the loop demands that
            // at least six of the nine entries differ.
            QStringList visited;
            // Starts and ends at the top, with single steps and page jumps in both directions
            // between. Each key acts from where the one before it left the highlight, so changing
            // one changes the stops after it.
            for (Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_PageUp,
                                Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home}) {
                QTest::keyClick(tree, key);
                const QString where = QKeySequence(key).toString() + " to " + tree->currentItem()->text(0);
                visited << where;
                verifyHighlightedIsShown(&window);
                // A check that fails in the helper returns from the helper only. Without this the
                // loop would go on with windows that already disagree, and the message would not
                // name the key.
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(where));
                QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{tree->currentItem()});
                const QStringList path = Files::instance()->selectedItemPath;
                File* file = Files::instance()->file(path.first());
                // Only sap-flow sensors have signals to export. A file's own item gives a path of
                // one element, and a channel group's name is not among sensorNames.
                if (path.size() < 2 || !file->sensorNames.contains(path.at(1)))
                    continue;
                ScriptedPrompts prompts;
                // The question is declined and the file dialog left without a file, so nothing is
                // written; only the name the dialog proposes matters here.
                prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::No);
                prompts.expectFile(Prompts::Kind::SaveFile, QString());
                action(&window, "m_actionSignals")->trigger();
                VERIFY_PROMPTS_DONE(prompts);
                // The file dialog is the last prompt recorded, and its text is the path proposed.
                // The file name in it has to begin with the highlighted sensor's name, whichever
                // series below that sensor the key reached.
                QVERIFY2(QFileInfo(prompts.records().last().text).fileName().startsWith(path.at(1)),
                         qPrintable(where + ": " + prompts.records().last().text));
            }
            // The walk went through files, sensors and series.
            QVERIFY2(QSet<QString>(visited.begin(), visited.end()).size() >= 6,
                     qPrintable(visited.join(", ")));
        }
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // A data file located on opening is stored data: New asks to save, and
    // the saved project opens without asking for the file again.
    void locatedDataFileIsStored()
    {
        QTemporaryDir dir;
        const QString tdp = copyData(dir, "files_tdp.csv", "tdp.csv");
        File probe(tdp);
        QVERIFY(probe.load());
        const QString project =
            projectWithMissingFile(dir, dir.filePath("gone/tdp.csv"), probe.sensorNames.first());
        {
            ScriptedPrompts prompts;
            MainWindow window;
            prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
            prompts.expectFile(Prompts::Kind::OpenFile, tdp);
            window.openProject(project);
            QVERIFY(window.isWindowModified());
            // Cancel stops New, so the located file has to be in the list afterwards and the
            // project is still there to be saved.
            prompts.expect(Prompts::Kind::Question, "Project modified", Prompts::Cancel);
            QMetaObject::invokeMethod(&window, "fileNew");
            QCOMPARE(Files::instance()->fileNames(), QStringList{tdp});
            QVERIFY(window.saveProject(project));
            // The scripted answers are used up by now, so this opening has to manage without the
            // warning and the file dialog.
            window.openProject(project);
            VERIFY_PROMPTS_DONE(prompts);
            QVERIFY(!window.isWindowModified());
            QCOMPARE(Files::instance()->fileNames(), QStringList{tdp});
            QCOMPARE(Files::instance()->selectedItemPath, (QStringList{tdp, probe.sensorNames.first()}));
        }
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // Adding that ends with no file taken (the split dialog, the load-or-split
    // question or the import settings cancelled) leaves the project unmodified.
    void cancelledAddLeavesProjectUnmodified_data()
    {
        QTest::addColumn<QString>("cancelled");
        for (const char* cancelled : {"split dialog", "load or split", "import settings"})
            QTest::newRow(cancelled) << QString(cancelled);
    }
    void cancelledAddLeavesProjectUnmodified()
    {
        QFETCH(QString, cancelled);
        QTemporaryDir dir;
        const QString bin =
            writeData(dir, "raw.bin", QByteArray("\xFF\xEF\xCD\xAB", 4) + QByteArray(2 * 1048576, '\0'));
        const QString txt = writeData(dir, "logger.txt", "Date\tTime\tTemp\n1/6/2020\t10:0:0\t20.5\n");
        {
            ScriptedPrompts prompts;
            MainWindow window;
            auto* files = window.findChild<FilesDockWidget*>();
            if (cancelled == "import settings") {
                onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) { dialog->reject(); });
                emit files->m_treeWidget->filesDropped({txt});
            } else {
                // No to the question goes on to the split dialog, while Cancel ends the adding
                // right there. The split dialog is therefore awaited in the first case only.
                const bool split = cancelled == "split dialog";
                prompts.expect(Prompts::Kind::Question, "Add data file",
                               split ? Prompts::No : Prompts::Cancel);
                if (split)
                    onModal<FileSplitBinaryDialog>([](FileSplitBinaryDialog* dialog) { dialog->reject(); });
                emit files->m_treeWidget->filesDropped({bin});
            }
            VERIFY_PROMPTS_DONE(prompts);
            // An empty tree shows that the file was not taken, which is what makes the missing
            // modified mark right.
            QCOMPARE(files->m_treeWidget->topLevelItemCount(), 0);
            QVERIFY(!window.isWindowModified());
        }
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // Renaming a data file rewrites the curve paths that name it, and only those.
    void dataFileRenamed()
    {
        MainWindow window;
        const QString project = QDir::homePath() + "/renamed.jxw";
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two curves whose paths both begin with /d/a.csv. Only the first names that file; in the
        // second the name goes on as a.csv.bak before the "@". Replacing the beginning wherever it
        // occurs would change both.
        file.write(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project Version=\"1.6.0\" "
            "DateFormat=\"dd/MM/yyyy\" "
            "TimeFormat=\"HH:mm:ss\">\n  <Files SelectedItemPath=\"\">\n  </Files>\n"
            "  <Visualize CurrentGraphIndex=\"0\">\n    <VisualizeGraphs>\n"
            "      <VisualizeGraph Name=\"G\">\n        <VisualizeGraphCurves>\n"
            "          <VisualizeGraphCurve Path=\"/d/a.csv@S0@Mean\" Id=\"1\">\n"
            "          </VisualizeGraphCurve>\n"
            "          <VisualizeGraphCurve Path=\"/d/a.csv.bak@S0\" Id=\"2\">\n"
            "          </VisualizeGraphCurve>\n"
            "        </VisualizeGraphCurves>\n        <VisualizeDataFilters>\n"
            "          <VisualizeDataFilter Type=\"3\" Multiplier=\"2\"/>\n        </VisualizeDataFilters>\n"
            "      </VisualizeGraph>\n    </VisualizeGraphs>\n"
            "  </Visualize>\n</Project>\n");
        // Closed so that the text is on disk before the window reads it. The same object is opened
        // again at the end to read what was saved under this path.
        file.close();
        ScriptedPrompts prompts;
        window.openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        // The signal alone is sent. Neither path belongs to a file in the list, so what changes is
        // limited to the curves of the graph.
        emit window.findChild<FilesDockWidget*>()->fileRenamed("/d/a.csv", "/e/b.csv");
        QVERIFY(window.saveProject(project));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY(saved.contains("Path=\"/e/b.csv@S0@Mean\""));
        QVERIFY(saved.contains("Path=\"/d/a.csv.bak@S0\""));
        // The project as written above has no BeginDateTime for the filter. Saving writes the
        // attribute all the same, empty and right after Type.
        QVERIFY(saved.contains("<VisualizeDataFilter Type=\"3\" BeginDateTime=\"\" "));
    }
};

CORVANE_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
