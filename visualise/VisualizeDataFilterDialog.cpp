/*
 * Shows one data filter in a form and writes the form back into the same object when the dialog is
 * accepted. init() fills the widgets once and write() is its mirror image, so a new filter
 * parameter has to be added to both. The two share the clocks of the span's ends, and they rely on
 * combo box entries standing in the order of the stored enum values. Curves are matched to their
 * check boxes by position. curvesChecked() decides whether OK can be pressed and has to run after
 * each change to a box or a number field.
 */
#include "VisualizeDataFilterDialog.h"

#include "DateTimeEditSeconds.h"
#include "TypedNumber.h"
#include "VisualizeGraph.h"
#include "Xml.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Neither the graph nor the filter is owned here; both must outlive the dialog. OK runs accept(),
// which emits accepted() and so calls write() before exec() returns to the caller.
VisualizeDataFilterDialog::VisualizeDataFilterDialog(QWidget* parent, VisualizeGraph* graph,
                                                     VisualizeDataFilter* filter)
    : QDialog(parent), graph(graph), filter(filter)
{
    setupUi(this);
    DateTimeEditSeconds::show(m_beginDateTimeEdit);
    DateTimeEditSeconds::show(m_endDateTimeEdit);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, &VisualizeDataFilterDialog::write);
    // Text that is no number never reaches the filter as 0: OK waits for a number.
    for (QLineEdit* edit : numberEdits())
        connect(edit, &QLineEdit::textChanged, this, &VisualizeDataFilterDialog::curvesChecked);
    // Comes after the textChanged connections: the number fields init() fills then make
    // curvesChecked() look again, which lets OK become enabled without any typing.
    init();
}

VisualizeDataFilterDialog::~VisualizeDataFilterDialog() = default;

// The sizes of the Sum and Average windows are missing from this list because they are entered in
// spin boxes, which hold a number at all times.
QList<QLineEdit*> VisualizeDataFilterDialog::numberEdits() const
{
    return {m_removeDataAboveLineEdit,
            m_removeDataBelowLineEdit,
            m_interpolateAboveLineEdit,
            m_interpolateBelowLineEdit,
            m_linearTransformOffsetLineEdit,
            m_linearTransformMultiplierLineEdit,
            m_movingAverageTimeWindowSizeLineEdit};
}

// Meant to run once per dialog: each call appends boxes to curveCheckBoxes and makes the
// connections again.
void VisualizeDataFilterDialog::init()
{
    if (!graph || !filter)
        return;
    // On the clock the graph's time axis shows (each end at its stored offset
    // while no curve is loaded).
    m_beginClock = graph->clockOf(filter->beginDateTime, VisualizeGraph::CurvesLooked::UntilOneIsLoaded);
    m_endClock = graph->clockOf(filter->endDateTime, VisualizeGraph::CurvesLooked::UntilOneIsLoaded);
    // write() reads the fields back on these same clocks. Were another clock used there, pressing
    // OK on an untouched form would move the span by the difference between the two.
    DateTimeEditSeconds::setDateTime(m_beginDateTimeEdit, filter->beginDateTime, m_beginClock);
    DateTimeEditSeconds::setDateTime(m_endDateTimeEdit, filter->endDateTime, m_endClock);

    auto* contents = new QWidget;
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(6, 6, 6, 6);
    for (int i = 0; i < graph->curves.size(); ++i) {
        // A curve skipped here leaves fewer boxes than curves; write() notices the difference and
        // then keeps the filter's curve list as it was.
        const VisualizeGraphCurve* curve = graph->curveWithIndex(i);
        if (!curve)
            continue;
        auto* box = new QCheckBox(curve->title, contents);
        box->setChecked(filter->curveIds.contains(curve->id));
        // A merged curve's box is hidden rather than left out, so that box i still stands for
        // curve i.
        box->setHidden(curve->mergedWith);
        connect(box, &QCheckBox::clicked, this, &VisualizeDataFilterDialog::curvesChecked);
        curveCheckBoxes << box;
        column->addWidget(box);
    }
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* selectAll = new QPushButton(tr("Select all"), contents);
    auto* clearAll = new QPushButton(tr("Clear all"), contents);
    connect(selectAll, &QPushButton::clicked, this, &VisualizeDataFilterDialog::selectAllClicked);
    connect(clearAll, &QPushButton::clicked, this, &VisualizeDataFilterDialog::clearAllClicked);
    row->addWidget(selectAll);
    row->addWidget(clearAll);
    column->addLayout(row);
    // The scroll area takes ownership of the contents widget, and with it of the boxes and the two
    // buttons.
    m_curvesScrollArea->setWidget(contents);
    // The number fields are not filled yet, so this result is provisional; the setText() calls
    // below bring further checks through textChanged.
    curvesChecked();

    connect(m_filterComboBox, qOverload<int>(&QComboBox::activated), this,
            &VisualizeDataFilterDialog::filterActivated);
    // activated() is emitted for a user's choice only, so the page has to be set beside the combo
    // box. Type 5, for example, selects entry 5 and page 5, which must both be those of Sum.
    m_filterComboBox->setCurrentIndex(filter->type);
    m_propertiesStackedWidget->setCurrentIndex(filter->type);

    connect(m_removeDataAllRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::removeAllClicked);
    connect(m_removeDataAboveRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::removeAboveClicked);
    connect(m_removeDataBelowRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::removeBelowClicked);
    // In the order of ValueSelection, so that the stored number picks the button: 1 gives the
    // "above" one.
    const QList<QRadioButton*> removeButtons{m_removeDataAllRadioButton, m_removeDataAboveRadioButton,
                                             m_removeDataBelowRadioButton};
    // click() rather than setChecked(), because it emits clicked() and so runs the slot that
    // enables the right limit field; the connections above must already exist. A stored type
    // outside 0 to 2 yields no button and nothing is clicked.
    if (QRadioButton* button = removeButtons.value(filter->removeType))
        button->click();
    // Both limits are filled whichever button is on, since a disabled field must hold a number for
    // OK as well.
    m_removeDataAboveLineEdit->setText(TypedNumber::text(filter->removeAboveValue));
    m_removeDataBelowLineEdit->setText(TypedNumber::text(filter->removeBelowValue));

    connect(m_interpolateAllRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::interpolateAllClicked);
    connect(m_interpolateAboveRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::interpolateAboveClicked);
    connect(m_interpolateBelowRadioButton, &QRadioButton::clicked, this,
            &VisualizeDataFilterDialog::interpolateBelowClicked);
    const QList<QRadioButton*> interpolateButtons{m_interpolateAllRadioButton, m_interpolateAboveRadioButton,
                                                  m_interpolateBelowRadioButton};
    if (QRadioButton* button = interpolateButtons.value(filter->interpolateType))
        button->click();
    m_interpolateAboveLineEdit->setText(TypedNumber::text(filter->interpolateAboveValue));
    m_interpolateBelowLineEdit->setText(TypedNumber::text(filter->interpolateBelowValue));

    m_linearTransformOffsetLineEdit->setText(TypedNumber::text(filter->linearTransformOffset));
    m_linearTransformMultiplierLineEdit->setText(TypedNumber::text(filter->linearTransformMultiplier));
    m_integrateTimeUnitComboBox->setCurrentIndex(filter->integrateTimeUnit);
    m_integrateAllowNegativeValuesCheckBox->setChecked(filter->integrateAllowNegativeValues);
    // A spin box clamps what it is given to its own range, and write() stores the value it shows.
    m_sumTimeWindowSizeSpinBox->setValue(filter->sumTimeWindowSize);
    m_sumTimeWindowUnitComboBox->setCurrentIndex(filter->sumTimeWindowUnit);
    m_averageTimeWindowSizeSpinBox->setValue(filter->averageTimeWindowSize);
    m_averageTimeWindowUnitComboBox->setCurrentIndex(filter->averageTimeWindowUnit);
    m_movingAverageTimeWindowSizeLineEdit->setText(TypedNumber::text(filter->movingAverageTimeWindowSize));
    m_movingAverageTimeWindowUnitComboBox->setCurrentIndex(filter->movingAverageTimeWindowUnit);
}

// OK needs at least one visible ticked box and a number in each field of numberEdits(), those on
// pages not shown included, because write() stores the parameters of all kinds. A ticked box of a
// merged curve does not count.
void VisualizeDataFilterDialog::curvesChecked()
{
    bool ticked = false;
    // isHidden() tells whether the box itself was hidden, so it also works while the dialog is not
    // on screen yet; isVisible() would be false for each box then.
    for (const QCheckBox* box : qAsConst(curveCheckBoxes))
        ticked = ticked || (!box->isHidden() && box->isChecked());
    bool numbers = true;
    for (const QLineEdit* edit : numberEdits())
        numbers = numbers && TypedNumber::isNumber(edit->text());
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ticked && numbers);
}

// Boxes of merged curves keep their state, as the user cannot see them change.
void VisualizeDataFilterDialog::selectAllClicked()
{
    for (QCheckBox* box : qAsConst(curveCheckBoxes))
        if (!box->isHidden())
            box->setChecked(true);
    // setChecked() does not emit clicked(), so the OK button has to be updated by hand.
    curvesChecked();
}

void VisualizeDataFilterDialog::clearAllClicked()
{
    for (QCheckBox* box : qAsConst(curveCheckBoxes))
        if (!box->isHidden())
            box->setChecked(false);
    curvesChecked();
}

void VisualizeDataFilterDialog::filterActivated(int index)
{
    m_propertiesStackedWidget->setCurrentIndex(index);
}

// The radio button slots only switch the limit fields on or off. The text stays, so a limit is
// still there when the user returns to its button.
void VisualizeDataFilterDialog::removeAllClicked()
{
    m_removeDataAboveLineEdit->setEnabled(false);
    m_removeDataBelowLineEdit->setEnabled(false);
}

void VisualizeDataFilterDialog::removeAboveClicked()
{
    m_removeDataAboveLineEdit->setEnabled(true);
    m_removeDataBelowLineEdit->setEnabled(false);
}

void VisualizeDataFilterDialog::removeBelowClicked()
{
    m_removeDataAboveLineEdit->setEnabled(false);
    m_removeDataBelowLineEdit->setEnabled(true);
}

void VisualizeDataFilterDialog::interpolateAllClicked()
{
    m_interpolateAboveLineEdit->setEnabled(false);
    m_interpolateBelowLineEdit->setEnabled(false);
}

void VisualizeDataFilterDialog::interpolateAboveClicked()
{
    m_interpolateAboveLineEdit->setEnabled(true);
    m_interpolateBelowLineEdit->setEnabled(false);
}

void VisualizeDataFilterDialog::interpolateBelowClicked()
{
    m_interpolateAboveLineEdit->setEnabled(false);
    m_interpolateBelowLineEdit->setEnabled(true);
}

// Stores the parameters of all kinds, not just the chosen one, so values entered for another kind
// survive a switch.
void VisualizeDataFilterDialog::write()
{
    if (!filter)
        return;
    filter->type = m_filterComboBox->currentIndex();
    // As the project keeps the span (a time the clock shows twice included).
    filter->beginDateTime =
        Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_beginDateTimeEdit, m_beginClock));
    filter->endDateTime = Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_endDateTimeEdit, m_endClock));

    // With unequal counts a box could stand for the wrong curve, so the stored ids are left alone.
    // Otherwise the list is rebuilt in curve order, which drops ids that no curve of the graph
    // has.
    if (graph && curveCheckBoxes.size() == graph->curves.size()) {
        filter->curveIds.clear();
        for (int i = 0; i < curveCheckBoxes.size(); ++i) {
            const VisualizeGraphCurve* curve = graph->curveWithIndex(i);
            // A hidden box counts with its state: a merged curve keeps its place in the filter.
            if (curve && curveCheckBoxes.at(i)->isChecked() && !filter->curveIds.contains(curve->id))
                filter->curveIds << curve->id;
        }
    }

    // If none of the three buttons is checked, the stored type remains.
    if (m_removeDataAllRadioButton->isChecked())
        filter->removeType = ValueSelection::All;
    else if (m_removeDataAboveRadioButton->isChecked())
        filter->removeType = ValueSelection::AboveOrEqual;
    else if (m_removeDataBelowRadioButton->isChecked())
        filter->removeType = ValueSelection::BelowOrEqual;
    if (m_interpolateAllRadioButton->isChecked())
        filter->interpolateType = ValueSelection::All;
    else if (m_interpolateAboveRadioButton->isChecked())
        filter->interpolateType = ValueSelection::AboveOrEqual;
    else if (m_interpolateBelowRadioButton->isChecked())
        filter->interpolateType = ValueSelection::BelowOrEqual;

    // OK is only enabled while each of these holds a finite number; a field
    // that does not keeps the stored value.
    const auto read = [](const QLineEdit* edit, double* target) { TypedNumber::read(edit->text(), target); };
    read(m_removeDataAboveLineEdit, &filter->removeAboveValue);
    read(m_removeDataBelowLineEdit, &filter->removeBelowValue);
    read(m_interpolateAboveLineEdit, &filter->interpolateAboveValue);
    read(m_interpolateBelowLineEdit, &filter->interpolateBelowValue);
    read(m_linearTransformOffsetLineEdit, &filter->linearTransformOffset);
    read(m_linearTransformMultiplierLineEdit, &filter->linearTransformMultiplier);
    filter->integrateTimeUnit = m_integrateTimeUnitComboBox->currentIndex();
    filter->integrateAllowNegativeValues = m_integrateAllowNegativeValuesCheckBox->isChecked();
    filter->sumTimeWindowSize = m_sumTimeWindowSizeSpinBox->value();
    filter->sumTimeWindowUnit = m_sumTimeWindowUnitComboBox->currentIndex();
    filter->averageTimeWindowSize = m_averageTimeWindowSizeSpinBox->value();
    filter->averageTimeWindowUnit = m_averageTimeWindowUnitComboBox->currentIndex();
    read(m_movingAverageTimeWindowSizeLineEdit, &filter->movingAverageTimeWindowSize);
    filter->movingAverageTimeWindowUnit = m_movingAverageTimeWindowUnitComboBox->currentIndex();
}
