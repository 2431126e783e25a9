#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui
{
class SelectSensorDialog;
}

// Asks which of several sensors of one generic data file to analyse. The
// caller reads the choice however the dialog was closed: it always names one
// of the sensors given (the first unless the user picked another).
class SelectSensorDialog : public QDialog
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

private:
    // The form stays private to this library (its generated header is not
    // visible to the users of the dialog).
    Ui::SelectSensorDialog* ui;
};
