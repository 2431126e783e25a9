/*
 * Builds and refreshes the parts that the graph pages have in common, for a derived page to pick
 * and order. The add methods create the widgets and must run before the refresh methods, which use
 * the widget pointers unchecked. K-values make a round trip: rebuildKValueRows lays out one row
 * per position, and takeManualKValues reads the same rows back by grid position, so the two must
 * agree on rows and columns. Settings, data and period are fetched through the window at each call
 * and not kept, so they follow whatever sensor is bound at that moment.
 */
#include "ContextGraphPage.h"

#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "Period.h"
#include "Settings.h"
#include "TypedNumber.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// The window is the QObject parent and so deletes this object. The page must already have a
// QVBoxLayout: the static_cast does not check the type, and the add methods append to the layout
// without testing for null.
ContextGraphPage::ContextGraphPage(ContextDockWidget* window, QWidget* page, const QString& prefix)
    : QObject(window), window(window), page(page), layout(static_cast<QVBoxLayout*>(page->layout())),
      prefix(prefix)
{
}

Settings* ContextGraphPage::settings() const
{
    return window->currentSettings();
}

DataContainer* ContextGraphPage::data() const
{
    return window->currentDataContainer();
}

Period* ContextGraphPage::currentPeriod() const
{
    // Without settings there is no period either, so callers have to test the result for null.
    Settings* current = settings();
    return current ? current->periods.current() : nullptr;
}

QGridLayout* ContextGraphPage::labelledGrid(QWidget* group, int labelWidth)
{
    auto* grid = new QGridLayout(group);
    // The labels keep their whole text: a narrow window shortens the fields.
    grid->setColumnMinimumWidth(0, labelWidth);
    return grid;
}

void ContextGraphPage::addGraphButtons(const QString& twoDToolTip, const QString& threeDToolTip)
{
    auto* row = new QHBoxLayout;
    // Object names are put together from the prefix: fluxDensity and 2DPushButton give
    // m_fluxDensity2DPushButton.
    const auto button = [&](const QString& text, const QString& name, const QString& toolTip) {
        auto* made = new QPushButton(text, page);
        made->setObjectName("m_" + prefix + name);
        made->setToolTip(toolTip);
        made->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as one group, so checking either button
        // unchecks the other.
        made->setAutoExclusive(true);
        row->addWidget(made);
        return made;
    };
    m_2DPushButton = button(tr("2D"), "2DPushButton", twoDToolTip);
    m_3DPushButton = button(tr("3D"), "3DPushButton", threeDToolTip);
    // setChecked does not emit clicked, so starting with the 2D graph announces nothing.
    m_2DPushButton->setChecked(true);
    layout->addLayout(row);
}

void ContextGraphPage::addCalculationFactors(const QString& toolTip)
{
    m_calculationFactorsGroupBox = new QGroupBox(tr("Calculation factors"), page);
    m_calculationFactorsGroupBox->setObjectName("m_" + prefix + "CalculationFactorsGroupBox");
    m_calculationFactorsGroupBox->setToolTip(toolTip);
    QGridLayout* grid = labelledGrid(m_calculationFactorsGroupBox);
    // The factors are results to read, not entries: each field is read-only and disabled, and gets
    // its text from fillThermalDiffusivity or showCorrectionFactors.
    const auto field = [this](const QString& name, const QString& fieldToolTip) {
        auto* edit = new QLineEdit(m_calculationFactorsGroupBox);
        edit->setObjectName("m_" + prefix + name);
        edit->setToolTip(fieldToolTip);
        edit->setReadOnly(true);
        edit->setEnabled(false);
        return edit;
    };
    auto* diffusivity =
        new QLabel(tr("Thermal diffusivity (cm<sup>2</sup> s<sup>-1</sup>)"), m_calculationFactorsGroupBox);
    // Rich text makes the sup tags show as raised exponents.
    diffusivity->setTextFormat(Qt::RichText);
    m_thermalDiffusivityLineEdit = field("ThermalDiffusivityLineEdit", tr("Calculated thermal diffusivity"));
    // The labels of the wound and Vs rows are kept as members because showCorrectionFactors hides
    // them along with their fields. The diffusivity label can stay local, as its row is hidden
    // only with the whole group.
    m_woundCoefficientLabel = new QLabel(tr("Wound correction factor (-)"), m_calculationFactorsGroupBox);
    m_woundCoefficientLabel->setObjectName("m_" + prefix + "WoundCoefficientLabel");
    m_woundCoefficientLineEdit = field("WoundCoefficientLineEdit", tr("Wound correction factor"));
    m_vsLabel = new QLabel(tr("Vs correction factor (-)"), m_calculationFactorsGroupBox);
    m_vsLabel->setObjectName("m_" + prefix + "VsLabel");
    m_vsLineEdit = field("VsLineEdit", tr("Heat pulse velocity to sap velocity correction factor"));
    grid->addWidget(diffusivity, 0, 0);
    grid->addWidget(m_thermalDiffusivityLineEdit, 0, 1);
    grid->addWidget(m_woundCoefficientLabel, 1, 0);
    grid->addWidget(m_woundCoefficientLineEdit, 1, 1);
    grid->addWidget(m_vsLabel, 2, 0);
    grid->addWidget(m_vsLineEdit, 2, 1);
    layout->addWidget(m_calculationFactorsGroupBox);
}

void ContextGraphPage::addKValues()
{
    m_kValuesGroupBox = new QGroupBox(tr("K-values"), page);
    m_kValuesGroupBox->setObjectName("m_" + prefix + "KValuesGroupBox");
    m_kValuesGroupBox->setToolTip(
        tr("<html><head/><body><p>K-values being used to calculate the sap flux density.</p>"
           "<p>K-values can be altered when manual K-value calculation is selected.</p>"
           "<p>No K-values are shown when calculations are made based on &quot;Single Days&quot;.</p>"
           "</body></html>"));
    // The grid is kept because rebuildKValueRows empties and refills it for the current period's
    // positions.
    m_kValuesGridLayout = labelledGrid(m_kValuesGroupBox);
    m_kValuesGridLayout->setObjectName("m_" + prefix + "KValuesGridLayout");
    // The row a sensor's positions replace.
    m_kValuesGridLayout->addWidget(new QLabel(tr("Position"), m_kValuesGroupBox), 0, 0);
    m_kValuesGridLayout->addWidget(new QLineEdit(m_kValuesGroupBox), 0, 1);
    layout->addWidget(m_kValuesGroupBox);
}

QDoubleSpinBox* ContextGraphPage::scaleSpinBox(const char* axis, const QString& toolTip, QWidget* parent)
{
    auto* spinBox = new QDoubleSpinBox(parent);
    spinBox->setObjectName("m_" + prefix + "3D" + axis + "ScaleDoubleSpinBox");
    spinBox->setToolTip(toolTip);
    // The decimals come first, since the box rounds its range and value to them. The caller gets
    // the box only after its value is set, so the starting 1.0 cannot be reported as an edit.
    spinBox->setDecimals(1);
    spinBox->setRange(0.0, 10.0);
    spinBox->setSingleStep(0.1);
    spinBox->setValue(1.0);
    return spinBox;
}

QString ContextGraphPage::scalingNote()
{
    // One wording serves the tool tips made here and the Z tool tip that the flux density page
    // rewrites.
    return tr("(0.5 = 50% of default scaling; 2.0 = 200% of default scaling)");
}

void ContextGraphPage::addGraphProperties(const QString& twoDimensionalName,
                                          const QString& threeDimensionalName, const QString& zLabel,
                                          const QString& zToolTip, int scaleLabelWidth)
{
    m_stackedWidget = new QStackedWidget(page);
    m_stackedWidget->setObjectName("m_" + prefix + "StackedWidget");
    auto* twoDimensional = new QWidget(m_stackedWidget);
    twoDimensional->setObjectName(twoDimensionalName);
    auto* twoDimensionalLayout = new QVBoxLayout(twoDimensional);
    twoDimensionalLayout->setContentsMargins(0, 0, 0, 0);
    // The 2D part has no properties to offer, so a stretch is all it holds.
    twoDimensionalLayout->addStretch(1);
    auto* threeDimensional = new QWidget(m_stackedWidget);
    threeDimensional->setObjectName(threeDimensionalName);
    auto* threeDimensionalLayout = new QVBoxLayout(threeDimensional);
    threeDimensionalLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("Graph properties"), threeDimensional);
    QGridLayout* grid = labelledGrid(group, scaleLabelWidth);
    m_3DDefaultViewPushButton = new QPushButton(tr("Default view"), group);
    m_3DDefaultViewPushButton->setObjectName("m_" + prefix + "3DDefaultViewPushButton");
    m_3DDefaultViewPushButton->setToolTip(tr("Restore the default graph orientation"));
    m_3DTopViewPushButton = new QPushButton(tr("Top view"), group);
    m_3DTopViewPushButton->setObjectName("m_" + prefix + "3DTopViewPushButton");
    m_3DTopViewPushButton->setToolTip(tr("View the graph from the top"));
    grid->addWidget(new QLabel(tr("Orientation"), group), 0, 0);
    grid->addWidget(m_3DDefaultViewPushButton, 0, 1);
    grid->addWidget(m_3DTopViewPushButton, 0, 2);
    const QString scaling = scalingNote();
    m_3DXScaleDoubleSpinBox = scaleSpinBox("X", tr("Scale the date axis ") + scaling, group);
    m_3DYScaleDoubleSpinBox = scaleSpinBox("Y", tr("Scale the depth axis ") + scaling, group);
    m_3DZScaleDoubleSpinBox = scaleSpinBox("Z", zToolTip + " " + scaling, group);
    const QStringList labels{tr("Scale date"), tr("Scale depth"), zLabel};
    const QList<QDoubleSpinBox*> scales{m_3DXScaleDoubleSpinBox, m_3DYScaleDoubleSpinBox,
                                        m_3DZScaleDoubleSpinBox};
    // Row 0 holds the orientation buttons, so scale i goes to row i + 1: Z, with i = 2, lands in
    // row 3. Each box spans columns 1 and 2, the width of the two buttons together.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels.at(i), group);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(scales.at(i), i + 1, 1, 1, 2);
        // Only the Z label is kept, since its wording depends on the quantity shown.
        if (scales.at(i) == m_3DZScaleDoubleSpinBox)
            m_3DZScaleLabel = label;
    }
    threeDimensionalLayout->addWidget(group);
    threeDimensionalLayout->addStretch(1);
    // The order of adding sets the indices, 0 for the 2D part and 1 for the surface, and the flux
    // density page's button handlers rely on them.
    m_stackedWidget->addWidget(twoDimensional);
    m_stackedWidget->addWidget(threeDimensional);
    m_stackedWidget->setCurrentIndex(0);
    layout->addWidget(m_stackedWidget, 1);
}

void ContextGraphPage::deleteKValueRows()
{
    // Taking an item moves the rest down, so index 0 is taken again and again until takeAt returns
    // null for the empty grid.
    while (QLayoutItem* item = m_kValuesGridLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A focused editor hidden here would report the end of its editing
            // to a handler that reads the rows being replaced: it is silenced
            // first, and freed once the signal it may be delivering is done.
            widget->blockSignals(true);
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller. Deleting it does not delete the widget,
        // which deleteLater sees to.
        delete item;
    }
}

bool ContextGraphPage::rebuildKValueRows(const std::function<void()>& handler)
{
    // The old rows go before anything is tested, so a false return leaves an empty grid and not
    // the rows of an earlier period.
    deleteKValueRows();
    Period* period = currentPeriod();
    DataContainer* container = data();
    if (!period || !container)
        return false;
    // names.value(i) gives an empty name where this list is shorter than numPositions, where plain
    // indexing would run past its end.
    const QStringList names = container->positionsStringList();
    const bool movingWindow = period->kValuesBasedOn == KValuesBasis::MovingWindow;
    for (int i = 0; i < container->numPositions; ++i) {
        m_kValuesGridLayout->addWidget(new QLabel(tr("Position ") + names.value(i), m_kValuesGroupBox), i, 0);
        auto* edit = new QLineEdit(m_kValuesGroupBox);
        m_kValuesGridLayout->addWidget(edit, i, 1);
        // With the page as context, the connection ends when either the editor or the page is
        // destroyed.
        connect(edit, &QLineEdit::editingFinished, this, handler);
        // A position without a K-value keeps an empty editor, which takeManualKValues passes over.
        const KValue* kValue = period->kValue(i);
        if (movingWindow) {
            // The K-values change from day to day: none stands for the period.
            edit->setEnabled(false);
        } else if (kValue) {
            // A period whose rows gave no fit, or whose manual K-value is
            // stored as no number, has no K-value to show.
            edit->setText(TypedNumber::textIfFinite(kValue->kValueInUse()));
            // Only a manual K-value is typed here.
            edit->setEnabled(kValue->type != KValueType::Automatic &&
                             kValue->type != KValueType::FromRegression);
        }
    }
    return true;
}

void ContextGraphPage::fillThermalDiffusivity()
{
    const Settings* current = settings();
    if (!current)
        return;
    // The advanced setting selects the calculated diffusivity; otherwise the plain one is shown.
    m_thermalDiffusivityLineEdit->setText(TypedNumber::text(current->thermalDiffusivityAdvanced
                                                                ? current->calculatedThermalDiffusivity
                                                                : current->thermalDiffusivity));
}

void ContextGraphPage::showCorrectionFactors(bool shown)
{
    // Visibility is set even without a bound sensor; the texts are filled only when the rows are
    // shown. The list's type is spelled out because labels and line edits would not deduce to a
    // common one.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_woundCoefficientLabel, m_woundCoefficientLineEdit, m_vsLabel, m_vsLineEdit})
        widget->setVisible(shown);
    const Settings* current = settings();
    if (!shown || !current)
        return;
    m_woundCoefficientLineEdit->setText(TypedNumber::text(current->woundCorrectionFactor));
    m_vsLineEdit->setText(TypedNumber::text(current->vsCorrectionFactor));
}

void ContextGraphPage::setScales(double x, double y, double z)
{
    const QList<QDoubleSpinBox*> scales{m_3DXScaleDoubleSpinBox, m_3DYScaleDoubleSpinBox,
                                        m_3DZScaleDoubleSpinBox};
    const double values[] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        // Without the block the flux density page would store half-updated scales, because its
        // handler reads all three boxes. With 2, 3 and 0.5 to show over boxes at 1, setting X
        // would store 2, 1 and 1 in the settings.
        const QSignalBlocker blocker(scales.at(i));
        scales.at(i)->setValue(values[i]);
    }
}

bool ContextGraphPage::takeManualKValues()
{
    Period* period = currentPeriod();
    DataContainer* container = data();
    if (!period || !container || container->numPositions <= 0)
        return false;
    // Under a moving window the rows are disabled and empty, so there is nothing to take from
    // them.
    if (period->kValuesBasedOn != KValuesBasis::EntirePeriod)
        return false;
    bool changed = false;
    for (int i = 0; i < container->numPositions; ++i) {
        KValue* kValue = period->kValue(i);
        // An automatic or regression row shows the K-value in use; storing its text would
        // overwrite the manual value kept beside it.
        if (!kValue || kValue->type != KValueType::Manual)
            continue;
        // Row i, column 1 is where rebuildKValueRows puts the editor of position i.
        QLayoutItem* item = m_kValuesGridLayout->itemAtPosition(i, 1);
        auto* edit = item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
        if (!edit)
            continue;
        double value = 0.0;
        // A refused text ends only its own row. With 0.8 and 1.1 stored and abc and 1.2 typed, the
        // first row shows 0.8 again, the second stores 1.2, and the result is true.
        if (!TypedNumber::read(edit->text(), &value)) {
            edit->setText(TypedNumber::textIfFinite(kValue->manualValue));
            continue;
        }
        // Each report reads all manual rows, so the unchanged ones drop out here. A stored
        // not-a-number equals nothing, so the first number typed over it counts as a change.
        if (value == kValue->manualValue)
            continue;
        kValue->manualValue = value;
        changed = true;
    }
    return changed;
}

void ContextGraphPage::clear()
{
    deleteKValueRows();
    // setScales keeps the boxes silent, so these scales are not stored in the settings.
    setScales(1.0, 1.0, 1.0);
    for (QLineEdit* edit : {m_thermalDiffusivityLineEdit, m_woundCoefficientLineEdit, m_vsLineEdit})
        edit->clear();
}
