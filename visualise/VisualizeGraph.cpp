/*
 * Keeps a graph's curves, data filters and axis settings, and carries them to and from the
 * project's XML through parseElement() and stream(). Filters and merged curves refer to curves by
 * id, so ids must stay distinct while curves are moved, removed and added. The other concern is
 * the clock on which times are shown and written: a loaded series supplies it, and the offsets
 * read from the project stand in while none is available. Parsing therefore records those offsets
 * next to the times, and stream() consults them again.
 */
#include "VisualizeGraph.h"

#include "Preferences.h"
#include "SeriesLookup.h"

#include <QIODevice>
#include <QSet>

#include <limits>

// The preferences supply starting values only: the sizes belong to the graph from here on and are
// written with it.
VisualizeGraph::VisualizeGraph(const QString& name)
    : name(name), titleFontSize(Preferences::instance()->graphTitleFontSize),
      xAxisTitleFontSize(Preferences::instance()->xAxisTitleFontSize),
      xAxisLabelsFontSize(Preferences::instance()->xAxisLabelsFontSize),
      firstYAxisTitleFontSize(Preferences::instance()->firstYAxisTitleFontSize),
      firstYAxisLabelsFontSize(Preferences::instance()->firstYAxisLabelsFontSize),
      secondYAxisTitleFontSize(Preferences::instance()->secondYAxisTitleFontSize),
      secondYAxisLabelsFontSize(Preferences::instance()->secondYAxisLabelsFontSize)
{
}

// The earliest start among the curves that have data, merged ones included; null when none has.
QDateTime VisualizeGraph::beginDateTime() const
{
    QDateTime result;
    for (const VisualizeGraphCurve& curve : curves)
        if (!curve.dataBeginDateTime.isNull() && (result.isNull() || curve.dataBeginDateTime < result))
            result = curve.dataBeginDateTime;
    return result;
}

QDateTime VisualizeGraph::endDateTime() const
{
    QDateTime result;
    for (const VisualizeGraphCurve& curve : curves)
        if (!curve.dataEndDateTime.isNull() && (result.isNull() || curve.dataEndDateTime > result))
            result = curve.dataEndDateTime;
    return result;
}

// The clock of the first unmerged curve whose series is found. FirstOnly gives up if the first
// unmerged curve has no series; UntilOneIsLoaded goes on. With a merged curve, an unloaded one and
// a loaded one in that order, FirstOnly returns false and UntilOneIsLoaded gives the third curve's
// clock. The caller may use the clock only when the result is true.
bool VisualizeGraph::loadedClock(CurvesLooked looked, TimeLineClock* clock) const
{
    for (const VisualizeGraphCurve& curve : curves) {
        if (curve.mergedWith)
            continue; // drawn as part of another curve, which sets the axis
        QVector<QDateTime> dateTimes;
        QVector<double> values, seconds;
        if (lookupSeries(curve.path, &dateTimes, &values, &seconds, clock))
            return true;
        if (looked == CurvesLooked::FirstOnly)
            return false;
    }
    return false;
}

TimeLineClock VisualizeGraph::curvesClock() const
{
    // A later curve on another clock must not move the stored times while
    // the first one's file is away.
    TimeLineClock clock;
    return loadedClock(CurvesLooked::FirstOnly, &clock) ? clock : readClock;
}

// Differs from curvesClock() in that any unmerged curve with a loaded series may supply the clock,
// not just the first.
TimeLineClock VisualizeGraph::axisClock() const
{
    TimeLineClock clock;
    return loadedClock(CurvesLooked::UntilOneIsLoaded, &clock) ? clock : readClock;
}

// Tries three sources in turn: a loaded series as `looked` allows, the offset this very instant
// was read with, and last the clock most recently read. A time edited since reading usually has no
// entry of its own and ends at the last one.
TimeLineClock VisualizeGraph::clockOf(const QDateTime& dateTime, CurvesLooked looked) const
{
    TimeLineClock clock;
    if (loadedClock(looked, &clock))
        return clock;
    // An invalid date-time gives a number here too, which might match an entry by chance, hence
    // the isValid() test before the entry is used.
    const auto read = m_readOffsets.constFind(dateTime.toMSecsSinceEpoch());
    return dateTime.isValid() && read != m_readOffsets.constEnd() ? TimeLineClock::fixed(read.value())
                                                                  : readClock;
}

// Remembers the offset stored beside the time `name`, for example XAxisMinimumOffset for
// XAxisMinimum. Without such an attribute nothing changes.
void VisualizeGraph::keepReadClock(const QXmlStreamAttributes& attributes, const char* name,
                                   const QDateTime& read)
{
    // A damaged offset refuses the project (readOffset) rather than leaving
    // the graph on another clock.
    qint64 offset = 0;
    if (!readOffset(attributes, QLatin1String(name) + QLatin1String("Offset"), &offset))
        return;
    // Each offset read replaces the one before, so readClock ends up as that of the last time in
    // the file that has one.
    readClock = TimeLineClock::fixed(offset);
    // Keyed by instant: if two times of the graph are the same instant, the offset read later is
    // the one kept.
    if (read.isValid())
        m_readOffsets.insert(read.toMSecsSinceEpoch(), offset);
}

// The counter only goes up, so reading curves in any order of ids leaves it at the highest.
void VisualizeGraph::raiseLastCurveId(int id)
{
    lastCurveId = std::max(lastCurveId, id);
}

// Normally one above the highest id seen. Once the counter stands at the largest int it stays
// there, and each further call searches for a gap.
int VisualizeGraph::nextCurveId()
{
    if (lastCurveId < std::numeric_limits<int>::max())
        return ++lastCurveId;
    // Only a hand-edited file gets here; any id nothing refers to will do.
    QSet<int> used;
    for (const VisualizeGraphCurve& curve : curves)
        used << curve.id << curve.mergedWithId;
    for (const VisualizeDataFilter& filter : dataFilters)
        for (int id : filter.curveIds)
            used << id;
    // The smallest free id from 1 up: with 1, 2 and 4 in use the result is 3.
    int id = 1;
    while (used.contains(id))
        ++id;
    return id;
}

VisualizeGraphCurve* VisualizeGraph::addCurve(const QStringList& path)
{
    return curves.append(VisualizeGraphCurve(nextCurveId(), path));
}

// Also removes the filters that name this curve alone. With curve 3 removed, a filter on 3 goes,
// while one on 3 and 5 stays with its list unchanged. A pointer that is not in this graph's list
// changes nothing.
void VisualizeGraph::removeCurve(VisualizeGraphCurve* curve)
{
    const int index = curves.indexOf(curve);
    if (index < 0)
        return;
    // Runs backwards so that a removal does not shift filters still to be checked. It also
    // precedes the removal of the curve, whose id is read through the pointer.
    for (int f = dataFilters.size() - 1; f >= 0; --f)
        if (dataFilters[f].curveIds == QList<int>{curve->id})
            dataFilters.removeAt(f);
    curves.removeAt(index);
}

VisualizeGraphCurve* VisualizeGraph::curveWithIndex(int index)
{
    return curves.value(index);
}

// The first match wins if a file gave two curves the same id.
VisualizeGraphCurve* VisualizeGraph::curveWithId(int id)
{
    for (VisualizeGraphCurve& curve : curves)
        if (curve.id == id)
            return &curve;
    return nullptr;
}

// The cast only reuses the search above, which changes nothing.
const VisualizeGraphCurve* VisualizeGraph::curveWithId(int id) const
{
    return const_cast<VisualizeGraph*>(this)->curveWithId(id);
}

// Does nothing for the first curve or an index out of range. Filters are unaffected, since they
// name ids and not places.
void VisualizeGraph::curveMoveUp(int index)
{
    if (index >= 1 && index < curves.size())
        curves.swapItemsAt(index, index - 1);
}

void VisualizeGraph::curveMoveDown(int index)
{
    if (index >= 0 && index + 1 < curves.size())
        curves.swapItemsAt(index, index + 1);
}

VisualizeDataFilter* VisualizeGraph::addDataFilter()
{
    return dataFilters.append(VisualizeDataFilter());
}

void VisualizeGraph::removeDataFilter(int index)
{
    dataFilters.removeAt(index);
}

VisualizeDataFilter* VisualizeGraph::dataFilter(int index)
{
    return dataFilters.value(index);
}

// The order of filters affects the result. With "Absolute value" ahead of a linear transform of
// multiplier 1 and offset -5, a value of -3 becomes 3 and then -2; the other way round it becomes
// -8 and then 8.
void VisualizeGraph::dataFilterMoveUp(int index)
{
    if (index >= 1 && index < dataFilters.size())
        dataFilters.swapItemsAt(index, index - 1);
}

void VisualizeGraph::dataFilterMoveDown(int index)
{
    if (index >= 0 && index + 1 < dataFilters.size())
        dataFilters.swapItemsAt(index, index + 1);
}

// Looks up a clock for this one time instead of using the graph's: while the first curve's series
// is not loaded, the two axis limits may have been read with different offsets, and each is
// written back on its own.
QString VisualizeGraph::storedTime(const char* name, const QDateTime& dateTime) const
{
    const TimeLineClock clock = clockOf(dateTime, CurvesLooked::FirstOnly);
    const RecordClock onClock(clock);
    return dateTimeAttributes(name, dateTime);
}

// Not const, because it fills in the writing fields of each filter on the way.
QString VisualizeGraph::stream()
{
    // Its limits and its filters' spans on the clock its curves are shown on.
    const TimeLineClock clock = curvesClock();
    const RecordClock onClock(clock);
    QString text = "<VisualizeGraph" + attribute("Name", name) + attribute("Title", title) +
                   attribute("TitleFontSize", titleFontSize) + attribute("GridEnabled", gridEnabled) +
                   attribute("XAxisLabel", xAxisLabel) + attribute("XAxisShowDOY", xAxisShowDOY) +
                   attribute("XAxisAutoScale", xAxisAutoScale) + storedTime("XAxisMinimum", xAxisMinimum) +
                   storedTime("XAxisMaximum", xAxisMaximum) +
                   attribute("XAxisTitleFontSize", xAxisTitleFontSize) +
                   attribute("XAxisLabelsFontSize", xAxisLabelsFontSize) +
                   attribute("FirstYAxisLabel", firstYAxisLabel) +
                   attribute("FirstYAxisAutoScale", firstYAxisAutoScale) +
                   attribute("FirstYAxisMinimum", firstYAxisMinimum) +
                   attribute("FirstYAxisMaximum", firstYAxisMaximum) +
                   attribute("FirstYAxisTitleFontSize", firstYAxisTitleFontSize) +
                   attribute("FirstYAxisLabelsFontSize", firstYAxisLabelsFontSize) +
                   attribute("SecondYAxisLabel", secondYAxisLabel) +
                   attribute("SecondYAxisAutoScale", secondYAxisAutoScale) +
                   attribute("SecondYAxisMinimum", secondYAxisMinimum) +
                   attribute("SecondYAxisMaximum", secondYAxisMaximum) +
                   attribute("SecondYAxisTitleFontSize", secondYAxisTitleFontSize) +
                   attribute("SecondYAxisLabelsFontSize", secondYAxisLabelsFontSize) +
                   attribute("CurvesShowMerged", curvesShowMerged) + ">\n";
    text += "  <VisualizeGraphCurves>\n";
    for (VisualizeGraphCurve& curve : curves)
        text += curve.streamIndented("    ");
    text += "  </VisualizeGraphCurves>\n  <VisualizeDataFilters>\n";
    for (VisualizeDataFilter& filter : dataFilters) {
        // These fields have to be set before streamIndented() below, which writes the filter with
        // them.
        filter.graphOnLocalClock = clock.holdsLocalReadings();
        filter.beginClock = clockOf(filter.beginDateTime, CurvesLooked::FirstOnly);
        filter.endClock = clockOf(filter.endDateTime, CurvesLooked::FirstOnly);
        // Reset first, as the filter object may still hold the answer of an earlier save.
        filter.namesOtherClock = false;
        for (int id : filter.curveIds) {
            const VisualizeGraphCurve* curve = curveWithId(id);
            TimeLineClock curveClock;
            QVector<QDateTime> dateTimes;
            QVector<double> values, seconds;
            // Only the kind of clock is compared, so two stamped series with different offsets do
            // not count as different. An id without a curve, or a curve whose series is not found,
            // leaves the flag as it is.
            if (curve && lookupSeries(curve->path, &dateTimes, &values, &seconds, &curveClock) &&
                curveClock.holdsLocalReadings() != clock.holdsLocalReadings())
                filter.namesOtherClock = true;
        }
        text += filter.streamIndented("    ");
    }
    return text + "  </VisualizeDataFilters>\n</VisualizeGraph>\n";
}

// Handles the graph's own attributes and hands each curve and filter element to a new object of
// its own. Element names it does not know are passed over with true; false is returned when
// extract() gives no device.
bool VisualizeGraph::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("VisualizeGraph")) {
        readPresent(attributes, "Title", &title);
        readFontSize(attributes, "TitleFontSize", &titleFontSize);
        readPresent(attributes, "GridEnabled", &gridEnabled);
        readPresent(attributes, "XAxisLabel", &xAxisLabel);
        readPresent(attributes, "XAxisShowDOY", &xAxisShowDOY);
        readPresent(attributes, "XAxisAutoScale", &xAxisAutoScale);
        readPresent(attributes, "XAxisMinimum", &xAxisMinimum);
        readPresent(attributes, "XAxisMaximum", &xAxisMaximum);
        // Has to follow the reading of both limits, because the offset is filed under the instant
        // just read.
        keepReadClock(attributes, "XAxisMinimum", xAxisMinimum);
        keepReadClock(attributes, "XAxisMaximum", xAxisMaximum);
        readFontSize(attributes, "XAxisTitleFontSize", &xAxisTitleFontSize);
        readFontSize(attributes, "XAxisLabelsFontSize", &xAxisLabelsFontSize);
        readPresent(attributes, "FirstYAxisLabel", &firstYAxisLabel);
        readPresent(attributes, "FirstYAxisAutoScale", &firstYAxisAutoScale);
        readPresent(attributes, "FirstYAxisMinimum", &firstYAxisMinimum);
        readPresent(attributes, "FirstYAxisMaximum", &firstYAxisMaximum);
        readFontSize(attributes, "FirstYAxisTitleFontSize", &firstYAxisTitleFontSize);
        readFontSize(attributes, "FirstYAxisLabelsFontSize", &firstYAxisLabelsFontSize);
        readPresent(attributes, "SecondYAxisLabel", &secondYAxisLabel);
        readPresent(attributes, "SecondYAxisAutoScale", &secondYAxisAutoScale);
        readPresent(attributes, "SecondYAxisMinimum", &secondYAxisMinimum);
        readPresent(attributes, "SecondYAxisMaximum", &secondYAxisMaximum);
        readFontSize(attributes, "SecondYAxisTitleFontSize", &secondYAxisTitleFontSize);
        readFontSize(attributes, "SecondYAxisLabelsFontSize", &secondYAxisLabelsFontSize);
        readPresent(attributes, "CurvesShowMerged", &curvesShowMerged);
    } else if (name == QLatin1String("VisualizeGraphCurve")) {
        // A curve needs both its series and its identity.
        if (!attributes.hasAttribute("Path") || !attributes.hasAttribute("Id"))
            return true;
        // The path is unescaped as a whole and then split at '@', so the text "a@b@c" becomes a
        // path of three parts.
        const int id = readInt(attributes, "Id");
        VisualizeGraphCurve* curve = curves.append(
            VisualizeGraphCurve(id, xmlStringToString(attributes.value("Path").toString()).split('@')));
        QIODevice* device = extract(name);
        if (!device)
            return false;
        curve->parse(device);
        raiseLastCurveId(id);
        // A link to a removed curve must not attach to a new curve later.
        if (curve->mergedWith)
            raiseLastCurveId(curve->mergedWithId);
    } else if (name == QLatin1String("VisualizeDataFilter")) {
        VisualizeDataFilter* filter = dataFilters.append(VisualizeDataFilter());
        QIODevice* device = extract(name);
        if (!device)
            return false;
        filter->parse(device);
        // Only after parse(), which is what gives the filter its begin and end.
        keepReadClock(attributes, "BeginDateTime", filter->beginDateTime);
        keepReadClock(attributes, "EndDateTime", filter->endDateTime);
        // Counts ids that no curve has any more: with curves 1 and 2 and a filter naming 7, the
        // next new curve gets 8 and does not fall under that filter unasked.
        for (int id : filter->curveIds)
            raiseLastCurveId(id);
    }
    return true;
}
