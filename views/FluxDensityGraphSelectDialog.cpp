#include "FluxDensityGraphSelectDialog.h"

FluxDensityGraphSelectDialog::FluxDensityGraphSelectDialog(QWidget* parent, bool fluxDensity)
    : QDialog(parent)
{
    setupUi(this);
    if (!fluxDensity)
        m_fluxDensityRadioButton->setText(tr("Sap velocity graph"));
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
    return 0;
}
