#pragma once

#include "PlotZoomer.h"

class PlotScrollBar;

// A zoomer's record of one of its two scroll bars. Deleting it deletes the bar.
class PlotScrollData
{
public:
    PlotScrollData() = default;
    ~PlotScrollData();
    PlotScrollData(const PlotScrollData&) = delete;
    PlotScrollData& operator=(const PlotScrollData&) = delete;

    PlotScrollBar* scrollBar = nullptr;
    PlotZoomer::ScrollBarPosition position = PlotZoomer::OppositeSide;
    Qt::ScrollBarPolicy mode = Qt::ScrollBarAsNeeded;
};
