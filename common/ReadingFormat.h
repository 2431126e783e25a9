#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVector>

// A date and time format of the toolkit's kind ("d/M/yyyy h:m:s") without a
// zone, and the one reader of the clock readings written in one: the date
// and time of day a text shows, held as UTC so that no zone's rules touch
// them. The toolkit's local time rejects a reading in an hour the machine's
// clock skips, which a logger kept on standard time writes; and its zone
// section ("t") reads text as a path of the zone database's folder. So the
// format is compiled once and the common forms are read here directly (also
// sparing the toolkit's parse of the format for every text, about 15 us a
// line); only a text the compiled reader is not sure of, or a format it does
// not cover, goes to the toolkit's parser, and never with a zone: a format
// whose zone is left in it reads nothing.
//
// Covered: d dd M MM MMM MMMM yy yyyy h hh H HH m mm s ss zzz, AP or ap after
// h or hh, quoted text and single characters that are no format letters
// between them. Month names are those of the parsing locale.
class ReadingFormat
{
public:
    // Which toolkit parser the reader stands for: a date-time's, QDate's or
    // QTime's.
    enum class Kind { DateTime, Date, Time };

    // `locale` is the one whose month names and AM/PM words the text holds;
    // without one, those QDateTime::fromString reads.
    explicit ReadingFormat(const QString& format = QString(), Kind kind = Kind::DateTime,
                           const QLocale* locale = nullptr);

    QString format() const { return m_format; }
    // Whether the format has a compiled form (otherwise every text goes to
    // the toolkit).
    bool isCompiled() const { return m_compiled; }

    // The compiled reading of a text in the plain form the reader is sure
    // of; false for any other text (the toolkit then decides).
    bool readCompiled(QStringView text, QDate* date, QTime* time) const;

    // The date and time of day the text shows, held as UTC (the year as
    // written: two-digit years as the toolkit reads them); invalid when it
    // does not parse, or where the format holds a zone.
    QDateTime reading(QStringView text) const;
    // The same for a format used once, in `locale` (none: as
    // QDateTime::fromString reads).
    static QDateTime reading(const QString& text, const QString& format, const QLocale* locale = nullptr);

    // Where a format's zone is: the position of its 't' outside quotes, -1
    // where it has none, -2 where it has more than one.
    static int zoneField(const QString& format);
    // The format without its zone (a 't' outside quotes and the blank that
    // sets it apart), as a project's stored formats are read.
    static QString withoutZone(const QString& format);

    // The format with its zone (each 't' outside quotes) written as
    // `zoneText`, for the toolkit's toString: its own "t" writes the
    // toolkit's name of the machine's zone, which a date alone never has.
    static QString withZoneWritten(const QString& format, const QString& zoneText);

private:
    enum class Field : char {
        Literal,
        Day,
        Month,
        MonthName,
        Year2,
        Year4,
        Hour24,
        Hour12,
        Minute,
        Second,
        Msec,
        AmPm
    };
    struct Token {
        Field field;
        char minDigits;
        char maxDigits;
        QString literal; // the text of a literal; of a month name, "short" or "long"
    };

    bool compile();
    // Which characters of the ASCII range a text the toolkit reads in this
    // format may hold: a text with any other is refused without its parse.
    void noteTextCharacters();
    // The toolkit's own parse, for what the compiled reader is not sure of.
    QDateTime toolkitReading(const QString& text) const;
    int monthAt(QStringView text, int at, bool longName, int* used) const;

    QString m_format;
    Kind m_kind;
    bool m_hasLocale = false;
    QLocale m_locale;
    bool m_compiled = false;
    QVector<Token> m_tokens;
    bool m_inText[128] = {};
};
