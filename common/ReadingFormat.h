#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <QVector>

// A date and time format of the toolkit's kind ("d/M/yyyy h:m:s") and the
// one reader of the clock readings written in one: the date and time of day
// a text shows, held as UTC so that no zone's rules touch them. The toolkit's
// own parser is never handed a text: its local time rejects a reading in an
// hour the machine's clock skips, which a logger kept on standard time
// writes, and its zone section ("t") reads text as a path of the zone
// database's folder. Every format of the toolkit's language is read here
// with the toolkit's meaning (names in either case, in the C locale and the
// reader's); a format with a zone reads nothing: the zone text is taken out
// by the clock module first (ZoneStampReader::read). A run of blanks (see
// isBlank) is one blank, in the format, in the locale's words and in the
// text alike; every other character is read as written.
class ReadingFormat
{
public:
    // Which toolkit parser the reader stands for: a date-time's, QDate's or
    // QTime's (a date reader reads the letters of a time as text, and the
    // other way round).
    enum class Kind { DateTime, Date, Time };

    // Which readers take a letter as a field: a date reader reads the
    // letters of a time as text, and the other way round; only a date-time
    // has a zone.
    enum class Group : char { Date, Time, Zone };
    // How a field is read, and written.
    enum class How : char { Number, MonthName, DayName, AmPm, Zone };
    // The value a field shows.
    enum class Value : char {
        Day,
        Weekday,
        Month,
        Year2,
        Year4,
        Hour12,
        Hour24,
        Minute,
        Second,
        Msec,
        Pm,
        Zone
    };
    // What a run of `count` letters `letter` is, as the toolkit reads it: the
    // value it shows and how it is read. A number takes up to `digits`
    // digits (all of them where `fixed`), the most that give a value of
    // `least` to `most` (the toolkit's division of digits that touch); a
    // name is a short or a long one. The writer writes each field from it.
    struct Form {
        char letter;
        int count;
        Group group;
        How how;
        Value shows;
        int digits;
        bool fixed;
        int least, most;
        QLocale::FormatType names = QLocale::ShortFormat;
    };

    // One part of a format, as the toolkit's parser walks it: a field (a
    // run of one letter, `count` long) or literal text (quotes taken out).
    // `from` and `size` say where it stands in the format.
    struct Part {
        QChar letter; // a field's letter; null for literal text
        int count;
        QString text; // the literal text
        int from;
        int size;
        bool isField() const { return !letter.isNull(); }
    };
    // The parts of a format, in order; false (and no parts) where a quote is
    // never closed. A quote opens and closes at every apostrophe, except
    // that one after a backslash in quoted text stands for itself (and takes
    // the backslash's place), and two in a row stand for one.
    static bool parts(const QString& format, QVector<Part>* parts);
    // Whether the reader can read texts in the format: its quotes closed.
    static bool readable(const QString& format);
    // Whether a date format and a time format read together (another
    // logger's date and time) hold at most one zone section ("t" outside
    // quotes) between them: a stamp names one zone.
    static bool oneZoneAtMost(const QString& dateFormat, const QString& timeFormat);
    // Whether a format reads nothing: it is empty or holds only blanks.
    static bool isEmpty(const QString& format);
    // The format of a text that holds a date and a time: the date's, then
    // the time's, with blanks between them or none ("2021-03-07T10:00:00"
    // with "yyyy-MM-dd'T'" and "HH:mm:ss", "20210307100000" with "yyyyMMdd"
    // and "HHmmss"). Blanks around either format are none of it; an empty
    // time format leaves the whole reading to the date format.
    static QString joined(const QString& dateFormat, const QString& timeFormat);
    // Where a joined format lets a blank stand or none: a noncharacter, which
    // no text a program exchanges holds. A writer writes a blank there.
    static const QChar Join;

    // Whether a character is a blank: a space, a tab or any other of
    // Unicode's space separators (the no-break space U+00A0, the narrow one
    // U+202F that software writes before AM and PM, the figure space U+2007
    // ...): the one rule of what a blank is, for every reader of dates and
    // times and whatever else reads a text's blanks as they do.
    static bool isBlank(QChar c)
    {
        const ushort u = c.unicode();
        return u < 0x80 ? u == ' ' || u == '\t' : c.category() == QChar::Separator_Space;
    }

    // Why texts in the format cannot be read, in the words every place
    // that refuses a format gives: "it is empty", "a quote in it is never
    // closed" or that it holds more than one zone; empty where it is read.
    static QString whyNotReadable(const QString& format);
    // What a place that refuses a format says of it: `named` (the format as
    // that place names it) is no format a date or time is read in, `why`.
    static QString refusal(const QString& named, const QString& why);

    // The text without the blanks around it: those of a cell are none of
    // its text.
    static QStringView withoutBlanksAround(QStringView text);

    // `locale` is the one whose names and AM/PM words the text may hold
    // besides the C locale's; without one, the system's.
    explicit ReadingFormat(const QString& format = QString(), Kind kind = Kind::DateTime,
                           const QLocale* locale = nullptr);

    QString format() const { return m_format; }
    // Reads the numbers of a date and a time as a logger writes them,
    // whatever widths the format gives them (but where digits of another
    // field touch them): a year ("yy" or "yyyy") of any width, four digits
    // as they stand, one or two as yearOfShortYear gives them (three digits
    // are no year); a day, month, hour, minute or second in one digit or
    // two; and a time that ends before the seconds that end the format
    // (":ss"), which are then 0. The rows of a generic data file are read
    // so by every reader of the file, as its sap-flow rows always were.
    void readNumbersAsWritten();
    bool readsNumbersAsWritten() const { return m_asWritten; }
    // Whether the format is read (its quotes closed, no zone in it).
    bool isCompiled() const { return m_compiled; }

    // The date and time the text shows (one of them for a Date or a Time
    // reader); false where it is no whole reading in the format. A year
    // written in two digits is the one it stands for, 00 to 49 2000 to 2049
    // and 50 to 99 1950 to 1999, before the date is checked, a day name
    // matched or a day chosen from one; a four-digit year is never moved.
    // Where several names (or AM/PM words) of either language start the text
    // at a field, the one that lets the whole text be read is taken, the
    // longest first.
    bool readCompiled(QStringView text, QDate* date, QTime* time) const;

    // The date and time of day the text shows, held as UTC; invalid when it
    // does not parse, or where the format holds a zone.
    QDateTime reading(QStringView text) const;
    // The same for a format used once, in `locale` (none: the system's).
    static QDateTime reading(const QString& text, const QString& format, const QLocale* locale = nullptr);

    // Where a format's zone is: the position of its 't' outside quotes, -1
    // where it has none, -2 where it has more than one.
    static int zoneField(const QString& format);
    // The format without its zone (a 't' outside quotes and the blank that
    // sets it apart), as a project's stored formats are read.
    static QString withoutZone(const QString& format);
    // The format with its zone (each 't' outside quotes) written as
    // `zoneText` (nothing where it is empty). Texts in a format are written
    // by FormatWriter.
    static QString withZoneWritten(const QString& format, const QString& zoneText);
    // Whether only literal text follows the part at `at` of the format.
    static bool onlyLiteralsAfter(const QString& format, int at);
    // Whether a date-time read in the format shows its time of day: it
    // holds an hour. A whole stamp left to a date format needs one, or every
    // row of a day would be one instant.
    static bool readsTimeOfDay(const QString& format);
    // The year a year written in one or two digits (0-99) stands for, in
    // every reader: 00-49 is 20yy, 50-99 19yy.
    static int yearOfShortYear(int year);
    // Whether the format writes a year in two digits ("yy", "yyy").
    static bool twoDigitYear(const QString& format);

    // The walk of a format the writer shares (FormatWriter): whether a
    // reader of `kind` reads the part as a field. One it does not read as a
    // field stands for its letters as they are in the format.
    static bool readsAsField(const Part& part, Kind kind);
    // Whether a reader of `kind` reads AM/PM in the parts of a format.
    static bool readsAmPm(const QVector<Part>& parts, Kind kind);
    // The form a reader of `kind` reads the part as, in a format that reads
    // AM/PM or not (an "h" counts the hours of AM and PM only where the
    // format says which); none where it reads the part as text.
    static const Form* formOf(const Part& part, Kind kind, bool amPm);

private:
    // What a text shows, as far as it has been read.
    struct Shown;
    // A field of the format, or literal text (no form).
    struct Token {
        const Form* form;
        QString literal;   // the text of a literal
        QStringList words; // a name's or AM/PM word's spellings, in the C locale and the reader's
    };
    // A word of a token the text holds at some place: its length and value.
    struct Word {
        int size;
        int value;
    };

    static const Form Forms[];
    // The year section of a reader of years of any width.
    static const Form AnyWidthYear;
    static const Form* formOf(QChar letter, int run);
    // The form a number field is read in by readNumbersAsWritten.
    static const Form* asWritten(const Form* form);
    bool compile();
    // Whether a number field follows the part at `at` with no text between.
    bool numberFollows(const QVector<Part>& parts, int at, bool amPm) const;
    Token token(const Form& form) const;
    // Reads the text from `at` on with the tokens from `first` on, `shown`
    // what the text before showed; goes back only at a name (or AM/PM word),
    // within `steps` tokens in all.
    bool readFrom(int first, QStringView text, int at, Shown shown, int* steps, QDate* date,
                  QTime* time) const;
    bool readNumber(const Form& form, QStringView text, int* at, int* value) const;
    static int wordsAt(const Token& t, QStringView text, int at, Word* words);
    bool finish(const Shown& shown, QDate* date, QTime* time) const;
    void noteLengths();

    QString m_format;
    Kind m_kind;
    QLocale m_locale;
    bool m_asWritten = false;
    // With readNumbersAsWritten, the token before the seconds that end the
    // format: a text may end there; -1 where none may.
    int m_mayEndAt = -1;
    bool m_compiled = false;
    QVector<Token> m_tokens;
    // The shortest and longest text a reading is written in: a text of
    // another length is refused without a look at its characters.
    int m_shortest = 0;
    int m_longest = 0;
    ushort m_zeroDigit = '0'; // of the reader's locale, whose digits are read too
};
