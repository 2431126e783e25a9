#pragma once

#include <QDialog>

class QCloseEvent;
class QComboBox;
class QStringList;

namespace Ui
{
class PreferencesDialog;
}

// The "Preferences" window: edits the Preferences singleton directly, storing
// every change the moment it is made (no OK or Cancel). Modeless and kept by
// the main window for the whole run; closing it only hides it. The form's
// widgets keep their object names; the generated form class stays private to
// this library.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent);
    ~PreferencesDialog() override;

signals:
    void graphPropertiesApplyToAll();
    void unitsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void toolButtonClicked();
    void graphPropertiesGraphTitleFontSizeChanged(int value);
    void graphPropertiesXAxisTitleFontSizeChanged(int value);
    void graphPropertiesXAxisLabelsFontSizeChanged(int value);
    void graphPropertiesFirstYAxisTitleFontSizeChanged(int value);
    void graphPropertiesFirstYAxisLabelsFontSizeChanged(int value);
    void graphPropertiesSecondYAxisTitleFontSizeChanged(int value);
    void graphPropertiesSecondYAxisLabelsFontSizeChanged(int value);
    void graphPropertiesApplyToAllClicked();
    void unitsVelocityActivated();
    void unitsFluxDensityActivated();
    void unitsFlowRateActivated();
    void unitsVolumeActivated();

private:
    static void fillUnits(QComboBox* combo, const QStringList& units, const QString& current);

    Ui::PreferencesDialog* ui;
};
