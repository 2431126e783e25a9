#pragma once

// The sum of a window of values, kept as samples enter and leave it. The
// finite values are summed with a compensation term, so that a large value
// that has left the window leaves no rounding behind in the small ones that
// follow; values that are not finite are counted instead of summed: a NaN
// is a missing value, which the mean leaves out, and the infinities make the
// mean of the windows that hold them infinite (or NaN, both together). Values
// near the largest number (a damaged or hand-made file can hold 1e308) are
// summed apart, scaled down by a power of two, so that no window of finite
// values overflows and every window is carried over from the one before.
class RunningSum
{
public:
    void add(double v) { change(v, 1); }
    void remove(double v) { change(v, -1); }
    // Takes in the values another sum holds.
    void add(const RunningSum& other);

    // The mean of the window's `count` values, missing ones (NaN) left out;
    // NaN when all are missing.
    double mean(int count) const;

private:
    // A compensated sum of finite terms.
    struct Compensated {
        double sum = 0;
        double compensation = 0;
        void add(double term);
        void add(const Compensated& other);
        double value() const { return sum + compensation; }
    };

    void change(double v, int sign);

    Compensated m_ordinary;
    // The values of 2^HugeExponent and beyond, times 2^-HugeExponent.
    Compensated m_huge;
    int m_hugeCount = 0;
    int m_nan = 0;
    int m_positiveInfinity = 0;
    int m_negativeInfinity = 0;
};
