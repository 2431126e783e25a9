#pragma once

#include "VisualizeCurveSeries.h"

class VisualizeGraph;
class VisualizeGraphCurve;

// Turns a curve of a Visualise graph into the series its plot item shows.
//
// The graph's time axis counts seconds: a sample taken at t lies at
// x = offset + seconds(origin, t), seconds counted in whole milliseconds. A
// drawing or an export starts from a null origin, so the first series loaded
// (the first root in the graph's list that loads) sets them (its first time
// stamp and its own first seconds value) and, with them, the axis's clock.
//
// A curve is drawn by its root: the curve reached by following merge links
// until one is not merged. The root's series is joined with the series of
// every curve merged directly into it, in curve list order, and then run
// through the graph's filters that name the root, in filter order. The page
// updates a curve's plot item like this:
//
//     VisualizeGraphCurve* root = VisualizeCurveAssembly::root(graph, curve);
//     if (!root || !root->plotCurve)
//         return false;
//     VisualizeCurveSeries series;
//     const bool loaded = VisualizeCurveAssembly::assemble(graph, root, &origin, &offset, &series);
//     root->plotCurve->setData(ModuleGraph::timeSeries(series));
//     return loaded;
//
// Series are fetched anew from the project's data files on every call.
class VisualizeCurveAssembly
{
public:
    // The root that draws `curve` (the curve itself when it is not merged).
    // Null for a null input, and when the links lead to no curve or round in
    // a cycle: then every curve on the way gets a null data range.
    static VisualizeGraphCurve* root(VisualizeGraph* graph, VisualizeGraphCurve* curve);

    // Fetches, places, joins and filters the series of `root` into `series`
    // and records its first and last time stamp as the root's data range.
    // False, with an empty series and a null range, when the root's own series
    // cannot be loaded (path unresolved, empty, or of unequal lengths); true
    // otherwise, also when the filters removed every sample.
    // `clock`, when given, gets the clock of the series that sets the origin:
    // the graph's time axis is on it.
    static bool assemble(VisualizeGraph* graph, VisualizeGraphCurve* root, QDateTime* origin, double* offset,
                         VisualizeCurveSeries* series, TimeLineClock* clock = nullptr);

    // One series by its selection path through the project's data files;
    // false when the path does not resolve or the series is empty or its
    // vectors differ in length.
    static bool fetch(const QStringList& path, VisualizeCurveSeries* series);
    // Moves the series' seconds onto the graph axis, keeping their spacing.
    static void shift(VisualizeCurveSeries* series, const QDateTime& origin, double offset);
    // Joins `merged` into `joined`: in front when it lies wholly before,
    // behind when wholly after, else inserted whole before the first sample
    // of `joined` at or after its start. Nothing is sorted or removed.
    static void join(VisualizeCurveSeries* joined, const VisualizeCurveSeries& merged);
};
