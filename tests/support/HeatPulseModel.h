#pragma once

#include <vector>

// Raw heat-pulse records from the analytic solution for an instantaneous line
// heat source in a medium that moves with the heat-pulse velocity V:
//   rise(x, t) = q / (4 pi k t) * exp(-(x - V t)^2 / (4 k t)),   t > 0,
// x the signed distance of a probe along the flow (downstream positive), k the
// thermal diffusivity. For probes at +x and -x the ratio of the rises is
// exp(x V / k) at every instant, which is what the heat-ratio algorithms rely on.
class HeatPulseModel
{
public:
    struct Parameters {
        double velocity = 0.0;           // heat-pulse velocity, cm/h (negative: reverse flow)
        double diffusivity = 0.0025;     // cm2/s
        double downstreamDistance = 0.6; // cm from the heater
        double upstreamDistance = 0.6;   // cm from the heater
        double strength = 3.0;           // q, cm2 K: about 1 K peak at 0.6 cm without flow
        int intervalMs = 100;
        int sampleCount = 1500;
        double pulseTime = 30.0; // s after the record start
        double baseline = 20.0;  // K
        double drift = 0.0;      // K/s, added over the whole record
        double noise = 0.0;      // standard deviation of added white noise, K
        unsigned seed = 1;
    };

    explicit HeatPulseModel(const Parameters& parameters) : m_parameters(parameters) {}

    // Temperature rise at a signed distance x (cm) t seconds after the pulse.
    double rise(double x, double secondsAfterPulse) const;
    // Time after the pulse (s) of the largest rise at distance x.
    double peakTime(double x) const;
    // The recorded temperatures of the downstream and the upstream probe.
    std::vector<double> downstream() const;
    std::vector<double> upstream() const;

    const Parameters& parameters() const { return m_parameters; }

private:
    std::vector<double> record(double x, unsigned seed) const;
    Parameters m_parameters;
};
