#pragma once

#include "SettingsPage.h"

#include <QStringList>

class QEvent;

// The "Wood properties" page: the stem dimensions, kept consistent with one
// another and with the sapwood depth; the thermal diffusivity with its
// sapwood sample; the Dynagage stem conductivity; and the stem-diameter
// series dropped from the Files window.
class SettingsWoodPage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void dimensionsTypeActivated();
    void stemCircumferenceEditingFinished();
    void stemDiameterEditingFinished();
    void barkThicknessEditingFinished();
    void xylemRadiusEditingFinished();
    void sapWoodDepthEditingFinished();
    void beyondLastThermistorActivated();
    void thermalDiffusivityEditingFinished();
    void thermalDiffusivityAdvancedToggled();
    void sapWoodFreshWeightEditingFinished();
    void sapWoodDryWeightEditingFinished();
    void sapWoodFreshVolumeEditingFinished();
    void dynagageKstEditingFinished();
    // Drag and drop on the stem-diameter field; true when the event is used.
    bool stemDiameterFromFileEvent(QEvent* event);

    // The series path as the user reads it: leaf first, " @ " between items.
    static QString displayPath(const QStringList& selectionPath);

private:
    // Fixed dimensions show circumference, diameter and radius; "From file" the series.
    void showDimensionRows(bool fixed);
    void setStemDiameterSourceText(const QString& text);
    // After a new xylem radius: keep the sapwood depth within it.
    void sapwoodStep();
    bool dropStemDiameterItem(QString text);
};
