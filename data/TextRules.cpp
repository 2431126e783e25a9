#include "TextRules.h"

#include "ReadingFormat.h"
#include "ReadingPlacement.h"
#include "TextEncoding.h"
#include "TextLineReader.h"
#include "TimeLineClock.h"
#include "ZoneStampReader.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

bool TextRules::wantsDelimiterGuess(const QString& line, const QString& delimiter)
{
    return delimiter == QLatin1String(",") && !line.contains(QLatin1Char(',')) &&
           line.contains(QLatin1String("date"), Qt::CaseInsensitive) &&
           line.contains(QLatin1String("time"), Qt::CaseInsensitive);
}

QString TextRules::guessDelimiter(const QString& line)
{
    // A quoted title may hold any character, and the quotes around titles
    // often outnumber the delimiters between them: only the text outside
    // quotes counts, and a quote is never the delimiter. A quote opens
    // quoted text where no letter or digit comes before it (an apostrophe
    // inside a word does not) and the same quote closes it later on.
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    QHash<QChar, int> counts;
    int best = 0;
    QString candidate;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (isQuote(c)) {
            const bool opens = i == 0 || !line.at(i - 1).isLetterOrNumber();
            const int close = opens ? line.indexOf(c, i + 1) : -1;
            if (close > 0)
                i = close;
            continue;
        }
        if (ReadingFormat::isBlank(c) || c.isLetter() || c.isDigit())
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
            const QString text = TextEncoding::decodeLine(line);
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

void TextRules::removeEnclosingQuotes(Fields* cells)
{
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    for (int i = 0; i < cells->size(); ++i) {
        const QStringView cell = (*cells)[i];
        if (cell.isEmpty() || (!isQuote(cell.front()) && !ReadingFormat::isBlank(cell.front())))
            continue;
        const QStringView first = ReadingFormat::withoutBlanksAround(cell);
        if (first.isEmpty() || !isQuote(first.front()))
            continue;
        const QChar quote = first.front();
        int last = i;
        if (first.size() < 2 || first.back() != quote) {
            last = -1;
            for (int j = i + 1; j < cells->size() && last < 0; ++j) {
                const QStringView later = ReadingFormat::withoutBlanksAround((*cells)[j]);
                if (!later.isEmpty() && later.back() == quote)
                    last = j;
            }
            if (last < 0)
                continue;
        }
        if (last == i) {
            (*cells)[i] = first.mid(1, first.size() - 2);
            continue;
        }
        (*cells)[i] = first.mid(1);
        const QStringView end = ReadingFormat::withoutBlanksAround((*cells)[last]);
        (*cells)[last] = end.left(end.size() - 1);
        i = last;
    }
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
} // namespace

QDateTime TextRules::stampReading(const QString& text, const QString& format, bool* onLocalClock,
                                  TimeLineClock* clock, QString* unknownZone, bool* namesLocalClock)
{
    *onLocalClock = false;
    if (unknownZone)
        unknownZone->clear();
    if (namesLocalClock)
        *namesLocalClock = false;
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
    QString zoneText;
    const ZoneStampReader::Stamp zone = ZoneStampReader::read(text, format, clock, readRest, &zoneText);
    if (zone == ZoneStampReader::Stamp::Read) {
        const qint64 shown = TimeLineClock::reading(reading.date(), reading.time());
        // An abbreviation of the machine's zone reads as a fixed offset: a
        // named zone's stamp is none.
        if (clock->isFixed() && TimeLineClock::namesBothPasses(zoneText, shown)) {
            // The stamp names the local clock without telling its passes
            // apart: a local logger's reading, placed from the rows around it.
            *onLocalClock = true;
            *clock = TimeLineClock();
            if (namesLocalClock)
                *namesLocalClock = true;
            return reading;
        }
        if (namesLocalClock)
            *namesLocalClock = TimeLineClock::namesLocalClock(zoneText, shown, *clock);
        return clock->at(ReadingPlacement(*clock).instantOf(reading.date(), reading.time()));
    }
    if (zone == ZoneStampReader::Stamp::UnknownZone && unknownZone)
        *unknownZone = zoneText;
    if (zone != ZoneStampReader::Stamp::NoZone)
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
