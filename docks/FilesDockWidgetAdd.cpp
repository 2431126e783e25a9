// Adding data files to the project, by the Add button or by a drop on the tree.
#include "FilesDockWidget.h"

#include "DataFilePath.h"
#include "File.h"
#include "FileNonQeltDialog.h"
#include "FileSplitBinaryDialog.h"
#include "Files.h"
#include "Prompts.h"

#include <QFileInfo>

void FilesDockWidget::addPushButtonClicked()
{
    const QStringList paths = Prompts::instance()->openFileNames(tr("Add data files"), m_addFilesFolder,
                                                                 tr("Data files (*.csv *.txt *.bin)"));
    if (paths.isEmpty())
        return;
    m_addFilesFolder = QFileInfo(paths.first()).absolutePath();
    addFiles(paths);
}

void FilesDockWidget::addFiles(QStringList fileNames)
{
    if (fileNames.isEmpty())
        return;
    bool added = false;
    for (const QString& path : fileNames)
        added = addFile(path) || added;
    updateGui();
    // The first chosen file the project holds becomes the selection, so that
    // every window shows the sensor the tree highlights.
    for (const QString& path : fileNames) {
        if (!m_files->exists(path))
            continue;
        for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_treeWidget->topLevelItem(i);
            if (filePathOf(item) == path) {
                selectAndReport(item->childCount() > 0 ? item->child(0) : item);
                break;
            }
        }
        break;
    }
    // A file refused or not taken (a cancelled split or import) leaves the
    // project as it was, and so unmodified.
    if (!added)
        return;
    // Graphs may hold curves of a file that has just come (back) into the project.
    emit updateVisualizeRequired();
    emit saveRequired();
}

bool FilesDockWidget::addFile(const QString& path)
{
    if (m_files->exists(path))
        return false;
    const DataFilePath::Suffix suffix = DataFilePath::suffix(path);
    if (suffix == DataFilePath::Suffix::Other) {
        // Nothing would read it: a binary file without ".bin" would stay as an empty entry.
        Prompts::instance()->critical(
            tr("Problem loading data file"),
            tr("Not a data file:\n%1\nData files end in .csv, .bin or .txt.").arg(path));
        return false;
    }
    // Refused before any question about it, as its load would refuse it.
    if (DataFilePath::refuseNotRegular(path))
        return false;
    if (suffix == DataFilePath::Suffix::Bin) {
        const Prompts::Button answer = Prompts::instance()->choice(
            tr("Add data file"), tr("You are about to load a binary raw temperatures file."),
            tr("Do you want to load the entire file or split it in smaller pieces?"),
            {{Prompts::Yes, tr("Load")}, {Prompts::No, tr("Split")}},
            Prompts::Yes | Prompts::No | Prompts::Cancel, Prompts::Yes);
        if (answer == Prompts::No) {
            // The parts are added by the user, one by one; the whole file is not.
            FileSplitBinaryDialog dialog(this, path);
            dialog.exec();
            return false;
        }
        if (answer != Prompts::Yes)
            return false;
    }
    File* file = m_files->add(path);
    if (!file)
        return false;
    if (suffix == DataFilePath::Suffix::Txt) {
        file->fileKind = DataFileKind::NonQelt;
        FileNonQeltDialog dialog(this, file);
        if (dialog.exec() != QDialog::Accepted) {
            m_files->remove(path);
            return false;
        }
    }
    // A file that cannot be read is not kept: the readers said why, and an
    // entry without data would only be mistaken for one. (A file of a project
    // being opened stays, since the project holds its settings.)
    if (!file->load() || !file->loadNonQelt()) {
        m_files->files.removeOne(file);
        delete file;
        return false;
    }
    file->calculate();
    return true;
}
