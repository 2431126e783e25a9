#pragma once

#include "DataContainer.h"
#include "Settings.h"
#include "WholeTimeLine.h"

#include <QDateTime>

// One sensor's settings and data store, filled directly (no file reader), for
// the tests of the calculation stages.
struct CalcFixture {
    Settings settings;
    DataContainer data;

    CalcFixture(int kind, int positions)
    {
        settings.sensorKind = kind;
        settings.numPositions = positions;
        settings.periods.setNumPositions(positions);
        data.settings = &settings;
        data.numPositions = positions;
    }

    static QDateTime at(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2024, 6, day), QTime(hour, minute, second));
    }

    // Whole-file time line of count samples every step seconds from start.
    void setTimes(const QDateTime& start, int count, int stepSeconds)
    {
        QVector<QDateTime> times;
        for (int i = 0; i < count; ++i)
            times.append(start.addSecs(qint64(i) * stepSeconds));
        setTimes(times);
    }
    void setTimes(const QVector<QDateTime>& times) { setWholeTimeLine(data, times); }
    // Appends the raw-temperature record of measurement m: `samples` samples
    // `intervalMs` apart from the measurement's time, temperatures
    // down(position, k) and up(position, k). The raw rows must exist.
    template <typename Down, typename Up>
    void appendRawRecord(int m, int samples, qint64 intervalMs, Down down, Up up)
    {
        data.rawTemperaturesSampleCountsAll.append(samples);
        for (int k = 0; k < samples; ++k) {
            const QDateTime t = data.dateTimesAll[m].addMSecs(k * intervalMs);
            data.rawTemperaturesDateTimesAll.append(t);
            data.rawTemperaturesSecondsTimeLineAll.append(data.dateTimesAll[0].msecsTo(t) / 1000.0);
            for (int p = 0; p < data.rawTemperaturesDownstreamAll.size(); ++p) {
                data.rawTemperaturesDownstreamAll[p].append(down(p, k));
                data.rawTemperaturesUpstreamAll[p].append(up(p, k));
            }
        }
    }
    // One whole-file row per position, value(position, sample).
    template <typename F> DataContainer::Series rows(F value) const
    {
        DataContainer::Series series(data.numPositions);
        for (int p = 0; p < data.numPositions; ++p)
            for (int i = 0; i < data.dateTimesAll.size(); ++i)
                series[p].append(value(p, i));
        return series;
    }
    Period* setPeriod(const QDateTime& begin, const QDateTime& end)
    {
        settings.periods.setClock(data.clock());
        Period* period = settings.periods.add(begin, end);
        settings.periods.currentIndex = settings.periods.periods.indexOf(period);
        return period;
    }
    // A period over the whole file.
    Period* setPeriodAll() { return setPeriod(data.dateTimesAll.first(), data.dateTimesAll.last()); }
};
