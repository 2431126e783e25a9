#pragma once

class QString;
class QWidget;

// What a window manager's title bar needs to show a window's title whole. A
// window narrower than its title (a dialog of a few radio buttons, a message
// box of one short line) has its title cut, "Stem dia… problem".
namespace TitleBar
{
// The title written in bold, as title bars often write it, beside the
// window's icon and its three buttons, each about as wide as the bar is high.
int widthFor(const QWidget* window, const QString& title);
} // namespace TitleBar
