#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// Only a regular file is ever opened from a path that a user, a project or a
// drop names: a device could be read forever, a pipe blocks the open until
// something writes into it, and a folder holds no text to read.
class RegularFile
{
public:
    // Something other than a regular file is at `path`: a folder, a device,
    // a pipe or a socket (links followed). False when nothing is there.
    static bool isSpecial(const QString& path);
    // Opens `file` for reading when it is a regular file; otherwise false with
    // `error` set, without opening it.
    static bool open(QFile* file, QString* error, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    static QString notRegularText();
};
