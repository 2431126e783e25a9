#pragma once

#include "ValueFields.h"

#include <QDateTime>
#include <QStringList>
#include <QStringView>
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
    // The value of a cell, by the decimal separator the settings choose: NaN
    // where it is missing or holds no number (a 0 there would be drawn as a
    // reading). With a decimal comma, points may only group the digits.
    static ValueFields::Value cellValue(QStringView cell, bool separatorPoint);
};
