#pragma once

// Result of one pair of least-squares fits of the K-value calculation: the
// line of a against s/a and the line of s-a against s/a over the same samples.
// A plain record; never stored in the project.
class KValueRegression
{
public:
    KValueRegression() = default;
    virtual ~KValueRegression() = default;

    void init();
    // The result of a window whose rows cannot give a line (fewer than two
    // points): no K-value, slope or mean, every member not a number.
    static KValueRegression none();
    bool isFit() const { return fitted; }

    double kValueA = 0.0;          // |intercept| of the fit of a
    double slopeA = 0.0;           // slope of the fit of a
    double interceptA = 0.0;       // intercept of the fit of a
    double meanA = 0.0;            // mean of a over the fitted samples
    double kValueSMinusA = 0.0;    // |intercept| of the fit of s-a
    double slopeSMinusA = 0.0;     // slope of the fit of s-a
    double interceptSMinusA = 0.0; // intercept of the fit of s-a
    double meanSMinusA = 0.0;      // mean of s-a over the fitted samples
    double kValueAverage = 0.0;    // (kValueA + kValueSMinusA) / 2, the K-value of the record
    double residualStdDevA = 0.0;
    double residualStdDevSMinusA = 0.0;
    bool fitted = true; // false for none()
};
