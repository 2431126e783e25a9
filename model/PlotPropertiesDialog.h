#pragma once

#include "ui_PlotPropertiesDialog.h"

#include <QDate>
#include <QDialog>
#include <QList>

class PlotProperties;

// The modal "Graph properties" dialog: edits one graph's PlotProperties in
// place, writing every value back when OK is pressed (Cancel writes
// nothing). The Y limits are shown in the display unit (stored value times
// the multiplier) and divided again when written. The X limits' lists offer
// the given days (in calendar order) and a stored limit that is none of them.
// The form's widgets are members, under their object names.
class PlotPropertiesDialog : public QDialog, public Ui::PlotPropertiesDialog
{
    Q_OBJECT

public:
    PlotPropertiesDialog(QWidget* parent, PlotProperties* properties, QList<QDate> days, double multiplier);
    ~PlotPropertiesDialog() override;

private slots:
    void write();
    void updateAxesCheckBoxes();
    void xAxisMinimumComboBoxActived();
    void xAxisMaximumComboBoxActived();
    void validate();

private:
    void showProperties();
    // The day a limit's list shows: the entry's own day while its label is
    // shown, else the date typed.
    static QDate chosenDay(const QComboBox* combo);
    static bool number(const QString& text, double* value);

    PlotProperties* properties;
    QList<QDate> days;
    double multiplier;
};
