#pragma once

#include "ReadingFormat.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <QVector>

class TextLineReader;
class TimeLineClock;

// The rules every reader of the instruments' text files shares: the delimiter
// guess, the one split of a delimited line into cells, the header markers and the fixed date
// and time formats of the tagged and serial layouts. One place for each rule,
// so that File::load, the data readers and the channel reader agree.
class TextRules
{
public:
    // Header markers, in the order they are tested.
    enum class Marker { None, DateTime, Wzk, Dynagage, Tdp, SerialHash, SerialNumber };
    // The fields of a data row, as views into the line.
    using Fields = QVector<QStringView>;

    // The guess runs on a line with "date" and "time" (any case), no comma
    // outside quoted cells and some text outside them (a line that is one
    // quoted cell is a note) while the delimiter is still ",".
    static bool wantsDelimiterGuess(const QString& line, const QString& delimiter);
    // The most frequent character outside quoted text that is neither a
    // letter, a digit, a blank nor a quote; the first to reach that count
    // wins; empty when none.
    static QString guessDelimiter(const QString& line);

    // The first pass over a text file that every reader makes: counts its
    // lines and runs the delimiter guess, starting from ",", on the first
    // line that asks for it. Leaves the reader at the start of the file.
    struct FirstPass {
        int lineCount = 0;
        QString delimiter;
    };
    static FirstPass firstPass(TextLineReader* reader);

    // The one split of a delimited line, header and rows alike, in every
    // reader: a cell that starts (after blanks) with a double quote or an
    // apostrophe runs to the same quote where blanks and then a delimiter
    // or the line's end follow it; the delimiters inside are its text and a
    // doubled quote stands for one, as spreadsheets write CSV. Such a cell
    // is its text inside the quotes, and *quoted tells so cell by cell. A
    // cell that starts with no quote, or whose quote never closes so, is
    // taken as written: a quote inside a word (Tree's) is text, as is the
    // apostrophe a format's '' reads ('21). The cells are views into `line`,
    // or into *unescaped where doubled quotes were halved: both must outlive
    // them. An empty delimiter gives one cell.
    static void splitCells(QStringView line, const QString& delimiter, Fields* cells, QString* unescaped,
                           QVector<bool>* quoted = nullptr);
    // The same split with the delimiters `delimiterAt(line, at)` finds: the
    // length of the delimiter at `at`, 0 where none starts.
    template <typename DelimiterAt>
    static void splitCells(QStringView line, DelimiterAt delimiterAt, Fields* cells, QString* unescaped,
                           QVector<bool>* quoted = nullptr);
    // How many cells a row holds, the empty ones at its end aside: a row
    // with more than its header has a cell the header has no title for.
    static int filledCells(const Fields& cells);
    static int filledCells(const QStringList& cells);
    // The cells as texts.
    static QStringList cells(const QString& line, const QString& delimiter, QVector<bool>* quoted = nullptr);
    // Whether the line holds the delimiter outside quoted cells (it has more
    // than one cell); the empty delimiter is in every line.
    static bool containsDelimiter(const QString& line, const QString& delimiter);

    // A header line's cells (splitCells). `unquoted`, when given, gets the
    // cells joined without the text of the quoted ones after the first,
    // for the tests of labels, which a quoted name must never pass.
    // `quoted`, when given, tells cell by cell whether it was quoted.
    static QStringList splitHeader(const QString& line, const QString& delimiter, QString* unquoted = nullptr,
                                   QVector<bool>* quoted = nullptr);
    // A name read from a header cell: a quoted cell as written, since the
    // program quotes a name whose blanks the simplifying would change (a
    // blank at its end, two in a row), with the apostrophes it doubles
    // there halved; any other cell with its white space simplified, as an
    // instrument's download needs.
    static QString headerName(const QString& field, bool quoted);

    // The first line of the program's own signal exports in the generic
    // layout: "Exported from Corvane (<version>) on <date> at <time>".
    static bool isProgramLine(const QString& line);

    // The first marker test that the line passes; `line` is its cells
    // joined by the delimiter (joinedCells), so that the tests look only
    // at the text outside quotes and inside the cells.
    static Marker marker(const QString& line, const QString& delimiter);
    // A line's cells joined by the delimiter: what the marker tests and the
    // layouts' searches of a line read. A quoted cell that holds the
    // delimiter keeps the quotes, so that it stays one cell.
    static QString joinedCells(const QString& line, const QString& delimiter);
    // A serial header names an HFD sensor when its marker line holds "HFD",
    // unless it is a "Device Serial #" line (a heat-ratio meter).
    static bool serialHeaderIsHfd(const QString& markerLine);

    // CFMT line: hexadecimal character codes of the decimal separator (at 5-6)
    // and delimiter (at 7-8). False, changing nothing, for another line.
    static bool readCfmt(const QString& line, QString* decimalSeparator, QString* delimiter);

    // What a data file's date-time text (its time stamp) gives in a format
    // of the toolkit's kind: a date-time stamped with its own zone (the format's "t", read by
    // ZoneStampReader), its reading placed with that zone's offsets (the first
    // pass where the zone shows it twice) and held at the zone's offset
    // then, the zone's clock (a named zone, or a fixed offset for a stamp
    // that names one or UTC) going to `clock`; or, with *onLocalClock set,
    // the local clock's date and time of day (two-digit years in their
    // century) held as UTC for the caller to place on the clock, as for a
    // stamp whose abbreviation the machine's zone goes by at both passes of
    // the reading (TimeLineClock::namesBothPasses). Invalid
    // when the text does not parse; where that is because the text names no
    // zone the clock reads, *unknownZone gets the text standing for it.
    // *namesLocalClock tells whether the stamp's zone names the machine's
    // local clock at its instant (TimeLineClock::namesLocalClock).
    // `numbersAsWritten` reads them as ReadingFormat::readNumbersAsWritten.
    static QDateTime stampReading(const QString& text, const QString& format, bool* onLocalClock,
                                  TimeLineClock* clock = nullptr, QString* unknownZone = nullptr,
                                  bool* namesLocalClock = nullptr, bool numbersAsWritten = false);

    // "d/M/yyyy", a year of one or two digits being the year it stands for
    // (ReadingFormat::yearOfShortYear) and one of three no year, and
    // "h:m:s"; invalid on failure.
    static QDate parseDate(QStringView text);
    static QTime parseTime(QStringView text);
};

namespace TextRulesDetail
{
inline bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// The quoted cell that starts at `at`, if one does: its text and the
// position after its closing quote and the blanks that follow it.
struct QuotedCell {
    bool closed = false;
    QStringView text;
    int end = 0;
};

// Where, in one line, a search for a closing quote of each kind ran to the
// line's end in vain. A search's path depends on its position alone: it
// steps over every character but the second quote of a doubled pair. A later
// search for the same quote so meets the failed one's path at its first
// character that is no quote, and finds nothing after it either: it looks
// only through the quotes right after its opening quote. So a line of cells
// that each open a quote they never close is read in one walk, not one walk
// per cell. Valid for one line and one rule of delimiters.
class UnclosedQuotes
{
public:
    int& from(QChar quote) { return m_from[quote == QLatin1Char('"') ? 0 : 1]; }

private:
    int m_from[2] = {-1, -1};
};

// The text inside a cell's quotes with each doubled quote halved, paired as
// the search for the closing quote paired them: from the opening quote on,
// a quote followed by the same quote is one pair.
inline void appendUnescaped(QStringView text, QChar quote, QString* unescaped)
{
    for (int k = 0; k < text.size(); ++k) {
        unescaped->append(text[k]);
        if (text[k] == quote && k + 1 < text.size() && text[k + 1] == quote)
            ++k;
    }
}

template <typename DelimiterAt>
QuotedCell quotedCell(QStringView line, int at, DelimiterAt& delimiterAt, QString* unescaped,
                      UnclosedQuotes* unclosed)
{
    QuotedCell cell;
    int open = at;
    while (open < line.size() && delimiterAt(line, open) == 0 && ReadingFormat::isBlank(line[open]))
        ++open;
    // A quote that is the delimiter opens nothing.
    if (open >= line.size() || !isQuote(line[open]) || delimiterAt(line, open) != 0)
        return cell;
    const QChar quote = line[open];
    int& unclosedFrom = unclosed->from(quote);
    const bool unclosedBefore = unclosedFrom >= 0 && unclosedFrom < open;
    bool doubled = false;
    for (int i = open + 1; i < line.size(); ++i) {
        if (line[i] != quote) {
            if (unclosedBefore)
                return cell;
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == quote) {
            doubled = true;
            ++i;
            continue;
        }
        int after = i + 1;
        while (after < line.size() && delimiterAt(line, after) == 0 && ReadingFormat::isBlank(line[after]))
            ++after;
        if (after < line.size() && delimiterAt(line, after) == 0)
            continue; // a quote the text goes on after is the text's own
        cell.closed = true;
        cell.end = after;
        cell.text = line.mid(open + 1, i - open - 1);
        if (doubled) {
            // Halved text is shorter than the line: room for all of a line's
            // cells keeps the views of earlier ones valid.
            if (unescaped->isEmpty())
                unescaped->reserve(line.size());
            const int from = unescaped->size();
            appendUnescaped(cell.text, quote, unescaped);
            cell.text = QStringView(unescaped->constData() + from, unescaped->size() - from);
        }
        return cell;
    }
    if (!unclosedBefore)
        unclosedFrom = open;
    return cell;
}
} // namespace TextRulesDetail

template <typename DelimiterAt>
void TextRules::splitCells(QStringView line, DelimiterAt delimiterAt, Fields* cells, QString* unescaped,
                           QVector<bool>* quoted)
{
    cells->clear();
    unescaped->resize(0);
    if (quoted)
        quoted->clear();
    TextRulesDetail::UnclosedQuotes unclosed;
    int at = 0;
    for (;;) {
        const TextRulesDetail::QuotedCell cell =
            TextRulesDetail::quotedCell(line, at, delimiterAt, unescaped, &unclosed);
        int end = cell.end;
        if (cell.closed) {
            cells->append(cell.text);
        } else {
            end = at;
            while (end < line.size() && delimiterAt(line, end) == 0)
                ++end;
            cells->append(line.mid(at, end - at));
        }
        if (quoted)
            quoted->append(cell.closed);
        if (end >= line.size())
            return;
        at = end + delimiterAt(line, end);
    }
}
