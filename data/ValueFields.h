#pragma once

#include <QString>

// How the readers turn a value field into a number. Every rule removes the
// blanks and tabs first and converts in the C locale.
class ValueFields
{
public:
    enum class Status { Number, Blank, Failed };
    struct Value {
        double value = 0.0;
        Status status = Status::Number; // Blank: empty or "nan", read as 0
    };

    // The tagged layouts' position values: the file's decimal separator
    // becomes ".".
    static Value withSeparator(const QString& field, const QString& decimalSeparator);
    // The serial, HFD, TDP and generic layouts: a single "," is a decimal
    // comma; a field with more commas does not convert.
    static Value withDecimalComma(const QString& field);

    // Extra columns: after the separator rule, empty, "nan", "notpresent" and
    // "absent" give 0, "present" 1, "USB" 2 (any case), else the number or 0.
    static double extraWithSeparator(const QString& field, const QString& decimalSeparator);
    static double extraWithDecimalComma(const QString& field);

private:
    static QString stripped(const QString& field);
    static Value convert(const QString& text);
    static double extra(const QString& text);
};
