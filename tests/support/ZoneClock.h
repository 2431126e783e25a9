#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QTimeZone>

// The clock of rows stamped with a toolkit zone, as a reader hands it to
// their time line: a zone without changes (an offset or UTC) keeps one
// offset; any other is the named zone the database lists; an invalid zone
// gives the local clock.
inline TimeLineClock zoneClock(const QTimeZone& zone)
{
    if (!zone.isValid())
        return TimeLineClock();
    if (!zone.hasTransitions())
        return TimeLineClock::fixed(
            qint64(zone.offsetFromUtc(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC))) * 1000);
    return TimeLineClock::named(zone.id());
}
