#pragma once

#include "ui_FileSplitBinaryDialog.h"

#include <QDialog>

// The dialog that offers to cut a large binary raw-temperature file into
// parts of a chosen size before the user adds them one by one. OK splits and
// ends the dialog; every outcome is told in a message box.
class FileSplitBinaryDialog : public QDialog, public Ui::FileSplitBinaryDialog
{
    Q_OBJECT

public:
    FileSplitBinaryDialog(QWidget* parent, QString path);

private slots:
    void split();

private:
    QString m_path;
};
