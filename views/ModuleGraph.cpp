/*
 * Holds the plot steps that several graphs have in common: curve styles and data, titles and
 * fonts, date axes, axis ranges and size limits. The functions keep no state and change just the
 * plot, curve or output values they are given. The two axis functions first undo the zoom, then
 * set the value axis, then take a fixed range for the bottom axis or fall back to autoscaling. The
 * range helpers report by their return value whether a fixed range applies, and their outputs
 * count only when it is true.
 */
#include "ModuleGraph.h"

#include "Days.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotDateScale.h"
#include "PlotDateTimeScale.h"
#include "PlotDateTimeScaleEngine.h"
#include "PlotProperties.h"
#include "PlotTracker.h"
#include "PlotZoomer.h"
#include "TimeLineGaps.h"
#include "VisualizeCurveSeries.h"

#include <QtMath>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>
#include <qwt_text_label.h>

namespace ModuleGraph
{
namespace
{
// A canvas narrower than this shows too little of a curve to read it.
constexpr int ReadableCanvasWidth = 160;

// The multiplier turns stored limits into the unit shown: limits of 2 and 10 with a multiplier of
// 3 give an axis from 6 to 30.
void applyValueAxis(Plot* plot, const PlotProperties& properties, double multiplier)
{
    if (properties.yAxisAutoscale)
        plot->setAxisAutoScale(QwtPlot::yLeft, true);
    else
        plot->setAxisScale(QwtPlot::yLeft, properties.yAxisMinimum * multiplier,
                           properties.yAxisMaximum * multiplier);
}
} // namespace

// Dots draws symbols alone, Lines and ThinLines draw a line alone, and any other style draws both.
// The line is one pixel wide for ThinLines and two otherwise.
void styleCurve(QwtPlotCurve* curve, const QColor& colour, int lineStyle)
{
    const bool dots = lineStyle != LineStyle::Lines && lineStyle != LineStyle::ThinLines;
    if (lineStyle == LineStyle::Dots)
        curve->setPen(QPen(Qt::NoPen));
    else
        curve->setPen(QPen(colour, lineStyle == LineStyle::ThinLines ? 1 : 2));
    curve->setStyle(lineStyle == LineStyle::Dots ? QwtPlotCurve::NoCurve : QwtPlotCurve::Lines);
    // The curve owns its symbol, so a new one is made for each curve. Setting null removes the
    // symbol left by an earlier style.
    if (dots)
        curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(colour), QPen(colour), QSize(5, 5)));
    else
        curve->setSymbol(nullptr);
}

PlotCurve* makeCurve(const QString& title, const QColor& colour, int lineStyle, const QVector<double>& x,
                     const QVector<double>& y, double z)
{
    auto* curve = new PlotCurve(title);
    curve->setZ(z);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    styleCurve(curve, colour, lineStyle);
    // Vectors of different lengths cannot be paired, so the curve is made without points but keeps
    // its title and legend entry.
    const bool matching = x.size() == y.size();
    curve->setData(new PlotData(matching ? x : QVector<double>(), matching ? y : QVector<double>(), 0.5));
    return curve;
}

PlotCurve* makeCurve(const QString& title, const QColor& colour, int lineStyle, const TimeLineGaps& line,
                     const QVector<double>& y, double z)
{
    // When the values come back empty the seconds are left out too, so both vectors keep the same
    // length.
    const QVector<double> values = line.values(y);
    return makeCurve(title, colour, lineStyle, values.isEmpty() ? QVector<double>() : line.seconds(), values,
                     z);
}

// A series that is not per measurement is used as it stands. The others go through the gap
// handling first, which may change the number of points, so seconds and values are then both taken
// from it.
PlotData* timeSeries(const VisualizeCurveSeries& series)
{
    if (!series.perMeasurement)
        return new PlotData(series.seconds, series.values, 0.5);
    const TimeLineGaps line(series.seconds);
    const QVector<double> values = line.values(series.values);
    return new PlotData(values.isEmpty() ? QVector<double>() : line.seconds(), values, 0.5);
}

// Once attached, the marker belongs to the plot, which deletes it with its other items. The y axis
// is a parameter because zero can lie at different heights on the left and right scales.
void attachZeroLine(Plot* plot, QwtPlot::Axis yAxis)
{
    auto* marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::HLine);
    marker->setLinePen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    marker->setYValue(0.0);
    marker->setAxes(QwtPlot::xBottom, yAxis);
    marker->attach(plot);
}

void setDateTimeAxis(Plot* plot, const QDateTime& origin, const TimeLineClock& clock, double offset,
                     bool showDOY)
{
    // One mode is switched off as the other is switched on, since a plot may have been used with
    // whole days before. Origin, clock and offset go to both the tracker and the scale, so that
    // the two agree.
    plot->tracker->dateTimeMode = true;
    plot->tracker->dateMode = false;
    plot->tracker->dateTimeOrigin = origin;
    plot->tracker->dateTimeClock = clock;
    plot->tracker->offset = offset;
    plot->setAxisScaleDraw(QwtPlot::xBottom, new PlotDateTimeScale(origin, clock, offset, showDOY));
}

void setTitle(Plot* plot, const QString& text, int pointSize)
{
    QwtText title(text);
    // The title label's own font (bold) with every property stated: a font
    // that only names its size is measured plain by the graph's layout but
    // painted bold, so a title the layout thought fitted was cut.
    QFont font = plot->titleLabel()->font();
    font.setPointSize(pointSize);
    title.setFont(font);
    // A title wider than its graph goes on over lines rather than lose both ends.
    title.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
    plot->setTitle(title);
}

// Starts from the font the axis title already has, so its weight and family survive and the size
// alone changes.
void setAxisTitle(Plot* plot, QwtPlot::Axis axis, const QString& text, int pointSize)
{
    QwtText title(text);
    QFont font = plot->axisTitle(axis).font();
    font.setPointSize(pointSize);
    title.setFont(font);
    plot->setAxisTitle(axis, title);
}

void setAxisFontSize(Plot* plot, QwtPlot::Axis axis, int pointSize)
{
    QFont font = plot->axisFont(axis);
    font.setPointSize(pointSize);
    plot->setAxisFont(axis, font);
}

// Sets the plot's minimum height so that the longest value axis title fits along its axis. The
// layout is updated first, because the sizes read below come from the scale widgets as they are
// laid out.
void keepValueAxisTitlesWhole(Plot* plot)
{
    plot->updateLayout();
    int minimum = 0;
    for (const int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        const QwtScaleWidget* scale = plot->axisWidget(axis);
        const QwtText title = scale->title();
        if (!plot->axisEnabled(axis) || title.isEmpty())
            continue;
        const int room = scale->contentsRect().height() - scale->startBorderDist() - scale->endBorderDist();
        // A font that states only some properties takes the rest from the scale's font, so the
        // text is measured as it will be painted.
        const int needed = QFontMetrics(title.usedFont(scale->font()).resolve(scale->font()))
                               .horizontalAdvance(title.text());
        // The difference between plot height and room is what lies above and below the axis. A
        // plot 400 high with a room of 300 and a title of 340 needs at least 440.
        minimum = qMax(minimum, plot->height() - room + needed);
    }
    // With no title to keep whole this is 0, which lifts a minimum set by an earlier call.
    plot->setMinimumHeight(minimum);
}

int readableWidth(Plot* plot)
{
    // What the layout leaves beside the canvas does not depend on the width
    // offered: laid out once in a width of plenty, then again as it stands.
    const int plenty = 1 << 16;
    // If the canvas gets 65416 of the 65536 pixels offered, 120 lie beside it and the readable
    // width is 280. The second layout restores the real geometry, which the trial has replaced.
    plot->plotLayout()->activate(plot, QRectF(0, 0, plenty, qMax(plot->height(), 1)));
    const int beside = plenty - qCeil(plot->plotLayout()->canvasRect().width());
    plot->updateLayout();
    return beside + ReadableCanvasWidth;
}

// Finds the x values of the first and last rows inside the chosen days. Returns false, without
// touching the outputs, when the range is automatic, empty or has no width.
bool fixedXRange(const PlotProperties& properties, const QVector<QDateTime>& times,
                 const TimeLineClock& clock, const QVector<double>& x, double* minimum, double* maximum)
{
    const int count = qMin(times.size(), x.size());
    if (properties.xAxisAutoscale || count == 0)
        return false;
    const QDate first = properties.xAxisMinimum;
    const QDate last = properties.xAxisMaximum;
    // From the first row the first day holds to the row before the first
    // one after the last day, by the day that holds each row.
    int begin = -1, end = -1;
    Days(clock).eachRow(times.constData(), count, [&](int i, const QDate& day) {
        if (begin < 0 && day == first)
            begin = i;
        if (end < 0 && day > last)
            end = i;
    });
    // A first day without rows starts the range at row 0, and a last day with nothing after it
    // ends at the last row. If the first day begins at row 3 and row 8 is the first one past the
    // last day, the range is rows 3 to 7.
    begin = qMax(begin, 0);
    end = end < 0 ? count - 1 : end - 1;
    // end is -1 when even row 0 lies after the last day, so it has to be tested before it is used
    // as an index.
    if (end < 0 || x.at(end) <= x.at(begin))
        return false;
    *minimum = x.at(begin);
    *maximum = x.at(end);
    return true;
}

// Cuts the chosen days to those available and ends at the start of the following day, so that the
// last day is shown in full. With days 1 to 10 and a choice of 5 to 20, the axis runs from the
// start of day 5 to the start of day 11.
bool fixedDayRange(const PlotProperties& properties, const QList<QDate>& days, double* minimum,
                   double* maximum)
{
    if (properties.xAxisAutoscale || days.isEmpty())
        return false;
    const QDate first = qMax(properties.xAxisMinimum, days.first());
    const QDate last = qMin(properties.xAxisMaximum, days.last());
    // An unset date compares as earlier than any real one, so a missing maximum wins the qMin()
    // and is caught here. A missing minimum simply gives way to the first day.
    if (!last.isValid() || last < first)
        return false;
    *minimum = PlotDateScale::dayStart(days.first(), 0.0, first);
    *maximum = PlotDateScale::dayStart(days.first(), 0.0, last.addDays(1));
    return true;
}

// Both zoomers go back to the base of their zoom stacks. Callers do this before setting a scale,
// since going back afterwards would put the old base range over the new one.
void zoomOut(Plot* plot)
{
    plot->zoomerBottomLeft->zoom(0);
    plot->zoomerTopRight->zoom(0);
}

void applyAxes(Plot* plot, const PlotProperties& properties, const QVector<QDateTime>& times,
               const TimeLineClock& clock, const QVector<double>& x, double multiplier)
{
    zoomOut(plot);
    applyValueAxis(plot, properties, multiplier);
    double minimum = 0.0, maximum = 0.0;
    if (fixedXRange(properties, times, clock, x, &minimum, &maximum))
        plot->setAxisScale(QwtPlot::xBottom, minimum, maximum);
    else
        plot->setAxisAutoScale(QwtPlot::xBottom, true);
}

// The day counterpart of applyAxes(): its limits are whole days rather than rows, and the value
// axis is used without a conversion.
void applyDayAxes(Plot* plot, const PlotProperties& properties, const QList<QDate>& days)
{
    zoomOut(plot);
    applyValueAxis(plot, properties, 1.0);
    double minimum = 0.0, maximum = 0.0;
    if (fixedDayRange(properties, days, &minimum, &maximum))
        plot->setAxisScale(QwtPlot::xBottom, minimum, maximum);
    else
        plot->setAxisAutoScale(QwtPlot::xBottom, true);
}

// Makes sure scaleDivChanged is raised exactly when the axis would otherwise stay silent.
// updateAxes() raises it itself if the scale really changes, so it is emitted by hand only for an
// unchanged scale.
void thinCurves(Plot* plot)
{
    // A copy, because a reference would follow the update and the comparison would always find the
    // two equal.
    const QwtScaleDiv before = plot->axisScaleDiv(QwtPlot::xBottom);
    plot->updateAxes();
    if (plot->axisScaleDiv(QwtPlot::xBottom) == before)
        emit plot->axisWidget(QwtPlot::xBottom)->scaleDivChanged();
}

// The result follows the order of the given list, so entry i describes curve i. The list must not
// hold null pointers.
QList<bool> visibility(const QList<PlotCurve*>& curves)
{
    QList<bool> shown;
    for (const PlotCurve* curve : curves)
        shown.append(curve->isVisible());
    return shown;
}

} // namespace ModuleGraph
