/*
 * Shows the heat ratio settings and stores edits in the window's Settings, following each change
 * with a request list that names what to recalculate. Line edits go through editNumber, while the
 * combo box handlers compare the choice with the stored value themselves, so picking the current
 * entry again sends nothing. The pre-pulse and algorithm choices are stored as list indexes, and
 * the algorithm index also picks the page of the settings stack. These controls are visible for
 * raw temperatures and hidden otherwise.
 */
#include "SettingsHrmPage.h"

#include "Settings.h"
#include "SettingsDockWidget.h"

void SettingsHrmPage::fill()
{
    const Settings* s = settings();
    // The sample of the wood properties is open whatever the advanced flag says.
    for (QLineEdit* edit :
         {w->m_sapWoodFreshWeightLineEdit, w->m_sapWoodDryWeightLineEdit, w->m_sapWoodFreshVolumeLineEdit})
        edit->setEnabled(true);
    w->m_sensorNameHrmLineEdit->setText(s->sensorName);
    setNumber(w->m_thermocoupleDistanceHrmLineEdit, s->thermocoupleDistanceHrm);
    setNumber(w->m_firstThermocoupleDepthHrmLineEdit, s->firstThermocoupleDepthHrm);
    // Entries are matched by their text, so the formatting matters: 0.6 is looked up as "0.6". A
    // spacing without an entry shows the first one, and the stored value stays as it was.
    const int spacing = w->m_probeSpacingComboBox->findText(numberText(s->probeSpacing));
    w->m_probeSpacingComboBox->setCurrentIndex(spacing >= 0 ? spacing : 0);
    // Two fixed decimals here: 0.2 is looked up as "0.20", where numberText would give "0.2".
    // Without a match the second entry is shown.
    const int wound = w->m_woundDiameterComboBox->findText(QString::number(s->woundDiameter, 'f', 2));
    w->m_woundDiameterComboBox->setCurrentIndex(wound >= 0 ? wound : 1);
    w->m_prePulseTemperatureComboBox->setCurrentIndex(s->prePulseTemperature);
    w->m_hrmAlgorithmComboBox->setCurrentIndex(s->hrmAlgorithm);

    const bool raw = s->sensorKind == SensorKind::HrmRawTemperatures;
    setRowVisible({w->m_prePulseTemperatureLabel, w->m_prePulseTemperatureComboBox, w->m_hrmAlgorithmLabel,
                   w->m_hrmAlgorithmComboBox, w->m_hrmAlgorithmSettingsStackedWidget},
                  raw);
    if (!raw)
        return;
    w->m_hrmAlgorithmSettingsStackedWidget->setCurrentIndex(s->hrmAlgorithm);
    setNumber(w->m_hrmXLowerThresholdLineEdit, s->hrmXLowerThreshold);
    setNumber(w->m_hrmXUpperThresholdLineEdit, s->hrmXUpperThreshold);
    setNumber(w->m_tMaxLowerThresholdLineEdit, s->tMaxLowerThreshold);
    setNumber(w->m_tMaxUpperThresholdLineEdit, s->tMaxUpperThreshold);
}

void SettingsHrmPage::clear()
{
    for (QLineEdit* edit :
         {w->m_sensorNameHrmLineEdit, w->m_thermocoupleDistanceHrmLineEdit,
          w->m_firstThermocoupleDepthHrmLineEdit, w->m_hrmXLowerThresholdLineEdit,
          w->m_hrmXUpperThresholdLineEdit, w->m_tMaxLowerThresholdLineEdit, w->m_tMaxUpperThresholdLineEdit})
        edit->clear();
    // These are the same entries fill falls back to, 0 for the spacing and 1 for the wound
    // diameter. Row visibility is left as it stands.
    w->m_probeSpacingComboBox->setCurrentIndex(0);
    w->m_woundDiameterComboBox->setCurrentIndex(1);
    w->m_prePulseTemperatureComboBox->setCurrentIndex(0);
    w->m_hrmAlgorithmComboBox->setCurrentIndex(0);
    w->m_hrmAlgorithmSettingsStackedWidget->setCurrentIndex(0);
}

void SettingsHrmPage::thermocoupleDistanceEditingFinished()
{
    editNumber(w->m_thermocoupleDistanceHrmLineEdit, &settings()->thermocoupleDistanceHrm,
               SettingsRequests::Positions);
}

void SettingsHrmPage::firstThermocoupleDepthEditingFinished()
{
    editNumber(w->m_firstThermocoupleDepthHrmLineEdit, &settings()->firstThermocoupleDepthHrm,
               SettingsRequests::Positions);
}

void SettingsHrmPage::probeSpacingActivated()
{
    // The number comes from the entry's text, so an entry has to parse as a plain number with a
    // decimal point; other text would give 0.
    const double spacing = w->m_probeSpacingComboBox->currentText().toDouble();
    if (spacing == settings()->probeSpacing)
        return;
    settings()->probeSpacing = spacing;
    // The restart depends on the sensor kind: HrmVelocities begins at the flux density or velocity
    // stage, raw temperatures at the raw velocity.
    request(SettingsRequests::ProbeSpacing);
}

void SettingsHrmPage::woundDiameterActivated()
{
    const double diameter = w->m_woundDiameterComboBox->currentText().toDouble();
    if (diameter == settings()->woundDiameter)
        return;
    settings()->woundDiameter = diameter;
    request(SettingsRequests::Thermal);
}

void SettingsHrmPage::prePulseTemperatureActivated()
{
    // The entry's place in the list is the stored value, so reordering the list would change what
    // stored settings mean.
    const int method = w->m_prePulseTemperatureComboBox->currentIndex();
    if (method == settings()->prePulseTemperature)
        return;
    settings()->prePulseTemperature = method;
    request(SettingsRequests::RawVelocity);
}

void SettingsHrmPage::hrmAlgorithmActivated()
{
    const int algorithm = w->m_hrmAlgorithmComboBox->currentIndex();
    if (algorithm == settings()->hrmAlgorithm)
        return;
    settings()->hrmAlgorithm = algorithm;
    // One index serves both, so the pages of the stack have to follow the order of the algorithm
    // list.
    w->m_hrmAlgorithmSettingsStackedWidget->setCurrentIndex(algorithm);
    request(SettingsRequests::RawVelocity);
}

void SettingsHrmPage::hrmXLowerThresholdEditingFinished()
{
    editNumber(w->m_hrmXLowerThresholdLineEdit, &settings()->hrmXLowerThreshold,
               SettingsRequests::RawVelocity);
}

void SettingsHrmPage::hrmXUpperThresholdEditingFinished()
{
    editNumber(w->m_hrmXUpperThresholdLineEdit, &settings()->hrmXUpperThreshold,
               SettingsRequests::RawVelocity);
}

void SettingsHrmPage::tMaxLowerThresholdEditingFinished()
{
    editNumber(w->m_tMaxLowerThresholdLineEdit, &settings()->tMaxLowerThreshold,
               SettingsRequests::RawVelocity);
}

void SettingsHrmPage::tMaxUpperThresholdEditingFinished()
{
    editNumber(w->m_tMaxUpperThresholdLineEdit, &settings()->tMaxUpperThreshold,
               SettingsRequests::RawVelocity);
}
