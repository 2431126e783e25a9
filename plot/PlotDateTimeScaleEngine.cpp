/*
 * Rounds a tick step up to a round multiple of a power of 60 seconds.
 */
#include "PlotDateTimeScaleEngine.h"

#include <cmath>

double PlotDateTimeScaleEngine::divideInterval(double intervalSize, int numSteps) const
{
    if (numSteps < 1)
        return 0.0;
    const double v = QwtScaleArithmetic::divideEps(intervalSize, numSteps);
    if (v == 0.0)
        return 0.0;
    const double l = std::log(std::fabs(v)) / 4.0943445622221; // ln 60
    const double p = std::floor(l);
    const double f = std::pow(60.0, l - p);
    // 60 stays when f exceeds 30: 2400 s gives f = 40 and a step of 3600 s.
    double m = 60.0;
    for (double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0}) {
        if (candidate >= f) {
            m = candidate;
            break;
        }
    }
    const double step = m * std::pow(60.0, p);
    return v < 0 ? -step : step;
}
