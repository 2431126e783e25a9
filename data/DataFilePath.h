#pragma once

#include <QString>

class QFile;

// What a data file's path tells before anything is read. The reader is chosen
// by the file name's own last suffix, in any case: a folder named
// "downloads.csv" or "site.CSV.backup" says nothing about the files in it.
// Only a regular file is ever opened: a device, pipe or socket could be read
// forever or block the open itself, and a folder holds no data.
class DataFilePath
{
public:
    enum class Suffix { Other, Csv, Bin, Txt };

    static Suffix suffix(const QString& path);
    static bool hasSuffix(const QString& path, Suffix suffix) { return DataFilePath::suffix(path) == suffix; }

    // Something other than a regular file is at `path`: a folder, a device,
    // a pipe or a socket (links followed). False when nothing is there.
    static bool isSpecial(const QString& path);
    // Opens `file` for reading when it is a regular file; otherwise false with
    // `error` set, without opening it.
    static bool openRegular(QFile* file, QString* error);
    static QString notRegularText();
};
