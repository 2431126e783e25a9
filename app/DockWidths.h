#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QDockWidget;
class QMainWindow;
class QScreen;
class QTreeWidget;

// The widths the main window's docks keep: each as wide as its names and
// tab titles need where the screen has room beside the graph area, and
// narrower where the window would otherwise not fit the screen's free width
// (the docks on each side giving up as much); what they hold then scrolls.
// Fitted again whenever the graph area's width, the docks' arrangement, the
// screen or the window's frame changes.
class DockWidths : public QObject
{
    Q_OBJECT

public:
    // `files` holds the sensor tree `tree`; `tabbed` are docks whose tab
    // titles set their width; the central widget keeps `graphRoom` while it
    // shows a page. Owned by `window`.
    DockWidths(QMainWindow* window, QDockWidget* files, QTreeWidget* tree, const QList<QDockWidget*>& tabbed,
               int graphRoom);

    // The width of each side (left, right) of the graph area from the width
    // its docks need, held to `room` together: each side gives up as much
    // as the other, none below a quarter of the room.
    static QHash<Qt::DockWidgetArea, int> sideWidths(int room, const QHash<Qt::DockWidgetArea, int>& sides);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets each dock's minimum width to what it needs or its side's share of
    // the room the screen leaves.
    void fit();
    // Has the minimum of `dock`, which its contents set, measured anew.
    static void measureAgain(QDockWidget* dock);
    // The room for the docks on `sides` sides of the central widget, frame
    // and separators left out; no limit on screens narrower than the
    // smallest one fitted.
    int room(int sides) const;

    QMainWindow* window;
    QDockWidget* files;
    QTreeWidget* tree;
    // What each dock, and the tree, needs to show whole names and titles.
    QHash<QDockWidget*, int> readable;
    int readableTree = 0;
    int graphRoom;
    QPointer<QScreen> watchedScreen;
    // What the docks were last fitted to.
    bool fitted = false;
    int fittedRoom = 0;
    QHash<Qt::DockWidgetArea, int> fittedSides;
};
