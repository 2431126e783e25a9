#pragma once

#include "ui_FluxDensityGraphSelectDialog.h"

#include <QDialog>

// Asks which graph of the flux density (or sap velocity) page an export of
// the shown graph means: the time graph, the radial profile or both.
class FluxDensityGraphSelectDialog : public QDialog, private Ui::FluxDensityGraphSelectDialog
{
    Q_OBJECT

public:
    FluxDensityGraphSelectDialog(QWidget* parent, bool fluxDensity);
    ~FluxDensityGraphSelectDialog() override;

    // 0 the time graph, 1 the radial profile, 2 both combined.
    int graphType() const;
};
