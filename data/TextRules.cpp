#include "TextRules.h"

#include "ReadingFormat.h"
#include "ReadingPlacement.h"
#include "TextLineReader.h"
#include "TimeLineClock.h"
#include "ZoneRules.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

bool TextRules::wantsDelimiterGuess(const QString& line, const QString& delimiter)
{
    return delimiter == QLatin1String(",") && !line.contains(QLatin1Char(',')) &&
           line.contains(QLatin1String("date"), Qt::CaseInsensitive) &&
           line.contains(QLatin1String("time"), Qt::CaseInsensitive);
}

QString TextRules::guessDelimiter(const QString& line)
{
    QHash<QChar, int> counts;
    int best = 0;
    QString candidate;
    for (const QChar c : line) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.isLetter() || c.isDigit())
            continue;
        const int count = counts.value(c);
        // A character takes over only by exceeding the best count so far.
        if (count >= best) {
            best = count + 1;
            candidate = c;
        }
        counts[c] = count + 1;
    }
    return candidate;
}

TextRules::FirstPass TextRules::firstPass(TextLineReader* reader)
{
    FirstPass pass;
    pass.delimiter = QStringLiteral(",");
    bool guessed = false;
    while (!reader->atEnd()) {
        const QByteArray line = reader->readRawLine();
        ++pass.lineCount;
        // Only a line without a comma can ask for the guess, and the guess
        // never gives ",", so it runs at most once.
        if (!guessed && !line.contains(',')) {
            const QString text = QString::fromLatin1(line);
            if (wantsDelimiterGuess(text, pass.delimiter)) {
                pass.delimiter = guessDelimiter(text);
                guessed = true;
            }
        }
    }
    reader->rewind();
    return pass;
}

QString TextRules::removeQuotes(QString line)
{
    line.remove(QLatin1Char('"'));
    line.remove(QLatin1Char('\''));
    return line;
}

bool TextRules::containsDelimiter(const QString& line, const QString& delimiter)
{
    return delimiter.isEmpty() || line.contains(delimiter);
}

QStringList TextRules::split(const QString& line, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return QStringList{line};
    return line.split(delimiter.at(0), Qt::KeepEmptyParts);
}

void TextRules::splitInto(const QString& line, const QString& delimiter, Fields* fields)
{
    fields->clear();
    if (delimiter.isEmpty()) {
        fields->append(QStringView(line));
        return;
    }
    const QChar separator = delimiter.at(0);
    int start = 0;
    for (int at = line.indexOf(separator); at >= 0; at = line.indexOf(separator, start)) {
        fields->append(QStringView(line).mid(start, at - start));
        start = at + 1;
    }
    fields->append(QStringView(line).mid(start));
}

namespace
{
// Fields of a line with quoted fields; false when the line does not keep to the form.
bool quotedFields(const QString& line, QChar delimiter, QStringList* fields, QStringList* unquoted,
                  QVector<bool>* quoted)
{
    const QChar quote = QLatin1Char('"');
    const QChar apostrophe = QLatin1Char('\'');
    int at = 0;
    for (;;) {
        QString field;
        if (at < line.size() && line.at(at) == quote) {
            for (++at;; ++at) {
                if (at >= line.size())
                    return false; // never closed
                const QChar c = line.at(at);
                const bool doubled = at + 1 < line.size() && line.at(at + 1) == c;
                if ((c == quote || c == apostrophe) && doubled) {
                    field += c;
                    ++at;
                } else if (c == quote) {
                    ++at;
                    break;
                } else if (c != apostrophe) {
                    field += c;
                }
            }
            if (at < line.size() && line.at(at) != delimiter)
                return false; // text after the closing quote
            // A quoted label in the first field is still a label.
            unquoted->append(fields->isEmpty() ? field : QString());
            quoted->append(true);
        } else {
            const int end = line.indexOf(delimiter, at);
            field = TextRules::removeQuotes(line.mid(at, end < 0 ? -1 : end - at));
            unquoted->append(field);
            quoted->append(false);
            at = end < 0 ? line.size() : end;
        }
        fields->append(field);
        if (at >= line.size())
            return true;
        ++at; // the delimiter
        if (at == line.size()) {
            // A closing delimiter leaves one empty field, as split does.
            fields->append(QString());
            unquoted->append(QString());
            quoted->append(false);
            return true;
        }
    }
}
} // namespace

QStringList TextRules::splitHeader(const QString& line, const QString& delimiter, QString* unquoted,
                                   QVector<bool>* quoted)
{
    const bool quotable = delimiter.size() == 1 && delimiter != QLatin1String("\"") &&
                          delimiter != QLatin1String("'") && line.contains(QLatin1Char('"'));
    QStringList fields;
    QStringList unquotedFields;
    QVector<bool> quotedFlags;
    if (!quotable || !quotedFields(line, delimiter.at(0), &fields, &unquotedFields, &quotedFlags)) {
        const QString quoteless = removeQuotes(line);
        if (unquoted)
            *unquoted = quoteless;
        fields = split(quoteless, delimiter);
        quotedFlags.fill(false, fields.size());
    } else if (unquoted) {
        *unquoted = unquotedFields.join(delimiter);
    }
    if (quoted)
        *quoted = quotedFlags;
    return fields;
}

QString TextRules::headerName(const QString& field, bool quoted)
{
    return quoted ? field : field.simplified();
}

bool TextRules::isProgramLine(const QString& line)
{
    return line.startsWith(QLatin1String("Exported from Corvane ("));
}

TextRules::Marker TextRules::marker(const QString& line, const QString& delimiter)
{
    const bool hasDelimiter = containsDelimiter(line, delimiter);
    if (hasDelimiter && line.contains(QLatin1String("date")) && line.contains(QLatin1String("time")))
        return Marker::DateTime;
    if (line.contains(QLatin1String("#WZK")))
        return Marker::Wzk;
    if (line.contains(QLatin1String("#DYN")))
        return Marker::Dynagage;
    if (line.contains(QLatin1String("#TDP")))
        return Marker::Tdp;
    if (hasDelimiter && line.contains(QLatin1String("Serial #")))
        return Marker::SerialHash;
    if (hasDelimiter && line.contains(QLatin1String("Serial Number:")))
        return Marker::SerialNumber;
    return Marker::None;
}

bool TextRules::serialHeaderIsHfd(const QString& markerLine)
{
    return markerLine.contains(QLatin1String("Serial #")) && markerLine.contains(QLatin1String("HFD")) &&
           !markerLine.contains(QLatin1String("Device Serial #"));
}

bool TextRules::readCfmt(const QString& line, QString* decimalSeparator, QString* delimiter)
{
    if (!line.contains(QLatin1String("CFMT")) || line.size() < 9)
        return false;
    // Digits that are not hexadecimal give the character code 0.
    const auto code = [&line](int at) { return QChar(ushort(line.mid(at, 2).toUShort(nullptr, 16))); };
    *decimalSeparator = QString(code(5));
    *delimiter = QString(code(7));
    return true;
}

namespace
{

// Reads one or two (or exactly `exact`) decimal digits at *at; -1 when absent.
int readNumber(QStringView text, int* at, int minDigits, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (*at < text.size() && digits < maxDigits) {
        const ushort c = text.at(*at).unicode();
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        ++digits;
        ++*at;
    }
    return digits >= minDigits ? value : -1;
}

// Three numbers separated by `separator` that fill the text exactly.
bool readTriple(QStringView text, QChar separator, int lastDigits, int* a, int* b, int* c)
{
    int at = 0;
    *a = readNumber(text, &at, 1, 2);
    if (*a < 0 || at >= text.size() || text.at(at++) != separator)
        return false;
    *b = readNumber(text, &at, 1, 2);
    if (*b < 0 || at >= text.size() || text.at(at++) != separator)
        return false;
    *c = readNumber(text, &at, lastDigits == 4 ? 4 : 1, lastDigits);
    return *c >= 0 && at == text.size();
}

// The date and time of day a text shows in a format without a zone, held as
// UTC (the year as written); invalid when it does not parse. A line's tries
// share the compiled format.
QDateTime shownReading(const QString& text, const QString& format)
{
    thread_local ReadingFormat compiled;
    if (compiled.format() != format)
        compiled = ReadingFormat(format);
    return compiled.reading(text);
}

// Where a format's zone is (ReadingFormat::zoneField), the format without it
// and whether only literal text follows it: a file's rows share one format,
// whose quotes are walked once.
struct ZoneField {
    QString format;
    int at = -1;
    QString restFormat;
    bool last = false;
};

const ZoneField& zoneField(const QString& format)
{
    thread_local ZoneField field;
    if (field.format != format || field.format.isNull()) {
        field.format = format;
        field.at = ReadingFormat::zoneField(format);
        field.restFormat = ReadingFormat::withZoneWritten(format, QString());
        field.last = field.at >= 0 && ReadingFormat::onlyLiteralsAfter(format, field.at);
    }
    return field;
}

// The characters a zone's name or offset starts with: a letter or a sign,
// never a digit or punctuation (so the end of a reading's seconds that a
// text touches is not looked up).
bool startsZone(QChar c)
{
    const ushort u = c.unicode();
    return u < 127 && (c.isLetter() || u == '-' || u == '+');
}

// The characters a zone's name or offset is written with.
bool inZoneName(QChar c)
{
    const ushort u = c.unicode();
    return u < 127 &&
           (c.isLetterOrNumber() || u == '-' || u == '+' || u == '/' || u == ':' || u == '.' || u == '_');
}

// A zone that a text may hold: from `from`, `size` characters.
struct ZonePlace {
    int from;
    int size;
};

// The runs of name characters of a text, from the side where the format has its zone.
QVector<ZonePlace> zoneRuns(const QString& text, bool fromTheEnd)
{
    QVector<ZonePlace> runs;
    for (int at = 0; at < text.size();) {
        if (!inZoneName(text.at(at))) {
            ++at;
            continue;
        }
        const int from = at;
        while (at < text.size() && inZoneName(text.at(at)))
            ++at;
        runs.append({from, at - from});
    }
    if (fromTheEnd)
        std::reverse(runs.begin(), runs.end());
    return runs;
}

// The places a text may hold its zone, most likely first: each run of name
// characters whole, or its end or start where the zone touches a field, no
// longer than `longest`: a few per run, however long it is.
QVector<ZonePlace> zonePlaces(const ZonePlace& run, int longest)
{
    QVector<ZonePlace> places;
    if (run.size <= longest)
        places.append(run);
    const int most = qMin(run.size - 1, longest);
    for (int size = most; size > 0; --size)
        places.append({run.from + run.size - size, size});
    for (int size = most; size > 0; --size)
        places.append({run.from, size});
    return places;
}

// Where a text may hold a zone that names none, most likely first: one to
// three words (runs without a blank) from the zone's side, then the ends
// (or, for a zone first, the starts) of runs of name characters, shortest
// first, no longer than `longest`.
QVector<ZonePlace> refusedZonePlaces(const QString& text, const QVector<ZonePlace>& runs, bool fromTheEnd,
                                     bool first, int longest)
{
    QVector<ZonePlace> words;
    for (int at = 0; at < text.size();) {
        if (text.at(at).isSpace()) {
            ++at;
            continue;
        }
        const int from = at;
        while (at < text.size() && !text.at(at).isSpace())
            ++at;
        words.append({from, at - from});
    }
    QVector<ZonePlace> places;
    for (int count = 1; count <= 3 && count <= words.size(); ++count) {
        for (int k = 0; k + count <= words.size(); ++k) {
            const int start = fromTheEnd ? words.size() - count - k : k;
            const ZonePlace& a = words.at(start);
            const ZonePlace& b = words.at(start + count - 1);
            places.append({a.from, b.from + b.size - a.from});
        }
    }
    for (const ZonePlace& run : runs) {
        for (int size = 1; size < qMin(run.size, longest + 1); ++size) {
            if (!first)
                places.append({run.from + run.size - size, size});
            if (first || !fromTheEnd)
                places.append({run.from, size});
        }
    }
    return places;
}

// The longest zone text the clock module reads: the longest listed name,
// or an offset such as "UTC+01:00".
int longestZoneText()
{
    return qMax(9, ZoneRules::longestListedName());
}

// Rows repeat their stray text: a run none of whose places names a zone on
// the machine's zone is not looked at again, so a refused row costs about
// what a read one does. The last few such runs are kept, the most recently
// met first, so that a row's changing date and time do not push its stray
// text out. What names a zone hangs on the machine's zone (its
// abbreviations): they are forgotten when that changes.
class BarrenRuns
{
public:
    static BarrenRuns& ofMachineZone()
    {
        thread_local BarrenRuns runs;
        const ZoneRules* machine = ZoneRules::machineZone();
        if (runs.m_on != machine)
            runs = BarrenRuns(machine);
        return runs;
    }
    // Whether the run was met before; it is then the most recently met.
    bool met(QStringView run)
    {
        QString* const found =
            std::find_if(std::begin(m_runs), std::end(m_runs),
                         [&run](const QString& barren) { return !barren.isNull() && run == barren; });
        if (found == std::end(m_runs))
            return false;
        std::rotate(std::begin(m_runs), found, found + 1);
        return true;
    }
    void add(QStringView run)
    {
        std::rotate(std::begin(m_runs), std::end(m_runs) - 1, std::end(m_runs));
        m_runs[0] = run.toString();
    }

private:
    explicit BarrenRuns(const ZoneRules* on = nullptr) : m_on(on) {}
    static const int Remembered = 4;
    QString m_runs[Remembered];
    const ZoneRules* m_on;
};

// The zone a text names where removing it leaves a reading, tried in the
// runs of name characters from the format's zone side: its clock, for the
// reading the rest shows, goes to *clock.
bool readNamedZone(const QString& text, const QVector<ZonePlace>& runs, const QString& restFormat,
                   const TextRules::RestReader& readRest, TimeLineClock* clock)
{
    // A text can hold a zone the clock reads in several ways (a run of
    // letters, an offset inside a date) only a few of which leave a reading:
    // a bounded number is tried, so a line of many runs costs no more.
    const int MostTried = 8;
    BarrenRuns& barren = BarrenRuns::ofMachineZone();
    int tried = 0;
    TimeLineClock zone;
    for (const ZonePlace& run : runs) {
        // No zone starts before the run's first letter or sign, so what is
        // looked up is told by the run from there (a row's changing seconds
        // that stray text touches are not).
        int lead = run.from;
        while (lead < run.from + run.size && !startsZone(text.at(lead)))
            ++lead;
        if (lead == run.from + run.size)
            continue;
        const QStringView runText = QStringView(text).mid(lead, run.from + run.size - lead);
        if (barren.met(runText))
            continue;
        bool named = false;
        for (const ZonePlace& place : zonePlaces(run, longestZoneText())) {
            const QStringView zoneText = QStringView(text).mid(place.from, place.size);
            if (!startsZone(zoneText.front()) || !TimeLineClock::ofZoneText(zoneText, 0, &zone))
                continue;
            named = true;
            QString rest = text;
            rest.remove(place.from, place.size);
            const QDateTime reading = readRest(rest, restFormat);
            if (reading.isValid()) {
                *clock = TimeLineClock::ofZoneTextAt(zoneText, reading.toMSecsSinceEpoch(), zone);
                return true;
            }
            if (++tried == MostTried)
                return false;
        }
        if (!named)
            barren.add(runText);
    }
    return false;
}

// The text the zone stands in, where it names none: the shortest text on the
// zone's side whose removal leaves a reading. That is a word or a few (a text
// with a blank or a character no zone is written with, "UTC +01:00",
// "Europe/Berlin;rm"), or where the zone touches a field the end or start of
// a run of name characters ("12:00:00+14:30"). False where none leaves one.
bool refusedZoneText(const QString& text, const QVector<ZonePlace>& runs, const QString& restFormat,
                     bool fromTheEnd, bool first, const TextRules::RestReader& readRest, QString* zoneText)
{
    const int MostNamed = 12;
    int tried = 0;
    for (const ZonePlace& place : refusedZonePlaces(text, runs, fromTheEnd, first, longestZoneText())) {
        QString rest = text;
        rest.remove(place.from, place.size);
        if (readRest(rest, restFormat).isValid()) {
            if (zoneText)
                *zoneText = text.mid(place.from, place.size);
            return true;
        }
        if (++tried == MostNamed)
            break;
    }
    return false;
}
} // namespace

TextRules::ZoneStamp TextRules::readZoneStamp(const QString& text, const QString& format,
                                              TimeLineClock* clock, const RestReader& readRest,
                                              QString* zoneText)
{
    const ZoneField& field = zoneField(format);
    const int zoneAt = field.at;
    if (zoneAt == -1)
        return ZoneStamp::NoZone;
    if (zoneAt == -2)
        return ZoneStamp::NoReading;
    const bool fromTheEnd = field.last;
    const QVector<ZonePlace> runs = zoneRuns(text, fromTheEnd);
    if (readNamedZone(text, runs, field.restFormat, readRest, clock))
        return ZoneStamp::Read;
    return refusedZoneText(text, runs, field.restFormat, fromTheEnd, zoneAt == 0, readRest, zoneText)
               ? ZoneStamp::UnknownZone
               : ZoneStamp::NoReading;
}

QString TextRules::unknownZoneMessage(const QString& text)
{
    // A text past a line's width is named by its start.
    const int Shown = 80;
    const QString shown = text.size() <= Shown ? text : text.left(Shown) + QStringLiteral("...");
    return QStringLiteral(": \"%1\" names no time zone of the system's time-zone database").arg(shown);
}

QDateTime TextRules::stampReading(const QString& text, const QString& format, bool* onLocalClock,
                                  TimeLineClock* clock, QString* unknownZone)
{
    *onLocalClock = false;
    if (unknownZone)
        unknownZone->clear();
    TimeLineClock stamp;
    if (!clock)
        clock = &stamp;
    *clock = TimeLineClock();
    // A stamp's zone is read by the clock module alone, wherever the format
    // places it; the toolkit's parser reads the rest, which holds no zone.
    QDateTime reading;
    const auto readRest = [&reading](const QString& rest, const QString& restFormat) {
        reading = shownReading(rest, restFormat);
        return reading;
    };
    const ZoneStamp zone = readZoneStamp(text, format, clock, readRest, unknownZone);
    if (zone == ZoneStamp::Read)
        return clock->at(ReadingPlacement(*clock).instantOf(reading.date(), reading.time()));
    if (zone != ZoneStamp::NoZone)
        return QDateTime();
    // Only the date and time of day are the text's: the toolkit's local time
    // knows less of the zone's changes than the local clock (LocalClock).
    reading = shownReading(text, format);
    *onLocalClock = reading.isValid();
    return reading;
}

QDate TextRules::parseDate(QStringView text)
{
    // The plain form is parsed here directly (the quickest); anything else
    // is read by the format's reader, so that both always agree.
    int day, month, year;
    if (readTriple(text, QLatin1Char('/'), 4, &day, &month, &year))
        return QDate(year, month, day);
    static const QLocale c = QLocale::c();
    thread_local const ReadingFormat reader(QStringLiteral("d/M/yyyy"), ReadingFormat::Kind::Date, &c);
    QDate date;
    QTime time;
    return reader.readCompiled(text, &date, &time) ? date : QDate();
}

QTime TextRules::parseTime(QStringView text)
{
    int hour, minute, second;
    if (readTriple(text, QLatin1Char(':'), 2, &hour, &minute, &second))
        return QTime(hour, minute, second);
    static const QLocale c = QLocale::c();
    thread_local const ReadingFormat reader(QStringLiteral("h:m:s"), ReadingFormat::Kind::Time, &c);
    QDate date;
    QTime time;
    return reader.readCompiled(text, &date, &time) ? time : QTime();
}

bool TextRules::plainNumber(QStringView field, double* value)
{
    // An empty field (as after a line's closing delimiter) reads as 0 for every caller.
    if (field.isEmpty()) {
        *value = 0.0;
        return true;
    }
    bool plain = true, digit = false;
    for (const QChar c : field) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (u != '.' && u != '-' && u != '+' && u != 'e' && u != 'E')
            plain = false;
    }
    if (!plain) {
        // No number is written without a digit, except infinity (and "nan",
        // which every caller reads as 0 too): both have an "n".
        if (digit || field.contains(QLatin1Char('n'), Qt::CaseInsensitive))
            return false;
        *value = 0.0;
        return true;
    }
    // A short decimal ("-12.345") is its digits over a power of ten: both are
    // exact doubles and one division rounds correctly, as the toolkit does.
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = field.front() == QLatin1Char('-');
    qint64 digits = 0;
    int count = 0, decimals = -1;
    bool simple = true;
    for (int i = negative ? 1 : 0; i < field.size() && simple; ++i) {
        const ushort u = field[i].unicode();
        if (u >= '0' && u <= '9') {
            // Beyond fifteen digits the toolkit rounds the long way.
            simple = ++count <= 15;
            digits = simple ? digits * 10 + (u - '0') : 0;
            if (decimals >= 0)
                ++decimals;
        } else {
            // One point, with digits on both sides.
            simple = u == '.' && decimals < 0 && count > 0 && i + 1 < field.size();
            decimals = 0;
        }
    }
    if (simple && count > 0) {
        const double magnitude = double(digits) / powers[decimals < 0 ? 0 : decimals];
        *value = negative ? -magnitude : magnitude;
        return true;
    }
    // The C locale refusing group separators reads as QString::toDouble does.
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double number = c.toDouble(field, &ok);
    *value = ok ? number : 0.0;
    return true;
}
