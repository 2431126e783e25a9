#pragma once

#include <QString>
#include <QStringView>

// How the readers turn a value field into a number. Every rule removes the
// blanks and tabs first and converts in the C locale. Fields are views into
// the line, so that a row costs no string per field.
class ValueFields
{
public:
    enum class Status { Number, Missing, Failed };
    struct Value {
        double value = 0.0;
        // Missing: a field the file marks as having no value (empty, "nan" or
        // an infinity); its value is NaN, which no calculation takes.
        Status status = Status::Number;
    };

    // The tagged layouts' position values: the file's decimal separator
    // becomes ".".
    static Value withSeparator(QStringView field, const QString& decimalSeparator);
    // The serial, HFD, TDP and generic layouts: a single "," is a decimal
    // comma; a field with more commas does not convert.
    static Value withDecimalComma(QStringView field);
    // A field its reader has already brought to the C locale's form (the
    // text readers' own separator rules): the missing-value rule alone.
    static Value number(QStringView text);

    // Extra columns: after the separator rule, empty, "nan" and an infinity
    // are missing (NaN), "notpresent" and "absent" give 0, "present" 1, "USB"
    // 2 (any case), else the number or 0.
    static double extraWithSeparator(QStringView field, const QString& decimalSeparator);
    static double extraWithDecimalComma(QStringView field);

private:
    // The field without blanks and tabs; `storage` holds the text when it had to change.
    static QStringView stripped(QStringView field, QString* storage);
    static QStringView withSeparatorReplaced(QStringView text, const QString& decimalSeparator,
                                             QString* storage);
    static QStringView withSingleCommaReplaced(QStringView text, QString* storage);
    static Value convert(QStringView text);
    static double extra(QStringView text);
};
