#pragma once

// The arrangements of the main window's docks that a user makes, left by a
// real quit and looked at after the next starts. Used by the tests of the
// main window, which link the program's windows (this support library
// does not).
#include "ContextDockWidget.h"
#include "FilesDockWidget.h"
#include "MainWindow.h"
#include "SettingsDockWidget.h"
#include "WindowManager.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QScreen>
#include <QTest>

#include <functional>

// How the docks of `window` stand, as a user sees them: in which area each
// is, or where it floats, shown or closed, which docks share its tabs.
inline QString dockArrangement(MainWindow* window)
{
    QStringList docks;
    for (QDockWidget* dock :
         QList<QDockWidget*>{window->findChild<FilesDockWidget*>(), window->findChild<SettingsDockWidget*>(),
                             window->findChild<ContextDockWidget*>()}) {
        QString text = dock->objectName() + (dock->isHidden() ? " closed" : " shown");
        if (dock->isFloating()) {
            const QRect at = dock->geometry();
            text += QString(" floating at %1,%2 %3 x %4")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(at.width())
                        .arg(at.height());
        } else {
            text += QString(" in area %1").arg(window->dockWidgetArea(dock));
            QStringList tabs;
            for (const QDockWidget* tab : window->tabifiedDockWidgets(dock))
                tabs << tab->objectName();
            tabs.sort();
            if (!tabs.isEmpty())
                text += " with " + tabs.join(", ");
        }
        docks << text;
    }
    docks.sort();
    return docks.join("\n");
}

// Whether the screen shows the floating `dock` where it stands, rather than
// a window over it. Only a display's windows are stacked.
inline bool seenOnScreen(QDockWidget* dock)
{
    if (QGuiApplication::platformName() != "xcb")
        return true;
    const QRect at = dock->geometry();
    const QImage shown = dock->screen()
                             ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = dock->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size())
        return false;
    qint64 same = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            same += shown.pixel(x, y) == drawn.pixel(x, y);
    return same >= qint64(shown.width()) * shown.height() * 9 / 10;
}

// The arrangements, by name, as a user makes them with the mouse: a dock
// dragged out of the window and left somewhere, one closed, one dragged to
// another side of the window or onto another's tabs. The Files window is
// shown at every start, so it is never the one closed.
inline QMap<QString, std::function<void(MainWindow*)>> dockArrangements()
{
    const auto files = [](MainWindow* window) -> QDockWidget* {
        return window->findChild<FilesDockWidget*>();
    };
    const auto settings = [](MainWindow* window) -> QDockWidget* {
        return window->findChild<SettingsDockWidget*>();
    };
    const auto context = [](MainWindow* window) -> QDockWidget* {
        return window->findChild<ContextDockWidget*>();
    };
    // Left where the window system puts it: a dock floated from behind a
    // tab first shows where the tab hid it, off the screen, and a busy
    // window manager takes its time to move it from there.
    const auto floated = [](QDockWidget* dock) {
        dock->setFloating(true);
        const QRect place(120, 100, 320, 260);
        QCOMPARE(placedAt(dock, place).topLeft(), place.topLeft());
    };
    return {
        {"first start", [](MainWindow*) {}},
        {"Files floated", [=](MainWindow* w) { floated(files(w)); }},
        {"Settings floated", [=](MainWindow* w) { floated(settings(w)); }},
        {"Context floated", [=](MainWindow* w) { floated(context(w)); }},
        {"Context closed", [=](MainWindow* w) { context(w)->close(); }},
        {"Files on the right", [=](MainWindow* w) { w->addDockWidget(Qt::RightDockWidgetArea, files(w)); }},
        {"Settings on the left",
         [=](MainWindow* w) { w->addDockWidget(Qt::LeftDockWidgetArea, settings(w)); }},
        {"Context at the bottom",
         [=](MainWindow* w) { w->addDockWidget(Qt::BottomDockWidgetArea, context(w)); }},
        {"Files at the top", [=](MainWindow* w) { w->addDockWidget(Qt::TopDockWidgetArea, files(w)); }},
        {"all three tabbed", [=](MainWindow* w) { w->tabifyDockWidget(context(w), files(w)); }},
    };
}

// A row per arrangement, in a column "arrangement".
inline void dockArrangementRows()
{
    QTest::addColumn<QString>("arrangement");
    for (const QString& name : dockArrangements().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// The docks arranged as `name` says and left by a real quit come back as
// they were left, start after start.
inline void verifyDockArrangementComesBack(const QString& name)
{
    QString left;
    {
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        dockArrangements().value(name)(&window);
        if (QTest::currentTestFailed())
            return;
        for (QDockWidget* dock : window.findChildren<QDockWidget*>())
            if (dock->isFloating() && dock->isVisible())
                QVERIFY(shownAndFramed(dock));
        left = dockArrangement(&window);
        QVERIFY(window.close());
    }
    for (int start = 1; start <= 2; ++start) {
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(dockArrangement(&window), left, WindowSettleMs);
        // A floating dock stands above the window, where the user sees it.
        for (QDockWidget* dock : window.findChildren<QDockWidget*>())
            if (dock->isFloating() && dock->isVisible())
                QTRY_VERIFY2_WITH_TIMEOUT(seenOnScreen(dock),
                                          qPrintable(dock->objectName() + " hidden by another window"),
                                          WindowSettleMs);
        QVERIFY(window.close());
    }
}
