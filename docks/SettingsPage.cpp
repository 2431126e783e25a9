#include "SettingsPage.h"

#include "Prompts.h"
#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cmath>

SettingsPage::SettingsPage(SettingsDockWidget* window) : w(window) {}

SettingsPage::~SettingsPage() = default;

Settings* SettingsPage::settings() const
{
    return w->settings;
}

DataContainer* SettingsPage::data() const
{
    return w->data;
}

int SettingsPage::sensorKind() const
{
    return w->settings->sensorKind;
}

void SettingsPage::request(SettingsRequests::List list) const
{
    SettingsRequests::emitList(w, list, sensorKind());
}

bool SettingsPage::takeNumber(QLineEdit* edit, double inEffect, Rule rule, const QString& title,
                              const QString& text, double* number) const
{
    // The box takes the focus from the field, which then reports the end of
    // its editing again: that second report is not a new edit.
    if (w->promptOpen)
        return false;
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    if (ok && value == inEffect)
        return false;
    // A text that is no number would be stored as 0, and NaN or infinity
    // would spoil every later stage. It is told as such: the rule's message
    // ("cannot be negative") would send the user looking for a minus sign.
    if (!ok || !std::isfinite(value)) {
        critical(title.isEmpty() ? tr("Input problem") : title, tr("Please type a number."));
        setNumber(edit, inEffect);
        return false;
    }
    const bool refused =
        (rule == Rule::NotNegative && value < 0.0) || (rule == Rule::LargerThanZero && value <= 0.0);
    if (refused) {
        critical(title, text);
        setNumber(edit, inEffect);
        return false;
    }
    *number = value;
    return true;
}

bool SettingsPage::takeNumber(QLineEdit* edit, double inEffect, double* number) const
{
    return takeNumber(edit, inEffect, Rule::None, QString(), QString(), number);
}

bool SettingsPage::editNumber(QLineEdit* edit, double* member, SettingsRequests::List list, Rule rule,
                              const QString& title, const QString& text) const
{
    double value = 0.0;
    if (!takeNumber(edit, *member, rule, title, text, &value))
        return false;
    *member = value;
    request(list);
    return true;
}

void SettingsPage::critical(const QString& title, const QString& text) const
{
    ++w->promptOpen;
    Prompts::instance()->critical(title, text);
    --w->promptOpen;
}

QString SettingsPage::numberText(double value)
{
    return QString::number(value, 'g', 6);
}

void SettingsPage::setNumber(QLineEdit* edit, double value)
{
    edit->setText(numberText(value));
}

void SettingsPage::setRowVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

QString SettingsPage::tr(const char* text)
{
    return QCoreApplication::translate("SettingsDockWidget", text);
}
