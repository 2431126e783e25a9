/*
 * Fills and empties the store of one sensor's series, and hands out copies of them cut to a window
 * or scaled to display units. load() empties the store, passes it to the reader that fits the
 * file's suffix, and lets finishLoad() bring the sizes and periods in the settings in line with
 * the data. Scaling works on copies, so the stored numbers keep their internal units and repeated
 * calls do not multiply them twice.
 */
#include "DataContainer.h"

#include "DataFilePath.h"
#include "Days.h"
#include "Period.h"
#include "Preferences.h"
#include "RawTemperatureReader.h"
#include "Settings.h"
#include "TextDataReader.h"

#include <QLocale>

DataContainer::DataContainer() : QObject(nullptr)
{
    init();
}

DataContainer::~DataContainer() = default;

void DataContainer::init()
{
    errorString.clear();
    numPositions = 0;
    recalculationRequired = false;
    for (QVector<QDateTime>* v :
         {&dateTimesAll, &m_dateTimes, &rawTemperaturesDateTimesAll, &m_rawTemperaturesDateTimes})
        v->clear();
    for (QVector<double>* v : {&secondsTimeLineAll, &m_secondsTimeLine, &rawTemperaturesSecondsTimeLineAll,
                               &m_rawTemperaturesSecondsTimeLine, &m_pin, &m_qv, &m_ksh, &m_kshInUse, &m_qr,
                               &m_qf, &m_dT, &m_errorCodes, &dynagageFlow})
        v->clear();
    datesAll.clear();
    dates.clear();
    // Back to the default clock, so a clock set before load() does not survive it; the one in
    // place when reading ends is what finishLoad() gives the periods.
    m_clock = TimeLineClock();
    for (Series* s : {&symmetricVoltAll,
                      &m_symmetricVolt,
                      &symmetricDegreesAll,
                      &m_symmetricDegrees,
                      &asymmetricVoltAll,
                      &m_asymmetricVolt,
                      &asymmetricDegreesAll,
                      &m_asymmetricDegrees,
                      &m_sMinusA,
                      &m_sOverA,
                      &sMinusAPlusK,
                      &aMinusK,
                      &m_fluxDensity,
                      &rawTemperaturesDownstreamAll,
                      &m_rawTemperaturesDownstream,
                      &rawTemperaturesUpstreamAll,
                      &m_rawTemperaturesUpstream,
                      &rawVelocitiesAll,
                      &m_rawVelocities,
                      &m_correctedVelocities,
                      &m_flowRate,
                      &dynagageChannelsAll,
                      &dynagageChannels,
                      &additionalDataAll,
                      &additionalData})
        s->clear();
    additionalDataNames.clear();
}

void DataContainer::clear()
{
    init();
}

bool DataContainer::load()
{
    // Runs before the settings are checked, so a load that fails there still leaves these series
    // empty rather than holding the previous file's.
    init();
    // Whole-file series that init() keeps: a second load must not append to them.
    tdpDeltaTAll.clear();
    rawTemperaturesSampleCountsAll.clear();
    if (!settings) {
        errorString = tr("No sensor settings to load the data file from");
        return false;
    }
    bool ok = false;
    const QString& name = settings->dataFileName;
    const DataFilePath::Suffix suffix = DataFilePath::suffix(name);
    if (suffix == DataFilePath::Suffix::Csv)
        ok = TextDataReader(this).read();
    else if (suffix == DataFilePath::Suffix::Bin)
        ok = RawTemperatureReader(this).read();
    else
        errorString = tr("Unknown kind of data file (neither .csv nor .bin): %1").arg(name);
    // After a failed read finishLoad() is not run, so the sizes and periods in the settings are
    // not updated from a partly filled store.
    return ok && finishLoad();
}

bool DataContainer::finishLoad()
{
    if (dateTimesAll.isEmpty()) {
        errorString = tr("Less than two lines of valid data found");
        return false;
    }
    settings->numPositions = numPositions;
    settings->numDates = datesAll.size();
    settings->updateSizes();
    const QDateTime first = dateTimesAll.first();
    const QDateTime last = dateTimesAll.last();
    // The periods are reset when none is found for this file's span, and they then need the number
    // of positions again. The clock is set after a possible reset and before add(), so it is in
    // place when the period over the whole file is added.
    if (!settings->periods.exists(first, last)) {
        settings->periods.init();
        settings->periods.setNumPositions(numPositions);
    }
    settings->periods.setClock(m_clock);
    settings->periods.add(first, last);
    return true;
}

QDateTime DataContainer::beginDateTimeAll() const
{
    return dateTimesAll.isEmpty() ? QDateTime() : dateTimesAll.first();
}

QDateTime DataContainer::endDateTimeAll() const
{
    return dateTimesAll.isEmpty() ? QDateTime() : dateTimesAll.last();
}

QList<double> DataContainer::positions() const
{
    double step = 0.0;
    double firstDepth = 0.0;
    if (settings) {
        // (step, depth of the first thermistor) by sensor kind.
        switch (settings->sensorKind) {
        case SensorKind::Hfd:
            step = settings->thermocoupleDistance;
            firstDepth = settings->firstThermocoupleDepth;
            break;
        case SensorKind::HrmVelocities:
        case SensorKind::HrmRawTemperatures:
            step = settings->thermocoupleDistanceHrm;
            firstDepth = settings->firstThermocoupleDepthHrm;
            break;
        case SensorKind::Dynagage:
            // The step stays 0, so every position gets this same depth, half the xylem radius.
            firstDepth = settings->xylemRadius() * 0.5;
            break;
        case SensorKind::Tdp:
            step = settings->tdpThermocoupleDistance;
            firstDepth = settings->tdpFirstThermocoupleDepth;
            break;
        default:
            break;
        }
    }
    QList<double> depths;
    // Counts down so that position 0 is the deepest. With 3 positions, a step of 1 cm and a first
    // depth of 0.5 cm the list is 2.5, 1.5, 0.5. Without settings, or for a kind not handled
    // above, the depths are all 0.
    for (int p = 0; p < numPositions; ++p)
        depths.append((numPositions - 1 - p) * step + firstDepth);
    return depths;
}

QStringList DataContainer::positionsStringList() const
{
    QStringList labels;
    for (double depth : positions())
        labels.append(QString::number(depth, 'g', 6) + QLatin1String(" cm"));
    // A single position is both ends at once and gets neither word. Otherwise the first is the
    // inner one, since positions() lists the deepest first.
    if (labels.size() > 1) {
        labels.first() += QLatin1String(" (inner)");
        labels.last() += QLatin1String(" (outer)");
    }
    return labels;
}

DataContainer::Series DataContainer::movingWindow(const Series& source) const
{
    // One row per position even when there is no window to cut to, so callers can index the rows
    // of an empty result.
    Series result(qMax(numPositions, 0));
    Period* period = settings ? settings->periods.current() : nullptr;
    KValuePeriod* window = period ? period->kValuePeriod(settings->kValueDay) : nullptr;
    if (!window)
        return result;
    // The rows the window's days hold, by instant, as its fit takes them, up
    // to the first row past its last day.
    bool past = false;
    Days(m_clock).eachRow(m_dateTimes.constData(), m_dateTimes.size(), [&](int i, const QDate& day) {
        // Once set, this stays set: a later row whose day falls back into the window is still left
        // out. For a window of 3 to 5 May and rows on the 4th, 6th and 5th, just the row of the
        // 4th is kept.
        past = past || day > window->endDate;
        if (past || day < window->beginDate)
            return;
        // The source may have more rows than positions, or fewer, and a row may be shorter than
        // the time line; samples that do not exist are skipped, not padded.
        for (int p = 0; p < numPositions && p < source.size(); ++p)
            if (i < source.at(p).size())
                result[p].append(source.at(p).at(i));
    });
    return result;
}

DataContainer::Series DataContainer::asymmetricDegreesMovingWindow() const
{
    return movingWindow(m_asymmetricDegrees);
}

DataContainer::Series DataContainer::sMinusAMovingWindow() const
{
    return movingWindow(m_sMinusA);
}

DataContainer::Series DataContainer::sOverAMovingWindow() const
{
    return movingWindow(m_sOverA);
}

namespace
{

// Multiplies rows [first, last) of a copy; a multiplier of exactly 1 leaves it untouched.
void scaleRows(DataContainer::Series* series, double multiplier, int first = 0, int last = INT_MAX)
{
    // Writing through the loop below detaches the implicitly shared rows, which copies all their
    // samples. Returning here keeps the copy shared with the store when no conversion is needed.
    if (multiplier == 1.0)
        return;
    for (int row = qMax(first, 0); row < series->size() && row < last; ++row)
        for (double& value : (*series)[row])
            value *= multiplier;
}

// Takes the values by value, so the caller's member is not changed by the scaling.
QVector<double> scaled(QVector<double> values, double multiplier)
{
    if (multiplier != 1.0)
        for (double& value : values)
            value *= multiplier;
    return values;
}

} // namespace

DataContainer::Series DataContainer::fluxDensity() const
{
    Series copy = m_fluxDensity;
    scaleRows(&copy, Preferences::instance()->fluxDensityMultiplier());
    return copy;
}

DataContainer::Series DataContainer::rawVelocities() const
{
    Series copy = m_rawVelocities;
    scaleRows(&copy, Preferences::instance()->velocityMultiplier());
    return copy;
}

DataContainer::Series DataContainer::correctedVelocities() const
{
    Series copy = m_correctedVelocities;
    scaleRows(&copy, Preferences::instance()->velocityMultiplier());
    return copy;
}

DataContainer::Series DataContainer::flowRate() const
{
    Series copy = m_flowRate;
    // Rows up to "Total+" are rates, the rows after them volumes.
    const int firstVolumeRow = numPositions + 3;
    // With 4 positions, rows 0 to 3 are the positions and 4 to 6 the three totals, all rates;
    // volumes start at row 7. The two ranges meet at that row without overlapping, so no row is
    // scaled twice.
    scaleRows(&copy, Preferences::instance()->flowRateMultiplier(), 0, firstVolumeRow);
    scaleRows(&copy, Preferences::instance()->volumeMultiplier(), firstVolumeRow);
    return copy;
}

QVector<double> DataContainer::flowRateDaily() const
{
    // A daily total is a volume, so it takes the volume multiplier and not the flow-rate one.
    return scaled(m_flowRateDaily, Preferences::instance()->volumeMultiplier());
}

QVector<double> DataContainer::flowRateDailyPlus() const
{
    return scaled(m_flowRateDailyPlus, Preferences::instance()->volumeMultiplier());
}
