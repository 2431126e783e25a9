#pragma once

#include "LocalClock.h"

#include <QTimeZone>

// The clock a time line is read on: the system's local clock (LocalClock),
// the named zone a file stamps its rows with, or a fixed offset (a stamp that
// names an offset or UTC). The rules of the local clock hold on each, with
// that clock's own changes: readings become instants (what it shows twice
// placed from the rows around them), a day starts at the first instant that
// shows its date, calendar windows end there, and date-times show its
// readings. A named zone has changes as the local clock has; only a fixed
// offset has days of exactly 24 hours.
class TimeLineClock
{
public:
    // The local clock.
    TimeLineClock() = default;
    // The clock `like` is on (LocalClock::reads): the local clock, or the
    // zone a stamped row is held in. An invalid date-time gives the local clock.
    explicit TimeLineClock(const QDateTime& like);

    bool isLocal() const { return m_kind == Kind::Local; }
    // Whether it is a named zone, with changes of its own.
    bool hasChanges() const { return m_kind == Kind::Zone; }
    bool operator==(const TimeLineClock& other) const;
    bool operator!=(const TimeLineClock& other) const { return !(*this == other); }

    // As LocalClock's functions of the same names, on this clock.
    qint64 offsetAt(qint64 msecsSinceEpoch) const;
    LocalClock::Passes passes(qint64 reading) const;
    qint64 instantOf(const QDate& date, const QTime& time, qint64 lastMSecs = LocalClock::NoInstant,
                     qint64 lastStep = 0) const;
    qint64 dayStart(const QDate& date) const;
    // The clock's date-time at an instant, which gives that instant back:
    // LocalClock::at, or one held in the zone. Where the toolkit would read
    // that zone's date-time back at the other pass of what the zone shows
    // twice (both passes with one summer-time flag), at the zone's offset
    // then, as a fixed zone that shows the same reading.
    QDateTime at(qint64 msecsSinceEpoch) const;

private:
    enum class Kind { Local, Zone, Fixed };
    Kind m_kind = Kind::Local;
    QTimeZone m_zone;
    qint64 m_offset = 0; // of a fixed offset, in milliseconds
};
