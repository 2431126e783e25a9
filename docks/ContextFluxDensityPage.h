#pragma once

#include "ContextGraphPage.h"

class QSpinBox;

// The flux density page of the Context window (the sap velocity page for HRM
// sensors): 2D graph or 3D surface, the HFD formula-switching threshold, the
// speed of the radial-profile animation, the calculation factors, the HFD
// sensor's K-values per position and the surface's orientation and scales.
class ContextFluxDensityPage : public ContextGraphPage
{
    Q_OBJECT

public:
    explicit ContextFluxDensityPage(ContextDockWidget* window);

    // Refreshes from the bound sensor; the 3D one also for the parts only
    // the surface uses. Neither changes which part is shown.
    void updateGui();
    void update3DGui();
    // Rows deleted, the 3D button enabled, scales of 1; writes and emits nothing.
    void clear();

    QGroupBox* m_fluxDensityFormulaSwitchingGroupBox = nullptr;
    QLineEdit* m_fluxDensityFormulaSwitchThresholdLineEdit = nullptr;
    QGroupBox* m_radialProfileAnimationGroupBox = nullptr;
    QSpinBox* m_fluxDensityRadialProfileSpeedSpinBox = nullptr;

private slots:
    void fluxDensityFormulaSwitchThresholdEditingFinished();
    void fluxDensity2DPushButtonClicked();
    void fluxDensity3DPushButtonClicked();
    void fluxDensityRadialProfileSpeedValueChanged(int value);
    void fluxDensityKValueLineEditEditingFinished();
    void fluxDensity3DKValueLineEditEditingFinished();
    void fluxDensity3DScaleValueChanged();

private:
    void addFormulaSwitching();
    void addRadialProfileAnimation();
    // The buttons' tool tips name velocities for HRM sensors.
    void setGraphToolTips(bool velocities);
    // The radial profile exists for more than one position.
    bool hasRadialProfile() const;
    void kValueEdited();
};
