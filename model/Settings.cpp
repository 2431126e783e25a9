/*
 * Sets the defaults of one sensor's settings, frees its filters and answers questions about stem
 * size and the selected K-value. For diameters taken from a file, loadStemDiametersFromFile()
 * fetches the series through lookupSeries(), drops missing entries and derives the xylem radii;
 * the stemDiameter() and xylemRadius() getters then read those vectors. The radii are computed at
 * load time, so a new path or bark thickness takes effect only after another load.
 */
#include "Settings.h"

#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "SeriesLookup.h"

#include <algorithm>
#include <cmath>

namespace
{
// Index where the last xylem-radius interpolation found its pair; the
// stages ask for times in ascending order, so the next search starts there.
int s_xylemRadiusHint = 0;
} // namespace

Settings::Settings()
{
    init();
}

Settings::~Settings()
{
    qDeleteAll(dataFilters);
    qDeleteAll(dataFiltersAsymmetric);
}

// Repeats the initial values of the header, so a changed default has to be changed in both places.
// It leaves sensorKind and kValueDay alone, and also the loaded diameter vectors, which the
// getters without a time ignore while dimensionsType is fixed.
void Settings::init()
{
    currentModuleName = QStringLiteral("rawSignals");
    treeSpecies.clear();
    treeIdentifier.clear();
    projectFileName.clear();
    dataFileName.clear();
    numDates = 0;
    numPositions = 0;
    description = QStringLiteral("Description...");
    periods.init();
    dimensionsType = DimensionsType::FixedForEntireDataset;
    stemCircumference = 6.3;
    fixedStemDiameter = 2.0;
    stemDiameterFromFilePath.clear();
    barkThickness = 0.0;
    fixedXylemRadius = 1.0;
    sapWoodDepth = 1.0;
    beyondLastThermistor = BeyondLastThermistor::LinearDecrease;
    thermalDiffusivity = 0.0025;
    thermalDiffusivityAdvanced = false;
    sapWoodFreshWeight = 1.0;
    sapWoodDryWeight = 0.5;
    sapWoodFreshVolume = 1.0;
    calculatedThermalDiffusivity = 0.0;
    woundCorrectionFactor = 0.0;
    vsCorrectionFactor = 0.0;
    dynagageKst = 0.0;
    sensorName.clear();
    thermocoupleDistance = 1.0;
    firstThermocoupleDepth = 0.5;
    axialDistance = 1.5;
    tangentialDistance = 0.5;
    thermocoupleDistanceHrm = 1.5;
    firstThermocoupleDepthHrm = 0.75;
    probeSpacing = 0.5;
    woundDiameter = 0.18;
    prePulseTemperature = PrePulseTemperatureMethod::SlopeAndIntercept;
    hrmAlgorithm = HrmAlgorithm::Hrm;
    hrmXLowerThreshold = 0.67;
    hrmXUpperThreshold = 0.83;
    tMaxLowerThreshold = 0.5;
    tMaxUpperThreshold = 0.8;
    dynagageR = 0.0;
    dynagageDx = 0.0;
    dynagageKshFixed = false;
    dynagageKshInitial = 0.0;
    dynagageKshStartHour = 4.0;
    dynagageKshStopHour = 5.5;
    dynagageMinimalFlowPercentage = 0.0;
    dynagageLowFlow = false;
    dynagageLowFlowDtThreshold = 0.75;
    dynagageLowFlowPinPercentage = 20.0;
    tdpThermocoupleDistance = 0.5;
    tdpFirstThermocoupleDepth = 0.15;
    tdpScalingCoefficient = 0.0119;
    tdpPowerCoefficient = 1.231;
    tdpDeltaTMaxList.clear();
    symmetric = true;
    // readPlotProperties() finds its target by these same name strings, so they must stay in step
    // with it.
    signalsPlotProperties.name = QStringLiteral("Signals");
    // qDeleteAll() frees the filters but leaves their pointers in the list. Without the clear()
    // after it, the destructor would delete them a second time.
    qDeleteAll(dataFilters);
    dataFilters.clear();
    currentDataFilterRow = 0;
    qDeleteAll(dataFiltersAsymmetric);
    dataFiltersAsymmetric.clear();
    currentDataFilterAsymmetricRow = 0;
    kValuePosition = 0;
    kValuesVisualizePlotProperties.name = QStringLiteral("KValuesVisualize");
    calculationsPlotProperties.name = QStringLiteral("Calculations");
    fluxDensityFormulaSwitchThreshold = 0.0;
    fluxDensityPlotProperties.name = QStringLiteral("FluxDensity");
    radialProfileSpeed = 4;
    fluxDensityXScaleMultiplier = 1.0;
    fluxDensityYScaleMultiplier = 1.0;
    fluxDensityZScaleMultiplier = 1.0;
    fluxDensityXAngle = 45.0;
    fluxDensityYAngle = 0.0;
    fluxDensityZAngle = 15.0;
    fluxDensityZoom = 0.2;
    flowRatePlotProperties.name = QStringLiteral("FlowRate");
    flowRateXScaleMultiplier = 1.0;
    flowRateYScaleMultiplier = 1.0;
    flowRateZScaleMultiplier = 1.0;
    flowRateXAngle = 45.0;
    flowRateYAngle = 0.0;
    flowRateZAngle = 15.0;
    flowRateZoom = 0.2;
}

// Drops the pointers without deleting the filters, because after a copy assignment they still
// belong to the source object. To discard filters this object owns, use init().
void Settings::clearDataFilters()
{
    dataFilters.clear();
    dataFiltersAsymmetric.clear();
}

void Settings::updateSizes()
{
    periods.setNumPositions(numPositions);
}

void Settings::loadStemDiametersFromFile()
{
    if (dimensionsType == DimensionsType::FixedForEntireDataset)
        return;
    stemDiameterDateTimes.clear();
    stemDiameters.clear();
    xylemRadii.clear();
    stemDiameterSeconds.clear();
    const QStringList path = stemDiameterFromFilePath;
    if (lookupSeries(path, &stemDiameterDateTimes, &stemDiameters, &stemDiameterSeconds)) {
        // A diameter the file marks missing is left out, so the diameters on
        // either side are interpolated across it, as if its line were not there.
        int kept = 0;
        // Compacts the vectors in place. kept never exceeds i, so no entry is overwritten before
        // it is read. Diameters 2.0, NaN, 2.4 become 2.0, 2.4: at i = 2 the value goes to index 1,
        // together with its time and seconds.
        for (int i = 0; i < stemDiameters.size(); ++i) {
            if (!std::isfinite(stemDiameters[i]))
                continue;
            stemDiameters[kept] = stemDiameters[i];
            if (i < stemDiameterDateTimes.size())
                stemDiameterDateTimes[kept] = stemDiameterDateTimes[i];
            if (i < stemDiameterSeconds.size())
                stemDiameterSeconds[kept] = stemDiameterSeconds[i];
            ++kept;
        }
        stemDiameters.resize(kept);
        // The smaller of the two sizes is taken so that resize() never pads a shorter vector with
        // default entries.
        stemDiameterDateTimes.resize(std::min(kept, int(stemDiameterDateTimes.size())));
        stemDiameterSeconds.resize(std::min(kept, int(stemDiameterSeconds.size())));
        for (double diameter : qAsConst(stemDiameters))
            xylemRadii.append((diameter - 2.0 * barkThickness) * 0.5);
    } else {
        // A failed lookup may have filled some vectors already. Emptying them makes the getters
        // without a time fall back to the fixed values.
        stemDiameterDateTimes.clear();
        stemDiameters.clear();
        xylemRadii.clear();
        stemDiameterSeconds.clear();
    }
}

double Settings::stemDiameter() const
{
    if (dimensionsType != DimensionsType::FixedForEntireDataset && !stemDiameters.isEmpty())
        return stemDiameters.first();
    return fixedStemDiameter;
}

double Settings::xylemRadius() const
{
    if (dimensionsType != DimensionsType::FixedForEntireDataset && !xylemRadii.isEmpty())
        return xylemRadii.first();
    return fixedXylemRadius;
}

// Interpolates linearly between the two entries around dateTime and holds the first or last radius
// outside the series. It does not look at dimensionsType, and returns 0.0 when there is no usable
// data.
double Settings::xylemRadius(QDateTime dateTime) const
{
    if (stemDiameterDateTimes.isEmpty() || xylemRadii.isEmpty())
        return 0.0;
    if (dateTime <= stemDiameterDateTimes.first())
        return xylemRadii.first();
    if (dateTime >= stemDiameterDateTimes.last())
        return xylemRadii.last();
    const int n = qMin(stemDiameterSeconds.size(), xylemRadii.size());
    if (n < 2)
        return 0.0;
    // The seconds of the series count from its holder's first time stamp,
    // which need not be the series' own first one: measure on that time line.
    const double s = stemDiameterSeconds.first() + double(stemDiameterDateTimes.first().secsTo(dateTime));
    // The hint is shared by all Settings objects and may stem from another series, so it is used
    // only if it lies inside this one and not after s. Otherwise the search starts at 0.
    int start = 0;
    if (s_xylemRadiusHint < n && stemDiameterSeconds.at(s_xylemRadiusHint) <= s)
        start = s_xylemRadiusHint;
    for (int i = start; i < n - 1; ++i) {
        const double s0 = stemDiameterSeconds.at(i);
        const double s1 = stemDiameterSeconds.at(i + 1);
        if (s0 > s)
            return 0.0;
        // Here s0 <= s < s1, so the division cannot be by zero. Example: the series starts at
        // 08:00 with seconds 3600 and 7200 and radii 4.0 and 5.0; 08:15 gives s = 4500 and a
        // radius of 4.0 + 900 * 1.0 / 3600 = 4.25.
        if (s < s1) {
            s_xylemRadiusHint = i;
            return xylemRadii.at(i) + (s - s0) * (xylemRadii.at(i + 1) - xylemRadii.at(i)) / (s1 - s0);
        }
    }
    return 0.0;
}

// Picks the K-value for kValuePosition, from the whole period or from the day kValueDay, depending
// on the period's basis. Callers must expect nullptr, which comes back when there is no current
// period or no entry for that day.
KValue* Settings::currentKValueObject() const
{
    Period* period = periods.current();
    if (!period)
        return nullptr;
    if (period->kValuesBasedOn == KValuesBasis::EntirePeriod)
        return period->kValue(kValuePosition);
    KValuePeriod* day = period->kValuePeriod(kValueDay);
    return day ? day->kValue(kValuePosition) : nullptr;
}
