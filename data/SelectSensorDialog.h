#pragma once

#include "ui_SelectSensorDialog.h"

#include <QDialog>
#include <QStringList>

// Asks which of several sensors of one generic data file to analyse. The
// caller reads the choice however the dialog was closed: it always names one
// of the sensors given (the first unless the user picked another). The form's
// widgets are members under their object names (m_sensorComboBox, ...).
class SelectSensorDialog : public QDialog, public Ui::SelectSensorDialog
{
    Q_OBJECT

public:
    SelectSensorDialog(QWidget* parent, const QStringList& sensorNames);
    ~SelectSensorDialog() override;

    QString selectedSensor() const;

    // Runs the dialog modally with no parent and returns the chosen name.
    // Tests replace the dialog by a function that answers without a window.
    using Chooser = QString (*)(const QStringList& sensorNames);
    static QString choose(const QStringList& sensorNames);
    static void setChooser(Chooser chooser);
};
