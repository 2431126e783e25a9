#include "ReadingFormat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>

namespace
{
const QChar Quote = QLatin1Char('\'');
const QChar Backslash = QLatin1Char('\\');
using Group = ReadingFormat::Group;
using How = ReadingFormat::How;
using Value = ReadingFormat::Value;

// The text with each run of blanks written as one space: the text itself
// where it has nothing to change (as most rows), else a copy in *buffer.
// A copy ends once it runs past `limit` characters, which the caller refuses
// anyway.
QStringView blanksAsOne(QStringView text, QString* buffer, int limit = INT_MAX)
{
    // Rows are read at every place a zone may stand: most characters are
    // printable ASCII, past the blanks, and cost one comparison.
    const QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    const QChar* at = begin;
    for (; at < end; ++at) {
        const ushort c = at->unicode();
        if (ushort(c - 0x21) < 0x7f - 0x21)
            continue;
        if (c == ' ' ? at + 1 < end && ReadingFormat::isBlank(at[1]) : ReadingFormat::isBlank(*at))
            break;
    }
    int n = int(at - begin);
    if (at == end || n > limit)
        return at == end ? text : text.left(n);
    // Written in place after the part that needs no change: a row read many
    // times over must not grow a string a character at a time.
    buffer->resize(text.size());
    QChar* out = buffer->data();
    std::copy(begin, at, out);
    bool blank = false;
    for (; at < end && n <= limit; ++at) {
        const bool isBlankChar = ReadingFormat::isBlank(*at);
        if (!isBlankChar)
            out[n++] = *at;
        else if (!blank)
            out[n++] = QLatin1Char(' ');
        blank = isBlankChar;
    }
    return QStringView(buffer->constData(), n);
}

QString blanksAsOne(const QString& text)
{
    QString buffer;
    return blanksAsOne(QStringView(text), &buffer).toString();
}

void appendText(QVector<ReadingFormat::Part>* parts, const QString& text, int from, int size)
{
    if (!parts->isEmpty() && !parts->last().isField()) {
        parts->last().text += text;
        parts->last().size = from + size - parts->last().from;
    } else
        parts->append({QChar(), 0, text, from, size});
}
} // namespace

// The values a text shows, by field; -1 where it shows none.
struct ReadingFormat::Shown {
    int values[int(Value::Zone)] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int operator[](Value v) const { return values[int(v)]; }
    // A field written twice must show one value.
    bool set(Value v, int value)
    {
        int& held = values[int(v)];
        if (held >= 0 && held != value)
            return false;
        held = value;
        return true;
    }
};

const ReadingFormat::Form ReadingFormat::Forms[] = {
    {'d', 1, Group::Date, How::Number, Value::Day, 2, false, 1, 31},
    {'d', 2, Group::Date, How::Number, Value::Day, 2, true, 1, 31},
    {'d', 3, Group::Date, How::DayName, Value::Weekday, 0, false, 1, 7},
    {'d', 4, Group::Date, How::DayName, Value::Weekday, 0, false, 1, 7, QLocale::LongFormat},
    {'M', 1, Group::Date, How::Number, Value::Month, 2, false, 1, 12},
    {'M', 2, Group::Date, How::Number, Value::Month, 2, true, 1, 12},
    {'M', 3, Group::Date, How::MonthName, Value::Month, 0, false, 1, 12},
    {'M', 4, Group::Date, How::MonthName, Value::Month, 0, false, 1, 12, QLocale::LongFormat},
    {'y', 2, Group::Date, How::Number, Value::Year2, 2, true, 0, 99},
    {'y', 4, Group::Date, How::Number, Value::Year4, 4, true, 0, 9999},
    // An hour of AM or PM: 12 is 0 (an "h" without AM/PM in the format is "H").
    {'h', 1, Group::Time, How::Number, Value::Hour12, 2, false, 0, 12},
    {'h', 2, Group::Time, How::Number, Value::Hour12, 2, true, 0, 12},
    {'H', 1, Group::Time, How::Number, Value::Hour24, 2, false, 0, 23},
    {'H', 2, Group::Time, How::Number, Value::Hour24, 2, true, 0, 23},
    {'m', 1, Group::Time, How::Number, Value::Minute, 2, false, 0, 59},
    {'m', 2, Group::Time, How::Number, Value::Minute, 2, true, 0, 59},
    {'s', 1, Group::Time, How::Number, Value::Second, 2, false, 0, 59},
    {'s', 2, Group::Time, How::Number, Value::Second, 2, true, 0, 59},
    // A fraction of a second: "5" is 500 ms.
    {'z', 1, Group::Time, How::Number, Value::Msec, 3, false, 0, 999},
    {'z', 3, Group::Time, How::Number, Value::Msec, 3, true, 0, 999},
    {'a', 1, Group::Time, How::AmPm, Value::Pm, 0, false, 0, 1},
    {'A', 1, Group::Time, How::AmPm, Value::Pm, 0, false, 0, 1},
    // The clock module reads a zone (TextRules::readZoneStamp).
    {'t', 1, Group::Zone, How::Zone, Value::Zone, 0, false, 0, 0},
    {'t', 2, Group::Zone, How::Zone, Value::Zone, 0, false, 0, 0},
    {'t', 3, Group::Zone, How::Zone, Value::Zone, 0, false, 0, 0},
    {'t', 4, Group::Zone, How::Zone, Value::Zone, 0, false, 0, 0},
};

// Up to four digits; how many were written tells which year they are (readFrom).
const ReadingFormat::Form ReadingFormat::AnyWidthYear = {'y', 4,     Group::Date, How::Number, Value::Year4,
                                                         4,   false, 0,           9999};

// The form of the longest field a run of `run` letters starts with; none
// where the letter is text (a lone "y" is).
const ReadingFormat::Form* ReadingFormat::formOf(QChar letter, int run)
{
    const Form* found = nullptr;
    for (const Form& form : Forms)
        if (letter == QLatin1Char(form.letter) && form.count <= run)
            found = &form;
    return found;
}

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
            const Form* form = quoted ? nullptr : formOf(c, run);
            if (!form) { // text, and a lone "y"
                appendText(parts, QString(c), at, 1);
                ++at;
                continue;
            }
            // "AP" and "ap" are one field with "A" and "a".
            const QChar p = c == QLatin1Char('A') ? QLatin1Char('P') : QLatin1Char('p');
            const bool ampm = (c == QLatin1Char('a') || c == QLatin1Char('A'));
            const int size = ampm && at + 1 < f.size() && f.at(at + 1) == p ? 2 : form->count;
            parts->append({c, form->count, QString(), at, size});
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

const QChar ReadingFormat::Join = QChar(0xFDD0);

void ReadingFormat::readNumbersAsWritten()
{
    m_asWritten = true;
    m_tokens.clear();
    m_compiled = compile();
    if (!m_compiled)
        m_tokens.clear();
}

bool ReadingFormat::isEmpty(const QString& format)
{
    return std::all_of(format.begin(), format.end(), isBlank);
}

QString ReadingFormat::joined(const QString& dateFormat, const QString& timeFormat)
{
    const QString date = withoutBlanksAround(dateFormat).toString();
    const QString time = withoutBlanksAround(timeFormat).toString();
    return time.isEmpty() ? date : date + Join + time;
}

bool ReadingFormat::oneZoneAtMost(const QString& dateFormat, const QString& timeFormat)
{
    int zones = 0;
    for (const QString& format : {dateFormat, timeFormat}) {
        QVector<Part> found;
        parts(format, &found);
        zones += int(std::count_if(found.begin(), found.end(),
                                   [](const Part& part) { return part.letter == QLatin1Char('t'); }));
    }
    return zones <= 1;
}

QString ReadingFormat::whyNotReadable(const QString& format)
{
    if (isEmpty(format))
        return QStringLiteral("it is empty");
    if (!readable(format))
        return QStringLiteral("a quote in it is never closed");
    if (!oneZoneAtMost(format, QString()))
        return QStringLiteral("a row names one time zone, and it holds more than one \"t\"");
    return QString();
}

QString ReadingFormat::refusal(const QString& named, const QString& why)
{
    return named + QStringLiteral(" is no format a date or time is read in: ") + why;
}

QStringView ReadingFormat::withoutBlanksAround(QStringView text)
{
    // Most cells have no blank at either end: hand them back as they are.
    if (text.isEmpty() || (!isBlank(text.front()) && !isBlank(text.back())))
        return text;
    int from = 0;
    int to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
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
        else if (!rest.isEmpty() && isBlank(rest.back()))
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

bool ReadingFormat::readsTimeOfDay(const QString& format)
{
    QVector<Part> found;
    parts(format, &found);
    const bool amPm = readsAmPm(found, Kind::DateTime);
    return std::any_of(found.begin(), found.end(), [amPm](const Part& part) {
        const Form* form = formOf(part, Kind::DateTime, amPm);
        return form && (form->shows == Value::Hour12 || form->shows == Value::Hour24);
    });
}

int ReadingFormat::yearOfShortYear(int year)
{
    return year < 50 ? 2000 + year : 1900 + year;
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
    const bool amPm = readsAmPm(found, m_kind);
    for (int i = 0; i < found.size(); ++i) {
        const Part& part = found.at(i);
        const Form* form = formOf(part, m_kind, amPm);
        if (form && m_asWritten && form->how == How::Number && !numberFollows(found, i, amPm))
            form = asWritten(form);
        if (form && form->how == How::Zone)
            return false; // the clock module reads a zone
        Token t = form ? token(*form)
                       : Token{nullptr, part.isField() ? m_format.mid(part.from, part.size) : part.text, {}};
        if (!t.form && !m_tokens.isEmpty() && !m_tokens.last().form)
            m_tokens.last().literal += t.literal;
        else if (t.form || !t.literal.isEmpty())
            m_tokens.append(t);
    }
    for (Token& t : m_tokens) {
        // Beside a blank of the format's own, the join is that blank; taken
        // out first, so that the blanks on both sides of it are one.
        for (int at = t.literal.indexOf(Join); at >= 0; at = t.literal.indexOf(Join, at)) {
            if ((at > 0 && isBlank(t.literal.at(at - 1))) ||
                (at + 1 < t.literal.size() && isBlank(t.literal.at(at + 1))))
                t.literal.remove(at, 1);
            else
                ++at;
        }
        t.literal = blanksAsOne(t.literal);
    }
    // A logger that writes no seconds ends its time with the minutes.
    const int last = m_tokens.size() - 1;
    m_mayEndAt = -1;
    if (m_asWritten && last > 0 && m_tokens.at(last).form && m_tokens.at(last).form->shows == Value::Second &&
        !m_tokens.at(last - 1).form)
        m_mayEndAt = last - 1;
    m_zeroDigit = m_locale.zeroDigit().unicode();
    noteLengths();
    return true;
}

const ReadingFormat::Form* ReadingFormat::asWritten(const Form* form)
{
    switch (form->shows) {
    case Value::Year2:
    case Value::Year4:
        return &AnyWidthYear;
    case Value::Day:
    case Value::Month:
    case Value::Hour12:
    case Value::Hour24:
    case Value::Minute:
    case Value::Second:
        return formOf(QLatin1Char(form->letter), 1);
    default:
        return form;
    }
}

bool ReadingFormat::numberFollows(const QVector<Part>& parts, int at, bool amPm) const
{
    // Digits that touch are told apart by the widths the format gives them.
    const Form* next = at + 1 < parts.size() ? formOf(parts.at(at + 1), m_kind, amPm) : nullptr;
    return next && next->how == How::Number;
}

void ReadingFormat::noteLengths()
{
    m_shortest = m_longest = 0;
    int shortestToEnd = 0; // where a text may end before the last token
    for (int i = 0; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens.at(i);
        if (i == m_mayEndAt)
            shortestToEnd = m_shortest;
        int shortest = 0, longest = 0;
        if (!t.form) {
            longest = t.literal.size();
            shortest = longest - int(t.literal.count(Join));
        } else if (t.form->how == How::Number) {
            shortest = t.form->fixed ? t.form->digits : 1;
            longest = t.form->digits;
        } else {
            shortest = INT_MAX / 4;
            for (const QString& word : t.words) {
                if (word.isEmpty())
                    continue;
                shortest = std::min(shortest, int(word.size()));
                longest = std::max(longest, int(word.size()));
            }
        }
        m_shortest += shortest;
        m_longest += longest;
    }
    if (m_mayEndAt >= 0)
        m_shortest = shortestToEnd;
}

ReadingFormat::Token ReadingFormat::token(const Form& form) const
{
    // A word for each value the field holds, in each language.
    Token t{&form, QString(), {}};
    if (form.how == How::Number)
        return t;
    for (const QLocale& l : {QLocale::c(), m_locale})
        for (int v = form.least; v <= form.most; ++v)
            t.words << blanksAsOne(form.how == How::MonthName ? l.monthName(v, form.names)
                                   : form.how == How::DayName ? l.dayName(v, form.names)
                                   : v == 0                   ? l.amText()
                                                              : l.pmText());
    return t;
}

bool ReadingFormat::readNumber(const Form& form, QStringView text, int* at, int* value) const
{
    int read = 0, used = 0;
    const int end = std::min(int(text.size()), *at + form.digits);
    for (int i = *at, v = 0; i < end; ++i) {
        const ushort c = text[i].unicode();
        int d = int(c) - '0';
        // The toolkit reads the digits of the locale's own numbers too.
        if ((d < 0 || d > 9) && c >= 0x80)
            d = int(c) - int(m_zeroDigit);
        if (d < 0 || d > 9)
            break;
        v = v * 10 + d;
        if (v <= form.most) {
            read = v;
            used = i - *at + 1;
        }
    }
    if (used == 0 || (form.fixed && used < form.digits) || read < form.least)
        return false;
    *at += used;
    if (form.shows == Value::Msec)
        for (int i = used; i < 3; ++i)
            read *= 10;
    if (form.shows == Value::Hour12 && read == 12)
        read = 0;
    *value = read;
    return true;
}

int ReadingFormat::wordsAt(const Token& t, QStringView text, int at, Word* words)
{
    // Every word the text starts with here, in any case, the longest first.
    const int cycle = t.form->most - t.form->least + 1; // the words of one language
    const QStringView rest = text.mid(at);
    int found = 0;
    for (int i = 0; i < t.words.size(); ++i) {
        const QString& word = t.words.at(i);
        if (word.isEmpty() || !rest.startsWith(QStringView(word), Qt::CaseInsensitive))
            continue;
        const Word w{int(word.size()), i % cycle + t.form->least};
        if (std::any_of(words, words + found,
                        [&w](const Word& k) { return k.size == w.size && k.value == w.value; }))
            continue; // the same in both languages
        int to = found++;
        for (; to > 0 && words[to - 1].size < w.size; --to)
            words[to] = words[to - 1];
        words[to] = w;
    }
    return found;
}

bool ReadingFormat::readCompiled(QStringView text, QDate* date, QTime* time) const
{
    // Blanks made one only shorten a text.
    if (!m_compiled || text.size() < m_shortest)
        return false;
    // Kept between calls: a row is read at each place a zone may stand.
    thread_local QString buffer;
    text = blanksAsOne(text, &buffer, m_longest);
    if (text.size() < m_shortest || text.size() > m_longest)
        return false;
    // Going back at names costs at most this many steps over the tokens:
    // a format of many names that start alike reads in linear time.
    int steps = 64 * (m_tokens.size() + 1);
    return readFrom(0, text, 0, Shown(), &steps, date, time);
}

bool ReadingFormat::readFrom(int first, QStringView text, int at, Shown shown, int* steps, QDate* date,
                             QTime* time) const
{
    for (int i = first; i < m_tokens.size(); ++i) {
        if (--*steps < 0)
            return false;
        if (i == m_mayEndAt && at == text.size())
            break;
        const Token& t = m_tokens.at(i);
        if (!t.form) {
            for (const QChar c : t.literal) {
                if (c == Join) { // a blank or none
                    if (at < text.size() && isBlank(text[at]))
                        ++at;
                } else if (at == text.size() || text[at] != c) {
                    return false;
                } else {
                    ++at;
                }
            }
            continue;
        }
        if (t.form->how == How::Number) {
            int value = 0;
            const int from = at;
            if (!readNumber(*t.form, text, &at, &value))
                return false;
            Value shows = t.form->shows;
            // A year of three digits is none a logger writes: where a zone's
            // text touches the year, the reading that leaves it four digits wins.
            if (t.form == &AnyWidthYear && at - from == 3)
                return false;
            if (t.form == &AnyWidthYear && at - from < 3)
                shows = Value::Year2;
            if (!shown.set(shows, value))
                return false;
            continue;
        }
        // A name or an AM/PM word: where several start the text (the German
        // "Jan." and the English "Jan"), the one that lets the rest be read
        // wins. Only here does the reader go back.
        QVarLengthArray<Word, 8> words(t.words.size());
        const int found = wordsAt(t, text, at, words.data());
        for (int w = 0; w < found; ++w) {
            Shown next = shown;
            if (next.set(t.form->shows, words[w].value) &&
                readFrom(i + 1, text, at + words[w].size, next, steps, date, time))
                return true;
        }
        return false;
    }
    return at == text.size() && finish(shown, date, time);
}

bool ReadingFormat::finish(const Shown& shown, QDate* date, QTime* time) const
{
    const auto orDefault = [](int value, int otherwise) { return value >= 0 ? value : otherwise; };
    // A two-digit year is the year it stands for before anything is checked
    // against it; a year written in four digits too must agree with it.
    const int year2 = shown[Value::Year2], year4 = shown[Value::Year4];
    int year = 1900;
    if (year2 >= 0)
        year = yearOfShortYear(year2);
    if (year4 >= 0) {
        if (year2 >= 0 && year4 % 100 != year2)
            return false;
        year = year4;
    }
    const int month = orDefault(shown[Value::Month], 1);
    int day = orDefault(shown[Value::Day], 1);
    const int weekday = shown[Value::Weekday];
    if (weekday > 0 && shown[Value::Day] < 0 && QDate::isValid(year, month, 1))
        day = 1 + (weekday - QDate(year, month, 1).dayOfWeek() + 7) % 7; // the first such day
    const QDate shownDate(year, month, day);
    if (!shownDate.isValid() || (weekday > 0 && shownDate.dayOfWeek() != weekday))
        return false;
    // An hour of AM or PM, and one of the whole day, must name one hour.
    const int pm = shown[Value::Pm], hour12 = shown[Value::Hour12], hour24 = shown[Value::Hour24];
    int hour = orDefault(hour24, 0);
    if (hour12 >= 0) {
        hour = hour12 + (pm == 1 ? 12 : 0);
        if (hour24 >= 0 && hour24 != hour)
            return false;
    } else if (hour24 < 0)
        hour = pm == 1 ? 12 : 0;
    else if (pm >= 0 && (hour >= 12) != (pm == 1))
        return false;
    if (m_kind != Kind::Time)
        *date = shownDate;
    if (m_kind != Kind::Date)
        *time = QTime(hour, orDefault(shown[Value::Minute], 0), orDefault(shown[Value::Second], 0),
                      orDefault(shown[Value::Msec], 0));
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
    const Form* form = part.isField() ? formOf(part.letter, part.count) : nullptr;
    if (!form)
        return false;
    return form->group == Group::Zone   ? kind == Kind::DateTime
           : form->group == Group::Date ? kind != Kind::Time
                                        : kind != Kind::Date;
}

bool ReadingFormat::readsAmPm(const QVector<Part>& parts, Kind kind)
{
    return std::any_of(parts.begin(), parts.end(), [kind](const Part& part) {
        return readsAsField(part, kind) && formOf(part.letter, part.count)->how == How::AmPm;
    });
}

const ReadingFormat::Form* ReadingFormat::formOf(const Part& part, Kind kind, bool amPm)
{
    if (!readsAsField(part, kind))
        return nullptr;
    const Form* form = formOf(part.letter, part.count);
    return form->shows == Value::Hour12 && !amPm ? formOf(QLatin1Char('H'), form->count) : form;
}
