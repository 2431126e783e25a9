#include "TextEncoding.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>

namespace
{
constexpr int ChunkSize = 1 << 16;

// Checks UTF-8 fed in pieces that may cut a character.
class Utf8Check
{
public:
    // False once the bytes so far cannot begin valid UTF-8.
    bool feed(const char* data, qint64 length)
    {
        for (qint64 i = 0; i < length && m_valid; ++i) {
            const uchar c = uchar(data[i]);
            if (m_needed == 0) {
                if (c < 0x80)
                    continue;
                m_low = 0x80;
                m_high = 0xBF;
                if (c >= 0xC2 && c <= 0xDF) {
                    m_needed = 1;
                } else if (c >= 0xE0 && c <= 0xEF) {
                    m_needed = 2;
                    m_low = c == 0xE0 ? 0xA0 : 0x80;  // no overlong form
                    m_high = c == 0xED ? 0x9F : 0xBF; // no surrogate
                } else if (c >= 0xF0 && c <= 0xF4) {
                    m_needed = 3;
                    m_low = c == 0xF0 ? 0x90 : 0x80;  // no overlong form
                    m_high = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
                } else {
                    m_valid = false;
                }
                continue;
            }
            if (c < m_low || c > m_high) {
                m_valid = false;
                break;
            }
            --m_needed;
            m_low = 0x80;
            m_high = 0xBF;
        }
        return m_valid;
    }
    // Whether everything fed was valid UTF-8 and no character is left cut.
    bool finish() const { return m_valid && m_needed == 0; }

private:
    bool m_valid = true;
    int m_needed = 0; // continuation bytes still to come
    uchar m_low = 0x80;
    uchar m_high = 0xBF; // the range of the next continuation byte
};
} // namespace

bool TextEncoding::isAscii(const char* text, qint64 length)
{
    quint64 high = 0;
    qint64 i = 0;
    for (; i + 32 <= length; i += 32) {
        quint64 words[4];
        std::memcpy(words, text + i, 32);
        high |= words[0] | words[1] | words[2] | words[3];
    }
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        high |= word;
    }
    for (; i < length; ++i)
        high |= quint64(uchar(text[i]));
    return (high & 0x8080808080808080ULL) == 0;
}

bool TextEncoding::isUtf8(QIODevice* device)
{
    const qint64 position = device->pos();
    if (!device->seek(0))
        return false;
    Utf8Check check;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (qint64 read; (read = device->read(chunk.data(), ChunkSize)) > 0;)
        if (!check.feed(chunk.constData(), read))
            break;
    device->seek(position);
    return check.finish();
}
