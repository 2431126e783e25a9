// The Export menu's commands. The single-sensor commands write the current
// sensor's pair; each writer runs on any (settings, data) pair, so the batch
// exports can call it for every selected sensor.
#include "MainWindow.h"

#include "BatchExport.h"
#include "CalculationsReport.h"
#include "DailyFlowsReport.h"
#include "ExportContext.h"
#include "ExportRunner.h"
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "GenericSignalsExport.h"
#include "InstrumentSignalsExport.h"
#include "KValuesReport.h"
#include "MergedSignalsExport.h"
#include "Settings.h"
#include "UncorrectedVelocitiesExport.h"

#include <QTreeWidget>

namespace
{
// The item paths of the Files window's selection, in the order the tree reports it.
QStringList selectedItemPaths(FilesDockWidget* files)
{
    QStringList paths;
    for (QTreeWidgetItem* item : files->m_treeWidget->selectedItems())
        paths << files->itemPath(item);
    return paths;
}

// Gathers what MergedSignalsExport needs from each selected tree item, as copied values and not
// item pointers. A top-level item has no parent, so its hasParent and parentFilePath keep the
// defaults of MergeItem.
QList<MergeItem> selectedMergeItems(FilesDockWidget* files)
{
    QList<MergeItem> items;
    for (QTreeWidgetItem* item : files->m_treeWidget->selectedItems()) {
        MergeItem merge;
        merge.text = item->text(0);
        if (QTreeWidgetItem* parent = item->parent()) {
            merge.hasParent = true;
            // Only the first line of the parent's tooltip is taken as the file path:
            // "/data/a.csv\nmore text" gives "/data/a.csv", and a tooltip of one line is used
            // whole.
            merge.parentFilePath = parent->toolTip(0).section('\n', 0, 0);
        }
        items << merge;
    }
    return items;
}

// Sets a flag for one scope.
struct FlagScope {
    // The destructor writes false and does not restore an earlier value, so two scopes on the same
    // flag must not nest: the end of the inner one would clear it for the outer one too. The flag
    // must outlive the scope.
    explicit FlagScope(bool* flag) : m_flag(flag) { *m_flag = true; }
    ~FlagScope() { *m_flag = false; }
    bool* m_flag;
};
} // namespace

// Builds a fresh context for each run. It holds a pointer to the exportFolder member and callbacks
// that capture this window, so it must not be used after the window is gone.
ExportContext MainWindow::exportContext()
{
    ExportContext context;
    context.exportFolder = &exportFolder;
    context.recalculate = [this](Settings* settings, DataContainer* data) {
        recalculation.fromPeriod(settings, data);
    };
    context.fileAdded = [this](const QString& path) {
        // The tree is refreshed before anything is selected, because both branches below look for
        // the item of the file just added.
        filesDockWidget->updateGui();
        // The flag is read when the callback runs, not when the context is built, so a batch or
        // merge has to keep its FlagScope alive until its run has ended.
        if (exportKeepsCurrentSensor) {
            // Shown as the tree's current item, without telling the main window.
            filesDockWidget->selectFirstItemOfFile(path);
            projectModified();
            return;
        }
        // A selection path is the file, then the sensor: {"/data/a.csv", "S1"}. For an unknown
        // file or one without sensors it stays at one element, which filesSingleItemSelected
        // treats as the file's own item.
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

// The report writers take no reload argument and leave that parameter of ExportRunner::run at its
// default, so their commands have no question to ask first.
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
    // The current pair stands for a highlighted sensor only while a single item is selected;
    // filesMultipleItemsSelected puts the blank pair in its place.
    if (filesDockWidget->selectedItemCount() != 1)
        return;
    // The layout is settled before the question, since only the generic layout can supply a reason
    // against reloading.
    const bool instrument = InstrumentSignalsExport::suits(currentSettings, currentData);
    // A file that would not load back is not offered for reloading.
    const QString refusal =
        instrument ? QString() : GenericSignalsExport(currentSettings, currentData).reloadRefusal();
    const ExportRunner::ReloadAnswer answer = ExportRunner::askReload(
        tr("Export signals"), tr("You are about to export sensor signals to a file."), refusal);
    if (answer == ExportRunner::ReloadAnswer::Cancel)
        return;
    const bool reload = answer == ExportRunner::ReloadAnswer::ExportAndReload;
    if (instrument)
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
    // Cancel has already returned, so any answer other than ExportAndReload means a plain export,
    // with reload false.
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

void MainWindow::exportSignalsBatch()
{
    reloadingBatch(tr("Export signals"), tr("You are about to export sensor signals to a file."),
                   [this](Settings* settings, DataContainer* data, bool reload) {
                       // The layout is chosen for each sensor in turn, so one batch can write
                       // files of both layouts, while the reload answer is shared by them all.
                       if (InstrumentSignalsExport::suits(settings, data))
                           exportSignalsNewCsvFormat(settings, data, reload);
                       else
                           exportSignalsOldCsvFormat(settings, data, reload);
                   });
}

void MainWindow::exportUncorrectedVelocitiesBatch()
{
    reloadingBatch(tr("Export uncorrected velocities"),
                   tr("You are about to export uncorrected velocities to a file."),
                   [this](Settings* settings, DataContainer* data, bool reload) {
                       // The velocity file names a meter: only raw-temperature sensors with a meter's name.
                       if (settings->sensorKind == SensorKind::HrmRawTemperatures &&
                           ExportText::hasInstrumentForm(settings->sensorName))
                           exportUncorrectedVelocitiesSingle(settings, data, reload);
                   });
}

// A batch whose files may be loaded back: the question is asked once, for
// every sensor of the selection, and the current sensor stays as it was.
void MainWindow::reloadingBatch(const QString& title, const QString& text,
                                const std::function<void(Settings*, DataContainer*, bool)>& write)
{
    // The paths are copied out as strings before the batch starts, because a reloaded file makes
    // fileAdded refresh the tree while the batch is still running.
    const QStringList paths = selectedItemPaths(filesDockWidget);
    if (paths.size() < 2)
        return;
    const ExportRunner::ReloadAnswer answer = ExportRunner::askReload(title, text);
    if (answer == ExportRunner::ReloadAnswer::Cancel)
        return;
    const bool reload = answer == ExportRunner::ReloadAnswer::ExportAndReload;
    // Set only after the early returns and held to the end of the function, so every reload of the
    // batch takes the branch of fileAdded that leaves the current pair alone. Without it, each
    // reloaded file would be selected in turn.
    FlagScope batch(&exportKeepsCurrentSensor);
    // The lambda refers to write and reload by reference, so it is valid only during this call and
    // must not be stored.
    BatchExport::run(paths, [&](Settings* settings, DataContainer* data) { write(settings, data, reload); });
}

void MainWindow::exportCalculationsBatch()
{
    // No FlagScope is needed here, as the writer requests no reload. A selection of fewer than two
    // items does nothing; the single-sensor command handles one.
    const QStringList paths = selectedItemPaths(filesDockWidget);
    if (paths.size() >= 2)
        BatchExport::run(paths, [this](Settings* s, DataContainer* d) { exportCalculationsSingle(s, d); });
}

void MainWindow::exportKValuesBatch()
{
    const QStringList paths = selectedItemPaths(filesDockWidget);
    if (paths.size() >= 2)
        BatchExport::run(paths, [this](Settings* s, DataContainer* d) { exportKValuesSingle(s, d); });
}

void MainWindow::exportDailyFlowsBatch()
{
    const QStringList paths = selectedItemPaths(filesDockWidget);
    if (paths.size() >= 2)
        BatchExport::run(paths, [this](Settings* s, DataContainer* d) { exportDailyFlowsSingle(s, d); });
}

void MainWindow::exportSignalsMerge()
{
    // The variable has no value until chooseLayout returns true, so it may be read only after the
    // check below.
    MergedSignalsExport::Layout layout;
    if (!MergedSignalsExport::chooseLayout(selectedMergeItems(filesDockWidget), &layout))
        return;
    if (layout == MergedSignalsExport::Layout::Instrument)
        exportSignalsMergeNewCsvFormat();
    else
        exportSignalsMergeOldCsvFormat();
}

// Collects the selection itself instead of receiving it from exportSignalsMerge, so the slot also
// works when triggered on its own. The flag covers the whole run, and a merged file that is loaded
// back leaves the current sensor in place.
void MainWindow::exportSignalsMergeNewCsvFormat()
{
    FlagScope merge(&exportKeepsCurrentSensor);
    MergedSignalsExport(MergedSignalsExport::Layout::Instrument, selectedMergeItems(filesDockWidget))
        .run(exportContext());
}

void MainWindow::exportSignalsMergeOldCsvFormat()
{
    FlagScope merge(&exportKeepsCurrentSensor);
    // Differs from the instrument merge only in the layout passed; the temporary exporter lives
    // until run returns, and the flag is cleared after that.
    MergedSignalsExport(MergedSignalsExport::Layout::Generic, selectedMergeItems(filesDockWidget))
        .run(exportContext());
}
