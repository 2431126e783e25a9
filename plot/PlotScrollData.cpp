/*
 * The full PlotScrollBar type is needed here, where the bar is deleted.
 */
#include "PlotScrollData.h"

#include "PlotScrollBar.h"

PlotScrollData::~PlotScrollData()
{
    delete scrollBar;
}
