/*
 * Hands out a file's lines one at a time from a 64 KB chunk, copying only those that cross a
 * chunk's end. Reads and atEnd() both go through lookAhead, which holds one scanned line until
 * nextLine releases it, so asking atEnd() repeatedly loses nothing. The held pointer leads into
 * m_chunk or m_long, which the next scan may overwrite.
 */
#include "TextLineReader.h"

#include "LoadMessages.h"
#include "RegularFile.h"
#include "TextEncoding.h"

#include <cstring>

namespace
{
constexpr int ChunkSize = 1 << 16;
}

TextLineReader::TextLineReader(const QString& path) : m_file(path) {}

bool TextLineReader::open()
{
    return RegularFile::open(&m_file, &m_error);
}

bool TextLineReader::fill()
{
    if (m_position < m_filled)
        return true;
    if (m_chunk.size() != ChunkSize)
        m_chunk.resize(ChunkSize);
    // Asked before the read moves the position: only the chunk at offset 0 can begin with a
    // byte-order mark.
    const bool startsFile = m_file.pos() == 0;
    const qint64 read = m_file.read(m_chunk.data(), ChunkSize);
    m_filled = read > 0 ? int(read) : 0;
    m_position = startsFile ? TextEncoding::byteOrderMarkLength(m_chunk.constData(), m_filled) : 0;
    return m_position < m_filled;
}

bool TextLineReader::atEnd()
{
    lookAhead();
    return !m_pending;
}

void TextLineReader::lookAhead()
{
    while (!m_pending && fill()) {
        bool tooLong = false;
        int length = 0;
        const char* line = scanLine(&length, &tooLong);
        ++m_consumed;
        if (tooLong) {
            if (m_messages)
                m_messages->addLine(
                    m_consumed,
                    QStringLiteral(": Longer than %1 MB, line skipped").arg(MaxLineLength / (1024 * 1024)));
            continue;
        }
        m_pending = true;
        m_pendingLine = line;
        m_pendingLength = length;
    }
}

const char* TextLineReader::nextLine(int* length)
{
    lookAhead();
    if (!m_pending) {
        // Past the end: an empty line, numbered on.
        m_lineNumber = ++m_consumed;
        *length = 0;
        return "";
    }
    m_pending = false;
    m_lineNumber = m_consumed;
    *length = m_pendingLength;
    return m_pendingLine;
}

const char* TextLineReader::scanLine(int* length, bool* tooLong)
{
    m_long.clear();
    bool spans = false;
    while (fill()) {
        const char* start = m_chunk.constData() + m_position;
        const char* end = static_cast<const char*>(std::memchr(start, '\n', size_t(m_filled - m_position)));
        const int size = end ? int(end - start) : m_filled - m_position;
        m_position = end ? int(end - m_chunk.constData()) + 1 : m_filled;
        if (end && !spans) {
            // The whole line lies in the chunk: handed out where it is.
            *length = size > 0 && start[size - 1] == '\r' ? size - 1 : size;
            return start;
        }
        // The line runs over chunks: gathered up to the cap, then only
        // looked through for its end.
        if (!*tooLong && m_long.size() + qint64(size) > MaxLineLength) {
            *tooLong = true;
            m_long.clear();
        } else if (!*tooLong) {
            m_long.append(start, size);
        }
        if (end)
            break;
        spans = true;
    }
    // A "\r" is dropped only right before a "\n".
    int size = m_long.size();
    // The "\r" may end one chunk and the "\n" start the next: m_position is then 1 and the byte
    // before it is the "\n". At the end of the file the failed fill leaves m_position at 0, so a
    // last "\r" stays.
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
    return TextEncoding::decodeLine(line, length);
}

void TextLineReader::rewind()
{
    m_file.seek(0);
    // An empty chunk makes the next fill read from offset 0, where it steps over the byte-order
    // mark again.
    m_position = m_filled = 0;
    m_long.clear();
    m_pending = false;
    m_lineNumber = m_consumed = 0;
}
