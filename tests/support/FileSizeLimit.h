#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

// A full disk, for as long as it lives: no file this process writes grows
// past `bytes` (a write past that fails, "File too large"), as a write on a
// full disk fails. Outputs then meet a refusal on a regular file, where a
// device that takes nothing is no longer a place any output goes. With 0
// the first write fails whole, and its reason is reported.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The text a write past the limit gives.
    static const char* reason() { return "File too large"; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// An earlier file at `path` for a row about a write that fails over it: lines
// of text, `bytes` long, far past what a limited write gets to. Its bytes, or
// nothing when it could not be written.
QByteArray placeEarlierFile(const QString& path, int bytes = 10000);
