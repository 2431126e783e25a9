#include "OutputFile.h"

#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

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
    m_kept.clear();
    m_keptWhole = false;
    m_inPlace = false;
    m_incomplete = false;
    m_cancelled = false;
    setDirectWriteFallback(false);
    if (QSaveFile::open(mode))
        return true;
    // The folder refused the file beside the path. Written in place, the
    // file is emptied as it is opened: its bytes are read before.
    if (error() != OpenError || !QFileInfo(fileName()).isFile())
        return false;
    m_keptWhole = keepOldBytes();
    setDirectWriteFallback(true);
    if (!QSaveFile::open(mode)) {
        m_kept.clear();
        return false;
    }
    struct stat opened;
    m_inPlace = fstat(handle(), &opened) == 0 && S_ISREG(opened.st_mode);
    // Another file took the kept one's place before the open (or no regular
    // file did): what was kept is not what is written over.
    if (!m_inPlace || quint64(opened.st_dev) != m_keptDevice || quint64(opened.st_ino) != m_keptInode) {
        m_kept.clear();
        m_keptWhole = false;
    }
    return true;
}

bool OutputFile::keepOldBytes()
{
    QFile old(fileName());
    QString unopened;
    if (!RegularFile::open(&old, &unopened))
        return false;
    struct stat info;
    if (fstat(old.handle(), &info) != 0 || info.st_size >= std::numeric_limits<int>::max())
        return false;
    m_keptDevice = quint64(info.st_dev);
    m_keptInode = quint64(info.st_ino);
    m_kept = old.readAll();
    return old.error() == QFileDevice::NoError && m_kept.size() == qint64(info.st_size);
}

bool OutputFile::commit()
{
    if (!isOpen())
        return false;
    if (!m_inPlace)
        return QSaveFile::commit();
    // Held past the close: the bytes go back into the file that was
    // written, whatever has taken its path since.
    const int fd = ::dup(handle());
    // Written in place, the toolkit's commit succeeds even after a cancel.
    const bool committed = QSaveFile::commit() && !m_cancelled;
    if (!committed)
        m_incomplete = fd < 0 || !writeBack(fd);
    if (fd >= 0)
        ::close(fd);
    m_inPlace = false;
    m_kept.clear();
    return committed;
}

void OutputFile::cancelWriting()
{
    m_cancelled = true;
    QSaveFile::cancelWriting();
}

bool OutputFile::writeBack(int fd) const
{
    if (!m_keptWhole)
        return false;
    qint64 done = 0;
    while (done < m_kept.size()) {
        const ssize_t n = ::pwrite(fd, m_kept.constData() + done, size_t(m_kept.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    if (::ftruncate(fd, off_t(m_kept.size())) != 0)
        return false;
    // As QSaveFile's own commit: a file system without it is no failure.
    ::fsync(fd);
    return true;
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
