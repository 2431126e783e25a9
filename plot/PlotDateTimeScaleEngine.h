#pragma once

#include "PlotCalendarScaleEngine.h"

// Scale engine of a date-time axis: steps of 1, 2, 5, 10, 20 or 30 times a
// power of 60 seconds, so ticks fall on whole minutes and hours.
class PlotDateTimeScaleEngine : public PlotCalendarScaleEngine
{
public:
    double divideInterval(double intervalSize, int numSteps) const override;
};
