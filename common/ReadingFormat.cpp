#include "ReadingFormat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>

namespace
{
const QChar Quote = QLatin1Char('\'');
const QChar Backslash = QLatin1Char('\\');

// Which readers take a letter as a field: a date reader reads the letters of
// a time as text, and the other way round; only a date-time has a zone.
enum class Group : char { Date, Time, Zone };
// How a field is read.
enum class How : char { Number, MonthName, DayName, AmPm, Zone };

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
    int day = -1, weekday = -1, month = -1, year2 = -1, year4 = -1;
    int hour24 = -1, hour12 = -1, minute = -1, second = -1, msec = -1, pm = -1;
    // A field written twice must show one value.
    bool set(int Shown::*slot, int v)
    {
        int& held = this->*slot;
        if (held >= 0 && held != v)
            return false;
        held = v;
        return true;
    }
};

// What a run of `count` letters `letter` is, as the toolkit reads it: the
// field it shows and how it is read. A number takes up to `digits` digits
// (all of them where `fixed`), the most that give a value of `least` to
// `most` (the toolkit's division of digits that touch); a name is a short or
// a long one.
struct ReadingFormat::Form {
    char letter;
    int count;
    Group group;
    How how;
    int Shown::*shows;
    int digits;
    bool fixed;
    int least, most;
    QLocale::FormatType names = QLocale::ShortFormat;
};

const ReadingFormat::Form ReadingFormat::Forms[] = {
    {'d', 1, Group::Date, How::Number, &Shown::day, 2, false, 1, 31},
    {'d', 2, Group::Date, How::Number, &Shown::day, 2, true, 1, 31},
    {'d', 3, Group::Date, How::DayName, &Shown::weekday, 0, false, 1, 7},
    {'d', 4, Group::Date, How::DayName, &Shown::weekday, 0, false, 1, 7, QLocale::LongFormat},
    {'M', 1, Group::Date, How::Number, &Shown::month, 2, false, 1, 12},
    {'M', 2, Group::Date, How::Number, &Shown::month, 2, true, 1, 12},
    {'M', 3, Group::Date, How::MonthName, &Shown::month, 0, false, 1, 12},
    {'M', 4, Group::Date, How::MonthName, &Shown::month, 0, false, 1, 12, QLocale::LongFormat},
    {'y', 2, Group::Date, How::Number, &Shown::year2, 2, true, 0, 99},
    {'y', 4, Group::Date, How::Number, &Shown::year4, 4, true, 0, 9999},
    // An hour of AM or PM: 12 is 0 (an "h" without AM/PM in the format is "H").
    {'h', 1, Group::Time, How::Number, &Shown::hour12, 2, false, 0, 12},
    {'h', 2, Group::Time, How::Number, &Shown::hour12, 2, true, 0, 12},
    {'H', 1, Group::Time, How::Number, &Shown::hour24, 2, false, 0, 23},
    {'H', 2, Group::Time, How::Number, &Shown::hour24, 2, true, 0, 23},
    {'m', 1, Group::Time, How::Number, &Shown::minute, 2, false, 0, 59},
    {'m', 2, Group::Time, How::Number, &Shown::minute, 2, true, 0, 59},
    {'s', 1, Group::Time, How::Number, &Shown::second, 2, false, 0, 59},
    {'s', 2, Group::Time, How::Number, &Shown::second, 2, true, 0, 59},
    // A fraction of a second: "5" is 500 ms.
    {'z', 1, Group::Time, How::Number, &Shown::msec, 3, false, 0, 999},
    {'z', 3, Group::Time, How::Number, &Shown::msec, 3, true, 0, 999},
    {'a', 1, Group::Time, How::AmPm, &Shown::pm, 0, false, 0, 1},
    {'A', 1, Group::Time, How::AmPm, &Shown::pm, 0, false, 0, 1},
    // The clock module reads a zone (TextRules::readZoneStamp).
    {'t', 1, Group::Zone, How::Zone, nullptr, 0, false, 0, 0},
    {'t', 2, Group::Zone, How::Zone, nullptr, 0, false, 0, 0},
    {'t', 3, Group::Zone, How::Zone, nullptr, 0, false, 0, 0},
    {'t', 4, Group::Zone, How::Zone, nullptr, 0, false, 0, 0},
};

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
    // The field of a part, where the reader of this kind takes it as one.
    const auto formOfPart = [this](const Part& part) -> const Form* {
        return readsAsField(part, m_kind) ? formOf(part.letter, part.count) : nullptr;
    };
    bool amPm = false;
    for (const Part& part : found) {
        if (const Form* form = formOfPart(part)) {
            if (form->how == How::Zone)
                return false; // the clock module reads a zone
            amPm = amPm || form->how == How::AmPm;
        }
    }
    for (const Part& part : found) {
        const Form* form = formOfPart(part);
        // An "h" counts the hours of AM and PM only where the format says which.
        if (form && form->shows == &Shown::hour12 && !amPm)
            form = formOf(QLatin1Char('H'), form->count);
        Token t = form ? token(*form)
                       : Token{nullptr, part.isField() ? m_format.mid(part.from, part.size) : part.text, {}};
        if (!t.form && !m_tokens.isEmpty() && !m_tokens.last().form)
            m_tokens.last().literal += t.literal;
        else if (t.form || !t.literal.isEmpty())
            m_tokens.append(t);
    }
    m_zeroDigit = m_locale.zeroDigit().unicode();
    noteLengths();
    return true;
}

void ReadingFormat::noteLengths()
{
    m_shortest = m_longest = 0;
    for (const Token& t : qAsConst(m_tokens)) {
        int shortest = 0, longest = 0;
        if (!t.form) {
            shortest = longest = t.literal.size();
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
}

ReadingFormat::Token ReadingFormat::token(const Form& form) const
{
    // A word for each value the field holds, in each language.
    Token t{&form, QString(), {}};
    if (form.how == How::Number)
        return t;
    for (const QLocale& l : {QLocale::c(), m_locale})
        for (int v = form.least; v <= form.most; ++v)
            t.words << (form.how == How::MonthName ? l.monthName(v, form.names)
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
    if (form.shows == &Shown::msec)
        for (int i = used; i < 3; ++i)
            read *= 10;
    if (form.shows == &Shown::hour12 && read == 12)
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
    if (!m_compiled || text.size() < m_shortest || text.size() > m_longest)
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
        const Token& t = m_tokens.at(i);
        if (!t.form) {
            const int size = t.literal.size();
            if (at + size > text.size())
                return false;
            for (int k = 0; k < size; ++k)
                if (text[at + k] != t.literal.at(k))
                    return false;
            at += size;
            continue;
        }
        if (t.form->how == How::Number) {
            int value = 0;
            if (!readNumber(*t.form, text, &at, &value) || !shown.set(t.form->shows, value))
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
    int year = 1900;
    if (shown.year2 >= 0)
        year = shown.year2 < 50 ? 2000 + shown.year2 : 1900 + shown.year2;
    if (shown.year4 >= 0) {
        if (shown.year2 >= 0 && shown.year4 % 100 != shown.year2)
            return false;
        year = shown.year4;
    }
    const int month = orDefault(shown.month, 1);
    int day = orDefault(shown.day, 1);
    const int weekday = shown.weekday;
    if (weekday > 0 && shown.day < 0 && QDate::isValid(year, month, 1))
        day = 1 + (weekday - QDate(year, month, 1).dayOfWeek() + 7) % 7; // the first such day
    const QDate shownDate(year, month, day);
    if (!shownDate.isValid() || (weekday > 0 && shownDate.dayOfWeek() != weekday))
        return false;
    // An hour of AM or PM, and one of the whole day, must name one hour.
    const int pm = shown.pm;
    int hour = orDefault(shown.hour24, 0);
    if (shown.hour12 >= 0) {
        hour = shown.hour12 + (pm == 1 ? 12 : 0);
        if (shown.hour24 >= 0 && shown.hour24 != hour)
            return false;
    } else if (shown.hour24 < 0)
        hour = pm == 1 ? 12 : 0;
    else if (pm >= 0 && (hour >= 12) != (pm == 1))
        return false;
    if (m_kind != Kind::Time)
        *date = shownDate;
    if (m_kind != Kind::Date)
        *time = QTime(hour, orDefault(shown.minute, 0), orDefault(shown.second, 0), orDefault(shown.msec, 0));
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
