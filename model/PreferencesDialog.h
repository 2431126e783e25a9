#pragma once

#include "ui_PreferencesDialog.h"

#include <QDialog>

class QCloseEvent;
class QComboBox;
class QStringList;

// The "Preferences" window: edits the Preferences singleton directly, storing
// every change the moment it is made (no OK or Cancel). Modeless and kept by
// the main window for the whole run; closing it only hides it. The form's
// widgets are members, under their object names.
class PreferencesDialog : public QDialog, public Ui::PreferencesDialog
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
};
