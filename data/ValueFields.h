#pragma once

#include <QString>
#include <QStringView>

// How the readers turn a value field into a number. Every rule drops the
// blanks around the field (ReadingFormat::isBlank) and converts in the C
// locale; a field that then holds no number (text, or a number with blanks
// or group separators inside) is missing, never 0. Fields are views into the
// line, so that a row costs no string per field.
class ValueFields
{
public:
    enum class Status { Number, Missing, Failed };
    struct Value {
        double value = 0.0;
        // Missing: a field the file marks as having no value (empty, "nan" or
        // an infinity). Failed: a field that holds no number, which the
        // reader names in the load's message. Both are NaN, which no
        // calculation takes.
        Status status = Status::Number;
    };

    // The tagged layouts' position values: the file's decimal separator
    // becomes ".".
    static Value withSeparator(QStringView field, const QString& decimalSeparator);
    // The serial, HFD, TDP and generic layouts: a single "," is a decimal
    // comma; a field with more commas holds no number.
    static Value withDecimalComma(QStringView field);
    // A field its reader has already brought to the C locale's form (the
    // text readers' own separator rules): the missing-value rule alone.
    static Value number(QStringView text);

    // Extra columns: after the separator rule, "notpresent" and "absent" give
    // 0, "present" 1, "USB" 2 (any case, a Number), else as a value column.
    static Value extraWithSeparator(QStringView field, const QString& decimalSeparator);
    static Value extraWithDecimalComma(QStringView field);

private:
    static QStringView withSeparatorReplaced(QStringView text, const QString& decimalSeparator,
                                             QString* storage);
    static QStringView withSingleCommaReplaced(QStringView text, QString* storage);
    static Value convert(QStringView text);
    static Value extra(QStringView text);
};
