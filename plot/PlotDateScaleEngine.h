#pragma once

#include "PlotCalendarScaleEngine.h"

// Scale engine of a day axis: steps of whole days.
class PlotDateScaleEngine : public PlotCalendarScaleEngine
{
public:
    double divideInterval(double intervalSize, int numSteps) const override;
};
