// HRM: heat-pulse velocities to sap velocities (wound, diffusivity and wood).
#include "DataContainer.h"
#include "Settings.h"
#include "WoodProperties.h"

#include <limits>

void DataContainer::calculateCorrectedVelocities()
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    const double diffusivity = WoodProperties::diffusivityInUse(settings);
    const double b = WoodProperties::woundCorrectionFactor(settings->probeSpacing, settings->woundDiameter);
    settings->woundCorrectionFactor = b;
    // A sample weight or volume that is not above 0 has no density or water
    // content: the factor is undefined rather than a sign-flipped number.
    const bool soundSample = settings->sapWoodFreshWeight > 0 && settings->sapWoodDryWeight > 0 &&
                             settings->sapWoodFreshVolume > 0;
    const double vs = soundSample ? WoodProperties::sapVelocityFactor(settings->sapWoodFreshWeight,
                                                                      settings->sapWoodDryWeight,
                                                                      settings->sapWoodFreshVolume)
                                  : std::numeric_limits<double>::quiet_NaN();
    settings->vsCorrectionFactor = vs;
    // Velocities from the heat ratio or the peak ratio scale with the
    // diffusivity they assume (0.0025 cm2/s); CHPM and TMAX do not assume it.
    const bool timing =
        settings->sensorKind == SensorKind::HrmRawTemperatures &&
        (settings->hrmAlgorithm == HrmAlgorithm::Chpm || settings->hrmAlgorithm == HrmAlgorithm::TMax);
    const double diffusivityRatio = timing ? 1.0 : diffusivity / 0.0025;
    const double factor = vs * (diffusivityRatio * b);

    const int n = std::max(0, numPositions);
    m_correctedVelocities.resize(n + 1);
    for (int p = 0; p < n; ++p) {
        const QVector<double> raw = p < m_rawVelocities.size() ? m_rawVelocities[p] : QVector<double>();
        QVector<double>& row = m_correctedVelocities[p];
        row.resize(raw.size());
        for (int j = 0; j < raw.size(); ++j)
            row[j] = raw[j] * factor;
    }
    setMeanRow(&m_correctedVelocities, n);
    recalculationRequired = false;
}
