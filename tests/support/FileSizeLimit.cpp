#include "FileSizeLimit.h"

#include <QFile>

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // A write past the limit raises a signal that would end the process;
    // ignored, the write fails instead.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

QByteArray placeEarlierFile(const QString& path, int bytes)
{
    QByteArray text;
    for (int line = 0; text.size() < bytes; ++line)
        text += "earlier line " + QByteArray::number(line) + '\n';
    text.truncate(bytes - 1);
    text += '\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush())
        return QByteArray();
    return text;
}
