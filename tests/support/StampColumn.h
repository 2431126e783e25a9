#pragma once

#include "File.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Sets `file` up as another logger's text file whose first column holds each
// row's date and time in the given formats, as a user sets one up before
// loading it.
inline void readStampsFromFirstColumn(File& file, const QString& dateFormat, const QString& timeFormat)
{
    file.fileKind = DataFileKind::NonQelt;
    file.nonQeltSettings.dateTimeDateColumn = 1;
    file.nonQeltSettings.dateTimeTimeColumn = 1;
    file.nonQeltSettings.dateTimeDateFormat = dateFormat;
    file.nonQeltSettings.dateTimeTimeFormat = timeFormat;
}

// Writes another logger's text file at `path`: a title row, then one row a
// stamp with the value 1 after `delimiter`, in UTF-8 (ASCII stamps are
// Latin-1 alike).
inline bool writeStampRows(const QString& path, const QStringList& stamps,
                           QChar delimiter = QLatin1Char('\t'))
{
    const QString end = delimiter + QStringLiteral("1\n");
    const QByteArray text =
        (QStringLiteral("Time") + delimiter + "Value\n" + stamps.join(end) + end).toUtf8();
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) >= 0 && out.flush();
}
