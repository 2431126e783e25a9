#include "TextLineReader.h"

TextLineReader::TextLineReader(const QString& path) : m_file(path) {}

bool TextLineReader::open()
{
    return m_file.open(QIODevice::ReadOnly);
}

bool TextLineReader::atEnd() const
{
    return m_file.atEnd();
}

int TextLineReader::readIntoBuffer()
{
    // Into a buffer kept from line to line; long lines take several reads.
    if (m_buffer.size() < 4096)
        m_buffer.resize(4096);
    qint64 length = 0;
    for (;;) {
        const qint64 read = m_file.readLine(m_buffer.data() + length, m_buffer.size() - length);
        if (read <= 0)
            break;
        length += read;
        if (m_buffer.at(int(length) - 1) == '\n' || length < m_buffer.size() - 1)
            break;
        m_buffer.resize(m_buffer.size() * 2);
    }
    if (length > 0 && m_buffer.at(int(length) - 1) == '\n') {
        --length;
        if (length > 0 && m_buffer.at(int(length) - 1) == '\r')
            --length;
    }
    ++m_lineNumber;
    return int(length);
}

QByteArray TextLineReader::readRawLine()
{
    const int length = readIntoBuffer();
    return QByteArray(m_buffer.constData(), length);
}

QString TextLineReader::readLine()
{
    const int length = readIntoBuffer();
    return QString::fromLatin1(m_buffer.constData(), length);
}

void TextLineReader::rewind()
{
    m_file.seek(0);
    m_lineNumber = 0;
}
