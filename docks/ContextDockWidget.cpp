#include "ContextDockWidget.h"

#include "Settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

ContextDockWidget::ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                                     DataContainer* data)
    : QDockWidget(tr("Context"), parent), visualize(visualize), settings(settings), data(data)
{
    setObjectName("ContextDockWidget");
    m_stackedWidget = new QStackedWidget(this);
    for (const char* name :
         {"empty", "rawSignals", "kValues", "calculations", "fluxDensity", "flowRate", "visualize"}) {
        auto* page = new QWidget(m_stackedWidget);
        page->setObjectName(name);
        if (QLatin1String(name) == QLatin1String("fluxDensity"))
            buildCalculationFactors(page);
        m_stackedWidget->addWidget(page);
    }
    auto* contents = new QWidget(this);
    contents->setObjectName("dockWidgetContents");
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_stackedWidget);
    setWidget(contents);
    switchContext(0);
}

void ContextDockWidget::buildCalculationFactors(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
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
    if (!settings)
        return;
    const int kind = settings->sensorKind;
    const bool velocities = kind == 1 || kind == 2;
    if (kind == 0 || velocities) {
        m_fluxDensityCalculationFactorsGroupBox->show();
        for (QWidget* widget : std::initializer_list<QWidget*>{m_fluxDensityWoundCoefficientLabel,
                                                               m_fluxDensityWoundCoefficientLineEdit,
                                                               m_fluxDensityVsLabel, m_fluxDensityVsLineEdit})
            widget->setVisible(velocities);
        m_fluxDensityWoundCoefficientLineEdit->setText(
            QString::number(settings->woundCorrectionFactor, 'g', 6));
        m_fluxDensityVsLineEdit->setText(QString::number(settings->vsCorrectionFactor, 'g', 6));
    } else if (kind == 4) {
        m_fluxDensityCalculationFactorsGroupBox->hide();
    }
    // The diffusivity the last calculation used: from the sapwood sample when asked for.
    m_fluxDensityThermalDiffusivityLineEdit->setText(
        QString::number(settings->thermalDiffusivityAdvanced ? settings->calculatedThermalDiffusivity
                                                             : settings->thermalDiffusivity,
                        'g', 6));
}

void ContextDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    settings = newSettings;
    data = newData;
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
    for (QLineEdit* edit : {m_fluxDensityThermalDiffusivityLineEdit, m_fluxDensityWoundCoefficientLineEdit,
                            m_fluxDensityVsLineEdit})
        edit->clear();
}

void ContextDockWidget::updateGui()
{
    updateFluxDensityGui();
}

// The module pages fill themselves from the current pair; until they exist
// there is nothing to refresh.
void ContextDockWidget::visualizeClear() {}
void ContextDockWidget::updateVisualizeGui() {}
void ContextDockWidget::updateSignalsGui() {}
void ContextDockWidget::updateKValuesGui() {}
void ContextDockWidget::updateKValueRegression() {}
void ContextDockWidget::updateKValueManual() {}
void ContextDockWidget::updateKValueManualReleased() {}
void ContextDockWidget::visualizeTabSelected(QString) {}
void ContextDockWidget::visualizeDataFiltersUpdate() {}
