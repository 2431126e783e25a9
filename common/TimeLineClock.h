#pragma once

#include "LocalClock.h"

#include <QByteArray>
#include <QStringView>
#include <QTimeZone>

#include <array>
#include <limits>

class ZoneRules;

// Words of the clock module (LocalClock, TimeLineClock, ReadingPlacement,
// Days, DayWalk, StoredDateTime, ZoneRules):
// - A clock is what a record's rows were read on, of three kinds. The local
//   clock is the machine's own (LocalClock): summer time and its zone's
//   history change its offset. A named zone is a zone of the system's
//   time-zone database that a file stamps its rows with ("Europe/Berlin"):
//   it changes as a local clock does, whatever the machine's zone. A fixed
//   offset comes from a stamp that names an offset or UTC ("UTC+01:00"): one
//   offset for ever, so only its days are always 24 hours.
// - A reading is what a clock shows, a date and a time of day, held as
//   milliseconds since 1970 taken as UTC (reading()). A logger writes
//   readings; ReadingPlacement tells the instant each one stands for.
// - A pass is an instant at which the clock shows a reading (passes()).
//   Most readings have one; one in the gap where the clock is put forward
//   has none; one in the time the clock shows again when it is put back has
//   two, the first pass and the second.
// - A day runs from the first instant that shows its date to the first that
//   shows the next date (dayStart(), dayEnd()), not by the date a reading
//   shows.
// - A plain day is a date whose every reading the clock shows once, all at
//   one offset, inside that date's day (Day): its readings become instants
//   by taking the offset off, with no search. Readers and Days go day by day
//   on it.
// - A held date-time is one made by the thousand and only shown or compared
//   (held()): away from a change of the local clock it is made at the
//   clock's offset, which shows the same reading without a call into the C
//   library's time-zone code.

// The clock a time line is read on: the system's local clock (LocalClock),
// the named zone a file stamps its rows with, or a fixed offset (a stamp that
// names an offset or UTC). Every reader (through ReadingPlacement), the
// marked-span rule, the axis labels and Visualise ask it. Its rules hold on
// each kind with that clock's own offsets: a day starts at the first instant
// that shows its date, calendar windows end there, and date-times show its
// readings. A named zone has changes as the local clock has; only a fixed
// offset has days of exactly 24 hours.
class TimeLineClock
{
public:
    static constexpr qint64 NoInstant = std::numeric_limits<qint64>::min();

    // The local clock.
    TimeLineClock() = default;
    // The clock of a zone the database lists (ZoneRules::listedName), a
    // fixed offset where it keeps one; the local clock for any other name.
    static TimeLineClock named(const QByteArray& listedId);
    // The clock a data file's zone text names for the reading its stamp
    // shows (`reading`, as reading() gives it), as a format's "t" stands for
    // it, read in this order:
    // - "UTC" or "Z"; an offset of at most 14 hours, "+01:00", "+1:00",
    //   "+0100" or "+01", each also after "UTC" ("UTC+01:00", and "UTC+1"):
    //   that fixed offset on every machine;
    // - GMT, WET, CET, MET, EET, EST, MST and HST: their standard offset on
    //   every machine, in every season;
    // - an abbreviation the machine's zone has gone by since 1970
    //   (ZoneRules::machineZone, "CET" and "CEST" in Berlin): the fixed
    //   offset it had in its use nearest to the reading
    //   (ZoneRules::abbreviationOffset), whatever the season;
    // - a name the database lists, looked up in its list and nowhere else
    //   (no other parser reads the text, and nothing is opened from it):
    //   that zone's clock.
    // False, leaving *clock, for any other text.
    static bool ofZoneText(QStringView text, qint64 reading, TimeLineClock* clock);
    // Whether ofZoneText reads a text at all does not hang on the reading:
    // the clock it gives `read` for one reading, for another `reading`.
    static TimeLineClock ofZoneTextAt(QStringView text, qint64 reading, const TimeLineClock& read);
    // Whether a stamp's zone text, read as `read` for the reading it shows
    // (ofZoneTextAt), names the machine's local clock at the stamp's
    // instant: the offset the local clock has then, given by an
    // abbreviation the machine's zone has gone by since 1970 or by an
    // offset. A local logger writes "CET" in winter and "CEST" in summer, or
    // "+01:00" and "+02:00" (Santiago's own names, "-03" and "-04", are
    // offsets too); one kept on standard time all year writes "CET" or
    // "+01:00" in July too, an hour off the local clock. "UTC" and "Z" name
    // no machine's clock.
    static bool namesLocalClock(QStringView text, qint64 reading, const TimeLineClock& read);
    // Whether a stamp's zone text is an abbreviation that the machine's zone
    // goes by at both instants at which its local clock shows `reading`
    // ("MSK" in Moscow through the hour repeated on 26 October 2014): the
    // text cannot tell the passes apart, so the reading is placed as a local
    // logger's reading is, from the rows around it. The names every machine
    // reads at their standard offset (GMT, CET, EST, ...) keep that offset.
    static bool namesBothPasses(QStringView text, qint64 reading);
    // A clock `offsetMSecs` ahead of UTC at every instant.
    static TimeLineClock fixed(qint64 offsetMSecs);
    // The local clock of a record whose every stamp names it
    // (namesLocalClock): its days, windows and labels are the local clock's,
    // but its rows are instants that every machine reads alike, so what is
    // stored for it is stored with its offset (holdsLocalReadings()).
    static TimeLineClock stampedLocal();

    bool isLocal() const { return m_kind == Kind::Local; }
    // A named zone, with changes of its own.
    bool isZone() const { return m_kind == Kind::Zone; }
    bool isFixed() const { return m_kind == Kind::Fixed; }
    // A named zone's name, as the database lists it; empty for any other clock.
    QByteArray zoneName() const { return m_id; }
    // Whether the rows on this clock are readings of the local clock of the
    // machine that reads them, not instants: those of a logger that writes
    // no zone. A date-time stored for such a record is the bare reading
    // (with its pass) that machine's clock shows. A record on any other
    // clock, or on the local clock by its stamps (stampedLocal()), holds
    // instants and stores them with their offsets.
    bool holdsLocalReadings() const { return m_kind == Kind::Local && !m_stamped; }
    bool operator==(const TimeLineClock& other) const;
    bool operator!=(const TimeLineClock& other) const { return !(*this == other); }

    // How far the clock is ahead of UTC at an instant (milliseconds since
    // 1970 UTC), in milliseconds: the local clock's straight from
    // LocalClock::offsetAt, a named zone's from the system's time-zone
    // database (ZoneRules), before its first change too.
    qint64 offsetAt(qint64 msecsSinceEpoch) const;

    // A clock reading: its date and time of day as milliseconds since 1970
    // taken as UTC.
    static qint64 reading(const QDate& date, const QTime& time);
    // The instants at which the clock shows a reading: none in the gap where
    // it is put forward, two in what it shows twice when it is put back.
    struct Passes {
        int count = 0;
        qint64 first = 0;
        qint64 second = 0;
    };
    Passes passes(qint64 reading) const;

    // How long before the instant the clock showed the reading it shows
    // then, or 0.
    qint64 shownBefore(qint64 msecsSinceEpoch) const;

    // The instant a date starts: the first at which the clock shows it.
    // Where the clock skips midnight, that is the first reading after the
    // gap (01:00 for a change of an hour); where it shows midnight twice,
    // the first pass. Days, daily totals, daily steps and calendar windows
    // all start here. NoInstant for an invalid date.
    qint64 dayStart(const QDate& date) const;
    // The instant a date's day ends: where the next date starts. A day runs
    // from its start to there, so where the clock goes back across a
    // midnight, the readings that show the day before again belong to the
    // new day. A date that starts no earlier than the next (one the clock
    // never shows, skipped with a whole day) is no day: NoInstant, and it is
    // never listed.
    qint64 dayEnd(const QDate& date) const;
    // The same from the date's start and the next date's, for a caller that
    // keeps the starts it has found.
    static qint64 dayEnd(qint64 start, qint64 nextStart);

    // The clock's date-time at an instant, which gives that instant back and
    // shows the clock's reading then: LocalClock::at, or, on a named zone or
    // a fixed offset, one at the clock's offset then (LocalClock::onOffset).
    // A date-time does not tell its clock: the time line that holds it does.
    // Invalid only for an instant out of the toolkit's range.
    QDateTime at(qint64 msecsSinceEpoch) const;
    // The same for date-times made by the thousand and only shown or
    // compared: on the local clock LocalClock::held, which spares the C
    // library's time-zone code away from a change.
    QDateTime held(qint64 msecsSinceEpoch) const;
    // The date-time `msecs` after `origin` on this clock: a record that
    // starts in the hour the clock shows twice goes on past it on the clock,
    // not at that hour's offset.
    QDateTime after(const QDateTime& origin, qint64 msecs) const;

    // A date whose every reading the clock shows once, all at one offset,
    // and whose day is that date's 24 hours: readings of it become instants
    // without a search, and each lies in its date's day. Readers take their
    // rows, and days their rows' days, day by day on this one rule.
    struct Day {
        QDate date;
        bool plain = false;
        qint64 start = 0;  // the reading of the day's midnight
        qint64 offset = 0; // the clock's offset all day, in milliseconds
        // The date-time `msecs` after the day's midnight, at that offset
        // (LocalClock::onOffset).
        QDateTime after(qint64 msecs) const;
    };
    Day day(const QDate& date) const;
    // Offsets of one clock already asked, by instant. Days in a row share
    // most of the instants the rule above asks about, and each costs the
    // local clock a call into the C library. Where a record has few rows a
    // day, that is most of a walk's work: on a local clock with summer time
    // the daily totals of a sample a day cost three to four times as much
    // without it. Held by one walk over a record's days, with the clock it
    // asks; never shared between threads.
    class OffsetMemo
    {
    public:
        qint64 offsetAt(const TimeLineClock& clock, qint64 msecsSinceEpoch);

    private:
        // The latest answers, each in a slot its instant picks: a walk's few
        // dozen instants in hand at once, without allocating.
        struct Known {
            qint64 at = NoInstant;
            qint64 offset = 0;
        };
        std::array<Known, 256> m_known;
    };
    Day day(const QDate& date, OffsetMemo& memo) const;
    // dayStart of a day already found: a plain day shows its midnight once,
    // at its one offset.
    qint64 dayStart(const Day& day) const;

private:
    static bool ofListedName(QStringView text, TimeLineClock* clock);

    enum class Kind { Local, Zone, Fixed };
    Kind m_kind = Kind::Local;
    QByteArray m_id;                    // a named zone's, as the database lists it
    const ZoneRules* m_rules = nullptr; // a named zone's
    qint64 m_offset = 0;                // of a fixed offset, in milliseconds
    bool m_stamped = false;             // the local clock, named by a record's stamps
};
