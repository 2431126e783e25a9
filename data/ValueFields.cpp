#include "ValueFields.h"

#include "ReadingFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Whether the text may hold one of the words the rules look for: most fields
// are plain numbers, which skip the word searches.
bool mayHoldWords(QStringView text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u > 0x7F || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z' && (u | 0x20) != 'e'))
            return true;
    }
    return false;
}

// Folds an ASCII letter to lower case; any other character comes back
// unchanged.
ushort foldedAscii(QChar c)
{
    const ushort u = c.unicode();
    return u >= 'A' && u <= 'Z' ? ushort(u | 0x20) : u;
}

// Whether the text, every blank in it dropped (ReadingFormat::isBlank),
// is `word` (lower case ASCII) in any letter case. Text decoded from
// ISO 8859-1 has no other character that folds to an ASCII letter.
bool isWordWithoutBlanks(QStringView text, QLatin1String word)
{
    int matched = 0;
    for (const QChar c : text) {
        if (ReadingFormat::isBlank(c))
            continue;
        if (matched == word.size() || foldedAscii(c) != ushort(uchar(word.at(matched).toLatin1())))
            return false;
        ++matched;
    }
    return matched == word.size();
}

// Whether the whole text spells "not a number" or an infinity, signed or
// not, in any letter case: what loggers and the program's own exports write
// where a sensor gave nothing. A longer word that holds one ("nano",
// "12nan") is text.
bool isMissingMark(QStringView text)
{
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')))
        text = text.mid(1);
    if (text.size() != 3 && text.size() != 8)
        return false;
    const auto is = [&text](const char* word) {
        for (int i = 0; i < text.size(); ++i)
            if (foldedAscii(text.at(i)) != ushort(uchar(word[i])))
                return false;
        return true;
    };
    return text.size() == 3 ? is("nan") || is("inf") : is("infinity");
}

// A run of digits from `at`; its length.
int digitsFrom(QStringView text, int at)
{
    int end = at;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return end - at;
}

// Whether the points of a whole part (up to its decimal comma) group its
// digits by three: a sign, one to three digits not starting with a zero
// group, then groups of a point and three digits to its end.
bool groupsByThree(QStringView whole)
{
    int at = !whole.isEmpty() && (whole.at(0) == QLatin1Char('-') || whole.at(0) == QLatin1Char('+'));
    const int first = digitsFrom(whole, at);
    if (first < 1 || first > 3 || whole.at(at) == QLatin1Char('0'))
        return false;
    at += first;
    while (at < whole.size()) {
        if (whole.at(at) != QLatin1Char('.') || digitsFrom(whole, at + 1) != 3)
            return false;
        at += 4;
    }
    return true;
}

// A plain decimal number: an optional minus, digits, and a point followed
// by digits, 15 digits in all at most. The digits as an integer and the power
// of ten are then exact doubles, so one division gives the correctly rounded
// value, which is what the toolkit's conversion gives too, without the copy
// of the text it makes. Any other text is left to the toolkit.
bool plainDecimal(QStringView text, double* value)
{
    static const double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto digit = [&text](int at) {
        return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    int at = 0;
    const bool negative = !text.isEmpty() && text.at(0) == QLatin1Char('-');
    if (negative)
        ++at;
    quint64 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    for (; digit(at) && digits <= 15; ++at, ++digits)
        mantissa = mantissa * 10 + (text.at(at).unicode() - '0');
    if (digits == 0)
        return false;
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        ++at;
        for (; digit(at) && digits <= 15; ++at, ++digits, ++decimals)
            mantissa = mantissa * 10 + (text.at(at).unicode() - '0');
        if (decimals == 0)
            return false;
    }
    if (at != text.size() || digits > 15)
        return false;
    const double magnitude = double(mantissa) / powersOfTen[decimals];
    *value = negative ? -magnitude : magnitude;
    return true;
}

// The toolkit's conversion in the C locale, the plain decimals without it.
double toDouble(QStringView text, bool* ok)
{
    double value = 0.0;
    if (plainDecimal(text, &value)) {
        *ok = true;
        return value;
    }
    return text.toDouble(ok);
}

} // namespace

QStringView ValueFields::withSeparatorReplaced(QStringView text, const QString& decimalSeparator,
                                               QString* storage)
{
    if (decimalSeparator.isEmpty() || decimalSeparator == QLatin1String(".") ||
        !text.contains(decimalSeparator.at(0)))
        return text;
    *storage = text.toString();
    storage->replace(decimalSeparator, QLatin1String("."));
    return QStringView(*storage);
}

QStringView ValueFields::withSingleCommaReplaced(QStringView text, QString* storage)
{
    int commas = 0;
    for (const QChar c : text)
        commas += c == QLatin1Char(',');
    if (commas != 1)
        return text;
    *storage = text.toString();
    storage->replace(QLatin1Char(','), QLatin1Char('.'));
    return QStringView(*storage);
}

ValueFields::Value ValueFields::convert(QStringView text)
{
    Value result;
    // Loggers and the program's own exports write "nan" or "inf" where a
    // sensor gave nothing: a 0 there would be taken for a measurement.
    if (text.isEmpty() || isMissingMark(text)) {
        result.value = std::numeric_limits<double>::quiet_NaN();
        result.status = Status::Missing;
        return result;
    }
    bool ok = false;
    result.value = toDouble(text, &ok);
    if (!ok || !std::isfinite(result.value)) {
        // Text is no measurement either; no group separator is guessed
        // ("1 234,5" may as well be two numbers), and a number past a
        // double's range is no reading a logger took.
        result.value = std::numeric_limits<double>::quiet_NaN();
        result.status = Status::Failed;
    }
    return result;
}

ValueFields::Value ValueFields::separatorAsPoint(QStringView field, const QString& decimalSeparator)
{
    QString replacedStorage;
    const QStringView text = ReadingFormat::withoutBlanksAround(field);
    // An empty or "nan" field is missing before any separator is looked at.
    if (text.isEmpty() || isMissingMark(text))
        return convert(text);
    return convert(withSeparatorReplaced(text, decimalSeparator, &replacedStorage));
}

ValueFields::Value ValueFields::pointOrSingleComma(QStringView field)
{
    QString replacedStorage;
    return convert(withSingleCommaReplaced(ReadingFormat::withoutBlanksAround(field), &replacedStorage));
}

ValueFields::Value ValueFields::commaWithPointGroups(QStringView field)
{
    const QStringView text = ReadingFormat::withoutBlanksAround(field);
    const int comma = text.indexOf(QLatin1Char(','));
    const int point = text.indexOf(QLatin1Char('.'));
    const int lastPoint = text.lastIndexOf(QLatin1Char('.'));
    if (point < 0 && comma < 0)
        return convert(text);
    // A point after the decimal comma, or one that does not group the whole
    // part by three digits ("2.02", "12.5", "1.5e3"), is no number in a file
    // written with decimal commas: dropping it would read 202 for 2.02.
    const QStringView whole = comma >= 0 ? text.left(comma) : text;
    if (point >= 0 && ((comma >= 0 && lastPoint > comma) || !groupsByThree(whole)))
        return {std::numeric_limits<double>::quiet_NaN(), Status::Failed};
    QString cell;
    cell.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char('.'))
            cell += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    return convert(QStringView(cell));
}

ValueFields::Value ValueFields::cLocaleNumber(QStringView text)
{
    return convert(text);
}

ValueFields::Value ValueFields::extra(QStringView text)
{
    // A state word is a whole cell, blanks aside: "not present" is 0, while
    // "presentation" or "no USB" is text, named as text in a value column.
    if (mayHoldWords(text)) {
        for (const char* word : {"notpresent", "absent"})
            if (isWordWithoutBlanks(text, QLatin1String(word)))
                return {0.0, Status::Number};
        if (isWordWithoutBlanks(text, QLatin1String("present")))
            return {1.0, Status::Number};
        if (isWordWithoutBlanks(text, QLatin1String("usb")))
            return {2.0, Status::Number};
    }
    // A battery or status column the logger left without a reading is
    // missing as a value column is: a 0 there would be drawn as a reading.
    return convert(text);
}

ValueFields::Value ValueFields::extraSeparatorAsPoint(QStringView field, const QString& decimalSeparator)
{
    QString replacedStorage;
    return extra(
        withSeparatorReplaced(ReadingFormat::withoutBlanksAround(field), decimalSeparator, &replacedStorage));
}

ValueFields::Value ValueFields::extraPointOrSingleComma(QStringView field)
{
    QString replacedStorage;
    return extra(withSingleCommaReplaced(ReadingFormat::withoutBlanksAround(field), &replacedStorage));
}
