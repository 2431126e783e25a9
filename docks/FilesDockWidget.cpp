#include "FilesDockWidget.h"

#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "Prompts.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "Settings.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

FilesDockWidget::FilesDockWidget(QWidget* parent, Files* files)
    : QDockWidget(tr("Files"), parent), files(files)
{
    setObjectName("FilesDockWidget");
    auto* contents = new QWidget(this);
    auto* layout = new QHBoxLayout(contents);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(14);
    const auto button = [contents](const QString& icon, int iconSize, const QString& toolTip) {
        auto* b = new QPushButton(contents);
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setMaximumSize(32, 32);
        b->setMinimumHeight(32);
        b->setToolTip(toolTip);
        return b;
    };
    m_addPushButton = button(":/icons/32x32/add.png", 22, tr("Add a new data file"));
    m_addPushButton->setObjectName("m_addPushButton");
    m_quickViewPushButton = button(":/icons/32x32/view.png", 32, tr("Show or hide the Quick View graph"));
    m_quickViewPushButton->setObjectName("m_quickViewPushButton");
    m_quickViewPushButton->setCheckable(true);
    buttons->addWidget(m_addPushButton);
    buttons->addStretch(1);
    buttons->addWidget(m_quickViewPushButton);
    layout->addLayout(buttons);
    tree = new QTreeWidget(contents);
    tree->setObjectName("m_treeWidget");
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(tree, 1);
    setWidget(contents);
    // Only a click counts as a selection, never a programmatic change.
    connect(tree, &QTreeWidget::itemClicked, this, &FilesDockWidget::itemClicked);
    connect(m_addPushButton, &QPushButton::clicked, this, &FilesDockWidget::addPushButtonClicked);
    connect(m_quickViewPushButton, &QPushButton::clicked, this, &FilesDockWidget::quickViewToggled);
}

void FilesDockWidget::updateGui()
{
    clear();
    for (int i = 0; i < files->fileNames().size(); ++i) {
        File* file = files->file(i);
        if (!file)
            continue;
        const QLocale locale = QLocale::system();
        const QString toolTip = file->fileName + "\n" +
                                locale.toString(file->beginDateTime().date(), QLocale::ShortFormat) + "-" +
                                locale.toString(file->endDateTime().date(), QLocale::ShortFormat);
        auto* fileItem = new QTreeWidgetItem(QStringList{QFileInfo(file->fileName).baseName()});
        addSensorItems(fileItem, file);
        fileItem->setToolTip(0, toolTip);
        tree->addTopLevelItem(fileItem);
        fileItem->setExpanded(true);
    }
}

namespace
{
// Children of a group, or of each of its sub-groups, in tree order: the
// positions deepest last, then the group's named series.
QStringList groupChildren(const SeriesGroup& group)
{
    QStringList positions, named;
    for (const SeriesLeaf& leaf : group.leaves)
        (leaf.key.isEmpty() && leaf.source != SeriesSource::AdditionalData ? positions : named) << leaf.label;
    std::reverse(positions.begin(), positions.end());
    return positions + named;
}

// Sets the texts of an item's first children, adding the missing ones when `add`.
void setChildTexts(QTreeWidgetItem* parent, const QStringList& texts, bool add)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (i < parent->childCount())
            parent->child(i)->setText(0, texts.at(i));
        else if (add)
            new QTreeWidgetItem(parent, {texts.at(i)});
    }
}

// The groups under a sap-flow sensor's item; with `add` false only the texts
// of the items already there are renewed.
void fillSensorItem(QTreeWidgetItem* sensorItem, const QVector<SeriesGroup>& groups, bool add)
{
    for (int g = 0; g < groups.size(); ++g) {
        if (g >= sensorItem->childCount() && !add)
            return;
        const SeriesGroup& group = groups.at(g);
        QTreeWidgetItem* groupItem =
            g < sensorItem->childCount() ? sensorItem->child(g) : new QTreeWidgetItem(sensorItem);
        groupItem->setText(0, group.label);
        const QStringList children = groupChildren(group);
        if (group.subGroups.isEmpty()) {
            setChildTexts(groupItem, children, add);
            continue;
        }
        QStringList subGroups;
        for (const SeriesSubGroup& subGroup : group.subGroups)
            subGroups << subGroup.label;
        setChildTexts(groupItem, subGroups, add);
        for (int s = 0; s < subGroups.size() && s < groupItem->childCount(); ++s)
            setChildTexts(groupItem->child(s), children, add);
    }
}
} // namespace

void FilesDockWidget::addSensorItems(QTreeWidgetItem* fileItem, File* file)
{
    for (const QString& name : file->sensorNames) {
        auto* sensorItem = new QTreeWidgetItem(fileItem, {name});
        fillSensorItem(sensorItem, SeriesPath::groups(file->sensorSettings(name), file->sensorData(name)),
                       true);
    }
    for (const QString& name : file->nonSapFlowSensorNames) {
        auto* sensorItem = new QTreeWidgetItem(fileItem, {name});
        if (Sensor* sensor = file->nonSapFlowSensor(name))
            for (const QString& channel : sensor->channelNames())
                new QTreeWidgetItem(sensorItem, {channel});
    }
    for (const QString& title : file->columnTitles)
        new QTreeWidgetItem(fileItem, {title});
}

void FilesDockWidget::updatePositionItems()
{
    // In place, so that expansion and selection stay as the user left them.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fileItem = tree->topLevelItem(i);
        File* file = files->file(selectionPathOf(fileItem).first());
        if (!file)
            continue;
        for (int s = 0; s < file->sensorNames.size() && s < fileItem->childCount(); ++s) {
            const QString& name = file->sensorNames.at(s);
            fillSensorItem(fileItem->child(s),
                           SeriesPath::groups(file->sensorSettings(name), file->sensorData(name)), false);
        }
    }
}

void FilesDockWidget::selectItem(QStringList path)
{
    if (path.isEmpty())
        return;
    tree->clearSelection();
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !item; ++i)
        if (selectionPathOf(tree->topLevelItem(i)).first() == path.first())
            item = tree->topLevelItem(i);
    for (int depth = 1; depth < path.size() && item; ++depth) {
        QTreeWidgetItem* child = nullptr;
        for (int c = 0; c < item->childCount() && !child; ++c)
            if (item->child(c)->text(0) == path.at(depth))
                child = item->child(c);
        item->setExpanded(true);
        item = child;
    }
    // A path that leads nowhere selects nothing and reports nothing.
    if (!item)
        return;
    item->setSelected(true);
    tree->scrollToItem(item);
    itemClicked();
}

void FilesDockWidget::clear()
{
    tree->clear();
}

void FilesDockWidget::quickViewGraphClosed()
{
    m_quickViewPushButton->setChecked(false);
}

int FilesDockWidget::selectedItemCount() const
{
    return tree->selectedItems().size();
}

void FilesDockWidget::itemClicked()
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty()) {
        files->selectedItemPath.clear();
        emit noItemSelected();
    } else if (selected.size() == 1) {
        files->selectedItemPath = selectionPathOf(selected.first());
        emit singleItemSelected(files->selectedItemPath);
    } else {
        emit multipleItemsSelected();
    }
    // The selection is written with the project, but choosing what to look
    // at changes no data: it never asks for a save by itself.
}

QStringList FilesDockWidget::selectionPathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    for (; item->parent(); item = item->parent())
        path.prepend(item->text(0));
    path.prepend(item->toolTip(0).section('\n', 0, 0));
    return path;
}

QList<int> FilesDockWidget::selectedSapFlowSensorKinds() const
{
    QList<int> kinds;
    for (const QTreeWidgetItem* item : tree->selectedItems()) {
        const QStringList path = selectionPathOf(item);
        File* file = path.size() == 2 ? files->file(path.first()) : nullptr;
        if (!file || file->fileKind != DataFileKind::Instrument || !file->sensorNames.contains(path.at(1)))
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

void FilesDockWidget::preferencesUnitsChanged()
{
    // The group labels carry the unit texts; a rebuild is no change of selection.
    const QSignalBlocker blocker(this);
    updateGui();
}
