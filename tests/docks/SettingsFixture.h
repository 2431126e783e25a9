#pragma once

#include "DataContainer.h"
#include "Settings.h"

// One sap-flow sensor of a kind, without data: its settings and a container
// with `positions` positions, as the Settings window borrows them.
struct SettingsFixture {
    explicit SettingsFixture(int kind, int positions = 3)
    {
        settings.sensorKind = kind;
        settings.sensorName = "Sensor 1 (SN-1)";
        data.settings = &settings;
        data.numPositions = positions;
        if (kind == SensorKind::Tdp)
            for (int p = 0; p < positions; ++p)
                settings.tdpDeltaTMaxList.append(TdpDeltaTMax());
    }

    Settings settings;
    DataContainer data;
};
