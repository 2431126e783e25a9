#include "TextEncoding.h"

#include <QVector>

#include <cstring>

namespace
{
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

bool isAscii(const char* text, int length)
{
    quint64 high = 0;
    if (length < 8) {
        for (int i = 0; i < length; ++i)
            high |= uchar(text[i]);
        return high < 0x80;
    }
    // Eight bytes at a time, the last eight read whole even where they
    // overlap those before: most lines are a few dozen bytes.
    quint64 word;
    for (int i = 0; i + 8 < length; i += 8) {
        std::memcpy(&word, text + i, 8);
        high |= word;
    }
    std::memcpy(&word, text + length - 8, 8);
    return ((high | word) & 0x8080808080808080ULL) == 0;
}

// Shortest forms only, no surrogates, nothing past U+10FFFF and no
// character cut off at the end.
bool isUtf8(const char* text, int length)
{
    for (int i = 0; i < length;) {
        const uchar c = uchar(text[i++]);
        if (c < 0x80)
            continue;
        int needed = 0;
        uchar low = 0x80;
        uchar high = 0xBF; // the range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            needed = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            needed = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;  // no overlong form
            high = c == 0xED ? 0x9F : 0xBF; // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            needed = 3;
            low = c == 0xF0 ? 0x90 : 0x80;  // no overlong form
            high = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (length - i < needed)
            return false;
        for (; needed > 0; --needed, low = 0x80, high = 0xBF) {
            const uchar next = uchar(text[i++]);
            if (next < low || next > high)
                return false;
        }
    }
    return true;
}

QString fromUtf8(const char* line, int length)
{
    if (length < 3 || std::memcmp(line, ByteOrderMark, 3) != 0)
        return QString::fromUtf8(line, length);
    // fromUtf8 drops a mark that starts what it is given: one that starts a
    // line inside the file is the line's own.
    return QChar(0xFEFF) + fromUtf8(line + 3, length - 3);
}
} // namespace

QString TextEncoding::decodeLine(const char* line, int length)
{
    if (isAscii(line, length))
        return QString::fromLatin1(line, length);
    return isUtf8(line, length) ? fromUtf8(line, length) : QString::fromLatin1(line, length);
}

QString TextEncoding::decodeFileStart(const QByteArray& bytes)
{
    const char* const end = bytes.constData() + bytes.size();
    const char* line = bytes.constData() + byteOrderMarkLength(bytes.constData(), bytes.size());
    if (isAscii(line, int(end - line)))
        return QString::fromLatin1(line, int(end - line));
    QString text;
    text.reserve(int(end - line));
    while (line < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        lineEnd = lineEnd ? lineEnd + 1 : end;
        text += decodeLine(line, int(lineEnd - line));
        line = lineEnd;
    }
    return text;
}

int TextEncoding::wholeCharactersLength(const char* bytes, int length)
{
    // A character's lead byte lies at most three continuation bytes back.
    int lead = length - 1;
    while (lead > 0 && length - lead < 4 && (uchar(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return length;
    const uchar c = uchar(bytes[lead]);
    const int size = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
    return lead + size > length ? lead : length;
}

int TextEncoding::byteOrderMarkLength(const char* start, qint64 length)
{
    return length >= 3 && std::memcmp(start, ByteOrderMark, 3) == 0 ? 3 : 0;
}

bool TextEncoding::readsBackFromLatin1(const QString& text)
{
    // The readers decode each line alone: one line that is no UTF-8 does not
    // keep the next one from being taken as UTF-8.
    for (const QStringRef& line : text.splitRef('\n'))
        if (decodeLine(line.toLatin1()) != line)
            return false;
    return true;
}
