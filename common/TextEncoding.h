#pragma once

#include <QString>

// The one rule by which a data file's text is decoded, wherever it is read
// or shown: each line on its own, UTF-8 where the line is valid UTF-8 and
// ISO 8859-1 (every byte one character) otherwise, so that one line an old
// editor wrote in Latin-1 leaves the UTF-8 lines around it as written. A
// byte-order mark that starts the file is dropped.
class TextEncoding
{
public:
    // The text of one line (with or without its line break).
    static QString decodeLine(const char* line, int length);
    static QString decodeLine(const QByteArray& line) { return decodeLine(line.constData(), line.size()); }
    // The text of a file's first bytes, whole lines with their line breaks
    // kept, each line decoded on its own.
    static QString decodeFileStart(const QByteArray& bytes);
    // Whether a text written in ISO 8859-1 reads back as itself by this rule,
    // each of its lines on its own: false for a character past Latin-1, and
    // for a line whose Latin-1 letters spell UTF-8 ("Ã¼" would come back as
    // "ü"), even where another line of the text would not.
    static bool readsBackFromLatin1(const QString& text);
    // How many of `length` bytes end at a character's start: a UTF-8
    // character whose last bytes lie past the end is left out whole, so that
    // a cut inside a line leaves the line valid UTF-8.
    static int wholeCharactersLength(const char* bytes, int length);
    // How many of a file's first bytes are a byte-order mark: 3 or 0.
    static int byteOrderMarkLength(const char* start, qint64 length);
};
