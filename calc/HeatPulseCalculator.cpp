#include "HeatPulseCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double NoMaximum = -1e307;

} // namespace

HeatPulseCalculator::HeatPulseCalculator(const Parameters& parameters)
    : m_parameters(parameters), m_factor(9.0 / parameters.probeSpacing)
{
}

// Samples that are not numbers (missing in the logger's record) are left
// out of every mean, sum and fit, so that each gives what the record without
// them would give.
double HeatPulseCalculator::average30Seconds(const double* values, int count)
{
    double sum = 0.0;
    int held = 0;
    for (int k = 0; k < count; ++k)
        if (!std::isnan(values[k])) {
            sum += values[k];
            ++held;
        }
    return held > 0 ? sum / held : NaN;
}

double HeatPulseCalculator::averageLast3Seconds(const double* values, int count)
{
    const int m = int(count / 10.0);
    if (m < 1)
        return NaN;
    return average30Seconds(values + count - m, m);
}

void HeatPulseCalculator::slopeIntercept(const double* values, int count, double* slope, double* intercept)
{
    if (count < 1) {
        *slope = NaN;
        *intercept = NaN;
        return;
    }
    // The pre-pulse samples are placed evenly over the 30 seconds before the pulse.
    const double step = 30.0 / count;
    double sumT = 0.0, sumV = 0.0;
    int held = 0;
    for (int k = 0; k < count; ++k)
        if (!std::isnan(values[k])) {
            sumT += k * step;
            sumV += values[k];
            ++held;
        }
    const double meanT = sumT / held, meanV = sumV / held;
    double sxy = 0.0, sxx = 0.0;
    for (int k = 0; k < count; ++k)
        if (!std::isnan(values[k])) {
            const double dt = k * step - meanT;
            sxy += dt * (values[k] - meanV);
            sxx += dt * dt;
        }
    *slope = sxy / sxx;
    *intercept = meanV - *slope * meanT;
}

double HeatPulseCalculator::logRatioVelocity(double factor, double ratio)
{
    // Adding 0 turns the -0 of a negative factor times ln 1 into 0, so that a
    // velocity of nothing is never written as "-0". A ratio that is not a
    // number (no sample held to make it) gives no velocity, never 0.
    if (std::isnan(ratio))
        return NaN;
    return ratio > 0.0 ? factor * std::log(ratio) + 0.0 : 0.0;
}

HeatPulseCalculator::Reference HeatPulseCalculator::reference(const double* values, int prePulseCount,
                                                              int intervalMs) const
{
    Reference ref;
    ref.intervalMs = intervalMs;
    switch (m_parameters.prePulseMethod) {
    case Average30Seconds:
        ref.intercept = average30Seconds(values, prePulseCount);
        break;
    case AverageLast3Seconds:
        ref.intercept = averageLast3Seconds(values, prePulseCount);
        break;
    case SlopeAndIntercept:
        slopeIntercept(values, prePulseCount, &ref.slope, &ref.intercept);
        break;
    default:
        break; // no reference: the rises are the raw temperatures
    }
    return ref;
}

double HeatPulseCalculator::rises(const double* values, int count, const Reference& ref, double* work,
                                  int* firstMaxIndex) const
{
    double maximum = NoMaximum;
    int at = 0;
    for (int j = 0; j < count; ++j) {
        const double rise = values[j] - ref.at(j);
        work[j] = rise;
        if (rise > maximum) {
            maximum = rise;
            at = j;
        }
    }
    if (firstMaxIndex)
        *firstMaxIndex = at;
    return maximum;
}

double HeatPulseCalculator::meanRise(const double* values, int count, const Reference& ref, int first)
{
    double sum = 0.0;
    int held = 0;
    for (int k = 0; k < count; ++k)
        if (!std::isnan(values[k])) {
            sum += values[k] - ref.at(first + k);
            ++held;
        }
    return sum / held;
}

bool HeatPulseCalculator::heldAfterPulse(const double* values, int prePulse, int count)
{
    for (int j = prePulse; j < count; ++j)
        if (!std::isnan(values[j]))
            return true;
    return false;
}

double HeatPulseCalculator::prePulseDrift(const double* values, int prePulse)
{
    // From the first to the last pre-pulse sample held, per sample as over
    // the whole pre-pulse span.
    int first = 0, last = prePulse - 1;
    while (first < last && std::isnan(values[first]))
        ++first;
    while (last > first && std::isnan(values[last]))
        --last;
    if (first == 0 && last == prePulse - 1)
        return (values[0] - values[prePulse - 1]) / prePulse;
    return (values[first] - values[last]) / (last - first) * (prePulse - 1) / prePulse;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::compute(const Record& record)
{
    // Every algorithm needs the interval of two samples of the record and its
    // pre-pulse samples for the reference.
    if (record.count < 2 || record.intervalMs <= 0)
        return Velocities();
    const int prePulse = samplesIn(30000, record.intervalMs);
    if (prePulse > record.count)
        return Velocities();
    // The last 3 seconds are a tenth of the pre-pulse samples: fewer than ten
    // leave no window for that reference.
    if (m_parameters.prePulseMethod == AverageLast3Seconds && prePulse < 10)
        return Velocities();
    // The heat-ratio and peak-ratio velocities scale with 1 / probe spacing; a
    // spacing that is not a positive distance gives no velocity rather than an
    // infinite or reversed one.
    const bool usesSpacing = m_parameters.algorithm != Chpm && m_parameters.algorithm != TMax;
    if (usesSpacing && !(m_factor > 0.0 && std::isfinite(m_factor)))
        return Velocities();
    switch (m_parameters.algorithm) {
    case Hrm:
        return hrm(record);
    case HrmX:
        return hrmX(record);
    case MaxMax:
        return maxMax(record);
    case Chpm:
        return chpm(record);
    case TMax:
        return tMax(record);
    case HrmOld:
        return hrmOld(record);
    default:
        return Velocities();
    }
}

HeatPulseCalculator::Velocities HeatPulseCalculator::hrm(const Record& record) const
{
    Velocities result;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    const int length = samplesIn(40000, d);
    const int start = samplesIn(93000, d); // 63 s after the pulse
    if (length < 1 || start + length > record.count)
        return result;
    for (int p = 0; p < 2; ++p) {
        const Reference down = reference(record.downstream[p], prePulse, d);
        const Reference up = reference(record.upstream[p], prePulse, d);
        const double meanDown = meanRise(record.downstream[p] + start, length, down, start);
        const double meanUp = meanRise(record.upstream[p] + start, length, up, start);
        result.position[p] = logRatioVelocity(m_factor, meanDown / meanUp);
    }
    return result;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::hrmX(const Record& record)
{
    Velocities result;
    const int c = record.count;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    m_work.resize(size_t(4) * size_t(c));
    // Series 2p is downstream p, 2p + 1 upstream p; each is the other's partner.
    const double* raw[4] = {record.downstream[0], record.upstream[0], record.downstream[1],
                            record.upstream[1]};
    double* rise[4];
    double maximum[4], lower[4], upper[4], sum[4] = {0, 0, 0, 0}, partnerSum[4] = {0, 0, 0, 0};
    int firstMax[4], used[4] = {0, 0, 0, 0};
    bool done[4] = {false, false, false, false};
    int scanEnd = 0;
    for (int x = 0; x < 4; ++x) {
        rise[x] = m_work.data() + size_t(x) * size_t(c);
        maximum[x] = rises(raw[x], c, reference(raw[x], prePulse, d), rise[x], &firstMax[x]);
        lower[x] = m_parameters.hrmXLowerThreshold * maximum[x];
        upper[x] = m_parameters.hrmXUpperThreshold * maximum[x];
        scanEnd = std::max(scanEnd, firstMax[x]);
    }
    // Only samples before a series' first maximum count, and the first rise above
    // the upper bound ends that series.
    for (int j = 0; j < scanEnd && !(done[0] && done[1] && done[2] && done[3]); ++j) {
        for (int x = 0; x < 4; ++x) {
            if (done[x] || j >= firstMax[x])
                continue;
            const double r = rise[x][j];
            if (r > upper[x])
                done[x] = true;
            else if (lower[x] < r && r < upper[x] && !std::isnan(rise[x ^ 1][j])) {
                sum[x] += r;
                partnerSum[x] += rise[x ^ 1][j];
                ++used[x];
            }
        }
    }
    for (int p = 0; p < 2; ++p) {
        const int down = 2 * p, up = 2 * p + 1;
        // A probe without a rise held has no maximum, and the position no velocity.
        if (!(heldAfterPulse(raw[down], prePulse, c) && heldAfterPulse(raw[up], prePulse, c) &&
              maximum[down] > NoMaximum && maximum[up] > NoMaximum)) {
            result.position[p] = NaN;
            continue;
        }
        // Rises held but none in the band: no velocity found, 0 as ever.
        const int x = maximum[down] > maximum[up] ? down : up;
        const double ratio = (sum[x] / used[x]) / (partnerSum[x] / used[x]);
        result.position[p] = used[x] > 0 ? logRatioVelocity(x == down ? m_factor : -m_factor, ratio) : 0.0;
    }
    return result;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::hrmOld(const Record& record) const
{
    Velocities result;
    const int c = record.count;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    const int length = samplesIn(40000, d);
    const int first = c - samplesIn(45000, d); // 45 s before the end of the record
    if (prePulse < 1 || length < 1 || first < 0)
        return result;
    for (int p = 0; p < 2; ++p) {
        const double* down = record.downstream[p];
        const double* up = record.upstream[p];
        const double meanDown = average30Seconds(down, prePulse);
        const double meanUp = average30Seconds(up, prePulse);
        const double driftDown = prePulseDrift(down, prePulse);
        const double driftUp = prePulseDrift(up, prePulse);
        double sum = 0.0;
        int held = 0;
        for (int k = first; k < first + length; ++k) {
            const double ratio = (down[k] + driftDown * k - meanDown) / (up[k] + driftUp * k - meanUp);
            if (!std::isnan(down[k]) && !std::isnan(up[k])) {
                sum += ratio;
                ++held;
            }
        }
        result.position[p] = logRatioVelocity(m_factor, sum / held);
    }
    return result;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::maxMax(const Record& record) const
{
    Velocities result;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    for (int p = 0; p < 2; ++p) {
        const Reference downRef = reference(record.downstream[p], prePulse, d);
        const Reference upRef = reference(record.upstream[p], prePulse, d);
        double maxDown = NoMaximum, maxUp = NoMaximum;
        for (int j = 0; j < record.count; ++j) {
            const double down = record.downstream[p][j] - downRef.at(j);
            const double up = record.upstream[p][j] - upRef.at(j);
            if (down > maxDown)
                maxDown = down;
            if (up > maxUp)
                maxUp = up;
        }
        // A probe without a rise held has no maximum.
        const bool held = maxDown > NoMaximum && maxUp > NoMaximum &&
                          heldAfterPulse(record.downstream[p], prePulse, record.count) &&
                          heldAfterPulse(record.upstream[p], prePulse, record.count);
        result.position[p] = held ? logRatioVelocity(m_factor, maxDown / maxUp) : NaN;
    }
    return result;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::chpm(const Record& record) const
{
    Velocities result;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    const int start = samplesIn(41000, d) + 1;
    for (int p = 0; p < 2; ++p) {
        const Reference downRef = reference(record.downstream[p], prePulse, d);
        const Reference upRef = reference(record.upstream[p], prePulse, d);
        // No crossover among the rises held is no flow; no rise held, no velocity.
        bool held = false;
        for (int j = start; j < record.count; ++j) {
            const double down = record.downstream[p][j] - downRef.at(j);
            const double up = record.upstream[p][j] - upRef.at(j);
            held = held || !(std::isnan(down) || std::isnan(up));
            if (down > up) {
                // Crossover of probes 1.0 cm downstream and 0.5 cm upstream: v = 0.25 cm / t.
                const double sincePulse = double(static_cast<long long>(j - prePulse) * d) / 1000.0;
                result.position[p] = 0.25 / sincePulse * 3600.0;
                break;
            }
        }
        if (!held)
            result.position[p] = NaN;
    }
    return result;
}

HeatPulseCalculator::Velocities HeatPulseCalculator::tMax(const Record& record)
{
    Velocities result;
    const int c = record.count;
    const int d = record.intervalMs;
    const int prePulse = samplesIn(30000, d);
    const double k = m_parameters.thermalDiffusivity;
    m_work.resize(size_t(c));
    for (int p = 0; p < 2; ++p) {
        const double maximum = rises(record.downstream[p], c, reference(record.downstream[p], prePulse, d),
                                     m_work.data(), nullptr);
        const double lower = m_parameters.tMaxLowerThreshold * maximum;
        const double upper = maximum * m_parameters.tMaxUpperThreshold;
        if (!(maximum > NoMaximum) || !heldAfterPulse(record.downstream[p], prePulse, c)) {
            result.position[p] = NaN; // no rise held
            continue;
        }
        const double notFound = -1e-307;
        double timeFound = notFound;
        for (int j = 0; j < c; ++j) {
            const double r = m_work[size_t(j)];
            if (r > upper)
                break;
            // Raw samples are stamped at whole multiples of the interval after
            // the record start, so (j - pre-pulse count) intervals is the time
            // since the pulse. A time before the pulse never beats "not found".
            if (lower < r && r < upper)
                timeFound = std::max(timeFound, double(static_cast<long long>(j - prePulse) * d) / 1000.0);
        }
        if (timeFound == notFound)
            continue;
        // Downstream probe at 0.5 cm: x^2 = 0.25 cm2.
        const double v = std::sqrt(0.25 - 4.0 * k * timeFound) * 3600.0 / timeFound;
        result.position[p] = std::isnan(v) ? 0.0 : v;
    }
    return result;
}
