#include "RegularFile.h"

#include "OutputFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

QString RegularFile::cutShortText()
{
    return QCoreApplication::translate("RegularFile", "The file was cut short while it was read");
}

bool RegularFile::open(QFile* file, QString* error, QIODevice::OpenMode mode)
{
    return openRegular(file, error, mode | QIODevice::ReadOnly);
}

bool RegularFile::openForWriting(OutputFile* file, QString* error, QIODevice::OpenMode mode)
{
    // Looked at first: the path itself is opened only where the folder takes
    // no file beside it, and a pipe there would hold the open until
    // something read it.
    if (isSpecial(file->fileName())) {
        *error = notRegularText();
        return false;
    }
    if (!file->open(mode | QIODevice::WriteOnly)) {
        *error = file->errorString();
        return false;
    }
    // Written in place, the path may have been replaced between the look and
    // the open; nothing is written into what is no regular file.
    if (file->isSequential()) {
        file->cancelWriting();
        *error = notRegularText();
        return false;
    }
    return true;
}

bool RegularFile::commit(OutputFile* file, QString* error, bool written)
{
    // Flushed here: QSaveFile::commit() closes with a flush whose failure it
    // does not heed, and would put a cut file over the old one.
    if (written && file->flush() && file->error() == QFileDevice::NoError) {
        // Looked at again: what took the file's place while it was written
        // (a pipe, a folder) is not replaced.
        if (isSpecial(file->fileName())) {
            *error = notRegularText();
            discard(file, error);
            return false;
        }
        if (file->commit())
            return true;
    }
    // A write that stopped part-way (the disk filled in the middle of it)
    // names no reason; writing the rest meets the refusal itself.
    if (file->error() != QFileDevice::NoError && file->bytesToWrite() > 0)
        file->flush();
    // The writer's own verdict without a refusal of the file: no system
    // reason to give, and never "Unknown error".
    *error = file->error() != QFileDevice::NoError
                 ? file->errorString()
                 : QCoreApplication::translate("RegularFile", "The file could not be written whole");
    discard(file, error);
    return false;
}

void RegularFile::discard(OutputFile* file, QString* reason)
{
    if (file->isOpen()) {
        file->cancelWriting();
        file->commit();
    }
    if (file->leftIncomplete())
        *reason += QCoreApplication::translate(
            "RegularFile", ".\nThe file is now incomplete: what it held before could not be written back");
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
