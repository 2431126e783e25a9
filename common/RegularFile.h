#pragma once

#include <QIODevice>
#include <QString>

class QFile;
class QFileDevice;

// Only a regular file is ever opened from a path that a user, a project or a
// drop names: a device could be read forever, a pipe blocks the open until
// something writes into it, and a folder holds no text to read. Written
// alike: a pipe chosen as an output would hold the program until something
// read it, and a device would swallow or refuse what is written.
class RegularFile
{
public:
    // Something other than a regular file is at `path`: a folder, a device,
    // a pipe or a socket (links followed). False when nothing is there.
    static bool isSpecial(const QString& path);
    // Opens `file` for reading when it is a regular file; otherwise false with
    // `error` set, without opening it.
    static bool open(QFile* file, QString* error, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    // Opens `file` (a QFile, or a QSaveFile that writes aside and replaces
    // the path on commit) for writing when nothing or a regular file is at
    // its path; otherwise false with `error` set, before anything is opened
    // or written.
    static bool openForWriting(QFileDevice* file, QString* error, QIODevice::OpenMode mode);
    static QString notRegularText();

private:
    static bool openRegular(QFileDevice* file, QString* error, QIODevice::OpenMode mode);
};
