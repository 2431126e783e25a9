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

// Whether `text` contains the ASCII word in any letter case. Text decoded
// from ISO 8859-1 has no other character that folds to an ASCII letter, so
// this agrees with the toolkit's case-insensitive search, at a fraction of
// its cost.
bool containsWord(QStringView text, QLatin1String word)
{
    const int length = word.size();
    for (int at = 0; at + length <= text.size(); ++at) {
        int i = 0;
        for (; i < length; ++i) {
            const ushort c = text.at(at + i).unicode();
            const ushort w = uchar(word.at(i).toLatin1());
            const bool letter = (w | 0x20) >= 'a' && (w | 0x20) <= 'z';
            if (!(c == w || (letter && c < 0x80 && (c | 0x20) == (w | 0x20))))
                break;
        }
        if (i == length)
            return true;
    }
    return false;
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
    const bool marked = text.isEmpty() || (mayHoldWords(text) && containsWord(text, QLatin1String("nan")));
    bool ok = false;
    if (!marked)
        result.value = toDouble(text, &ok);
    // Loggers and the program's own exports write "nan" or "inf" where a
    // sensor gave nothing: a 0 there would be taken for a measurement.
    if (marked || (ok && !std::isfinite(result.value))) {
        result.value = std::numeric_limits<double>::quiet_NaN();
        result.status = Status::Missing;
    } else if (!ok) {
        // Text is no measurement either; no group separator is guessed
        // ("1 234,5" may as well be two numbers).
        result.value = std::numeric_limits<double>::quiet_NaN();
        result.status = Status::Failed;
    }
    return result;
}

ValueFields::Value ValueFields::withSeparator(QStringView field, const QString& decimalSeparator)
{
    QString replacedStorage;
    const QStringView text = ReadingFormat::withoutBlanksAround(field);
    // An empty or "nan" field is missing before any separator is looked at.
    if (text.isEmpty() || (mayHoldWords(text) && containsWord(text, QLatin1String("nan"))))
        return convert(text);
    return convert(withSeparatorReplaced(text, decimalSeparator, &replacedStorage));
}

ValueFields::Value ValueFields::withDecimalComma(QStringView field)
{
    QString replacedStorage;
    return convert(withSingleCommaReplaced(ReadingFormat::withoutBlanksAround(field), &replacedStorage));
}

ValueFields::Value ValueFields::number(QStringView text)
{
    return convert(text);
}

ValueFields::Value ValueFields::extra(QStringView text)
{
    // A battery or status column the logger left without a reading is
    // missing as a value column is: a 0 there would be drawn as a reading.
    if (mayHoldWords(text) && !containsWord(text, QLatin1String("nan"))) {
        // Tested in this order, so "notpresent" is 0 and not 1.
        for (const char* word : {"notpresent", "absent"})
            if (containsWord(text, QLatin1String(word)))
                return {0.0, Status::Number};
        if (containsWord(text, QLatin1String("present")))
            return {1.0, Status::Number};
        if (containsWord(text, QLatin1String("USB")))
            return {2.0, Status::Number};
    }
    return convert(text);
}

ValueFields::Value ValueFields::extraWithSeparator(QStringView field, const QString& decimalSeparator)
{
    QString replacedStorage;
    return extra(
        withSeparatorReplaced(ReadingFormat::withoutBlanksAround(field), decimalSeparator, &replacedStorage));
}

ValueFields::Value ValueFields::extraWithDecimalComma(QStringView field)
{
    QString replacedStorage;
    return extra(withSingleCommaReplaced(ReadingFormat::withoutBlanksAround(field), &replacedStorage));
}
