#pragma once

#include "SettingsPage.h"

// The "Sensor properties" page of a heat field deformation sensor: needle
// distances and the thermistor positions.
class SettingsHfdPage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void axialDistanceEditingFinished();
    void tangentialDistanceEditingFinished();
    void thermocoupleDistanceEditingFinished();
    void firstThermocoupleDepthEditingFinished();
};
