#pragma once

class Settings;

// Thermal and heat-pulse properties of the sapwood that several stages share:
// the diffusivity from a sapwood sample (Burgess et al. 2001), the factor from
// heat-pulse velocity to sap velocity, and the wound correction of the heat
// ratio method.
class WoodProperties
{
public:
    // Thermal diffusivity (cm2/s) of fresh sapwood from a sample's fresh and
    // dry weight (g) and fresh volume (cm3).
    static double thermalDiffusivity(double freshWeight, double dryWeight, double freshVolume);
    // The diffusivity a stage uses: the sample's, recorded in the settings as
    // the calculated diffusivity, when the settings ask for it; else the entered one.
    static double diffusivityInUse(Settings* settings);
    // rho_b (c_w + mc c_s) / (rho_s c_s): heat-pulse velocity to sap velocity.
    static double sapVelocityFactor(double freshWeight, double dryWeight, double freshVolume);
    // Wound correction coefficient B for a probe spacing of 0.5 or 0.6 cm and a
    // wound diameter of 0.17 to 0.30 cm; 0 for anything else.
    static double woundCorrectionFactor(double probeSpacing, double woundDiameter);
};
