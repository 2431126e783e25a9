#include "DockWidths.h"
#include "TestMain.h"

#include <QRandomGenerator>

namespace
{
QString describe(int room, const QHash<Qt::DockWidgetArea, int>& wanted,
                 const QHash<Qt::DockWidgetArea, int>& got)
{
    return QString("room %1: left %2 -> %3, right %4 -> %5")
        .arg(room)
        .arg(wanted.value(Qt::LeftDockWidgetArea))
        .arg(got.value(Qt::LeftDockWidgetArea))
        .arg(wanted.value(Qt::RightDockWidgetArea))
        .arg(got.value(Qt::RightDockWidgetArea));
}
} // namespace

// The widths the docks on each side of the graph area keep where the screen
// is too narrow for what they need: together no wider than the room, each
// side giving up as much as the other (to the pixel), and no more than the
// room asks for.
class TestDockWidths : public QObject
{
    Q_OBJECT

private slots:
    // Generated needs and rooms, odd and even shortfalls alike, one side or two.
    void sidesGiveUpAsMuch()
    {
        QRandomGenerator random(56);
        for (int round = 0; round < 5000; ++round) {
            // A screen 1024 pixels wide leaves the docks a few hundred.
            const int room = random.bounded(100, 1200);
            QHash<Qt::DockWidgetArea, int> wanted;
            if (round % 3 != 0)
                wanted[Qt::LeftDockWidgetArea] = random.bounded(1, 500);
            if (round % 3 != 1)
                wanted[Qt::RightDockWidgetArea] = random.bounded(1, 500);
            const QHash<Qt::DockWidgetArea, int> got = DockWidths::sideWidths(room, wanted);
            const QString what = describe(room, wanted, got);
            QCOMPARE(got.keys().size(), wanted.keys().size());
            int total = 0;
            int wantedTotal = 0;
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
                total += got.value(it.key());
                wantedTotal += it.value();
                QVERIFY2(got.value(it.key()) <= it.value(), qPrintable(what));
                // A side is never squeezed below a quarter of the room.
                QVERIFY2(got.value(it.key()) >= qMin(it.value(), qMax(1, room / 4)), qPrintable(what));
            }
            if (wantedTotal <= room) {
                QVERIFY2(got == wanted, qPrintable(what));
                continue;
            }
            QVERIFY2(total <= room, qPrintable(what));
            const int least = qMax(1, room / 4);
            bool heldAtLeast = false;
            for (auto it = got.cbegin(); it != got.cend(); ++it)
                heldAtLeast = heldAtLeast || it.value() <= least;
            // What the room asks for is given up, at most a pixel more for
            // each further side where the shortfall does not divide evenly.
            if (!heldAtLeast)
                QVERIFY2(total >= room - (wanted.size() - 1), qPrintable(what));
            if (wanted.size() == 2 && !heldAtLeast)
                QVERIFY2(wanted.value(Qt::LeftDockWidgetArea) - got.value(Qt::LeftDockWidgetArea) ==
                             wanted.value(Qt::RightDockWidgetArea) - got.value(Qt::RightDockWidgetArea),
                         qPrintable(what));
        }
    }

    // The edges, by hand: a shortfall of one pixel, of an odd and an even
    // number, and one a side cannot give up.
    void edges_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("keptLeft");
        QTest::addColumn<int>("keptRight");
        QTest::newRow("room enough") << 600 << 300 << 300 << 300 << 300;
        QTest::newRow("one pixel short") << 599 << 300 << 300 << 299 << 299;
        QTest::newRow("two pixels short") << 598 << 300 << 300 << 299 << 299;
        QTest::newRow("three pixels short") << 597 << 300 << 300 << 298 << 298;
        QTest::newRow("unequal needs, odd shortfall") << 501 << 350 << 200 << 325 << 175;
        // The left keeps a quarter of the room; the right gives up the rest.
        QTest::newRow("one side at its least") << 400 << 120 << 400 << 100 << 300;
    }

    void edges()
    {
        QFETCH(int, room);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, keptLeft);
        QFETCH(int, keptRight);
        const QHash<Qt::DockWidgetArea, int> got =
            DockWidths::sideWidths(room, {{Qt::LeftDockWidgetArea, left}, {Qt::RightDockWidgetArea, right}});
        QCOMPARE(got.value(Qt::LeftDockWidgetArea), keptLeft);
        QCOMPARE(got.value(Qt::RightDockWidgetArea), keptRight);
    }
};

CORVANE_TEST_MAIN(TestDockWidths)
#include "tst_dockwidths.moc"
