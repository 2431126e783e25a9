#pragma once

#include <QVector>

// The sum of a window of values, kept as samples enter and leave it. The
// finite values are summed with a compensation term, so that a large value
// that has left the window leaves no rounding behind in the small ones that
// follow; values that are not finite are counted instead of summed, so that
// one NaN spoils only the windows that hold it, as a plain sum would.
class RunningSum
{
public:
    void add(double v) { change(v, 1); }
    void remove(double v) { change(v, -1); }
    // Takes in the values another sum holds.
    void add(const RunningSum& other);

    // False once the finite values have overflowed: the running total then
    // says nothing about the window, which is summed afresh.
    bool isFinite() const;

    void rebuild(const QVector<double>& values, int lo, int hi);
    double value() const;

    // The window summed in order, as when no running total can hold it.
    static double plain(const QVector<double>& values, int lo, int hi);

private:
    void change(double v, int sign);
    void addFinite(double term);

    double m_sum = 0;
    double m_compensation = 0;
    int m_nan = 0;
    int m_positiveInfinity = 0;
    int m_negativeInfinity = 0;
};
