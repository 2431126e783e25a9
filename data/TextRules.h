#pragma once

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
// guess, quote removal, field splitting, the header markers and the fixed date
// and time formats of the tagged and serial layouts. One place for each rule,
// so that File::load, the data readers and the channel reader agree.
class TextRules
{
public:
    // Header markers, in the order they are tested.
    enum class Marker { None, DateTime, Wzk, Dynagage, Tdp, SerialHash, SerialNumber };
    // The fields of a data row, as views into the line.
    using Fields = QVector<QStringView>;

    // The guess runs on a line with "date" and "time" (any case) and no comma
    // while the delimiter is still ",".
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

    // Every double quote and apostrophe removed.
    static QString removeQuotes(QString line);
    // The cells of a line without the quotes that enclose them, as the rows
    // of another logger's text and a generic file's format line and rows are
    // read: a quote (" or ') that opens a cell and the same quote that
    // closes it are taken off; so are those of a quoted text that delimiters
    // inside it split over several cells. A quote anywhere else is the
    // text's own (the apostrophe of "07 Mar '21", one never closed), where a
    // format's '' reads it.
    static void removeEnclosingQuotes(Fields* cells);
    // Whether the line holds the delimiter; the empty delimiter is in every line.
    static bool containsDelimiter(const QString& line, const QString& delimiter);
    // Fields at every occurrence of the delimiter, empty fields kept. The
    // delimiter is taken literally (never as a pattern); empty means one field.
    static QStringList split(const QString& line, const QString& delimiter);
    // The same split into views of `line`, reusing the vector's memory.
    static void splitInto(const QString& line, const QString& delimiter, Fields* fields);

    // A header line split as the program writes names into it: a field that
    // starts with a double quote runs to the quote that closes it (followed by
    // the delimiter or the end of the line) and may hold the delimiter, a
    // doubled quote or apostrophe inside standing for one; in every other
    // field each quote and apostrophe is removed. A line that does not keep to
    // that form, or whose delimiter is empty or a quote, gives what
    // removeQuotes and split give. `unquoted`, when given, gets the line
    // without the text of its quoted fields after the first, for the tests of
    // labels, which a quoted name must never pass. `quoted`, when given, tells
    // field by field whether it was quoted.
    static QStringList splitHeader(const QString& line, const QString& delimiter, QString* unquoted = nullptr,
                                   QVector<bool>* quoted = nullptr);
    // A name read from a header field: a quoted field as written, since the
    // program quotes a name whose blanks the simplifying would change (a
    // blank at its end, two in a row); any other field with its white space
    // simplified, as an instrument's download needs.
    static QString headerName(const QString& field, bool quoted);

    // The first line of the program's own signal exports in the generic
    // layout: "Exported from Corvane (<version>) on <date> at <time>".
    static bool isProgramLine(const QString& line);

    // The first marker test that the (quote-free) line passes.
    static Marker marker(const QString& line, const QString& delimiter);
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
    static QDateTime stampReading(const QString& text, const QString& format, bool* onLocalClock,
                                  TimeLineClock* clock = nullptr, QString* unknownZone = nullptr,
                                  bool* namesLocalClock = nullptr);

    // "d/M/yyyy" and "h:m:s" as the toolkit parses them; invalid on failure.
    static QDate parseDate(QStringView text);
    static QTime parseTime(QStringView text);
};
