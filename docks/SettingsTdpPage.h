#pragma once

#include "SettingsPage.h"

class TdpDeltaTMax;

// The "Sensor properties" page of thermal dissipation probes: thermocouple
// positions, the Granier coefficients and how dTmax is found for each
// position.
class SettingsTdpPage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void tdpFirstThermocoupleDepthEditingFinished();
    void tdpThermocoupleDistanceEditingFinished();
    void tdpScalingCoefficientEditingFinished();
    void tdpPowerCoefficientEditingFinished();
    void tdpDeltaTMaxPositionActived(int index);
    void tdpDeltaTMaxTypeActived(int index);
    void tdpDeltaTMaxDailyMaximumStartHourChanged();
    void tdpDeltaTMaxManualValueEditingFinished();

private:
    // The dTmax setting of the position chosen in the position list; null
    // when none is chosen or the sensor has no setting for it.
    TdpDeltaTMax* chosenDeltaTMax() const;
    void fillPositions();
    void takePositionValue(QLineEdit* edit, double* member, const char* text);
};
