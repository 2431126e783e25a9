#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <limits>

class TimeLineClock;

// The system's local clock, and the one place where a logger's clock
// readings become instants and instants become the clock's date-times. Every
// reader, the marked-span rule, the axis labels and Visualise go through it.
//
// A local date-time of the toolkit keeps the clock's reading and its
// summer-time flag, not the instant: where a clock goes back without changing
// that flag (Moscow in October 2014, Juba in February 2021), both passes of
// the readings it shows twice read back as the same instant. Whatever must
// keep its instant is built here, on the toolkit's public time functions.
class LocalClock
{
public:
    static constexpr qint64 NoInstant = std::numeric_limits<qint64>::min();

    // How far the clock is ahead of UTC at an instant (milliseconds since
    // 1970 UTC): its reading taken as UTC less the instant, in milliseconds.
    static qint64 offsetAt(qint64 msecsSinceEpoch);
    // The clock's date-time at an instant, which gives that instant back: a
    // local date-time, or one at the clock's offset then where the clock
    // shows its reading at another instant with the same flag, or where the
    // toolkit's own local time would show another reading (before 1970 and
    // from 2038 on it knows less of the zone than the C library).
    static QDateTime at(qint64 msecsSinceEpoch);
    // The same instant as the readers hold their rows: away from a change of
    // the clock, at the clock's offset then (see onOffset), which shows the
    // same reading without a call into the C library's time-zone code;
    // near one, at(). For date-times made by the thousand and only shown or
    // compared; one to go on from in local time comes from at() or after().
    static QDateTime held(qint64 msecsSinceEpoch);
    // Whether `dateTime` is on this clock: a local date-time, or one held at
    // the clock's offset (at(), held(), onOffset()). A row stamped with a
    // zone of its own (a date format with a zone) is held with a QTimeZone,
    // a fixed offset one for a stamp that names an offset or UTC, and stays
    // in that zone: its labels, windows and steps are the zone's, whatever
    // its offset has in common with the local clock's.
    static bool reads(const QDateTime& dateTime);
    // The date-time `msecs` after `origin`, read on `origin`'s clock: a
    // record that starts in the hour the local clock shows twice goes on in
    // local time past it, not at that hour's offset.
    static QDateTime after(const QDateTime& origin, qint64 msecs);

    // The instants at which the clock shows a reading (its date and time of
    // day as milliseconds since 1970 taken as UTC): none in the gap where it
    // is put forward, two in what it shows twice when it is put back.
    struct Passes {
        int count = 0;
        qint64 first = 0;
        qint64 second = 0;
    };
    static Passes passes(qint64 reading);
    // The same on the clock of another time line (see TimeLineClock).
    static Passes passes(qint64 reading, const TimeLineClock& clock);
    static qint64 reading(const QDate& date, const QTime& time);

    // The instant of a logger's reading that follows a row at `lastMSecs`
    // (NoInstant for the first row), `lastStep` after the row before that (0
    // when unknown). A reading in the gap where clocks are put forward comes
    // from a clock that was not: it is taken at the offset before the gap, so
    // the readings keep their spacing. A reading the clock shows twice is
    // its first pass, or its second when the second keeps the logger's
    // interval (`lastStep`, its usual step) and the first does not, or when
    // the first would not come after the row before and the second would not
    // come before it: the logger's clock has gone back, so its repeated
    // readings come back each at its own instant, in order. The clock goes
    // back once: a reading equal to the row before, on its second pass, stays
    // there (an hourly logger writing 02:00 three times gives the first pass
    // and the second twice). A reading shown once stays where it is, before
    // the row before too. NoInstant when the date or time is invalid.
    // This places a row from the rows before it; placeRepeated() decides the
    // rows shown twice once the rows after them are known too.
    static qint64 instantOf(const QDate& date, const QTime& time, qint64 lastMSecs = NoInstant,
                            qint64 lastStep = 0);
    static qint64 instantOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep,
                            const TimeLineClock& clock);
    // at(instantOf(...)).
    static QDateTime dateTimeOf(const QDate& date, const QTime& time, qint64 lastMSecs = NoInstant,
                                qint64 lastStep = 0);

    // How long before the instant the clock showed the reading it shows
    // then, or 0; and how long after it the clock shows its reading again.
    static qint64 shownBefore(qint64 msecsSinceEpoch);
    static qint64 shownAgainAfter(qint64 msecsSinceEpoch);

    // A day whose every reading the clock shows once, all at one offset:
    // its readings become instants without a search. Readers take their
    // rows day by day.
    struct Day {
        QDate date;
        bool plain = false;
        qint64 start = 0;   // the reading of the day's midnight
        qint64 offset = 0;  // local minus UTC milliseconds, the same all day
        QDateTime midnight; // at the day's offset (see onOffset)
    };
    static Day day(const QDate& date);
    // The instant a date starts: the first at which the clock shows it.
    // Where the clock skips midnight, that is the first reading after the
    // gap (01:00 for a change of an hour); where it shows midnight twice,
    // the first pass. Days, daily totals, daily steps and calendar windows
    // all start here. NoInstant for an invalid date.
    static qint64 dayStart(const QDate& date);
    static qint64 dayStart(const QDate& date, const TimeLineClock& clock);
    // The start of a date on the clock a time line is read on (see reads and
    // TimeLineClock): the local clock's, or that of the zone a file stamps
    // its rows with, named (with its own changes) or at a fixed offset.
    static qint64 dayStart(const QDate& date, const QDateTime& like);
    // The instant a date's day ends, on the same clock: where the next date
    // starts. A day runs from its start to there, so where the clock goes
    // back across a midnight, the readings that show the day before again
    // belong to the new day. A date that starts no earlier than the next
    // (one the clock never shows, skipped with a whole day) is no day:
    // NoInstant, and it is never listed.
    static qint64 dayEnd(const QDate& date, const QDateTime& like);
    // The same from the date's start and the next date's, for a caller that
    // keeps the starts it has found.
    static qint64 dayEnd(qint64 start, qint64 nextStart);
    // The date-time `msecs` after `base`, at the base's offset. A local
    // date-time costs a call into the C library's time-zone code (which,
    // with the zone taken from the system's settings, asks the file system
    // each time); one at a fixed offset costs none and shows the same clock
    // reading where the offset holds. Readers build their rows on plain days
    // and runs this way, from a base made by onOffset.
    static QDateTime onOffset(qint64 msecsSinceEpoch, qint64 offset);

    // The logger's usual step among clock readings in a file's order (as
    // reading() gives them): the (lower) median of the positive steps between them,
    // 0 when there is none. Missed readings and a change of the clock make a
    // few steps longer or shorter than the logger's interval, not most.
    static qint64 usualStep(const qint64* readings, int count);
    // The instants of a run of rows whose readings the clock shows twice
    // (readings[0 .. count - 1], in the file's order, each with two passes),
    // decided from the rows around it: `before` and `after` are the instants
    // of the rows shown once next to the run (NoInstant where the file starts
    // or ends there), `step` the logger's usual step (0 when unknown). The
    // clock goes back once in the run: its rows up to one of them are on the
    // first pass, the rest on the second, and a reading before the one before
    // it is on the second pass at the latest; so is a reading equal to it,
    // where the usual step is at least the clock's step back (an hourly
    // logger). Where the usual step is shorter, an equal reading on the pass
    // of the row before it is a duplicate row, at that row's instant. Of those
    // splits, one with a step that does not go forward loses; then the one
    // that implies the fewest missed readings wins (a step that is no whole
    // multiple of the usual one counts one more), then the one that breaks
    // the usual step the fewest times. A tie keeps the first pass. Writes
    // instants[0 .. count - 1].
    // The passes are those of `clock`, of the local clock without one.
    static void placeRepeated(const qint64* readings, int count, qint64 before, qint64 after, qint64 step,
                              qint64* instants, const TimeLineClock* clock = nullptr);

private:
    // Whether the clock has `offset` a day before and after the instant too,
    // so that every reading around it is shown once.
    static bool farFromChange(qint64 msecsSinceEpoch, qint64 offset);
};
