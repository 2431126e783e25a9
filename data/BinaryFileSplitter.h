#pragma once

#include <QString>

#include <functional>

// Cuts a binary raw-temperature file (".bin") into consecutive parts of about
// a chosen number of mebibytes, each beginning at a real block start, so
// that every part is itself a file the reader takes. It works in constant
// memory whatever the size of the file, writes the parts beside it and never
// writes an empty part.
class BinaryFileSplitter
{
public:
    enum class Status {
        Done,       // partsWritten() parts were written
        NotNeeded,  // the file is not larger than one part
        Missing,    // the input does not exist
        Unopenable, // the input cannot be read
        Invalid,    // the input does not begin with a block start token
        SeekFailed,
        OutputFailed, // a part cannot be created (failedPath())
        WriteFailed,  // a part could not be written whole (failedPath(), errorString())
        ReadFailed,   // the input failed or was cut short while a part was
                      // copied; that part is not written (errorString())
    };

    static constexpr qint64 Unit = 1048576;

    explicit BinaryFileSplitter(const QString& path);

    // Number of parts of `partSize` units a file of `size` bytes is cut into:
    // its size divided by the part size, rounded up, so that a file even a
    // little larger than one part is split and no part but the last grows
    // past the part size by more than the block its cut falls in.
    static int partCount(qint64 size, int partSize);
    // The same for parts of `partBytes` bytes.
    static int partCountInBytes(qint64 size, qint64 partBytes);
    // Part k (from 1) of a file: in the file's folder, its name without the
    // ".bin" suffix, "_part", k and ".bin".
    static QString partPath(const QString& path, int k);

    // Splits into parts of `partSize` units. `progress` is told the number of
    // each part before it is written and the planned number of parts.
    Status split(int partSize, const std::function<void(int part, int parts)>& progress = {});
    // The same with the part size in bytes, so that small files can be cut
    // as large ones are (the fuzz target does).
    Status splitInBytes(qint64 partBytes, const std::function<void(int part, int parts)>& progress = {});

    int partsWritten() const { return m_partsWritten; }
    QString failedPath() const { return m_failedPath; }
    QString errorString() const { return m_errorString; }

private:
    QString m_path;
    int m_partsWritten = 0;
    QString m_failedPath;
    QString m_errorString;
};
