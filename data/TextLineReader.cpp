#include "TextLineReader.h"

#include <cstring>

namespace
{
constexpr int ChunkSize = 1 << 16;
}

TextLineReader::TextLineReader(const QString& path) : m_file(path) {}

bool TextLineReader::open()
{
    return m_file.open(QIODevice::ReadOnly);
}

bool TextLineReader::fill()
{
    if (m_position < m_filled)
        return true;
    if (m_chunk.size() != ChunkSize)
        m_chunk.resize(ChunkSize);
    const qint64 read = m_file.read(m_chunk.data(), ChunkSize);
    m_position = 0;
    m_filled = read > 0 ? int(read) : 0;
    return m_filled > 0;
}

bool TextLineReader::atEnd()
{
    return !fill();
}

const char* TextLineReader::nextLine(int* length)
{
    ++m_lineNumber;
    m_long.clear();
    bool spans = false;
    while (fill()) {
        const char* start = m_chunk.constData() + m_position;
        const char* end = static_cast<const char*>(std::memchr(start, '\n', size_t(m_filled - m_position)));
        if (!end) {
            // The line goes on in the next chunk.
            m_long.append(start, m_filled - m_position);
            m_position = m_filled;
            spans = true;
            continue;
        }
        m_position = int(end - m_chunk.constData()) + 1;
        int size = int(end - start);
        if (!spans) {
            if (size > 0 && start[size - 1] == '\r')
                --size;
            *length = size;
            return start;
        }
        m_long.append(start, size);
        break;
    }
    // A "\r" is dropped only right before a "\n".
    int size = m_long.size();
    if (size > 0 && m_long.at(size - 1) == '\r' && m_position > 0 && m_chunk.at(m_position - 1) == '\n')
        --size;
    *length = size;
    return m_long.constData();
}

QByteArray TextLineReader::readRawLine()
{
    int length = 0;
    const char* line = nextLine(&length);
    return QByteArray::fromRawData(line, length);
}

QString TextLineReader::readLine()
{
    int length = 0;
    const char* line = nextLine(&length);
    return QString::fromLatin1(line, length);
}

void TextLineReader::rewind()
{
    m_file.seek(0);
    m_position = m_filled = 0;
    m_long.clear();
    m_lineNumber = 0;
}
