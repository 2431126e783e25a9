#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

class TimeLineClock;

// The one place where a date or date-time the program stored (in a project,
// with a Visualise graph, typed into a list of days) or a date a data file
// gives is written and read back: its reading, its pass and its year, on the
// local clock (LocalClock) the program wrote it on, or on the clock of the
// record it applies to with that reading's offset from UTC. The toolkit's own
// local time knows no summer time before 1970 and would put a summer reading
// of 1960 an hour late; a reading the clock shows twice needs the pass
// written with it; and a reading of a record stamped with a zone names the
// same instant on every machine only with its offset.
class StoredDateTime
{
public:
    // A date-time as it is stored for a record on some clock: the reading
    // that clock shows, as the user sees it on the record's graphs. For a
    // record of local readings (a logger that writes no zone:
    // TimeLineClock::holdsLocalReadings) the reading's pass follows it, and
    // the reading means what the local clock of the machine that reads it
    // shows (as every project written before offsets were stored meant it);
    // on any other clock the reading's offset from UTC follows it, and the
    // instant is the reading less that offset on every machine.
    struct Text {
        QString reading;
        int pass = 1;   // 2 for the second pass of a reading the local clock shows twice
        QString offset; // empty on the local clock, else as offsetText() writes it
    };
    // The reading a date-time stored without an offset was read as, where
    // this machine's clock would write its instant otherwise: a reading the
    // clock skips (New York's 02:30 of 14 March 2021, which it takes an hour
    // later), the second pass of a reading it shows once (Berlin's second
    // 02:00 of 31 October 2021 read in New York). Written back while the
    // date-time stays at the instant it was read as, the reading keeps the
    // project's meaning on the machine whose clock shows it, as a stored
    // entry for a date this clock never shows is kept. A date-time stored
    // with an offset names its instant on every machine and keeps nothing.
    struct Kept {
        qint64 instant = 0;
        QDateTime reading; // held as UTC; invalid where nothing is kept
        int pass = 1;
        bool holdsReading() const { return reading.isValid(); }
    };
    // `dateTime` stored for a record on `clock`, its reading in `format` (in
    // the C locale); on the local clock the reading and pass `kept` holds
    // where it was read as `dateTime`'s instant. An invalid date-time gives
    // an empty reading.
    static Text write(const QDateTime& dateTime, const QString& format, const TimeLineClock& clock,
                      const Kept& kept);
    // The instant a stored date-time stands for: with an offset, the reading
    // less the offset; without one (or with one that is no offset, which only
    // a damaged file holds), as read() reads the reading and its pass.
    // Invalid when the reading does not parse.
    static QDateTime read(const Text& stored, const QString& format,
                          const QLocale& fallback = QLocale::system());
    // The same, setting `kept` to the instant read and what the date-time
    // keeps for writing it back (Kept).
    static QDateTime read(const Text& stored, const QString& format, Kept* kept,
                          const QLocale& fallback = QLocale::system());
    // An offset from UTC as a project stores it: "+08:00", "-03:30", and
    // with seconds where it has them, as a zone's local mean time may
    // ("+00:53:28"). Parts of a second are dropped.
    static QString offsetText(qint64 offsetMSecs);
    // The offset in milliseconds a text of offsetText()'s form gives (hours
    // 00 to 23, minutes and seconds 00 to 59); false for any other text. Only
    // what a project stores: a data file's stamp has spellings and a limit of
    // its own (TimeLineClock::ofZoneText).
    static bool offsetOf(const QString& text, qint64* offsetMSecs);

    // Whether a format of the toolkit's kind gives the year in two digits
    // ("yy", not "yyyy").
    static bool twoDigitYear(const QString& format);

    // The date a stored text gives in `format`: read in the C locale and,
    // when that fails, in `fallback` (the system's, whose month and day names
    // and AM/PM words a file written by a localised system may hold; the
    // toolkit reads western digits only, in either); a two-digit year as
    // ReadingFormat reads it. Invalid when the text does not parse.
    static QDate date(const QString& text, const QString& format,
                      const QLocale& fallback = QLocale::system());
    // The time of day a stored text gives in `format`, read as date() reads
    // a date (the C locale, then `fallback`). Invalid when the text does not
    // parse.
    static QTime time(const QString& text, const QString& format,
                      const QLocale& fallback = QLocale::system());
    // A date the user typed where `format` shows dates (a list of days that
    // takes typing), not a stored one: read in `locale` only; a two-digit
    // year as ReadingFormat reads it, but where `format` gives one a text
    // with four year digits in their place is read too, and its year kept as
    // typed.
    static QDate typedDate(const QString& text, const QString& format, const QLocale& locale);

    // The instant a stored date-time text stands for: the reading the text
    // gives in `format` (as date()), on the local clock, on its first pass
    // where the clock shows it twice, or on its second where `pass` is 2. A
    // reading in the hour the clock skips is taken at the offset before it.
    // Invalid when the text does not parse.
    static QDateTime read(const QString& text, const QString& format, int pass = 1,
                          const QLocale& fallback = QLocale::system());
    // The pass to store with `dateTime`: 2 where the local clock showed its
    // reading once before (the repeated hour's second pass), else 1. A
    // reading stored without a pass is the first, as written before passes
    // were stored.
    static int pass(const QDateTime& dateTime);
    // The instant a stored reading held as `dateTime` stands for: its reading
    // on the local clock, on the second pass where `dateTime` is that pass,
    // else the first. A date-time the toolkit made from a reading keeps that
    // reading where its own local time knows less of the zone (outside 1970
    // to 2037). NoInstant (LocalClock) for an invalid one.
    static qint64 instant(const QDateTime& dateTime);
};
