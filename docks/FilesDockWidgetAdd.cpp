// Adding data files to the project, by the Add button or by a drop on the tree.
#include "FilesDockWidget.h"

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
    addFiles(paths);
    m_addFilesFolder = QFileInfo(paths.first()).absolutePath();
    emit updateVisualizeRequired();
}

void FilesDockWidget::addFiles(QStringList fileNames)
{
    if (fileNames.isEmpty())
        return;
    for (const QString& path : fileNames)
        addFile(path);
    updateGui();
    selectFirstItemOfFile(fileNames.first());
    emit saveRequired();
}

bool FilesDockWidget::addFile(const QString& path)
{
    if (m_files->exists(path))
        return false;
    if (path.endsWith(".bin", Qt::CaseInsensitive)) {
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
    if (path.endsWith(".txt", Qt::CaseInsensitive)) {
        file->fileKind = DataFileKind::NonQelt;
        FileNonQeltDialog dialog(this, file);
        if (dialog.exec() != QDialog::Accepted) {
            m_files->remove(path);
            return false;
        }
    }
    // A file whose reading fails stays in the project, uncalculated; the readers said why.
    if (!file->load() || !file->loadNonQelt())
        return true;
    file->calculate();
    return true;
}
