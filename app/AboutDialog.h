#pragma once

#include "ui_AboutDialog.h"

#include <QDialog>

// The About box: a fixed-size picture with the program's name and version,
// its makers and their web addresses.
class AboutDialog : public QDialog, public Ui_AboutDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;
};
