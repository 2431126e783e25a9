#include "PlotPropertiesDialog.h"

#include "PlotProperties.h"
#include "StoredDateTime.h"
#include "ui_PlotPropertiesDialog.h"

#include <QLocale>
#include <QPushButton>

namespace
{
QString dateFormat()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}
} // namespace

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
    default:
        m_lineStyleThinLinesRadioButton->setChecked(true);
    }
    m_enableGridCheckBox->setChecked(properties->enableGrid);
    m_xAxisShowDOYCheckBox->setChecked(properties->xAxisShowDOY);
    m_xAxisAutoscaleCheckBox->setChecked(properties->xAxisAutoscale);
    const QString format = dateFormat();
    for (const QDate& day : qAsConst(days)) {
        m_xAxisMinimumComboBox->addItem(QLocale::system().toString(day, format));
        m_xAxisMaximumComboBox->addItem(QLocale::system().toString(day, format));
    }
    const int minimumRow =
        m_xAxisMinimumComboBox->findText(QLocale::system().toString(properties->xAxisMinimum, format));
    m_xAxisMinimumComboBox->setCurrentIndex(
        days.contains(properties->xAxisMinimum) && minimumRow >= 0 ? minimumRow : 0);
    const int maximumRow =
        m_xAxisMaximumComboBox->findText(QLocale::system().toString(properties->xAxisMaximum, format));
    m_xAxisMaximumComboBox->setCurrentIndex(days.contains(properties->xAxisMaximum) && maximumRow >= 0
                                                ? maximumRow
                                                : m_xAxisMaximumComboBox->count() - 1);
    m_xAxisLabelsFontSizeSpinBox->setValue(properties->xAxisLabelsFontSize);
    m_yAxisAutoscaleCheckBox->setChecked(properties->yAxisAutoscale);
    m_yAxisMinimumLineEdit->setText(QString::number(properties->yAxisMinimum * multiplier, 'g', 6));
    m_yAxisMaximumLineEdit->setText(QString::number(properties->yAxisMaximum * multiplier, 'g', 6));
    m_yAxisTitleFontSizeSpinBox->setValue(properties->yAxisTitleFontSize);
    m_yAxisLabelsFontSizeSpinBox->setValue(properties->yAxisLabelsFontSize);
    updateAxesCheckBoxes();
}

QDate PlotPropertiesDialog::parseDate(const QString& text)
{
    return StoredDateTime::localeDate(text, dateFormat(), QLocale::system());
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
    validate();
}

// The date of the minimum (0) or maximum (1) combo as typed, without the
// two-digit-year rule; text that does not parse is a null date, which sorts
// before every day.
QDate PlotPropertiesDialog::comboDate(int which) const
{
    const QComboBox* combo = which == 0 ? m_xAxisMinimumComboBox : m_xAxisMaximumComboBox;
    return QLocale::system().toDate(combo->currentText(), dateFormat());
}

void PlotPropertiesDialog::xAxisMinimumComboBoxActived()
{
    if (comboDate(0) > comboDate(1))
        m_xAxisMinimumComboBox->setCurrentIndex(m_xAxisMaximumComboBox->currentIndex());
}

void PlotPropertiesDialog::xAxisMaximumComboBoxActived()
{
    if (comboDate(1) < comboDate(0))
        m_xAxisMaximumComboBox->setCurrentIndex(m_xAxisMinimumComboBox->currentIndex());
}

// Fields in use must hold what they stand for; fields disabled by autoscale
// are written only when they do.
void PlotPropertiesDialog::validate()
{
    double value = 0.0;
    bool ok = true;
    if (!m_yAxisAutoscaleCheckBox->isChecked())
        ok = number(m_yAxisMinimumLineEdit->text(), &value) && number(m_yAxisMaximumLineEdit->text(), &value);
    if (!m_xAxisAutoscaleCheckBox->isChecked())
        ok = ok && parseDate(m_xAxisMinimumComboBox->currentText()).isValid() &&
             parseDate(m_xAxisMaximumComboBox->currentText()).isValid();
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
    properties->xAxisAutoscale = m_xAxisAutoscaleCheckBox->isChecked();
    const QDate minimum = parseDate(m_xAxisMinimumComboBox->currentText());
    const QDate maximum = parseDate(m_xAxisMaximumComboBox->currentText());
    if (minimum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMinimum = minimum;
    if (maximum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMaximum = maximum;
    properties->xAxisLabelsFontSize = m_xAxisLabelsFontSizeSpinBox->value();
    properties->yAxisAutoscale = m_yAxisAutoscaleCheckBox->isChecked();
    double value = 0.0;
    if (number(m_yAxisMinimumLineEdit->text(), &value))
        properties->yAxisMinimum = value / multiplier;
    if (number(m_yAxisMaximumLineEdit->text(), &value))
        properties->yAxisMaximum = value / multiplier;
    properties->yAxisTitleFontSize = m_yAxisTitleFontSizeSpinBox->value();
    properties->yAxisLabelsFontSize = m_yAxisLabelsFontSizeSpinBox->value();
}
