#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a data file line by line as text, each line decoded as TextEncoding
// says: a file written on a machine set to UTF-8 or to Latin-1 reads as
// written, and so does each line of a file that holds both. A byte-order mark
// that starts the file belongs to no line. Lines end at "\n"; neither it nor a
// "\r" right before it belongs to the line. A file of zero bytes has no line;
// one line break is one empty line. Keeps the 1-based number of the line last
// read. The file is read in large chunks and never held whole. A line longer
// than MaxLineLength is damaged (no logger writes one): it is skipped, never
// kept, and reported once to the load messages when the reader has them; a
// file that ends in such a line ends with the line before it.
class LoadMessages;

class TextLineReader
{
public:
    static constexpr int MaxLineLength = 4 * 1024 * 1024;

    explicit TextLineReader(const QString& path);

    // False with errorString() set when the file cannot be opened; only a
    // regular file is opened.
    bool open();
    QString errorString() const { return m_error; }
    // Where skipped lines are reported from now on (nothing when null).
    void setMessages(LoadMessages* messages) { m_messages = messages; }

    // True when no line is left to read. Looks ahead past lines too long to
    // keep, so it may read (and report) them.
    bool atEnd();
    // The next line; an empty string at the end of the file.
    QString readLine();
    // The same line as bytes, valid until the next read or atEnd(), for
    // passes that look at few lines closely (TextEncoding::decodeLine gives
    // its text).
    QByteArray readRawLine();
    // Back to the start of the file, numbering lines from 1 again.
    void rewind();

    int lineNumber() const { return m_lineNumber; }
    // Lines taken from the file so far, skipped ones included.
    int linesTaken() const { return m_consumed; }
    void setLineNumber(int number) { m_lineNumber = number; }

private:
    // Refills the chunk when it is used up; false at the end of the file.
    bool fill();
    // Finds the next line that is not too long, skipping and reporting those
    // that are, and holds it until it is read; nothing at the end of the file.
    void lookAhead();
    // The line lookAhead holds, handed out with its number.
    const char* nextLine(int* length);
    // The next line in the chunk (or in m_long when it spans chunks): its
    // first byte and its length without the line break; `tooLong` set (and
    // nothing kept) when it runs past MaxLineLength.
    const char* scanLine(int* length, bool* tooLong);

    QFile m_file;
    QByteArray m_chunk;
    int m_position = 0;   // next unread byte of the chunk
    int m_filled = 0;     // bytes of the chunk that hold file data
    QByteArray m_long;    // a line that runs past the end of a chunk
    int m_lineNumber = 0; // of the line last handed out
    int m_consumed = 0;   // lines taken from the file, skipped ones included
    bool m_pending = false;
    const char* m_pendingLine = nullptr; // in the chunk or in m_long
    int m_pendingLength = 0;
    QString m_error;
    LoadMessages* m_messages = nullptr;
};
