#pragma once

#include "SettingsPage.h"

// The "Sensor properties" page of both heat ratio method kinds: probe
// geometry and wound, and for raw temperatures the pre-pulse reference, the
// heat-pulse velocity algorithm and its thresholds.
class SettingsHrmPage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void thermocoupleDistanceEditingFinished();
    void firstThermocoupleDepthEditingFinished();
    void probeSpacingActivated();
    void woundDiameterActivated();
    void prePulseTemperatureActivated();
    void hrmAlgorithmActivated();
    void hrmXLowerThresholdEditingFinished();
    void hrmXUpperThresholdEditingFinished();
    void tMaxLowerThresholdEditingFinished();
    void tMaxUpperThresholdEditingFinished();
};
