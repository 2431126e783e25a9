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

QString TextLineReader::readLine()
{
    QByteArray line = m_file.readLine();
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    ++m_lineNumber;
    return QString::fromLatin1(line);
}

void TextLineReader::rewind()
{
    m_file.seek(0);
    m_lineNumber = 0;
}
