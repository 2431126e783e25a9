#include "SeriesByPath.h"

#include "DailyStepPoints.h"
#include "DataContainer.h"
#include "Days.h"
#include "File.h"
#include "ReadingPlacement.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "Settings.h"
#include "TimeLineClock.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Row `row` of a [row][sample] series; false when the series lacks it.
bool takeRow(const QVector<QVector<double>>& series, int row, QVector<double>* values)
{
    if (row < 0 || row >= series.size())
        return false;
    *values = series[row];
    return true;
}

// The values of a matched leaf; false when the series lacks the row.
bool seriesValues(const DataContainer* data, int source, int row, QVector<double>* values)
{
    switch (source) {
    case SeriesSource::SymmetricDegrees:
        return takeRow(data->symmetricDegrees(), row, values);
    case SeriesSource::AsymmetricDegrees:
        return takeRow(data->asymmetricDegrees(), row, values);
    case SeriesSource::FluxDensity:
        return takeRow(data->fluxDensity(), row, values);
    case SeriesSource::FlowRate:
        return takeRow(data->flowRate(), row, values);
    case SeriesSource::RawVelocities:
        return takeRow(data->rawVelocities(), row, values);
    case SeriesSource::CorrectedVelocities:
        return takeRow(data->correctedVelocities(), row, values);
    case SeriesSource::RawDownstream:
        return takeRow(data->rawTemperaturesDownstream(), row, values);
    case SeriesSource::RawUpstream:
        return takeRow(data->rawTemperaturesUpstream(), row, values);
    case SeriesSource::DynagageChannels:
        return takeRow(data->dynagageChannels, row, values);
    case SeriesSource::TdpDeltaT:
        return takeRow(data->tdpDeltaT, row, values);
    case SeriesSource::TdpDeltaTMax:
        return takeRow(data->tdpDeltaTMax, row, values);
    case SeriesSource::AdditionalData:
        return takeRow(data->additionalData, row, values);
    case SeriesSource::Pin:
        *values = data->pin();
        return true;
    case SeriesSource::Qv:
        *values = data->qv();
        return true;
    case SeriesSource::Ksh:
        *values = data->ksh();
        return true;
    case SeriesSource::KshInUse:
        *values = data->kshInUse();
        return true;
    case SeriesSource::Qr:
        *values = data->qr();
        return true;
    case SeriesSource::Qf:
        *values = data->qf();
        return true;
    case SeriesSource::DeltaT:
        *values = data->dT();
        return true;
    case SeriesSource::ErrorCodes:
        *values = data->errorCodes();
        return true;
    default:
        return false;
    }
}
} // namespace

bool SeriesByPath::get(const File* file, const QStringList& path, QVector<QDateTime>* dateTimes,
                       QVector<double>* values, QVector<double>* seconds, bool* perMeasurement,
                       TimeLineClock* clock)
{
    const int n = path.size();
    if (n < 2)
        return false;
    if (file->fileKind == DataFileKind::Instrument) {
        const QString& name = path[1];
        if (file->sensorNames.contains(name)) {
            const Settings* settings = file->sensorSettings(name);
            const DataContainer* data = file->sensorData(name);
            if (clock && data)
                *clock = data->clock();
            return settings && data &&
                   sapFlow(settings, data, path, dateTimes, values, seconds, perMeasurement);
        }
        const Sensor* sensor = file->nonSapFlowSensor(name);
        if (!sensor || n < 3)
            return false;
        if (clock)
            *clock = sensor->clock();
        *dateTimes = sensor->dateTimes();
        *seconds = sensor->secondsTimeLine();
        *values = sensor->channelData(path[2]);
        // A channel the sensor does not have names no series.
        return dateTimes->size() >= 2 && values->size() == dateTimes->size();
    }
    if (n != 2 || file->fileKind != DataFileKind::NonQelt)
        return false;
    const int column = file->columnTitles.indexOf(path[1]);
    if (column < 0 || column >= file->columns.size())
        return false;
    if (clock)
        *clock = file->clock;
    *dateTimes = file->dateTimes;
    *seconds = file->secondsTimeLine;
    *values = file->columns[column];
    return dateTimes->size() >= 2 && values->size() == dateTimes->size();
}

bool SeriesByPath::sapFlow(const Settings* settings, const DataContainer* data, const QStringList& path,
                           QVector<QDateTime>* dateTimes, QVector<double>* values, QVector<double>* seconds,
                           bool* perMeasurement)
{
    *dateTimes = data->dateTimes();
    *seconds = data->secondsTimeLine();
    const int n = path.size();
    if (dateTimes->size() < 2 || n < 4)
        return false;
    const int kind = settings->sensorKind;
    const bool subGroups = kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures;
    const QString subGroup = subGroups && n == 5 ? path[3] : QString();
    const QString leaf = subGroups ? path.last() : path[3];
    int source = SeriesSource::None;
    int row = 0;
    if (!SeriesPath::match(SeriesPath::groups(settings, data), path[2], subGroup, leaf, &source, &row))
        return false;

    if (perMeasurement)
        *perMeasurement = source != SeriesSource::Daily && source != SeriesSource::DailyPlus &&
                          source != SeriesSource::RawDownstream && source != SeriesSource::RawUpstream;
    switch (source) {
    case SeriesSource::KValues:
        return kValues(settings, data, row, dateTimes, values, seconds);
    case SeriesSource::Daily:
        return dailySteps(data->clock(), data->flowRateDailyDates, data->flowRateDaily(), dateTimes, values,
                          seconds);
    case SeriesSource::DailyPlus:
        return dailySteps(data->clock(), data->flowRateDailyDates, data->flowRateDailyPlus(), dateTimes,
                          values, seconds);
    case SeriesSource::RawDownstream:
    case SeriesSource::RawUpstream:
        *dateTimes = data->rawTemperaturesDateTimes();
        *seconds = data->rawTemperaturesSecondsTimeLine();
        break;
    default:
        break;
    }
    // A series its stage has not (yet) made for this time line names nothing.
    return seriesValues(data, source, row, values) && values->size() == dateTimes->size() &&
           seconds->size() == dateTimes->size();
}

bool SeriesByPath::kValues(const Settings* settings, const DataContainer* data, int position,
                           QVector<QDateTime>* dateTimes, QVector<double>* values, QVector<double>* seconds)
{
    const QList<QDate>& days = data->dates;
    if (days.isEmpty())
        return false; // a period without days has no K-value to show
    // A day's point at its noon on the clock of the rows.
    const TimeLineClock clock = data->clock();
    dateTimes->resize(days.size());
    seconds->resize(days.size());
    for (int i = 0; i < days.size(); ++i) {
        const qint64 noon = ReadingPlacement(clock).instantOf(days[i], QTime(12, 0));
        (*dateTimes)[i] = clock.at(noon != TimeLineClock::NoInstant ? noon : clock.dayStart(days[i]));
        (*seconds)[i] = (*dateTimes)[0].msecsTo((*dateTimes)[i]) / 1000.0;
    }
    Period* period = settings->periods.current();
    if (!period)
        return false;
    // A day without a signal held at the position has no K-value to show:
    // no sample of it was fitted or converted with one.
    QSet<QDate> held;
    const QVector<double> signal =
        position < data->m_sMinusA.size() ? data->m_sMinusA[position] : QVector<double>();
    Days(clock).eachRow(data->m_dateTimes.constData(), std::min(signal.size(), data->m_dateTimes.size()),
                        [&](int i, const QDate& day) {
                            if (!std::isnan(signal[i]))
                                held.insert(day);
                        });
    *values = QVector<double>();
    const bool judged = signal.size() == data->m_dateTimes.size(); // a signal made for the time line
    for (const QDate& day : days) {
        if (judged && !held.contains(day)) {
            values->append(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const KValue* kValue = nullptr;
        if (period->kValuesBasedOn == KValuesBasis::EntirePeriod) {
            kValue = period->kValue(position);
        } else if (const KValuePeriod* entry = period->kValuePeriod(day)) {
            kValue = entry->kValue(position);
        }
        // A day without a K-value keeps its place, so the series stay parallel.
        values->append(kValue ? kValue->kValueInUse() : std::numeric_limits<double>::quiet_NaN());
    }
    return true;
}

bool SeriesByPath::dailySteps(const TimeLineClock& clock, const QList<QDate>& days,
                              const QVector<double>& totals, QVector<QDateTime>* dateTimes,
                              QVector<double>* values, QVector<double>* seconds)
{
    const int m = days.size();
    if (m == 0 || totals.size() < m)
        return false;
    // Days without a total (NaN: a gap covers them) only; nothing to draw.
    if (std::all_of(totals.cbegin(), totals.cbegin() + m, [](double v) { return std::isnan(v); }))
        return false;
    const QDateTime t0 = dateTimes->first();
    const QDateTime tL = dateTimes->last();
    const double s0 = seconds->first();
    const double sL = seconds->last();
    *dateTimes = QVector<QDateTime>();
    *seconds = QVector<double>();
    *values = QVector<double>();
    if (m == 1) {
        *values = {0.0, totals[0], totals[0], 0.0};
        *dateTimes = {t0, t0, tL, tL};
        *seconds = {s0, s0, sL, sL};
        return true;
    }
    const qint64 e = t0.msecsTo(tL);
    // Where each day's step starts and ends: where its local day starts and
    // where the next one does (days of 23 and 25 hours included); after a
    // gap in the days (a long gap in the data has no totals) the next step
    // starts at its own day's start.
    const qint64 first = t0.toMSecsSinceEpoch();
    const auto startOf = [first, &clock](const QDate& day) { return clock.dayStart(day) - first; };
    QVector<qint64> starts(m), ends(m);
    starts[0] = qBound(qint64(0), startOf(days[0]), e);
    for (int k = 0; k < m; ++k) {
        if (k > 0)
            starts[k] = days[k] == days[k - 1].addDays(1) ? ends[k - 1] : qMin(startOf(days[k]), e);
        ends[k] = qMin(startOf(days[k].addDays(1)), e);
    }
    // Each boundary is made once and repeated: a local time stamp costs a
    // time-zone conversion, its copies nothing. Steps go on on the record's
    // clock, so a step after a clock change starts at that day's own midnight.
    qint64 lastOffset = -1;
    QDateTime lastAt;
    const auto point = [&](qint64 offset, double value) {
        if (offset != lastOffset) {
            lastAt = offset == 0 ? t0 : clock.after(t0, offset);
            lastOffset = offset;
        }
        dateTimes->append(lastAt);
        seconds->append(s0 + offset / 1000.0);
        values->append(value);
    };
    dateTimes->reserve(3 * m);
    seconds->reserve(3 * m);
    values->reserve(3 * m);
    DailyStepPoints::walk(starts, ends, totals, point);
    return true;
}
