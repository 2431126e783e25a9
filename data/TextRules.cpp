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
#include <cstring>

namespace
{
// The characters outside quoted cells that are neither a letter, a digit nor
// a blank, counted in order, for a line whose delimiter is not known yet:
// every such character may be the delimiter, so a quote opens a cell after
// one of them or at the line's start, and closes it before one or at the
// end, as the split of a known delimiter reads it (TextRules::splitCells).
// Returns whether anything but blanks stands outside quoted cells.
template <typename Count> bool countOutsideQuotes(const QString& line, Count count)
{
    const auto candidateAt = [](QStringView text, int at) {
        const QChar c = text[at];
        return ReadingFormat::isBlank(c) || c.isLetter() || c.isDigit() || TextRulesDetail::isQuote(c) ? 0
                                                                                                       : 1;
    };
    QString unescaped;
    TextRulesDetail::UnclosedQuotes unclosed;
    bool cellStart = true;
    bool textOutside = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (cellStart && TextRulesDetail::isQuote(c)) {
            const TextRulesDetail::QuotedCell cell =
                TextRulesDetail::quotedCell(QStringView(line), i, candidateAt, &unescaped, &unclosed);
            cellStart = false;
            if (cell.closed)
                i = cell.end - 1;
            else
                textOutside = true;
            continue;
        }
        textOutside = textOutside || !ReadingFormat::isBlank(c);
        if (candidateAt(line, i) == 0) {
            cellStart = cellStart && ReadingFormat::isBlank(c);
            continue;
        }
        count(c);
        cellStart = true;
    }
    return textOutside;
}
} // namespace

bool TextRules::wantsDelimiterGuess(const QString& line, const QString& delimiter)
{
    if (delimiter != QLatin1String(",") || !line.contains(QLatin1String("date"), Qt::CaseInsensitive) ||
        !line.contains(QLatin1String("time"), Qt::CaseInsensitive))
        return false;
    // A comma inside a quoted title is the title's own. A line that is one
    // quoted cell (a note about the logger's clock) is no row of titles,
    // whatever words it holds: the search goes on after it.
    bool comma = false;
    const bool textOutside =
        countOutsideQuotes(line, [&comma](QChar c) { comma = comma || c == QLatin1Char(','); });
    return !comma && textOutside;
}

QString TextRules::guessDelimiter(const QString& line)
{
    // A quoted title may hold any character, and the quotes around titles
    // often outnumber the delimiters between them: only the text outside
    // quoted cells counts, and a quote is never the delimiter.
    QHash<QChar, int> counts;
    int best = 0;
    QString candidate;
    countOutsideQuotes(line, [&](QChar c) {
        const int count = counts.value(c);
        // A character takes over only by exceeding the best count so far.
        if (count >= best) {
            best = count + 1;
            candidate = c;
        }
        counts[c] = count + 1;
    });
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
        // Only a line without a comma outside quotes can ask for the guess,
        // and the guess never gives ",", so it runs at most once. A comma
        // with no quote before it is outside quotes: most rows stop there.
        const int comma = guessed ? -1 : line.indexOf(',');
        const auto quoteBefore = [&line](int end) {
            return std::memchr(line.constData(), '"', size_t(end)) ||
                   std::memchr(line.constData(), '\'', size_t(end));
        };
        if (!guessed && (comma < 0 || quoteBefore(comma))) {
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

void TextRules::splitCells(QStringView line, const QString& delimiter, Fields* cells, QString* unescaped,
                           QVector<bool>* quoted)
{
    if (delimiter.isEmpty()) {
        splitCells(
            line, [](QStringView, int) { return 0; }, cells, unescaped, quoted);
        return;
    }
    const QChar separator = delimiter.at(0);
    splitCells(
        line, [separator](QStringView text, int at) { return text[at] == separator ? 1 : 0; }, cells,
        unescaped, quoted);
}

namespace
{
template <typename Cells> int countFilled(const Cells& cells)
{
    int count = cells.size();
    while (count > 0 && ReadingFormat::withoutBlanksAround(cells[count - 1]).isEmpty())
        --count;
    return count;
}
} // namespace

int TextRules::filledCells(const Fields& cells)
{
    return countFilled(cells);
}

int TextRules::filledCells(const QStringList& cells)
{
    return countFilled(cells);
}

QStringList TextRules::cells(const QString& line, const QString& delimiter, QVector<bool>* quoted)
{
    Fields views;
    QString unescaped;
    splitCells(line, delimiter, &views, &unescaped, quoted);
    QStringList list;
    list.reserve(views.size());
    for (const QStringView cell : qAsConst(views))
        list.append(cell.toString());
    return list;
}

bool TextRules::containsDelimiter(const QString& line, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return true;
    if (!line.contains(delimiter.at(0)))
        return false;
    Fields views;
    QString unescaped;
    splitCells(line, delimiter, &views, &unescaped);
    return views.size() > 1;
}

QString TextRules::joinedCells(const QString& line, const QString& delimiter)
{
    if (!line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\'')))
        return line;
    const QStringList list = cells(line, delimiter);
    QString joined;
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            joined += delimiter.left(1);
        const QString& cell = list[i];
        const QStringView text = ReadingFormat::withoutBlanksAround(cell);
        // Written back so that it splits into the same cell again.
        if ((!delimiter.isEmpty() && cell.contains(delimiter.at(0))) ||
            (!text.isEmpty() && TextRulesDetail::isQuote(text.front())))
            joined += QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                      QLatin1Char('"');
        else
            joined += cell;
    }
    return joined;
}

QStringList TextRules::splitHeader(const QString& line, const QString& delimiter, QString* unquoted,
                                   QVector<bool>* quoted)
{
    QVector<bool> quotedFlags;
    const QStringList fields = cells(line, delimiter, &quotedFlags);
    if (unquoted) {
        // A quoted label in the first field is still a label.
        QStringList texts = fields;
        for (int i = 1; i < texts.size(); ++i)
            if (quotedFlags[i])
                texts[i].clear();
        *unquoted = texts.join(delimiter.left(1));
    }
    if (quoted)
        *quoted = quotedFlags;
    return fields;
}

QString TextRules::headerName(const QString& field, bool quoted)
{
    if (!quoted)
        return field.simplified();
    // The program's own exports double an apostrophe inside a quoted name.
    QString name = field;
    return name.replace(QLatin1String("''"), QLatin1String("'"));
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
QDateTime shownReading(const QString& text, const QString& format, bool asWritten)
{
    thread_local ReadingFormat compiled;
    thread_local bool compiledAsWritten = false;
    if (compiled.format() != format || compiledAsWritten != asWritten) {
        compiled = ReadingFormat(format);
        if (asWritten)
            compiled.readNumbersAsWritten();
        compiledAsWritten = asWritten;
    }
    return compiled.reading(text);
}
} // namespace

QDateTime TextRules::stampReading(const QString& text, const QString& format, bool* onLocalClock,
                                  TimeLineClock* clock, QString* unknownZone, bool* namesLocalClock,
                                  bool numbersAsWritten)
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
    const auto readRest = [&reading, numbersAsWritten](const QString& rest, const QString& restFormat) {
        reading = shownReading(rest, restFormat, numbersAsWritten);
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
    reading = shownReading(text, format, numbersAsWritten);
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
    // A year of one or two digits is the year it stands for, as in every reader.
    if (readTriple(text, QLatin1Char('/'), 2, &day, &month, &year))
        return QDate(ReadingFormat::yearOfShortYear(year), month, day);
    static const QLocale c = QLocale::c();
    thread_local const ReadingFormat reader = [] {
        ReadingFormat format(QStringLiteral("d/M/yyyy"), ReadingFormat::Kind::Date, &c);
        format.readNumbersAsWritten();
        return format;
    }();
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
