#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe for a test row, with a time limit: code that wrongly opens it
// for reading would wait for a writer for ever and hang the whole run. Past
// the limit a writer comes and goes at once, so such an open returns (with
// nothing to read) and the row fails on what it asserts instead of hanging.
// `unblocked()` tells whether anybody held the pipe open that long.
class PipeGuard
{
public:
    explicit PipeGuard(const QString& path, int limitMs = 5000)
        : m_path(QFile::encodeName(path).toStdString())
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_made)
            m_thread = std::thread([this, limitMs] { watch(limitMs); });
    }
    ~PipeGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_made)
            ::unlink(m_path.c_str());
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

    bool made() const { return m_made; }
    bool unblocked() const { return m_unblocked; }

private:
    void watch(int limitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_stop; }))
            return;
        // A writer that opens without waiting succeeds only while a reader
        // has the pipe open or waits in its open.
        while (!m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_unblocked = true;
                return;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; });
        }
    }

    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_unblocked{false};
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};
