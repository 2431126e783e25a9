#include "PreferencesDialog.h"

#include "Preferences.h"
#include "Prompts.h"
#include "ui_PreferencesDialog.h"

#include <QCloseEvent>

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent), ui(new Ui::PreferencesDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog);
    connect(ui->m_graphPropertiesToolButton, &QToolButton::clicked, this,
            &PreferencesDialog::toolButtonClicked);
    connect(ui->m_unitsToolButton, &QToolButton::clicked, this, &PreferencesDialog::toolButtonClicked);
    ui->m_graphPropertiesToolButton->click();

    // Values first, connections after: showing the preferences writes nothing back.
    Preferences* p = Preferences::instance();
    const struct {
        QSpinBox* spinBox;
        int value;
        void (PreferencesDialog::*slot)(int);
    } fonts[] = {
        {ui->m_graphPropertiesGraphTitleFontSizeSpinBox, p->graphTitleFontSize,
         &PreferencesDialog::graphPropertiesGraphTitleFontSizeChanged},
        {ui->m_graphPropertiesXAxisTitleFontSizeSpinBox, p->xAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesXAxisTitleFontSizeChanged},
        {ui->m_graphPropertiesXAxisLabelsFontSizeSpinBox, p->xAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesXAxisLabelsFontSizeChanged},
        {ui->m_graphPropertiesFirstYAxisTitleFontSizeSpinBox, p->firstYAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesFirstYAxisTitleFontSizeChanged},
        {ui->m_graphPropertiesFirstYAxisLabelsFontSizeSpinBox, p->firstYAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesFirstYAxisLabelsFontSizeChanged},
        {ui->m_graphPropertiesSecondAxisTitleFontSizeSpinBox, p->secondYAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesSecondYAxisTitleFontSizeChanged},
        {ui->m_graphPropertiesSecondYAxisLabelsFontSizeSpinBox, p->secondYAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesSecondYAxisLabelsFontSizeChanged},
    };
    for (const auto& font : fonts) {
        font.spinBox->setValue(font.value);
        connect(font.spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, font.slot);
    }
    connect(ui->m_graphPropertiesApplyToAllPushButton, &QPushButton::clicked, this,
            &PreferencesDialog::graphPropertiesApplyToAllClicked);

    fillUnits(ui->m_unitsVelocityComboBox, p->velocityUnits, p->currentVelocityUnit);
    connect(ui->m_unitsVelocityComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsVelocityActivated);
    fillUnits(ui->m_unitsFluxDensityComboBox, p->fluxDensityUnits, p->currentFluxDensityUnit);
    connect(ui->m_unitsFluxDensityComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsFluxDensityActivated);
    fillUnits(ui->m_unitsFlowRateComboBox, p->flowRateUnits, p->currentFlowRateUnit);
    connect(ui->m_unitsFlowRateComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsFlowRateActivated);
    fillUnits(ui->m_unitsVolumeComboBox, p->volumeUnits, p->currentVolumeUnit);
    connect(ui->m_unitsVolumeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsVolumeActivated);

    ui->m_graphPropertiesToolButton->click();
}

PreferencesDialog::~PreferencesDialog()
{
    delete ui;
}

void PreferencesDialog::fillUnits(QComboBox* combo, const QStringList& units, const QString& current)
{
    combo->clear();
    combo->addItems(units);
    // A unit that is not listed (a hand-edited settings store) selects nothing.
    combo->setCurrentIndex(units.indexOf(current));
}

void PreferencesDialog::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void PreferencesDialog::toolButtonClicked()
{
    if (sender() == ui->m_graphPropertiesToolButton)
        ui->m_stackedWidget->setCurrentWidget(ui->m_graphPropertiesWidget);
    else if (sender() == ui->m_unitsToolButton)
        ui->m_stackedWidget->setCurrentWidget(ui->m_unitsWidget);
}

void PreferencesDialog::graphPropertiesGraphTitleFontSizeChanged(int value)
{
    Preferences::instance()->graphTitleFontSize = value;
}

void PreferencesDialog::graphPropertiesXAxisTitleFontSizeChanged(int value)
{
    Preferences::instance()->xAxisTitleFontSize = value;
}

void PreferencesDialog::graphPropertiesXAxisLabelsFontSizeChanged(int value)
{
    Preferences::instance()->xAxisLabelsFontSize = value;
}

void PreferencesDialog::graphPropertiesFirstYAxisTitleFontSizeChanged(int value)
{
    Preferences::instance()->firstYAxisTitleFontSize = value;
}

void PreferencesDialog::graphPropertiesFirstYAxisLabelsFontSizeChanged(int value)
{
    Preferences::instance()->firstYAxisLabelsFontSize = value;
}

void PreferencesDialog::graphPropertiesSecondYAxisTitleFontSizeChanged(int value)
{
    Preferences::instance()->secondYAxisTitleFontSize = value;
}

void PreferencesDialog::graphPropertiesSecondYAxisLabelsFontSizeChanged(int value)
{
    Preferences::instance()->secondYAxisLabelsFontSize = value;
}

void PreferencesDialog::graphPropertiesApplyToAllClicked()
{
    const Prompts::Button answer = Prompts::instance()->question(
        tr("Apply to all graphs"),
        tr("Are you sure you want to apply these graph properties to all the graphs "
           "in the project?"),
        Prompts::Yes | Prompts::No, Prompts::No);
    if (answer != Prompts::No)
        emit graphPropertiesApplyToAll();
}

void PreferencesDialog::unitsVelocityActivated()
{
    Preferences::instance()->currentVelocityUnit = ui->m_unitsVelocityComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsFluxDensityActivated()
{
    Preferences::instance()->currentFluxDensityUnit = ui->m_unitsFluxDensityComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsFlowRateActivated()
{
    Preferences::instance()->currentFlowRateUnit = ui->m_unitsFlowRateComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsVolumeActivated()
{
    Preferences::instance()->currentVolumeUnit = ui->m_unitsVolumeComboBox->currentText();
    emit unitsChanged();
}
