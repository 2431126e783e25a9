/*
 * Connects the form's fields to six page objects and shows the tabs that fit the current sensor.
 * Binding a new pair stores both pointers, fills the two common pages, rearranges the tabs and
 * then fills the page of the sensor kind. Edits travel the other way: a field's signal reaches a
 * slot here, which forwards it to the page that handles it. The held settings decide which sensor
 * tab is shown and which page gets the signals that two pages share.
 */
#include "SettingsDockWidget.h"

#include "Settings.h"
#include "SettingsDataPage.h"
#include "SettingsDynagagePage.h"
#include "SettingsHfdPage.h"
#include "SettingsHrmPage.h"
#include "SettingsTdpPage.h"
#include "SettingsWoodPage.h"

#include <QComboBox>
#include <QLayout>

// The pages are constructed before setupUi() creates the widgets, so a page's constructor must not
// touch its fields. makeConnections() comes last because it reads the widget pointers. The given
// pair is only stored here; the fields show it after updateGui() or setSettingsAndData().
SettingsDockWidget::SettingsDockWidget(QWidget* parent, Settings* settings, DataContainer* data)
    : QDockWidget(parent), settings(settings), data(data), dataPage(new SettingsDataPage(this)),
      woodPage(new SettingsWoodPage(this)), hfdPage(new SettingsHfdPage(this)),
      hrmPage(new SettingsHrmPage(this)), dynagagePage(new SettingsDynagagePage(this)),
      tdpPage(new SettingsTdpPage(this))
{
    setupUi(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // The wood page's choices are read whole: a narrow window scrolls the page
    // rather than cutting "Fixed for entire dataset".
    for (QComboBox* choice : {m_dimensionsTypeComboBox, m_beyondLastThermistorComboBox})
        choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    makeConnections();
}

// Defined in this file because deleting the unique_ptr members needs the complete page classes,
// which the header only declares. The pages are deleted after this body has run.
SettingsDockWidget::~SettingsDockWidget()
{
    // Pages out of the tab widget would outlive it: give every page back to
    // it, so each goes exactly once with the window.
    m_tabWidget->clear();
    m_tabWidget->addTab(m_dataSettings, tr("Data"));
    m_tabWidget->addTab(m_woodProperties, tr("Wood properties"));
    for (QWidget* page :
         {m_hfdSensorProperties, m_hrmSensorProperties, m_dynagageSensorProperties, m_tdpSensorProperties})
        m_tabWidget->addTab(page, tr("Sensor properties"));
}

// Must run after setupUi() and only once, since a second run would connect each field twice and
// run its handler twice per edit. The textChanged, toggled and valueChanged rows also react to
// values set by code, so a page that fills such a field has to block its signals or have the
// handler compare the new value with the stored one.
void SettingsDockWidget::makeConnections()
{
    // Signals and slots are kept as strings so that one table can hold different signatures. They
    // are matched at run time: a misspelt name still compiles, but gives a warning and no
    // connection. A slot may take fewer arguments than its signal, as dimensionsTypeActivated()
    // does with activated(int).
    struct Connection {
        QObject* sender;
        const char* signal;
        const char* slot;
    };
    // Line edits report when editing ends, combo boxes a choice by the user
    // only: filling the fields from a sensor runs no handler.
    const Connection connections[] = {
        {m_treeSpeciesLineEdit, SIGNAL(editingFinished()), SLOT(treeSpeciesEditingFinished())},
        {m_treeIdentifierLineEdit, SIGNAL(editingFinished()), SLOT(treeIdentifierEditingFinished())},
        {m_descriptionTextEdit, SIGNAL(textChanged()), SLOT(descriptionTextChanged())},
        {m_dimensionsTypeComboBox, SIGNAL(activated(int)), SLOT(dimensionsTypeActivated())},
        {m_stemCircumferenceLineEdit, SIGNAL(editingFinished()), SLOT(stemCircumferenceEditingFinished())},
        {m_stemDiameterLineEdit, SIGNAL(editingFinished()), SLOT(stemDiameterEditingFinished())},
        {m_barkThicknessLineEdit, SIGNAL(editingFinished()), SLOT(barkThicknessEditingFinished())},
        {m_xylemRadiusLineEdit, SIGNAL(editingFinished()), SLOT(xylemRadiusEditingFinished())},
        {m_sapWoodDepthLineEdit, SIGNAL(editingFinished()), SLOT(sapWoodDepthEditingFinished())},
        {m_beyondLastThermistorComboBox, SIGNAL(activated(int)), SLOT(beyondLastThermistorActivated())},
        {m_thermalDiffusivityLineEdit, SIGNAL(editingFinished()), SLOT(thermalDiffusivityEditingFinished())},
        {m_thermalDiffusivityAdvancedCheckBox, SIGNAL(toggled(bool)),
         SLOT(thermalDiffusivityAdvancedToggled())},
        {m_sapWoodFreshWeightLineEdit, SIGNAL(editingFinished()), SLOT(sapWoodFreshWeightEditingFinished())},
        {m_sapWoodDryWeightLineEdit, SIGNAL(editingFinished()), SLOT(sapWoodDryWeightEditingFinished())},
        {m_sapWoodFreshVolumeLineEdit, SIGNAL(editingFinished()), SLOT(sapWoodFreshVolumeEditingFinished())},
        {m_dynagageKstLineEdit, SIGNAL(editingFinished()), SLOT(dynagageKstEditingFinished())},
        {m_thermocoupleDistanceLineEdit, SIGNAL(editingFinished()),
         SLOT(thermocoupleDistanceEditingFinished())},
        {m_firstThermocoupleDepthLineEdit, SIGNAL(editingFinished()),
         SLOT(firstThermocoupleDepthEditingFinished())},
        {m_axialDistanceLineEdit, SIGNAL(editingFinished()), SLOT(axialDistanceEditingFinished())},
        {m_tangentialDistanceLineEdit, SIGNAL(editingFinished()), SLOT(tangentialDistanceEditingFinished())},
        {m_thermocoupleDistanceHrmLineEdit, SIGNAL(editingFinished()),
         SLOT(thermocoupleDistanceEditingFinished())},
        {m_firstThermocoupleDepthHrmLineEdit, SIGNAL(editingFinished()),
         SLOT(firstThermocoupleDepthEditingFinished())},
        {m_probeSpacingComboBox, SIGNAL(activated(int)), SLOT(probeSpacingActivated())},
        {m_woundDiameterComboBox, SIGNAL(activated(int)), SLOT(woundDiameterActivated())},
        {m_prePulseTemperatureComboBox, SIGNAL(activated(int)), SLOT(prePulseTemperatureActivated())},
        {m_hrmAlgorithmComboBox, SIGNAL(activated(int)), SLOT(hrmAlgorithmActivated())},
        {m_hrmXLowerThresholdLineEdit, SIGNAL(editingFinished()), SLOT(hrmXLowerThresholdEditingFinished())},
        {m_hrmXUpperThresholdLineEdit, SIGNAL(editingFinished()), SLOT(hrmXUpperThresholdEditingFinished())},
        {m_tMaxLowerThresholdLineEdit, SIGNAL(editingFinished()), SLOT(tMaxLowerThresholdEditingFinished())},
        {m_tMaxUpperThresholdLineEdit, SIGNAL(editingFinished()), SLOT(tMaxUpperThresholdEditingFinished())},
        {m_dynagageRLineEdit, SIGNAL(editingFinished()), SLOT(dynagageREditingFinished())},
        {m_dynagageDxLineEdit, SIGNAL(editingFinished()), SLOT(dynagageDxEditingFinished())},
        {m_dynagageKshLineEdit, SIGNAL(editingFinished()), SLOT(dynagageKshInitialEditingFinished())},
        {m_dynagageKshFixedCheckBox, SIGNAL(clicked()), SLOT(dynagageKshFixedClicked())},
        {m_dynagageKshIntervalStartDoubleSpinBox, SIGNAL(valueChanged(double)),
         SLOT(dynagageKshStartValueChanged(double))},
        {m_dynagageKshIntervalStopDoubleSpinBox, SIGNAL(valueChanged(double)),
         SLOT(dynagageKshStopValueChanged(double))},
        {m_dynagageMinimalFlowPercentageDoubleSpinBox, SIGNAL(valueChanged(double)),
         SLOT(dynagageMinimalFlowPercentageValueChanged(double))},
        {m_dynagageLowFlowCheckBox, SIGNAL(clicked()), SLOT(dynagageLowFlowClicked())},
        {m_dynagageLowFlowDtThresholdLineEdit, SIGNAL(editingFinished()),
         SLOT(dynagageLowFlowDtThresholdEditingFinished())},
        {m_dynagageLowFlowPinPercentageLineEdit, SIGNAL(editingFinished()),
         SLOT(dynagageLowFlowPinPercentageEditingFinished())},
        {m_tdpFirstThermocoupleDepthLineEdit, SIGNAL(editingFinished()),
         SLOT(tdpFirstThermocoupleDepthEditingFinished())},
        {m_tdpThermocoupleDistanceLineEdit, SIGNAL(editingFinished()),
         SLOT(tdpThermocoupleDistanceEditingFinished())},
        {m_tdpScalingCoefficientLineEdit, SIGNAL(editingFinished()),
         SLOT(tdpScalingCoefficientEditingFinished())},
        {m_tdpPowerCoefficientLineEdit, SIGNAL(editingFinished()),
         SLOT(tdpPowerCoefficientEditingFinished())},
        {m_tdpDeltaTMaxPositionComboBox, SIGNAL(activated(int)), SLOT(tdpDeltaTMaxPositionActived(int))},
        {m_tdpDeltaTMaxTypeComboBox, SIGNAL(activated(int)), SLOT(tdpDeltaTMaxTypeActived(int))},
        {m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox, SIGNAL(valueChanged(double)),
         SLOT(tdpDeltaTMaxDailyMaximumStartHourChanged(double))},
        {m_tdpDeltaTMaxManualValueLineEdit, SIGNAL(editingFinished()),
         SLOT(tdpDeltaTMaxManualValueEditingFinished())},
    };
    for (const Connection& c : connections) {
        // The event filter below is installed during the turn of the m_sapWoodFreshVolumeLineEdit
        // row. Removing that row from the table would therefore also end the dropping of items on
        // the stem-diameter field.
        connect(c.sender, c.signal, this, c.slot);
        // The stem-diameter series is set by dropping an item of the Files window on its field.
        if (c.sender == m_sapWoodFreshVolumeLineEdit)
            m_stemDiameterFromFileLineEdit->installEventFilter(this);
    }
}

void SettingsDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    // The pointers are replaced together or not at all, so settings and data never come from two
    // different sensors.
    if (!newSettings || !newData)
        return;
    settings = newSettings;
    data = newData;
    updateGui();
}

void SettingsDockWidget::arrangeTabs(int sensorKind)
{
    // Read before clear(), after which the tab widget has no current index.
    const int current = m_tabWidget->currentIndex();
    // Removes the tabs but deletes no page, so the same page widgets can be added again below.
    m_tabWidget->clear();
    m_tabWidget->addTab(m_dataSettings, tr("Data"));
    m_tabWidget->addTab(m_woodProperties, tr("Wood properties"));
    // Stays null for a kind without a page of its own, which leaves just the two common tabs.
    QWidget* sensorPage = nullptr;
    switch (sensorKind) {
    case SensorKind::Hfd:
        sensorPage = m_hfdSensorProperties;
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        sensorPage = m_hrmSensorProperties;
        break;
    case SensorKind::Dynagage:
        sensorPage = m_dynagageSensorProperties;
        break;
    case SensorKind::Tdp:
        sensorPage = m_tdpSensorProperties;
        break;
    default:
        break;
    }
    if (sensorPage)
        m_tabWidget->addTab(sensorPage, tr("Sensor properties"));
    // The tab is kept by position, not by page: index 2 stays 2 from an HFD to a TDP sensor,
    // though the page differs. If the new kind has only two tabs, 2 is out of range and the first
    // tab is chosen. The same happens after clear(), when the old index is -1.
    m_tabWidget->setCurrentIndex(current >= 0 && current < m_tabWidget->count() ? current : 0);
}

// Needs valid settings, as the kind is read from them without a check. Only the sensor page of the
// current kind is filled; the others keep their last contents, which do not show because
// arrangeTabs() has left their tabs out.
void SettingsDockWidget::updateGui()
{
    dataPage->fill();
    woodPage->fill();
    const int kind = settings->sensorKind;
    arrangeTabs(kind);
    switch (kind) {
    case SensorKind::Hfd:
        hfdPage->fill();
        break;
    case SensorKind::HrmVelocities:
    // Both HRM kinds share one page, here as in arrangeTabs(); a new kind has to be added to both
    // switches.
    case SensorKind::HrmRawTemperatures:
        hrmPage->fill();
        break;
    case SensorKind::Dynagage:
        dynagagePage->fill();
        break;
    case SensorKind::Tdp:
        tdpPage->fill();
        break;
    default:
        break;
    }
}

void SettingsDockWidget::clear()
{
    dataPage->clear();
    woodPage->clear();
    // Every sensor page is emptied, not just the one in use, because finding out the kind would
    // mean reading the held settings.
    hfdPage->clear();
    hrmPage->clear();
    dynagagePage->clear();
    tdpPage->clear();
    m_tabWidget->clear();
}

bool SettingsDockWidget::eventFilter(QObject* object, QEvent* event)
{
    // Returning true keeps the event from the line edit, so an event the wood page has handled
    // gets no default treatment. Events it declines, and those of other objects, take the usual
    // way.
    if (object == m_stemDiameterFromFileLineEdit && woodPage->stemDiameterFromFileEvent(event))
        return true;
    return QDockWidget::eventFilter(object, event);
}

// Each field's handler lives on its page.
void SettingsDockWidget::treeSpeciesEditingFinished()
{
    dataPage->treeSpeciesEditingFinished();
}
void SettingsDockWidget::treeIdentifierEditingFinished()
{
    dataPage->treeIdentifierEditingFinished();
}
// Runs at each change of the text, not at the end of editing, so every keystroke in the
// description is stored and requests a save.
void SettingsDockWidget::descriptionTextChanged()
{
    dataPage->descriptionTextChanged();
}

// activated(int) is sent for a choice by the user even if the same entry is picked again, so an
// unchanged choice can arrive here. The index is dropped on the way.
void SettingsDockWidget::dimensionsTypeActivated()
{
    woodPage->dimensionsTypeActivated();
}
void SettingsDockWidget::stemCircumferenceEditingFinished()
{
    woodPage->stemCircumferenceEditingFinished();
}
void SettingsDockWidget::stemDiameterEditingFinished()
{
    woodPage->stemDiameterEditingFinished();
}
void SettingsDockWidget::barkThicknessEditingFinished()
{
    woodPage->barkThicknessEditingFinished();
}
void SettingsDockWidget::xylemRadiusEditingFinished()
{
    woodPage->xylemRadiusEditingFinished();
}
void SettingsDockWidget::sapWoodDepthEditingFinished()
{
    woodPage->sapWoodDepthEditingFinished();
}
void SettingsDockWidget::beyondLastThermistorActivated()
{
    woodPage->beyondLastThermistorActivated();
}
void SettingsDockWidget::thermalDiffusivityEditingFinished()
{
    woodPage->thermalDiffusivityEditingFinished();
}
// Connected to toggled, which setChecked() also emits when the state changes, unlike the clicked
// signal used for the Dynagage check boxes.
void SettingsDockWidget::thermalDiffusivityAdvancedToggled()
{
    woodPage->thermalDiffusivityAdvancedToggled();
}
void SettingsDockWidget::sapWoodFreshWeightEditingFinished()
{
    woodPage->sapWoodFreshWeightEditingFinished();
}
void SettingsDockWidget::sapWoodDryWeightEditingFinished()
{
    woodPage->sapWoodDryWeightEditingFinished();
}
void SettingsDockWidget::sapWoodFreshVolumeEditingFinished()
{
    woodPage->sapWoodFreshVolumeEditingFinished();
}
// Goes to the wood page despite its name; the Dynagage page has no part in this value.
void SettingsDockWidget::dynagageKstEditingFinished()
{
    woodPage->dynagageKstEditingFinished();
}

// Two line edits, one for each page, are connected to this slot, and the sender is not looked at.
// An edit in m_thermocoupleDistanceHrmLineEdit with kind HrmRawTemperatures takes the else branch
// to the HRM page. Any kind other than Hfd goes there too.
void SettingsDockWidget::thermocoupleDistanceEditingFinished()
{
    if (settings->sensorKind == SensorKind::Hfd)
        hfdPage->thermocoupleDistanceEditingFinished();
    else
        hrmPage->thermocoupleDistanceEditingFinished();
}

// Chooses the page by kind in the same way as the thermocouple distance; the two slots have to
// stay in step.
void SettingsDockWidget::firstThermocoupleDepthEditingFinished()
{
    if (settings->sensorKind == SensorKind::Hfd)
        hfdPage->firstThermocoupleDepthEditingFinished();
    else
        hrmPage->firstThermocoupleDepthEditingFinished();
}

// This field and the tangential distance have a single line edit each, so no check of the kind is
// needed.
void SettingsDockWidget::axialDistanceEditingFinished()
{
    hfdPage->axialDistanceEditingFinished();
}
void SettingsDockWidget::tangentialDistanceEditingFinished()
{
    hfdPage->tangentialDistanceEditingFinished();
}

void SettingsDockWidget::probeSpacingActivated()
{
    hrmPage->probeSpacingActivated();
}
void SettingsDockWidget::woundDiameterActivated()
{
    hrmPage->woundDiameterActivated();
}
void SettingsDockWidget::prePulseTemperatureActivated()
{
    hrmPage->prePulseTemperatureActivated();
}
void SettingsDockWidget::hrmAlgorithmActivated()
{
    hrmPage->hrmAlgorithmActivated();
}
void SettingsDockWidget::hrmXLowerThresholdEditingFinished()
{
    hrmPage->hrmXLowerThresholdEditingFinished();
}
void SettingsDockWidget::hrmXUpperThresholdEditingFinished()
{
    hrmPage->hrmXUpperThresholdEditingFinished();
}
void SettingsDockWidget::tMaxLowerThresholdEditingFinished()
{
    hrmPage->tMaxLowerThresholdEditingFinished();
}
void SettingsDockWidget::tMaxUpperThresholdEditingFinished()
{
    hrmPage->tMaxUpperThresholdEditingFinished();
}

void SettingsDockWidget::dynagageREditingFinished()
{
    dynagagePage->dynagageREditingFinished();
}
void SettingsDockWidget::dynagageDxEditingFinished()
{
    dynagagePage->dynagageDxEditingFinished();
}
void SettingsDockWidget::dynagageKshInitialEditingFinished()
{
    dynagagePage->dynagageKshInitialEditingFinished();
}
// clicked comes from the user only, so the page can set the box with setChecked() without getting
// here.
void SettingsDockWidget::dynagageKshFixedClicked()
{
    dynagagePage->dynagageKshFixedClicked();
}
// Also reached when code changes the box, which the page's fill() relies on. The value is the one
// the box holds after rounding and limiting to its range.
void SettingsDockWidget::dynagageKshStartValueChanged(double value)
{
    dynagagePage->dynagageKshStartValueChanged(value);
}
void SettingsDockWidget::dynagageKshStopValueChanged(double value)
{
    dynagagePage->dynagageKshStopValueChanged(value);
}
void SettingsDockWidget::dynagageMinimalFlowPercentageValueChanged(double value)
{
    dynagagePage->dynagageMinimalFlowPercentageValueChanged(value);
}
void SettingsDockWidget::dynagageLowFlowClicked()
{
    dynagagePage->dynagageLowFlowClicked();
}
void SettingsDockWidget::dynagageLowFlowDtThresholdEditingFinished()
{
    dynagagePage->dynagageLowFlowDtThresholdEditingFinished();
}
void SettingsDockWidget::dynagageLowFlowPinPercentageEditingFinished()
{
    dynagagePage->dynagageLowFlowPinPercentageEditingFinished();
}

// TDP has its own slots for depth and distance. Through the shared ones above, its edits would end
// up on the HRM page.
void SettingsDockWidget::tdpFirstThermocoupleDepthEditingFinished()
{
    tdpPage->tdpFirstThermocoupleDepthEditingFinished();
}
void SettingsDockWidget::tdpThermocoupleDistanceEditingFinished()
{
    tdpPage->tdpThermocoupleDistanceEditingFinished();
}
void SettingsDockWidget::tdpScalingCoefficientEditingFinished()
{
    tdpPage->tdpScalingCoefficientEditingFinished();
}
void SettingsDockWidget::tdpPowerCoefficientEditingFinished()
{
    tdpPage->tdpPowerCoefficientEditingFinished();
}
// Here the index of the chosen entry is passed on, unlike the wood and HRM combo boxes, whose
// handlers take no argument.
void SettingsDockWidget::tdpDeltaTMaxPositionActived(int index)
{
    tdpPage->tdpDeltaTMaxPositionActived(index);
}
void SettingsDockWidget::tdpDeltaTMaxTypeActived(int index)
{
    tdpPage->tdpDeltaTMaxTypeActived(index);
}
// The parameter stays, unnamed, because the connection table names this slot with a double; the
// page's handler is called without the value.
void SettingsDockWidget::tdpDeltaTMaxDailyMaximumStartHourChanged(double)
{
    tdpPage->tdpDeltaTMaxDailyMaximumStartHourChanged();
}
void SettingsDockWidget::tdpDeltaTMaxManualValueEditingFinished()
{
    tdpPage->tdpDeltaTMaxManualValueEditingFinished();
}
