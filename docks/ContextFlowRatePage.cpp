/*
 * Runs the flow rate page: it shows the controls that fit the bound sensor's kind and writes edits
 * back into that sensor's settings. updateGui and update3DGui fill the page from the settings, and
 * both rebuild the K-value rows for HFD sensors. A typed K-value goes through kValueEdited to the
 * other pages and then out as the window's signals, while a changed scale is stored and reported
 * without a recalculation.
 */
#include "ContextFlowRatePage.h"

#include "ContextDockWidget.h"
#include "Settings.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

ContextFlowRatePage::ContextFlowRatePage(ContextDockWidget* window)
    : ContextGraphPage(window, window->flowRate, "flowRate")
{
    // These calls set up the controls, so they come before the connects, which need valid button
    // and spin box pointers.
    addGraphButtons(tr("Show the sap flow rate in 2D"), tr("Show the sap flow rate in 3D"));
    addCalculationFactors(tr("Factors used during calculation"));
    addKValues();
    addGraphProperties("twoDimensional1", "threeDimensional1", tr("Scale flow rate"),
                       tr("Scale the flow rate axis"), 90);

    connect(m_2DPushButton, &QPushButton::clicked, this, &ContextFlowRatePage::flowRate2DPushButtonClicked);
    connect(m_3DPushButton, &QPushButton::clicked, this, &ContextFlowRatePage::flowRate3DPushButtonClicked);
    // Connected signal to signal: the window passes the click on, and this page keeps no state for
    // it.
    connect(m_3DDefaultViewPushButton, &QPushButton::clicked, window,
            &ContextDockWidget::flowRate3DDefaultViewPushButtonClicked);
    connect(m_3DTopViewPushButton, &QPushButton::clicked, window,
            &ContextDockWidget::flowRate3DTopViewPushButtonClicked);
    // The three boxes share one handler, which ignores the sent value and reads them all.
    // qOverload names the double version, since valueChanged can have more than one overload.
    for (QDoubleSpinBox* scale : {m_3DXScaleDoubleSpinBox, m_3DYScaleDoubleSpinBox, m_3DZScaleDoubleSpinBox})
        connect(scale, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &ContextFlowRatePage::flowRate3DScaleValueChanged);
}

void ContextFlowRatePage::updateGui()
{
    Settings* current = settings();
    if (!current)
        return;
    // HFD sensors get K-value rows without correction factors, HRM sensors the reverse, and
    // Dynagage and TDP sensors neither group. Any other kind leaves the groups as the last refresh
    // set them.
    switch (current->sensorKind) {
    case SensorKind::Hfd:
        m_calculationFactorsGroupBox->show();
        showCorrectionFactors(false);
        m_kValuesGroupBox->show();
        // When the rows are not rebuilt, the refresh ends here and the thermal diffusivity is not
        // filled.
        if (!rebuildKValueRows([this] { flowRateKValueLineEditEditingFinished(); }))
            return;
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        m_calculationFactorsGroupBox->show();
        showCorrectionFactors(true);
        m_kValuesGroupBox->hide();
        break;
    case SensorKind::Dynagage:
    case SensorKind::Tdp:
        m_calculationFactorsGroupBox->hide();
        m_kValuesGroupBox->hide();
        break;
    default:
        break;
    }
    fillThermalDiffusivity();
}

void ContextFlowRatePage::update3DGui()
{
    Settings* current = settings();
    if (!current)
        return;
    // The factors group itself is neither shown nor hidden here, so its visibility is what the
    // last updateGui left.
    if (current->sensorKind == SensorKind::Hfd) {
        showCorrectionFactors(false);
        m_kValuesGroupBox->show();
        // Replaces the rows updateGui built, so after both refreshes the editors report to the 3D
        // handler. A false result also skips the scales below.
        if (!rebuildKValueRows([this] { flowRate3DKValueLineEditEditingFinished(); }))
            return;
    } else {
        // Within the hidden factors group for Dynagage and TDP sensors.
        showCorrectionFactors(true);
        m_kValuesGroupBox->hide();
    }
    fillThermalDiffusivity();
    setScales(current->flowRateXScaleMultiplier, current->flowRateYScaleMultiplier,
              current->flowRateZScaleMultiplier);
}

void ContextFlowRatePage::flowRate2DPushButtonClicked()
{
    // The page index and the signal's argument must agree: 0 is 2D and 1 is 3D.
    m_stackedWidget->setCurrentIndex(0);
    emit window->flowRateGraphPushButtonClicked(0);
}

void ContextFlowRatePage::flowRate3DPushButtonClicked()
{
    m_stackedWidget->setCurrentIndex(1);
    emit window->flowRateGraphPushButtonClicked(1);
}

// The editors report to the handler of the refresh that built them; both
// take the typed K-values alike.
void ContextFlowRatePage::flowRateKValueLineEditEditingFinished()
{
    kValueEdited();
}

void ContextFlowRatePage::flowRate3DKValueLineEditEditingFinished()
{
    kValueEdited();
}

void ContextFlowRatePage::kValueEdited()
{
    // Where no K-values are taken, nothing is refreshed, recalculated or marked for saving.
    if (!takeManualKValues())
        return;
    // This page's rows show what was typed; rebuilding them would delete the
    // editor whose report is being handled.
    window->updateKValuesGui();
    window->updateFluxDensityGui();
    window->updateFluxDensity3DGui();
    // Comes last, so the other pages already show the new K-values when the recalculation is asked
    // for.
    window->emitKValuesEdited();
}

void ContextFlowRatePage::flowRate3DScaleValueChanged()
{
    Settings* current = settings();
    if (!current)
        return;
    // All three are written whichever box changed: with X and Z at 1 and Y set to 2, the settings
    // get 1, 2 and 1.
    current->flowRateXScaleMultiplier = m_3DXScaleDoubleSpinBox->value();
    current->flowRateYScaleMultiplier = m_3DYScaleDoubleSpinBox->value();
    current->flowRateZScaleMultiplier = m_3DZScaleDoubleSpinBox->value();
    emit window->flowRate3DScaleDoubleSpinBoxValueChanged();
    // The scales are stored with the sensor, whether or not a surface shows them.
    emit window->saveRequired();
}
