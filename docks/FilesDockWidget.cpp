#include "FilesDockWidget.h"

#include "DataContainer.h"
#include "DataFilePath.h"
#include "File.h"
#include "Files.h"
#include "FilesTreeWidget.h"
#include "Globals.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "Settings.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLocale>

FilesDockWidget::FilesDockWidget(QWidget* parent, Files* files)
    : QDockWidget(parent), m_files(files), m_temperatureUnit(QString(QChar(0x00b0)) + "C"),
      m_addFilesFolder(g_documentsFolder + "/Corvane")
{
    setupUi(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    m_addPushButton->setMinimumHeight(32);
    m_removePushButton->setMinimumHeight(32);
    m_toolButtonLayout->setSpacing(14);

    // A click or a key counts as a selection, never a programmatic change.
    connect(m_treeWidget, &QTreeWidget::itemClicked, this, &FilesDockWidget::itemSelectionChanged);
    connect(m_treeWidget, &FilesTreeWidget::selectionChangedByKey, this,
            &FilesDockWidget::itemSelectionChanged);
    connect(m_treeWidget, &FilesTreeWidget::filesDropped, this, &FilesDockWidget::addFiles);
    m_treeWidget->setFocus();
    connect(m_addPushButton, &QPushButton::clicked, this, &FilesDockWidget::addPushButtonClicked);
    connect(m_removePushButton, &QPushButton::clicked, this, &FilesDockWidget::removePushButtonClicked);
    connect(m_renamePushButton, &QPushButton::clicked, this, &FilesDockWidget::renamePushButtonClicked);
    connect(m_settingsPushButton, &QPushButton::clicked, this, &FilesDockWidget::settingsPushButtonClicked);
    connect(m_upPushButton, &QPushButton::clicked, this, &FilesDockWidget::upPushButtonClicked);
    connect(m_downPushButton, &QPushButton::clicked, this, &FilesDockWidget::downPushButtonClicked);
    connect(m_dataFilePushButton, &QPushButton::clicked, this, &FilesDockWidget::dataFilePushButtonClicked);
    connect(m_quickViewPushButton, &QPushButton::clicked, this, &FilesDockWidget::quickViewToggled);
    connect(m_filterLineEdit, &QLineEdit::textEdited, this, &FilesDockWidget::filterTextEdited);
    connect(&m_filterTimer, &QTimer::timeout, this, &FilesDockWidget::filterTimeout);
    m_filterTimer.setSingleShot(true);
}

FilesDockWidget::~FilesDockWidget() = default;

namespace
{
// Child rows from the top of the tree down to an item.
QVector<int> rowsOf(QTreeWidgetItem* item)
{
    QVector<int> rows;
    for (; item; item = item->parent())
        rows.prepend(item->parent() ? item->parent()->indexOfChild(item)
                                    : item->treeWidget()->indexOfTopLevelItem(item));
    return rows;
}

QTreeWidgetItem* itemAtRows(QTreeWidget* tree, const QVector<int>& rows)
{
    QTreeWidgetItem* item = rows.isEmpty() ? nullptr : tree->topLevelItem(rows.first());
    for (int k = 1; k < rows.size() && item; ++k)
        item = item->child(rows.at(k));
    return item;
}
} // namespace

void FilesDockWidget::updateGui()
{
    // The selection is found again by rows rather than texts, so that a group
    // relabelled for new units keeps it; rows hold because a rebuild keeps the
    // order of the files and only ever appends new ones.
    QList<QVector<int>> selectedRows;
    QList<QStringList> before;
    for (QTreeWidgetItem* item : m_treeWidget->selectedItems()) {
        selectedRows << rowsOf(item);
        before << selectionPath(item);
    }
    clear();
    const QLocale locale = QLocale::system();
    for (int i = 0; i < m_files->files.size(); ++i) {
        File* file = m_files->file(i);
        if (!file)
            continue;
        const QString toolTip = file->fileName + "\n" +
                                locale.toString(file->beginDateTime().date(), QLocale::ShortFormat) + "-" +
                                locale.toString(file->endDateTime().date(), QLocale::ShortFormat);
        auto* fileItem =
            new QTreeWidgetItem(QStringList{QFileInfo(file->fileName).fileName().section('.', 0, 0)});
        addSensorItems(fileItem, file);
        fileItem->setToolTip(0, toolTip);
        m_treeWidget->addTopLevelItem(fileItem);
        fileItem->setExpanded(true);
    }
    QList<QStringList> after;
    QTreeWidgetItem* current = nullptr;
    for (const QVector<int>& rows : qAsConst(selectedRows))
        if (QTreeWidgetItem* item = itemAtRows(m_treeWidget, rows)) {
            item->setSelected(true);
            after << selectionPath(item);
            if (!current)
                current = item;
        }
    if (!current && m_treeWidget->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = m_treeWidget->topLevelItem(0);
        current = first->childCount() > 0 ? first->child(0) : first;
    }
    // Current only: the highlight is the selection, which the main window shows.
    if (current)
        m_treeWidget->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    filter();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (after != before)
        itemSelectionChanged();
    else
        updateButtons();
}

namespace
{
bool isPositionLeaf(const SeriesLeaf& leaf)
{
    return leaf.key.isEmpty() && leaf.source != SeriesSource::AdditionalData;
}

bool hasPositions(const SeriesGroup& group)
{
    return std::any_of(group.leaves.begin(), group.leaves.end(), isPositionLeaf);
}

// Number of items one position has under a sensor: one per group that lists
// positions, or per sub-group of such a group.
int positionItemsPerPosition(const QVector<SeriesGroup>& groups)
{
    int n = 0;
    for (const SeriesGroup& group : groups)
        if (!group.subGroups.isEmpty())
            n += group.subGroups.size();
        else if (hasPositions(group))
            ++n;
    return n;
}
} // namespace

void FilesDockWidget::addSensorItems(QTreeWidgetItem* fileItem, File* file)
{
    for (const QString& name : file->sensorNames) {
        auto* sensorItem = new QTreeWidgetItem(fileItem, {name});
        const Settings* settings = file->sensorSettings(name);
        const DataContainer* data = file->sensorData(name);
        if (!settings || !data)
            continue;
        const QVector<SeriesGroup> groups = SeriesPath::groups(settings, data);
        const QStringList positions = data->positionsStringList();
        // The items that list positions, in the order a position's items are created.
        QList<QTreeWidgetItem*> positioned;
        QList<QTreeWidgetItem*> groupItems;
        for (const SeriesGroup& group : groups) {
            auto* groupItem = new QTreeWidgetItem(sensorItem, {group.label});
            groupItems << groupItem;
            if (!group.subGroups.isEmpty()) {
                for (const SeriesSubGroup& subGroup : group.subGroups)
                    positioned << new QTreeWidgetItem(groupItem, {subGroup.label});
            } else if (hasPositions(group)) {
                positioned << groupItem;
            }
        }
        // The deepest position first, as the sensor is drawn from the outside in.
        for (int p = positions.size() - 1; p >= 0; --p)
            for (QTreeWidgetItem* parent : positioned)
                m_positionItems << new QTreeWidgetItem(parent, {positions.at(p)});
        for (int g = 0; g < groups.size(); ++g)
            if (groups.at(g).subGroups.isEmpty())
                for (const SeriesLeaf& leaf : groups.at(g).leaves)
                    if (!isPositionLeaf(leaf))
                        new QTreeWidgetItem(groupItems.at(g), {leaf.label});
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
    // In place, so that expansion, selection and the filter stay as the user left them.
    // Up and Down move file items without a rebuild: the items are taken in
    // the tree's order of files, which is the order the labels are walked in.
    std::stable_sort(m_positionItems.begin(), m_positionItems.end(),
                     [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
                         return m_treeWidget->indexOfTopLevelItem(fileItemOf(a)) <
                                m_treeWidget->indexOfTopLevelItem(fileItemOf(b));
                     });
    QList<QPair<int, QStringList>> sensors; // items per position, labels
    int needed = 0;
    for (int t = 0; t < m_treeWidget->topLevelItemCount(); ++t) {
        File* file = m_files->file(filePathOf(m_treeWidget->topLevelItem(t)));
        if (!file)
            continue;
        for (const QString& name : file->sensorNames) {
            const Settings* settings = file->sensorSettings(name);
            const DataContainer* data = file->sensorData(name);
            if (!settings || !data)
                continue;
            const int perPosition = positionItemsPerPosition(SeriesPath::groups(settings, data));
            const QStringList positions = perPosition > 0 ? data->positionsStringList() : QStringList();
            sensors.append({perPosition, positions});
            needed += perPosition * positions.size();
        }
    }
    // A sensor that changed its kind or number of positions no longer fits the
    // items of the last rebuild, nor does a tree that misses a file: only a
    // rebuild can show them.
    if (needed != m_positionItems.size() || m_treeWidget->topLevelItemCount() != m_files->files.size()) {
        const QSignalBlocker blocker(this);
        updateGui();
        return;
    }
    int index = 0;
    for (const auto& sensor : sensors)
        for (int p = sensor.second.size() - 1; p >= 0; --p)
            for (int k = 0; k < sensor.first; ++k)
                m_positionItems.at(index++)->setText(0, sensor.second.at(p));
}

void FilesDockWidget::preferencesUnitsChanged()
{
    // The group labels carry the unit texts; a rebuild is no change of selection.
    const QSignalBlocker blocker(this);
    updateGui();
}

void FilesDockWidget::clear()
{
    m_treeWidget->clear();
    m_positionItems.clear();
    m_addPushButton->setEnabled(true);
    m_removePushButton->setEnabled(false);
    m_settingsPushButton->setEnabled(false);
}

QString FilesDockWidget::itemPath(QTreeWidgetItem* item) const
{
    return FilesTreeWidget::itemPath(item);
}

int FilesDockWidget::selectedItemCount() const
{
    return m_treeWidget->selectedItems().size();
}

QTreeWidgetItem* FilesDockWidget::fileItemOf(QTreeWidgetItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QString FilesDockWidget::filePathOf(const QTreeWidgetItem* fileItem)
{
    return fileItem ? fileItem->toolTip(0).split('\n', Qt::KeepEmptyParts).first() : QString();
}

QTreeWidgetItem* FilesDockWidget::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_treeWidget->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

File* FilesDockWidget::selectedFile() const
{
    QTreeWidgetItem* item = selectedItem();
    // Only a data file's own item names a file.
    return item && !item->parent() ? m_files->file(filePathOf(item)) : nullptr;
}

QStringList FilesDockWidget::selectionPath(QTreeWidgetItem* item)
{
    QStringList path;
    for (; item->parent(); item = item->parent())
        path.prepend(item->text(0));
    path.prepend(filePathOf(item));
    return path;
}

void FilesDockWidget::selectAndReport(QTreeWidgetItem* item)
{
    m_treeWidget->clearSelection();
    item->setSelected(true);
    m_treeWidget->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    m_treeWidget->scrollToItem(item);
    itemSelectionChanged();
}

void FilesDockWidget::updateButtons()
{
    for (QPushButton* button : {m_renamePushButton, m_removePushButton, m_settingsPushButton, m_upPushButton,
                                m_downPushButton, m_dataFilePushButton})
        button->setEnabled(false);
    QTreeWidgetItem* item = selectedItem();
    if (!item || item->parent())
        return;
    m_removePushButton->setEnabled(true);
    m_renamePushButton->setEnabled(true);
    m_dataFilePushButton->setEnabled(true);
    // The tree shows the list's order only while nothing is filtered out.
    m_upPushButton->setEnabled(m_filterLineEdit->text().isEmpty());
    m_downPushButton->setEnabled(m_filterLineEdit->text().isEmpty());
    m_settingsPushButton->setEnabled(DataFilePath::hasSuffix(filePathOf(item), DataFilePath::Suffix::Txt));
}

void FilesDockWidget::itemSelectionChanged()
{
    updateButtons();
    const QList<QTreeWidgetItem*> selected = m_treeWidget->selectedItems();
    if (selected.size() == 1) {
        const QStringList path = selectionPath(selected.first());
        m_files->selectedItemPath = path;
        emit singleItemSelected(path);
    } else if (selected.isEmpty()) {
        m_files->selectedItemPath.clear();
        emit noItemSelected();
    } else {
        emit multipleItemsSelected();
    }
    // The selection is written with the project, but choosing what to look
    // at changes no data: it never asks for a save by itself.
}

void FilesDockWidget::selectFirstItemOfFile(QString fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    const QString baseName = QFileInfo(fileName).fileName().section('.', 0, 0);
    for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_treeWidget->topLevelItem(i);
        if (item->text(0).startsWith(baseName, Qt::CaseInsensitive)) {
            // Current only: the selection, and so what the windows show, stays.
            m_treeWidget->setCurrentItem(item->childCount() > 0 ? item->child(0) : nullptr, 0,
                                         QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void FilesDockWidget::selectItem(QStringList path)
{
    if (path.isEmpty())
        return;
    QTreeWidgetItem* anchor = nullptr;
    for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i)
        if (filePathOf(m_treeWidget->topLevelItem(i)) == path.first())
            anchor = m_treeWidget->topLevelItem(i);
    for (int k = 1; k < path.size() && anchor; ++k) {
        anchor->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < anchor->childCount(); ++c)
            if (anchor->child(c)->text(0) == path.at(k))
                next = anchor->child(c);
        anchor = next;
    }
    // A path that leads nowhere changes and reports nothing: the tree keeps
    // highlighting what the windows show.
    if (!anchor)
        return;
    if (!anchor->parent())
        anchor->setExpanded(true);
    selectAndReport(anchor);
}

bool FilesDockWidget::sapFlowSensorKinds(QList<int>* kinds, QStringList* names) const
{
    for (QTreeWidgetItem* item : m_treeWidget->selectedItems()) {
        const QStringList parts = itemPath(item).split('@', Qt::KeepEmptyParts);
        if (parts.size() != 2)
            return false;
        File* file = m_files->file(parts.at(1));
        if (!file || file->fileKind != DataFileKind::Instrument || !file->sensorNames.contains(parts.at(0)))
            return false;
        const Settings* settings = file->sensorSettings(parts.at(0));
        *kinds << (settings ? settings->sensorKind : -1);
        *names << parts.at(0);
    }
    return true;
}

bool FilesDockWidget::areMultipleItemsSapFlowSensors() const
{
    QList<int> kinds;
    QStringList names;
    return sapFlowSensorKinds(&kinds, &names);
}

bool FilesDockWidget::areMultipleItemsRawTemperaturesSapFlowSensors() const
{
    QList<int> kinds;
    QStringList names;
    return sapFlowSensorKinds(&kinds, &names) && kinds.count(SensorKind::HrmRawTemperatures) == kinds.size();
}

bool FilesDockWidget::areMultipleItemsHFDSapFlowSensors() const
{
    QList<int> kinds;
    QStringList names;
    return sapFlowSensorKinds(&kinds, &names) && kinds.count(SensorKind::Hfd) == kinds.size();
}

bool FilesDockWidget::areMultipleItemsIdenticalSapFlowSensors() const
{
    QList<int> kinds;
    QStringList names;
    if (!sapFlowSensorKinds(&kinds, &names))
        return false;
    if (kinds.isEmpty())
        return true;
    // One sensor of one kind found in several data files; a sensor without settings has no kind.
    return kinds.first() >= 0 && kinds.count(kinds.first()) == kinds.size() &&
           names.count(names.first()) == names.size();
}
