#include "ReadingFormat.h"

namespace
{
bool isFormatLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The letters the toolkit reads as fields; every other letter stands for itself.
bool isFieldLetter(QChar c)
{
    switch (c.unicode()) {
    case 'd':
    case 'M':
    case 'y':
    case 'h':
    case 'H':
    case 'm':
    case 's':
    case 'z':
    case 'a':
    case 'A':
    case 't':
        return true;
    default:
        return false;
    }
}

// Characters that stand for themselves both in the format and in the text.
bool isPlainLiteral(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u > ' ' && u < 0x7F && !isFieldLetter(c) && !c.isDigit() && u != '\'');
}
} // namespace

ReadingFormat::ReadingFormat(const QString& format, Kind kind, const QLocale* locale)
    : m_format(format), m_kind(kind), m_hasLocale(locale != nullptr), m_locale(locale ? *locale : QLocale())
{
    m_compiled = compile();
    if (!m_compiled)
        m_tokens.clear();
    noteTextCharacters();
}

void ReadingFormat::noteTextCharacters()
{
    // Numbers (signed years too, blanks around them) and every character
    // the format holds; all letters where a field is written in words
    // (names, AM and PM).
    for (char c = '0'; c <= '9'; ++c)
        m_inText[int(c)] = true;
    m_inText[int('+')] = m_inText[int('-')] = true;
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        m_inText[int(c)] = true;
    bool words = false;
    for (int at = 0; at < m_format.size(); ++at) {
        const ushort c = m_format.at(at).unicode();
        if (c < 128)
            m_inText[c] = true;
        const bool name = (c == 'M' || c == 'd') && m_format.mid(at, 3) == QString(3, QChar(c));
        words = words || name || c == 'a' || c == 'A';
    }
    if (words)
        for (int c = 0; c < 128; ++c)
            m_inText[c] = m_inText[c] || QChar(c).isLetter();
}

int ReadingFormat::zoneField(const QString& format)
{
    int zoneAt = -1;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t')) {
            if (zoneAt >= 0)
                return -2;
            zoneAt = i;
        }
    }
    return zoneAt;
}

QString ReadingFormat::withoutZone(const QString& format)
{
    QString rest;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t')) {
            if (rest.endsWith(QLatin1Char(' ')))
                rest.chop(1);
            continue;
        }
        rest += c;
    }
    return rest;
}

QString ReadingFormat::withZoneWritten(const QString& format, const QString& zoneText)
{
    QString written;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t')) {
            written += QLatin1Char('\'') +
                       QString(zoneText).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
            continue;
        }
        written += c;
    }
    return written;
}

bool ReadingFormat::compile()
{
    const QString& f = m_format;
    bool seen[int(Field::AmPm) + 1] = {};
    bool hasDate = false, hasTime = false;
    int twelveHour = -1; // token index of an h or hh
    const auto addLiteral = [this](QChar c) {
        if (!m_tokens.isEmpty() && m_tokens.last().field == Field::Literal)
            m_tokens.last().literal += c;
        else
            m_tokens.append({Field::Literal, 0, 0, QString(c)});
    };
    for (int at = 0; at < f.size();) {
        const QChar c = f.at(at);
        if (c == QLatin1Char('\'')) {
            // Quoted text; a quote in it (doubled) is left to the toolkit.
            int end = at + 1;
            for (;; ++end) {
                if (end >= f.size())
                    return false; // never closed
                if (f.at(end) == QLatin1Char('\''))
                    break;
                addLiteral(f.at(end));
            }
            if (end == at + 1 || (end + 1 < f.size() && f.at(end + 1) == QLatin1Char('\'')))
                return false;
            at = end + 1;
            continue;
        }
        if (!isFieldLetter(c)) {
            if (!isPlainLiteral(c) && !isFormatLetter(c))
                return false;
            addLiteral(c);
            ++at;
            continue;
        }
        int run = 1;
        while (at + run < f.size() && f.at(at + run) == c)
            ++run;
        Token token{Field::Literal, 1, 2, QString()};
        switch (c.unicode()) {
        case 'd':
            token.field = Field::Day;
            break;
        case 'M':
            if (run == 3 || run == 4) {
                token = {Field::MonthName, 0, 0, run == 4 ? QStringLiteral("long") : QStringLiteral("short")};
                seen[int(Field::Month)] = true;
            } else
                token.field = Field::Month;
            break;
        case 'y':
            if (run != 2 && run != 4)
                return false;
            token = {run == 2 ? Field::Year2 : Field::Year4, char(run), char(run), QString()};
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
            token = {Field::Msec, 3, 3, QString()};
            break;
        case 'A':
        case 'a':
            // "AP" or "ap" only; a lone "A" or "a" is left to the toolkit.
            if (run != 1 || at + 1 >= f.size() ||
                f.at(at + 1) != (c == QLatin1Char('A') ? QLatin1Char('P') : QLatin1Char('p')))
                return false;
            token = {Field::AmPm, 0, 0, QString()};
            run = 2;
            break;
        default:
            return false; // day names and zones
        }
        if (token.field != Field::Year2 && token.field != Field::Year4 && token.field != Field::Msec &&
            token.field != Field::AmPm && token.field != Field::MonthName) {
            if (run > 2)
                return false; // day names
            token.minDigits = char(run);
        }
        if (seen[int(token.field)])
            return false;
        seen[int(token.field)] = true;
        const bool dateField = token.field == Field::Day || token.field == Field::Month ||
                               token.field == Field::MonthName || token.field == Field::Year2 ||
                               token.field == Field::Year4;
        (dateField ? hasDate : hasTime) = true;
        m_tokens.append(token);
        at += run;
    }
    if (m_tokens.isEmpty() || (seen[int(Field::Year2)] && seen[int(Field::Year4)]))
        return false;
    if (seen[int(Field::AmPm)]) {
        // The toolkit reads AP with the locale's words and lets H ignore it.
        if (twelveHour < 0 || m_locale.amText().compare(QLatin1String("AM"), Qt::CaseInsensitive) != 0 ||
            m_locale.pmText().compare(QLatin1String("PM"), Qt::CaseInsensitive) != 0)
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
        if (t.field != Field::Literal && t.field != Field::AmPm && t.field != Field::MonthName &&
            t.minDigits != t.maxDigits && next != Field::Literal && next != Field::AmPm &&
            next != Field::MonthName)
            return false;
    }
    return true;
}

int ReadingFormat::monthAt(QStringView text, int at, bool longName, int* used) const
{
    // The longest name that the text holds here, in any case.
    int month = 0;
    *used = 0;
    for (int m = 1; m <= 12; ++m) {
        const QString name = m_locale.monthName(m, longName ? QLocale::LongFormat : QLocale::ShortFormat);
        if (name.size() > *used && !name.isEmpty() &&
            text.mid(at).startsWith(QStringView(name), Qt::CaseInsensitive)) {
            month = m;
            *used = name.size();
        }
    }
    return month;
}

bool ReadingFormat::readCompiled(QStringView text, QDate* date, QTime* time) const
{
    if (!m_compiled)
        return false;
    int day = 1, month = 1, year = 1900; // the toolkit's defaults
    int hour = 0, minute = 0, second = 0, msec = 0;
    int pm = -1;
    int at = 0;
    const int size = text.size();
    for (const Token& t : m_tokens) {
        if (t.field == Field::Literal) {
            if (!text.mid(at).startsWith(QStringView(t.literal)))
                return false;
            at += t.literal.size();
            continue;
        }
        if (t.field == Field::MonthName) {
            int used = 0;
            month = monthAt(text, at, t.literal == QLatin1String("long"), &used);
            if (month == 0)
                return false;
            at += used;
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

QDateTime ReadingFormat::reading(QStringView text) const
{
    QDate date;
    QTime time;
    if (readCompiled(text, &date, &time))
        return QDateTime(date, time, Qt::UTC);
    return toolkitReading(text.toString());
}

QDateTime ReadingFormat::reading(const QString& text, const QString& format, const QLocale* locale)
{
    return ReadingFormat(format, Kind::DateTime, locale).reading(text);
}

QDateTime ReadingFormat::toolkitReading(const QString& text) const
{
    // The toolkit's zone section reads a text as a path below the zone
    // database's folder: no format with one is ever handed to it.
    if (zoneField(m_format) != -1 || text.isEmpty())
        return QDateTime();
    // A refused text (stray words or a path after a reading) costs about
    // what a read one does.
    for (const QChar c : text)
        if (c.unicode() < 128 && !m_inText[c.unicode()])
            return QDateTime();
    // Its local time knows no reading in an hour the machine's clock skips:
    // such a text is read only where the compiled reader covers its form.
    const QDateTime local =
        m_hasLocale ? m_locale.toDateTime(text, m_format) : QDateTime::fromString(text, m_format);
    return local.isValid() ? QDateTime(local.date(), local.time(), Qt::UTC) : QDateTime();
}
