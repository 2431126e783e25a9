#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVector>

class File;
class FileNonQeltSettings;

// Reads another logger's delimited text file with the file's import
// settings: its time stamps, seconds, column titles and value columns, and
// the preview the import dialog shows.
class NonQeltTextReader
{
public:
    static bool load(File* file);
    static QVector<QStringList> preview(File* file);

    // The cells of one line: quotes removed, split at any of the chosen
    // delimiter characters (taken literally); no delimiter chosen keeps the
    // line one cell. Empty cells are kept.
    static QStringList cells(const QString& line, const FileNonQeltSettings& settings);
};
