#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// A named pipe that can never hold a test: while it exists, a thread looks
// every few milliseconds whether something opened it for reading (the
// write end opens without waiting only then) and, if so, lets the reader go
// at once with an end of file; and whether something waits to write into it
// or writes (a read end opened without waiting sees a writer), and if so
// takes everything written until the writer closes it. opened() tells
// whether either ever happened, so a test asserts that the code under test
// left the pipe alone.
class WatchedPipe
{
public:
    explicit WatchedPipe(const QString& path); // makes the pipe
    ~WatchedPipe();

    bool made() const { return m_made; }
    bool opened() const { return m_opened; }

private:
    void watch();
    // Takes what a writer writes until it closes its end; false without one.
    bool drainWriter(const QByteArray& name);

    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Puts `what` at `*path` for a row about files that are no regular file:
// "pipe" a watched pipe (returned), "device" /dev/zero itself (the path is
// replaced) or, with `linkDevice`, a link to it at the path, anything else a
// folder.
std::unique_ptr<WatchedPipe> makeNotRegular(const QString& what, QString* path, bool linkDevice = false);

// The rows of a table of places that are no regular file, in a column
// "what" for makeNotRegular: a pipe, a folder and, with `device`, a device
// (left out where a fault would write over the device itself).
void addNotRegularRows(bool device = true);
