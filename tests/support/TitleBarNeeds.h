#pragma once

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

// The width a window manager's title bar needs to show a window's title
// whole: the title in bold, as title bars often write it, beside four squares
// as wide as the bar is high, for the window's icon and its minimise,
// maximise and close buttons.
inline int titleBarNeeds(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 4 * bar;
}
