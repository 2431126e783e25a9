#include "TabGroupRecord.h"
#include "TestMain.h"
#include "WindowStateRecord.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>

namespace
{
// A window with three docks tabbed in one group on its right, the one at
// `current` the group's current tab, and a fourth on its left.
QByteArray tabGroupRecord(int current)
{
    QMainWindow window;
    window.setCentralWidget(new QLabel("graphs"));
    QList<QDockWidget*> tabbed;
    for (const char* name : {"files", "settings", "context"}) {
        auto* dock = new QDockWidget(name, &window);
        dock->setObjectName(name);
        dock->setWidget(new QLabel(name));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        if (!tabbed.isEmpty())
            window.tabifyDockWidget(tabbed.first(), dock);
        tabbed << dock;
    }
    auto* left = new QDockWidget("quick", &window);
    left->setObjectName("quick");
    left->setWidget(new QLabel("quick"));
    window.addDockWidget(Qt::LeftDockWidgetArea, left);
    window.resize(900, 600);
    window.show();
    tabbed.at(current)->raise();
    QCoreApplication::processEvents();
    return window.saveState(0);
}
} // namespace

// The record of the main window's docks is handed back to the toolkit only
// where the window wrote it: every record a window writes passes, and a tab
// group whose current tab is not one of its tabs does not.
class TestWindowStateRecord : public QObject
{
    Q_OBJECT

private slots:
    void currentTabOfAGroup_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("sound");
        QTest::newRow("first tab") << 0 << true;
        QTest::newRow("last tab") << 2 << true;
        QTest::newRow("one past the last") << 3 << false;
        QTest::newRow("far past the last") << 200 << false;
        QTest::newRow("before the first") << -2 << false;
    }

    void currentTabOfAGroup()
    {
        QFETCH(int, current);
        QFETCH(bool, sound);
        const QByteArray first = tabGroupRecord(0);
        const QByteArray last = tabGroupRecord(2);
        QVERIFY(WindowStateRecord::isSound(first, 0));
        QVERIFY(WindowStateRecord::isSound(last, 0));
        // Found by the word that tells the two apart, and read back as the
        // toolkit wrote it.
        const int at = currentTabAt(first, last);
        QVERIFY(at > 0);
        QCOMPARE(withCurrentTab(first, at, 2), last);
        QCOMPARE(withCurrentTab(last, at, 0), first);
        QCOMPARE(WindowStateRecord::isSound(withCurrentTab(first, at, current), 0), sound);
    }
};

CORVANE_TEST_MAIN(TestWindowStateRecord)
#include "tst_windowstaterecord.moc"
