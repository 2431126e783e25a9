#pragma once

#include <QVector>

#include <cmath>
#include <limits>

// Daily totals drawn as steps, shared by the flow-rate graph and the series
// the Files window names. Each day with a total is flat over its part of the
// data; the steps rise from the axis at the first day and fall to it at the
// last. A day without a total (NaN), and days the list leaves out (a long
// gap), are a break: a NaN point, where a curve lifts its pen and an export
// leaves its field empty, never a step on the axis.
class DailyStepPoints
{
public:
    // Calls point(position, value) for each point in order, from where each
    // day's step starts and ends on the caller's time axis. Inner boundaries
    // are listed twice, as the steps have always had them.
    template <typename Position, typename Point>
    static void walk(const QVector<Position>& starts, const QVector<Position>& ends,
                     const QVector<double>& totals, Point point)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const int m = starts.size();
        for (int k = 0; k < m; ++k) {
            const double total = totals[k];
            if (std::isnan(total)) {
                point(starts[k], nan);
                continue;
            }
            if (k == 0)
                point(starts[0], 0.0);
            else if (!std::isnan(totals[k - 1]) && starts[k] != ends[k - 1])
                point(ends[k - 1], nan);
            point(starts[k], total);
            point(ends[k], total);
            if (k > 0 && k + 1 < m)
                point(ends[k], total);
            if (k + 1 == m)
                point(ends[k], 0.0);
        }
    }
};
