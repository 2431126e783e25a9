// Raw heat-pulse velocities: the walk over the heat pulses of the current
// period, one record at a time through the chosen algorithm.
#include "DataContainer.h"
#include "HeatPulseCalculator.h"
#include "Settings.h"
#include "WoodProperties.h"

#include <limits>

namespace
{

// True when [first, first + count) lies inside the series. The sum is widened to 64 bits so that
// large arguments cannot wrap into a passing value. With 10 samples, first 8 and count 3 give 11
// and fail; an empty range at index 10 passes.
bool rangeInside(const QVector<double>* series, int first, int count)
{
    return series && first >= 0 && count >= 0 && qint64(first) + count <= series->size();
}

} // namespace

void DataContainer::calculateRawVelocities()
{
    if (!settings)
        return;
    switch (settings->hrmAlgorithm) {
    case HrmAlgorithm::Hrm:
        calculateRawVelocitiesHrm();
        break;
    case HrmAlgorithm::HrmX:
        calculateRawVelocitiesHrmX();
        break;
    case HrmAlgorithm::MaxMax:
        calculateRawVelocitiesMaxMax();
        break;
    case HrmAlgorithm::Chpm:
        calculateRawVelocitiesChpm();
        break;
    case HrmAlgorithm::TMax:
        calculateRawVelocitiesTMax();
        break;
    case HrmAlgorithm::HrmOld:
        calculateRawVelocitiesHrmOld();
        break;
    default:
        break; // an unknown algorithm leaves the velocities and the flag alone
    }
}

void DataContainer::calculateRawVelocitiesHrm()
{
    calculateRawVelocitiesWith(HrmAlgorithm::Hrm);
}
void DataContainer::calculateRawVelocitiesHrmX()
{
    calculateRawVelocitiesWith(HrmAlgorithm::HrmX);
}
void DataContainer::calculateRawVelocitiesHrmOld()
{
    calculateRawVelocitiesWith(HrmAlgorithm::HrmOld);
}
void DataContainer::calculateRawVelocitiesMaxMax()
{
    calculateRawVelocitiesWith(HrmAlgorithm::MaxMax);
}
void DataContainer::calculateRawVelocitiesChpm()
{
    calculateRawVelocitiesWith(HrmAlgorithm::Chpm);
}
void DataContainer::calculateRawVelocitiesTMax()
{
    calculateRawVelocitiesWith(HrmAlgorithm::TMax);
}

// Walks the measurements and the raw series in step: the record of measurement i starts where the
// counts before it add up to. This holds only while raw index 0 is the first measurement's first
// sample, as extractCurrentPeriod() arranges. Without settings or measurements, the old velocities
// and the flag stay as they are.
void DataContainer::calculateRawVelocitiesWith(int algorithm)
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    HeatPulseCalculator::Parameters parameters;
    parameters.algorithm = algorithm;
    parameters.prePulseMethod = settings->prePulseTemperature;
    parameters.probeSpacing = settings->probeSpacing;
    parameters.hrmXLowerThreshold = settings->hrmXLowerThreshold;
    parameters.hrmXUpperThreshold = settings->hrmXUpperThreshold;
    parameters.tMaxLowerThreshold = settings->tMaxLowerThreshold;
    parameters.tMaxUpperThreshold = settings->tMaxUpperThreshold;
    if (algorithm == HrmAlgorithm::TMax)
        parameters.thermalDiffusivity = WoodProperties::diffusivityInUse(settings);
    HeatPulseCalculator calculator(parameters);

    const int rows = std::max(0, numPositions);
    m_rawVelocities = Series(rows);
    for (QVector<double>& row : m_rawVelocities)
        row.reserve(m_dateTimes.size());
    // With fewer than two rows on either side nothing is computed, yet every measurement still
    // appends a value, so the rows stay as long as m_dateTimes.
    const bool twoRows = m_rawTemperaturesDownstream.size() >= 2 && m_rawTemperaturesUpstream.size() >= 2;
    // Records are read only inside the raw series: a record cut short by the
    // end of the series is as long as what is left of it.
    int rawSize = m_rawTemperaturesDateTimes.size();
    // The shortest of the timeline and the four rows sets the limit, since one start index serves
    // them all.
    if (twoRows)
        for (int p = 0; p < 2; ++p)
            rawSize = std::min(
                {rawSize, m_rawTemperaturesDownstream[p].size(), m_rawTemperaturesUpstream[p].size()});

    qint64 start = 0;
    for (int i = 0; i < m_dateTimes.size(); ++i) {
        // A missing or negative count becomes 0, so start never moves backwards.
        const int count = std::max(0, rawTemperaturesSampleCounts.value(i, 0));
        HeatPulseCalculator::Velocities v;
        // With rawSize 1000, start 950 and count 100, 50 samples are available; start then becomes
        // 1050 and later records get 0.
        const int available = start < rawSize ? int(std::min<qint64>(count, rawSize - start)) : 0;
        // Two samples are the minimum because the interval is the gap between the record's first
        // two timestamps.
        if (twoRows && available >= 2) {
            HeatPulseCalculator::Record record;
            for (int p = 0; p < 2; ++p) {
                // These point into the rows without copying, so the rows must not be resized while
                // the record is in use.
                record.downstream[p] = m_rawTemperaturesDownstream[p].constData() + start;
                record.upstream[p] = m_rawTemperaturesUpstream[p].constData() + start;
            }
            record.count = available;
            record.intervalMs = int(
                m_rawTemperaturesDateTimes[int(start)].msecsTo(m_rawTemperaturesDateTimes[int(start) + 1]));
            v = calculator.compute(record);
        }
        // Only positions 0 and 1 are computed; further rows are filled with 0.0.
        for (int p = 0; p < rows; ++p)
            m_rawVelocities[p].append(p < 2 ? v.position[p] : 0.0);
        // Advances by the full count, even for a record that was skipped or cut short; otherwise
        // all later records would be read from the wrong place.
        start += count;
    }
    recalculationRequired = false;
}

double DataContainer::prePulseTemperature30SecAverage(QVector<double>* series, int first, int count)
{
    if (!rangeInside(series, first, count))
        return std::numeric_limits<double>::quiet_NaN();
    return HeatPulseCalculator::average30Seconds(series->constData() + first, count);
}

double DataContainer::prePulseTemperatureLast3SecAverage(QVector<double>* series, int first, int count)
{
    if (!rangeInside(series, first, count))
        return std::numeric_limits<double>::quiet_NaN();
    return HeatPulseCalculator::averageLast3Seconds(series->constData() + first, count);
}

// Both outputs are written on either path, NaN for a range outside the series, so neither pointer
// may be null.
void DataContainer::prePulseTemperatureSlopeIntercept(QVector<double>* series, int first, int count,
                                                      double* slope, double* intercept)
{
    if (!rangeInside(series, first, count)) {
        *slope = *intercept = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    HeatPulseCalculator::slopeIntercept(series->constData() + first, count, slope, intercept);
}
