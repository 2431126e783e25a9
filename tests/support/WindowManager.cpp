#include "WindowManager.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

bool windowManaged()
{
    static const bool managed = [] {
        QProcess xprop;
        xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
    }();
    return managed;
}

bool shownAndFramed(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // A window that draws its own title bar (a floating dock with one) gets
    // no frame.
    if (windowManaged() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        !QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }))
        return false;
    QTest::qWait(50);
    return true;
}
