// Signal data filters of the current period: remove-data filters shorten every
// series of the sensor at once; interpolations and transforms change values.
#include "DataContainer.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Settings.h"
#include "TimeSpan.h"

#include <algorithm>

namespace
{

// Keeps the elements whose mark is false; marks beyond the vector keep nothing extra.
template <typename T> void compact(QVector<T>& values, const QVector<bool>& remove)
{
    const int count = values.size();
    int kept = 0;
    while (kept < count && kept < remove.size() && !remove[kept]) // nothing moves before the first removal
        ++kept;
    for (int i = kept; i < count; ++i)
        if (i >= remove.size() || !remove[i])
            values[kept++] = values[i];
    values.resize(kept);
}

void compactRows(DataContainer::Series& series, const QVector<bool>& remove)
{
    for (QVector<double>& row : series)
        compact(row, remove);
}

bool hits(const DataFilterRemoveData* filter, double value)
{
    if (filter->removeType == DataFilterRemoveData::AboveOrEqual)
        return value >= filter->aboveValue;
    return value <= filter->belowValue; // NaN never hits
}

// The samples of the filter's span on a time line in ascending order, [first, end).
bool spanRange(const DataFilter* filter, const QVector<QDateTime>& timeline, int* first, int* end)
{
    const TimeSpan span(filter->beginDateTime, filter->endDateTime);
    *first = span.firstIndex(timeline);
    *end = span.endIndex(timeline);
    return *first < *end;
}

// The measurements a remove-data filter acts on, [first, end): nothing when the
// span lies wholly before or after the time line; else one walk from the start
// that passes over the measurements before the span and stops at the first one
// after it, so a measurement out of order ends the range where it stands.
bool removeRange(const DataFilter* filter, const QVector<QDateTime>& timeline, int* first, int* end)
{
    const QDateTime& begin = filter->beginDateTime;
    const QDateTime& last = filter->endDateTime;
    if (timeline.isEmpty() || TimeSpan::earlier(timeline.last(), begin) ||
        TimeSpan::earlier(last, timeline.first()))
        return false;
    *first = -1;
    *end = timeline.size();
    for (int i = 0; i < timeline.size(); ++i) {
        if (TimeSpan::earlier(last, timeline[i])) {
            *end = i;
            break;
        }
        if (*first < 0 && !TimeSpan::earlier(timeline[i], begin))
            *first = i;
    }
    return *first >= 0 && *first < *end;
}

// Replaces samples first..last of a row by the straight line in time between
// the anchors a and b. Anchors with the same time (a time line of one sample,
// or repeated stamps) give their mean instead of a division by zero.
void interpolateLine(QVector<double>& row, const QVector<QDateTime>& t, int a, int b, int first, int last)
{
    const double va = row[a], vb = row[b];
    // Each local time becomes an instant once: the conversion asks the C
    // library's time zone code.
    const qint64 ta = t[a].toMSecsSinceEpoch();
    const double dt = (t[b].toMSecsSinceEpoch() - ta) / 1000.0;
    for (int i = first; i <= last; ++i) {
        if (dt == 0.0)
            row[i] = a == b ? va : 0.5 * (va + vb);
        else
            row[i] = (vb - va) / dt * ((t[i].toMSecsSinceEpoch() - ta) / 1000.0) + va;
    }
}

} // namespace

void DataContainer::removeMeasurements(const QVector<bool>& remove, bool rawSamples)
{
    if (rawSamples) {
        // Measurement m owns rawTemperaturesSampleCounts[m] raw samples, one
        // record after the other from raw index 0; samples after the last
        // record (the tail of the raw window) are kept.
        QVector<bool> removeRaw(m_rawTemperaturesDateTimes.size(), false);
        int start = 0;
        for (int m = 0; m < rawTemperaturesSampleCounts.size() && start < removeRaw.size(); ++m) {
            const int stop = std::min(removeRaw.size(), start + std::max(0, rawTemperaturesSampleCounts[m]));
            if (m < remove.size() && remove[m])
                std::fill(removeRaw.begin() + start, removeRaw.begin() + stop, true);
            start = stop;
        }
        compact(m_rawTemperaturesDateTimes, removeRaw);
        compact(m_rawTemperaturesSecondsTimeLine, removeRaw);
        compactRows(m_rawTemperaturesDownstream, removeRaw);
        compactRows(m_rawTemperaturesUpstream, removeRaw);
        compact(rawTemperaturesSampleCounts, remove);
    }
    compact(m_dateTimes, remove);
    compact(m_secondsTimeLine, remove);
    compactRows(additionalData, remove);
    switch (settings->sensorKind) {
    case SensorKind::Hfd:
        compactRows(m_symmetricDegrees, remove);
        compactRows(m_asymmetricDegrees, remove);
        break;
    case SensorKind::HrmVelocities:
        compactRows(m_rawVelocities, remove);
        break;
    case SensorKind::Dynagage:
        compactRows(dynagageChannels, remove);
        break;
    case SensorKind::Tdp:
        compactRows(tdpDeltaT, remove);
        break;
    default:
        break;
    }
}

void DataContainer::filterDataRemoveData(DataFilter* dataFilter)
{
    auto* filter = dynamic_cast<DataFilterRemoveData*>(dataFilter);
    if (!filter || filter->type != DataFilterType::RemoveData || !settings)
        return;
    const Series* tested = nullptr;
    switch (settings->sensorKind) {
    case SensorKind::Hfd:
        tested = filter->filterOnSymmetric ? &m_symmetricDegrees : &m_asymmetricDegrees;
        break;
    case SensorKind::HrmVelocities:
        tested = &m_rawVelocities;
        break;
    case SensorKind::Tdp:
        tested = &tdpDeltaT;
        break;
    default:
        return;
    }
    int first, end;
    if (!removeRange(filter, m_dateTimes, &first, &end))
        return;
    QVector<bool> remove(m_dateTimes.size(), false);
    const int rows = std::min(numPositions, tested->size());
    for (int i = first; i < end; ++i) {
        if (filter->removeType == DataFilterRemoveData::All) {
            remove[i] = true;
            continue;
        }
        for (int p = 0; p < rows && !remove[i]; ++p)
            remove[i] = i < (*tested)[p].size() && hits(filter, (*tested)[p][i]);
    }
    removeMeasurements(remove, false);
}

void DataContainer::filterDataDynagageRemoveData(DataFilter* dataFilter)
{
    auto* filter = dynamic_cast<DataFilterRemoveData*>(dataFilter);
    if (!filter || filter->type != DataFilterType::RemoveData || !settings ||
        settings->sensorKind != SensorKind::Dynagage)
        return;
    int first, end;
    if (!removeRange(filter, m_dateTimes, &first, &end))
        return;
    QVector<bool> remove(m_dateTimes.size(), false);
    for (int i = first; i < end; ++i) {
        if (filter->removeType == DataFilterRemoveData::All) {
            remove[i] = true;
            continue;
        }
        // Ah, Bh, Ch and Vin all meet the same thresholds.
        for (int row = 0; row < dynagageChannels.size() && !remove[i]; ++row)
            remove[i] = i < dynagageChannels[row].size() && hits(filter, dynagageChannels[row][i]);
    }
    removeMeasurements(remove, false);
}

void DataContainer::filterDataRawTemperaturesDataRemove(DataFilter* dataFilter)
{
    auto* filter = dynamic_cast<DataFilterRemoveData*>(dataFilter);
    if (!filter || filter->type != DataFilterType::RemoveData || !settings ||
        settings->sensorKind != SensorKind::HrmRawTemperatures)
        return;
    int first, end;
    if (!removeRange(filter, m_dateTimes, &first, &end))
        return;
    QVector<bool> remove(m_dateTimes.size(), false);
    const Series& tested =
        filter->filterOnSymmetric ? m_rawTemperaturesDownstream : m_rawTemperaturesUpstream;
    const int rows = std::min(numPositions, tested.size());
    int start = 0;
    for (int m = 0; m < end && m < rawTemperaturesSampleCounts.size(); ++m) {
        const int stop = start + std::max(0, rawTemperaturesSampleCounts[m]);
        if (m >= first) {
            if (filter->removeType == DataFilterRemoveData::All)
                remove[m] = true;
            for (int p = 0; p < rows && !remove[m]; ++p) {
                const int last = std::min(stop, tested[p].size());
                for (int k = start; k < last && !remove[m]; ++k)
                    remove[m] = hits(filter, tested[p][k]);
            }
        }
        start = stop;
    }
    removeMeasurements(remove, true);
}

void DataContainer::filterData(DataFilter* dataFilter, QVector<QVector<double>>* series,
                               QVector<QDateTime>* timeline)
{
    if (!dataFilter || !series || !timeline)
        return;
    int first, end;
    if (!spanRange(dataFilter, *timeline, &first, &end))
        return;
    const int size = timeline->size();
    // A row index names a row only when that row holds a value per sample.
    auto validRow = [&](int p) { return p >= 0 && p < series->size() && (*series)[p].size() >= size; };

    if (auto* transform = dynamic_cast<DataFilterLinearTransform*>(dataFilter)) {
        if (dataFilter->type != DataFilterType::LinearTransform)
            return;
        for (int p : qAsConst(transform->positionIndices))
            if (validRow(p))
                for (int i = first; i < end; ++i)
                    (*series)[p][i] = (*series)[p][i] * transform->multiplier + transform->offset;
        return;
    }
    if (auto* position = dynamic_cast<DataFilterPositionInterpolate*>(dataFilter)) {
        if (dataFilter->type != DataFilterType::PositionInterpolate)
            return;
        // Needs three positions; with fewer (raw temperatures have two) nothing
        // can be interpolated and the filter changes nothing.
        const int n = numPositions, d = position->positionIndex;
        int left, right;
        double leftWeight, rightWeight;
        if (d == 0) {
            left = 1, right = 2, leftWeight = 2.0, rightWeight = -1.0;
        } else if (d == n - 1) {
            left = n - 2, right = n - 3, leftWeight = 2.0, rightWeight = -1.0;
        } else {
            left = d - 1, right = d + 1, leftWeight = 0.5, rightWeight = 0.5;
        }
        if (n < 3 || d < 0 || d >= n || !validRow(d) || !validRow(left) || !validRow(right))
            return;
        QVector<double>& row = (*series)[d];
        for (int i = first; i < end; ++i)
            row[i] = leftWeight * (*series)[left][i] + rightWeight * (*series)[right][i];
        return;
    }
    auto* interpolate = dynamic_cast<DataFilterTimeInterpolate*>(dataFilter);
    if (!interpolate || dataFilter->type != DataFilterType::TimeInterpolate)
        return;
    const QVector<QDateTime>& t = *timeline;
    if (interpolate->removeType == DataFilterTimeInterpolate::All) {
        const int a = std::max(0, first - 1);
        const int b = end < size ? end : size - 1;
        for (int p : qAsConst(interpolate->positionIndices)) {
            if (!validRow(p))
                continue;
            interpolateLine((*series)[p], t, a, b, first, end - 1);
        }
        return;
    }
    if (interpolate->removeType != DataFilterTimeInterpolate::AboveOrEqual &&
        interpolate->removeType != DataFilterTimeInterpolate::BelowOrEqual)
        return;
    const bool above = interpolate->removeType == DataFilterTimeInterpolate::AboveOrEqual;
    for (int p : qAsConst(interpolate->positionIndices)) {
        if (!validRow(p))
            continue;
        QVector<double>& row = (*series)[p];
        // Runs of consecutive in-span samples meeting the threshold, found on the
        // values before any change.
        QVector<QPair<int, int>> runs;
        int runFirst = -1;
        for (int i = first; i < end; ++i) {
            const bool meets = above ? row[i] >= interpolate->aboveValue : row[i] <= interpolate->belowValue;
            if (meets && runFirst < 0)
                runFirst = i;
            if (!meets && runFirst >= 0) {
                runs.append({runFirst, i - 1});
                runFirst = -1;
            }
        }
        if (runFirst >= 0)
            runs.append({runFirst, end - 1});
        for (const auto& run : qAsConst(runs)) {
            const int a = run.first == 0 ? 0 : run.first - 1;
            const int b = run.second == size - 1 ? run.second : run.second + 1;
            interpolateLine(row, t, a, b, run.first, run.second);
        }
    }
}
