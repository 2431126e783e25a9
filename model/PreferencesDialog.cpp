/*
 * Shows the stored font sizes and units in a form and writes each edit straight back to the
 * Preferences singleton. The constructor copies the stored values into the widgets and only then
 * wires the widgets to their slots; from there data runs one way, from widget to singleton. A font
 * size slot just stores its number, and graphs hear of it only through graphPropertiesApplyToAll,
 * after a confirmed button press. A unit slot stores the chosen text and emits unitsChanged at
 * once. The values are read only in the constructor, so a preference changed elsewhere does not
 * show up here.
 */
#include "PreferencesDialog.h"

#include "Preferences.h"
#include "Prompts.h"
#include "ui_PreferencesDialog.h"

#include <QCloseEvent>

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog);
    // Both page buttons share one slot that tells them apart by sender(). These connections must
    // come before the click() below, which selects the first page through that slot.
    connect(m_graphPropertiesToolButton, &QToolButton::clicked, this, &PreferencesDialog::toolButtonClicked);
    connect(m_unitsToolButton, &QToolButton::clicked, this, &PreferencesDialog::toolButtonClicked);
    m_graphPropertiesToolButton->click();

    // Values first, connections after: showing the preferences writes nothing back.
    Preferences* p = Preferences::instance();
    // Each row ties a spin box to the value it shows and the slot that stores it, so one loop can
    // keep the order of setValue() before connect() for all of them.
    const struct {
        QSpinBox* spinBox;
        int value;
        void (PreferencesDialog::*slot)(int);
    } fonts[] = {
        {m_graphPropertiesGraphTitleFontSizeSpinBox, p->graphTitleFontSize,
         &PreferencesDialog::graphPropertiesGraphTitleFontSizeChanged},
        {m_graphPropertiesXAxisTitleFontSizeSpinBox, p->xAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesXAxisTitleFontSizeChanged},
        {m_graphPropertiesXAxisLabelsFontSizeSpinBox, p->xAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesXAxisLabelsFontSizeChanged},
        {m_graphPropertiesFirstYAxisTitleFontSizeSpinBox, p->firstYAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesFirstYAxisTitleFontSizeChanged},
        {m_graphPropertiesFirstYAxisLabelsFontSizeSpinBox, p->firstYAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesFirstYAxisLabelsFontSizeChanged},
        {m_graphPropertiesSecondAxisTitleFontSizeSpinBox, p->secondYAxisTitleFontSize,
         &PreferencesDialog::graphPropertiesSecondYAxisTitleFontSizeChanged},
        {m_graphPropertiesSecondYAxisLabelsFontSizeSpinBox, p->secondYAxisLabelsFontSize,
         &PreferencesDialog::graphPropertiesSecondYAxisLabelsFontSizeChanged},
    };
    for (const auto& font : fonts) {
        // setValue() clamps to the range of the spin box. With nothing connected yet, a clamped
        // number is only shown: if the maximum were 50, a stored 60 would read 50 here and stay 60
        // in Preferences until the user edits it.
        font.spinBox->setValue(font.value);
        connect(font.spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, font.slot);
    }
    connect(m_graphPropertiesApplyToAllPushButton, &QPushButton::clicked, this,
            &PreferencesDialog::graphPropertiesApplyToAllClicked);

    // The combo boxes use activated, which fires only when the user picks an entry, not on changes
    // made by code. It also fires when the same entry is picked again, so unitsChanged does not
    // prove that the unit differs.
    fillUnits(m_unitsVelocityComboBox, p->velocityUnits, p->currentVelocityUnit);
    connect(m_unitsVelocityComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsVelocityActivated);
    fillUnits(m_unitsFluxDensityComboBox, p->fluxDensityUnits, p->currentFluxDensityUnit);
    connect(m_unitsFluxDensityComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsFluxDensityActivated);
    fillUnits(m_unitsFlowRateComboBox, p->flowRateUnits, p->currentFlowRateUnit);
    connect(m_unitsFlowRateComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsFlowRateActivated);
    fillUnits(m_unitsVolumeComboBox, p->volumeUnits, p->currentVolumeUnit);
    connect(m_unitsVolumeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PreferencesDialog::unitsVolumeActivated);

    m_graphPropertiesToolButton->click();
}

PreferencesDialog::~PreferencesDialog() = default;

// Replaces whatever entries the combo holds. The match is case-sensitive, and the stored unit
// keeps its text until the user picks an entry, even when nothing is selected.
void PreferencesDialog::fillUnits(QComboBox* combo, const QStringList& units, const QString& current)
{
    combo->clear();
    combo->addItems(units);
    // A unit that is not listed (a hand-edited settings store) selects nothing.
    combo->setCurrentIndex(units.indexOf(current));
}

void PreferencesDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event makes close() return false and keeps Qt from deleting the dialog, so
    // hide() has to take it off the screen.
    hide();
    event->ignore();
}

// Relies on sender(), so it works only when run by a signal of one of the two buttons. Called
// directly, it leaves the page as it is.
void PreferencesDialog::toolButtonClicked()
{
    if (sender() == m_graphPropertiesToolButton)
        m_stackedWidget->setCurrentWidget(m_graphPropertiesWidget);
    else if (sender() == m_unitsToolButton)
        m_stackedWidget->setCurrentWidget(m_unitsWidget);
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

// The sizes are already in Preferences when this runs, so the signal carries no values. Answering
// No withholds the signal but does not undo the edits.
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
    // Stored before the signal, so that a directly connected receiver already reads the new unit.
    // The other unit slots keep the same order.
    Preferences::instance()->currentVelocityUnit = m_unitsVelocityComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsFluxDensityActivated()
{
    Preferences::instance()->currentFluxDensityUnit = m_unitsFluxDensityComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsFlowRateActivated()
{
    Preferences::instance()->currentFlowRateUnit = m_unitsFlowRateComboBox->currentText();
    emit unitsChanged();
}

void PreferencesDialog::unitsVolumeActivated()
{
    Preferences::instance()->currentVolumeUnit = m_unitsVolumeComboBox->currentText();
    emit unitsChanged();
}
