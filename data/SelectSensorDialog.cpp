#include "SelectSensorDialog.h"

#include "ui_SelectSensorDialog.h"

SelectSensorDialog::SelectSensorDialog(QWidget* parent, const QStringList& sensorNames)
    : QDialog(parent), ui(new Ui::SelectSensorDialog)
{
    ui->setupUi(this);
    for (const QString& name : sensorNames)
        ui->m_sensorComboBox->addItem(name);
}

SelectSensorDialog::~SelectSensorDialog()
{
    delete ui;
}

QString SelectSensorDialog::selectedSensor() const
{
    return ui->m_sensorComboBox->currentText();
}
