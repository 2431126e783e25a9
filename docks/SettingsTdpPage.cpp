/*
 * Edits thermocouple positions, the two coefficients and, for each position, the way dTmax is
 * found. The row of the position combo box doubles as the index into tdpDeltaTMaxList, and
 * chosenDeltaTMax turns it into the entry that the type, start hour and manual value handlers
 * change in place. Choosing a position loads its type into the type combo box and then runs the
 * type handler, which shows the matching rows and fills them. Handlers compare with the stored
 * value first, so showing an entry normally sends no request.
 */
#include "SettingsTdpPage.h"

#include "DataContainer.h"
#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QSignalBlocker>

// The pointer leads into the list itself, so writes through it change the Settings directly. Use
// it at once and do not keep it, since a change to the list can leave it dangling.
TdpDeltaTMax* SettingsTdpPage::chosenDeltaTMax() const
{
    const int row = w->m_tdpDeltaTMaxPositionComboBox->currentIndex();
    QList<TdpDeltaTMax>& list = settings()->tdpDeltaTMaxList;
    return row >= 0 && row < list.size() ? &list[row] : nullptr;
}

void SettingsTdpPage::fillPositions()
{
    // A programmatic choice runs no handler: activated() tells of the user's only.
    w->m_tdpDeltaTMaxPositionComboBox->clear();
    w->m_tdpDeltaTMaxPositionComboBox->addItems(data()->positionsStringList());
}

void SettingsTdpPage::fill()
{
    const Settings* s = settings();
    w->m_tdpSensorNameLineEdit->setText(s->sensorName);
    setNumber(w->m_tdpFirstThermocoupleDepthLineEdit, s->tdpFirstThermocoupleDepth);
    setNumber(w->m_tdpThermocoupleDistanceLineEdit, s->tdpThermocoupleDistance);
    setNumber(w->m_tdpScalingCoefficientLineEdit, s->tdpScalingCoefficient);
    setNumber(w->m_tdpPowerCoefficientLineEdit, s->tdpPowerCoefficient);
    fillPositions();
    if (w->m_tdpDeltaTMaxPositionComboBox->count() > 0) {
        w->m_tdpDeltaTMaxPositionComboBox->setCurrentIndex(0);
        // setCurrentIndex does not emit activated(), so the handler is called by hand to show the
        // first position's type and rows.
        tdpDeltaTMaxPositionActived(0);
    }
}

void SettingsTdpPage::clear()
{
    for (QLineEdit* edit : {w->m_tdpSensorNameLineEdit, w->m_tdpFirstThermocoupleDepthLineEdit,
                            w->m_tdpThermocoupleDistanceLineEdit, w->m_tdpScalingCoefficientLineEdit,
                            w->m_tdpPowerCoefficientLineEdit})
        edit->clear();
    w->m_tdpDeltaTMaxPositionComboBox->clear();
    w->m_tdpDeltaTMaxTypeComboBox->setCurrentIndex(0);
    setRowVisible(
        {w->m_tdpDeltaTMaxDailyMaximumStartHourLabel, w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox},
        true);
    {
        // Without the blocker, setValue would emit valueChanged and a mere reset would reach the
        // handlers of user edits. The braces end the blocking right after the call.
        const QSignalBlocker blocker(w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox);
        w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->setValue(0.0);
    }
    setRowVisible({w->m_tdpDeltaTMaxManualValueLabel, w->m_tdpDeltaTMaxManualValueLineEdit}, false);
    w->m_tdpDeltaTMaxManualValueLineEdit->clear();
}

// Serves both depth fields. It uses takeNumber and not editNumber because the labels have to be
// refilled between storing the number and sending the request. The message arrives untranslated
// and goes through tr here.
void SettingsTdpPage::takePositionValue(QLineEdit* edit, double* member, const char* text)
{
    double value = 0.0;
    if (!takeNumber(edit, *member, Rule::LargerThanZero, tr("Input problem"), tr(text), &value))
        return;
    *member = value;
    // The labels show the depths; the chosen position stays chosen.
    const int row = w->m_tdpDeltaTMaxPositionComboBox->currentIndex();
    // The row is read before this call because clearing the combo box loses it, and the member is
    // stored before it so that the labels can show the new depth. A row of -1 is put back as no
    // choice.
    fillPositions();
    w->m_tdpDeltaTMaxPositionComboBox->setCurrentIndex(row);
    request(SettingsRequests::TdpPositions);
}

void SettingsTdpPage::tdpFirstThermocoupleDepthEditingFinished()
{
    takePositionValue(w->m_tdpFirstThermocoupleDepthLineEdit, &settings()->tdpFirstThermocoupleDepth,
                      "The first thermocouple depth must be larger than 0.");
}

void SettingsTdpPage::tdpThermocoupleDistanceEditingFinished()
{
    takePositionValue(w->m_tdpThermocoupleDistanceLineEdit, &settings()->tdpThermocoupleDistance,
                      "The thermocouple distance must be larger than 0.");
}

void SettingsTdpPage::tdpScalingCoefficientEditingFinished()
{
    // Zero is refused along with negatives: typing 0 shows the message and puts the old
    // coefficient back, while 0.5 is stored and sends the Thermal list.
    editNumber(w->m_tdpScalingCoefficientLineEdit, &settings()->tdpScalingCoefficient,
               SettingsRequests::Thermal, Rule::LargerThanZero, tr("Input problem"),
               tr("The scaling coefficient must be larger than 0."));
}

void SettingsTdpPage::tdpPowerCoefficientEditingFinished()
{
    editNumber(w->m_tdpPowerCoefficientLineEdit, &settings()->tdpPowerCoefficient, SettingsRequests::Thermal,
               Rule::LargerThanZero, tr("Input problem"), tr("The power coefficient must be larger than 0."));
}

void SettingsTdpPage::tdpDeltaTMaxPositionActived(int index)
{
    // The combo box is filled from the data container and the entries come from the Settings, so a
    // position may have no entry; the rows then stay as they are.
    if (index < 0 || index >= settings()->tdpDeltaTMaxList.size())
        return;
    // The type is the entry's own: the type handler only shows its rows.
    const int type = settings()->tdpDeltaTMaxList.at(index).type;
    w->m_tdpDeltaTMaxTypeComboBox->setCurrentIndex(type);
    tdpDeltaTMaxTypeActived(type);
}

// Runs for a type picked by the user and also from the position handler. The rows are updated
// first, and the type is stored last, only if it differs.
void SettingsTdpPage::tdpDeltaTMaxTypeActived(int index)
{
    if (!chosenDeltaTMax())
        return;
    switch (index) {
    case TdpDeltaTMaxType::DailyMaximum:
        setRowVisible({w->m_tdpDeltaTMaxDailyMaximumStartHourLabel,
                       w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox},
                      true);
        // Live: a start hour the box rounds or clamps is stored as shown.
        w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->setValue(
            chosenDeltaTMax()->dailyMaximumStartHour);
        setRowVisible({w->m_tdpDeltaTMaxManualValueLabel, w->m_tdpDeltaTMaxManualValueLineEdit}, false);
        break;
    case TdpDeltaTMaxType::PeriodMaximum:
        setRowVisible({w->m_tdpDeltaTMaxDailyMaximumStartHourLabel,
                       w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox, w->m_tdpDeltaTMaxManualValueLabel,
                       w->m_tdpDeltaTMaxManualValueLineEdit},
                      false);
        break;
    case TdpDeltaTMaxType::Manual:
        setRowVisible({w->m_tdpDeltaTMaxDailyMaximumStartHourLabel,
                       w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox},
                      false);
        setRowVisible({w->m_tdpDeltaTMaxManualValueLabel, w->m_tdpDeltaTMaxManualValueLineEdit}, true);
        // Setting the text from code does not emit editingFinished, so showing the stored value
        // starts no edit.
        setNumber(w->m_tdpDeltaTMaxManualValueLineEdit, chosenDeltaTMax()->manualValue);
        break;
    default:
        break;
    }
    TdpDeltaTMax* entry = chosenDeltaTMax();
    // Coming from the position handler, index is the entry's own type, so the call ends here
    // without a request. A user who switches from Manual to PeriodMaximum gets past this and
    // triggers a recalculation.
    if (entry->type == index)
        return;
    entry->type = index;
    request(SettingsRequests::DeltaTMax);
}

void SettingsTdpPage::tdpDeltaTMaxDailyMaximumStartHourChanged()
{
    TdpDeltaTMax* entry = chosenDeltaTMax();
    if (!entry)
        return;
    const double hour = w->m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->value();
    // Stops the echo when the type handler fills the box: a stored 5.0 that the box shows
    // unchanged comes back as 5.0 and sends nothing. A value the box had to alter differs, so it
    // is stored and sent.
    if (hour == entry->dailyMaximumStartHour)
        return;
    entry->dailyMaximumStartHour = hour;
    request(SettingsRequests::DeltaTMax);
}

void SettingsTdpPage::tdpDeltaTMaxManualValueEditingFinished()
{
    // The entry is looked up when editing ends, so the number goes to the position chosen at that
    // moment. No rule is passed, so any finite number is accepted.
    if (TdpDeltaTMax* entry = chosenDeltaTMax())
        editNumber(w->m_tdpDeltaTMaxManualValueLineEdit, &entry->manualValue, SettingsRequests::DeltaTMax);
}
