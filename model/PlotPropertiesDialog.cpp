#include "PlotPropertiesDialog.h"

#include "PlotProperties.h"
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
    : QDialog(parent), ui(new Ui::PlotPropertiesDialog), properties(properties), days(days),
      // A multiplier of 0 would turn every limit into infinity when written back.
      multiplier(multiplier != 0.0 && qIsFinite(multiplier) ? multiplier : 1.0)
{
    ui->setupUi(this);
    connect(this, &QDialog::accepted, this, &PlotPropertiesDialog::write);
    if (!properties)
        return;
    connect(ui->m_xAxisAutoscaleCheckBox, &QCheckBox::clicked, this,
            &PlotPropertiesDialog::updateAxesCheckBoxes);
    connect(ui->m_yAxisAutoscaleCheckBox, &QCheckBox::clicked, this,
            &PlotPropertiesDialog::updateAxesCheckBoxes);
    connect(ui->m_xAxisMinimumComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PlotPropertiesDialog::xAxisMinimumComboBoxActived);
    connect(ui->m_xAxisMaximumComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &PlotPropertiesDialog::xAxisMaximumComboBoxActived);
    // A limit that is not a number or not a date never reaches the graph as
    // 0 or as no date: OK waits until it is one.
    connect(ui->m_yAxisMinimumLineEdit, &QLineEdit::textChanged, this, &PlotPropertiesDialog::validate);
    connect(ui->m_yAxisMaximumLineEdit, &QLineEdit::textChanged, this, &PlotPropertiesDialog::validate);
    connect(ui->m_xAxisMinimumComboBox, &QComboBox::editTextChanged, this, &PlotPropertiesDialog::validate);
    connect(ui->m_xAxisMaximumComboBox, &QComboBox::editTextChanged, this, &PlotPropertiesDialog::validate);
    showProperties();
}

PlotPropertiesDialog::~PlotPropertiesDialog()
{
    delete ui;
}

void PlotPropertiesDialog::showProperties()
{
    ui->m_titleFontSizeSpinBox->setValue(properties->titleFontSize);
    switch (properties->lineStyle) {
    case LineStyle::Lines:
        ui->m_lineStyleLinesRadioButton->setChecked(true);
        break;
    case LineStyle::Dots:
        ui->m_lineStyleDotsRadioButton->setChecked(true);
        break;
    case LineStyle::DotsAndLines:
        ui->m_lineStyleDotsLinesRadioButton->setChecked(true);
        break;
    default:
        ui->m_lineStyleThinLinesRadioButton->setChecked(true);
    }
    ui->m_enableGridCheckBox->setChecked(properties->enableGrid);
    ui->m_xAxisShowDOYCheckBox->setChecked(properties->xAxisShowDOY);
    ui->m_xAxisAutoscaleCheckBox->setChecked(properties->xAxisAutoscale);
    const QString format = dateFormat();
    for (const QDate& day : qAsConst(days)) {
        ui->m_xAxisMinimumComboBox->addItem(QLocale::system().toString(day, format));
        ui->m_xAxisMaximumComboBox->addItem(QLocale::system().toString(day, format));
    }
    const int minimumRow =
        ui->m_xAxisMinimumComboBox->findText(QLocale::system().toString(properties->xAxisMinimum, format));
    ui->m_xAxisMinimumComboBox->setCurrentIndex(
        days.contains(properties->xAxisMinimum) && minimumRow >= 0 ? minimumRow : 0);
    const int maximumRow =
        ui->m_xAxisMaximumComboBox->findText(QLocale::system().toString(properties->xAxisMaximum, format));
    ui->m_xAxisMaximumComboBox->setCurrentIndex(days.contains(properties->xAxisMaximum) && maximumRow >= 0
                                                    ? maximumRow
                                                    : ui->m_xAxisMaximumComboBox->count() - 1);
    ui->m_xAxisLabelsFontSizeSpinBox->setValue(properties->xAxisLabelsFontSize);
    ui->m_yAxisAutoscaleCheckBox->setChecked(properties->yAxisAutoscale);
    ui->m_yAxisMinimumLineEdit->setText(QString::number(properties->yAxisMinimum * multiplier, 'g', 6));
    ui->m_yAxisMaximumLineEdit->setText(QString::number(properties->yAxisMaximum * multiplier, 'g', 6));
    ui->m_yAxisTitleFontSizeSpinBox->setValue(properties->yAxisTitleFontSize);
    ui->m_yAxisLabelsFontSizeSpinBox->setValue(properties->yAxisLabelsFontSize);
    updateAxesCheckBoxes();
}

QDate PlotPropertiesDialog::parseDate(const QString& text)
{
    QDate date = QLocale::system().toDate(text, dateFormat());
    if (date.isValid() && date.year() < 1950)
        date = date.addYears(100);
    return date;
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
    const bool xManual = !ui->m_xAxisAutoscaleCheckBox->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->m_xAxisMinimumLabel), static_cast<QWidget*>(ui->m_xAxisMinimumComboBox),
          static_cast<QWidget*>(ui->m_xAxisMaximumLabel), static_cast<QWidget*>(ui->m_xAxisMaximumComboBox)})
        w->setEnabled(xManual);
    const bool yManual = !ui->m_yAxisAutoscaleCheckBox->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->m_yAxisMinimumLabel), static_cast<QWidget*>(ui->m_yAxisMinimumLineEdit),
          static_cast<QWidget*>(ui->m_yAxisMaximumLabel), static_cast<QWidget*>(ui->m_yAxisMaximumLineEdit)})
        w->setEnabled(yManual);
    validate();
}

// The date of the minimum (0) or maximum (1) combo as typed, without the
// two-digit-year rule; text that does not parse is a null date, which sorts
// before every day.
QDate PlotPropertiesDialog::comboDate(int which) const
{
    const QComboBox* combo = which == 0 ? ui->m_xAxisMinimumComboBox : ui->m_xAxisMaximumComboBox;
    return QLocale::system().toDate(combo->currentText(), dateFormat());
}

void PlotPropertiesDialog::xAxisMinimumComboBoxActived()
{
    if (comboDate(0) > comboDate(1))
        ui->m_xAxisMinimumComboBox->setCurrentIndex(ui->m_xAxisMaximumComboBox->currentIndex());
}

void PlotPropertiesDialog::xAxisMaximumComboBoxActived()
{
    if (comboDate(1) < comboDate(0))
        ui->m_xAxisMaximumComboBox->setCurrentIndex(ui->m_xAxisMinimumComboBox->currentIndex());
}

// Fields in use must hold what they stand for; fields disabled by autoscale
// are written only when they do.
void PlotPropertiesDialog::validate()
{
    double value = 0.0;
    bool ok = true;
    if (!ui->m_yAxisAutoscaleCheckBox->isChecked())
        ok = number(ui->m_yAxisMinimumLineEdit->text(), &value) &&
             number(ui->m_yAxisMaximumLineEdit->text(), &value);
    if (!ui->m_xAxisAutoscaleCheckBox->isChecked())
        ok = ok && parseDate(ui->m_xAxisMinimumComboBox->currentText()).isValid() &&
             parseDate(ui->m_xAxisMaximumComboBox->currentText()).isValid();
    ui->m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void PlotPropertiesDialog::write()
{
    if (!properties)
        return;
    properties->titleFontSize = ui->m_titleFontSizeSpinBox->value();
    if (ui->m_lineStyleLinesRadioButton->isChecked())
        properties->lineStyle = LineStyle::Lines;
    else if (ui->m_lineStyleDotsRadioButton->isChecked())
        properties->lineStyle = LineStyle::Dots;
    else if (ui->m_lineStyleDotsLinesRadioButton->isChecked())
        properties->lineStyle = LineStyle::DotsAndLines;
    else
        properties->lineStyle = LineStyle::ThinLines;
    properties->enableGrid = ui->m_enableGridCheckBox->isChecked();
    properties->xAxisShowDOY = ui->m_xAxisShowDOYCheckBox->isChecked();
    properties->xAxisAutoscale = ui->m_xAxisAutoscaleCheckBox->isChecked();
    const QDate minimum = parseDate(ui->m_xAxisMinimumComboBox->currentText());
    const QDate maximum = parseDate(ui->m_xAxisMaximumComboBox->currentText());
    if (minimum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMinimum = minimum;
    if (maximum.isValid() || !properties->xAxisAutoscale)
        properties->xAxisMaximum = maximum;
    properties->xAxisLabelsFontSize = ui->m_xAxisLabelsFontSizeSpinBox->value();
    properties->yAxisAutoscale = ui->m_yAxisAutoscaleCheckBox->isChecked();
    double value = 0.0;
    if (number(ui->m_yAxisMinimumLineEdit->text(), &value))
        properties->yAxisMinimum = value / multiplier;
    if (number(ui->m_yAxisMaximumLineEdit->text(), &value))
        properties->yAxisMaximum = value / multiplier;
    properties->yAxisTitleFontSize = ui->m_yAxisTitleFontSizeSpinBox->value();
    properties->yAxisLabelsFontSize = ui->m_yAxisLabelsFontSizeSpinBox->value();
}
