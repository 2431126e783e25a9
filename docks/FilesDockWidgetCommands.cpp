// The Files window's commands on the selected data file (remove, rename, open,
// import settings, up and down), the Quick View button and the tree filter.
#include "FilesDockWidget.h"

#include "DataFilePath.h"
#include "File.h"
#include "FileNonQeltDialog.h"
#include "Files.h"
#include "FilesTreeWidget.h"
#include "Platform.h"
#include "Prompts.h"
#include "Settings.h"

#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QSet>

namespace
{
const char* const RenameProblem = QT_TRANSLATE_NOOP("FilesDockWidget", "Problem renaming file");

// A name typed for a data file must name a file in the file's own folder.
bool isPlainFileName(const QString& name)
{
    return !name.contains('/') && !name.contains('\\') && !name.contains("..") && name != ".";
}

} // namespace

void FilesDockWidget::removePushButtonClicked()
{
    // The file of the one selected item, whichever item the keyboard made
    // current: the user removes what the tree highlights and the windows show.
    QTreeWidgetItem* fileItem = fileItemOf(selectedItem());
    if (!fileItem)
        return;
    if (Prompts::instance()->question(
            tr("Remove file"), tr("Are you sure you want to remove the selected file from your project?"),
            Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes)
        return;
    const QString path = filePathOf(fileItem);
    for (int i = m_positionItems.size() - 1; i >= 0; --i)
        if (fileItemOf(m_positionItems.at(i)) == fileItem)
            m_positionItems.removeAt(i);
    delete m_treeWidget->takeTopLevelItem(m_treeWidget->indexOfTopLevelItem(fileItem));
    // Out of the list first, so the windows see the project without it, and
    // freed only once they have let go of its sensors.
    File* file = m_files->take(path);
    m_treeWidget->clearSelection();
    itemSelectionChanged();
    delete file;
    emit updateVisualizeRequired();
    emit saveRequired();
}

void FilesDockWidget::renamePushButtonClicked()
{
    QTreeWidgetItem* fileItem = fileItemOf(selectedItem());
    if (!fileItem)
        return;
    const QString oldPath = filePathOf(fileItem);
    const QFileInfo oldInfo(oldPath);
    const QString oldName = oldInfo.fileName();
    bool ok = false;
    const QString name = Prompts::instance()->text(tr("New file name"), tr("New name (without extension):"),
                                                   oldName.section('.', 0, 0), &ok);
    if (!ok || name.isEmpty())
        return;
    if (!isPlainFileName(name)) {
        Prompts::instance()->critical(tr(RenameProblem),
                                      tr("The new name cannot hold a folder separator or \"..\"."));
        return;
    }
    const QString suffix = oldName.contains('.') ? "." + oldName.section('.', 1) : QString();
    const QString newPath = oldInfo.absolutePath() + "/" + name + suffix;
    if (QFileInfo::exists(newPath)) {
        Prompts::instance()->critical(tr(RenameProblem), tr("Could not rename the file, it already exists."));
        return;
    }
    if (!QFile::rename(oldPath, newPath)) {
        Prompts::instance()->critical(tr(RenameProblem), tr("There was a problem renaming the file."));
        return;
    }
    File* file = m_files->file(oldPath);
    if (!file)
        return;
    file->fileName = newPath;
    m_files->fileMoved(oldPath, newPath);
    updateGui();
    emit fileRenamed(oldPath, newPath);
    emit updateVisualizeRequired();
    emit saveRequired();
}

void FilesDockWidget::dataFilePushButtonClicked()
{
    QTreeWidgetItem* fileItem = fileItemOf(selectedItem());
    if (!fileItem)
        return;
    const QString path = filePathOf(fileItem);
    // A pipe would hold the viewer, a device fill it for ever: refused as the load refuses them.
    if (DataFilePath::refuseNotRegular(path))
        return;
    // The desktop's own viewer; no command line is ever built from a path.
    Platform::instance()->showDataFile(path);
}

void FilesDockWidget::settingsPushButtonClicked()
{
    File* file = selectedFile();
    if (!file)
        return;
    FileNonQeltDialog dialog(this, file);
    // The dialog edits the settings while the user works; Cancel puts them back.
    const FileNonQeltSettings before = file->nonQeltSettings;
    if (dialog.exec() == QDialog::Accepted) {
        file->loadNonQelt();
        updateGui();
        emit saveRequired();
    } else {
        file->nonQeltSettings = before;
    }
}

void FilesDockWidget::upPushButtonClicked()
{
    moveSelectedFile(true);
}

void FilesDockWidget::downPushButtonClicked()
{
    moveSelectedFile(false);
}

void FilesDockWidget::moveSelectedFile(bool up)
{
    File* file = selectedFile();
    if (!file)
        return;
    const QString path = file->fileName;
    const int from = m_files->index(path);
    if (from < 0)
        return;
    if (up)
        m_files->moveUp(from);
    else
        m_files->moveDown(from);
    const int to = m_files->index(path);
    if (to < 0)
        return;
    // Taking an item out of the tree deselects it: the selection is put back
    // as it was, so the moved file stays what the windows show.
    const QList<QTreeWidgetItem*> selected = m_treeWidget->selectedItems();
    QTreeWidgetItem* item = m_treeWidget->takeTopLevelItem(from);
    if (!item)
        return;
    m_treeWidget->insertTopLevelItem(to, item);
    for (QTreeWidgetItem* s : selected)
        s->setSelected(true);
    m_treeWidget->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setExpanded(true);
    emit saveRequired();
}

void FilesDockWidget::quickViewGraphClosed()
{
    m_quickViewPushButton->setChecked(false);
}

void FilesDockWidget::filterTextEdited(QString)
{
    // One rebuild, a second after the last keystroke.
    m_filterTimer.stop();
    m_filterTimer.start(1000);
}

void FilesDockWidget::filterTimeout()
{
    const QString text = m_filterLineEdit->text();
    if (!m_filterHistory.contains(text)) {
        m_filterHistory.append(text);
        m_filterCompleter = new QCompleter(m_filterHistory, this);
        m_filterLineEdit->setCompleter(m_filterCompleter);
    }
    updateGui();
}

namespace
{
// Marks the items to show: those whose text matches, with everything above
// and below them. Returns whether the item or one below it matches.
bool markShown(QTreeWidgetItem* item, const QRegExp& pattern, bool aboveMatches,
               QSet<QTreeWidgetItem*>* shown)
{
    const bool matches = pattern.exactMatch(item->text(0));
    bool belowMatches = false;
    for (int i = 0; i < item->childCount(); ++i)
        belowMatches |= markShown(item->child(i), pattern, aboveMatches || matches, shown);
    if (aboveMatches || matches || belowMatches)
        shown->insert(item);
    return matches || belowMatches;
}

// Hides the top-most item of every branch without a match; what lies below
// a hidden item is hidden with it, so each branch costs one change.
void applyShown(QTreeWidgetItem* item, const QSet<QTreeWidgetItem*>& shown)
{
    const bool show = shown.contains(item);
    if (item->isHidden() == show)
        item->setHidden(!show);
    if (show)
        for (int i = 0; i < item->childCount(); ++i)
            applyShown(item->child(i), shown);
}
} // namespace

void FilesDockWidget::filter()
{
    const QString text = m_filterLineEdit->text();
    if (text.isEmpty())
        return;
    // The tree's own wildcard matching: the whole text, any case.
    const QRegExp pattern("*" + text + "*", Qt::CaseInsensitive, QRegExp::Wildcard);
    QSet<QTreeWidgetItem*> shown;
    for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i)
        markShown(m_treeWidget->topLevelItem(i), pattern, false, &shown);
    for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i)
        applyShown(m_treeWidget->topLevelItem(i), shown);
}

void FilesDockWidget::filterShowItemParents(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setHidden(false);
}

void FilesDockWidget::filterShowItemChildren(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setHidden(false);
        filterShowItemChildren(item->child(i));
    }
}
