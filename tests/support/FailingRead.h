#pragma once

#include <QString>

// A disk that fails part-way through a file, for as long as it lives: every
// read of the file at `path` that starts `after` bytes or more into it fails
// with "Input/output error", as on a failing disk or a share that went away.
// It stands in for the system's read() in the test process that uses it.
class FailingRead
{
public:
    FailingRead(const QString& path, qint64 after);
    ~FailingRead();
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;

    // The text a failed read gives.
    static const char* reason() { return "Input/output error"; }
};
