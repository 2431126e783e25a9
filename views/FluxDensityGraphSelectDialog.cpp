#include "FluxDensityGraphSelectDialog.h"

#include <QStyle>

FluxDensityGraphSelectDialog::FluxDensityGraphSelectDialog(QWidget* parent, bool fluxDensity)
    : QDialog(parent)
{
    setupUi(this);
    if (!fluxDensity)
        m_fluxDensityRadioButton->setText(tr("Sap velocity graph"));
    // The dialog's few radio buttons would leave it narrower than its title,
    // which the title bar then cuts; the bar also holds the window's icon and
    // buttons, about a bar's height each.
    // Title bars often write in bold.
    QFont title = font();
    title.setBold(true);
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    setMinimumWidth(
        qMax(minimumSizeHint().width(), QFontMetrics(title).horizontalAdvance(windowTitle()) + 4 * bar));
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
