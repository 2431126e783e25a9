#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool RegularFile::isSpecial(const QString& path)
{
    // QFileInfo follows links and tells a regular file from the rest
    // without opening anything.
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

QString RegularFile::notRegularText()
{
    return QStringLiteral("Not a regular file (a folder, a device, a pipe or a socket holds no data)");
}

bool RegularFile::open(QFile* file, QString* error, QIODevice::OpenMode mode)
{
    return openRegular(file, error, mode | QIODevice::ReadOnly);
}

bool RegularFile::openForWriting(QSaveFile* file, QString* error, QIODevice::OpenMode mode)
{
    // Only looked at: a QSaveFile opens a new file of its own beside the
    // path (it never falls back to writing the path directly unless told
    // to), so a pipe put there after this look holds nothing up.
    if (isSpecial(file->fileName())) {
        *error = notRegularText();
        return false;
    }
    if (!file->open(mode | QIODevice::WriteOnly)) {
        *error = file->errorString();
        return false;
    }
    return true;
}

bool RegularFile::commit(QSaveFile* file, QString* error, bool written)
{
    // Flushed here: QSaveFile::commit() closes with a flush whose failure it
    // does not heed, and would put a cut file over the old one.
    if (written && file->flush() && file->error() == QFileDevice::NoError) {
        // Looked at again: what took the file's place while it was written
        // (a pipe, a folder) is not replaced.
        if (isSpecial(file->fileName())) {
            file->cancelWriting();
            *error = notRegularText();
            return false;
        }
        if (file->commit())
            return true;
    }
    // A write that stopped part-way (the disk filled in the middle of it)
    // names no reason; writing the rest meets the refusal itself.
    if (file->error() != QFileDevice::NoError && file->bytesToWrite() > 0)
        file->flush();
    *error = file->errorString();
    file->cancelWriting();
    return false;
}

bool RegularFile::openRegular(QFileDevice* file, QString* error, QIODevice::OpenMode mode)
{
    if (isSpecial(file->fileName())) {
        *error = notRegularText();
        return false;
    }
    if (!file->open(mode)) {
        *error = file->errorString();
        return false;
    }
    // The path may have been replaced between the look and the open.
    if (file->isSequential()) {
        file->close();
        *error = notRegularText();
        return false;
    }
    return true;
}
