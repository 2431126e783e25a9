/*
 * Shows one graph's properties in the form and writes them back when the dialog is accepted. The
 * constructor connects the signals first and then fills the fields. Each relevant edit runs
 * validate, which enables OK only while the limits in use can be read, and write relies on that
 * check. Dates go through chosenDay and Y limits through number, both in checking and in writing,
 * so the two steps agree on what a text means.
 */
#include "PlotPropertiesDialog.h"

#include "Days.h"
#include "FormatWriter.h"
#include "PlotProperties.h"
#include "StoredDateTime.h"
#include "ui_PlotPropertiesDialog.h"

#include <QLocale>
#include <QPushButton>
#include <algorithm>

namespace
{
// Used for the list labels and for reading typed dates alike, so a date typed in the form of the
// labels can be read back.
QString dateFormat()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}
} // namespace

// The days are copied into the member, so showProperties can add stored limits to them without
// changing the caller's list. With null properties the form stays unfilled and write returns at
// once.
PlotPropertiesDialog::PlotPropertiesDialog(QWidget* parent, PlotProperties* properties, QList<QDate> days,
                                           double multiplier)
    : QDialog(parent), properties(properties), days(days),
      // A multiplier of 0 would turn every limit into infinity when written back.
      multiplier(multiplier != 0.0 && qIsFinite(multiplier) ? multiplier : 1.0)
{
    setupUi(this);
    connect(this, &QDialog::accepted, this, &PlotPropertiesDialog::write);
    if (!properties)
        return;
    // The clicked signal comes from the user and not from setChecked, so filling the form does not
    // trigger it. That is why showProperties calls updateAxesCheckBoxes itself.
    connect(m_xAxisAutoscaleCheckBox, &QCheckBox::clicked, this, &PlotPropertiesDialog::updateAxesCheckBoxes);
    connect(m_yAxisAutoscaleCheckBox, &QCheckBox::clicked, this, &PlotPropertiesDialog::updateAxesCheckBoxes);
    connect(m_xAxisMinimumComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PlotPropertiesDialog::xAxisMinimumComboBoxActived);
    connect(m_xAxisMaximumComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PlotPropertiesDialog::xAxisMaximumComboBoxActived);
    // A limit that is not a number or not a date never reaches the graph as
    // 0 or as no date: OK waits until it is one.
    connect(m_yAxisMinimumLineEdit, &QLineEdit::textChanged, this, &PlotPropertiesDialog::validate);
    connect(m_yAxisMaximumLineEdit, &QLineEdit::textChanged, this, &PlotPropertiesDialog::validate);
    connect(m_xAxisMinimumComboBox, &QComboBox::editTextChanged, this, &PlotPropertiesDialog::validate);
    connect(m_xAxisMaximumComboBox, &QComboBox::editTextChanged, this, &PlotPropertiesDialog::validate);
    showProperties();
}

PlotPropertiesDialog::~PlotPropertiesDialog() = default;

void PlotPropertiesDialog::showProperties()
{
    m_titleFontSizeSpinBox->setValue(properties->titleFontSize);
    switch (properties->lineStyle) {
    case LineStyle::Lines:
        m_lineStyleLinesRadioButton->setChecked(true);
        break;
    case LineStyle::Dots:
        m_lineStyleDotsRadioButton->setChecked(true);
        break;
    case LineStyle::DotsAndLines:
        m_lineStyleDotsLinesRadioButton->setChecked(true);
        break;
    // Any number other than the three above also lands here and is written back as ThinLines.
    default:
        m_lineStyleThinLinesRadioButton->setChecked(true);
    }
    m_enableGridCheckBox->setChecked(properties->enableGrid);
    m_xAxisShowDOYCheckBox->setChecked(properties->xAxisShowDOY);
    m_xAxisAutoscaleCheckBox->setChecked(properties->xAxisAutoscale);
    // A stored limit that is not a listed day (a day the record no longer
    // holds) is offered beside them, so that OK without a change keeps it.
    for (const QDate& stored : {properties->xAxisMinimum, properties->xAxisMaximum})
        if (stored.isValid() && !days.contains(stored))
            days.insert(std::lower_bound(days.begin(), days.end(), stored), stored);
    // Written as a typed day is read (chosenDay).
    const FormatWriter shown(dateFormat(), FormatWriter::Kind::Date, QLocale::system());
    // Both lists get the same days in the same order, so a row number means the same day in either
    // one. The day itself is kept as item data, which findData and chosenDay use instead of
    // parsing the label.
    for (const QDate& day : qAsConst(days)) {
        m_xAxisMinimumComboBox->addItem(shown.text(day, QTime()), day);
        m_xAxisMaximumComboBox->addItem(shown.text(day, QTime()), day);
    }
    // A stored limit that is not found, such as a null date, gives row -1. The minimum then falls
    // back to the first day and the maximum to the last, which shows the whole range. With no days
    // both lists stay without a selection.
    const int minimumRow = m_xAxisMinimumComboBox->findData(properties->xAxisMinimum);
    m_xAxisMinimumComboBox->setCurrentIndex(qMax(0, minimumRow));
    const int maximumRow = m_xAxisMaximumComboBox->findData(properties->xAxisMaximum);
    m_xAxisMaximumComboBox->setCurrentIndex(maximumRow >= 0 ? maximumRow
                                                            : m_xAxisMaximumComboBox->count() - 1);
    m_xAxisLabelsFontSizeSpinBox->setValue(properties->xAxisLabelsFontSize);
    m_yAxisAutoscaleCheckBox->setChecked(properties->yAxisAutoscale);
    // Shown with six significant digits in the display unit: a stored 100 with multiplier 24
    // appears as 2400. Large values may come out in exponent form, which number() reads as well.
    m_yAxisMinimumLineEdit->setText(QString::number(properties->yAxisMinimum * multiplier, 'g', 6));
    m_yAxisMaximumLineEdit->setText(QString::number(properties->yAxisMaximum * multiplier, 'g', 6));
    m_yAxisTitleFontSizeSpinBox->setValue(properties->yAxisTitleFontSize);
    m_yAxisLabelsFontSizeSpinBox->setValue(properties->yAxisLabelsFontSize);
    // Comes last, so that the enabled state and the OK button follow from the completely filled
    // form.
    updateAxesCheckBoxes();
}

// Typing into the list's edit field does not move the current row. The text is therefore compared
// with the row's label, and the row's day counts only while they match. The result is a null date
// when a typed text cannot be read as a date.
QDate PlotPropertiesDialog::chosenDay(const QComboBox* combo)
{
    // An entry the combo added for a typed text on Enter holds no day.
    const int row = combo->currentIndex();
    const QVariant day = combo->itemData(row);
    if (row >= 0 && day.isValid() && combo->currentText() == combo->itemText(row))
        return Days::ofEntry(day);
    return StoredDateTime::typedDate(combo->currentText(), dateFormat(), QLocale::system());
}

bool PlotPropertiesDialog::number(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && qIsFinite(*value);
}

void PlotPropertiesDialog::updateAxesCheckBoxes()
{
    if (!properties)
        return;
    const bool xManual = !m_xAxisAutoscaleCheckBox->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_xAxisMinimumLabel), static_cast<QWidget*>(m_xAxisMinimumComboBox),
          static_cast<QWidget*>(m_xAxisMaximumLabel), static_cast<QWidget*>(m_xAxisMaximumComboBox)})
        w->setEnabled(xManual);
    const bool yManual = !m_yAxisAutoscaleCheckBox->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_yAxisMinimumLabel), static_cast<QWidget*>(m_yAxisMinimumLineEdit),
          static_cast<QWidget*>(m_yAxisMaximumLabel), static_cast<QWidget*>(m_yAxisMaximumLineEdit)})
        w->setEnabled(yManual);
    // Switching autoscale changes which limits have to be readable, so OK is decided anew.
    validate();
}

// A date that does not parse is a null date, which sorts before every day.
void PlotPropertiesDialog::xAxisMinimumComboBoxActived()
{
    // The limit just picked gives way: with a maximum of 5 May, picking 7 May as minimum moves the
    // minimum back to 5 May. Setting the row from code does not emit activated, so the two slots
    // do not set each other off.
    if (chosenDay(m_xAxisMinimumComboBox) > chosenDay(m_xAxisMaximumComboBox))
        m_xAxisMinimumComboBox->setCurrentIndex(m_xAxisMaximumComboBox->currentIndex());
}

void PlotPropertiesDialog::xAxisMaximumComboBoxActived()
{
    if (chosenDay(m_xAxisMaximumComboBox) < chosenDay(m_xAxisMinimumComboBox))
        m_xAxisMaximumComboBox->setCurrentIndex(m_xAxisMinimumComboBox->currentIndex());
}

// Fields in use must hold what they stand for; fields disabled by autoscale
// are written only when they do.
void PlotPropertiesDialog::validate()
{
    // Only the result of number() matters here, and the parsed value is dropped. write parses the
    // texts again.
    double value = 0.0;
    bool ok = true;
    if (!m_yAxisAutoscaleCheckBox->isChecked())
        ok = number(m_yAxisMinimumLineEdit->text(), &value) && number(m_yAxisMaximumLineEdit->text(), &value);
    if (!m_xAxisAutoscaleCheckBox->isChecked())
        ok = ok && chosenDay(m_xAxisMinimumComboBox).isValid() && chosenDay(m_xAxisMaximumComboBox).isValid();
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void PlotPropertiesDialog::write()
{
    if (!properties)
        return;
    properties->titleFontSize = m_titleFontSizeSpinBox->value();
    if (m_lineStyleLinesRadioButton->isChecked())
        properties->lineStyle = LineStyle::Lines;
    else if (m_lineStyleDotsRadioButton->isChecked())
        properties->lineStyle = LineStyle::Dots;
    else if (m_lineStyleDotsLinesRadioButton->isChecked())
        properties->lineStyle = LineStyle::DotsAndLines;
    else
        properties->lineStyle = LineStyle::ThinLines;
    properties->enableGrid = m_enableGridCheckBox->isChecked();
    properties->xAxisShowDOY = m_xAxisShowDOYCheckBox->isChecked();
    // Stored before the X limits, because the conditions below test the new setting and not the
    // one the dialog opened with.
    properties->xAxisAutoscale = m_xAxisAutoscaleCheckBox->isChecked();
    const QDate minimum = chosenDay(m_xAxisMinimumComboBox);
    const QDate maximum = chosenDay(m_xAxisMaximumComboBox);
    // With autoscale on, an unreadable date leaves the stored limit as it was. With autoscale off,
    // OK was enabled only for valid dates.
    if (minimum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMinimum = minimum;
    if (maximum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMaximum = maximum;
    properties->xAxisLabelsFontSize = m_xAxisLabelsFontSizeSpinBox->value();
    properties->yAxisAutoscale = m_yAxisAutoscaleCheckBox->isChecked();
    double value = 0.0;
    // Undoes the multiplication of showProperties: 2400 typed with multiplier 24 is stored as 100.
    // A text that is no number keeps the stored limit.
    if (number(m_yAxisMinimumLineEdit->text(), &value))
        properties->yAxisMinimum = value / multiplier;
    if (number(m_yAxisMaximumLineEdit->text(), &value))
        properties->yAxisMaximum = value / multiplier;
    properties->yAxisTitleFontSize = m_yAxisTitleFontSizeSpinBox->value();
    properties->yAxisLabelsFontSize = m_yAxisLabelsFontSizeSpinBox->value();
}
