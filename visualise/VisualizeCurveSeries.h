#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QVector>

// A series as a Visualise curve draws it: index by index one sample's time
// stamp, its position in seconds and its value. As fetched from a data file
// the seconds count on the file's own time base; once assembled they are x
// positions on the graph's time axis.
struct VisualizeCurveSeries {
    QVector<QDateTime> dateTimes;
    QVector<double> seconds;
    QVector<double> values;
    // One value per measurement of the record, so a curve of it breaks
    // where its time line has a gap; not so the daily totals' steps, which
    // carry their own breaks, nor raw temperatures, several samples each.
    bool perMeasurement = true;
    // The clock the rows were read on: the days, windows and labels of the
    // curve are its.
    TimeLineClock clock;

    int size() const { return dateTimes.size(); }
    bool isEmpty() const { return dateTimes.isEmpty(); }
};
