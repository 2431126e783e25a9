/*
 * Fills the About box with the widgets of its form.
 */
#include "AboutDialog.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}

AboutDialog::~AboutDialog() = default;
