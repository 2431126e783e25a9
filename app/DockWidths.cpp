#include "DockWidths.h"

#include "WindowPlacement.h"

#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidgetItem>

#include <limits>

namespace
{
// A sensor sits under its file in the Files tree with a name such as "Stem
// psychrometer Beech 12", its series a level deeper.
constexpr int ReadableNameLength = 26;
// No dock asks for more, whatever its titles: the graphs keep their room.
constexpr int MaxDockMinimumWidth = 400;
// The narrowest screen the window is made to fit, desktop panels or not.
// On a narrower one the docks would be too narrow to use beside the graphs:
// they keep the width they need.
constexpr int SmallestFittedWidth = 1024;
// Left for a window manager's borders before it has framed the window.
constexpr int FrameAllowance = 8;
} // namespace

DockWidths::DockWidths(QMainWindow* window, QDockWidget* files, QTreeWidget* tree,
                       const QList<QDockWidget*>& tabbed, int graphRoom)
    : QObject(window), window(window), files(files), tree(tree), graphRoom(graphRoom)
{
    // The tree's minimum makes the Files dock's with its button column; tabbed
    // docks need their tab titles whole, as far as a dock may ask.
    const int indentation = window->style()->pixelMetric(QStyle::PM_TreeViewIndentation);
    const int name = tree->fontMetrics().horizontalAdvance(QString(ReadableNameLength, QLatin1Char('n')));
    readableTree = name + 3 * indentation + 2 * tree->frameWidth();
    tree->setMinimumWidth(readableTree);
    measureAgain(files);
    readable.insert(files, files->minimumSizeHint().width());
    for (QDockWidget* dock : tabbed) {
        int width = 0;
        for (const QTabBar* bar : dock->findChildren<QTabBar*>())
            width = qMax(width, bar->sizeHint().width() + indentation);
        if (width > 0)
            readable.insert(dock, qMin(width, MaxDockMinimumWidth));
    }
    window->installEventFilter(this);
    fit();
}

int DockWidths::room(int sides) const
{
    const QScreen* screen = window->screen();
    if (!screen || screen->geometry().width() < SmallestFittedWidth)
        return std::numeric_limits<int>::max();
    const QMargins frame = WindowPlacement::frameMargins(window);
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
    // The room a page's graphs keep, whether a project is open or not: the
    // docks keep one width from the start, and opening a project never
    // makes the window wider than the screen for a moment.
    int central = graphRoom;
    if (QWidget* widget = window->centralWidget())
        central = qMax(central, QWidgetItem(widget).minimumSize().width());
    return screen->availableGeometry().width() - qMax(frame.left() + frame.right(), FrameAllowance) -
           central - sides * separator;
}

QHash<Qt::DockWidgetArea, int> DockWidths::sideWidths(int room, const QHash<Qt::DockWidgetArea, int>& sides)
{
    int wanted = 0;
    for (const int width : sides)
        wanted += width;
    if (wanted <= room || sides.isEmpty())
        return sides;
    // Each side gives up as much as the other, so the wider keeps more of
    // what its forms ask for; none goes below a quarter of the room.
    QHash<Qt::DockWidgetArea, int> widths;
    const int least = qMax(1, room / 4);
    const int cut = (wanted - room + sides.size() - 1) / sides.size();
    int left = room;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
        widths[it.key()] = qMin(it.value(), qMax(least, it.value() - cut));
        left -= widths[it.key()];
    }
    // What a side held at its least could not give up comes from the other.
    for (auto it = widths.begin(); it != widths.end() && left < 0; ++it) {
        const int given = qMin(-left, it.value() - qMin(least, it.value()));
        it.value() -= given;
        left += given;
    }
    return widths;
}

void DockWidths::fit()
{
    if (window->screen() != watchedScreen) {
        if (watchedScreen)
            disconnect(watchedScreen, nullptr, this, nullptr);
        watchedScreen = window->screen();
        if (watchedScreen)
            connect(watchedScreen, &QScreen::availableGeometryChanged, this, &DockWidths::fit);
    }
    // The docks beside the graph area, by side: the widest of a side sets its
    // width (the others are above or below it, or tabbed with it).
    QHash<Qt::DockWidgetArea, int> sides;
    for (auto it = readable.cbegin(); it != readable.cend(); ++it) {
        const Qt::DockWidgetArea area = window->dockWidgetArea(it.key());
        if (!it.key()->isHidden() && !it.key()->isFloating() &&
            (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea))
            sides[area] = qMax(sides.value(area), it.value());
    }
    const int free = room(sides.size());
    // Fitted once for each screen, frame, graph area and arrangement.
    if (fitted && free == fittedRoom && sides == fittedSides)
        return;
    fitted = true;
    fittedRoom = free;
    fittedSides = sides;
    const QHash<Qt::DockWidgetArea, int> widths = sideWidths(free, sides);
    for (auto it = readable.cbegin(); it != readable.cend(); ++it) {
        const int width = qMin(it.value(), widths.value(window->dockWidgetArea(it.key()), it.value()));
        // The Files dock is as wide as its tree and button column: the tree
        // gives up what the dock does.
        if (it.key() == files) {
            tree->setMinimumWidth(qMax(1, readableTree - (it.value() - width)));
            measureAgain(files);
        }
        it.key()->setMinimumWidth(width);
    }
}

void DockWidths::measureAgain(QDockWidget* dock)
{
    // A dock takes the minimum its contents had when its layout last ran,
    // and their layouts learn of a new minimum only later (not at all
    // before the window is first shown): measured again now.
    for (QLayout* layout : dock->findChildren<QLayout*>())
        layout->invalidate();
    dock->widget()->updateGeometry();
}

bool DockWidths::eventFilter(QObject* watched, QEvent* event)
{
    // A dock shown, moved or tabbed, the graph area's minimum changed, another
    // screen or a frame learnt: fitted before the window's layout runs.
    if (watched == window && (event->type() == QEvent::LayoutRequest ||
                              event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Move))
        fit();
    return QObject::eventFilter(watched, event);
}
