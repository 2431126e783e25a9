#include "CentralWidget.h"
#include "DockArrangements.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TabGroupRecord.h"
#include "TestMain.h"
#include "WindowManager.h"
#include "WindowPlacement.h"

#include <QDataStream>
#include <QDockWidget>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <optional>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace
{
// The record QWidget::saveGeometry writes (version 3): the frame, the normal
// geometry, the screen, maximised, full screen, the screen's width, the
// window's own geometry. A record left by a session on another screen;
// without a `geometry`, by a session whose windows had no frame.
QByteArray geometryRecord(const QRect& frame, const QRect& normal, int screenWidth, bool maximised,
                          QRect geometry = QRect())
{
    if (geometry.isNull())
        geometry = maximised ? frame : normal;
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0)
           << quint8(maximised) << quint8(0) << qint32(screenWidth) << geometry;
    return record;
}

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect& rect)
{
    return QString("%1,%2 %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The window whole on the free area of the screen, title bar included.
#define VERIFY_ON_SCREEN(widget)                                                                             \
    QVERIFY2(available().contains((widget)->frameGeometry()),                                                \
             qPrintable(describe((widget)->frameGeometry()) + " outside " + describe(available())))
// The same once a window manager has framed the shown window: the window
// is placed again in the frame it gets.
#define TRY_VERIFY_ON_SCREEN(widget)                                                                         \
    QTRY_VERIFY2_WITH_TIMEOUT(available().contains((widget)->frameGeometry()),                               \
                              qPrintable(describe((widget)->frameGeometry()) + " outside " +                 \
                                         describe(available()) + "; on the display " + displayedAt(widget)), \
                              WindowSettleMs)
// What the program last asked of the window manager for the window's own
// rectangle: read while the window manager is stopped, before it carries
// any of it out.
#define VERIFY_ASKED(widget, expected)                                                                       \
    QVERIFY2((widget)->windowHandle()->geometry() == (expected),                                             \
             qPrintable("asked for " + describe((widget)->windowHandle()->geometry()) + " in place of " +    \
                        describe(expected)))
// The window's frame ends at `at`, whole on the screen.
#define TRY_VERIFY_FRAME_AT(widget, at)                                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT((widget)->frameGeometry().topLeft() == (at) &&                                 \
                                  available().contains((widget)->frameGeometry()),                           \
                              qPrintable(describe((widget)->frameGeometry())), WindowSettleMs)
// The names of the docks of `window` that show on the screen, not hidden
// behind another's tab.
QString shownTab(MainWindow* window)
{
    QStringList shown;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating() && !dock->visibleRegion().isEmpty())
            shown << dock->objectName();
    shown.sort();
    return shown.join(", ");
}
// sample1 in `folder`, every graph font at its largest, saved on `module`'s
// page.
bool writeLargeFontsProject(const QTemporaryDir& folder, const QString& module)
{
    const QString samples = Platform::instance()->resourceFolder() + '/';
    QFile source(samples + "sample1.jxw");
    if (!QFile::copy(samples + "sample1.csv", folder.filePath("sample1.csv")) ||
        !source.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QRegularExpression("FontSize=\"\\d+\""), "FontSize=\"99\"");
    text.replace(QRegularExpression("CurrentModuleName=\"\\w+\""), "CurrentModuleName=\"" + module + '"');
    QFile project(folder.filePath("sample1.jxw"));
    return project.open(QIODevice::WriteOnly) && project.write(text.toUtf8()) >= 0 && project.flush();
}
} // namespace

// The main window and the Quick view come back on the screen the program
// starts on, whatever screen the settings file says they were left on and
// whatever size it holds. Runs on the offscreen platform's screen and on a
// display of 1280 x 720.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // When the program moves the window, against a window manager's report
    // of where it stood.
    enum Move { NoMove, MoveBeforeReport, MoveAsReportRead };
    // What the program asks as older reports of the window come in.
    enum Sequence { PlacedAsAReportIsRead, MovedAsAReportIsRead };

private slots:
    // Each function starts from no settings and a window manager that has
    // done all it was asked before: the session's start, the last
    // function's reconfiguration.
    void init()
    {
        QSettings("Qelt / Brenvik", "Corvane").clear();
        QVERIFY(windowManagerSettled());
    }
    void cleanup()
    {
        setFreeArea(QRect());
        resetWindowManager();
    }

    // The window comes back where it was and as large, start after start,
    // and maximised when it was left so, with the size to go back to.
    void geometrySurvivesRestarts()
    {
        const QRect placed(120, 90, 1100, 600);
        QPoint frame;
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            // Once the window is where a first start puts it.
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), available().topLeft(),
                                      WindowSettleMs);
            QCOMPARE(placedAt(&window, placed), placed);
            frame = window.frameGeometry().topLeft();
            QVERIFY(window.close());
        }
        for (int start = 1; start <= 3; ++start) {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QTRY_VERIFY2_WITH_TIMEOUT(
                window.geometry() == placed,
                qPrintable(QString("start %1: %2").arg(start).arg(describe(window.geometry()))),
                WindowSettleMs);
            QCOMPARE(window.frameGeometry().topLeft(), frame);
            QVERIFY(window.close());
        }
        // Dragged by its title bar, the window's frame goes to the place.
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QCOMPARE(movedTo(&window, QPoint(150, 60)), QPoint(150, 60));
            QVERIFY(window.close());
        }
        for (int start = 1; start <= 3; ++start) {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QTRY_VERIFY2_WITH_TIMEOUT(
                window.frameGeometry().topLeft() == QPoint(150, 60),
                qPrintable(QString("start %1: %2").arg(start).arg(describe(window.frameGeometry()))),
                WindowSettleMs);
            QCOMPARE(window.size(), placed.size());
            QVERIFY(window.close());
        }
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QCOMPARE(placedAt(&window, placed), placed);
            QVERIFY(window.close());
        }
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            window.showMaximized();
            QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), WindowSettleMs);
            QVERIFY(window.close());
        }
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), WindowSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.normalGeometry(), placed, WindowSettleMs);
        window.showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), WindowSettleMs);
        window.setGeometry(placed);
        QTRY_COMPARE_WITH_TIMEOUT(window.geometry(), placed, WindowSettleMs);
        QVERIFY(window.close());
        // Earlier versions read the size and position they wrote.
        QSettings store("Qelt / Brenvik", "Corvane");
        QCOMPARE(store.value("MainWindow/Size").toSize(), placed.size());
        QCOMPARE(store.value("MainWindow/Position").toPoint(), window.pos());
    }

    void mainWindowOnTheScreen_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QVariant>("position");
        const int width = available().width();
        // Left at 1600 x 950 on a 1920 x 1080 screen: the record, and the
        // size and the position written beside it for earlier versions.
        QTest::newRow("left on a larger screen")
            << geometryRecord(QRect(160, 65, 1600, 950), QRect(160, 65, 1600, 950), 1920, false)
            << QVariant(QSize(1600, 950)) << QVariant(QPoint(160, 65));
        QTest::newRow("larger than any screen")
            << geometryRecord(QRect(0, 0, 30000, 30000), QRect(0, 0, 30000, 30000), width, false)
            << QVariant(QSize(30000, 30000)) << QVariant(QPoint(0, 0));
        // Damaged: a frame far wider round the window than any frame is.
        QTest::newRow("margins larger than a frame's")
            << geometryRecord(QRect(0, 0, 1000, 700), QRect(900, 550, 50, 50), width, false) << QVariant()
            << QVariant();
        QTest::newRow("past the right edge")
            << geometryRecord(QRect(width - 100, 40, 500, 400), QRect(width - 100, 40, 500, 400), width,
                              false)
            << QVariant(QSize(500, 400)) << QVariant(QPoint(width - 100, 40));
        // An earlier version's settings: no record.
        QTest::newRow("size and position from a larger screen")
            << QByteArray() << QVariant(QSize(1600, 950)) << QVariant(QPoint(160, 65));
        QTest::newRow("title bar above the screen")
            << QByteArray() << QVariant(QSize(500, 400)) << QVariant(QPoint(40, -30));
        QTest::newRow("far out") << QByteArray() << QVariant(QSize(500, 400))
                                 << QVariant(QPoint(2147483000, -2147483000));
    }

    void mainWindowOnTheScreen()
    {
        QFETCH(QByteArray, record);
        QFETCH(QVariant, size);
        QFETCH(QVariant, position);
        {
            QSettings store("Qelt / Brenvik", "Corvane");
            if (!record.isEmpty())
                store.setValue("MainWindow/Geometry", record);
            if (size.isValid())
                store.setValue("MainWindow/Size", size);
            if (position.isValid())
                store.setValue("MainWindow/Position", position);
        }
        MainWindow window;
        // Checked before anything is painted: a window of 30000 x 30000
        // would cost gigabytes to paint.
        VERIFY_ON_SCREEN(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        QVERIFY(!window.isMaximized());
        TRY_VERIFY_ON_SCREEN(&window);
    }

    // A record left where a window manager drew a title bar of 30 pixels
    // above the window: the window comes back in its place under another
    // window manager's frame (the frame where it was) or none (the window
    // where it was), title bar on the screen.
    void titleBarAboveTheWindow_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("at the top of the screen") << QRect(100, 0, 902, 535) << QRect(101, 30, 900, 500);
        QTest::newRow("further down") << QRect(60, 90, 902, 535) << QRect(61, 120, 900, 500);
    }

    void titleBarAboveTheWindow()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, geometry);
        QSettings("Qelt / Brenvik", "Corvane")
            .setValue("MainWindow/Geometry", geometryRecord(frame, geometry, 1280, false, geometry));
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        if (windowManaged())
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), frame.topLeft(), WindowSettleMs);
        else
            QCOMPARE(window.geometry(), geometry);
        QCOMPARE(window.size(), geometry.size());
        TRY_VERIFY_ON_SCREEN(&window);
    }

    // The first start: 1000 pixels wide at the top left of the screen's free
    // area, its title bar below a desktop panel at the top.
    void firstStart_data()
    {
        QTest::addColumn<int>("panel");
        QTest::newRow("no panel") << 0;
        QTest::newRow("panel at the top") << 32;
    }

    void firstStart()
    {
        QFETCH(int, panel);
        // A window manager keeps the free area itself.
        if (panel > 0 && windowManaged())
            QSKIP("the window manager sets the free area");
        const QRect free = QGuiApplication::primaryScreen()->geometry().adjusted(0, panel, 0, 0);
        setFreeArea(free);
        QTRY_COMPARE_WITH_TIMEOUT(available(), free, WindowSettleMs);
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), free.topLeft(), WindowSettleMs);
        QCOMPARE(window.width(), 1000);
        TRY_VERIFY_ON_SCREEN(&window);
    }

    // Where the screen has room, a module page is not squeezed into a
    // scrolling strip: the first start grows to what each page's graphs
    // need, as it did before pages could scroll.
    void firstStartShowsEachPageWhole()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        window.openProject(g_documentsFolder + "/Corvane/samples/sample1.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        auto* central = window.findChild<CentralWidget*>();
        for (const QString module : {"Signals", "K-values", "Flux density", "Flow rate"}) {
            for (QPushButton* b : central->findChildren<QPushButton*>())
                if (b->text() == module && !b->isHidden())
                    b->click();
            answered();
            // The page as the module buttons switch it.
            auto* shown = qobject_cast<QScrollArea*>(
                central->findChild<QStackedWidget*>("m_stackedWidget")->currentWidget());
            QVERIFY2(shown, qPrintable(module));
            QTRY_VERIFY2_WITH_TIMEOUT(!shown->verticalScrollBar()->isVisible(),
                                      qPrintable(module + " scrolls"), WindowSettleMs);
            QVERIFY2(shown->widget()->height() >= shown->widget()->minimumSizeHint().height(),
                     qPrintable(module));
            TRY_VERIFY_ON_SCREEN(&window);
        }
    }

    // Whatever the graph font sizes applied to all graphs, each module page
    // shows its graphs (scrolling where they need more height than the
    // screen gives) and the window stays whole on the screen, at this start
    // and the next.
    void graphFontsKeepTheWindowOnTheScreen_data()
    {
        QTest::addColumn<int>("fontSize");
        for (const int size : {1, 40, 99})
            QTest::addRow("%d points", size) << size;
    }

    void graphFontsKeepTheWindowOnTheScreen()
    {
        QFETCH(int, fontSize);
        ScriptedPrompts prompts;
        Preferences* preferences = Preferences::instance();
        const QList<int*> sizes{
            &preferences->graphTitleFontSize,       &preferences->xAxisTitleFontSize,
            &preferences->xAxisLabelsFontSize,      &preferences->firstYAxisTitleFontSize,
            &preferences->firstYAxisLabelsFontSize, &preferences->secondYAxisTitleFontSize,
            &preferences->secondYAxisLabelsFontSize};
        QList<int> before;
        for (const int* size : sizes)
            before << *size;
        for (int start = 0; start < 2; ++start) {
            MainWindow window;
            QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
            if (start == 0) {
                // Once the window is where a first start puts it.
                QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), available().topLeft(),
                                          WindowSettleMs);
                QCOMPARE(movedTo(&window, QPoint(100, 80)), QPoint(100, 80));
            }
            window.openProject(g_documentsFolder + "/Corvane/samples/sample1.jxw");
            auto* central = window.findChild<CentralWidget*>();
            for (int* size : sizes)
                *size = fontSize;
            QMetaObject::invokeMethod(central, "preferencesApplyGraphPropertiesToAll");
            for (const QString module : {"Signals", "K-values", "Flux density", "Flow rate", "Signals"}) {
                for (QPushButton* b : central->findChildren<QPushButton*>())
                    if (b->text() == module && !b->isHidden())
                        b->click();
                answered();
                TRY_VERIFY_ON_SCREEN(&window);
                auto* shown = qobject_cast<QScrollArea*>(
                    central->findChild<QStackedWidget*>("m_stackedWidget")->currentWidget());
                QVERIFY2(shown, qPrintable(module));
                int graphs = 0;
                for (QwtPlot* plot : shown->widget()->findChildren<QwtPlot*>()) {
                    if (!plot->isVisibleTo(shown->widget()))
                        continue;
                    ++graphs;
                    const QSize canvas = plot->canvas()->size();
                    QVERIFY2(canvas.width() >= 100 && canvas.height() >= 50,
                             qPrintable(QString("%1 at start %2: \"%3\" drawn in %4 x %5")
                                            .arg(module)
                                            .arg(start)
                                            .arg(plot->title().text())
                                            .arg(canvas.width())
                                            .arg(canvas.height())));
                }
                QVERIFY2(graphs > 0, qPrintable(module));
            }
            window.setWindowModified(false);
            QVERIFY(window.close());
            Files::instance()->init();
            Files::instance()->releaseDropped();
        }
        for (int i = 0; i < sizes.size(); ++i)
            *sizes.at(i) = before.at(i);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The first data file added to an empty project sizes the window as
    // opening a project does: its page's graphs get the height their titles
    // need, without scrolling where the screen has room.
    void firstFileSizesTheWindow()
    {
        ScriptedPrompts prompts;
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        prompts.expectFiles({g_documentsFolder + "/Corvane/samples/sample1.csv"});
        window.findChild<FilesDockWidget*>()->addPushButtonClicked();
        auto* shown = qobject_cast<QScrollArea*>(window.findChild<CentralWidget*>()
                                                     ->findChild<QStackedWidget*>("m_stackedWidget")
                                                     ->currentWidget());
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->verticalScrollBar()->isVisible(), WindowSettleMs);
        int graphs = 0;
        for (QwtPlot* plot : shown->widget()->findChildren<QwtPlot*>()) {
            if (!plot->isVisible())
                continue;
            ++graphs;
            // Whole on the page, which shows whole: not cut at its bottom.
            const auto bottom = [plot, shown] {
                return plot->mapTo(shown->widget(), QPoint(0, plot->height())).y();
            };
            QTRY_VERIFY2_WITH_TIMEOUT(
                plot->height() >= plot->minimumHeight() && bottom() <= shown->widget()->height(),
                qPrintable(QString("\"%1\" %2 px high (%3 needed) down to %4 on a page %5 px high")
                               .arg(plot->title().text())
                               .arg(plot->height())
                               .arg(plot->minimumHeight())
                               .arg(bottom())
                               .arg(shown->widget()->height())),
                WindowSettleMs);
        }
        QVERIFY(graphs > 0);
        TRY_VERIFY_ON_SCREEN(&window);
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->init();
        Files::instance()->releaseDropped();
        window.setWindowModified(false);
    }

    // A window left maximised comes back maximised on this screen, whether
    // it was left on a smaller or a larger one, and goes back to a normal
    // size on the screen.
    void maximisedWhateverTheScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("normal");
        const QRect here = available();
        QTest::newRow("smaller screen") << QRect(0, 0, here.width() / 2, here.height() / 2)
                                        << QRect(20, 30, here.width() / 3, here.height() / 3);
        QTest::newRow("larger screen") << QRect(0, 0, 2 * here.width(), 2 * here.height())
                                       << QRect(here.width() / 2, 60, 3 * here.width() / 2, here.height());
    }

    void maximisedWhateverTheScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, normal);
        {
            QSettings store("Qelt / Brenvik", "Corvane");
            store.setValue("MainWindow/Geometry", geometryRecord(screen, normal, screen.width(), true));
            store.setValue("MainWindow/Size", screen.size());
            store.setValue("MainWindow/Position", screen.topLeft());
        }
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        QVERIFY(window.isMaximized());
        // Without a window manager (a bare X display) the window stays at
        // its normal size; a window manager maximises it.
        if (windowManaged())
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry(), available(), WindowSettleMs);
        QVERIFY2(available().contains(window.normalGeometry()),
                 qPrintable(describe(window.normalGeometry())));
        window.showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), WindowSettleMs);
        TRY_VERIFY_ON_SCREEN(&window);
    }

    // Left maximised on a smaller screen, under a title bar of 30 pixels:
    // the place it had before it was maximised is the one it goes back to.
    void maximisedGoesBackToItsPlace()
    {
        const QRect screen(0, 0, 960, 540);
        const QRect normal(40, 70, 880, 460);
        QSettings("Qelt / Brenvik", "Corvane")
            .setValue("MainWindow/Geometry",
                      geometryRecord(screen, normal, screen.width(), true, screen.adjusted(0, 30, 0, 0)));
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        QVERIFY(window.isMaximized());
        QCOMPARE(window.normalGeometry(), normal);
    }

    // The Quick view comes back where it was left, start after start.
    void quickViewSurvivesRestarts()
    {
        for (int start = 0; start <= 3; ++start) {
            MainWindow window;
            QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
            QDockWidget* quickView = window.findChild<CentralWidget*>()->quickViewDockWidget;
            window.findChild<QPushButton*>("m_quickViewPushButton")->click();
            QVERIFY(QTest::qWaitForWindowExposed(quickView, WindowSettleMs));
            if (start == 0) {
                QCOMPARE(movedTo(quickView, QPoint(300, 200)), QPoint(300, 200));
                const QRect sized(quickView->geometry().topLeft(), QSize(520, 280));
                QCOMPARE(placedAt(quickView, sized), sized);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(
                quickView->frameGeometry().topLeft() == QPoint(300, 200),
                qPrintable(QString("start %1: %2").arg(start).arg(describe(quickView->frameGeometry()))),
                WindowSettleMs);
            QTRY_COMPARE_WITH_TIMEOUT(quickView->size(), QSize(520, 280), WindowSettleMs);
            QVERIFY(window.close());
        }
    }

    void quickViewOnTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        // Left at the bottom right of a 1920 x 1080 screen.
        QTest::newRow("left on a larger screen") << QSize(600, 300) << QPoint(1300, 760);
        QTest::newRow("larger than any screen") << QSize(30000, 30000) << QPoint(0, 0);
        QTest::newRow("title bar above the screen") << QSize(600, 300) << QPoint(50, -40);
    }

    void quickViewOnTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        {
            QSettings store("Qelt / Brenvik", "Corvane");
            store.setValue("QuickViewGraph/Size", size);
            store.setValue("QuickViewGraph/Position", position);
        }
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window, WindowSettleMs));
        QDockWidget* quickView = window.findChild<CentralWidget*>()->quickViewDockWidget;
        window.findChild<QPushButton*>("m_quickViewPushButton")->click();
        QVERIFY(quickView->isFloating());
        VERIFY_ON_SCREEN(quickView);
        QVERIFY(QTest::qWaitForWindowExposed(quickView, WindowSettleMs));
        TRY_VERIFY_ON_SCREEN(quickView);
        quickView->close();
    }

    // sample1 with every graph font at its largest, saved on a page that
    // needs more room than any screen gives: as the program starts (shown,
    // then the project opened), the window comes back exactly where it was
    // left, start after start, its whole frame on the screen; the page scrolls.
    void largeFontsComeBackWhereLeft_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("flux density") << QString("fluxDensity");
        QTest::newRow("Visualise") << QString("visualize");
    }

    void largeFontsComeBackWhereLeft()
    {
        QFETCH(QString, module);
        QTemporaryDir folder;
        QFile project(folder.filePath("sample1.jxw"));
        QVERIFY(writeLargeFontsProject(folder, module));
        ScriptedPrompts prompts;
        QRect left;
        for (int start = 0; start < 4; ++start) {
            MainWindow window;
            window.openProject(project.fileName());
            QVERIFY(shownAndFramed(&window));
            if (start == 0) {
                // Moved by the user where it fits, the screen's corner
                // being where a first start puts it.
                TRY_VERIFY_ON_SCREEN(&window);
                const QRect room = available();
                const QPoint place(qMin(200, room.right() + 1 - window.frameGeometry().width()),
                                   qMin(100, room.bottom() + 1 - window.frameGeometry().height()));
                QCOMPARE(movedTo(&window, place), place);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(window.frameGeometry() == left,
                                          qPrintable(QString("start %1: %2, left at %3")
                                                         .arg(start)
                                                         .arg(describe(window.frameGeometry()))
                                                         .arg(describe(left))),
                                          WindowSettleMs);
            }
            VERIFY_ON_SCREEN(&window);
            left = window.frameGeometry();
            window.setWindowModified(false);
            QVERIFY(window.close());
            Files::instance()->init();
            Files::instance()->releaseDropped();
        }
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The same project opened at a first start while the window manager,
    // busy, frames the window only after the page has asked for all the
    // height the screen gives: once framed, the window, title bar and
    // bottom, is whole on the screen.
    void largeFontsFramedLate_data() { largeFontsComeBackWhereLeft_data(); }
    void largeFontsFramedLate()
    {
        QFETCH(QString, module);
        if (!windowManaged())
            QSKIP("no window manager frames the window");
        QTemporaryDir folder;
        QVERIFY(writeLargeFontsProject(folder, module));
        ScriptedPrompts prompts;
        std::optional<WindowManagerPaused> paused;
        paused.emplace();
        QVERIFY(paused->paused());
        MainWindow window;
        window.openProject(folder.filePath("sample1.jxw"));
        answered();
        paused.reset();
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        window.setWindowModified(false);
        QVERIFY(window.close());
        Files::instance()->init();
        Files::instance()->releaseDropped();
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A move the user makes once the window stands where it was left is
    // kept, and the window comes back there.
    void userMoveKept()
    {
        QPoint moved;
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QCOMPARE(movedTo(&window, QPoint(200, 100)), QPoint(200, 100));
            QVERIFY(window.close());
        }
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), QPoint(200, 100), WindowSettleMs);
            // To the screen's bottom right corner; nothing puts it back.
            moved = available().bottomRight() + QPoint(1, 1) -
                    QPoint(window.frameGeometry().width(), window.frameGeometry().height());
            QCOMPARE(movedTo(&window, moved), moved);
            QVERIFY(window.close());
        }
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), moved, WindowSettleMs);
    }

    // A window the user left partly off the screen stays there when what it
    // holds asks for its layout again without needing more room (a label's
    // new text). Once what it holds makes it grow past the screen's edge, it
    // is held whole on the screen; grown within it, it stays.
    void partlyOffTheScreenStays_data()
    {
        QTest::addColumn<QPoint>("past");
        QTest::addColumn<bool>("heldWhenGrown");
        QTest::newRow("past the right edge") << QPoint(1, 0) << true;
        QTest::newRow("past the bottom edge") << QPoint(0, 1) << true;
        QTest::newRow("past the left edge") << QPoint(-1, 0) << false;
    }

    void partlyOffTheScreenStays()
    {
        QFETCH(QPoint, past);
        QFETCH(bool, heldWhenGrown);
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        // A third of the frame beyond the edge.
        const QRect frame = window.frameGeometry();
        const QRect room = available();
        QPoint moved = frame.topLeft();
        if (past.x() > 0)
            moved.setX(room.right() + 1 - frame.width() * 2 / 3);
        else if (past.x() < 0)
            moved.setX(room.left() - frame.width() / 3);
        else
            moved.setY(room.bottom() + 1 - frame.height() * 2 / 3);
        QCOMPARE(movedTo(&window, moved), moved);
        QLabel* label = nullptr;
        for (QLabel* candidate : window.findChildren<QLabel*>())
            if (!label && candidate->isVisible() && !candidate->text().isEmpty())
                label = candidate;
        QVERIFY(label);
        const QSize size = window.size();
        label->setText(label->text().toUpper());
        answered();
        QCOMPARE(window.size(), size);
        QCOMPARE(window.frameGeometry().topLeft(), moved);
        // What the window holds grows to nearly the screen's size.
        QWidget* central = window.centralWidget();
        central->setMinimumSize(
            central->size() + QSize(room.width() - 60 - frame.width(), room.height() - 60 - frame.height()));
        QTRY_VERIFY_WITH_TIMEOUT(window.width() > size.width() && window.height() > size.height(),
                                 WindowSettleMs);
        if (heldWhenGrown) {
            TRY_VERIFY_ON_SCREEN(&window);
        } else {
            answered();
            QCOMPARE(window.frameGeometry().topLeft(), moved);
        }
    }

    // Each arrangement of the docks a user leaves comes back as it was left,
    // under a window manager that frames the docks floated out of the window.
    void dockArrangementComesBack_data() { dockArrangementRows(); }
    void dockArrangementComesBack()
    {
        QFETCH(QString, arrangement);
        verifyDockArrangementComesBack(arrangement);
    }

    // A record of the docks with a tab group whose current tab is one past
    // its last, which the window never writes, is not handed to the toolkit:
    // the window starts with its docks as at a first start, the same tab
    // current.
    void tabGroupPastItsLastTabIgnored()
    {
        QString firstStart;
        QString firstTab;
        QList<QByteArray> records;
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            firstStart = dockArrangement(&window);
            firstTab = shownTab(&window);
            // All three tabbed, each tab in turn the current one.
            dockArrangements().value("all three tabbed")(&window);
            for (QDockWidget* dock : window.findChildren<QDockWidget*>())
                if (!dock->isFloating() && !window.tabifiedDockWidgets(dock).isEmpty()) {
                    dock->raise();
                    answered();
                    records << window.saveState(0);
                }
            window.setWindowModified(false);
        }
        QCOMPARE(records.size(), 3);
        // The records of the group's first and last tabs.
        int at = -1;
        QByteArray first;
        for (const QByteArray& a : records)
            for (const QByteArray& b : records) {
                const int word = currentTabAt(a, b);
                if (word > 0 && a.at(word + 3) == 0 && b.at(word + 3) == 2) {
                    at = word;
                    first = a;
                }
            }
        QVERIFY(at > 0);
        QSettings("Qelt / Brenvik", "Corvane").setValue("MainWindow/State", withCurrentTab(first, at, 3));
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(dockArrangement(&window), firstStart, WindowSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownTab(&window), firstTab, WindowSettleMs);
    }

    // A window manager that first puts every new window where it likes (the
    // middle of the screen): the window goes back where it was left, once;
    // the user's move afterwards stays.
    void windowManagersOwnPlacementFollowedOnce()
    {
        if (!windowManaged())
            QSKIP("no window manager places the window");
        QVERIFY(reconfigureWindowManager({{"<applications>", "<applications><application class=\"*\" "
                                                             "type=\"normal\"><position force=\"yes\">"
                                                             "<x>center</x><y>center</y></position>"
                                                             "</application>"}}));
        {
            MainWindow window;
            QVERIFY(shownAndFramed(&window));
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), available().topLeft(),
                                      WindowSettleMs);
            QCOMPARE(movedTo(&window, QPoint(150, 60)), QPoint(150, 60));
            QVERIFY(window.close());
        }
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), QPoint(150, 60), WindowSettleMs);
        QCOMPARE(movedTo(&window, QPoint(40, 30)), QPoint(40, 30));
    }

    // A window manager may report the window where it stood after the
    // program asked to move it: a report it sent before it read the request.
    // When what the window holds then makes it grow again, the window goes
    // where the program moved it, not back where it stood; where it has been
    // moved elsewhere since, it goes there, also when the program moved it
    // just after it read the report, before the toolkit took that report
    // for the window's place. Here a window the user left near the right
    // edge grows past it, and is held on the screen.
    void placementOutlivesAnOlderReport_data()
    {
        QTest::addColumn<int>("move");
        QTest::newRow("grown again") << int(NoMove);
        QTest::newRow("moved, then grown again") << int(MoveBeforeReport);
        QTest::newRow("moved as the report is read, then grown again") << int(MoveAsReportRead);
    }

    void placementOutlivesAnOlderReport()
    {
        QFETCH(int, move);
        if (!windowManaged())
            QSKIP("no window manager reports where the window stands");
        RequestAsReportRead requestAsRead;
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        const QRect room = available();
        const QPoint nearEdge(room.right() + 1 - window.frameGeometry().width() - 10, room.top() + 40);
        QCOMPARE(movedTo(&window, nearEdge), nearEdge);
        const QPoint stood = window.geometry().topLeft();
        const QSize grown = window.size() + QSize(40, 20);
        const QPoint moved = room.topLeft() + QPoint(50, 60);
        {
            WindowManagerPaused paused;
            QVERIFY(paused.paused());
            window.setMinimumWidth(grown.width());
            answered();
            QVERIFY2(window.geometry().left() < stood.x(), "the window grown past the edge is not held");
            // The window's own rectangle, inside its frame.
            const QPoint asked = move == NoMove
                                     ? window.geometry().topLeft()
                                     : moved + window.geometry().topLeft() - window.frameGeometry().topLeft();
            if (move == MoveBeforeReport)
                window.move(moved);
            if (move == MoveAsReportRead)
                requestAsRead.arm(&window, [&window, moved] { window.move(moved); });
            QVERIFY(reportedAt(&window, stood));
            QCOMPARE(requestAsRead.called(), move == MoveAsReportRead);
            window.setMinimumHeight(grown.height());
            // The window manager carries out the last request it reads:
            // while it is stopped, the place the toolkit last asked for.
            QTRY_COMPARE_WITH_TIMEOUT(window.windowHandle()->geometry().topLeft(), asked, WindowSettleMs);
        }
        // Once the window manager has read all the program asked.
        QTRY_VERIFY2_WITH_TIMEOUT(
            window.size() == grown && available().contains(window.frameGeometry()) &&
                (move == NoMove || window.frameGeometry().topLeft() == moved),
            qPrintable(describe(window.frameGeometry()) + " in " + describe(available())), WindowSettleMs);
    }

    // The program asks for a place while a window manager's reports of
    // older places are on their way; whatever order the program reads them
    // in, the window ends where the program last asked, at the size it
    // last grew to. A report names where it stood (the place before the
    // program's first request) or a place nobody asked for since (the
    // window manager's own, sent before it read the requests).
    void requestOutlivesOlderReports_data()
    {
        QTest::addColumn<int>("sequence");
        QTest::newRow("placed as a report of another place is read") << int(PlacedAsAReportIsRead);
        QTest::newRow("moved as a report of another place is read") << int(MovedAsAReportIsRead);
    }

    void requestOutlivesOlderReports()
    {
        QFETCH(int, sequence);
        if (!windowManaged())
            QSKIP("no window manager reports where the window stands");
        RequestAsReportRead requestAsRead;
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        const QRect room = available();
        const QPoint nearEdge(room.right() + 1 - window.frameGeometry().width() - 10, room.top() + 40);
        QCOMPARE(movedTo(&window, nearEdge), nearEdge);
        const QPoint inFrame = window.geometry().topLeft() - window.frameGeometry().topLeft();
        const QPoint stood = window.geometry().topLeft();
        const QPoint other = room.topLeft() + QPoint(300, 200) + inFrame;
        // Where the program asks the window's frame to go.
        const QPoint asked = room.topLeft() + QPoint(50, 60);
        const auto grow = [&window] { window.setMinimumWidth(window.width() + 20); };
        {
            WindowManagerPaused paused;
            QVERIFY(paused.paused());
            // Grown past the right edge and held on the screen.
            grow();
            answered();
            if (sequence == PlacedAsAReportIsRead) {
                auto* placement = window.findChild<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly);
                QVERIFY(placement);
                // Called after this block has closed, as the report is read:
                // what it uses is its own.
                requestAsRead.arm(&window,
                                  [placement, asked, &window] { placement->place(asked, window.size()); });
            } else {
                requestAsRead.arm(&window, [&window, asked] { window.move(asked); });
            }
            QVERIFY(reportedAt(&window, other));
            QVERIFY(requestAsRead.called());
            // Grown where the toolkit holds the window to stand now, or
            // after one more report of where it stood.
            if (sequence != MovedAsAReportIsRead)
                QVERIFY(reportedAt(&window, stood));
            grow();
            answered();
            VERIFY_ASKED(&window, QRect(asked + inFrame, QSize(window.minimumWidth(), window.height())));
        }
        TRY_VERIFY_FRAME_AT(&window, asked);
    }

    // The program moves a new window before the window manager, busy, has
    // framed it: once framed, the frame stands where the program moved it,
    // not where the window was first placed.
    void movedBeforeItIsFramed()
    {
        if (!windowManaged())
            QSKIP("no window manager frames the window");
        const QPoint moved(100, 80);
        std::optional<WindowManagerPaused> paused;
        paused.emplace();
        QVERIFY(paused->paused());
        // Shown while the window manager reads nothing: mapped, not framed.
        MainWindow window;
        window.move(moved);
        answered();
        paused.reset();
        QVERIFY(shownAndFramed(&window));
        // The window manager may still answer the move asked before the
        // frame was known (a report the toolkit takes for where the window
        // stands) after the program asked for its place in the frame: the
        // frame stands where it was moved once everything asked is answered.
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), moved, WindowSettleMs);
        QVERIFY(windowManagerSettled());
        answered();
        QCOMPARE(window.frameGeometry().topLeft(), moved);
    }

    // The program asks the window to move twice before the window manager
    // answers, and between the requests it reads a report of where the
    // window stood before (one sent before the window manager read the
    // first; the frame taken round a new window). The window manager's late
    // answer to the first request, read next, is no move of the user's: the
    // window then grows, and the toolkit sends the new size with the place
    // of that answer. The window ends where the program last asked.
    void lastRequestOutlivesTheAnswerToAnEarlierOne()
    {
        if (!windowManaged())
            QSKIP("no window manager reports where the window stands");
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        const QRect room = available();
        const QPoint inFrame = window.geometry().topLeft() - window.frameGeometry().topLeft();
        const QPoint stood = window.geometry().topLeft();
        // Where the program asks the window's frame to go, first and last.
        const QPoint first = room.topLeft() + QPoint(300, 200);
        const QPoint last = room.topLeft() + QPoint(50, 60);
        {
            WindowManagerPaused paused;
            QVERIFY(paused.paused());
            window.move(first);
            answered();
            QVERIFY(reportedAt(&window, stood));
            window.move(last);
            answered();
            QVERIFY(reportedAt(&window, first + inFrame));
            window.setMinimumWidth(window.width() + 20);
            answered();
            VERIFY_ASKED(&window, QRect(last + inFrame, QSize(window.minimumWidth(), window.height())));
        }
        TRY_VERIFY_FRAME_AT(&window, last);
    }

    // A window manager may announce the frame it puts round the window
    // after its last report of where the window stands (round a new window
    // framed where the program placed it, or a new theme's taller title bar):
    // that report moved nothing, and the toolkit holds the frame it measured
    // before until the window next moves. The window goes whole on the screen
    // in the frame announced all the same, without waiting for a move: here,
    // a taller title bar round the window where a first start puts it, at
    // the top of the screen.
    void frameAnnouncedAfterTheLastReport()
    {
        if (!windowManaged())
            QSKIP("no window manager frames the window");
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), available().topLeft(), WindowSettleMs);
        const QMargins taller = frameExtents(&window) + QMargins(0, 20, 0, 0);
        {
            WindowManagerPaused paused;
            QVERIFY(paused.paused());
            QVERIFY(frameAnnounced(&window, taller));
            // What the program last asked of the window manager, before it
            // carries any of it out: the window whole on the screen in the
            // frame announced.
            const QRect asked = window.windowHandle()->geometry().marginsAdded(taller);
            QVERIFY2(available().contains(asked), qPrintable("asked for a frame at " + describe(asked) +
                                                             " outside " + describe(available())));
        }
        TRY_VERIFY_ON_SCREEN(&window);
    }

    // What the window holds makes it grow at the very moment the program
    // reads a window manager's report of it (sent before the window manager
    // read the growth): a report of the window at its old size where it
    // stood, or the answer to the program's move. The window is held whole
    // on the screen at its new size, where the program moved it.
    void growthAsAReportIsRead_data()
    {
        QTest::addColumn<bool>("movedBefore");
        QTest::newRow("reported where it stood, at its old size") << false;
        QTest::newRow("reported where the program moved it") << true;
    }

    void growthAsAReportIsRead()
    {
        QFETCH(bool, movedBefore);
        if (!windowManaged())
            QSKIP("no window manager reports where the window stands");
        RequestAsReportRead growAsRead;
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        const QRect room = available();
        const QPoint nearEdge(room.right() + 1 - window.frameGeometry().width() - 10, room.top() + 40);
        QCOMPARE(movedTo(&window, nearEdge), nearEdge);
        const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                             window.geometry().top() - window.frameGeometry().top(),
                             window.frameGeometry().right() - window.geometry().right(),
                             window.frameGeometry().bottom() - window.geometry().bottom());
        const QPoint stood = window.geometry().topLeft();
        const QPoint moved = room.topLeft() + QPoint(50 + frame.left(), 60 + frame.top());
        const auto grow = [&window] { window.setMinimumWidth(window.width() + 20); };
        QRect expected;
        {
            WindowManagerPaused paused;
            QVERIFY(paused.paused());
            // Grown past the right edge and held on the screen, the window
            // manager not having read any of it yet.
            grow();
            answered();
            if (movedBefore) {
                window.move(moved - QPoint(frame.left(), frame.top()));
                answered();
                // The report it sent before it read the move.
                QVERIFY(reportedAt(&window, stood));
            }
            growAsRead.arm(&window, grow);
            QVERIFY(reportedAt(&window, movedBefore ? moved : stood));
            QVERIFY(growAsRead.called());
            answered();
            expected = movedBefore ? QRect(moved, QSize(window.minimumWidth(), window.height()))
                                   : QRect(room.right() + 1 - frame.right() - window.minimumWidth(),
                                           stood.y(), window.minimumWidth(), window.height());
            VERIFY_ASKED(&window, expected);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(
            window.geometry() == expected,
            qPrintable(describe(window.geometry()) + " in place of " + describe(expected)), WindowSettleMs);
        VERIFY_ON_SCREEN(&window);
    }

    // The user changes the window manager's theme to one with a taller title
    // bar while the window stands at the top of the screen, where they moved
    // it, and then narrows the window: it stays where it stands, moved down
    // only as far as the taller frame needs to be whole on the screen.
    void tallerFrameHeldWhereItStands()
    {
        if (!windowManaged())
            QSKIP("no window manager frames the window");
        // A window manager the test may reconfigure, as the session's.
        QVERIFY(reconfigureWindowManager({}));
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        TRY_VERIFY_ON_SCREEN(&window);
        const QRect room = available();
        const QPoint moved(room.left() + (room.width() - window.frameGeometry().width()) / 2, room.top());
        QCOMPARE(movedTo(&window, moved), moved);
        const int titleBar = window.geometry().top() - window.frameGeometry().top();
        QVERIFY(reconfigureWindowManager({{"<size>8</size>", "<size>30</size>"}}));
        QTRY_VERIFY_WITH_TIMEOUT(frameExtents(&window).top() > titleBar, WindowSettleMs);
        // The toolkit learns the new frame from the next report of where
        // the window stands.
        window.resize(window.size() - QSize(40, 0));
        QTRY_VERIFY_WITH_TIMEOUT(window.geometry().top() - window.frameGeometry().top() > titleBar,
                                 WindowSettleMs);
        TRY_VERIFY_ON_SCREEN(&window);
        answered();
        QCOMPARE(window.frameGeometry().topLeft(), moved);
    }
};

CORVANE_TEST_MAIN(TestWindowPlacement)
#include "tsx_windowplacement.moc"
