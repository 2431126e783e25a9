#include "FilesDockWidget.h"

#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "Prompts.h"
#include "Settings.h"

#include <QTreeWidget>

FilesDockWidget::FilesDockWidget(QWidget* parent, Files* files)
    : QDockWidget(tr("Files"), parent), files(files)
{
    setObjectName("FilesDockWidget");
    tree = new QTreeWidget(this);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWidget(tree);
    // Only a click counts as a selection, never a programmatic change.
    connect(tree, &QTreeWidget::itemClicked, this, &FilesDockWidget::itemClicked);
}

void FilesDockWidget::updateGui()
{
    tree->clear();
    for (const QString& path : files->fileNames()) {
        auto* fileItem = new QTreeWidgetItem(tree, {path});
        if (File* file = files->file(path))
            for (const QString& sensor : file->sensorNames)
                new QTreeWidgetItem(fileItem, {sensor});
        fileItem->setExpanded(true);
    }
}

void FilesDockWidget::selectItem(QStringList path)
{
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (path.isEmpty() || item->text(0) != path.first())
            continue;
        for (int depth = 1; depth < path.size() && item; ++depth) {
            QTreeWidgetItem* child = nullptr;
            for (int c = 0; c < item->childCount() && !child; ++c)
                if (item->child(c)->text(0) == path.at(depth))
                    child = item->child(c);
            item->setExpanded(true);
            item = child;
        }
        if (item)
            item->setSelected(true);
        break;
    }
    itemClicked();
}

void FilesDockWidget::clear()
{
    tree->clear();
}

int FilesDockWidget::selectedItemCount() const
{
    return tree->selectedItems().size();
}

void FilesDockWidget::itemClicked()
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty()) {
        emit noItemSelected();
    } else if (selected.size() == 1) {
        files->selectedItemPath = selectionPathOf(selected.first());
        emit singleItemSelected(files->selectedItemPath);
    } else {
        emit multipleItemsSelected();
    }
}

QStringList FilesDockWidget::selectionPathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

QList<int> FilesDockWidget::selectedSapFlowSensorKinds() const
{
    QList<int> kinds;
    for (const QTreeWidgetItem* item : tree->selectedItems()) {
        const QStringList path = selectionPathOf(item);
        File* file = path.size() == 2 ? files->file(path.first()) : nullptr;
        if (!file || file->fileKind != 0 || !file->sensorNames.contains(path.at(1), Qt::CaseInsensitive))
            return {};
        Settings* settings = file->sensorSettings(path.at(1));
        kinds.append(settings ? settings->sensorKind : -1);
    }
    return kinds;
}

bool FilesDockWidget::areMultipleItemsSapFlowSensors() const
{
    return !selectedSapFlowSensorKinds().isEmpty();
}

bool FilesDockWidget::areMultipleItemsRawTemperaturesSapFlowSensors() const
{
    const QList<int> kinds = selectedSapFlowSensorKinds();
    return !kinds.isEmpty() && kinds.count(2) == kinds.size();
}

bool FilesDockWidget::areMultipleItemsHFDSapFlowSensors() const
{
    const QList<int> kinds = selectedSapFlowSensorKinds();
    return !kinds.isEmpty() && kinds.count(0) == kinds.size();
}

bool FilesDockWidget::areMultipleItemsIdenticalSapFlowSensors() const
{
    const QList<int> kinds = selectedSapFlowSensorKinds();
    if (kinds.isEmpty() || kinds.count(kinds.first()) != kinds.size())
        return false;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    for (const QTreeWidgetItem* item : selected)
        if (item->text(0) != selected.first()->text(0))
            return false;
    return true;
}

void FilesDockWidget::addPushButtonClicked()
{
    const QStringList paths = Prompts::instance()->openFileNames(
        tr("Add data files"), g_documentsFolder + "/Corvane", tr("Data files (*.csv *.bin *.txt)"));
    if (paths.isEmpty())
        return;
    for (const QString& path : paths) {
        if (files->exists(path))
            continue;
        File* file = files->add(path);
        if (path.endsWith(".txt", Qt::CaseInsensitive)) {
            file->fileKind = 1;
            file->loadNonQelt();
        } else if (file->load()) {
            file->calculate();
        }
    }
    updateGui();
    emit updateVisualizeRequired();
    emit saveRequired();
}

// The position items and unit labels come with the full tree.
void FilesDockWidget::updatePositionItems() {}
void FilesDockWidget::quickViewGraphClosed() {}
void FilesDockWidget::preferencesUnitsChanged() {}
