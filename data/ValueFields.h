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
        // Missing: a field the file marks as having no value (empty, or the
        // whole field a spelling of "nan" or an infinity, signed or not, in
        // any letter case). Failed: a field that holds no number, which the
        // reader names in the load's message. Both are NaN, which no
        // calculation takes.
        Status status = Status::Number;
    };

    // Each rule is named by what it makes of a point and a comma.
    // The named separator (a tagged section's CFMT line) is the decimal
    // point; a point stays one.
    static Value separatorAsPoint(QStringView field, const QString& decimalSeparator);
    // A point, or a single comma, is the decimal point (the serial, HFD,
    // TDP and generic layouts); a field with more commas holds no number.
    static Value pointOrSingleComma(QStringView field);
    // The comma is the decimal point and a point only groups the whole
    // part's digits (another logger's text under the decimal-comma setting):
    // by three ("1.234,5", "12.345.678,9", "1.234"); a field
    // with any other point ("2.02", "12.5", "1.5e3") holds no number.
    static Value commaWithPointGroups(QStringView field);
    // A field its reader has already brought to the C locale's form (the
    // text readers' own separator rules): the missing-value rule alone.
    static Value cLocaleNumber(QStringView text);

    // Extra columns: after the separator rule, a field that is, every blank
    // in it dropped, "notpresent" or "absent" gives 0, "present" 1 and "USB"
    // 2 (any case, a Number); any other field is read as a value column's.
    static Value extraSeparatorAsPoint(QStringView field, const QString& decimalSeparator);
    static Value extraPointOrSingleComma(QStringView field);

private:
    static QStringView withSeparatorReplaced(QStringView text, const QString& decimalSeparator,
                                             QString* storage);
    static QStringView withSingleCommaReplaced(QStringView text, QString* storage);
    static Value convert(QStringView text);
    static Value extra(QStringView text);
};
