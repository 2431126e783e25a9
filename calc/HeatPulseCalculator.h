#pragma once

#include <vector>

// Turns the raw samples of one heat pulse (downstream and upstream temperatures
// at two positions) into one uncorrected heat-pulse velocity per position, in
// cm/h, by one of the six algorithms. It knows nothing of the data store, so
// the algorithms can be checked on analytic records; the raw-velocity stage
// walks the measurements and hands each record in.
//
// Times of CHPM and TMAX are counted from the heat pulse (the end of the
// pre-pulse samples), which is what their formulas assume. A record too short
// for an algorithm's window gives 0. A position without the samples its
// algorithm needs held (all missing, all before the pulse or all after it)
// gives no velocity (NaN), never 0, so that no flow is counted for it.
class HeatPulseCalculator
{
public:
    enum Algorithm { Hrm = 0, HrmX = 1, MaxMax = 2, Chpm = 3, TMax = 4, HrmOld = 5 };
    enum PrePulseMethod { Average30Seconds = 0, AverageLast3Seconds = 1, SlopeAndIntercept = 2 };

    // The raw samples of one heat pulse: sample j of a series is series[j],
    // j = 0 .. count - 1, sampled every intervalMs milliseconds.
    struct Record {
        const double* downstream[2] = {nullptr, nullptr};
        const double* upstream[2] = {nullptr, nullptr};
        int count = 0;
        int intervalMs = 0;
    };

    struct Parameters {
        int algorithm = Hrm;
        int prePulseMethod = SlopeAndIntercept;
        double probeSpacing = 0.5; // cm, for the logarithmic algorithms
        double hrmXLowerThreshold = 0.67;
        double hrmXUpperThreshold = 0.83;
        double tMaxLowerThreshold = 0.5;
        double tMaxUpperThreshold = 0.8;
        double thermalDiffusivity = 0.0025; // cm2/s, for TMAX
    };

    struct Velocities {
        double position[2] = {0.0, 0.0};
    };

    explicit HeatPulseCalculator(const Parameters& parameters);

    static bool isValidAlgorithm(int algorithm) { return algorithm >= Hrm && algorithm <= HrmOld; }
    Velocities compute(const Record& record);

    // Pre-pulse references of one series over its first count samples.
    static double average30Seconds(const double* values, int count);
    static double averageLast3Seconds(const double* values, int count);
    static void slopeIntercept(const double* values, int count, double* slope, double* intercept);

    // v = factor * ln(ratio); a ratio that is not above 0 gives 0, one that is
    // not a number (nothing held to make it) gives NaN.
    static double logRatioVelocity(double factor, double ratio);
    // Number of samples in a span of milliseconds, truncated.
    static int samplesIn(int milliseconds, int intervalMs) { return int(milliseconds / double(intervalMs)); }

private:
    // Reference temperature of one series at sample j: slope * t_j + intercept.
    struct Reference {
        double slope = 0.0;
        double intercept = 0.0;
        int intervalMs = 0;
        double at(int j) const
        {
            return slope * (double(static_cast<long long>(j) * intervalMs) / 1000.0) + intercept;
        }
    };
    Reference reference(const double* values, int prePulseCount, int intervalMs) const;
    // Rises of one series into work, returns the maximum rise (NaN rises ignored).
    double rises(const double* values, int count, const Reference& ref, double* work,
                 int* firstMaxIndex) const;

    // Mean rise of count samples from sample `first` of a record, without
    // the samples that are not numbers; NaN when none is.
    static double meanRise(const double* values, int count, const Reference& ref, int first);
    // Whether any sample after the pulse is held: without one the pulse was not recorded.
    static bool heldAfterPulse(const double* values, int prePulse, int count);
    // Drift per sample over the pre-pulse samples, from the first and last held.
    static double prePulseDrift(const double* values, int prePulse);

    Velocities hrm(const Record& record) const;
    Velocities hrmX(const Record& record);
    Velocities hrmOld(const Record& record) const;
    Velocities maxMax(const Record& record) const;
    Velocities chpm(const Record& record) const;
    Velocities tMax(const Record& record);

    Parameters m_parameters;
    double m_factor; // 9 / probe spacing: reference diffusivity times 3600 over the spacing
    std::vector<double> m_work;
};
