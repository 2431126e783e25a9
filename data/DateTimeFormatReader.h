#pragma once

#include "LocalDateTimeRun.h"
#include "ReadingFormat.h"
#include "ReadingPlacement.h"
#include "RepeatedReadings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVector>

// A date and time format of the toolkit's kind ("d/M/yyyy h:m:s") of a data
// file, compiled once (ReadingFormat) into a reader of the texts the file
// holds in that format, placed on their clock. A time zone ("t") is read by
// the clock module alone (ZoneStampReader::read), never by the toolkit.
class DateTimeFormatReader
{
public:
    // Which toolkit parser the reader stands for: QDateTime::fromString,
    // QDate::fromString or QTime::fromString.
    using Kind = ReadingFormat::Kind;

    explicit DateTimeFormatReader(const QString& format, Kind kind = Kind::DateTime);

    QString format() const { return m_reading.format(); }
    // Reads the numbers of a date and time at the widths they are written
    // in (ReadingFormat::readNumbersAsWritten).
    void readNumbersAsWritten() { m_reading.readNumbersAsWritten(); }
    // Whether the format is read without the clock module's reading of a
    // zone (ReadingFormat::isCompiled).
    bool isCompiled() const { return m_reading.isCompiled(); }

    // The date (of a Date reader) or time of day (of a Time reader) the
    // text gives, as QDate::fromString or QTime::fromString read it:
    // invalid when it does not parse.
    QDate date(QStringView text) const;
    QTime time(QStringView text) const;

    // The text as a logger's clock reading: what the toolkit's parser reads
    // in it (TextRules::stampReading: two-digit years in their century, zones
    // included) placed on its clock, with its milliseconds since 1970 UTC
    // when asked. Readings come in the file's order: a reading the clock
    // shows twice is its second pass after the logger's clock went back
    // (ReadingPlacement::instantOf). Keeps the day of the last reading to spare
    // the time-zone conversions of its next ones.
    // A text stamped with a named zone is a reading of that zone's clock,
    // placed as the local clock's are; one with an offset or UTC has one.
    QDateTime clockReading(QStringView text, qint64* msecsSinceEpoch = nullptr);
    // Where the last text read was refused because it names no zone the
    // clock module reads, the text standing for the zone; empty otherwise.
    const QString& unknownZone() const { return m_unknownZone; }
    // The same for a date and time read apart.
    QDateTime clockReading(const QDate& date, const QTime& time, qint64* msecsSinceEpoch = nullptr);

    // The rows the caller stores, whose usual step places a reading the
    // clock shows twice from the rows before it (the caller adds them, with
    // lastReading(), and moves them at the end of the file). They are told
    // the clock of the readings: a named zone the rows are stamped with.
    void setRepeats(RepeatedReadings* repeats) { m_repeats = repeats; }
    // Whether the last reading given was placed on a clock with changes (the
    // local clock, or a named zone it is stamped with) or stamped with the
    // local clock's offset then (lastOnLocalClock()), its clock reading
    // (TimeLineClock::reading), and whether that clock shows it twice (never
    // for a stamp that tells its pass by its offset).
    bool lastPlacedOnAClock() const { return m_lastPlacedOnAClock; }
    qint64 lastReading() const { return m_lastReading; }
    bool lastShownTwice() const { return m_lastShownTwice; }
    // The clock the last reading given was placed on: the local clock, the
    // named zone its stamp names or a fixed offset. A record keeps its first
    // row's: rows stamped with another zone later are placed on their own
    // stamps but take their days from it.
    TimeLineClock lastClock() const { return m_lastClock; }
    // Whether the last reading given is one of the machine's local clock:
    // read on it, or stamped with a zone that names it at the reading's
    // instant (TimeLineClock::namesLocalClock), as a local logger's "CET"
    // and "CEST" do.
    bool lastOnLocalClock() const { return m_lastClock.isLocal() || m_lastNamesLocalClock; }
    // Whether the last reading given came with a zone of its own (the
    // format's "t"): a record on the local clock by its stamps stores its
    // date-times with their offsets (TimeLineClock::stampedLocal).
    bool lastStamped() const { return m_lastStamped; }

private:
    // A reading of `zone`'s clock, a named zone a text is stamped with.
    QDateTime zoneReading(const TimeLineClock& zone, const QDate& date, const QTime& time,
                          qint64* msecsSinceEpoch);
    // Keeps what the accessors above tell of a row just placed on a clock
    // (the local clock, a named zone, or the local clock's offset it is
    // stamped with): its clock, its clock reading, its instant and whether
    // the clock shows that reading twice.
    void placed(TimeLineClock clock, qint64 reading, qint64 msecsSinceEpoch, bool shownTwice);

    ReadingFormat m_reading;
    LocalDateTimeRun::Day m_day;
    qint64 m_lastMSecs = TimeLineClock::NoInstant; // of the last reading given
    qint64 m_lastStep = 0;                         // from the reading before it
    RepeatedReadings* m_repeats = nullptr;
    ReadingPlacement m_zone; // on the clock of the last reading stamped with a named zone
    bool m_lastPlacedOnAClock = false;
    qint64 m_lastReading = 0;
    bool m_lastShownTwice = false;
    TimeLineClock m_lastClock;
    bool m_lastNamesLocalClock = false;
    bool m_lastStamped = false;
    QString m_unknownZone;
};
