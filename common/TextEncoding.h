#pragma once

#include <QtGlobal>

class QIODevice;

// The one rule by which a data file's text is decoded, wherever it is read
// or shown: UTF-8 where the whole file is valid UTF-8, ISO 8859-1 (every
// byte one character) otherwise. ASCII reads the same both ways, so only a
// byte past ASCII needs the look through the file.
class TextEncoding
{
public:
    static bool isAscii(const char* text, qint64 length);
    // Whether everything `device` holds from its start is valid UTF-8
    // (shortest forms only, no surrogates, nothing past U+10FFFF), read in
    // chunks and never held whole; its position is kept.
    static bool isUtf8(QIODevice* device);
};
