/*
 * Derives sapwood properties from a weighed sample and looks up the wound coefficient. The
 * functions hold no state; what one of them calculates reaches the others only through the
 * Settings that diffusivityInUse() writes to.
 */
#include "WoodProperties.h"

#include "Settings.h"

double WoodProperties::thermalDiffusivity(double freshWeight, double dryWeight, double freshVolume)
{
    const double fw = freshWeight / 1000.0;   // kg
    const double dw = dryWeight / 1000.0;     // kg
    const double v = freshVolume / 1000000.0; // m3
    const double basicDensity = dw / v;
    const double density = fw / v;
    const double moisture = (fw - dw) / dw;
    const double gravity = basicDensity / 1000.0;
    const double voidFraction = 1.0 - basicDensity * (0.6536 + moisture) / 1000.0;
    const double dryConductivity = 0.04182 * (21.0 - 20.0 * voidFraction);
    const double conductivity = 0.5984 * gravity * moisture + dryConductivity * (1.0 - gravity * moisture);
    const double specificHeat = (dw * 1200.0 + 4182.0 * (fw - dw)) / fw;
    return conductivity * 10000.0 / (density * specificHeat); // m2/s to cm2/s
}

double WoodProperties::diffusivityInUse(Settings* settings)
{
    if (!settings->thermalDiffusivityAdvanced)
        return settings->thermalDiffusivity;
    // Asking for the value also updates the settings, and the sample is worked out anew on each
    // call, so changed weights take effect at once. With an entered diffusivity the calculated one
    // keeps its earlier value.
    settings->calculatedThermalDiffusivity = thermalDiffusivity(
        settings->sapWoodFreshWeight, settings->sapWoodDryWeight, settings->sapWoodFreshVolume);
    return settings->calculatedThermalDiffusivity;
}

double WoodProperties::sapVelocityFactor(double freshWeight, double dryWeight, double freshVolume)
{
    const double dw = dryWeight / 1000.0;
    const double fw = freshWeight / 1000.0;
    const double v = freshVolume / 1000000.0;
    const double basicDensity = dw / v;
    const double moisture = (fw - dw) / dw;
    return basicDensity * (moisture * 4182.0 + 1200.0) / 4182000.0;
}

double WoodProperties::woundCorrectionFactor(double probeSpacing, double woundDiameter)
{
    struct Row {
        double diameter, spacing05, spacing06;
    };
    static const Row table[] = {
        {0.17, 1.7283, 1.7023}, {0.18, 1.7853, 1.7585}, {0.19, 1.8568, 1.8265}, {0.20, 1.9216, 1.8905},
        {0.21, 1.9891, 1.9572}, {0.22, 2.0594, 2.0267}, {0.23, 2.1326, 2.0991}, {0.24, 2.1825, 2.1482},
        {0.25, 2.2586, 2.2234}, {0.26, 2.3176, 2.2817}, {0.27, 2.3978, 2.3609}, {0.28, 2.4813, 2.4467},
        {0.29, 2.5497, 2.5109}, {0.30, 2.6383, 2.5985},
    };
    // The keys are the values the Settings window stores for its choices.
    if (probeSpacing != 0.5 && probeSpacing != 0.6)
        return 0.0;
    // Diameters match by exact equality, so the caller must pass the same double as the literal:
    // 0.30 finds its row, a computed 0.1 + 0.2 does not.
    for (const Row& row : table)
        if (row.diameter == woundDiameter)
            return probeSpacing == 0.5 ? row.spacing05 : row.spacing06;
    return 0.0;
}
