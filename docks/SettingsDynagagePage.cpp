/*
 * Shows the Dynagage settings and stores edits to them, each change requesting the same Dynagage
 * stage. Number fields go through editNumber(), spin boxes through takeSpinValue(), and the two
 * check boxes also show or hide the rows that depend on them. The check box and spin box handlers
 * compare with the stored value first, so that showing a sensor does not count as an edit unless a
 * box had to alter the value.
 */
#include "SettingsDynagagePage.h"

#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QSignalBlocker>

// Shows or hides the label, both boxes and the unit as one row. The values stay in the boxes while
// hidden.
void SettingsDynagagePage::showKshInterval(bool visible)
{
    setRowVisible({w->m_dynagageKshIntervalLabel, w->m_dynagageKshIntervalStartDoubleSpinBox,
                   w->m_dynagageKshIntervalTillLabel, w->m_dynagageKshIntervalStopDoubleSpinBox,
                   w->m_dynagageKshIntervalHourLabel},
                  visible);
}

// Reads the current settings, so it must not be called when they may be gone. The two numbers are
// written even when the rows get hidden, so the fields match the settings when they next appear.
void SettingsDynagagePage::showLowFlowRows(bool visible)
{
    const Settings* s = settings();
    setRowVisible({w->m_dynagageLowFlowDtThresholdLabel, w->m_dynagageLowFlowDtThresholdLineEdit}, visible);
    {
        const QSignalBlocker blocker(w->m_dynagageLowFlowDtThresholdLineEdit);
        setNumber(w->m_dynagageLowFlowDtThresholdLineEdit, s->dynagageLowFlowDtThreshold);
    }
    setRowVisible({w->m_dynagageLowFlowDtThresholdUnitLabel, w->m_dynagageLowFlowPinPercentageLabel,
                   w->m_dynagageLowFlowPinPercentageLineEdit},
                  visible);
    {
        const QSignalBlocker blocker(w->m_dynagageLowFlowPinPercentageLineEdit);
        setNumber(w->m_dynagageLowFlowPinPercentageLineEdit, s->dynagageLowFlowPinPercentage);
    }
    w->m_dynagageLowFlowPinPercentageUnitLabel->setVisible(visible);
}

void SettingsDynagagePage::fill()
{
    const Settings* s = settings();
    w->m_dynagageSensorNameLineEdit->setText(s->sensorName);
    setNumber(w->m_dynagageRLineEdit, s->dynagageR);
    setNumber(w->m_dynagageDxLineEdit, s->dynagageDx);
    setNumber(w->m_dynagageKshLineEdit, s->dynagageKshInitial);
    // Needs no blocker: only clicked is connected, and setChecked() does not emit it.
    w->m_dynagageKshFixedCheckBox->setChecked(s->dynagageKshFixed);
    showKshInterval(!s->dynagageKshFixed);
    // With their signals live: a stored value off the boxes' grid or range
    // comes back as the box shows it, and is stored so (a change to the
    // sensor, which the handlers report).
    w->m_dynagageKshIntervalStartDoubleSpinBox->setValue(s->dynagageKshStartHour);
    // If a box kept one decimal, a stored 7.26 would become 7.3; the handler would see a
    // difference, store 7.3 and request a recalculation. A stored 7.5 would come back unchanged
    // and do nothing.
    w->m_dynagageKshIntervalStopDoubleSpinBox->setValue(s->dynagageKshStopHour);
    w->m_dynagageMinimalFlowPercentageDoubleSpinBox->setValue(s->dynagageMinimalFlowPercentage);
    {
        const QSignalBlocker blocker(w->m_dynagageLowFlowCheckBox);
        w->m_dynagageLowFlowCheckBox->setChecked(s->dynagageLowFlow);
    }
    showLowFlowRows(s->dynagageLowFlow);
}

void SettingsDynagagePage::clear()
{
    for (QLineEdit* edit : {w->m_dynagageSensorNameLineEdit, w->m_dynagageRLineEdit, w->m_dynagageDxLineEdit,
                            w->m_dynagageKshLineEdit})
        edit->clear();
    w->m_dynagageKshFixedCheckBox->setChecked(false);
    // Matches the unchecked box above, as the interval is shown whenever Ksh is not fixed.
    showKshInterval(true);
    for (QDoubleSpinBox* box :
         {w->m_dynagageKshIntervalStartDoubleSpinBox, w->m_dynagageKshIntervalStopDoubleSpinBox,
          w->m_dynagageMinimalFlowPercentageDoubleSpinBox}) {
        // Unblocked, the 0.0 would reach takeSpinValue() and overwrite the hours and percentage in
        // the settings still held.
        const QSignalBlocker blocker(box);
        box->setValue(0.0);
    }
    {
        const QSignalBlocker blocker(w->m_dynagageLowFlowCheckBox);
        w->m_dynagageLowFlowCheckBox->setChecked(false);
    }
    // The rows are hidden directly, since showLowFlowRows() would read the settings, which may
    // belong to a removed sensor.
    setRowVisible({w->m_dynagageLowFlowDtThresholdLabel, w->m_dynagageLowFlowDtThresholdLineEdit,
                   w->m_dynagageLowFlowDtThresholdUnitLabel, w->m_dynagageLowFlowPinPercentageLabel,
                   w->m_dynagageLowFlowPinPercentageLineEdit, w->m_dynagageLowFlowPinPercentageUnitLabel},
                  false);
    for (QLineEdit* edit :
         {w->m_dynagageLowFlowDtThresholdLineEdit, w->m_dynagageLowFlowPinPercentageLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
}

void SettingsDynagagePage::dynagageREditingFinished()
{
    // The member's address is taken anew at each edit, so the value goes to the sensor bound at
    // that moment.
    editNumber(w->m_dynagageRLineEdit, &settings()->dynagageR, SettingsRequests::Dynagage,
               Rule::LargerThanZero, tr("Input problem"), tr("R must be larger than 0."));
}

void SettingsDynagagePage::dynagageDxEditingFinished()
{
    editNumber(w->m_dynagageDxLineEdit, &settings()->dynagageDx, SettingsRequests::Dynagage,
               Rule::LargerThanZero, tr("Input problem"), tr("dX must be larger than 0."));
}

void SettingsDynagagePage::dynagageKshInitialEditingFinished()
{
    editNumber(w->m_dynagageKshLineEdit, &settings()->dynagageKshInitial, SettingsRequests::Dynagage,
               Rule::LargerThanZero, tr("Input problem"), tr("Initial Ksh must be larger than 0."));
}

void SettingsDynagagePage::dynagageKshFixedClicked()
{
    const bool fixed = w->m_dynagageKshFixedCheckBox->isChecked();
    if (fixed == settings()->dynagageKshFixed)
        return;
    // The interval row is the opposite of the box: fixing Ksh hides it.
    showKshInterval(!fixed);
    settings()->dynagageKshFixed = fixed;
    request(SettingsRequests::Dynagage);
}

void SettingsDynagagePage::takeSpinValue(double value, double* member)
{
    // Exact comparison is enough, because a stored value the box can hold comes back as the same
    // double. It stops fill() from requesting a recalculation for each sensor shown.
    if (value == *member)
        return;
    *member = value;
    request(SettingsRequests::Dynagage);
}

void SettingsDynagagePage::dynagageKshStartValueChanged(double value)
{
    takeSpinValue(value, &settings()->dynagageKshStartHour);
}

void SettingsDynagagePage::dynagageKshStopValueChanged(double value)
{
    takeSpinValue(value, &settings()->dynagageKshStopHour);
}

void SettingsDynagagePage::dynagageMinimalFlowPercentageValueChanged(double value)
{
    takeSpinValue(value, &settings()->dynagageMinimalFlowPercentage);
}

void SettingsDynagagePage::dynagageLowFlowClicked()
{
    const bool on = w->m_dynagageLowFlowCheckBox->isChecked();
    if (on == settings()->dynagageLowFlow)
        return;
    // Stored before the rows are shown and the request is made, so that both work with the new
    // state.
    settings()->dynagageLowFlow = on;
    {
        const QSignalBlocker blocker(w->m_dynagageLowFlowCheckBox);
        w->m_dynagageLowFlowCheckBox->setChecked(on);
    }
    showLowFlowRows(on);
    request(SettingsRequests::Dynagage);
}

void SettingsDynagagePage::dynagageLowFlowDtThresholdEditingFinished()
{
    // Passes no rule and no message, unlike R, dX and the initial Ksh, which have to be larger
    // than 0. The same goes for the percentage below.
    editNumber(w->m_dynagageLowFlowDtThresholdLineEdit, &settings()->dynagageLowFlowDtThreshold,
               SettingsRequests::Dynagage);
}

void SettingsDynagagePage::dynagageLowFlowPinPercentageEditingFinished()
{
    editNumber(w->m_dynagageLowFlowPinPercentageLineEdit, &settings()->dynagageLowFlowPinPercentage,
               SettingsRequests::Dynagage);
}
