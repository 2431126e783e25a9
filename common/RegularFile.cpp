#include "RegularFile.h"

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

bool RegularFile::open(QFile* file, QString* error, QIODevice::OpenMode mode)
{
    return openRegular(file, error, mode | QIODevice::ReadOnly);
}

bool RegularFile::openForWriting(QFileDevice* file, QString* error, QIODevice::OpenMode mode)
{
    return openRegular(file, error, mode | QIODevice::WriteOnly);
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
