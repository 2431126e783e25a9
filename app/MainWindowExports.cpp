// The Export menu's commands. The single-sensor commands write the current
// sensor's pair; each writer runs on any (settings, data) pair, so the batch
// exports can call it for every selected sensor.
#include "MainWindow.h"

#include "CalculationsReport.h"
#include "DailyFlowsReport.h"
#include "ExportContext.h"
#include "ExportRunner.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "GenericSignalsExport.h"
#include "InstrumentSignalsExport.h"
#include "KValuesReport.h"
#include "UncorrectedVelocitiesExport.h"

ExportContext MainWindow::exportContext()
{
    ExportContext context;
    context.exportFolder = &exportFolder;
    context.recalculate = [this](Settings* settings, DataContainer* data) {
        recalculation.fromPeriod(settings, data);
    };
    context.fileAdded = [this](const QString& path) {
        filesDockWidget->updateGui();
        QStringList first{path};
        if (File* file = Files::instance()->file(path); file && !file->sensorNames.isEmpty())
            first << file->sensorNames.first();
        filesDockWidget->selectItem(first);
        projectModified();
    };
    return context;
}

void MainWindow::exportSignalsNewCsvFormat(Settings* settings, DataContainer* data, bool reload)
{
    InstrumentSignalsExport csv(settings, data);
    ExportRunner::run(csv, exportContext(), reload);
}

void MainWindow::exportSignalsOldCsvFormat(Settings* settings, DataContainer* data, bool reload)
{
    GenericSignalsExport csv(settings, data);
    ExportRunner::run(csv, exportContext(), reload);
}

void MainWindow::exportUncorrectedVelocitiesSingle(Settings* settings, DataContainer* data, bool reload)
{
    UncorrectedVelocitiesExport csv(settings, data);
    ExportRunner::run(csv, exportContext(), reload);
}

void MainWindow::exportCalculationsSingle(Settings* settings, DataContainer* data)
{
    CalculationsReport csv(settings, data);
    ExportRunner::run(csv, exportContext());
}

void MainWindow::exportKValuesSingle(Settings* settings, DataContainer* data)
{
    KValuesReport csv(settings, data);
    ExportRunner::run(csv, exportContext());
}

void MainWindow::exportDailyFlowsSingle(Settings* settings, DataContainer* data)
{
    DailyFlowsReport csv(settings, data);
    ExportRunner::run(csv, exportContext());
}

void MainWindow::exportSignals()
{
    if (filesDockWidget->selectedItemCount() != 1)
        return;
    const ExportRunner::ReloadAnswer answer = ExportRunner::askReload(
        tr("Export signals"), tr("You are about to export sensor signals to a file."));
    if (answer == ExportRunner::ReloadAnswer::Cancel)
        return;
    const bool reload = answer == ExportRunner::ReloadAnswer::ExportAndReload;
    if (InstrumentSignalsExport::suits(currentSettings, currentData))
        exportSignalsNewCsvFormat(currentSettings, currentData, reload);
    else
        exportSignalsOldCsvFormat(currentSettings, currentData, reload);
}

void MainWindow::exportUncorrectedVelocities()
{
    if (filesDockWidget->selectedItemCount() != 1)
        return;
    const ExportRunner::ReloadAnswer answer = ExportRunner::askReload(
        tr("Export uncorrected velocities"), tr("You are about to export uncorrected velocities to a file."));
    if (answer == ExportRunner::ReloadAnswer::Cancel)
        return;
    exportUncorrectedVelocitiesSingle(currentSettings, currentData,
                                      answer == ExportRunner::ReloadAnswer::ExportAndReload);
}

void MainWindow::exportCalculations()
{
    if (filesDockWidget->selectedItemCount() == 1)
        exportCalculationsSingle(currentSettings, currentData);
}

void MainWindow::exportKValues()
{
    if (filesDockWidget->selectedItemCount() == 1)
        exportKValuesSingle(currentSettings, currentData);
}

void MainWindow::exportDailyFlows()
{
    if (filesDockWidget->selectedItemCount() == 1)
        exportDailyFlowsSingle(currentSettings, currentData);
}

void MainWindow::exportSignalsBatch() {}
void MainWindow::exportSignalsMerge() {}
void MainWindow::exportUncorrectedVelocitiesBatch() {}
void MainWindow::exportCalculationsBatch() {}
void MainWindow::exportKValuesBatch() {}
void MainWindow::exportDailyFlowsBatch() {}
