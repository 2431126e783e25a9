#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

// The system's local clock: its offsets, as the C library knows them, and the
// date-times that show its readings. What holds on every clock (passes,
// days) is asked of a TimeLineClock, whose local kind comes here for the
// offsets, and readings are placed as instants by a ReadingPlacement.
//
// A local date-time of the toolkit keeps the clock's reading and its
// summer-time flag, not the instant: where a clock goes back without changing
// that flag (Moscow in October 2014, Juba in February 2021), both passes of
// the readings it shows twice read back as the same instant. Whatever must
// keep its instant is built here, on the toolkit's public time functions.
class LocalClock
{
public:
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
    // compared; one to go on from in local time comes from at() or
    // TimeLineClock::after().
    static QDateTime held(qint64 msecsSinceEpoch);

    // The date-time `msecs` after `base`, at the base's offset. A local
    // date-time costs a call into the C library's time-zone code (which,
    // with the zone taken from the system's settings, asks the file system
    // each time); one at a fixed offset costs none and shows the same clock
    // reading where the offset holds. Readers build their rows on plain days
    // and runs this way, from a base made by onOffset.
    static QDateTime onOffset(qint64 msecsSinceEpoch, qint64 offset);

    // A machine whose zone is the time-zone database's posix/ or right/ copy
    // of a zone (ZoneRules::copiedMachineZone) is read as the zone it copies:
    // from this call on, TZ names that zone. The right/ copies count leap
    // seconds, so the C library's local time, and the toolkit's built on it,
    // would show readings some 27 seconds off a logger's clock and change
    // its offset as far off the zone's changes, placing the rows of the hour
    // the clock repeats on the wrong pass. Called as a process starts,
    // before any reading is placed.
    static void readCopiedZoneAsItself();

private:
    // Whether the clock has `offset` a day before and after the instant too,
    // so that every reading around it is shown once.
    static bool farFromChange(qint64 msecsSinceEpoch, qint64 offset);
};
