/*
 * Turns a date and time into text by walking the parts that ReadingFormat cuts a format into. The
 * constructor parses the format once and settles whether an hour field counts to twelve. text()
 * then copies the literal parts and hands the fields to field(), which picks a name, an AM/PM
 * word, the zone text or a number. For a number, shown() gives the value and number() its padding
 * and digits.
 */
#include "FormatWriter.h"

#include <cstdlib>

FormatWriter::FormatWriter(const QString& format, Kind kind, const QLocale& locale)
    : m_format(format), m_kind(kind), m_locale(locale)
{
    m_writable = ReadingFormat::parts(format, &m_parts);
    m_twelveHours = ReadingFormat::readsAmPm(m_parts, kind);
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
        // Null for a field that has no form in this kind; its letters are then copied from the
        // format as they stand.
        const ReadingFormat::Form* form = ReadingFormat::formOf(part, m_kind, m_twelveHours);
        if (!part.isField())
            text += QString(part.text).replace(ReadingFormat::Join, QLatin1Char(' '));
        else if (!form)
            text += m_format.midRef(part.from, part.size);
        else
            text += field(part, *form, date, time, zoneText);
    }
    return text;
}

QString FormatWriter::field(const ReadingFormat::Part& part, const ReadingFormat::Form& form,
                            const QDate& date, const QTime& time, const QString& zoneText) const
{
    using How = ReadingFormat::How;
    // A name the locale lacks is written as the C locale's, which every
    // reader reads too.
    const auto name = [this, &form](QString (QLocale::*names)(int, QLocale::FormatType) const, int value) {
        const QString own = (m_locale.*names)(value, form.names);
        return own.isEmpty() ? (QLocale::c().*names)(value, form.names) : own;
    };
    switch (form.how) {
    case How::MonthName:
        return name(&QLocale::monthName, date.month());
    case How::DayName:
        return name(&QLocale::dayName, date.dayOfWeek());
    case How::AmPm:
        return amPm(time.hour() >= 12, part.letter == QLatin1Char('A'));
    case How::Zone:
        return zoneText;
    default:
        break;
    }
    const int value = shown(form.shows, date, time);
    if (form.shows == ReadingFormat::Value::Msec && !form.fixed) {
        // A fraction of a second: its zeros at the end say nothing.
        QString digits = number(value, form.digits);
        // Padding comes first, so that zeros in front survive: with three digits, 5 ms stays
        // "005", 120 ms becomes "12" and 0 ends as a single "0".
        while (digits.size() > 1 && digits.endsWith(m_locale.zeroDigit()))
            digits.chop(1);
        return digits;
    }
    const int width = form.fixed ? form.digits : 1;
    // The sign goes before the padding: year -44 in four digits gives "-0044", where padding the
    // signed number would give "0-44".
    return value < 0 ? QLatin1Char('-') + number(-value, width) : number(value, width);
}

int FormatWriter::shown(ReadingFormat::Value value, const QDate& date, const QTime& time)
{
    using Value = ReadingFormat::Value;
    switch (value) {
    case Value::Day:
        return date.day();
    case Value::Weekday:
        return date.dayOfWeek();
    case Value::Month:
        return date.month();
    case Value::Year2:
        return std::abs(date.year()) % 100;
    case Value::Year4:
        return date.year();
    case Value::Hour12:
        // Midnight and noon both show 12: hours 0 and 12 give 12, hour 13 gives 1.
        return time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    case Value::Hour24:
        return time.hour();
    case Value::Minute:
        return time.minute();
    case Value::Second:
        return time.second();
    case Value::Msec:
        return time.msec();
    default: // a name or a word, written as such
        return 0;
    }
}

QString FormatWriter::number(int value, int width) const
{
    // The width is a minimum: a longer value keeps all its digits, as 12 does at width 1.
    QString digits = QString::number(value).rightJustified(width, QLatin1Char('0'));
    // In the locale's own digits, which the reader reads as well.
    const QChar zero = m_locale.zeroDigit();
    // Each ASCII digit moves by its distance from '0': with a zero at U+0660, '3' becomes U+0663.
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
