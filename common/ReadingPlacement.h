#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Where a logger's readings lie in time: the instants of the rows of a file,
// each a reading of one clock (TimeLineClock). A reading the clock shows once
// is at that instant; one in the gap where the clock is put forward, or one
// it shows twice when it is put back, is placed from the rows around it, as
// the logger that wrote them kept its own interval. Every reader of data
// files places its rows here.
class ReadingPlacement
{
public:
    // Readings of the local clock.
    ReadingPlacement() = default;
    // Readings of `clock`.
    explicit ReadingPlacement(const TimeLineClock& clock) : m_clock(clock) {}

    const TimeLineClock& clock() const { return m_clock; }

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
    qint64 instantOf(const QDate& date, const QTime& time, qint64 lastMSecs = TimeLineClock::NoInstant,
                     qint64 lastStep = 0) const;
    // The same for a reading (TimeLineClock::reading of a valid date and
    // time) whose passes on this clock a reader has at hand.
    qint64 instantOf(qint64 reading, const TimeLineClock::Passes& shown, qint64 lastMSecs,
                     qint64 lastStep) const;
    // The clock's date-time at instantOf(...) (TimeLineClock::at); invalid
    // where that is NoInstant.
    QDateTime dateTimeOf(const QDate& date, const QTime& time, qint64 lastMSecs = TimeLineClock::NoInstant,
                         qint64 lastStep = 0) const;

    // The logger's usual step among clock readings in a file's order (as
    // TimeLineClock::reading gives them): the (lower) median of the positive
    // steps between them, 0 when there is none. Missed readings and a change
    // of the clock make a few steps longer or shorter than the logger's
    // interval, not most.
    static qint64 usualStep(const qint64* readings, int count);
    // The instants of a run of rows whose readings the clock shows twice
    // (readings[0 .. count - 1], in the file's order, each with two passes),
    // decided from the rows around it: `before` and `after` are the instants
    // of the rows shown once next to the run (NoInstant where the file starts
    // or ends there), `step` the logger's usual step (0 when unknown).
    // sameValues[i] tells whether row i holds the values of the row before
    // it (sameValues[0] is not read). The clock goes back once in the run:
    // its rows up to one of them are on the first pass, the rest on the
    // second, and a reading before the one before it is on the second pass
    // at the latest; so is a reading equal to it, where the usual step is at
    // least the clock's step back (an hourly logger). Where the usual step
    // is shorter, an equal reading with the same values is a duplicate row:
    // no split falls between it and the row it repeats, so it is at that
    // row's instant whatever that does to the count of missed readings. With
    // other values it is a duplicate or the first row of the second pass.
    // Of those splits, one with a step that does not go forward loses; then
    // the one that implies the fewest missed readings wins (a step that is
    // no whole multiple of the usual one counts one more), then the one that
    // breaks the usual step the fewest times. A tie keeps the first pass.
    // Writes instants[0 .. count - 1].
    void placeRepeated(const qint64* readings, const bool* sameValues, int count, qint64 before, qint64 after,
                       qint64 step, qint64* instants) const;

private:
    TimeLineClock m_clock;
};
