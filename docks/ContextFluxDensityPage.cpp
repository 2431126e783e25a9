/*
 * Builds the flux density page's widgets on the window's form and keeps them in step with the
 * bound sensor's settings. The constructor first creates the parts and then connects their
 * signals. Refreshes run from the settings to the widgets and choose the visible groups by sensor
 * kind. The edit handlers run the other way: they store the new value and then have the window
 * save, recalculate or redraw as the change requires. The settings are fetched through the window
 * at each use, and without them refreshes and edits end early.
 */
#include "ContextFluxDensityPage.h"

#include "ContextDockWidget.h"
#include "Settings.h"
#include "TypedNumber.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

ContextFluxDensityPage::ContextFluxDensityPage(ContextDockWidget* window)
    : ContextGraphPage(window, window->fluxDensity, "fluxDensity")
{
    // The parts stack from top to bottom in the order of these calls, because each appends itself
    // to the page's layout. They all have to run before the connects below, which use widget
    // pointers that are null until then.
    addGraphButtons(tr("Show the sap flux density in 2D"), tr("Show the sap flux density in 3D"));
    addFormulaSwitching();
    addRadialProfileAnimation();
    addCalculationFactors(tr("Factors used during calculations"));
    addKValues();
    addGraphProperties("twoDimensional", "threeDimensional", tr("Scale flux density"),
                       tr("Scale the flux density axis"), 135);

    connect(m_fluxDensityFormulaSwitchThresholdLineEdit, &QLineEdit::editingFinished, this,
            &ContextFluxDensityPage::fluxDensityFormulaSwitchThresholdEditingFinished);
    connect(m_2DPushButton, &QPushButton::clicked, this,
            &ContextFluxDensityPage::fluxDensity2DPushButtonClicked);
    connect(m_3DPushButton, &QPushButton::clicked, this,
            &ContextFluxDensityPage::fluxDensity3DPushButtonClicked);
    connect(m_fluxDensityRadialProfileSpeedSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ContextFluxDensityPage::fluxDensityRadialProfileSpeedValueChanged);
    connect(m_3DDefaultViewPushButton, &QPushButton::clicked, window,
            &ContextDockWidget::fluxDensity3DDefaultViewPushButtonClicked);
    connect(m_3DTopViewPushButton, &QPushButton::clicked, window,
            &ContextDockWidget::fluxDensity3DTopViewPushButtonClicked);
    // One handler serves the three scales and reads all of them, so it need not know which box
    // moved.
    for (QDoubleSpinBox* scale : {m_3DXScaleDoubleSpinBox, m_3DYScaleDoubleSpinBox, m_3DZScaleDoubleSpinBox})
        connect(scale, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &ContextFluxDensityPage::fluxDensity3DScaleValueChanged);
}

void ContextFluxDensityPage::addFormulaSwitching()
{
    m_fluxDensityFormulaSwitchingGroupBox = new QGroupBox(tr("HFD formula switching"), page);
    m_fluxDensityFormulaSwitchingGroupBox->setObjectName("m_fluxDensityFormulaSwitchingGroupBox");
    // The label and the field share this text, so hovering over either explains the threshold.
    const QString toolTip = tr("Symmetric signal value below which the reverse flow formula is used.");
    QGridLayout* grid = labelledGrid(m_fluxDensityFormulaSwitchingGroupBox);
    QLabel* thresholdLabel = new QLabel(tr("Switching threshold"), m_fluxDensityFormulaSwitchingGroupBox);
    thresholdLabel->setToolTip(toolTip);
    m_fluxDensityFormulaSwitchThresholdLineEdit = new QLineEdit(m_fluxDensityFormulaSwitchingGroupBox);
    m_fluxDensityFormulaSwitchThresholdLineEdit->setObjectName("m_fluxDensityFormulaSwitchThresholdLineEdit");
    m_fluxDensityFormulaSwitchThresholdLineEdit->setToolTip(toolTip);
    grid->addWidget(thresholdLabel, 0, 0);
    grid->addWidget(m_fluxDensityFormulaSwitchThresholdLineEdit, 0, 1);
    layout->addWidget(m_fluxDensityFormulaSwitchingGroupBox);
}

void ContextFluxDensityPage::addRadialProfileAnimation()
{
    m_radialProfileAnimationGroupBox = new QGroupBox(tr("Radial profile animation"), page);
    m_radialProfileAnimationGroupBox->setObjectName("m_radialProfileAnimationGroupBox");
    const QString toolTip = tr("Increase or decrease the radial profile animation speed");
    QGridLayout* grid = labelledGrid(m_radialProfileAnimationGroupBox);
    QLabel* speedLabel = new QLabel(tr("Animation speed"), m_radialProfileAnimationGroupBox);
    speedLabel->setToolTip(toolTip);
    m_fluxDensityRadialProfileSpeedSpinBox = new QSpinBox(m_radialProfileAnimationGroupBox);
    m_fluxDensityRadialProfileSpeedSpinBox->setObjectName("m_fluxDensityRadialProfileSpeedSpinBox");
    m_fluxDensityRadialProfileSpeedSpinBox->setToolTip(toolTip);
    m_fluxDensityRadialProfileSpeedSpinBox->setRange(1, 10);
    // This runs before the constructor connects valueChanged, so the starting value of 4 is not
    // written to any settings.
    m_fluxDensityRadialProfileSpeedSpinBox->setValue(4);
    grid->addWidget(speedLabel, 0, 0);
    grid->addWidget(m_fluxDensityRadialProfileSpeedSpinBox, 0, 1);
    layout->addWidget(m_radialProfileAnimationGroupBox);
}

void ContextFluxDensityPage::setGraphToolTips(bool velocities)
{
    if (velocities) {
        m_2DPushButton->setToolTip("Show the corrected heat pulse velocities in 2D");
        m_3DPushButton->setToolTip("Show the corrected heat pulse velocities in 3D");
    } else {
        m_2DPushButton->setToolTip("Show the sap flux density in 2D");
        m_3DPushButton->setToolTip("Show the sap flux density in 3D");
    }
    // The value scale names the quantity the surface shows.
    m_3DZScaleLabel->setText(velocities ? tr("Scale sap velocity") : tr("Scale flux density"));
    // The tool tip is rebuilt whole, since the quantity named in front of the scaling note
    // changes. For velocities it reads: Scale the sap velocity axis (0.5 = 50% of default scaling;
    // 2.0 = 200% of default scaling).
    m_3DZScaleDoubleSpinBox->setToolTip(
        (velocities ? tr("Scale the sap velocity axis") : tr("Scale the flux density axis")) + " " +
        scalingNote());
}

bool ContextFluxDensityPage::hasRadialProfile() const
{
    // Without a bound sensor the answer is no; one position gives false, two give true.
    return settings() && settings()->numPositions > 1;
}

void ContextFluxDensityPage::updateGui()
{
    Settings* current = settings();
    if (!current)
        return;
    {
        // Setting the box from code also emits valueChanged. Unblocked, it would reach
        // fluxDensityRadialProfileSpeedValueChanged and ask for a save on a mere refresh. The
        // block ends with this scope.
        const QSignalBlocker blocker(m_fluxDensityRadialProfileSpeedSpinBox);
        m_fluxDensityRadialProfileSpeedSpinBox->setValue(current->radialProfileSpeed);
    }
    // HFD sensors show the switching threshold and the K-values, HRM sensors the wound and Vs
    // factors, and TDP sensors none of these groups. A kind without a case of its own leaves the
    // groups as they are.
    switch (current->sensorKind) {
    case SensorKind::Hfd:
        m_fluxDensityFormulaSwitchingGroupBox->show();
        m_fluxDensityFormulaSwitchThresholdLineEdit->setText(
            TypedNumber::text(current->fluxDensityFormulaSwitchThreshold));
        m_calculationFactorsGroupBox->show();
        setGraphToolTips(false);
        showCorrectionFactors(false);
        m_kValuesGroupBox->show();
        // The old editors are deleted and new ones connected to this refresh's handler. Without a
        // current period or data container there are no rows, and the refresh ends here.
        if (!rebuildKValueRows([this] { fluxDensityKValueLineEditEditingFinished(); }))
            return;
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        m_fluxDensityFormulaSwitchingGroupBox->hide();
        m_calculationFactorsGroupBox->show();
        setGraphToolTips(true);
        showCorrectionFactors(true);
        m_kValuesGroupBox->hide();
        break;
    case SensorKind::Tdp:
        m_fluxDensityFormulaSwitchingGroupBox->hide();
        m_calculationFactorsGroupBox->hide();
        m_kValuesGroupBox->hide();
        break;
    default:
        break;
    }
    fillThermalDiffusivity();
}

void ContextFluxDensityPage::update3DGui()
{
    Settings* current = settings();
    if (!current)
        return;
    // The surface's button follows the same test as the radial profile: with a single position it
    // is disabled.
    m_3DPushButton->setEnabled(hasRadialProfile());
    m_radialProfileAnimationGroupBox->setVisible(hasRadialProfile());
    switch (current->sensorKind) {
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        setGraphToolTips(true);
        showCorrectionFactors(true);
        m_kValuesGroupBox->hide();
        break;
    case SensorKind::Tdp:
        setGraphToolTips(false);
        break;
    case SensorKind::Hfd:
        showCorrectionFactors(false);
        setGraphToolTips(false);
        m_kValuesGroupBox->show();
        // These rows replace the ones updateGui built, so after both refreshes the editors report
        // to the handler of whichever ran last.
        if (!rebuildKValueRows([this] { fluxDensity3DKValueLineEditEditingFinished(); }))
            return;
        break;
    default:
        break;
    }
    fillThermalDiffusivity();
    // setScales blocks the boxes' signals, so showing the stored multipliers does not come back as
    // an edit through fluxDensity3DScaleValueChanged.
    setScales(current->fluxDensityXScaleMultiplier, current->fluxDensityYScaleMultiplier,
              current->fluxDensityZScaleMultiplier);
}

void ContextFluxDensityPage::clear()
{
    // clear is not virtual: the base version is called by name here, and a call through a
    // ContextGraphPage pointer would run only that part.
    ContextGraphPage::clear();
    // update3DGui may have disabled the button for a sensor with one position.
    m_3DPushButton->setEnabled(true);
}

void ContextFluxDensityPage::fluxDensityFormulaSwitchThresholdEditingFinished()
{
    // editingFinished comes on Return and again when the field loses focus, changed or not, so the
    // text is parsed and then compared before anything is stored. With 0.5 stored, typing x brings
    // 0.5 back, leaving the field untouched does nothing, and 0.6 is stored and announced.
    Settings* current = settings();
    if (!current)
        return;
    double value = 0.0;
    if (!TypedNumber::read(m_fluxDensityFormulaSwitchThresholdLineEdit->text(), &value)) {
        m_fluxDensityFormulaSwitchThresholdLineEdit->setText(
            TypedNumber::text(current->fluxDensityFormulaSwitchThreshold));
        return;
    }
    if (value == current->fluxDensityFormulaSwitchThreshold)
        return;
    // Stored before the first signal, so that whatever reads the settings in response finds the
    // new threshold. The recalculation is asked for ahead of the refreshes, which show its
    // results.
    current->fluxDensityFormulaSwitchThreshold = value;
    emit window->saveRequired();
    emit window->recalculateFromFluxDensity();
    emit window->updateFluxDensityGuiRequired();
    emit window->updateFluxDensity3DGuiRequired();
    emit window->updateFlowRateGuiRequired();
    emit window->updateFlowRate3DGuiRequired();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    window->updateFluxDensityGui();
    window->updateFluxDensity3DGui();
    window->updateFlowRateGui();
    window->updateFlowRate3DGui();
}

void ContextFluxDensityPage::fluxDensity2DPushButtonClicked()
{
    m_radialProfileAnimationGroupBox->setVisible(hasRadialProfile());
    // Index 0 is the 2D part and 1 the surface, the order in which addGraphProperties fills the
    // stack. The window is told the same number.
    m_stackedWidget->setCurrentIndex(0);
    emit window->fluxDensityGraphPushButtonClicked(0);
}

void ContextFluxDensityPage::fluxDensity3DPushButtonClicked()
{
    // The animation group goes with the 2D graph; fluxDensity2DPushButtonClicked brings it back
    // when there is more than one position.
    m_radialProfileAnimationGroupBox->hide();
    m_stackedWidget->setCurrentIndex(1);
    emit window->fluxDensityGraphPushButtonClicked(1);
}

void ContextFluxDensityPage::fluxDensityRadialProfileSpeedValueChanged(int value)
{
    Settings* current = settings();
    if (!current)
        return;
    // The speed enters no calculated value, so a save is all that is asked for.
    current->radialProfileSpeed = value;
    emit window->saveRequired();
}

// The editors report to the handler of the refresh that built them; both
// take the typed K-values alike.
void ContextFluxDensityPage::fluxDensityKValueLineEditEditingFinished()
{
    kValueEdited();
}

void ContextFluxDensityPage::fluxDensity3DKValueLineEditEditingFinished()
{
    kValueEdited();
}

void ContextFluxDensityPage::kValueEdited()
{
    // False means that no stored K-value changed, for instance when the focus merely left a row;
    // then nothing is refreshed or announced.
    if (!takeManualKValues())
        return;
    // This page's rows show what was typed; rebuilding them would delete the
    // editor whose report is being handled.
    window->updateKValuesGui();
    window->updateFlowRateGui();
    window->updateFlowRate3DGui();
    window->emitKValuesEdited();
}

void ContextFluxDensityPage::fluxDensity3DScaleValueChanged()
{
    Settings* current = settings();
    if (!current)
        return;
    // All three are written whichever box changed, so the boxes must already show the stored
    // values, which update3DGui sees to. They hold one decimal: a stored 1.26 is shown as 1.3, and
    // is written back as 1.3 when another axis is changed.
    current->fluxDensityXScaleMultiplier = m_3DXScaleDoubleSpinBox->value();
    current->fluxDensityYScaleMultiplier = m_3DYScaleDoubleSpinBox->value();
    current->fluxDensityZScaleMultiplier = m_3DZScaleDoubleSpinBox->value();
    emit window->fluxDensity3DScaleDoubleSpinBoxValueChanged();
    // The scales are stored with the sensor, whether or not a surface shows them.
    emit window->saveRequired();
}
