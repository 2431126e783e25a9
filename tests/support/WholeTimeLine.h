#pragma once

#include "DataContainer.h"
#include "ZoneClock.h"

#include <QDateTime>
#include <QVector>

// Fills a record's whole-file time line from its rows, as a reader does: the
// record gets the clock of its rows (a zone the test built them in, which is
// a fixed offset for UTC or an offset, else the local clock), the seconds
// from the first row and the dates the rows show.
inline void setWholeTimeLine(DataContainer& data, const QVector<QDateTime>& times)
{
    data.dateTimesAll = times;
    const QDateTime first = times.value(0);
    data.setClock(first.timeSpec() == Qt::TimeZone ? zoneClock(first.timeZone()) : TimeLineClock());
    data.secondsTimeLineAll.clear();
    data.datesAll.clear();
    for (const QDateTime& t : times) {
        data.secondsTimeLineAll.append(times.first().msecsTo(t) / 1000.0);
        if (data.datesAll.isEmpty() || data.datesAll.last() != t.date())
            data.datesAll.append(t.date());
    }
}
