#include "DateTimeFormatReader.h"

#include "StoredDateTime.h"
#include "TextRules.h"

#include <QLocale>

namespace
{
bool isFormatLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Characters that stand for themselves both in the format and in the text.
bool isPlainLiteral(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u > ' ' && u < 0x7F && !isFormatLetter(c) && !c.isDigit() && u != '\'');
}
} // namespace

DateTimeFormatReader::DateTimeFormatReader(const QString& format, Kind kind) : m_format(format), m_kind(kind)
{
    m_compiled = compile();
    if (!m_compiled)
        m_tokens.clear();
}

bool DateTimeFormatReader::compile()
{
    const QString& f = m_format;
    bool seen[int(Field::AmPm) + 1] = {};
    bool hasDate = false, hasTime = false;
    int twelveHour = -1; // token index of an h or hh
    for (int at = 0; at < f.size();) {
        const QChar c = f.at(at);
        if (!isFormatLetter(c)) {
            if (!isPlainLiteral(c))
                return false;
            m_tokens.append({Field::Literal, 0, 0, c});
            ++at;
            continue;
        }
        int run = 1;
        while (at + run < f.size() && f.at(at + run) == c)
            ++run;
        Token token{Field::Literal, 1, 2, QChar()};
        switch (c.unicode()) {
        case 'd':
            token.field = Field::Day;
            break;
        case 'M':
            token.field = Field::Month;
            break;
        case 'y':
            if (run != 2 && run != 4)
                return false;
            token = {run == 2 ? Field::Year2 : Field::Year4, char(run), char(run), QChar()};
            break;
        case 'h':
            twelveHour = m_tokens.size();
            token.field = Field::Hour24;
            break;
        case 'H':
            token.field = Field::Hour24;
            break;
        case 'm':
            token.field = Field::Minute;
            break;
        case 's':
            token.field = Field::Second;
            break;
        case 'z':
            if (run != 3)
                return false;
            token = {Field::Msec, 3, 3, QChar()};
            break;
        case 'A':
        case 'a':
            // "AP" or "ap" only; a lone "A" or "a" is left to the toolkit.
            if (run != 1 || at + 1 >= f.size() ||
                f.at(at + 1) != (c == QLatin1Char('A') ? QLatin1Char('P') : QLatin1Char('p')))
                return false;
            token = {Field::AmPm, 0, 0, QChar()};
            run = 2;
            break;
        default:
            return false; // names, time zones and letters as text
        }
        if (token.field != Field::Year2 && token.field != Field::Year4 && token.field != Field::Msec &&
            token.field != Field::AmPm) {
            if (run > 2)
                return false; // day and month names
            token.minDigits = char(run);
        }
        if (seen[int(token.field)])
            return false;
        seen[int(token.field)] = true;
        const bool dateField = token.field == Field::Day || token.field == Field::Month ||
                               token.field == Field::Year2 || token.field == Field::Year4;
        (dateField ? hasDate : hasTime) = true;
        m_tokens.append(token);
        at += run;
    }
    if (m_tokens.isEmpty() || (seen[int(Field::Year2)] && seen[int(Field::Year4)]))
        return false;
    if (seen[int(Field::AmPm)]) {
        // The toolkit reads AP with the locale's words and lets H ignore it.
        const QLocale locale;
        if (twelveHour < 0 || locale.amText().compare(QLatin1String("AM"), Qt::CaseInsensitive) != 0 ||
            locale.pmText().compare(QLatin1String("PM"), Qt::CaseInsensitive) != 0)
            return false;
        m_tokens[twelveHour].field = Field::Hour12;
    }
    if ((m_kind == Kind::Date && hasTime) || (m_kind == Kind::Time && hasDate))
        return false;
    // A number of one or two digits must end at a separator: where two
    // numbers touch, the toolkit decides how the digits divide.
    for (int i = 0; i + 1 < m_tokens.size(); ++i) {
        const Token& t = m_tokens[i];
        const Field next = m_tokens[i + 1].field;
        if (t.field != Field::Literal && t.field != Field::AmPm && t.minDigits != t.maxDigits &&
            next != Field::Literal && next != Field::AmPm)
            return false;
    }
    return true;
}

bool DateTimeFormatReader::readCompiled(QStringView text, QDate* date, QTime* time) const
{
    int day = 1, month = 1, year = 1900; // the toolkit's defaults
    int hour = 0, minute = 0, second = 0, msec = 0;
    int pm = -1;
    int at = 0;
    const int size = text.size();
    for (const Token& t : m_tokens) {
        if (t.field == Field::Literal) {
            if (at >= size || text[at] != t.literal)
                return false;
            ++at;
            continue;
        }
        if (t.field == Field::AmPm) {
            if (at + 2 > size || (text[at + 1] != QLatin1Char('m') && text[at + 1] != QLatin1Char('M')))
                return false;
            const ushort c = text[at].unicode();
            if (c == 'a' || c == 'A')
                pm = 0;
            else if (c == 'p' || c == 'P')
                pm = 1;
            else
                return false;
            at += 2;
            continue;
        }
        int value = 0, digits = 0;
        while (at < size && digits < t.maxDigits) {
            const ushort c = text[at].unicode();
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
            ++digits;
            ++at;
        }
        if (digits < t.minDigits)
            return false;
        switch (t.field) {
        case Field::Day:
            day = value;
            break;
        case Field::Month:
            month = value;
            break;
        case Field::Year2:
            year = 1900 + value;
            break;
        case Field::Year4:
            if (value == 0)
                return false;
            year = value;
            break;
        case Field::Hour24:
            hour = value;
            break;
        case Field::Hour12:
            if (value < 1 || value > 12)
                return false;
            hour = value;
            break;
        case Field::Minute:
            minute = value;
            break;
        case Field::Second:
            second = value;
            break;
        default:
            msec = value;
        }
    }
    if (at != size)
        return false;
    if (pm >= 0)
        hour = hour % 12 + (pm ? 12 : 0);
    if (m_kind != Kind::Time) {
        if (!QDate::isValid(year, month, day))
            return false;
        *date = QDate(year, month, day);
    }
    if (m_kind != Kind::Date) {
        if (!QTime::isValid(hour, minute, second, msec))
            return false;
        *time = QTime(hour, minute, second, msec);
    }
    return true;
}

QDate DateTimeFormatReader::date(QStringView text) const
{
    QDate date;
    QTime time;
    if (m_compiled && readCompiled(text, &date, &time))
        return date;
    // The toolkit reads a date or a time alone without a zone: its "t" is
    // a letter of text there.
    return QDate::fromString(text.toString(), m_format);
}

QTime DateTimeFormatReader::time(QStringView text) const
{
    QDate date;
    QTime time;
    if (m_compiled && readCompiled(text, &date, &time))
        return time;
    return QTime::fromString(text.toString(), m_format);
}

QDateTime DateTimeFormatReader::clockReading(QStringView text, qint64* msecsSinceEpoch)
{
    QDate date;
    QTime time;
    m_unknownZone.clear();
    if (m_compiled && readCompiled(text, &date, &time))
        return clockReading(StoredDateTime::inCentury(date, m_format), time, msecsSinceEpoch);
    bool onLocalClock = false;
    TimeLineClock zone;
    const QDateTime reading =
        TextRules::textReading(text.toString(), m_format, &onLocalClock, &zone, &m_unknownZone);
    if (!reading.isValid()) {
        m_lastPlacedOnAClock = false;
        return reading;
    }
    // A text that names its own zone keeps it; a local reading is the
    // logger's clock, read as every other row is.
    if (onLocalClock)
        return clockReading(reading.date(), reading.time(), msecsSinceEpoch);
    if (zone.isZone())
        return zoneReading(zone, reading.date(), reading.time(), msecsSinceEpoch);
    m_lastPlacedOnAClock = false;
    m_lastClock = zone;
    if (msecsSinceEpoch)
        *msecsSinceEpoch = reading.toMSecsSinceEpoch();
    return reading;
}

QDateTime DateTimeFormatReader::clockReading(const QDate& date, const QTime& time, qint64* msecsSinceEpoch)
{
    if (date != m_day.date)
        m_day = LocalDateTimeRun::day(date);
    qint64 msecs = 0;
    // The usual step of the rows stored, where the caller keeps them.
    const qint64 step = m_repeats && !m_day.plain ? m_repeats->recentStep() : m_lastStep;
    const QDateTime reading =
        LocalDateTimeRun::onDay(m_day, time, &msecs, m_lastMSecs, step, &m_lastShownTwice);
    m_lastPlacedOnAClock = reading.isValid();
    if (reading.isValid()) {
        m_lastClock = TimeLineClock();
        m_lastReading = LocalDateTimeRun::reading(m_day, time);
        m_lastStep = m_lastMSecs == TimeLineClock::NoInstant ? 0 : msecs - m_lastMSecs;
        m_lastMSecs = msecs;
    }
    if (msecsSinceEpoch)
        *msecsSinceEpoch = msecs;
    return reading;
}

QDateTime DateTimeFormatReader::zoneReading(const TimeLineClock& zone, const QDate& date, const QTime& time,
                                            qint64* msecsSinceEpoch)
{
    // The toolkit takes a reading the zone shows twice at one of its passes,
    // whatever the rows around it: the text gives the reading alone.
    if (zone != m_zone.clock()) {
        m_zone = ReadingPlacement(zone);
        if (m_repeats)
            m_repeats->setClock(zone);
    }
    const qint64 reading = TimeLineClock::reading(date, time);
    m_lastShownTwice = zone.passes(reading).count == 2;
    const qint64 step = m_lastShownTwice && m_repeats ? m_repeats->recentStep() : m_lastStep;
    const qint64 msecs = m_zone.instantOf(date, time, m_lastMSecs, step);
    m_lastPlacedOnAClock = true;
    m_lastClock = zone;
    m_lastReading = reading;
    m_lastStep = m_lastMSecs == TimeLineClock::NoInstant ? 0 : msecs - m_lastMSecs;
    m_lastMSecs = msecs;
    if (msecsSinceEpoch)
        *msecsSinceEpoch = msecs;
    return zone.at(msecs);
}
