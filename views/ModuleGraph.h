#pragma once

#include "TimeLineClock.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVector>
#include <qwt_plot.h>

class Plot;
class PlotCurve;
class PlotData;
class PlotProperties;
class TimeLineGaps;
struct VisualizeCurveSeries;
class QwtPlotCurve;

// Rules every time-series module graph shares: how a curve looks by the
// graph's line style, the zero line, the calendar axis, fonts and the axis
// ranges of the graph properties.
namespace ModuleGraph
{
// Lines: pen of 2 px; Dots: filled 5 x 5 circles, no pen; Dots and lines
// (and any unknown style): both; Thin lines: pen of 1 px.
void styleCurve(QwtPlotCurve* curve, const QColor& colour, int lineStyle);

// A styled curve whose legend shows line and symbol, holding x against y
// thinned for the screen. A series whose length differs from its time
// line's belongs to other samples (a stage that has not run for these
// data): the curve keeps its place in the legend but holds no point.
PlotCurve* makeCurve(const QString& title, const QColor& colour, int lineStyle, const QVector<double>& x,
                     const QVector<double>& y, double z);
// The same for a series of a sensor's samples: the curve breaks where the
// record has a gap. One time line serves every curve of a graph.
PlotCurve* makeCurve(const QString& title, const QColor& colour, int lineStyle, const TimeLineGaps& line,
                     const QVector<double>& y, double z);

// The points of a curve of `series` on a time axis: a series of samples
// breaks where the record has a gap.
PlotData* timeSeries(const VisualizeCurveSeries& series);

// A black horizontal line at 0 on the given value axis.
void attachZeroLine(Plot* plot, QwtPlot::Axis yAxis = QwtPlot::yLeft);

// Calendar labels and tracker read-out on the bottom axis: the axis value
// `offset` stands for `origin`.
void setDateTimeAxis(Plot* plot, const QDateTime& origin, const TimeLineClock& clock, double offset,
                     bool showDOY);

void setTitle(Plot* plot, const QString& text, int pointSize);
void setAxisTitle(Plot* plot, QwtPlot::Axis axis, const QString& text, int pointSize);
void setAxisFontSize(Plot* plot, QwtPlot::Axis axis, int pointSize);

// Holds the plot at least as high as the titles of its value axes need: a
// scale widget writes its title along its length less the distances it keeps
// free at both ends, and the plot's title, bottom axis and margins keep the
// height the plot's layout gives them. Called once the titles are set.
void keepValueAxisTitlesWhole(Plot* plot);
// The width the plot needs for its value axes, legend and margins and a
// canvas still wide enough to read: large axis fonts would otherwise leave
// the curves no width at all.
int readableWidth(Plot* plot);

// The bottom-axis range of fixed X properties: from the first sample on the
// minimum day (the first sample when none is) to the last sample on or
// before the maximum day (the last sample when no sample lies after it).
// False when the range is autoscaled or has no extent (no samples, a
// maximum day before the data, a single sample): the axis then autoscales.
// The days are those of the time line's clock.
bool fixedXRange(const PlotProperties& properties, const QVector<QDateTime>& times,
                 const TimeLineClock& clock, const QVector<double>& x, double* minimum, double* maximum);

// The bottom-axis range of fixed X properties on a day axis (PlotDateScale
// from the first of `days` at 0): from the start of the minimum day to the
// end of the maximum day, each held to the listed days. False when the range
// is autoscaled or no listed day lies in it: the axis then autoscales.
bool fixedDayRange(const PlotProperties& properties, const QList<QDate>& days, double* minimum,
                   double* maximum);

// Both zoomers back to their base.
void zoomOut(Plot* plot);
// The graph properties' bottom and left axis ranges (Y limits in internal
// units, shown times the multiplier).
void applyAxes(Plot* plot, const PlotProperties& properties, const QVector<QDateTime>& times,
               const TimeLineClock& clock, const QVector<double>& x, double multiplier);
// The same for a graph of one point per day on a day axis (fixedDayRange).
void applyDayAxes(Plot* plot, const PlotProperties& properties, const QList<QDate>& days);

// Cuts the plot's new curves to the visible range and thins them for its
// width. The plot does so whenever its bottom scale changes; a redraw over
// the range the graph already shows changes nothing there, and its new
// curves would otherwise be drawn whole, every sample of a year.
void thinCurves(Plot* plot);

// Whether each curve is shown, in the order given.
QList<bool> visibility(const QList<PlotCurve*>& curves);
} // namespace ModuleGraph
