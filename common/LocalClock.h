#pragma once

#include <QDateTime>

// The system's local clock read at instants. A local date-time of the toolkit
// keeps the clock's reading and its summer-time flag, not the instant: where
// a clock goes back without changing that flag (Moscow in October 2014,
// Volgograd in December 2020), both passes of the hour it shows twice read
// back as the same instant. Whatever must keep its instant is built here.
class LocalClock
{
public:
    // How far the clock is ahead of UTC at an instant (milliseconds since
    // 1970 UTC): its reading taken as UTC less the instant, in milliseconds.
    static qint64 offsetAt(qint64 msecsSinceEpoch);
    // The clock's date-time at an instant, which gives that instant back: a
    // local date-time, or one at the clock's offset then where the clock
    // shows its reading at another instant with the same flag.
    static QDateTime at(qint64 msecsSinceEpoch);
    // Whether `dateTime` is this clock's reading: a local date-time, or one
    // that `at` gave for the hour the clock shows twice.
    static bool reads(const QDateTime& dateTime);
    // The date-time `msecs` after `origin`, read on `origin`'s clock: a
    // record that starts in the hour the local clock shows twice goes on in
    // local time past it, not at that hour's offset.
    static QDateTime after(const QDateTime& origin, qint64 msecs);
};
