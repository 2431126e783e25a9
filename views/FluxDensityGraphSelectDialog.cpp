/*
 * Turns the checked radio button into a graph number and widens the dialog to fit its title.
 */
#include "FluxDensityGraphSelectDialog.h"

#include "TitleBar.h"

FluxDensityGraphSelectDialog::FluxDensityGraphSelectDialog(QWidget* parent, bool fluxDensity)
    : QDialog(parent)
{
    // Has to come first, as it creates the radio buttons used below.
    setupUi(this);
    if (!fluxDensity)
        m_fluxDensityRadioButton->setText(tr("Sap velocity graph"));
    // The dialog's few radio buttons would leave it narrower than its title.
    setMinimumWidth(qMax(minimumSizeHint().width(), TitleBar::widthFor(this, windowTitle())));
}

FluxDensityGraphSelectDialog::~FluxDensityGraphSelectDialog() = default;

int FluxDensityGraphSelectDialog::graphType() const
{
    if (m_fluxDensityRadioButton->isChecked())
        return 0;
    if (m_profileRadioButton->isChecked())
        return 1;
    if (m_combinedRadioButton->isChecked())
        return 2;
    // With no button checked, the time graph is the answer.
    return 0;
}
