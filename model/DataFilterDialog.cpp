/*
 * Lets the user set up a new filter or change the values of an existing one, with one page of
 * options for each kind. Construction builds the widgets, then fills them from the edited filter
 * if there is one; from then on the slots switch pages, enable fields and decide whether Ok can be
 * pressed. The widgets themselves hold the state, and the getters read them on demand; the filter
 * object is read here but not written. Stored thresholds and offsets are multiplied into display
 * units when shown, and the getters return them still in display units. Positions are listed in
 * reverse, so each way in or out mirrors the index.
 */
#include "DataFilterDialog.h"

#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "DateTimeEditSeconds.h"
#include "Xml.h"
#include "ui_DataFilterDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace
{
// Rows of the stacked widget, which must keep this order. A kind's page is its DataFilterType code
// plus one, because page 0 is the empty one: PositionInterpolate is code 2 and page 3.
enum Page {
    EmptyPage = 0,
    RemoveDataPage = 1,
    TimeInterpolatePage = 2,
    PositionInterpolatePage = 3,
    LinearTransformPage = 4
};

// Six significant digits keep the field short: 0.123456789 is shown as 0.123457, and the getters
// then read that rounded text, not the stored value.
QString shown(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

// A null filter means a new one is being made. The order matters: setupUi() creates the widgets
// that the later steps use, and showFilter() comes last because it ticks the position boxes and
// picks combo box rows that createPositionBoxes() adds.
DataFilterDialog::DataFilterDialog(QWidget* parent, QStringList positionNames, bool showPositionInterpolate,
                                   double multiplier, DataFilter* filter)
    : QDialog(parent), positionCount(positionNames.size()), editedFilter(filter),
      displayMultiplier(multiplier)
{
    setupUi(this);
    DateTimeEditSeconds::show(m_beginDateTimeEdit);
    DateTimeEditSeconds::show(m_endDateTimeEdit);
    // Ok starts off and is turned on by the check of a chosen kind, so this must come before
    // showFilter(), which may enable it.
    setOkEnabled(false);
    connectSlots();
    createPositionBoxes(positionNames);
    if (!showPositionInterpolate)
        m_positionInterpolateRadioButton->hide();
    if (editedFilter)
        showFilter();
}

DataFilterDialog::~DataFilterDialog() = default;

// The buttons and boxes are connected by clicked, which setChecked() does not emit, while
// textChanged is emitted by setText() too. Filling the dialog from code therefore runs the text
// checks but no click slots, and showFilter() has to set the page and the enabled fields itself.
void DataFilterDialog::connectSlots()
{
    connect(m_removeDataRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataRadioButtonClicked);
    connect(m_removeDataAllRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataAllRadioButtonClicked);
    connect(m_removeDataAboveRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataAboveRadioButtonClicked);
    connect(m_removeDataBelowRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataBelowRadioButtonClicked);
    connect(m_removeDataAboveLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::removeDataAboveLineEditTextChanged);
    connect(m_removeDataBelowLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::removeDataBelowLineEditTextChanged);
    connect(m_timeInterpolateRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateRadioButtonClicked);
    connect(m_timeInterpolateAllRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateAllRadioButtonClicked);
    connect(m_timeInterpolateAboveRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateAboveRadioButtonClicked);
    connect(m_timeInterpolateBelowRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateBelowRadioButtonClicked);
    connect(m_timeInterpolateAboveLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::timeInterpolateAboveLineEditTextChanged);
    connect(m_timeInterpolateBelowLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::timeInterpolateBelowLineEditTextChanged);
    connect(m_timeInterpolatePositionsAllCheckBox, &QCheckBox::clicked, this,
            &DataFilterDialog::timeInterpolatePositionsAllCheckBoxClicked);
    connect(m_positionInterpolateRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::positionInterpolateRadioButtonClicked);
    connect(m_linearTransformRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::linearTransformRadioButtonClicked);
    connect(m_linearTransformPositionsAllCheckBox, &QCheckBox::clicked, this,
            &DataFilterDialog::linearTransformPositionsAllCheckBoxClicked);
    // The offset and the multiplier are numbers too: text that is not one
    // would be applied to the data as 0.
    connect(m_linearTransformOffsetLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::linearTransformValidate);
    connect(m_linearTransformMultiplierLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::linearTransformValidate);
}

// Adds a box for each position to both columns and a row to the combo box, all in the same
// reversed order. With 3 positions, k = 1 takes name 2, so the first box and row 0 stand for
// position 2, and the last ones for position 0. The index conversions further down rely on this
// order.
void DataFilterDialog::createPositionBoxes(const QStringList& names)
{
    // Last position first, so the column reads from the bark inwards.
    for (int k = 1; k <= positionCount; ++k) {
        const QString name = names.at(positionCount - k);
        // The parent widget owns the box and deletes it; the list keeps plain pointers for reading
        // and ticking.
        auto* timeBox = new QCheckBox(name, m_timeInterpolatePositionsAllCheckBox->parentWidget());
        m_timeInterpolatePositionsLayout->addWidget(timeBox);
        timeInterpolatePositionBoxes.append(timeBox);
        connect(timeBox, &QCheckBox::clicked, this,
                &DataFilterDialog::timeInterpolatePositionCheckBoxClicked);
        auto* linearBox = new QCheckBox(name, m_linearTransformPositionsAllCheckBox->parentWidget());
        m_linearTransformPositionsLayout->addWidget(linearBox);
        linearTransformPositionBoxes.append(linearBox);
        connect(linearBox, &QCheckBox::clicked, this,
                &DataFilterDialog::linearTransformPositionCheckBoxClicked);
        m_positionInterpolatePositionComboBox->addItem(name);
    }
    // The columns scroll when there are many positions, but never cut a name.
    const QList<QPair<QScrollArea*, QList<QCheckBox*>>> columns{
        {timeInterpolatePositionsScrollArea, timeInterpolatePositionBoxes},
        {linearTransformPositionsScrollArea, linearTransformPositionBoxes}};
    for (const auto& column : columns) {
        // The first check box found gives a starting width, and the loop widens it to the longest
        // position name.
        int width = column.first->widget()->findChild<QCheckBox*>()->sizeHint().width();
        for (QCheckBox* box : column.second)
            width = qMax(width, box->sizeHint().width());
        // Room for the scroll bar is added, so that the names are not covered when it appears.
        column.first->setMinimumWidth(width + column.first->verticalScrollBar()->sizeHint().width());
        // The column sits on the page's own background.
        column.first->viewport()->setAutoFillBackground(false);
        // QScrollArea turns this on for the widget it is given, so clearing it on the viewport
        // alone would not be enough.
        column.first->widget()->setAutoFillBackground(false);
    }
}

// Shows a stored threshold in display units: 0.5 with a multiplier of 100 appears as 50. The radio
// button is ticked before the text is set, because setText() runs the text slot, which looks at
// the ticked choice to decide whether the number matters.
void DataFilterDialog::showThreshold(QRadioButton* radio, QLineEdit* edit, QLineEdit* other, double value)
{
    radio->setChecked(true);
    edit->setText(shown(value * displayMultiplier));
    edit->setEnabled(true);
    other->setEnabled(false);
}

// Needs a non-null editedFilter. The page is chosen by the object's class, not by its type code;
// an object of none of the four classes leaves Ok off.
void DataFilterDialog::showFilter()
{
    m_selectGroupBox->setEnabled(false);
    DateTimeEditSeconds::setDateTime(m_beginDateTimeEdit, editedFilter->beginDateTime);
    DateTimeEditSeconds::setDateTime(m_endDateTimeEdit, editedFilter->endDateTime);
    if (auto* remove = dynamic_cast<DataFilterRemoveData*>(editedFilter)) {
        m_removeDataRadioButton->setChecked(true);
        m_stackedWidget->setCurrentIndex(RemoveDataPage);
        // Any code other than AboveOrEqual and All is shown as the below choice.
        if (remove->removeType == DataFilterRemoveData::AboveOrEqual)
            showThreshold(m_removeDataAboveRadioButton, m_removeDataAboveLineEdit, m_removeDataBelowLineEdit,
                          remove->aboveValue);
        else if (remove->removeType != DataFilterRemoveData::All)
            showThreshold(m_removeDataBelowRadioButton, m_removeDataBelowLineEdit, m_removeDataAboveLineEdit,
                          remove->belowValue);
        else
            m_removeDataAllRadioButton->setChecked(true);
        // setText() emits nothing when the text stays the same, and "All" sets no text, so Ok is
        // settled here instead of relying on the slots.
        removeDataValidate();
    } else if (auto* time = dynamic_cast<DataFilterTimeInterpolate*>(editedFilter)) {
        m_timeInterpolateRadioButton->setChecked(true);
        m_stackedWidget->setCurrentIndex(TimeInterpolatePage);
        // A stored index without a box, such as 5 among 3 positions, ticks nothing and so is
        // absent when the ticked positions are read back.
        tickPositions(timeInterpolatePositionBoxes, time->positionIndices, positionCount);
        // Unlike the remove page, any code that is neither above nor below is shown as "All".
        if (time->removeType == DataFilterTimeInterpolate::AboveOrEqual)
            showThreshold(m_timeInterpolateAboveRadioButton, m_timeInterpolateAboveLineEdit,
                          m_timeInterpolateBelowLineEdit, time->aboveValue);
        else if (time->removeType == DataFilterTimeInterpolate::BelowOrEqual)
            showThreshold(m_timeInterpolateBelowRadioButton, m_timeInterpolateBelowLineEdit,
                          m_timeInterpolateAboveLineEdit, time->belowValue);
        else
            m_timeInterpolateAllRadioButton->setChecked(true);
        timeInterpolateValidate();
    } else if (auto* position = dynamic_cast<DataFilterPositionInterpolate*>(editedFilter)) {
        m_positionInterpolateRadioButton->setChecked(true);
        m_stackedWidget->setCurrentIndex(PositionInterpolatePage);
        // Mirrors the index into a row: with 3 positions, position 0 is row 2. An index outside
        // the list gives a row that does not exist, which leaves the combo box without a choice
        // and Ok off.
        m_positionInterpolatePositionComboBox->setCurrentIndex(positionCount - 1 - position->positionIndex);
        setOkEnabled(m_positionInterpolatePositionComboBox->currentIndex() >= 0);
    } else if (auto* linear = dynamic_cast<DataFilterLinearTransform*>(editedFilter)) {
        m_linearTransformRadioButton->setChecked(true);
        m_stackedWidget->setCurrentIndex(LinearTransformPage);
        tickPositions(linearTransformPositionBoxes, linear->positionIndices, positionCount);
        // The offset is a quantity in the data's unit and is scaled for display; the multiplier is
        // a pure factor and is shown as stored.
        m_linearTransformOffsetLineEdit->setText(shown(linear->offset * displayMultiplier));
        m_linearTransformMultiplierLineEdit->setText(shown(linear->multiplier));
        linearTransformValidate();
    }
}

void DataFilterDialog::setBeginDateTime(QDateTime dateTime)
{
    DateTimeEditSeconds::setDateTime(m_beginDateTimeEdit, dateTime);
}
void DataFilterDialog::setEndDateTime(QDateTime dateTime)
{
    DateTimeEditSeconds::setDateTime(m_endDateTimeEdit, dateTime);
}
// The span as the project keeps it: a field left as it was given keeps its
// instant, in the times a clock shows twice too.
QDateTime DataFilterDialog::beginDateTime() const
{
    return Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_beginDateTimeEdit));
}
QDateTime DataFilterDialog::endDateTime() const
{
    return Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_endDateTimeEdit));
}

// LinearTransform is also the answer when no kind is ticked, so the result means something only
// once a kind has been chosen.
int DataFilterDialog::type() const
{
    if (m_removeDataRadioButton->isChecked())
        return DataFilterType::RemoveData;
    if (m_timeInterpolateRadioButton->isChecked())
        return DataFilterType::TimeInterpolate;
    if (m_positionInterpolateRadioButton->isChecked())
        return DataFilterType::PositionInterpolate;
    return DataFilterType::LinearTransform;
}

// Codes 0, 1 and 2 stand for all, above and below; below is also the answer when none of the three
// is ticked. timeInterpolateType() uses the same codes.
int DataFilterDialog::removeDataType() const
{
    return m_removeDataAllRadioButton->isChecked() ? 0 : m_removeDataAboveRadioButton->isChecked() ? 1 : 2;
}

int DataFilterDialog::timeInterpolateType() const
{
    return m_timeInterpolateAllRadioButton->isChecked()     ? 0
           : m_timeInterpolateAboveRadioButton->isChecked() ? 1
                                                            : 2;
}

// This and the getters after it return the field's number in display units, whether or not the
// field is enabled or its choice ticked. The caller must look at the kind and its choice first.
double DataFilterDialog::removeDataAboveValue() const
{
    return number(m_removeDataAboveLineEdit);
}
double DataFilterDialog::removeDataBelowValue() const
{
    return number(m_removeDataBelowLineEdit);
}
double DataFilterDialog::timeInterpolateAboveValue() const
{
    return number(m_timeInterpolateAboveLineEdit);
}
double DataFilterDialog::timeInterpolateBelowValue() const
{
    return number(m_timeInterpolateBelowLineEdit);
}
double DataFilterDialog::linearTransformOffset() const
{
    return number(m_linearTransformOffsetLineEdit);
}
double DataFilterDialog::linearTransformMultiplier() const
{
    return number(m_linearTransformMultiplierLineEdit);
}

// Gives position indices, not box numbers, highest first: with 3 positions and the first and last
// boxes ticked, the result is {2, 0}.
QList<int> DataFilterDialog::timeInterpolatePositionIndices() const
{
    return tickedPositions(timeInterpolatePositionBoxes, positionCount);
}

QList<int> DataFilterDialog::linearTransformPositionIndices() const
{
    return tickedPositions(linearTransformPositionBoxes, positionCount);
}

// Reverses the mirroring done in showFilter(): row 0 of 3 is position 2. Without a chosen row,
// currentIndex() is -1 and the result is positionCount, which is no position; Ok is kept off for
// this kind in that case.
int DataFilterDialog::positionInterpolatePositionIndex() const
{
    return positionCount - 1 - m_positionInterpolatePositionComboBox->currentIndex();
}

// Ok still reflects the page shown before, so it is worked out again from what this page holds.
void DataFilterDialog::removeDataRadioButtonClicked()
{
    m_stackedWidget->setCurrentIndex(RemoveDataPage);
    removeDataValidate();
}

void DataFilterDialog::removeDataAllRadioButtonClicked()
{
    m_removeDataAboveLineEdit->setEnabled(false);
    m_removeDataBelowLineEdit->setEnabled(false);
    setOkEnabled(true);
}

// Enabling a field emits no textChanged, so the text slot is called directly to judge what the
// field already contains.
void DataFilterDialog::removeDataAboveRadioButtonClicked()
{
    m_removeDataAboveLineEdit->setEnabled(true);
    m_removeDataBelowLineEdit->setEnabled(false);
    removeDataAboveLineEditTextChanged();
}

void DataFilterDialog::removeDataBelowRadioButtonClicked()
{
    m_removeDataBelowLineEdit->setEnabled(true);
    m_removeDataAboveLineEdit->setEnabled(false);
    removeDataBelowLineEditTextChanged();
}

// The guard keeps a change in this field from altering Ok while another choice is ticked and the
// number is not used.
void DataFilterDialog::removeDataAboveLineEditTextChanged()
{
    if (m_removeDataAboveRadioButton->isChecked())
        setOkEnabled(isNumber(m_removeDataAboveLineEdit));
}

void DataFilterDialog::removeDataBelowLineEditTextChanged()
{
    if (m_removeDataBelowRadioButton->isChecked())
        setOkEnabled(isNumber(m_removeDataBelowLineEdit));
}

// The remove page's current choice, checked again whenever the page is shown:
// a threshold that is not a number must not reach the filter as 0.
void DataFilterDialog::removeDataValidate()
{
    if (m_removeDataAboveRadioButton->isChecked())
        setOkEnabled(isNumber(m_removeDataAboveLineEdit));
    else if (m_removeDataBelowRadioButton->isChecked())
        setOkEnabled(isNumber(m_removeDataBelowLineEdit));
    else
        setOkEnabled(true);
}

void DataFilterDialog::timeInterpolateRadioButtonClicked()
{
    m_stackedWidget->setCurrentIndex(TimeInterpolatePage);
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolateAllRadioButtonClicked()
{
    m_timeInterpolateAboveLineEdit->setEnabled(false);
    m_timeInterpolateBelowLineEdit->setEnabled(false);
    // No number is used with "All": nothing to check.
    setOkEnabled(true);
}

void DataFilterDialog::timeInterpolateAboveRadioButtonClicked()
{
    m_timeInterpolateAboveLineEdit->setEnabled(true);
    m_timeInterpolateBelowLineEdit->setEnabled(false);
    timeInterpolateValidate();
}

// The field may hold text from an earlier choice, or none, so the whole page is checked again as
// soon as its number starts to count.
void DataFilterDialog::timeInterpolateBelowRadioButtonClicked()
{
    m_timeInterpolateBelowLineEdit->setEnabled(true);
    m_timeInterpolateAboveLineEdit->setEnabled(false);
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolateAboveLineEditTextChanged()
{
    timeInterpolateValidate();
}
void DataFilterDialog::timeInterpolateBelowLineEditTextChanged()
{
    timeInterpolateValidate();
}

// A click on a single box clears "All", even when that click completes the set. setChecked() emits
// no clicked, so the slot of "All" does not run in turn.
void DataFilterDialog::timeInterpolatePositionCheckBoxClicked()
{
    m_timeInterpolatePositionsAllCheckBox->setChecked(false);
    timeInterpolateValidate();
}

// Ticking "All" ticks every position; clearing it leaves the boxes as they are. The boxes are set
// without a clicked signal, otherwise the first one would clear "All" again.
void DataFilterDialog::timeInterpolatePositionsAllCheckBoxClicked()
{
    if (m_timeInterpolatePositionsAllCheckBox->isChecked())
        for (QCheckBox* box : qAsConst(timeInterpolatePositionBoxes))
            box->setChecked(true);
    timeInterpolateValidate();
}

void DataFilterDialog::positionInterpolateRadioButtonClicked()
{
    m_stackedWidget->setCurrentIndex(PositionInterpolatePage);
    // The index is -1 while the combo box has no row to choose, and then there is no position to
    // interpolate.
    setOkEnabled(m_positionInterpolatePositionComboBox->currentIndex() >= 0);
}

void DataFilterDialog::linearTransformRadioButtonClicked()
{
    m_stackedWidget->setCurrentIndex(LinearTransformPage);
    linearTransformValidate();
}

// Works as on the time page: "All" is a shortcut for ticking, and only the boxes themselves are
// read when the positions are collected.
void DataFilterDialog::linearTransformPositionCheckBoxClicked()
{
    m_linearTransformPositionsAllCheckBox->setChecked(false);
    linearTransformValidate();
}

void DataFilterDialog::linearTransformPositionsAllCheckBoxClicked()
{
    if (m_linearTransformPositionsAllCheckBox->isChecked())
        for (QCheckBox* box : qAsConst(linearTransformPositionBoxes))
            box->setChecked(true);
    linearTransformValidate();
}

// Does nothing while another kind is chosen, so a change on this page cannot alter that kind's Ok.
// Otherwise Ok goes off first and each early return leaves it off: Above with "abc" stays off,
// while Above with "2.5" and one ticked position turns it on.
void DataFilterDialog::timeInterpolateValidate()
{
    if (!m_timeInterpolateRadioButton->isChecked())
        return;
    setOkEnabled(false);
    if (m_timeInterpolateAboveRadioButton->isChecked() && !isNumber(m_timeInterpolateAboveLineEdit))
        return;
    if (m_timeInterpolateBelowRadioButton->isChecked() && !isNumber(m_timeInterpolateBelowLineEdit))
        return;
    setOkEnabled(anyTicked(timeInterpolatePositionBoxes));
}

// While showFilter() fills the fields, this may run after the offset is set but before the
// multiplier is; the call at the end of that branch gives the final answer.
void DataFilterDialog::linearTransformValidate()
{
    if (!m_linearTransformRadioButton->isChecked())
        return;
    setOkEnabled(anyTicked(linearTransformPositionBoxes) && isNumber(m_linearTransformOffsetLineEdit) &&
                 isNumber(m_linearTransformMultiplierLineEdit));
}

void DataFilterDialog::setOkEnabled(bool enabled)
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

bool DataFilterDialog::isNumber(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && qIsFinite(value);
}

// Text that does not parse gives 0, which cannot be told from a typed 0; isNumber() is the test
// that tells them apart.
double DataFilterDialog::number(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

// The list must be in the order createPositionBoxes() made it, and count must be the number of
// positions, so that box k stands for position count - k.
QList<int> DataFilterDialog::tickedPositions(const QList<QCheckBox*>& boxes, int count)
{
    QList<int> positions;
    for (int k = 1; k <= boxes.size(); ++k)
        if (boxes.at(k - 1)->isChecked())
            positions.append(count - k);
    return positions;
}

// The inverse of tickedPositions(). Boxes whose position is not listed are cleared, so earlier
// ticks do not survive.
void DataFilterDialog::tickPositions(const QList<QCheckBox*>& boxes, const QList<int>& positions, int count)
{
    for (int k = 1; k <= boxes.size(); ++k)
        boxes.at(k - 1)->setChecked(positions.contains(count - k));
}

// False for an empty list, so a check that needs a ticked position also fails when there are no
// positions at all.
bool DataFilterDialog::anyTicked(const QList<QCheckBox*>& boxes)
{
    for (const QCheckBox* box : boxes)
        if (box->isChecked())
            return true;
    return false;
}
