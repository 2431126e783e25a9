#include "Plot3DTickRoom.h"

#include <QFontMetrics>
#include <cmath>

Plot3DTickRoom::Plot3DTickRoom(double xPixelsPerUnit, double yPixelsPerUnit, const QFont& font)
    : known(std::isfinite(xPixelsPerUnit) && std::isfinite(yPixelsPerUnit)),
      xPerUnit(std::abs(xPixelsPerUnit)), yPerUnit(std::abs(yPixelsPerUnit)), font(font)
{
}

bool Plot3DTickRoom::fits(double step, const QStringList& labels) const
{
    if (!known)
        return true;
    // Numbers on one axis share their anchor: two neighbours are clear of
    // each other when they lie a number's width apart across the screen or
    // a line's height apart up it.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.size(Qt::TextSingleLine, label).width());
    return xPerUnit * step >= widest + SideGap || yPerUnit * step >= metrics.height() + LineGap;
}

bool Plot3DTickRoom::sameAs(const Plot3DTickRoom& other) const
{
    if (known != other.known)
        return false;
    const auto close = [](double a, double b) { return std::abs(a - b) <= 0.03 * std::max(a, b); };
    return !known ||
           (close(xPerUnit, other.xPerUnit) && close(yPerUnit, other.yPerUnit) && font == other.font);
}
