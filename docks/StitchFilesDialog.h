#pragma once

#include <QDialog>

// Joins several binary raw-temperature files into one.
class StitchFilesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StitchFilesDialog(QWidget* parent);
};
