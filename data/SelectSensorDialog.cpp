/*
 * Gets one sensor name from a modal combo box, or from an installed function that takes the
 * dialog's place.
 */
#include "SelectSensorDialog.h"

namespace
{
SelectSensorDialog::Chooser s_chooser = nullptr;
}

QString SelectSensorDialog::choose(const QStringList& sensorNames)
{
    if (s_chooser)
        return s_chooser(sensorNames);
    SelectSensorDialog dialog(nullptr, sensorNames);
    dialog.exec();
    return dialog.selectedSensor();
}

void SelectSensorDialog::setChooser(Chooser chooser)
{
    // Holds for later choose() calls until set again; nullptr brings the dialog back.
    s_chooser = chooser;
}

SelectSensorDialog::SelectSensorDialog(QWidget* parent, const QStringList& sensorNames) : QDialog(parent)
{
    setupUi(this);
    // Order matters: Qt makes the first item added to an empty combo box current.
    for (const QString& name : sensorNames)
        m_sensorComboBox->addItem(name);
}

SelectSensorDialog::~SelectSensorDialog() = default;

QString SelectSensorDialog::selectedSensor() const
{
    return m_sensorComboBox->currentText();
}
