#pragma once

#include <QString>

// What a data file's path tells before anything is read. The reader is chosen
// by the file name's own last suffix, in any case: a folder named
// "downloads.csv" or "site.CSV.backup" says nothing about the files in it.
// Only a regular file is ever opened (see RegularFile), and every road that
// meets something else says so with the load's own message.
class DataFilePath
{
public:
    enum class Suffix { Other, Csv, Bin, Txt };

    static Suffix suffix(const QString& path);
    static bool hasSuffix(const QString& path, Suffix suffix) { return DataFilePath::suffix(path) == suffix; }

    // The load's message for a data file that cannot be opened.
    static QString unopenedText(const QString& path, const QString& error);
    // True, after the load's message, when something other than a regular
    // file is at `path`; nothing is opened.
    static bool refuseNotRegular(const QString& path);
};
