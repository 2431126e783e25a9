#pragma once

#include "ContextGraphPage.h"

// The flow rate page of the Context window: 2D graph or 3D surface, the
// calculation factors, the HFD sensor's K-values per position and the
// surface's orientation and scales.
class ContextFlowRatePage : public ContextGraphPage
{
    Q_OBJECT

public:
    explicit ContextFlowRatePage(ContextDockWidget* window);

    // Refreshes from the bound sensor; neither changes which part is shown.
    void updateGui();
    void update3DGui();

private slots:
    void flowRate2DPushButtonClicked();
    void flowRate3DPushButtonClicked();
    void flowRateKValueLineEditEditingFinished();
    void flowRate3DKValueLineEditEditingFinished();
    void flowRate3DScaleValueChanged();

private:
    void kValueEdited();
};
