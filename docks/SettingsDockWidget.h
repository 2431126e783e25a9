#pragma once

#include "ui_SettingsDockWidget.h"

#include <QDockWidget>

#include <memory>

class DataContainer;
class Settings;
class SettingsDataPage;
class SettingsDynagagePage;
class SettingsHfdPage;
class SettingsHrmPage;
class SettingsTdpPage;
class SettingsWoodPage;

// The Settings window: the data, wood and sensor properties of the current
// sensor. Each edit changes the settings in place and reports, in this order,
// the calculation stage it makes stale, the views to refresh and saveRequired.
//
// This class is what the main window sees: it binds a sensor, empties itself,
// and forwards each field's signal to the page that owns the field. The form
// is public so that the pages reach their fields.
class SettingsDockWidget : public QDockWidget, public Ui::SettingsDockWidget
{
    Q_OBJECT

public:
    SettingsDockWidget(QWidget* parent, Settings* settings, DataContainer* data);
    ~SettingsDockWidget() override;

    // Shows the sensor's pair; a null pointer leaves the window as it is.
    void setSettingsAndData(Settings* settings, DataContainer* data);
    Settings* currentSettings() const { return settings; }
    // Writes the held sensor into the fields; no handler runs, except a
    // Dynagage or dTmax hour box that must round or clamp the stored value.
    void updateGui();
    // Empties every page and removes the tabs. Reads nothing through the held
    // pointers, which may point to a sensor already removed.
    void clear();

    bool eventFilter(QObject* object, QEvent* event) override;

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

private slots:
    void treeSpeciesEditingFinished();
    void treeIdentifierEditingFinished();
    void descriptionTextChanged();

    void dimensionsTypeActivated();
    void stemCircumferenceEditingFinished();
    void stemDiameterEditingFinished();
    void barkThicknessEditingFinished();
    void xylemRadiusEditingFinished();
    void sapWoodDepthEditingFinished();
    void beyondLastThermistorActivated();
    void thermalDiffusivityEditingFinished();
    void thermalDiffusivityAdvancedToggled();
    void sapWoodFreshWeightEditingFinished();
    void sapWoodDryWeightEditingFinished();
    void sapWoodFreshVolumeEditingFinished();
    void dynagageKstEditingFinished();

    // Shared by the HFD and the HRM page; the sensor kind picks the field.
    void thermocoupleDistanceEditingFinished();
    void firstThermocoupleDepthEditingFinished();
    void axialDistanceEditingFinished();
    void tangentialDistanceEditingFinished();

    void probeSpacingActivated();
    void woundDiameterActivated();
    void prePulseTemperatureActivated();
    void hrmAlgorithmActivated();
    void hrmXLowerThresholdEditingFinished();
    void hrmXUpperThresholdEditingFinished();
    void tMaxLowerThresholdEditingFinished();
    void tMaxUpperThresholdEditingFinished();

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

    void tdpFirstThermocoupleDepthEditingFinished();
    void tdpThermocoupleDistanceEditingFinished();
    void tdpScalingCoefficientEditingFinished();
    void tdpPowerCoefficientEditingFinished();
    void tdpDeltaTMaxPositionActived(int index);
    void tdpDeltaTMaxTypeActived(int index);
    void tdpDeltaTMaxDailyMaximumStartHourChanged(double value);
    void tdpDeltaTMaxManualValueEditingFinished();

private:
    friend class SettingsPage;

    void makeConnections();
    // The tabs of a sensor kind, keeping the current tab where it still exists.
    void arrangeTabs(int sensorKind);

    // Not owned: the current sensor's pair, or the main window's blank one.
    Settings* settings;
    DataContainer* data;
    // More than zero while an edit's message box is open.
    int promptOpen = 0;

    std::unique_ptr<SettingsDataPage> dataPage;
    std::unique_ptr<SettingsWoodPage> woodPage;
    std::unique_ptr<SettingsHfdPage> hfdPage;
    std::unique_ptr<SettingsHrmPage> hrmPage;
    std::unique_ptr<SettingsDynagagePage> dynagagePage;
    std::unique_ptr<SettingsTdpPage> tdpPage;
};
