// The system's read() of the file is replaced for the whole test process:
// the toolkit reads files through it, and a definition in the program comes
// before the C library's. Fortified headers would define read() themselves.
#undef _FORTIFY_SOURCE

#include "FailingRead.h"

#include <QFile>

#include <atomic>
#include <cerrno>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<qint64> failAfter{-1};
std::atomic<quint64> failDevice{0};
std::atomic<quint64> failInode{0};
} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    const qint64 after = failAfter.load();
    if (after >= 0) {
        struct stat info;
        if (fstat(fd, &info) == 0 && quint64(info.st_dev) == failDevice.load() &&
            quint64(info.st_ino) == failInode.load() && lseek(fd, 0, SEEK_CUR) >= after) {
            errno = EIO;
            return -1;
        }
    }
    return ssize_t(syscall(SYS_read, fd, buffer, count));
}

FailingRead::FailingRead(const QString& path, qint64 after)
{
    struct stat info;
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    failDevice = quint64(info.st_dev);
    failInode = quint64(info.st_ino);
    failAfter = after;
}

FailingRead::~FailingRead()
{
    failAfter = -1;
}
