#include "TestMain.h"
#include "WindowManager.h"
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace
{
QString describe(const QRect& rect)
{
    return QString("%1,%2 %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}
} // namespace

// A window placed by the program is held on the screen when what it holds
// makes it grow past the screen's right or bottom edge, from the first pixel
// past it; grown to the edge and no further, it stays where it stands.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void grownToTheEdge_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("past");
        QTest::newRow("to the right edge") << false << 0;
        QTest::newRow("one pixel past the right edge") << false << 1;
        QTest::newRow("to the bottom edge") << true << 0;
        QTest::newRow("one pixel past the bottom edge") << true << 1;
        QTest::newRow("far past the bottom edge") << true << 40;
    }

    void grownToTheEdge()
    {
        QFETCH(bool, down);
        QFETCH(int, past);
        QWidget window;
        auto* placement = new WindowPlacement(&window);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // Ten pixels from the edge.
        const QSize size(300, 200);
        const QPoint at = down ? QPoint(room.left() + 50, room.bottom() + 1 - 10 - size.height())
                               : QPoint(room.right() + 1 - 10 - size.width(), room.top() + 50);
        placement->place(at, size);
        window.show();
        // Placed in the frame the platform puts round it.
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), at, WindowSettleMs);
        QCOMPARE(window.size(), size);
        // What it holds grows by what takes it to the edge and `past` it.
        const QRect before = window.frameGeometry();
        const QSize grown = size + (down ? QSize(0, room.bottom() - before.bottom() + past)
                                         : QSize(room.right() - before.right() + past, 0));
        window.setMinimumSize(grown);
        answered();
        QCOMPARE(window.size(), grown);
        const QRect frame = window.frameGeometry();
        QVERIFY2(room.contains(frame), qPrintable(describe(frame) + " outside " + describe(room)));
        // Moved only as far as the screen needs, and only where it grew past.
        QCOMPARE(frame.topLeft(), at - (down ? QPoint(0, past) : QPoint(past, 0)));
    }
};

CORVANE_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
