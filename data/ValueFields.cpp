#include "ValueFields.h"

QString ValueFields::stripped(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (const QChar c : field)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            text.append(c);
    return text;
}

ValueFields::Value ValueFields::convert(const QString& text)
{
    Value result;
    if (text.isEmpty() || text.contains(QLatin1String("nan"), Qt::CaseInsensitive)) {
        result.status = Status::Blank;
        return result;
    }
    bool ok = false;
    result.value = text.toDouble(&ok);
    if (!ok) {
        result.value = 0.0;
        result.status = Status::Failed;
    }
    return result;
}

ValueFields::Value ValueFields::withSeparator(const QString& field, const QString& decimalSeparator)
{
    QString text = stripped(field);
    if (text.isEmpty() || text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        return convert(text);
    if (decimalSeparator != QLatin1String(".") && !decimalSeparator.isEmpty())
        text.replace(decimalSeparator, QLatin1String("."));
    return convert(text);
}

ValueFields::Value ValueFields::withDecimalComma(const QString& field)
{
    QString text = stripped(field);
    if (text.count(QLatin1Char(',')) == 1)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return convert(text);
}

double ValueFields::extra(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    // Tested in this order, so "notpresent" is 0 and not 1.
    static const char* const zeros[] = {"nan", "notpresent", "absent"};
    for (const char* word : zeros)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return 0.0;
    if (text.contains(QLatin1String("present"), Qt::CaseInsensitive))
        return 1.0;
    if (text.contains(QLatin1String("USB"), Qt::CaseInsensitive))
        return 2.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

double ValueFields::extraWithSeparator(const QString& field, const QString& decimalSeparator)
{
    QString text = stripped(field);
    if (decimalSeparator != QLatin1String(".") && !decimalSeparator.isEmpty())
        text.replace(decimalSeparator, QLatin1String("."));
    return extra(text);
}

double ValueFields::extraWithDecimalComma(const QString& field)
{
    QString text = stripped(field);
    if (text.count(QLatin1Char(',')) == 1)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return extra(text);
}
