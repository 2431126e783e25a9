// How the main window follows the Files window's selection: the current
// sensor pair, the module page and which Export commands show.
#include "MainWindow.h"

#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Settings.h"
#include "SettingsDockWidget.h"

namespace
{
// Pages a sensor kind does not offer; the page on screen falls back to the signals.
bool pageOffered(int sensorKind, const QString& page)
{
    switch (sensorKind) {
    case 0:
        return page != "calculations";
    case 3:
        return page != "kValues" && page != "fluxDensity";
    default:
        return page != "kValues" && page != "calculations";
    }
}
} // namespace

QList<QAction*> MainWindow::singleSensorExportActions() const
{
    return {m_actionSignals,    m_actionUncorrectedVelocities, m_actionKValues, m_actionCalculations,
            m_actionDailyFlows, m_actionCurrentGraph};
}

QList<QAction*> MainWindow::batchExportActions() const
{
    return {m_actionBatchSignals,      m_actionMergeSignals, m_actionBatchUncorrectedVelocities,
            m_actionBatchCalculations, m_actionBatchKValues, m_actionBatchDailyFlows};
}

QList<QAction*> MainWindow::exportActions() const
{
    return singleSensorExportActions() + batchExportActions() + QList<QAction*>{m_actionCurrentGraphData};
}

void MainWindow::clearPanes()
{
    // No sensor shown: no window keeps pointing into one the tree does not
    // highlight (whose file may be removed next); each holds the blank pair.
    resetCurrentPair();
    settingsDockWidget->setSettingsAndData(currentSettings, currentData);
    contextDockWidget->setSettingsAndData(currentSettings, currentData);
    settingsDockWidget->clear();
    contextDockWidget->clear();
    centralPane->clear();
}

void MainWindow::resetToVisualize()
{
    clearPanes();
    m_menuExport->setEnabled(false);
    centralPane->updateVisualizeQuickViewRequired();
    // Showing the page updates the Export menu: a file's own item or an
    // unknown one has only the Visualise graph to export.
    centralPane->setCurrentModule("visualize");
}

void MainWindow::filesNoItemSelected()
{
    // Nothing selected: no window keeps pointing into a sensor, whose file may be about to go.
    clearPanes();
    updateExportMenuNoItem();
    // A series of a file that has just left the project is no longer found: the quick view goes blank.
    centralPane->updateVisualizeQuickViewRequired();
}

void MainWindow::filesSingleItemSelected(QStringList path)
{
    m_menuExport->setEnabled(true);
    selectionPath = path;
    QString page = centralPane->currentPageName();
    if (page == "empty")
        page = "rawSignals";
    if (path.isEmpty()) {
        resetToVisualize();
        return;
    }
    centralPane->setFilesSelectionPath(path);
    File* file = Files::instance()->file(path.first());
    if (!file || path.size() == 1) {
        resetToVisualize();
        return;
    }
    const QString name = path.at(1);
    if (file->fileKind == DataFileKind::NonQelt) {
        clearPanes();
        centralPane->setNonQeltFile();
        centralPane->updateVisualizeQuickViewRequired();
        centralPane->setCurrentModule("visualize");
    } else if (file->sensorNames.contains(name)) {
        Settings* settings = file->sensorSettings(name);
        DataContainer* data = file->sensorData(name);
        if (!settings || !data) {
            clearPanes();
            m_menuExport->setEnabled(false);
            return;
        }
        selectSapFlowSensor(settings, data, page);
    } else {
        Sensor* sensor = file->nonSapFlowSensor(name);
        if (!sensor) {
            clearPanes();
            m_menuExport->setEnabled(false);
            return;
        }
        clearPanes();
        currentSensor = sensor;
        centralPane->setNonSapFlowSensor(sensor);
        centralPane->updateVisualizeQuickViewRequired();
        centralPane->setCurrentModule("visualize");
    }
    updateExportMenuSingleItem();
}

void MainWindow::selectSapFlowSensor(Settings* settings, DataContainer* data, QString page)
{
    currentSettings = settings;
    currentData = data;
    settingsDockWidget->setSettingsAndData(settings, data);
    contextDockWidget->setSettingsAndData(settings, data);
    centralPane->setSettingsAndData(settings, data);
    centralPane->updateVisualizeQuickViewRequired();
    // While a project opens, the sensor comes back on the page it was saved
    // with, unless the file names one its kind does not have.
    if (loadingProject)
        page = settings->currentModuleName;
    if (!pageOffered(settings->sensorKind, page))
        page = "rawSignals";
    centralPane->setCurrentModule(page);
    contextDockWidget->switchContext(centralPane->currentPageIndex());
}

void MainWindow::filesMultipleItemsSelected()
{
    m_menuExport->setEnabled(true);
    clearPanes();
    centralPane->updateVisualizeQuickViewRequired();
    centralPane->setCurrentModule("visualize");
    centralPane->setNonQeltFile();
    updateExportMenuMultipleItems();
}

void MainWindow::updateExportMenu()
{
    const int selected = filesDockWidget->selectedItemCount();
    if (selected == 1)
        updateExportMenuSingleItem();
    else if (selected > 1)
        updateExportMenuMultipleItems();
    else
        updateExportMenuNoItem();
}

bool MainWindow::showVisualizeGraphCommands()
{
    // The Visualise graphs belong to the project, not to the highlighted
    // item: while the page shows one, it can be saved whatever the tree highlights.
    const bool shown = centralPane->currentPageName() == "visualize" && centralPane->hasVisualizeGraph();
    m_actionCurrentGraphData->setVisible(shown);
    m_actionCurrentGraphData->setEnabled(shown);
    if (shown) {
        m_actionCurrentGraph->setVisible(true);
        m_actionCurrentGraph->setEnabled(true);
    }
    return shown;
}

void MainWindow::updateExportMenuNoItem()
{
    for (QAction* action : exportActions())
        action->setVisible(false);
    m_menuExport->setEnabled(showVisualizeGraphCommands());
}

void MainWindow::updateExportMenuSingleItem()
{
    File* file = selectionPath.isEmpty() ? nullptr : Files::instance()->file(selectionPath.first());
    if (!file) {
        updateExportMenuNoItem();
        return;
    }
    for (QAction* action : singleSensorExportActions()) {
        action->setVisible(true);
        action->setEnabled(true);
    }
    m_actionCurrentGraphData->setVisible(false);
    for (QAction* action : batchExportActions())
        action->setVisible(false);

    if (selectionPath.size() == 1) {
        for (QAction* action : singleSensorExportActions())
            action->setVisible(false);
    } else if (file->fileKind != DataFileKind::NonQelt && file->sensorNames.contains(selectionPath.at(1))) {
        const int kind = currentSettings->sensorKind;
        m_actionUncorrectedVelocities->setVisible(kind == 2);
        m_actionKValues->setVisible(kind == 0);
    } else {
        for (QAction* action : singleSensorExportActions())
            action->setEnabled(false);
    }

    // The Visualise page without a graph has no graph to save.
    if (centralPane->currentPageName() == "visualize")
        m_actionCurrentGraph->setEnabled(false);
    const bool graph = showVisualizeGraphCommands();
    // A data file's own item has no sensor commands, only the graph on screen.
    m_menuExport->setEnabled(selectionPath.size() > 1 || graph);
}

void MainWindow::updateExportMenuMultipleItems()
{
    m_menuExport->setEnabled(true);
    for (QAction* action : {m_actionSignals, m_actionUncorrectedVelocities, m_actionKValues,
                            m_actionCalculations, m_actionDailyFlows})
        action->setVisible(false);
    for (QAction* action : batchExportActions()) {
        action->setVisible(true);
        action->setEnabled(false);
    }
    if (filesDockWidget->areMultipleItemsSapFlowSensors()) {
        m_actionBatchSignals->setEnabled(true);
        m_actionBatchCalculations->setEnabled(true);
        m_actionBatchDailyFlows->setEnabled(true);
    }
    if (filesDockWidget->areMultipleItemsIdenticalSapFlowSensors())
        m_actionMergeSignals->setEnabled(true);
    if (filesDockWidget->areMultipleItemsRawTemperaturesSapFlowSensors())
        m_actionBatchUncorrectedVelocities->setEnabled(true);
    if (filesDockWidget->areMultipleItemsHFDSapFlowSensors())
        m_actionBatchKValues->setEnabled(true);

    m_actionCurrentGraph->setEnabled(false);
    showVisualizeGraphCommands();
}

void MainWindow::dataFileRenamed(QString oldPath, QString newPath)
{
    if (!selectionPath.isEmpty() && selectionPath.first() == oldPath)
        selectionPath.first() = newPath;
    renameCurvePaths(oldPath, newPath);
}

void MainWindow::renameCurvePaths(const QString& oldPath, const QString& newPath)
{
    for (int g = 0; g < visualize.graphs.size(); ++g) {
        VisualizeGraph* graph = visualize.graph(g);
        if (!graph)
            continue;
        for (int c = 0; c < graph->curves.size(); ++c) {
            VisualizeGraphCurve* curve = graph->curveWithIndex(c);
            if (!curve)
                continue;
            // Only a whole path, or a path followed by more of the item, is the renamed file.
            QStringList path = curve->path;
            for (QString& item : path)
                if (item == oldPath || item.startsWith(oldPath + "@") || item.startsWith(oldPath + "/"))
                    item.replace(0, oldPath.size(), newPath);
            curve->path = path;
        }
    }
}
