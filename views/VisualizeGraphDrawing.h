#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QStringList>

class PlotWidget;
class VisualizeGraph;
class VisualizeGraphCurve;

// How a Visualise graph is drawn on its plot: the curves' plot items with
// their styles and series, the axes, fonts and date labels, and the axis
// caches of the graph that spare re-applying an unchanged fixed scale (which
// would undo the user's zoom). The Visualise page decides when; this class
// knows how.
class VisualizeGraphDrawing
{
public:
    // Draws the whole graph anew: every root curve gets a plot item (made on
    // first need) and its series fetched again, styles, titles and axes are
    // applied, and the plot is replotted once. The time axis (origin, offset
    // and clock) is taken anew from the first root in the list whose series
    // loads, so it follows the curves the graph draws now.
    static void draw(VisualizeGraph* graph, PlotWidget* plotWidget);

    // Fetches the series of the root that draws `curve` into the root's plot
    // item on the graph's time axis (origin and offset, set by the first
    // series when the origin is null). False when there is no root or plot
    // item, or the root's own series cannot be loaded: the item then shows
    // no samples. `clock`, when given, gets the clock of the series that sets
    // the origin.
    static bool updateCurveData(VisualizeGraph* graph, VisualizeGraphCurve* curve, QDateTime* origin,
                                double* offset, TimeLineClock* clock = nullptr);

    // Reloads the series of the curves (merged ones included) whose path
    // begins with `key` (a data file, or a data file and a sensor); styles,
    // axes and the legend stay. Replots once when any curve was reloaded.
    // A reload that may move the time axis (a root at or before the one
    // that set it) draws the whole graph instead. True when one was.
    static bool reload(VisualizeGraph* graph, PlotWidget* plotWidget, const QStringList& key);

    // The axis value of a date-time on the graph's time axis (a mark's
    // span is PlotDateTimeScale::markedSpan).
    static double x(const QDateTime& origin, double offset, const QDateTime& t);
};
