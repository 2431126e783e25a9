// Current-period extraction: the first stage of every sensor's chain.
#include "DataContainer.h"
#include "Days.h"
#include "Progress.h"
#include "Settings.h"
#include "TimeLineClock.h"
#include "TimeSpan.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Sample i of row p, or NaN where the reader left a row short.
double sampleAt(const DataContainer::Series& series, int p, int i)
{
    if (p >= series.size() || i >= series[p].size())
        return std::numeric_limits<double>::quiet_NaN();
    return series[p][i];
}

// Copies raw samples [first, last) of every row.
void copyRawRows(DataContainer::Series& to, const DataContainer::Series& from, int rows, int first, int last)
{
    for (int p = 0; p < rows; ++p) {
        if (p < from.size()) {
            const int end = std::min(last, from[p].size());
            to[p] = first < end ? from[p].mid(first, end - first) : QVector<double>();
        }
        to[p].resize(std::max(0, last - first)); // a short row is padded with zeros
    }
}

} // namespace

void DataContainer::extractCurrentPeriod()
{
    if (!settings)
        return;
    const Period* period = settings->periods.current();
    if (!period)
        return;
    const QDateTime begin = period->beginDateTime;
    const QDateTime end = period->endDateTime < begin ? begin : period->endDateTime;
    const int kind = settings->sensorKind;
    const int n = std::max(0, numPositions);

    ProgressScope progress(QCoreApplication::translate("DataContainer", "Calculating"), 0, 1);

    // The period's days: from the day that holds its begin to the one that
    // holds its end, on the clock of the rows.
    Days days(m_clock);
    // A stored date-time is read back on the local clock, which need not be
    // the rows': its day is the one that holds its instant.
    const auto dayOf = [&](const QDateTime& t) { return t.isValid() ? days.holding(t) : QDate(); };
    const QDate firstDay = dayOf(begin);
    const QDate lastDay = dayOf(end);
    dates.clear();
    for (const QDate& day : qAsConst(datesAll))
        if (firstDay <= day && day <= lastDay)
            dates.append(day);

    m_dateTimes.clear();
    m_secondsTimeLine.clear();
    m_rawTemperaturesDateTimes.clear();
    m_rawTemperaturesSecondsTimeLine.clear();
    // Rows are emptied in place, so that their buffers serve the next extraction.
    auto reset = [](Series& series, int rows) {
        series.resize(rows);
        for (QVector<double>& row : series)
            row.resize(0);
    };
    switch (kind) {
    case SensorKind::Hfd:
        reset(m_symmetricDegrees, n);
        reset(m_asymmetricDegrees, n);
        break;
    case SensorKind::HrmVelocities:
        reset(m_rawVelocities, n);
        break;
    case SensorKind::HrmRawTemperatures:
        reset(m_rawTemperaturesDownstream, n);
        reset(m_rawTemperaturesUpstream, n);
        rawTemperaturesSampleCounts.clear();
        break;
    case SensorKind::Dynagage:
        reset(dynagageChannels, 4);
        break;
    case SensorKind::Tdp:
        reset(tdpDeltaT, n);
        reset(tdpDeltaTMax, n);
        break;
    default:
        break;
    }
    reset(additionalData, additionalDataAll.size());

    // Measurements: the file is in time order, so the scan ends at the first
    // sample after the period (a sample out of order there ends it too).
    const int count = dateTimesAll.size();
    progress->begin("Processing timeline", 0, count);
    QVector<int> kept;
    for (int i = 0; i < count; ++i) {
        if (TimeSpan::earlier(end, dateTimesAll[i]))
            break;
        if (!TimeSpan::earlier(dateTimesAll[i], begin))
            kept.append(i);
    }
    auto copyRows = [&kept](Series& to, const Series& from, int rows) {
        for (int p = 0; p < rows; ++p) {
            to[p].resize(kept.size());
            for (int k = 0; k < kept.size(); ++k)
                to[p][k] = sampleAt(from, p, kept[k]);
        }
    };
    m_dateTimes.resize(kept.size());
    m_secondsTimeLine.resize(kept.size());
    for (int k = 0; k < kept.size(); ++k) {
        m_dateTimes[k] = dateTimesAll[kept[k]];
        m_secondsTimeLine[k] = secondsTimeLineAll.value(kept[k], std::numeric_limits<double>::quiet_NaN());
    }
    switch (kind) {
    case SensorKind::Hfd:
        copyRows(m_symmetricDegrees, symmetricDegreesAll, n);
        copyRows(m_asymmetricDegrees, asymmetricDegreesAll, n);
        break;
    case SensorKind::HrmVelocities:
        copyRows(m_rawVelocities, rawVelocitiesAll, n);
        break;
    case SensorKind::HrmRawTemperatures:
        for (int i : qAsConst(kept))
            rawTemperaturesSampleCounts.append(rawTemperaturesSampleCountsAll.value(i, 0));
        break;
    case SensorKind::Dynagage:
        copyRows(dynagageChannels, dynagageChannelsAll, 4);
        break;
    case SensorKind::Tdp:
        copyRows(tdpDeltaT, tdpDeltaTAll, n);
        break;
    default:
        break;
    }
    copyRows(additionalData, additionalDataAll, additionalData.size());
    progress->setValue(count);

    if (kind == SensorKind::HrmRawTemperatures) {
        // The raw window starts at the first measurement's own record, so that
        // the records of the measurements follow one another from raw index 0;
        // it runs to 900 s after the period so that the last record is whole.
        const int rawCount = rawTemperaturesDateTimesAll.size();
        progress->begin("Processing raw temperatures timeline", 0, rawCount);
        const QDateTime rawBegin = m_dateTimes.isEmpty() ? begin : m_dateTimes.first();
        const TimeSpan rawSpan(rawBegin, end.addSecs(900));
        const int first = rawSpan.firstIndex(rawTemperaturesDateTimesAll);
        const int last = std::max(first, rawSpan.endIndex(rawTemperaturesDateTimesAll));
        m_rawTemperaturesDateTimes = rawTemperaturesDateTimesAll.mid(first, last - first);
        m_rawTemperaturesSecondsTimeLine = rawTemperaturesSecondsTimeLineAll.mid(first, last - first);
        m_rawTemperaturesSecondsTimeLine.resize(last - first);
        copyRawRows(m_rawTemperaturesDownstream, rawTemperaturesDownstreamAll, n, first, last);
        copyRawRows(m_rawTemperaturesUpstream, rawTemperaturesUpstreamAll, n, first, last);
        progress->setValue(rawCount);
    }

    applyDataFilters(progress.operator->());

    if (kind == SensorKind::Hfd) {
        m_sMinusA.resize(n);
        m_sOverA.resize(n);
        for (int p = 0; p < n; ++p) {
            const int samples = m_dateTimes.size();
            m_sMinusA[p].resize(samples);
            m_sOverA[p].resize(samples);
            for (int j = 0; j < samples; ++j) {
                const double s = m_symmetricDegrees[p].value(j), a = m_asymmetricDegrees[p].value(j);
                m_sMinusA[p][j] = s - a;
                m_sOverA[p][j] = a == 0.0 ? 1e307 : s / a;
            }
        }
    }
}

void DataContainer::applyDataFilters(Progress* progress)
{
    const Period* period = settings->periods.current();
    const TimeSpan periodSpan(period->beginDateTime, std::max(period->beginDateTime, period->endDateTime));
    const int kind = settings->sensorKind;
    const bool twoSets = kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures;
    if (kind < SensorKind::Hfd || kind > SensorKind::Tdp)
        return;
    const int total = settings->dataFilters.size() + (twoSets ? settings->dataFiltersAsymmetric.size() : 0);
    progress->begin("Applying filters", 0, total);
    int index = 0;
    for (int list = 0; list < (twoSets ? 2 : 1); ++list) {
        const QList<DataFilter*>& filters =
            list == 0 ? settings->dataFilters : settings->dataFiltersAsymmetric;
        for (DataFilter* filter : filters) {
            progress->setValue(index++);
            if (!filter)
                continue;
            if (filter->type == DataFilterType::RemoveData) {
                if (kind == SensorKind::HrmRawTemperatures)
                    filterDataRawTemperaturesDataRemove(filter);
                else if (kind == SensorKind::Dynagage)
                    filterDataDynagageRemoveData(filter);
                else
                    filterDataRemoveData(filter);
                continue;
            }
            // Interpolations and transforms that cannot touch the period are skipped.
            if (!TimeSpan(filter->beginDateTime, filter->endDateTime).overlaps(periodSpan))
                continue;
            switch (kind) {
            case SensorKind::Hfd:
                filterData(filter, list == 0 ? &m_symmetricDegrees : &m_asymmetricDegrees, &m_dateTimes);
                break;
            case SensorKind::HrmRawTemperatures:
                filterData(filter, list == 0 ? &m_rawTemperaturesDownstream : &m_rawTemperaturesUpstream,
                           &m_rawTemperaturesDateTimes);
                break;
            case SensorKind::HrmVelocities:
                filterData(filter, &m_rawVelocities, &m_dateTimes);
                break;
            case SensorKind::Dynagage:
                filterData(filter, &dynagageChannels, &m_dateTimes);
                break;
            case SensorKind::Tdp:
                filterData(filter, &tdpDeltaT, &m_dateTimes);
                break;
            }
        }
    }
    progress->setValue(total);
}
