#pragma once

#include "SettingsRequests.h"

#include <QString>

class DataContainer;
class QLineEdit;
class QWidget;
class Settings;
class SettingsDockWidget;

// One page of the Settings window: fills its fields from the window's current
// sensor, empties them, and runs the edits of its fields. A page reaches its
// widgets through the window's form and changes the window's Settings in
// place. The base holds what every edit shares: reading a typed number,
// refusing it, writing numbers back and sending the request lists.
class SettingsPage
{
public:
    explicit SettingsPage(SettingsDockWidget* window);
    virtual ~SettingsPage();
    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;

protected:
    enum class Rule { None, NotNegative, LargerThanZero };

    Settings* settings() const;
    DataContainer* data() const;
    int sensorKind() const;
    void request(SettingsRequests::List list) const;

    // The first steps of every number edit. Reads the field; when it reads as
    // `inEffect` nothing happens and the result is false. A text that is not a
    // finite number shows "Please type a number." (under `title`, or "Input
    // problem" when there is none), a number the rule refuses the critical box
    // (`title`, `text`); both write `inEffect` back and give false.
    // Otherwise `*number` is what was typed and the result is true.
    bool takeNumber(QLineEdit* edit, double inEffect, Rule rule, const QString& title, const QString& text,
                    double* number) const;
    // Fields without a rule.
    bool takeNumber(QLineEdit* edit, double inEffect, double* number) const;
    // The whole edit of a field that stands for one member and nothing else:
    // take the number, store it, send the list. True when stored.
    bool editNumber(QLineEdit* edit, double* member, SettingsRequests::List list, Rule rule = Rule::None,
                    const QString& title = QString(), const QString& text = QString()) const;

    void critical(const QString& title, const QString& text) const;
    static QString numberText(double value);
    static void setNumber(QLineEdit* edit, double value);
    static void setRowVisible(std::initializer_list<QWidget*> widgets, bool visible);
    static QString tr(const char* text);

    SettingsDockWidget* const w;
};
