#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a data file line by line as ISO 8859-1 text (every byte one
// character). Lines end at "\n"; neither it nor a "\r" right before it belongs
// to the line. A file of zero bytes has no line; one line break is one empty
// line. Keeps the 1-based number of the line last read.
class TextLineReader
{
public:
    explicit TextLineReader(const QString& path);

    // False with errorString() set when the file cannot be opened.
    bool open();
    QString errorString() const { return m_file.errorString(); }

    bool atEnd() const;
    // The next line; an empty string at the end of the file.
    QString readLine();
    // The same line as bytes, for passes that look at few lines closely.
    QByteArray readRawLine();
    // Back to the start of the file, numbering lines from 1 again.
    void rewind();

    int lineNumber() const { return m_lineNumber; }
    void setLineNumber(int number) { m_lineNumber = number; }

private:
    // The next line into m_buffer, without its line break; its length.
    int readIntoBuffer();

    QFile m_file;
    QByteArray m_buffer;
    int m_lineNumber = 0;
};
