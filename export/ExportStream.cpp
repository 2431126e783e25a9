/*
 * Turns texts, numbers and dates into bytes, collects them in one buffer and hands them to the
 * device in large blocks. Texts and newlines check whether the buffer is full; numbers and date
 * parts only append, so it can pass its limit until the next check. A refused write stays recorded
 * in m_ok, and later flushes drop their bytes without calling the device.
 */
#include "ExportStream.h"

#include <QDate>
#include <QIODevice>
#include <QTime>

#include <charconv>
#include <cmath>

namespace
{
constexpr int BufferSize = 1 << 16;

// printf's "%.10g": fixed notation unless the exponent is below -4 or reaches
// 10, trailing zeros dropped. Returns the end of the text.
char* formatNumber(char* first, char* last, double value)
{
    if (std::isnan(value)) {
        *first++ = 'n';
        *first++ = 'a';
        *first++ = 'n';
        return first;
    }
    if (std::isinf(value)) {
        if (value < 0)
            *first++ = '-';
        *first++ = 'i';
        *first++ = 'n';
        *first++ = 'f';
        return first;
    }
    if (value == 0.0) { // a negative zero too: "-0" reads as a sign where there is none
        *first++ = '0';
        return first;
    }
    // Independent of the locale. 1234.5 gives "1234.5", 0.00001 gives "1e-05" and 12345678901
    // gives "1.23456789e+10".
    return std::to_chars(first, last, value, std::chars_format::general, 10).ptr;
}
} // namespace

ExportStream::ExportStream(QIODevice* device, Encoding encoding) : m_device(device), m_encoding(encoding)
{
    // The spare bytes let a short line run past the limit without a new allocation.
    m_buffer.reserve(BufferSize + 256);
}

ExportStream::~ExportStream()
{
    flush();
}

void ExportStream::flushIfFull()
{
    if (m_buffer.size() >= BufferSize)
        flush();
}

bool ExportStream::flush()
{
    if (!m_buffer.isEmpty()) {
        // A write that takes fewer bytes than offered counts as refused. The buffer is emptied all
        // the same, so it does not keep growing after a failure.
        if (m_ok && m_device->write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
    }
    return m_ok;
}

ExportStream& ExportStream::operator<<(const QString& text)
{
    // Converted while it is appended, so a later setEncoding() does not change text already in the
    // buffer.
    m_buffer.append(m_encoding == Encoding::Utf8 ? text.toUtf8() : text.toLatin1());
    flushIfFull();
    return *this;
}

ExportStream& ExportStream::operator<<(const char* text)
{
    // The bytes go in unconverted, so literals have to be ASCII to suit both encodings.
    m_buffer.append(text);
    flushIfFull();
    return *this;
}

ExportStream& ExportStream::operator<<(char c)
{
    m_buffer.append(c);
    if (c == '\n')
        flushIfFull();
    return *this;
}

ExportStream& ExportStream::operator<<(int value)
{
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    m_buffer.append(text, int(end - text));
    return *this;
}

ExportStream& ExportStream::operator<<(double value)
{
    char text[40];
    const char* end = formatNumber(text, text + sizeof text, value);
    m_buffer.append(text, int(end - text));
    return *this;
}

QString ExportStream::number(double value)
{
    char text[40];
    const char* end = formatNumber(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(end - text));
}

void ExportStream::writeTwoDigits(int value)
{
    // Takes the last two digits of a value that must not be negative: 7 gives "07", 123 gives
    // "23".
    m_buffer.append(char('0' + value / 10 % 10));
    m_buffer.append(char('0' + value % 10));
}

void ExportStream::writeDate(const QDate& date)
{
    writeTwoDigits(date.day());
    m_buffer.append('/');
    writeTwoDigits(date.month());
    m_buffer.append('/');
    const int year = date.year();
    if (year >= 1000 && year <= 9999) {
        // 2024 is written as the pairs 20 and 24.
        writeTwoDigits(year / 100);
        writeTwoDigits(year % 100);
    } else {
        m_buffer.append(date.toString(QStringLiteral("yyyy")).toLatin1());
    }
}

void ExportStream::writeTime(const QTime& time)
{
    writeTwoDigits(time.hour());
    m_buffer.append(':');
    writeTwoDigits(time.minute());
    m_buffer.append(':');
    writeTwoDigits(time.second());
}

void ExportStream::writeMilliseconds(const QTime& time)
{
    const int ms = time.msec();
    m_buffer.append('.');
    // Three digits with leading zeros: 45 ms gives ".045".
    m_buffer.append(char('0' + ms / 100));
    writeTwoDigits(ms % 100);
}
