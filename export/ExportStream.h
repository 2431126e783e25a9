#pragma once

#include <QByteArray>
#include <QString>

class QDate;
class QIODevice;
class QTime;

// The text writer every comma-separated export shares, in ISO 8859-1 or in
// UTF-8 (without a byte-order mark), as CsvExport chooses for the file. Real
// numbers carry ten significant digits in the general notation ("nan" and
// "inf" for the special values, "0" for a negative zero) with "." as the
// decimal point whatever the locale. Output is buffered, and the first
// refusal of the device is remembered so that the caller can report it.
class ExportStream
{
public:
    enum class Encoding { Latin1, Utf8 };

    explicit ExportStream(QIODevice* device, Encoding encoding = Encoding::Latin1);
    ~ExportStream();
    ExportStream(const ExportStream&) = delete;
    ExportStream& operator=(const ExportStream&) = delete;

    ExportStream& operator<<(const QString& text);
    ExportStream& operator<<(const char* text);
    ExportStream& operator<<(char c);
    ExportStream& operator<<(int value);
    ExportStream& operator<<(double value);

    // "dd/MM/yyyy", "hh:mm:ss" and ".zzz", written without a locale.
    void writeDate(const QDate& date);
    void writeTime(const QTime& time);
    void writeMilliseconds(const QTime& time);

    // The encoding of the texts written from now on.
    void setEncoding(Encoding encoding) { m_encoding = encoding; }

    // Hands the buffer to the device; false once any write failed.
    bool flush();
    bool ok() const { return m_ok; }

    // The text a number gets in the exports.
    static QString number(double value);

private:
    void writeTwoDigits(int value);
    void flushIfFull();

    QIODevice* m_device;
    Encoding m_encoding;
    QByteArray m_buffer;
    bool m_ok = true;
};
