/*
 * Estimates, from the window's own font and style, how wide it must be to show its title uncut.
 */
#include "TitleBar.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace TitleBar
{
int widthFor(const QWidget* window, const QString& title)
{
    QFont bold = window->font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // A bar 30 pixels high adds 120.
    return QFontMetrics(bold).horizontalAdvance(title) + 4 * bar;
}
} // namespace TitleBar
