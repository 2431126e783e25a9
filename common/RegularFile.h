#pragma once

#include <QIODevice>
#include <QString>

class QFile;
class QFileDevice;
class OutputFile;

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
    // Every output is written beside its path and replaces what stands there
    // only once it is whole, so a failed write (a full disk) leaves the old
    // file as it was. Opens `file` for writing when nothing or a regular file
    // is at its path; otherwise false with `error` set, before anything is
    // written. The path itself is opened only where its folder takes no file
    // beside it (see OutputFile), and only after it was seen to be a regular
    // file; whatever takes its place later is never opened.
    static bool openForWriting(OutputFile* file, QString* error, QIODevice::OpenMode mode = {});
    // Puts what was written in place of the file at `file`'s path, when
    // `written` (the writer's own verdict), every byte reached the disk and
    // the path still holds nothing or a regular file. Otherwise the path is
    // left as it was, what was written is dropped, and `error` says why.
    static bool commit(OutputFile* file, QString* error, bool written = true);
    // Drops what was written to `file` and leaves the old file, when the
    // writer gives up (an input failed, the user cancelled). Written in
    // place, the old bytes are written back; where they cannot be, `reason`
    // (the failure the caller shows) says that the file is now incomplete.
    static void discard(OutputFile* file, QString* reason);
    static QString notRegularText();
    // The reason given for a file that gave fewer bytes than it held when
    // it was opened: something cut it short while it was read.
    static QString cutShortText();

private:
    static bool openRegular(QFileDevice* file, QString* error, QIODevice::OpenMode mode);
};
