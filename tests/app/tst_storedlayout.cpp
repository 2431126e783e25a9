// The main window's records in the settings file that go back to the
// toolkit (its layout of docks, its geometry, the sizes and places of the
// main window and the Quick view): a damaged one never stops the program
// from starting; it is ignored and the window starts with its defaults.
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DockArrangements.h"
#include "FilesDockWidget.h"
#include "MainWindow.h"
#include "RecordingPlatform.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"

#include <QDataStream>
#include <QDockWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace
{
void storeValue(const QString& key, const QVariant& value)
{
    QSettings("Qelt / Brenvik", "Corvane").setValue(key, value);
}

QByteArray storedValue(const QString& key)
{
    return QSettings("Qelt / Brenvik", "Corvane").value(key).toByteArray();
}

// A first area of docks nested `depth` deep: each part a row of one part.
QByteArray nested(const QByteArray& header, int depth)
{
    QByteArray record = header;
    QDataStream stream(&record, QIODevice::WriteOnly | QIODevice::Append);
    stream << qint32(0) << qint32(100) << qint32(100);
    for (int i = 0; i < depth; ++i)
        stream << quint8(0xfc) << quint8(Qt::Horizontal) << qint32(1) << quint8(0xfc) << qint32(0)
               << qint32(100) << qint32(0) << qint32(0);
    return record;
}

// The same, whole: the innermost part an empty row, then the rest of the
// areas' record (the central widget's size and the corners' areas).
QByteArray nestedWhole(const QByteArray& header, int depth)
{
    QByteArray record = nested(header, depth);
    QDataStream stream(&record, QIODevice::WriteOnly | QIODevice::Append);
    stream << quint8(0xfc) << quint8(Qt::Horizontal) << qint32(0) << qint32(600) << qint32(400);
    for (const Qt::DockWidgetArea area :
         {Qt::TopDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea})
        stream << qint32(area);
    return record;
}

// `record` with the number at `at` replaced by `value`, as the record's
// stream writes numbers.
QByteArray withNumber(QByteArray record, int at, qint32 value)
{
    QByteArray number;
    QDataStream(&number, QIODevice::WriteOnly) << value;
    return record.replace(at, number.size(), number);
}

QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes;
}
} // namespace

class TestStoredLayout : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // What the window writes when the Settings window was closed: the layout
    // that its next start shows, unlike the defaults.
    QByteArray m_state;
    QByteArray m_geometry;
    // Where the number of the right-hand area of docks stands: after the
    // left-hand area, which holds the Files window alone (its name, a byte
    // of flags and four numbers).
    int m_secondArea = -1;
    // What the window writes when the Files window was left floating, and
    // where that window's place and size stand in it (after its name and a
    // byte of flags).
    QByteArray m_floating;
    int m_floatingAt = -1;

    static void verifyDefaults(MainWindow* window)
    {
        auto* files = window->findChild<FilesDockWidget*>();
        auto* settings = window->findChild<SettingsDockWidget*>();
        auto* context = window->findChild<ContextDockWidget*>();
        QVERIFY(files->isVisible());
        QVERIFY(settings->isVisibleTo(window));
        QVERIFY(context->isVisible());
        QCOMPARE(window->dockWidgetArea(files), Qt::LeftDockWidgetArea);
        QCOMPARE(window->dockWidgetArea(settings), Qt::RightDockWidgetArea);
        QCOMPARE(window->tabifiedDockWidgets(settings), QList<QDockWidget*>{context});
        // The docks share the width with the central widget.
        QVERIFY(files->width() < window->width() / 2);
        QVERIFY(context->width() < window->width() / 2);
    }

    static void verifyOnScreen(QWidget* window)
    {
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY2(
            screen.contains(window->frameGeometry().topLeft()),
            qPrintable(QString("%1,%2").arg(window->frameGeometry().x()).arg(window->frameGeometry().y())));
    }

private slots:
    void initTestCase()
    {
        QSettings("Qelt / Brenvik", "Corvane").clear();
        {
            MainWindow window;
            window.show();
            window.findChild<SettingsDockWidget*>()->toggleViewAction()->trigger();
            QVERIFY(window.close());
        }
        m_state = storedValue("MainWindow/State");
        m_geometry = storedValue("MainWindow/Geometry");
        QVERIFY(!m_state.isEmpty());
        QVERIFY(!m_geometry.isEmpty());
        const QByteArray filesName = utf16(MainWindow().findChild<FilesDockWidget*>()->objectName());
        QVERIFY(!filesName.isEmpty() && m_state.count(filesName) == 1);
        m_secondArea = m_state.indexOf(filesName) + filesName.size() + 1 + 16;
        QSettings("Qelt / Brenvik", "Corvane").clear();
        {
            MainWindow window;
            window.show();
            auto* files = window.findChild<FilesDockWidget*>();
            files->setFloating(true);
            files->setGeometry(120, 100, 320, 260);
            QVERIFY(window.close());
        }
        m_floating = storedValue("MainWindow/State");
        QVERIFY(m_floating.count(filesName) == 1);
        m_floatingAt = m_floating.indexOf(filesName) + filesName.size() + 1;
    }

    void init() { QSettings("Qelt / Brenvik", "Corvane").clear(); }

    // The window's own record comes back whole; one the window did not
    // write is ignored.
    void layout_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("restored");
        // After a marker and the version of the record, the dock areas'
        // marker and count, then the number of the first area.
        const int firstArea = 4 + 4 + 1 + 4;
        QTest::newRow("as written") << m_state << true;
        for (const qint32 area : {4, 1000, -16}) {
            QTest::addRow("first area %d", area) << withNumber(m_state, firstArea, area) << false;
            QTest::addRow("second area %d", area) << withNumber(m_state, m_secondArea, area) << false;
        }
        QTest::newRow("first area twice") << withNumber(m_state, m_secondArea, 0) << false;
        QTest::newRow("five areas") << withNumber(m_state, firstArea - 4, 5) << false;
        QTest::newRow("a million areas") << withNumber(m_state, firstArea - 4, 1000000) << false;
        QTest::newRow("another version") << withNumber(m_state, 4, 1) << false;
        QTest::newRow("cut in the first area") << m_state.left(firstArea + 6) << false;
        QTest::newRow("cut in the second area") << m_state.left(m_secondArea + 10) << false;
        QTest::newRow("cut near the end") << m_state.left(m_state.size() - 30) << false;
        QTest::newRow("bytes after the end") << m_state + QByteArray(8, '\xfd') << false;
        // The marker, version and one area of docks, then parts within parts.
        const QByteArray header = withNumber(m_state.left(firstArea), firstArea - 4, 1);
        QTest::newRow("nested 100000 deep") << nested(header, 100000) << false;
        QTest::newRow("nested 100000 deep, whole") << nestedWhole(header, 100000) << false;
        QTest::newRow("not a record") << QByteArray("abc") << false;
    }

    void layout()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, restored);
        storeValue("MainWindow/State", record);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (restored) {
            QVERIFY(window.findChild<SettingsDockWidget*>()->isHidden());
            QVERIFY(window.findChild<ContextDockWidget*>()->isVisible());
        } else {
            verifyDefaults(&window);
        }
    }

    // A floating dock's place and size as the window wrote them come back;
    // beyond any screen, the window never wrote them: the window starts with
    // its default layout, and quits.
    void floatingDock_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<bool>("restored");
        QTest::newRow("as written, another width") << 8 << qint32(400) << true;
        QTest::newRow("width 2^31 - 1") << 8 << qint32(2147483647) << false;
        QTest::newRow("height 2^31 - 1") << 12 << qint32(2147483647) << false;
        QTest::newRow("left -2^31") << 0 << qint32(-2147483647 - 1) << false;
    }

    void floatingDock()
    {
        QFETCH(int, at);
        QFETCH(qint32, value);
        QFETCH(bool, restored);
        storeValue("MainWindow/State", withNumber(m_floating, m_floatingAt + at, value));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.findChild<FilesDockWidget*>();
        if (restored) {
            QVERIFY(files->isFloating());
            QCOMPARE(files->geometry().topLeft(), QPoint(120, 100));
            QCOMPARE(files->width(), value);
        } else {
            verifyDefaults(&window);
        }
        QVERIFY(window.close());
    }

    // Each arrangement a user makes of the docks, left by a real quit, comes
    // back as it was left, start after start.
    void arrangementComesBack_data() { dockArrangementRows(); }
    void arrangementComesBack()
    {
        QFETCH(QString, arrangement);
        verifyDockArrangementComesBack(arrangement);
    }

    // Every other record of the window the toolkit is handed, damaged: the
    // window starts on the screen with its default layout.
    void otherRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("geometry cut") << "MainWindow/Geometry" << QVariant(m_geometry.left(20));
        QTest::newRow("geometry of another kind")
            << "MainWindow/Geometry" << QVariant(withNumber(m_geometry, 0, 0x12345678));
        QTest::newRow("geometry far out")
            << "MainWindow/Geometry"
            << QVariant(withNumber(withNumber(m_geometry, 8, -2147483647 - 1), 16, 2147483647));
        QTest::newRow("geometry as text") << "MainWindow/Geometry" << QVariant("geometry");
        QTest::newRow("size as text") << "MainWindow/Size" << QVariant("wide");
        QTest::newRow("size far out") << "MainWindow/Size" << QVariant(QSize(-2147483647 - 1, 2147483647));
        QTest::newRow("position far out")
            << "MainWindow/Position" << QVariant(QPoint(2147483647, -2147483647 - 1));
        QTest::newRow("Quick view size far out")
            << "QuickViewGraph/Size" << QVariant(QSize(2147483647, -2147483647 - 1));
        QTest::newRow("Quick view position as text") << "QuickViewGraph/Position" << QVariant("left");
        QTest::newRow("layout as a number") << "MainWindow/State" << QVariant(12);
    }

    void otherRecords()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        if (key.startsWith("QuickViewGraph"))
            storeValue("QuickViewGraph/Size", QSize(400, 300));
        storeValue(key, value);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        verifyDefaults(&window);
        verifyOnScreen(&window);
        QDockWidget* quickView = window.findChild<CentralWidget*>()->quickViewDockWidget;
        window.findChild<QPushButton*>("m_quickViewPushButton")->click();
        QVERIFY(quickView->isVisible());
        verifyOnScreen(quickView);
        quickView->close();
    }
};

CORVANE_TEST_MAIN(TestStoredLayout)
#include "tst_storedlayout.moc"
