#include "TypedNumber.h"

#include <QLocale>

#include <cmath>

namespace TypedNumber
{

bool read(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    // A full stop first, so "1.250" is 1.25 under every locale; then the
    // user's own decimal comma, never with thousands separators.
    bool ok = false;
    double number = trimmed.toDouble(&ok);
    if (!ok) {
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        number = locale.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

bool isNumber(const QString& text)
{
    double value = 0.0;
    return read(text, &value);
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

QString textIfFinite(double value)
{
    return std::isfinite(value) ? text(value) : QString();
}

} // namespace TypedNumber
