/*
 * Reads typed text as a finite number, trying the default locale before the C locale, and writes
 * numbers with six significant digits.
 */
#include "TypedNumber.h"

#include <QLocale>

#include <cmath>

namespace TypedNumber
{

bool read(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double number = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace TypedNumber
