#include "WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

WatchedPipe::WatchedPipe(const QString& path) : m_path(path)
{
    m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (m_made)
        m_thread = std::thread(&WatchedPipe::watch, this);
}

WatchedPipe::~WatchedPipe()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    QFile::remove(m_path);
}

void WatchedPipe::watch()
{
    const QByteArray name = QFile::encodeName(m_path);
    while (!m_stop) {
        // Without a reader the open fails at once (ENXIO); with one it
        // succeeds, and closing the write end gives the reader its end of file.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            m_opened = true;
            ::close(fd);
        }
        if (drainWriter(name))
            m_opened = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool WatchedPipe::drainWriter(const QByteArray& name)
{
    // A read end opens at once, and lets a writer that waits for one go on.
    // Without a writer it reads an end of file; with one, a writer that has
    // written nothing yet makes the read wait (EAGAIN).
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool writer = false;
    char buffer[4096];
    while (!m_stop) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            break;
        writer = true;
        if (got < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
    return writer;
}

std::unique_ptr<WatchedPipe> makeNotRegular(const QString& what, QString* path, bool linkDevice)
{
    std::unique_ptr<WatchedPipe> pipe;
    if (what == "pipe")
        pipe.reset(new WatchedPipe(*path));
    else if (what == "device" && linkDevice)
        QFile::link("/dev/zero", *path);
    else if (what == "device")
        *path = "/dev/zero";
    else
        QDir().mkdir(*path);
    return pipe;
}

void addNotRegularRows(bool device)
{
    QTest::addColumn<QString>("what");
    QTest::newRow("pipe") << "pipe";
    if (device)
        QTest::newRow("device") << "device";
    QTest::newRow("folder") << "folder";
}
