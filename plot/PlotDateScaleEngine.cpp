/*
 * Turns an axis interval into a tick step of whole days.
 */
#include "PlotDateScaleEngine.h"

#include <cmath>

double PlotDateScaleEngine::divideInterval(double intervalSize, int numSteps) const
{
    if (numSteps < 1)
        return 0.0;
    const double v = QwtScaleArithmetic::divideEps(intervalSize, numSteps);
    if (v == 0.0)
        return 0.0;
    // A positive step rounds up: 90000 s gives 172800.
    const double days = std::ceil(v / 86400.0);
    return v > 0 ? days * 86400.0 : -days * 86400.0;
}
