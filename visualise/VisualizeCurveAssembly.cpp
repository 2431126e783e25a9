/*
 * Builds a root curve's series in a fixed order: load, move onto the axis, join the curves merged
 * into it, filter, then record the range that is left. The caller keeps origin and offset between
 * calls: the first successful load fills them and later calls only read them, so curves drawn
 * together need the same pair. root() comes first, since assemble() does not follow links upwards.
 */
#include "VisualizeCurveAssembly.h"

#include "Files.h"
#include "VisualizeGraph.h"

#include <QSet>

namespace
{
void clearRange(VisualizeGraphCurve* curve)
{
    curve->dataBeginDateTime = QDateTime();
    curve->dataEndDateTime = QDateTime();
}

template <typename T> QVector<T> joined(const QVector<T>& front, const QVector<T>& back)
{
    QVector<T> result;
    result.reserve(front.size() + back.size());
    result << front << back;
    return result;
}

template <typename T> QVector<T> inserted(const QVector<T>& into, int at, const QVector<T>& part)
{
    QVector<T> result;
    result.reserve(into.size() + part.size());
    result << into.mid(0, at) << part << into.mid(at);
    return result;
}
} // namespace

VisualizeGraphCurve* VisualizeCurveAssembly::root(VisualizeGraph* graph, VisualizeGraphCurve* curve)
{
    if (!graph || !curve)
        return nullptr;
    QSet<VisualizeGraphCurve*> visited;
    VisualizeGraphCurve* current = curve;
    while (current->mergedWith) {
        // Recorded before the lookup, so a curve whose own link dangles is cleared too. With links
        // A to B to A, the target A is already here when B is current, and both lose their range.
        visited << current;
        VisualizeGraphCurve* target = graph->curveWithId(current->mergedWithId);
        // A dangling link, or links that lead back to a curve already passed.
        if (!target || visited.contains(target)) {
            for (VisualizeGraphCurve* c : qAsConst(visited))
                clearRange(c);
            return nullptr;
        }
        current = target;
    }
    return current;
}

bool VisualizeCurveAssembly::fetch(const QStringList& path, VisualizeCurveSeries* series)
{
    if (!Files::instance()->getDataForPath(path, &series->dateTimes, &series->values, &series->seconds,
                                           &series->perMeasurement, &series->clock))
        return false;
    const int n = series->dateTimes.size();
    // Joining reads the three vectors by one shared index, so unequal lengths count as a failed
    // load.
    return n > 0 && series->values.size() == n && series->seconds.size() == n;
}

void VisualizeCurveAssembly::shift(VisualizeCurveSeries* series, const QDateTime& origin, double offset)
{
    if (series->isEmpty())
        return;
    // Only the first sample is placed by its time stamp. With offset 100, a first stamp 60 s after
    // the origin and first seconds 40, d is 120 and that sample lands at 160.
    const double d = offset + origin.msecsTo(series->dateTimes.first()) / 1000.0 - series->seconds.first();
    if (d == 0)
        return; // already on the axis: the series stays shared with its data file
    for (double& x : series->seconds)
        x += d;
}

void VisualizeCurveAssembly::join(VisualizeCurveSeries* r, const VisualizeCurveSeries& m)
{
    if (r->seconds.isEmpty() || m.seconds.isEmpty())
        return;
    r->perMeasurement = r->perMeasurement && m.perMeasurement;
    if (r->seconds.first() > m.seconds.last()) {
        r->dateTimes = joined(m.dateTimes, r->dateTimes);
        r->seconds = joined(m.seconds, r->seconds);
        r->values = joined(m.values, r->values);
    } else if (m.seconds.first() > r->seconds.last()) {
        r->dateTimes = joined(r->dateTimes, m.dateTimes);
        r->seconds = joined(r->seconds, m.seconds);
        r->values = joined(r->values, m.values);
    } else {
        // Touching ends come here too, as both tests above are strict. Seconds 0, 10, 20 joined
        // with 15, 25 give k = 2 and the order 0, 10, 15, 25, 20.
        int k = 0;
        while (k < r->seconds.size() && r->seconds[k] < m.seconds.first())
            ++k;
        r->dateTimes = inserted(r->dateTimes, k, m.dateTimes);
        r->seconds = inserted(r->seconds, k, m.seconds);
        r->values = inserted(r->values, k, m.values);
    }
}

bool VisualizeCurveAssembly::assemble(VisualizeGraph* graph, VisualizeGraphCurve* root, QDateTime* origin,
                                      double* offset, VisualizeCurveSeries* series, TimeLineClock* clock)
{
    *series = VisualizeCurveSeries();
    if (!graph || !root)
        return false;
    if (!fetch(root->path, series)) {
        *series = VisualizeCurveSeries();
        clearRange(root);
        return false;
    }
    if (origin->isNull()) {
        *origin = series->dateTimes.first();
        *offset = series->seconds.first();
        if (clock)
            *clock = series->clock;
    }
    shift(series, *origin, *offset);

    for (const VisualizeGraphCurve& curve : graph->curves) {
        if (!curve.mergedWith || curve.mergedWithId != root->id || &curve == root)
            continue;
        VisualizeCurveSeries merged;
        // A merged curve that fails to load is left out; the root is still drawn.
        if (!fetch(curve.path, &merged))
            continue;
        shift(&merged, *origin, *offset);
        join(series, merged);
    }

    // Filters run on the joined series, each on the output of the one before, and on the root's
    // clock even for samples from merged curves.
    for (VisualizeDataFilter& filter : graph->dataFilters)
        if (filter.curveIds.contains(root->id))
            filter.apply(&series->dateTimes, &series->seconds, &series->values, series->clock);

    if (series->isEmpty()) {
        clearRange(root);
        return true;
    }
    // Taken by index after filtering, so where joined series overlap these need not be the
    // earliest and latest stamps.
    root->dataBeginDateTime = series->dateTimes.first();
    root->dataEndDateTime = series->dateTimes.last();
    return true;
}
