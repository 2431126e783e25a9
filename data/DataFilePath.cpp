#include "DataFilePath.h"

#include <QFile>
#include <QFileInfo>

DataFilePath::Suffix DataFilePath::suffix(const QString& path)
{
    // Separators of both systems: a project written on Windows names its files with "\".
    const int nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return Suffix::Other;
    const QStringView own = QStringView(path).mid(dot + 1);
    if (own.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Suffix::Csv;
    if (own.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0)
        return Suffix::Bin;
    if (own.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return Suffix::Txt;
    return Suffix::Other;
}

bool DataFilePath::isSpecial(const QString& path)
{
    // QFileInfo follows links and tells a regular file from the rest
    // without opening anything.
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

QString DataFilePath::notRegularText()
{
    return QStringLiteral("Not a regular file (a folder, a device, a pipe or a socket holds no data)");
}

bool DataFilePath::openRegular(QFile* file, QString* error)
{
    if (isSpecial(file->fileName())) {
        *error = notRegularText();
        return false;
    }
    if (!file->open(QIODevice::ReadOnly)) {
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
