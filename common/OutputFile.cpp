#include "OutputFile.h"

OutputFile::OutputFile(const QString& name) : QSaveFile(name) {}

OutputFile::~OutputFile()
{
    if (isOpen()) {
        cancelWriting();
        commit();
    }
}

bool OutputFile::open(OpenMode mode)
{
    // Only taken when the folder refuses the file beside the path.
    setDirectWriteFallback(true);
    return QSaveFile::open(mode);
}

qint64 OutputFile::writeData(const char* data, qint64 len)
{
    qint64 done = 0;
    while (done < len) {
        const qint64 n = QSaveFile::writeData(data + done, len - done);
        if (n <= 0)
            break;
        done += n;
    }
    // A flush of the buffer that stopped part-way names no reason either;
    // writing what is left of it meets the refusal.
    if (done < len && error() != NoError && bytesToWrite() > 0)
        flush();
    return done > 0 || len == 0 ? done : -1;
}
