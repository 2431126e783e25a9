#pragma once

#include "TimeLineClock.h"
#include "VisualizeDataFilter.h"
#include "VisualizeGraphCurve.h"
#include "VisualizeList.h"

#include <QDateTime>
#include <QHash>

// One user-defined graph of the Visualise module: its title, grid, a date-time
// x axis and two y axes, its curves in drawing and legend order and its data
// filters in the order they run. Curves get ids from the graph's own counter;
// an id is never given out twice while the graph lives, nor after reading one
// that a filter or a merge link still names. Every lookup returns the address
// of the element inside its list, valid until that element is removed.
class VisualizeGraph : public Xml
{
public:
    // A graph with the preferred font sizes and automatic axes.
    explicit VisualizeGraph(const QString& name = QString());

    // The earliest start and the latest end of the curves' data as last
    // assembled, passing over curves without data; null when none has any.
    QDateTime beginDateTime() const;
    QDateTime endDateTime() const;
    // The graph's clock: that of the first curve in the list (the clock the
    // graph shows its curves on), on which its stored limits and filter
    // spans are written. Where that curve's series is not loaded (its data
    // file is missing), the clock its stored times were read with, so that a
    // save keeps their instants; the local clock for times read without one.
    TimeLineClock curvesClock() const;
    // The clock the time axis shows now, on which the dialogs show and take
    // times: the first curve's whose series is loaded, else curvesClock().
    TimeLineClock axisClock() const;
    // Which curves give a clock: the first (not merged into another) alone,
    // as for curvesClock(), or each in turn until one is loaded, as for
    // axisClock().
    enum class CurvesLooked { FirstOnly, UntilOneIsLoaded };
    // The clock the stored time `dateTime` is shown, taken and written on:
    // that of the curves `looked` at while one is loaded; while none is, the
    // offset `dateTime` was read with, so that each stored time keeps its
    // own reading and offset (else curvesClock()'s fallback).
    TimeLineClock clockOf(const QDateTime& dateTime, CurvesLooked looked) const;

    // Appends a curve for the selection path with the next id.
    VisualizeGraphCurve* addCurve(const QStringList& path);
    // Removes the curve and the filters that name it alone. Filters naming it
    // with other curves, and curves merged into it, keep their ids.
    void removeCurve(VisualizeGraphCurve* curve);
    VisualizeGraphCurve* curveWithIndex(int index);
    // The first curve with that id, or null.
    VisualizeGraphCurve* curveWithId(int id);
    const VisualizeGraphCurve* curveWithId(int id) const;
    // Exchange with the neighbour before or after; nothing at either end.
    void curveMoveUp(int index);
    void curveMoveDown(int index);

    // Appends a filter with the defaults (remove every sample, no curve).
    VisualizeDataFilter* addDataFilter();
    void removeDataFilter(int index);
    VisualizeDataFilter* dataFilter(int index);
    void dataFilterMoveUp(int index);
    void dataFilterMoveDown(int index);

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QString name;
    QString title;
    int titleFontSize;
    bool gridEnabled = true;
    QString xAxisLabel;
    int xAxisTitleFontSize;
    int xAxisLabelsFontSize;
    bool xAxisShowDOY = false;
    bool xAxisAutoScale = true;
    // A null manual limit stands for the data's begin or end.
    QDateTime xAxisMinimum;
    QDateTime xAxisMaximum;
    QString firstYAxisLabel;
    bool firstYAxisAutoScale = true;
    double firstYAxisMinimum = 0;
    double firstYAxisMaximum = 0;
    int firstYAxisTitleFontSize;
    int firstYAxisLabelsFontSize;
    QString secondYAxisLabel;
    bool secondYAxisAutoScale = true;
    double secondYAxisMinimum = 0;
    double secondYAxisMaximum = 0;
    int secondYAxisTitleFontSize;
    int secondYAxisLabelsFontSize;

    // Not stored: the axis state the Visualise page last applied to the plot.
    bool appliedXAxisAutoScale = false;
    QDateTime appliedXAxisMinimum;
    QDateTime appliedXAxisMaximum;
    bool appliedFirstYAxisAutoScale = false;
    double appliedFirstYAxisMinimum = 0;
    double appliedFirstYAxisMaximum = 0;
    bool appliedSecondYAxisAutoScale = false;
    double appliedSecondYAxisMinimum = 0;
    double appliedSecondYAxisMaximum = 0;
    // The curve whose series set the time axis at the last drawing; -1 when none did.
    int axisCurveId = -1;
    // Not stored: a clock at the offset the graph's stored times were written
    // with, where they were written with one.
    TimeLineClock readClock;

    // Not stored: the highest curve id given out or read (including the ids
    // that stored filters and merge links name).
    int lastCurveId = 0;
    VisualizeList<VisualizeGraphCurve> curves;
    // Whether the graph properties dialog lists merged curves.
    bool curvesShowMerged = true;
    VisualizeList<VisualizeDataFilter> dataFilters;

private:
    void raiseLastCurveId(int id);
    // The clock of the first curve looked at whose series is loaded; false
    // when there is none.
    bool loadedClock(CurvesLooked looked, TimeLineClock* clock) const;
    // readClock from the offset stored with the date-time `name`, if any,
    // and that offset as the one `read` was read with.
    void keepReadClock(const QXmlStreamAttributes& attributes, const char* name, const QDateTime& read);
    // ` <name>="..."` for the stored time `dateTime`, on clockOf() it.
    QString storedTime(const char* name, const QDateTime& dateTime) const;
    // The offsets stored times were read with, by their instants.
    QHash<qint64, qint64> m_readOffsets;
    // The next id to give out; after the counter's end, the lowest free one.
    int nextCurveId();
};
