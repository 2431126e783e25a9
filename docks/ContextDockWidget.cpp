#include "ContextDockWidget.h"

#include "ContextKValuesPage.h"
#include "Settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

ContextDockWidget::ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                                     DataContainer* data)
    : QDockWidget(parent), m_visualize(visualize), m_settings(settings), m_dataContainer(data),
      m_blankSettings(settings), m_blankDataContainer(data)
{
    setupUi(this);
    m_kValuesPage = new ContextKValuesPage(this);
    buildCalculationFactors(fluxDensity);
    m_curveFilterTimer.setSingleShot(true);
    switchContext(0);
}

ContextDockWidget::~ContextDockWidget() = default;

void ContextDockWidget::buildCalculationFactors(QWidget* page)
{
    auto* pageLayout = static_cast<QVBoxLayout*>(page->layout());
    m_fluxDensityCalculationFactorsGroupBox = new QGroupBox(tr("Calculation factors"), page);
    m_fluxDensityCalculationFactorsGroupBox->setObjectName("m_fluxDensityCalculationFactorsGroupBox");
    m_fluxDensityCalculationFactorsGroupBox->setToolTip(tr("Factors used during calculations"));
    auto* grid = new QGridLayout(m_fluxDensityCalculationFactorsGroupBox);
    const auto field = [this](const char* name, const QString& toolTip) {
        auto* edit = new QLineEdit(m_fluxDensityCalculationFactorsGroupBox);
        edit->setObjectName(name);
        edit->setToolTip(toolTip);
        edit->setReadOnly(true);
        edit->setEnabled(false);
        return edit;
    };
    auto* diffusivityLabel = new QLabel(tr("Thermal diffusivity (cm<sup>2</sup> s<sup>-1</sup>)"),
                                        m_fluxDensityCalculationFactorsGroupBox);
    diffusivityLabel->setMinimumWidth(135);
    m_fluxDensityThermalDiffusivityLineEdit =
        field("m_fluxDensityThermalDiffusivityLineEdit", tr("Calculated thermal diffusivity"));
    m_fluxDensityWoundCoefficientLabel =
        new QLabel(tr("Wound correction factor (-)"), m_fluxDensityCalculationFactorsGroupBox);
    m_fluxDensityWoundCoefficientLineEdit =
        field("m_fluxDensityWoundCoefficientLineEdit", tr("Wound correction factor"));
    m_fluxDensityVsLabel =
        new QLabel(tr("Vs correction factor (-)"), m_fluxDensityCalculationFactorsGroupBox);
    m_fluxDensityVsLineEdit =
        field("m_fluxDensityVsLineEdit", tr("Heat pulse velocity to sap velocity correction factor"));
    grid->addWidget(diffusivityLabel, 0, 0);
    grid->addWidget(m_fluxDensityThermalDiffusivityLineEdit, 0, 1);
    grid->addWidget(m_fluxDensityWoundCoefficientLabel, 1, 0);
    grid->addWidget(m_fluxDensityWoundCoefficientLineEdit, 1, 1);
    grid->addWidget(m_fluxDensityVsLabel, 2, 0);
    grid->addWidget(m_fluxDensityVsLineEdit, 2, 1);
    pageLayout->addWidget(m_fluxDensityCalculationFactorsGroupBox);
    pageLayout->addStretch(1);
}

void ContextDockWidget::updateFluxDensityGui()
{
    if (!m_settings)
        return;
    const int kind = m_settings->sensorKind;
    const bool velocities = kind == 1 || kind == 2;
    if (kind == 0 || velocities) {
        m_fluxDensityCalculationFactorsGroupBox->show();
        for (QWidget* widget : std::initializer_list<QWidget*>{m_fluxDensityWoundCoefficientLabel,
                                                               m_fluxDensityWoundCoefficientLineEdit,
                                                               m_fluxDensityVsLabel, m_fluxDensityVsLineEdit})
            widget->setVisible(velocities);
        m_fluxDensityWoundCoefficientLineEdit->setText(
            QString::number(m_settings->woundCorrectionFactor, 'g', 6));
        m_fluxDensityVsLineEdit->setText(QString::number(m_settings->vsCorrectionFactor, 'g', 6));
    } else if (kind == 4) {
        m_fluxDensityCalculationFactorsGroupBox->hide();
    }
    // The diffusivity the last calculation used: from the sapwood sample when asked for.
    m_fluxDensityThermalDiffusivityLineEdit->setText(
        QString::number(m_settings->thermalDiffusivityAdvanced ? m_settings->calculatedThermalDiffusivity
                                                               : m_settings->thermalDiffusivity,
                        'g', 6));
}

void ContextDockWidget::updateFluxDensity3DGui() {}
void ContextDockWidget::updateFlowRateGui() {}
void ContextDockWidget::updateFlowRate3DGui() {}

void ContextDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    if (!newSettings || !newData)
        return;
    m_settings = newSettings;
    m_dataContainer = newData;
    updateGui();
}

void ContextDockWidget::switchContext(int index)
{
    m_stackedWidget->setCurrentIndex(index);
    // Only the page on screen claims room, so a page of many controls does
    // not keep the window wide while another one is shown.
    for (int i = 0; i < m_stackedWidget->count(); ++i)
        m_stackedWidget->widget(i)->setSizePolicy(
            i == m_stackedWidget->currentIndex() ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                                 : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    m_stackedWidget->updateGeometry();
}

int ContextDockWidget::currentPageIndex() const
{
    return m_stackedWidget->currentIndex();
}

void ContextDockWidget::clear()
{
    switchContext(0);
    m_activeDataFilterItem = nullptr;
    m_kValuesPage->clear();
    for (QLineEdit* edit : {m_fluxDensityThermalDiffusivityLineEdit, m_fluxDensityWoundCoefficientLineEdit,
                            m_fluxDensityVsLineEdit})
        edit->clear();
    // The deselected sensor may be freed next; nothing here may point into it.
    m_settings = m_blankSettings;
    m_dataContainer = m_blankDataContainer;
}

void ContextDockWidget::updateGui()
{
    updateSignalsGui();
    if (m_settings && m_settings->sensorKind == SensorKind::Hfd)
        updateKValuesGui();
    updateFluxDensityGui();
    updateFluxDensity3DGui();
    updateFlowRateGui();
    updateFlowRate3DGui();
}

void ContextDockWidget::updateKValuesGui()
{
    m_kValuesPage->updateGui();
}

void ContextDockWidget::updateKValueRegression()
{
    m_kValuesPage->updateKValueRegression();
}

void ContextDockWidget::updateKValueManual()
{
    m_kValuesPage->updateKValueManual();
}

void ContextDockWidget::updateKValueManualReleased()
{
    m_kValuesPage->updateKValueManualReleased();
}

// The Signals and Visualise pages fill themselves from the bound pair and the
// Visualise model; until they exist there is nothing to refresh.
void ContextDockWidget::visualizeClear() {}
void ContextDockWidget::updateVisualizeGui() {}
void ContextDockWidget::updateSignalsGui() {}
void ContextDockWidget::visualizeTabSelected(QString) {}
void ContextDockWidget::visualizeDataFiltersUpdate() {}
