#include "StitchFilesDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

StitchFilesDialog::StitchFilesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Stitch files"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
