#pragma once

class SettingsDockWidget;

// The requests a stored edit of the Settings window sends, as named lists:
// first the calculation stage the edit makes stale, then the views to redraw,
// the quick view and the Visualise page, and saveRequired last. Every handler
// sends one of these lists, so the order lives in one place.
namespace SettingsRequests
{
enum List {
    SaveOnly,
    Dimensions,   // dimensions type and stem-diameter series
    Geometry,     // circumference, diameter, bark thickness, xylem radius
    Sapwood,      // sapwood depth
    FlowProfile,  // beyond last thermistor
    Thermal,      // diffusivity, sapwood sample, wound diameter, TDP coefficients
    Dynagage,     // Kst and the Dynagage page
    FluxGeometry, // HFD axial and tangential distance
    RawVelocity,  // HRM pre-pulse, algorithm and thresholds
    ProbeSpacing,
    Positions,    // thermistor distance and first depth of HFD and HRM
    TdpPositions, // TDP thermocouple distance and first depth
    DeltaTMax,
};

// Emits the list's signals of `window` in order; `sensorKind` chooses the
// stage where the list depends on it.
void emitList(SettingsDockWidget* window, List list, int sensorKind);
} // namespace SettingsRequests
