// TDP: zero-flow temperature difference per sample and the Granier power law.
#include "DataContainer.h"
#include "Days.h"
#include "HeldRecord.h"
#include "Settings.h"
#include "TimeLineClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// dTmax of every sample of `record` as the maximum over its daily interval.
// Intervals are counted in seconds from the record's first sample and follow
// in steps of 86400 s from the start hour; the sample that closes an interval
// counts in both. A sample the file marks missing is passed over, as if the
// file did not hold it; the samples around the record have none.
QVector<double> dailyMaximum(const QVector<double>& offsets, const QVector<double>& values, double firstStart,
                             const HeldRecord& record)
{
    QVector<double> bounds, maxima;
    double maximum = -1e307, bound = firstStart;
    const int count = values.size();
    for (int i = record.first(); i <= record.last(); ++i) {
        if (std::isnan(values[i]))
            continue;
        if (values[i] > maximum)
            maximum = values[i];
        if (offsets[i] >= bound + 86400.0) {
            bounds.append(bound);
            maxima.append(maximum);
            maximum = values[i];
            bound += 86400.0;
        }
    }
    bounds.append(bound);
    maxima.append(maximum);

    QVector<double> result(count, std::numeric_limits<double>::quiet_NaN());
    int k = 0;
    for (int i = record.first(); i <= record.last(); ++i) {
        const double t = offsets[i];
        while (k + 1 < bounds.size() && bounds[k + 1] <= t)
            ++k;
        result[i] = maxima[k]; // also before the first bound: the first maximum
    }
    return result;
}

// The clock second of a start hour: h x 3600 truncated to whole seconds,
// wrapped into the day (24 h or more wraps around midnight). An hour that is
// not a number counts as midnight.
int startSecond(double hour)
{
    const double seconds = std::trunc(hour * 60 * 60);
    return std::isfinite(seconds) ? int(std::fmod(seconds, 86400.0)) : 0;
}

} // namespace

void DataContainer::calculateTdp()
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    const int n = std::max(0, numPositions);
    const int samples = m_dateTimes.size();
    m_fluxDensity.resize(n + 1);
    tdpDeltaTMax.resize(n);
    for (int p = 0; p < n; ++p) {
        QVector<double> deltaT = p < tdpDeltaT.size() ? tdpDeltaT[p] : QVector<double>();
        deltaT.resize(samples);
        // Each position's record: its daily intervals count from its own first sample held.
        const HeldRecord record(deltaT);
        const QDateTime origin = m_dateTimes[record.isEmpty() ? 0 : record.first()];
        QVector<double> offsets(samples);
        for (int i = 0; i < samples; ++i)
            offsets[i] = origin.msecsTo(m_dateTimes[i]) / 1000.0;
        const bool listed = p < settings->tdpDeltaTMaxList.size();
        const int type = listed ? settings->tdpDeltaTMaxList[p].type : int(TdpDeltaTMaxType::DailyMaximum);
        QVector<double> deltaTMax(samples, 0.0);
        if (type == TdpDeltaTMaxType::DailyMaximum) {
            const double hour = listed ? settings->tdpDeltaTMaxList[p].dailyMaximumStartHour : 0.0;
            // The hour counts from the start of the day that holds the first
            // sample (01:00 where the clock skips midnight), as the steps
            // after it do.
            Days days(m_clock);
            double start = (days.startOf(days.holding(origin)) - origin.toMSecsSinceEpoch()) / 1000.0 +
                           startSecond(hour);
            while (start < 0)
                start += 86400.0;
            deltaTMax = dailyMaximum(offsets, deltaT, start, record);
        } else if (type == TdpDeltaTMaxType::PeriodMaximum) {
            double maximum = -1e307;
            for (double v : qAsConst(deltaT))
                if (v > maximum)
                    maximum = v;
            // A period without a sample held has no maximum.
            deltaTMax.fill(record.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : maximum);
        } else if (type == TdpDeltaTMaxType::Manual) {
            deltaTMax.fill(settings->tdpDeltaTMaxList[p].manualValue);
        }
        // Outside the position's record there is no dTmax, whatever its kind.
        std::fill(deltaTMax.begin(), deltaTMax.begin() + std::min(record.first(), samples), std::nan(""));
        std::fill(deltaTMax.begin() + std::max(record.last() + 1, 0), deltaTMax.end(), std::nan(""));
        QVector<double>& flux = m_fluxDensity[p];
        flux.resize(samples);
        for (int j = 0; j < samples; ++j) {
            const double k = (deltaTMax[j] - deltaT[j]) / deltaT[j];
            flux[j] = 3600.0 * settings->tdpScalingCoefficient * std::pow(k, settings->tdpPowerCoefficient);
        }
        tdpDeltaTMax[p] = deltaTMax;
    }
    setMeanRow(&m_fluxDensity, n);
}
