#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

class DataContainer;
class File;
class Settings;

// Turns a selection path into one series of a loaded data file: time
// stamps, values and seconds of equal length. Sap-flow series come from the
// current analysis period; the labels are those of SeriesPath.
class SeriesByPath
{
public:
    // `path` starts with the file's path. False when it names no series, or a
    // series that does not exist (yet) in the whole length of its time line.
    // `perMeasurement`, when given, is cleared for a series that holds other
    // than one value per measurement: the daily totals' steps, which carry
    // their own breaks, and the raw temperatures, several samples each.
    // `clock`, when given, gets the clock the record's rows were read on.
    static bool get(const File* file, const QStringList& path, QVector<QDateTime>* dateTimes,
                    QVector<double>* values, QVector<double>* seconds, bool* perMeasurement = nullptr,
                    TimeLineClock* clock = nullptr);
    // The daily totals of `days` as steps over the time line whose first and
    // last points `dateTimes` and `seconds` hold on entry, on `clock`, a NaN
    // point where the steps break; false without a day that has a total.
    static bool dailySteps(const TimeLineClock& clock, const QList<QDate>& days,
                           const QVector<double>& totals, QVector<QDateTime>* dateTimes,
                           QVector<double>* values, QVector<double>* seconds);

private:
    static bool sapFlow(const Settings* settings, const DataContainer* data, const QStringList& path,
                        QVector<QDateTime>* dateTimes, QVector<double>* values, QVector<double>* seconds,
                        bool* perMeasurement);
    static bool kValues(const Settings* settings, const DataContainer* data, int position,
                        QVector<QDateTime>* dateTimes, QVector<double>* values, QVector<double>* seconds);
};
