#include "ReadingFormat.h"

#include <algorithm>
#include <climits>

namespace
{
const QChar Quote = QLatin1Char('\'');
const QChar Backslash = QLatin1Char('\\');

// How many letters of a run the toolkit takes as one field, or 0 where the
// letter is text.
int fieldCount(QChar letter, int run)
{
    switch (letter.unicode()) {
    case 'h':
    case 'H':
    case 'm':
    case 's':
        return std::min(run, 2);
    case 'd':
    case 'M':
    case 't':
        return std::min(run, 4);
    case 'y':
        return run >= 4 ? 4 : run >= 2 ? 2 : 0;
    case 'z':
        return run >= 3 ? 3 : 1;
    case 'a':
    case 'A':
        return 1;
    default:
        return 0;
    }
}

void appendText(QVector<ReadingFormat::Part>* parts, const QString& text, int from, int size)
{
    if (!parts->isEmpty() && !parts->last().isField()) {
        parts->last().text += text;
        parts->last().size = from + size - parts->last().from;
    } else
        parts->append({QChar(), 0, text, from, size});
}

// The letters of a format the reader of `kind` takes as fields.
bool isFieldOf(QChar letter, ReadingFormat::Kind kind)
{
    static const QString date = QStringLiteral("dMy"), time = QStringLiteral("hHmszaA");
    if (letter == QLatin1Char('t'))
        return kind == ReadingFormat::Kind::DateTime;
    return date.contains(letter) ? kind != ReadingFormat::Kind::Time : kind != ReadingFormat::Kind::Date;
}
} // namespace

bool ReadingFormat::parts(const QString& f, QVector<Part>* parts)
{
    parts->clear();
    bool quoted = false;
    for (int at = 0; at < f.size();) {
        const QChar c = f.at(at);
        if (c == Quote && quoted && at > 0 && f.at(at - 1) == Backslash) {
            // Quoted "\'": an apostrophe in the backslash's place.
            parts->last().text.back() = Quote;
            appendText(parts, QString(), at, 1);
            ++at;
        } else if (c == Quote && at + 1 < f.size() && f.at(at + 1) == Quote) {
            appendText(parts, QString(Quote), at, 2);
            at += 2;
        } else if (c == Quote) {
            quoted = !quoted;
            appendText(parts, QString(), at, 1);
            ++at;
        } else {
            int run = 1;
            while (!quoted && at + run < f.size() && f.at(at + run) == c)
                ++run;
            const int count = quoted ? 0 : fieldCount(c, run);
            if (count == 0) { // text, and a lone "y"
                appendText(parts, QString(c), at, 1);
                ++at;
                continue;
            }
            // "AP" and "ap" are one field with "A" and "a".
            const QChar p = c == QLatin1Char('A') ? QLatin1Char('P') : QLatin1Char('p');
            const bool ampm = (c == QLatin1Char('a') || c == QLatin1Char('A'));
            const int size = ampm && at + 1 < f.size() && f.at(at + 1) == p ? 2 : count;
            parts->append({c, count, QString(), at, size});
            at += size;
        }
    }
    if (quoted)
        parts->clear();
    return !quoted;
}

bool ReadingFormat::readable(const QString& format)
{
    QVector<Part> found;
    return parts(format, &found);
}

ReadingFormat::ReadingFormat(const QString& format, Kind kind, const QLocale* locale)
    : m_format(format), m_kind(kind), m_locale(locale ? *locale : QLocale())
{
    m_compiled = compile();
    if (!m_compiled)
        m_tokens.clear();
}

int ReadingFormat::zoneField(const QString& format)
{
    QVector<Part> found;
    if (!parts(format, &found))
        return -2; // read as no reading at all
    int zoneAt = -1;
    for (const Part& part : found) {
        if (part.letter != QLatin1Char('t'))
            continue;
        if (zoneAt >= 0)
            return -2;
        zoneAt = part.from;
    }
    return zoneAt;
}

QString ReadingFormat::withoutZone(const QString& format)
{
    QVector<Part> found;
    if (!parts(format, &found))
        return format;
    QString rest;
    for (const Part& part : found) {
        if (part.letter != QLatin1Char('t'))
            rest += format.midRef(part.from, part.size);
        else if (rest.endsWith(QLatin1Char(' ')))
            rest.chop(1);
    }
    return rest;
}

QString ReadingFormat::withZoneWritten(const QString& format, const QString& zoneText)
{
    QVector<Part> found;
    if (!parts(format, &found))
        return format;
    QString written;
    for (const Part& part : found) {
        if (part.letter != QLatin1Char('t'))
            written += format.midRef(part.from, part.size);
        else if (!zoneText.isEmpty())
            written += Quote + QString(zoneText).replace(Quote, QStringLiteral("''")) + Quote;
    }
    return written;
}

bool ReadingFormat::onlyLiteralsAfter(const QString& format, int at)
{
    QVector<Part> found;
    parts(format, &found);
    return std::none_of(found.begin(), found.end(),
                        [at](const Part& part) { return part.from > at && part.isField(); });
}

bool ReadingFormat::twoDigitYear(const QString& format)
{
    QVector<Part> found;
    parts(format, &found);
    return std::any_of(found.begin(), found.end(),
                       [](const Part& part) { return part.letter == QLatin1Char('y') && part.count == 2; });
}

bool ReadingFormat::compile()
{
    QVector<Part> found;
    if (!parts(m_format, &found))
        return false;
    bool amPm = false;
    for (const Part& part : found) {
        if (part.isField() && isFieldOf(part.letter, m_kind)) {
            if (part.letter == QLatin1Char('t'))
                return false; // the clock module reads a zone
            amPm = amPm || part.letter.toLower() == QLatin1Char('a');
        }
    }
    for (const Part& part : found) {
        Token t = part.isField() && isFieldOf(part.letter, m_kind)
                      ? token(part)
                      : Token{Field::Literal,
                              0,
                              false,
                              part.isField() ? m_format.mid(part.from, part.size) : part.text,
                              {}};
        // An "h" counts the hours of AM and PM only where the format says which.
        if (t.field == Field::Hour12 && !amPm)
            t.field = Field::Hour24;
        if (t.field == Field::Literal && !m_tokens.isEmpty() && m_tokens.last().field == Field::Literal)
            m_tokens.last().literal += t.literal;
        else if (t.field != Field::Literal || !t.literal.isEmpty())
            m_tokens.append(t);
    }
    if (amPm)
        for (const QLocale& l : {QLocale::c(), m_locale})
            m_amPm << l.amText() << l.pmText();
    noteLengths();
    return true;
}

void ReadingFormat::noteLengths()
{
    const auto span = [](const QStringList& words, int* shortest, int* longest) {
        *shortest = INT_MAX / 4;
        *longest = 0;
        for (const QString& word : words) {
            if (word.isEmpty())
                continue;
            *shortest = std::min(*shortest, int(word.size()));
            *longest = std::max(*longest, int(word.size()));
        }
    };
    m_shortest = m_longest = 0;
    for (const Token& t : qAsConst(m_tokens)) {
        int shortest = t.fixed ? t.maxDigits : 1, longest = t.maxDigits;
        if (t.field == Field::Literal)
            shortest = longest = t.literal.size();
        else if (!t.names.isEmpty())
            span(t.names, &shortest, &longest);
        else if (t.field == Field::AmPm)
            span(m_amPm, &shortest, &longest);
        m_shortest += shortest;
        m_longest += longest;
    }
}

ReadingFormat::Token ReadingFormat::token(const Part& part) const
{
    const bool two = part.count == 2;
    const auto names = [&](bool months) {
        const QLocale::FormatType type = part.count == 4 ? QLocale::LongFormat : QLocale::ShortFormat;
        QStringList all;
        for (const QLocale& l : {QLocale::c(), m_locale})
            for (int i = 1; i <= (months ? 12 : 7); ++i)
                all << (months ? l.monthName(i, type) : l.dayName(i, type));
        return all;
    };
    switch (part.letter.unicode()) {
    case 'd':
        return part.count >= 3 ? Token{Field::DayName, 0, false, {}, names(false)}
                               : Token{Field::Day, 2, two, {}, {}};
    case 'M':
        return part.count >= 3 ? Token{Field::MonthName, 0, false, {}, names(true)}
                               : Token{Field::Month, 2, two, {}, {}};
    case 'y':
        return two ? Token{Field::Year2, 2, true, {}, {}} : Token{Field::Year4, 4, true, {}, {}};
    case 'h':
        return {Field::Hour12, 2, two, {}, {}};
    case 'H':
        return {Field::Hour24, 2, two, {}, {}};
    case 'm':
        return {Field::Minute, 2, two, {}, {}};
    case 's':
        return {Field::Second, 2, two, {}, {}};
    case 'z':
        return {Field::Msec, 3, part.count == 3, {}, {}};
    default:
        return {Field::AmPm, 0, false, {}, {}};
    }
}

// The values a text shows, by field; -1 where it shows none.
struct ReadingFormat::Shown {
    int value[int(Field::AmPm) + 1];
    Shown() { std::fill(std::begin(value), std::end(value), -1); }
    // A field written twice must show one value.
    bool set(Field field, int v)
    {
        int& held = value[int(field)];
        if (held >= 0 && held != v)
            return false;
        held = v;
        return true;
    }
    int operator[](Field field) const { return value[int(field)]; }
};

int ReadingFormat::digitAt(QStringView text, int at) const
{
    const ushort c = text[at].unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    // The toolkit reads the digits of the locale's own numbers too.
    const int fromZero = int(c) - int(m_locale.zeroDigit().unicode());
    return fromZero >= 0 && fromZero <= 9 && c >= 0x80 ? fromZero : -1;
}

bool ReadingFormat::readNumber(const Token& t, QStringView text, int* at, int* value) const
{
    // As many digits as the field takes, the most that give a value in its
    // range (the toolkit's division of digits that touch).
    static const int most[] = {0, 31, 0, 12, 0, 99, 9999, 23, 12, 59, 59, 999, 0};
    const int largest = most[int(t.field)];
    int read = 0, used = 0;
    for (int digits = 1, v = 0; digits <= t.maxDigits && *at + digits <= text.size(); ++digits) {
        const int d = digitAt(text, *at + digits - 1);
        if (d < 0)
            break;
        v = v * 10 + d;
        if (v <= largest) {
            read = v;
            used = digits;
        }
    }
    if (used == 0 || (t.fixed && used < t.maxDigits))
        return false;
    *at += used;
    if (t.field == Field::Msec) // a fraction of a second: "5" is 500 ms
        for (int i = used; i < 3; ++i)
            read *= 10;
    if (t.field == Field::Hour12 && read == 12)
        read = 0;
    *value = read;
    return (t.field != Field::Day && t.field != Field::Month) || read > 0;
}

int ReadingFormat::nameAt(const Token& t, QStringView text, int at, int* used)
{
    // The longest name that the text holds here, in any case.
    int found = -1;
    *used = 0;
    const int count = t.field == Field::MonthName ? 12 : 7;
    const QStringView rest = text.mid(at);
    for (int i = 0; i < t.names.size(); ++i) {
        const QString& name = t.names.at(i);
        if (name.size() > *used && rest.startsWith(QStringView(name), Qt::CaseInsensitive)) {
            found = i % count + 1;
            *used = name.size();
        }
    }
    return found;
}

bool ReadingFormat::ampmAt(QStringView text, int at, bool* pm, int* used) const
{
    *used = 0;
    const QStringView rest = text.mid(at);
    for (int i = 0; i < m_amPm.size(); ++i) {
        const QString& word = m_amPm.at(i);
        if (!word.isEmpty() && word.size() > *used &&
            rest.startsWith(QStringView(word), Qt::CaseInsensitive)) {
            *pm = i % 2 == 1;
            *used = word.size();
        }
    }
    return *used > 0;
}

bool ReadingFormat::readToken(const Token& t, QStringView text, int* at, Shown* shown) const
{
    int used = 0;
    switch (t.field) {
    case Field::Literal:
        if (!text.mid(*at).startsWith(QStringView(t.literal)))
            return false;
        *at += t.literal.size();
        return true;
    case Field::MonthName:
    case Field::DayName: {
        const int value = nameAt(t, text, *at, &used);
        *at += used;
        return value > 0 && shown->set(t.field == Field::MonthName ? Field::Month : Field::DayName, value);
    }
    case Field::AmPm: {
        bool pm = false;
        *at += ampmAt(text, *at, &pm, &used) ? used : 0;
        return used > 0 && shown->set(Field::AmPm, pm ? 1 : 0);
    }
    default: {
        int value = 0;
        return readNumber(t, text, at, &value) && shown->set(t.field, value);
    }
    }
}

bool ReadingFormat::readCompiled(QStringView text, QDate* date, QTime* time) const
{
    if (!m_compiled || text.size() < m_shortest || text.size() > m_longest)
        return false;
    Shown shown;
    int at = 0;
    for (const Token& t : m_tokens)
        if (!readToken(t, text, &at, &shown))
            return false;
    return at == text.size() && finish(shown, date, time);
}

bool ReadingFormat::finish(const Shown& shown, QDate* date, QTime* time) const
{
    const auto orDefault = [&shown](Field field, int value) {
        return shown[field] >= 0 ? shown[field] : value;
    };
    int year = shown[Field::Year2] >= 0 ? 1900 + shown[Field::Year2] : 1900;
    if (shown[Field::Year4] >= 0) {
        if (shown[Field::Year2] >= 0 && shown[Field::Year4] % 100 != shown[Field::Year2])
            return false;
        year = shown[Field::Year4];
    }
    const int month = orDefault(Field::Month, 1);
    int day = orDefault(Field::Day, 1);
    const int weekday = shown[Field::DayName];
    if (weekday > 0 && shown[Field::Day] < 0 && QDate::isValid(year, month, 1))
        day = 1 + (weekday - QDate(year, month, 1).dayOfWeek() + 7) % 7; // the first such day
    if (!QDate::isValid(year, month, day) || (weekday > 0 && QDate(year, month, day).dayOfWeek() != weekday))
        return false;
    // An hour of AM or PM, and one of the whole day, must name one hour.
    const int pm = shown[Field::AmPm];
    int hour = orDefault(Field::Hour24, 0);
    if (shown[Field::Hour12] >= 0) {
        hour = shown[Field::Hour12] + (pm == 1 ? 12 : 0);
        if (shown[Field::Hour24] >= 0 && shown[Field::Hour24] != hour)
            return false;
    } else if (shown[Field::Hour24] < 0)
        hour = pm == 1 ? 12 : 0;
    else if (pm >= 0 && (hour >= 12) != (pm == 1))
        return false;
    if (m_kind != Kind::Time)
        *date = QDate(year, month, day);
    if (m_kind != Kind::Date)
        *time =
            QTime(hour, orDefault(Field::Minute, 0), orDefault(Field::Second, 0), orDefault(Field::Msec, 0));
    return true;
}

QDateTime ReadingFormat::reading(QStringView text) const
{
    QDate date;
    QTime time;
    if (!readCompiled(text, &date, &time))
        return QDateTime();
    return QDateTime(m_kind == Kind::Time ? QDate(1900, 1, 1) : date,
                     m_kind == Kind::Date ? QTime(0, 0) : time, Qt::UTC);
}

QDateTime ReadingFormat::reading(const QString& text, const QString& format, const QLocale* locale)
{
    return ReadingFormat(format, Kind::DateTime, locale).reading(text);
}

// The walk a writer shares with the reader.

bool ReadingFormat::readsAsField(const Part& part, Kind kind)
{
    return part.isField() && isFieldOf(part.letter, kind);
}
