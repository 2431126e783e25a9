// Sap flow rate through the sapwood rings, volumes and daily totals.
#include "BridgedRates.h"
#include "DailyTotals.h"
#include "DataContainer.h"
#include "HeldRecord.h"
#include "SapwoodRings.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

void DataContainer::setMeanRow(QVector<QVector<double>>* series, int n)
{
    if (n < 0 || series->size() < n + 1)
        return;
    QVector<double>& mean = (*series)[n];
    if (n == 0) {
        mean.clear();
        return;
    }
    const int samples = (*series)[0].size();
    mean.resize(samples);
    for (int j = 0; j < samples; ++j) {
        double sum = 0.0;
        for (int p = 0; p < n; ++p)
            sum += j < (*series)[p].size() ? (*series)[p][j] : std::numeric_limits<double>::quiet_NaN();
        mean[j] = sum / n;
    }
}

void DataContainer::calculateFlowRate()
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    const int kind = settings->sensorKind;
    const int n = std::max(0, numPositions);
    const int samples = m_dateTimes.size();
    const Series* input = nullptr;
    double distance = 0.0, firstDepth = 0.0;
    switch (kind) {
    case SensorKind::Hfd:
        input = &m_fluxDensity, distance = settings->thermocoupleDistance,
        firstDepth = settings->firstThermocoupleDepth;
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        input = &m_correctedVelocities, distance = settings->thermocoupleDistanceHrm,
        firstDepth = settings->firstThermocoupleDepthHrm;
        break;
    case SensorKind::Tdp:
        input = &m_fluxDensity, distance = settings->tdpThermocoupleDistance,
        firstDepth = settings->tdpFirstThermocoupleDepth;
        break;
    case SensorKind::Dynagage:
        break;
    default:
        return;
    }
    m_flowRate.resize(n + 7);
    auto inputAt = [input](int p, int j) {
        return p < input->size() && j < (*input)[p].size() ? (*input)[p][j]
                                                           : std::numeric_limits<double>::quiet_NaN();
    };
    QVector<double> flowPlus(samples, 0.0);
    if (kind == SensorKind::Dynagage) {
        for (int p = 0; p < n; ++p)
            m_flowRate[p] = dynagageFlow;
        // No sapwood lies beyond a stem gauge, but a sample without a flow has no Flow+ either.
        for (int j = 0; j < std::min(samples, dynagageFlow.size()); ++j)
            if (std::isnan(dynagageFlow[j]))
                flowPlus[j] = std::numeric_limits<double>::quiet_NaN();
    } else {
        SapwoodRings rings(n, distance, firstDepth, settings->sapWoodDepth);
        const bool fixed = settings->dimensionsType == DimensionsType::FixedForEntireDataset;
        if (fixed)
            rings.compute(settings->xylemRadius());
        for (int p = 0; p < n; ++p)
            m_flowRate[p].resize(p < input->size() ? (*input)[p].size() : 0);
        for (int j = 0; j < samples; ++j) {
            if (!fixed)
                rings.compute(settings->xylemRadius(m_dateTimes[j]));
            for (int p = 0; p < n; ++p)
                if (j < m_flowRate[p].size())
                    m_flowRate[p][j] = (*input)[p][j] * rings.areas()[p];
            const int deepest = rings.deepestSapwoodRow();
            if (deepest >= 0) {
                const double share =
                    settings->beyondLastThermistor == BeyondLastThermistor::LinearDecrease ? 0.5 : 1.0;
                flowPlus[j] = inputAt(deepest, j) * share * rings.uncoveredArea();
            }
        }
    }

    // Totals, then the trapezoid volumes of every interval and their running sums.
    const int length = n > 0 ? m_flowRate[0].size() : samples;
    for (int row = n; row < n + 7; ++row)
        m_flowRate[row].fill(0.0, length);
    QVector<double>& total = m_flowRate[n];
    QVector<double>& totalPlus = m_flowRate[n + 2];
    for (int j = 0; j < length; ++j) {
        double sum = 0.0;
        for (int p = 0; p < n; ++p)
            sum += j < m_flowRate[p].size() ? m_flowRate[p][j] : std::numeric_limits<double>::quiet_NaN();
        total[j] = sum;
        m_flowRate[n + 1][j] = j < samples ? flowPlus[j] : 0.0;
        totalPlus[j] = sum + m_flowRate[n + 1][j];
    }
    const bool secondsParallel = m_secondsTimeLine.size() >= length;
    // Seconds on the record's own time line, which runs back where files
    // merged with overlapping spans do.
    auto secondsAt = [this, secondsParallel](int i) {
        return secondsParallel ? m_secondsTimeLine[i]
                               : m_dateTimes.value(0).msecsTo(m_dateTimes.value(i)) / 1000.0;
    };
    // The volumes cover the record of the total flow, which needs every
    // position: the samples around it have none, as if the file did not hold
    // them, and so no cumulated volume and no daily total.
    const HeldRecord record(total);
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int row = n + 3; row < n + 7; ++row) {
        QVector<double>& values = m_flowRate[row];
        std::fill(values.begin(), values.begin() + std::min(record.first(), length), none);
        std::fill(values.begin() + std::max(record.last() + 1, 0), values.end(), none);
    }
    const int first = record.first();
    QVector<double> intervals(std::max(0, record.size() - 1)); // of the record, from its first sample
    for (int i = 0; i < intervals.size(); ++i)
        intervals[i] = secondsAt(first + i + 1) - secondsAt(first + i);
    const QVector<QDateTime> times = record.of(m_dateTimes.mid(0, length));
    // The rows that lack samples (the flow beyond the last thermistor is row
    // n + 1) have their stretches bridged; the gaps among them join the record's.
    QVector<DailyTotals::Span> gaps = DailyTotals::gaps(times, intervals);
    QVector<QVector<double>> bridged(n + 2);
    for (int row = 0; row < n + 2; ++row)
        if (row != n &&
            std::any_of(m_flowRate[row].cbegin() + std::min(first, m_flowRate[row].size()),
                        m_flowRate[row].cbegin() + std::min(first + record.size(), m_flowRate[row].size()),
                        [](double v) { return std::isnan(v); }))
            bridged[row] = BridgedRates::means(record.of(m_flowRate[row]), intervals, times, &gaps);
    auto meanRate = [this, &bridged, first, none](int row, int i) {
        if (!bridged[row].isEmpty())
            return i - first < bridged[row].size() ? bridged[row][i - first] : none;
        const QVector<double>& rates = m_flowRate[row];
        return i + 1 < rates.size() ? 0.5 * (rates[i] + rates[i + 1]) : none;
    };
    // Each row's data once: indexing a row in the loop would check it for sharing at every sample.
    const double* rate = total.constData();
    const double* ratePlus = totalPlus.constData();
    double* volume = m_flowRate[n + 3].data();
    double* volumePlus = m_flowRate[n + 4].data();
    double* cumulated = m_flowRate[n + 5].data();
    double* cumulatedPlus = m_flowRate[n + 6].data();
    double reached = record.isEmpty() ? 0.0 : secondsAt(first);
    for (int i = first; i < record.last(); ++i) {
        const double from = secondsAt(i), to = secondsAt(i + 1);
        // Where time runs back the tree used no water: an interval back has
        // no volume.
        const double forward = std::max(intervals[i - first], 0.0);
        if (std::isnan(ratePlus[i]) || std::isnan(ratePlus[i + 1]) || std::isnan(rate[i]) ||
            std::isnan(rate[i + 1])) {
            // Row by row, each row's stretch bridged; inside the record
            // every row holds a sample on either side of it.
            double sum = 0.0;
            for (int p = 0; p < n; ++p) {
                const double mean = meanRate(p, i);
                sum += std::isnan(mean) ? 0.0 : mean;
            }
            const double plus = meanRate(n + 1, i);
            volume[i + 1] = sum * forward / 3600.0;
            volumePlus[i + 1] = forward * (sum + (std::isnan(plus) ? 0.0 : plus)) / 3600.0;
        } else {
            volume[i + 1] = 0.5 * (rate[i] + rate[i + 1]) * forward / 3600.0;
            volumePlus[i + 1] = forward * 0.5 * (ratePlus[i] + ratePlus[i + 1]) / 3600.0;
        }
        // The cumulated volumes count time the record covers twice once.
        const double fresh = DailyTotals::freshShare(from, to, reached);
        reached = std::max(reached, to);
        cumulated[i + 1] = cumulated[i] + (fresh > 0.0 ? fresh * volume[i + 1] : 0.0);
        cumulatedPlus[i + 1] = cumulatedPlus[i] + (fresh > 0.0 ? fresh * volumePlus[i + 1] : 0.0);
    }
    DailyTotals::split(m_clock, times, intervals, record.of(m_flowRate[n + 3]), record.of(m_flowRate[n + 4]),
                       &flowRateDailyDates, &m_flowRateDaily, &m_flowRateDailyPlus);
    // The cumulated volumes go on across a gap; the days it touches have no
    // total. The intervals are those the data filters left, so a removal is
    // a gap only where it leaves its neighbours as far apart as a gap in the
    // record would be: a spike taken out is bridged as a missed sample is.
    DailyTotals::clearDays(m_clock, gaps, flowRateDailyDates, &m_flowRateDaily, &m_flowRateDailyPlus);
}
