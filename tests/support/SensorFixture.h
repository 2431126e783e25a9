#pragma once

#include "DataContainer.h"
#include "Settings.h"
#include "WholeTimeLine.h"

#include <QDateTime>
#include <QtMath>

// One sap-flow sensor of any of the five kinds held in memory: its settings
// and a data store whose whole-file series, current period and calculated
// results are filled directly with a smooth daily flow cycle (no file, no
// calculation stage), as the views find them once a chain has run. The
// period covers the whole file; values are in internal units. Header-only:
// it is used by tests of every library from the data store up.
class SensorFixture
{
public:
    explicit SensorFixture(int kind, int positions = 3, int days = 3, int stepSeconds = 600,
                           const QDateTime& start = QDateTime(QDate(2024, 6, 1), QTime(0, 0)))
    {
        settings.sensorKind = kind;
        settings.sensorName = QStringLiteral("Fixture");
        settings.fixedStemDiameter = 20.0;
        settings.stemCircumference = 20.0 * M_PI;
        settings.fixedXylemRadius = 9.5;
        settings.sapWoodDepth = 4.0;
        data.settings = &settings;
        const int n = kind == SensorKind::Dynagage ? 1 : positions;
        settings.numPositions = n;
        settings.periods.setNumPositions(n);
        data.numPositions = n;
        QVector<QDateTime> times;
        for (qint64 t = 0; t <= qint64(days) * 86400 - stepSeconds; t += stepSeconds)
            times.append(start.addSecs(t));
        setTimes(times);
    }

    int samples() const { return data.m_dateTimes.size(); }

    // Share of the day's peak flow at a time: zero at night, a sine by day.
    static double flow(const QDateTime& t)
    {
        const double hour = t.time().msecsSinceStartOfDay() / 3600000.0;
        return hour < 6.0 || hour > 20.0 ? 0.0 : qSin((hour - 6.0) / 14.0 * M_PI);
    }

    // Replaces the time line (whole file and current period) and refills every series.
    void setTimes(const QVector<QDateTime>& times)
    {
        setWholeTimeLine(data, times);
        settings.periods.setClock(data.clock());
        data.m_dateTimes = data.dateTimesAll;
        data.m_secondsTimeLine = data.secondsTimeLineAll;
        data.dates = data.datesAll;
        while (!settings.periods.periods.isEmpty())
            settings.periods.remove(0);
        if (!times.isEmpty()) {
            settings.periods.add(times.first(), times.last());
            settings.periods.currentIndex = 0;
        }
        fill();
    }

    // The record without its samples after `from` and before `to`, as a
    // logger that recorded nothing then leaves it; every series refilled.
    void leaveOut(const QDateTime& from, const QDateTime& to)
    {
        QVector<QDateTime> kept;
        for (const QDateTime& t : qAsConst(data.dateTimesAll))
            if (t <= from || t >= to)
                kept.append(t);
        setTimes(kept);
    }

    // Raw temperatures of `count` samples a second apart per measurement.
    void setRawSamplesPerMeasurement(int count)
    {
        m_rawSamples = count;
        if (settings.sensorKind == SensorKind::HrmRawTemperatures)
            fillRawTemperatures();
    }

    // Where time `t` lies on the graphs' time axis.
    double x(const QDateTime& t) const { return data.m_dateTimes.first().msecsTo(t) / 1000.0; }

    Settings settings;
    DataContainer data;

private:
    using Series = DataContainer::Series;

    int m_rawSamples = 2;

    template <typename F> Series rows(int count, F value) const
    {
        Series series(count);
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < data.m_dateTimes.size(); ++i)
                series[r].append(value(r, i));
        return series;
    }
    // Per-position rows and their mean as the last row.
    template <typename F> Series withMean(F value) const
    {
        const int n = data.numPositions;
        Series series = rows(n + 1, [&](int p, int i) { return p < n ? value(p, i) : 0.0; });
        DataContainer::setMeanRow(&series, n);
        return series;
    }
    double f(int i) const { return flow(data.m_dateTimes.at(i)); }
    // Outer positions carry more flow than inner ones.
    double share(int p) const { return 0.4 + 0.6 * (p + 1) / qMax(1, data.numPositions); }

    void fill()
    {
        const int n = data.numPositions;
        switch (settings.sensorKind) {
        case SensorKind::Hfd:
            data.m_asymmetricDegrees = rows(n, [&](int p, int i) { return 0.8 + 0.1 * p - 0.3 * f(i); });
            data.m_symmetricDegrees = rows(n, [&](int p, int i) { return 0.6 + 1.5 * share(p) * f(i); });
            data.m_sMinusA = rows(n, [&](int p, int i) {
                return data.m_symmetricDegrees[p][i] - data.m_asymmetricDegrees[p][i];
            });
            data.m_sOverA = rows(n, [&](int p, int i) {
                return data.m_symmetricDegrees[p][i] / data.m_asymmetricDegrees[p][i];
            });
            data.symmetricDegreesAll = data.m_symmetricDegrees;
            data.asymmetricDegreesAll = data.m_asymmetricDegrees;
            data.m_fluxDensity = withMean([&](int p, int i) { return 12.0 * share(p) * f(i); });
            break;
        case SensorKind::HrmVelocities:
            data.m_rawVelocities = rows(n, [&](int p, int i) { return 1.0 + 14.0 * share(p) * f(i); });
            data.rawVelocitiesAll = data.m_rawVelocities;
            data.m_correctedVelocities =
                withMean([&](int p, int i) { return 1.2 * data.m_rawVelocities[p][i]; });
            break;
        case SensorKind::HrmRawTemperatures:
            fillRawTemperatures();
            data.m_rawVelocities = rows(n, [&](int p, int i) { return 1.0 + 14.0 * share(p) * f(i); });
            data.m_correctedVelocities =
                withMean([&](int p, int i) { return 1.2 * data.m_rawVelocities[p][i]; });
            break;
        case SensorKind::Dynagage:
            data.dynagageChannels =
                rows(4, [&](int c, int i) { return c == 3 ? 4.5 : 0.02 + 0.05 * (c + 1) * f(i); });
            data.dynagageChannelsAll = data.dynagageChannels;
            fillHeatBalance();
            break;
        case SensorKind::Tdp:
            data.tdpDeltaT = rows(n, [&](int p, int i) { return 10.0 - 3.0 * share(p) * f(i); });
            data.tdpDeltaTAll = data.tdpDeltaT;
            data.tdpDeltaTMax = rows(n, [&](int, int) { return 10.0; });
            data.m_fluxDensity = withMean([&](int p, int i) { return 8.0 * share(p) * f(i); });
            break;
        default:
            break;
        }
        fillFlowRate();
    }

    // The heat-balance terms of a gauge: steady input power, losses that
    // change little, the sap heat flow taking the rest by day.
    void fillHeatBalance()
    {
        const auto series = [&](auto value) {
            QVector<double> v;
            for (int i = 0; i < data.m_dateTimes.size(); ++i)
                v.append(value(f(i)));
            return v;
        };
        data.m_pin = series([](double) { return 0.3; });
        data.m_qv = series([](double x) { return 0.03 - 0.02 * x; });
        data.m_qr = series([](double x) { return 0.08 - 0.03 * x; });
        data.m_qf =
            series([](double x) { return 0.3 - (0.03 - 0.02 * x) - (0.08 - 0.03 * x) - 0.19 * (1 - x); });
        data.m_ksh = series([](double x) { return 0.8 + 0.1 * x; });
        data.m_kshInUse = series([](double) { return 0.8; });
        data.m_dT = series([](double x) { return 2.5 - 1.5 * x; });
        data.m_errorCodes = series([](double) { return 0.0; });
    }

    // Raw samples a second apart, two per measurement unless set, downstream warmer by day.
    void fillRawTemperatures()
    {
        const int n = data.numPositions;
        data.m_rawTemperaturesDateTimes.clear();
        data.m_rawTemperaturesSecondsTimeLine.clear();
        data.m_rawTemperaturesDownstream = Series(n);
        data.m_rawTemperaturesUpstream = Series(n);
        data.rawTemperaturesSampleCounts.clear();
        for (int i = 0; i < data.m_dateTimes.size(); ++i) {
            data.rawTemperaturesSampleCounts.append(m_rawSamples);
            for (int k = 0; k < m_rawSamples; ++k) {
                const QDateTime t = data.m_dateTimes.at(i).addSecs(k);
                data.m_rawTemperaturesDateTimes.append(t);
                data.m_rawTemperaturesSecondsTimeLine.append(data.m_dateTimes.first().msecsTo(t) / 1000.0);
                for (int p = 0; p < n; ++p) {
                    data.m_rawTemperaturesDownstream[p].append(18.0 + p + 0.5 * k + 1.5 * f(i));
                    data.m_rawTemperaturesUpstream[p].append(18.0 + p + 0.5 * k + 0.5 * f(i));
                }
            }
        }
        data.rawTemperaturesDateTimesAll = data.m_rawTemperaturesDateTimes;
        data.rawTemperaturesSecondsTimeLineAll = data.m_rawTemperaturesSecondsTimeLine;
        data.rawTemperaturesDownstreamAll = data.m_rawTemperaturesDownstream;
        data.rawTemperaturesUpstreamAll = data.m_rawTemperaturesUpstream;
        data.rawTemperaturesSampleCountsAll = data.rawTemperaturesSampleCounts;
    }

    // Rates per position, the totals, running volumes and daily volumes.
    void fillFlowRate()
    {
        const int n = data.numPositions;
        const int count = data.m_dateTimes.size();
        data.m_flowRate = rows(n + 7, [&](int r, int i) {
            if (r < n)
                return 300.0 * share(r) * f(i);
            return 0.0;
        });
        double cumulated = 0.0, cumulatedPlus = 0.0;
        data.flowRateDailyDates.clear();
        data.m_flowRateDaily.clear();
        data.m_flowRateDailyPlus.clear();
        for (int i = 0; i < count; ++i) {
            double total = 0.0;
            for (int p = 0; p < n; ++p)
                total += data.m_flowRate[p][i];
            const double plus = 0.25 * total;
            data.m_flowRate[n][i] = total;
            data.m_flowRate[n + 1][i] = plus;
            data.m_flowRate[n + 2][i] = total + plus;
            const double hours =
                i == 0 ? 0.0 : data.m_dateTimes[i - 1].msecsTo(data.m_dateTimes[i]) / 3600000.0;
            cumulated += total * hours;
            cumulatedPlus += (total + plus) * hours;
            data.m_flowRate[n + 3][i] = total * hours;
            data.m_flowRate[n + 4][i] = (total + plus) * hours;
            data.m_flowRate[n + 5][i] = cumulated;
            data.m_flowRate[n + 6][i] = cumulatedPlus;
            const QDate day = data.m_dateTimes[i].date();
            if (data.flowRateDailyDates.isEmpty() || data.flowRateDailyDates.last() != day) {
                data.flowRateDailyDates.append(day);
                data.m_flowRateDaily.append(0.0);
                data.m_flowRateDailyPlus.append(0.0);
            }
            data.m_flowRateDaily.last() += total * hours;
            data.m_flowRateDailyPlus.last() += (total + plus) * hours;
        }
    }
};
