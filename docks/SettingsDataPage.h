#pragma once

#include "SettingsPage.h"

// The "Data" page: species, identifier and free description of the sensor.
class SettingsDataPage : public SettingsPage
{
public:
    using SettingsPage::SettingsPage;

    void fill();
    void clear();

    void descriptionTextChanged();
    void treeSpeciesEditingFinished();
    void treeIdentifierEditingFinished();
};
