/*
 * Classifies a data file by the suffix in its path text alone, and turns away a path that holds
 * something other than a regular file with a message box, before any open.
 */
#include "DataFilePath.h"

#include "Prompts.h"
#include "RegularFile.h"

DataFilePath::Suffix DataFilePath::suffix(const QString& path)
{
    // Separators of both systems: a project written on Windows names its files with "\".
    const int nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the name belongs to a folder: in "downloads.csv/log" the dot is at 9 and the
    // name starts at 14. A path without a dot gives -1, below any start.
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

QString DataFilePath::unopenedText(const QString& path, const QString& error)
{
    return "Unable to open:\n" + path + "\nError: " + error;
}

bool DataFilePath::refuseNotRegular(const QString& path)
{
    if (!RegularFile::isSpecial(path))
        return false;
    Prompts::instance()->critical(QStringLiteral("Problem loading data file"),
                                  unopenedText(path, RegularFile::notRegularText()));
    return true;
}
