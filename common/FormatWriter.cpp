#include "FormatWriter.h"

#include <cstdlib>

FormatWriter::FormatWriter(const QString& format, Kind kind, const QLocale& locale)
    : m_format(format), m_kind(kind), m_locale(locale)
{
    m_writable = ReadingFormat::parts(format, &m_parts);
    for (const ReadingFormat::Part& part : qAsConst(m_parts))
        if (ReadingFormat::readsAsField(part, kind) && part.letter.toLower() == QLatin1Char('a'))
            m_twelveHours = true;
}

QString FormatWriter::written(const QString& format, Kind kind, const QDate& date, const QTime& time,
                              const QLocale& locale, const QString& zoneText)
{
    return FormatWriter(format, kind, locale).text(date, time, zoneText);
}

QString FormatWriter::text(const QDate& date, const QTime& time, const QString& zoneText) const
{
    QString text;
    for (const ReadingFormat::Part& part : m_parts) {
        if (!part.isField())
            text += part.text;
        else if (!ReadingFormat::readsAsField(part, m_kind))
            text += m_format.midRef(part.from, part.size);
        else
            text += field(part, date, time, zoneText);
    }
    return text;
}

QString FormatWriter::field(const ReadingFormat::Part& part, const QDate& date, const QTime& time,
                            const QString& zoneText) const
{
    const QLocale::FormatType nameType = part.count == 4 ? QLocale::LongFormat : QLocale::ShortFormat;
    // A name the locale lacks is written as the C locale's, which every
    // reader reads too.
    const auto name = [this](QString own, const QString& c) { return own.isEmpty() ? c : own; };
    switch (part.letter.unicode()) {
    case 'd':
        if (part.count >= 3)
            return name(m_locale.dayName(date.dayOfWeek(), nameType),
                        QLocale::c().dayName(date.dayOfWeek(), nameType));
        return number(date.day(), part.count);
    case 'M':
        if (part.count >= 3)
            return name(m_locale.monthName(date.month(), nameType),
                        QLocale::c().monthName(date.month(), nameType));
        return number(date.month(), part.count);
    case 'y': {
        const int year = date.year();
        if (part.count == 2)
            return number(std::abs(year) % 100, 2);
        return year < 0 ? QLatin1Char('-') + number(-year, 4) : number(year, 4);
    }
    case 'h': {
        const int hour = m_twelveHours && time.hour() % 12 == 0 ? 12
                         : m_twelveHours                        ? time.hour() % 12
                                                                : time.hour();
        return number(hour, part.count);
    }
    case 'H':
        return number(time.hour(), part.count);
    case 'm':
        return number(time.minute(), part.count);
    case 's':
        return number(time.second(), part.count);
    case 'z': {
        QString digits = number(time.msec(), 3);
        // One "z" is a fraction of a second: its zeros at the end say nothing.
        if (part.count == 1)
            while (digits.size() > 1 && digits.endsWith(m_locale.zeroDigit()))
                digits.chop(1);
        return digits;
    }
    case 'a':
    case 'A':
        return amPm(time.hour() >= 12, part.letter == QLatin1Char('A'));
    case 't':
        return zoneText;
    default:
        return m_format.mid(part.from, part.size);
    }
}

QString FormatWriter::number(int value, int width) const
{
    QString digits = QString::number(value).rightJustified(width, QLatin1Char('0'));
    // In the locale's own digits, which the reader reads as well.
    const QChar zero = m_locale.zeroDigit();
    if (zero != QLatin1Char('0'))
        for (QChar& c : digits)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                c = QChar(zero.unicode() + (c.unicode() - '0'));
    return digits;
}

QString FormatWriter::amPm(bool pm, bool upper) const
{
    QString word = pm ? m_locale.pmText() : m_locale.amText();
    if (word.isEmpty())
        word = pm ? QLocale::c().pmText() : QLocale::c().amText();
    return upper ? word.toUpper() : word.toLower();
}
