#include "DataFilterDialog.h"

#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "ui_DataFilterDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace
{
enum Page {
    EmptyPage = 0,
    RemoveDataPage = 1,
    TimeInterpolatePage = 2,
    PositionInterpolatePage = 3,
    LinearTransformPage = 4
};

QString shown(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

DataFilterDialog::DataFilterDialog(QWidget* parent, QStringList positionNames, bool showPositionInterpolate,
                                   double multiplier, DataFilter* filter)
    : QDialog(parent), ui(new Ui::DataFilterDialog), positionCount(positionNames.size()),
      editedFilter(filter), displayMultiplier(multiplier)
{
    ui->setupUi(this);
    // Seconds matter: a filter span ends on a measurement's exact time.
    QString format = ui->m_beginDateTimeEdit->displayFormat();
    if (!format.contains('s') && format.contains(QLatin1String("mm"))) {
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        ui->m_beginDateTimeEdit->setDisplayFormat(format);
        ui->m_endDateTimeEdit->setDisplayFormat(format);
    }
    setOkEnabled(false);
    connectSlots();
    createPositionBoxes(positionNames);
    if (!showPositionInterpolate)
        ui->m_positionInterpolateRadioButton->hide();
    if (editedFilter)
        showFilter();
}

DataFilterDialog::~DataFilterDialog()
{
    delete ui;
}

void DataFilterDialog::connectSlots()
{
    connect(ui->m_removeDataRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataRadioButtonClicked);
    connect(ui->m_removeDataAllRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataAllRadioButtonClicked);
    connect(ui->m_removeDataAboveRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataAboveRadioButtonClicked);
    connect(ui->m_removeDataBelowRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::removeDataBelowRadioButtonClicked);
    connect(ui->m_removeDataAboveLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::removeDataAboveLineEditTextChanged);
    connect(ui->m_removeDataBelowLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::removeDataBelowLineEditTextChanged);
    connect(ui->m_timeInterpolateRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateRadioButtonClicked);
    connect(ui->m_timeInterpolateAllRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateAllRadioButtonClicked);
    connect(ui->m_timeInterpolateAboveRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateAboveRadioButtonClicked);
    connect(ui->m_timeInterpolateBelowRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::timeInterpolateBelowRadioButtonClicked);
    connect(ui->m_timeInterpolateAboveLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::timeInterpolateAboveLineEditTextChanged);
    connect(ui->m_timeInterpolateBelowLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::timeInterpolateBelowLineEditTextChanged);
    connect(ui->m_timeInterpolatePositionsAllCheckBox, &QCheckBox::clicked, this,
            &DataFilterDialog::timeInterpolatePositionsAllCheckBoxClicked);
    connect(ui->m_positionInterpolateRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::positionInterpolateRadioButtonClicked);
    connect(ui->m_linearTransformRadioButton, &QRadioButton::clicked, this,
            &DataFilterDialog::linearTransformRadioButtonClicked);
    connect(ui->m_linearTransformPositionsAllCheckBox, &QCheckBox::clicked, this,
            &DataFilterDialog::linearTransformPositionsAllCheckBoxClicked);
    // The offset and the multiplier are numbers too: text that is not one
    // would be applied to the data as 0.
    connect(ui->m_linearTransformOffsetLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::linearTransformValidate);
    connect(ui->m_linearTransformMultiplierLineEdit, &QLineEdit::textChanged, this,
            &DataFilterDialog::linearTransformValidate);
}

void DataFilterDialog::createPositionBoxes(const QStringList& names)
{
    // Last position first, so the column reads from the bark inwards.
    for (int k = 1; k <= positionCount; ++k) {
        const QString name = names.at(positionCount - k);
        auto* timeBox = new QCheckBox(name, ui->m_timeInterpolatePositionsAllCheckBox->parentWidget());
        ui->m_timeInterpolatePositionsLayout->addWidget(timeBox);
        timeInterpolatePositionBoxes.append(timeBox);
        connect(timeBox, &QCheckBox::clicked, this,
                &DataFilterDialog::timeInterpolatePositionCheckBoxClicked);
        auto* linearBox = new QCheckBox(name, ui->m_linearTransformPositionsAllCheckBox->parentWidget());
        ui->m_linearTransformPositionsLayout->addWidget(linearBox);
        linearTransformPositionBoxes.append(linearBox);
        connect(linearBox, &QCheckBox::clicked, this,
                &DataFilterDialog::linearTransformPositionCheckBoxClicked);
        ui->m_positionInterpolatePositionComboBox->addItem(name);
    }
    // The columns scroll when there are many positions, but never cut a name.
    const QList<QPair<QScrollArea*, QList<QCheckBox*>>> columns{
        {ui->timeInterpolatePositionsScrollArea, timeInterpolatePositionBoxes},
        {ui->linearTransformPositionsScrollArea, linearTransformPositionBoxes}};
    for (const auto& column : columns) {
        int width = column.first->widget()->findChild<QCheckBox*>()->sizeHint().width();
        for (QCheckBox* box : column.second)
            width = qMax(width, box->sizeHint().width());
        column.first->setMinimumWidth(width + column.first->verticalScrollBar()->sizeHint().width());
    }
}

void DataFilterDialog::showThreshold(QRadioButton* radio, QLineEdit* edit, QLineEdit* other, double value)
{
    radio->setChecked(true);
    edit->setText(shown(value * displayMultiplier));
    edit->setEnabled(true);
    other->setEnabled(false);
}

void DataFilterDialog::showFilter()
{
    ui->m_selectGroupBox->setEnabled(false);
    ui->m_beginDateTimeEdit->setDateTime(editedFilter->beginDateTime);
    ui->m_endDateTimeEdit->setDateTime(editedFilter->endDateTime);
    if (auto* remove = dynamic_cast<DataFilterRemoveData*>(editedFilter)) {
        ui->m_removeDataRadioButton->setChecked(true);
        ui->m_stackedWidget->setCurrentIndex(RemoveDataPage);
        if (remove->removeType == DataFilterRemoveData::AboveOrEqual)
            showThreshold(ui->m_removeDataAboveRadioButton, ui->m_removeDataAboveLineEdit,
                          ui->m_removeDataBelowLineEdit, remove->aboveValue);
        else if (remove->removeType != DataFilterRemoveData::All)
            showThreshold(ui->m_removeDataBelowRadioButton, ui->m_removeDataBelowLineEdit,
                          ui->m_removeDataAboveLineEdit, remove->belowValue);
        else
            ui->m_removeDataAllRadioButton->setChecked(true);
        removeDataValidate();
    } else if (auto* time = dynamic_cast<DataFilterTimeInterpolate*>(editedFilter)) {
        ui->m_timeInterpolateRadioButton->setChecked(true);
        ui->m_stackedWidget->setCurrentIndex(TimeInterpolatePage);
        tickPositions(timeInterpolatePositionBoxes, time->positionIndices, positionCount);
        if (time->removeType == DataFilterTimeInterpolate::AboveOrEqual)
            showThreshold(ui->m_timeInterpolateAboveRadioButton, ui->m_timeInterpolateAboveLineEdit,
                          ui->m_timeInterpolateBelowLineEdit, time->aboveValue);
        else if (time->removeType == DataFilterTimeInterpolate::BelowOrEqual)
            showThreshold(ui->m_timeInterpolateBelowRadioButton, ui->m_timeInterpolateBelowLineEdit,
                          ui->m_timeInterpolateAboveLineEdit, time->belowValue);
        else
            ui->m_timeInterpolateAllRadioButton->setChecked(true);
        timeInterpolateValidate();
    } else if (auto* position = dynamic_cast<DataFilterPositionInterpolate*>(editedFilter)) {
        ui->m_positionInterpolateRadioButton->setChecked(true);
        ui->m_stackedWidget->setCurrentIndex(PositionInterpolatePage);
        ui->m_positionInterpolatePositionComboBox->setCurrentIndex(positionCount - 1 -
                                                                   position->positionIndex);
        setOkEnabled(ui->m_positionInterpolatePositionComboBox->currentIndex() >= 0);
    } else if (auto* linear = dynamic_cast<DataFilterLinearTransform*>(editedFilter)) {
        ui->m_linearTransformRadioButton->setChecked(true);
        ui->m_stackedWidget->setCurrentIndex(LinearTransformPage);
        tickPositions(linearTransformPositionBoxes, linear->positionIndices, positionCount);
        ui->m_linearTransformOffsetLineEdit->setText(shown(linear->offset * displayMultiplier));
        ui->m_linearTransformMultiplierLineEdit->setText(shown(linear->multiplier));
        linearTransformValidate();
    }
}

void DataFilterDialog::setBeginDateTime(QDateTime dateTime)
{
    ui->m_beginDateTimeEdit->setDateTime(dateTime);
}
void DataFilterDialog::setEndDateTime(QDateTime dateTime)
{
    ui->m_endDateTimeEdit->setDateTime(dateTime);
}
QDateTime DataFilterDialog::beginDateTime() const
{
    return ui->m_beginDateTimeEdit->dateTime();
}
QDateTime DataFilterDialog::endDateTime() const
{
    return ui->m_endDateTimeEdit->dateTime();
}

int DataFilterDialog::type() const
{
    if (ui->m_removeDataRadioButton->isChecked())
        return DataFilterType::RemoveData;
    if (ui->m_timeInterpolateRadioButton->isChecked())
        return DataFilterType::TimeInterpolate;
    if (ui->m_positionInterpolateRadioButton->isChecked())
        return DataFilterType::PositionInterpolate;
    return DataFilterType::LinearTransform;
}

int DataFilterDialog::removeDataType() const
{
    return ui->m_removeDataAllRadioButton->isChecked()     ? 0
           : ui->m_removeDataAboveRadioButton->isChecked() ? 1
                                                           : 2;
}

int DataFilterDialog::timeInterpolateType() const
{
    return ui->m_timeInterpolateAllRadioButton->isChecked()     ? 0
           : ui->m_timeInterpolateAboveRadioButton->isChecked() ? 1
                                                                : 2;
}

double DataFilterDialog::removeDataAboveValue() const
{
    return number(ui->m_removeDataAboveLineEdit);
}
double DataFilterDialog::removeDataBelowValue() const
{
    return number(ui->m_removeDataBelowLineEdit);
}
double DataFilterDialog::timeInterpolateAboveValue() const
{
    return number(ui->m_timeInterpolateAboveLineEdit);
}
double DataFilterDialog::timeInterpolateBelowValue() const
{
    return number(ui->m_timeInterpolateBelowLineEdit);
}
double DataFilterDialog::linearTransformOffset() const
{
    return number(ui->m_linearTransformOffsetLineEdit);
}
double DataFilterDialog::linearTransformMultiplier() const
{
    return number(ui->m_linearTransformMultiplierLineEdit);
}

QList<int> DataFilterDialog::timeInterpolatePositionIndices() const
{
    return tickedPositions(timeInterpolatePositionBoxes, positionCount);
}

QList<int> DataFilterDialog::linearTransformPositionIndices() const
{
    return tickedPositions(linearTransformPositionBoxes, positionCount);
}

int DataFilterDialog::positionInterpolatePositionIndex() const
{
    return positionCount - 1 - ui->m_positionInterpolatePositionComboBox->currentIndex();
}

void DataFilterDialog::removeDataRadioButtonClicked()
{
    ui->m_stackedWidget->setCurrentIndex(RemoveDataPage);
    removeDataValidate();
}

void DataFilterDialog::removeDataAllRadioButtonClicked()
{
    ui->m_removeDataAboveLineEdit->setEnabled(false);
    ui->m_removeDataBelowLineEdit->setEnabled(false);
    setOkEnabled(true);
}

void DataFilterDialog::removeDataAboveRadioButtonClicked()
{
    ui->m_removeDataAboveLineEdit->setEnabled(true);
    ui->m_removeDataBelowLineEdit->setEnabled(false);
    removeDataAboveLineEditTextChanged();
}

void DataFilterDialog::removeDataBelowRadioButtonClicked()
{
    ui->m_removeDataBelowLineEdit->setEnabled(true);
    ui->m_removeDataAboveLineEdit->setEnabled(false);
    removeDataBelowLineEditTextChanged();
}

void DataFilterDialog::removeDataAboveLineEditTextChanged()
{
    if (ui->m_removeDataAboveRadioButton->isChecked())
        setOkEnabled(isNumber(ui->m_removeDataAboveLineEdit));
}

void DataFilterDialog::removeDataBelowLineEditTextChanged()
{
    if (ui->m_removeDataBelowRadioButton->isChecked())
        setOkEnabled(isNumber(ui->m_removeDataBelowLineEdit));
}

// The remove page's current choice, checked again whenever the page is shown:
// a threshold that is not a number must not reach the filter as 0.
void DataFilterDialog::removeDataValidate()
{
    if (ui->m_removeDataAboveRadioButton->isChecked())
        setOkEnabled(isNumber(ui->m_removeDataAboveLineEdit));
    else if (ui->m_removeDataBelowRadioButton->isChecked())
        setOkEnabled(isNumber(ui->m_removeDataBelowLineEdit));
    else
        setOkEnabled(true);
}

void DataFilterDialog::timeInterpolateRadioButtonClicked()
{
    ui->m_stackedWidget->setCurrentIndex(TimeInterpolatePage);
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolateAllRadioButtonClicked()
{
    ui->m_timeInterpolateAboveLineEdit->setEnabled(false);
    ui->m_timeInterpolateBelowLineEdit->setEnabled(false);
    // Interpolating needs positions to work on, whatever values are chosen.
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolateAboveRadioButtonClicked()
{
    ui->m_timeInterpolateAboveLineEdit->setEnabled(true);
    ui->m_timeInterpolateBelowLineEdit->setEnabled(false);
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolateBelowRadioButtonClicked()
{
    ui->m_timeInterpolateBelowLineEdit->setEnabled(true);
    ui->m_timeInterpolateAboveLineEdit->setEnabled(false);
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

void DataFilterDialog::timeInterpolatePositionCheckBoxClicked()
{
    ui->m_timeInterpolatePositionsAllCheckBox->setChecked(false);
    timeInterpolateValidate();
}

void DataFilterDialog::timeInterpolatePositionsAllCheckBoxClicked()
{
    if (ui->m_timeInterpolatePositionsAllCheckBox->isChecked())
        for (QCheckBox* box : qAsConst(timeInterpolatePositionBoxes))
            box->setChecked(true);
    timeInterpolateValidate();
}

void DataFilterDialog::positionInterpolateRadioButtonClicked()
{
    ui->m_stackedWidget->setCurrentIndex(PositionInterpolatePage);
    setOkEnabled(ui->m_positionInterpolatePositionComboBox->currentIndex() >= 0);
}

void DataFilterDialog::linearTransformRadioButtonClicked()
{
    ui->m_stackedWidget->setCurrentIndex(LinearTransformPage);
    linearTransformValidate();
}

void DataFilterDialog::linearTransformPositionCheckBoxClicked()
{
    ui->m_linearTransformPositionsAllCheckBox->setChecked(false);
    linearTransformValidate();
}

void DataFilterDialog::linearTransformPositionsAllCheckBoxClicked()
{
    if (ui->m_linearTransformPositionsAllCheckBox->isChecked())
        for (QCheckBox* box : qAsConst(linearTransformPositionBoxes))
            box->setChecked(true);
    linearTransformValidate();
}

void DataFilterDialog::timeInterpolateValidate()
{
    if (!ui->m_timeInterpolateRadioButton->isChecked())
        return;
    setOkEnabled(false);
    if (ui->m_timeInterpolateAboveRadioButton->isChecked() && !isNumber(ui->m_timeInterpolateAboveLineEdit))
        return;
    if (ui->m_timeInterpolateBelowRadioButton->isChecked() && !isNumber(ui->m_timeInterpolateBelowLineEdit))
        return;
    setOkEnabled(anyTicked(timeInterpolatePositionBoxes));
}

void DataFilterDialog::linearTransformValidate()
{
    if (!ui->m_linearTransformRadioButton->isChecked())
        return;
    setOkEnabled(anyTicked(linearTransformPositionBoxes) && isNumber(ui->m_linearTransformOffsetLineEdit) &&
                 isNumber(ui->m_linearTransformMultiplierLineEdit));
}

void DataFilterDialog::setOkEnabled(bool enabled)
{
    ui->m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

bool DataFilterDialog::isNumber(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && qIsFinite(value);
}

double DataFilterDialog::number(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

QList<int> DataFilterDialog::tickedPositions(const QList<QCheckBox*>& boxes, int count)
{
    QList<int> positions;
    for (int k = 1; k <= boxes.size(); ++k)
        if (boxes.at(k - 1)->isChecked())
            positions.append(count - k);
    return positions;
}

void DataFilterDialog::tickPositions(const QList<QCheckBox*>& boxes, const QList<int>& positions, int count)
{
    for (int k = 1; k <= boxes.size(); ++k)
        boxes.at(k - 1)->setChecked(positions.contains(count - k));
}

bool DataFilterDialog::anyTicked(const QList<QCheckBox*>& boxes)
{
    for (const QCheckBox* box : boxes)
        if (box->isChecked())
            return true;
    return false;
}
