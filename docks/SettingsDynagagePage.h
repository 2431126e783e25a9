#pragma once

#include "SettingsPage.h"

// The "Sensor properties" page of a Dynagage stem heat-balance gauge: heater,
// thermocouples, the Ksh and its interval, the minimum flow and the low-flow
// detection.
class SettingsDynagagePage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void dynagageREditingFinished();
    void dynagageDxEditingFinished();
    void dynagageKshInitialEditingFinished();
    void dynagageKshFixedClicked();
    void dynagageKshStartValueChanged(double value);
    void dynagageKshStopValueChanged(double value);
    void dynagageMinimalFlowPercentageValueChanged(double value);
    void dynagageLowFlowClicked();
    void dynagageLowFlowDtThresholdEditingFinished();
    void dynagageLowFlowPinPercentageEditingFinished();

private:
    void showKshInterval(bool visible);
    // Shows or hides the threshold rows and writes their values, quietly.
    void showLowFlowRows(bool visible);
    void takeSpinValue(double value, double* member);
};
