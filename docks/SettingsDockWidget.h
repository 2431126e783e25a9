#pragma once

#include <QDockWidget>

class DataContainer;
class Settings;

// The Settings window: the data, wood and sensor properties of the current
// sensor. Each edit changes the settings in place and reports, in this order,
// the calculation stage it makes stale, the views to refresh and saveRequired.
class SettingsDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    SettingsDockWidget(QWidget* parent, Settings* settings, DataContainer* data);

    void setSettingsAndData(Settings* settings, DataContainer* data);
    void clear();

signals:
    void recalculateFromCalculations();
    void recalculateFromRawVelocity();
    void recalculateFromFluxDensityOrVelocity();
    void recalculateFromFlowRate();
    void updateSignalsGuiRequired();
    void updateKValuesGuiRequired();
    void updateKValuesVisualizeGuiRequired();
    void updateCalculationsGuiRequired();
    void updateFluxDensityGuiRequired();
    void updateFluxDensity3DGuiRequired();
    void updateFlowRateGuiRequired();
    void updateFlowRate3DGuiRequired();
    void updateVisualizeQuickViewRequired();
    void updateVisualizeRequired();
    void updateContextGuiRequired();
    void updateFilesGuiPositionsRequired();
    void saveRequired();

private:
    Settings* settings;
    DataContainer* data;
};
