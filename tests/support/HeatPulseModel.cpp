/*
 * Computes synthetic probe temperatures: each sample sums the baseline, a linear drift, the
 * analytic rise since the pulse and optional seeded noise, so equal parameters repeat the same
 * record.
 */
#include "HeatPulseModel.h"

#include <cmath>
#include <random>

double HeatPulseModel::rise(double x, double t) const
{
    // No rise before the pulse; t = 0 would divide by zero below.
    if (t <= 0.0)
        return 0.0;
    const double k = m_parameters.diffusivity;
    const double v = m_parameters.velocity / 3600.0; // cm/s
    const double d = x - v * t;
    return m_parameters.strength / (4.0 * M_PI * k * t) * std::exp(-d * d / (4.0 * k * t));
}

double HeatPulseModel::peakTime(double x) const
{
    // d/dt ln(rise) = 0  <=>  V^2 t^2 + 4 k t - x^2 = 0
    const double k = m_parameters.diffusivity;
    const double v = m_parameters.velocity / 3600.0;
    // Without flow the root below would be 0/0; x = 0.6 and k = 0.0025 give 36 s.
    if (v == 0.0)
        return x * x / (4.0 * k);
    return (-4.0 * k + std::sqrt(16.0 * k * k + 4.0 * v * v * x * x)) / (2.0 * v * v);
}

std::vector<double> HeatPulseModel::record(double x, unsigned seed) const
{
    std::mt19937 random(seed);
    // The distribution needs a positive deviation, so 1 stands in when noise is off and nothing is
    // drawn.
    std::normal_distribution<double> noise(0.0, m_parameters.noise > 0.0 ? m_parameters.noise : 1.0);
    std::vector<double> values(size_t(m_parameters.sampleCount));
    for (int j = 0; j < m_parameters.sampleCount; ++j) {
        const double t = j * m_parameters.intervalMs / 1000.0;
        double value = m_parameters.baseline + m_parameters.drift * t + rise(x, t - m_parameters.pulseTime);
        if (m_parameters.noise > 0.0)
            value += noise(random);
        values[size_t(j)] = value;
    }
    return values;
}

std::vector<double> HeatPulseModel::downstream() const
{
    return record(m_parameters.downstreamDistance, m_parameters.seed);
}

std::vector<double> HeatPulseModel::upstream() const
{
    // A seed unlike the downstream one keeps the probes' noise from being identical.
    return record(-m_parameters.upstreamDistance, m_parameters.seed * 7919u + 13u);
}
