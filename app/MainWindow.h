#pragma once

#include "Recalculation.h"
#include "Visualize.h"
#include "Xml.h"
#include "ui_MainWindow.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class CentralWidget;
class ContextDockWidget;
class DataContainer;
class FilesDockWidget;
class ManualDialog;
class PreferencesDialog;
class Sensor;
class Settings;
class SettingsDockWidget;
struct ExportContext;

// The program's one window and the root of the project document. It owns the
// dock windows, the central widget, the preferences dialog and the project's
// Visualise model, joins their signals, follows the Files window's selection,
// reruns calculations after edits, and creates, opens and saves projects.
class MainWindow : public QMainWindow, public Ui_MainWindow, public Xml
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The project named on the command line: the first argument when it
    // holds ".jxw" anywhere, in any case; "" for none.
    static QString projectArgument(const QStringList& arguments);

    // Opens the project file at `path` (File > Open, Recent, command line).
    void openProject(QString path);
    // Writes the project to `path`; false (after telling the user) when it could not.
    bool saveProject(QString path);
    // Resets the program to an empty project without a file.
    void clearProject();

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void fileNew();
    void fileOpen();
    void fileOpenRecent();
    bool fileSave();
    bool fileSaveAs();
    void filePreferences();
    void fileExit();

    void exportSignals();
    void exportSignalsBatch();
    void exportSignalsMerge();
    void exportSignalsMergeNewCsvFormat();
    void exportSignalsMergeOldCsvFormat();
    void exportUncorrectedVelocities();
    void exportUncorrectedVelocitiesBatch();
    void exportCalculations();
    void exportCalculationsBatch();
    void exportKValues();
    void exportKValuesBatch();
    void exportDailyFlows();
    void exportDailyFlowsBatch();
    void exportCurrentGraph();
    void exportCurrentGraphData();

    void toolsStitchFiles();
    void helpManual();
    void helpChangelog();
    void helpLicense();
    void helpAbout();
    void checkForUpdates();

    void filesNoItemSelected();
    void filesSingleItemSelected(QStringList selectionPath);
    void filesMultipleItemsSelected();
    void updateExportMenu();
    void updateExportMenuSingleItem();
    void updateExportMenuMultipleItems();
    void updateExportMenuNoItem();
    void dataFileRenamed(QString oldPath, QString newPath);

    void recalculateFromKValues();
    void recalculateFromFluxDensityOrVelocity();
    void recalculateFromRawVelocity();
    void recalculateFromCalculations();
    void recalculateFromFlowRate();
    void recalculateFromPeriod();
    void projectModified();
    void raiseContext();

    void updateRecentMenu();

private:
    void makeConnections();
    void readGuiState();
    // Puts the Context window's pages in a scroll area, so that none sets the main window's height.
    void letContextScroll();
    void writeGuiState();
    // Asks to save a modified project; false when the command is to stop.
    bool maybeSave();
    void clearPanes();
    void resetToVisualize();
    void selectSapFlowSensor(Settings* settings, DataContainer* data, QString page);
    QList<QAction*> singleSensorExportActions() const;
    QList<QAction*> batchExportActions() const;
    QList<QAction*> exportActions() const;
    // Shows and enables the commands that save the Visualise graph on screen;
    // false, with its data command hidden, when no such graph shows.
    bool showVisualizeGraphCommands();
    void setWaitCursor(bool busy);
    // Drops the current pair back to the blank one (the borrowed pair goes with its file).
    void resetCurrentPair();
    // The Visualise curves that named a data file's old path name its new one.
    void renameCurvePaths(const QString& oldPath, const QString& newPath);
    // The per-sensor writers of the Export menu, for any sensor's pair.
    void exportSignalsNewCsvFormat(Settings* settings, DataContainer* data, bool reload);
    void exportSignalsOldCsvFormat(Settings* settings, DataContainer* data, bool reload);
    void exportUncorrectedVelocitiesSingle(Settings* settings, DataContainer* data, bool reload);
    void exportCalculationsSingle(Settings* settings, DataContainer* data);
    void exportKValuesSingle(Settings* settings, DataContainer* data);
    void exportDailyFlowsSingle(Settings* settings, DataContainer* data);
    // Runs a batch of writers that may load their files back.
    void reloadingBatch(const QString& title, const QString& text,
                        const std::function<void(Settings*, DataContainer*, bool)>& write);
    // The export folder, the recalculation and the reload's display for the writers.
    ExportContext exportContext();
    // Ends the project read with the reason a child element gave.
    bool childFailed(const QString& element, const QString& reason);

    Settings* currentSettings = nullptr;
    DataContainer* currentData = nullptr;
    Sensor* currentSensor = nullptr;
    QString exportFolder;
    // While a batch or merge runs, a reloaded file is shown without changing the current sensor.
    bool exportKeepsCurrentSensor = false;
    QString openFolder;
    QStringList recentFiles;
    FilesDockWidget* filesDockWidget = nullptr;
    SettingsDockWidget* settingsDockWidget = nullptr;
    ContextDockWidget* contextDockWidget = nullptr;
    CentralWidget* centralPane = nullptr;
    ManualDialog* manualDialog = nullptr;
    PreferencesDialog* preferencesDialog = nullptr;
    Visualize visualize;
    QStringList selectionPath;
    bool loadingProject = false;
    bool projectContentSeen = false;

    Settings* blankSettings = nullptr;
    DataContainer* blankData = nullptr;
    Recalculation recalculation;
};
