#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "MainWindow.h"
#include "Platform.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"
#include "WindowManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace
{
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect& rect)
{
    return QString("%1,%2 %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString describe(const QSize& size)
{
    return QString("%1 x %2").arg(size.width()).arg(size.height());
}

// The frame round the window, title bar and borders.
QMargins frameRound(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The smallest size the window manager lets the user give the window, as the
// program told it on the X display; elsewhere the window's own minimum.
QSize minimumGiven(QWidget* window)
{
    if (QGuiApplication::platformName() != "xcb")
        return window->minimumSize();
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "WM_NORMAL_HINTS"});
    if (!xprop.waitForFinished())
        return QSize();
    const QRegularExpressionMatch found = QRegularExpression("minimum size: (\\d+) by (\\d+)")
                                              .match(QString::fromLatin1(xprop.readAllStandardOutput()));
    return found.hasMatch() ? QSize(found.captured(1).toInt(), found.captured(2).toInt()) : QSize(0, 0);
}

// The part of `widget` its ancestors let show, on the screen.
QRect shownPart(const QWidget* widget)
{
    QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return shown;
}

// The fields and buttons a user reaches on what `dock` shows now.
QList<QWidget*> controls(QDockWidget* dock)
{
    QList<QWidget*> found;
    for (QWidget* w : dock->widget()->findChildren<QWidget*>()) {
        if (!w->isVisible() || qobject_cast<QTabBar*>(w->parentWidget()) || !w->isEnabled())
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QAbstractButton*>(w))
            found << w;
    }
    return found;
}

// Scrolls the areas round `widget` to show it, as a user does: the most of
// it they can show at once, larger than it where one is smaller.
QSize scrollTo(QWidget* widget)
{
    QSize room = widget->size();
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            const QPoint middle = widget->mapTo(area->widget(), widget->rect().center());
            area->ensureVisible(middle.x(), middle.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
            room = room.boundedTo(area->viewport()->size());
        }
    return room;
}
} // namespace

// On a screen 1024 pixels wide, the main window and its docks fit the
// screen's free area: the window opening a project stays whole on it, start
// after start, the window manager may make it as small as the screen, and
// every field of the Files, Settings and Context windows can be scrolled into
// view.
class TestSmallScreens : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    const QFont m_font = QApplication::font();

private slots:
    void init() { QSettings("Qelt / Brenvik", "Corvane").clear(); }
    void cleanup()
    {
        if (QGuiApplication::platformName() == "xcb" && !windowManaged())
            setFreeArea(QRect());
        QApplication::setFont(m_font);
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // A project opened on the screen, with its graphs in its own font sizes
    // or the largest, in the desktop's font or a larger one, on the page it
    // was saved on or the Visualise page, on the whole screen or beside a
    // desktop panel; then at the next start.
    void projectFitsTheScreen_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("graphFontSize");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("panel");
        QTest::newRow("sample1") << "sample1.jxw"
                                 << "Flux density" << 0 << 0 << 0;
        QTest::newRow("sample1, largest graph fonts") << "sample1.jxw"
                                                      << "Flux density" << 99 << 0 << 0;
        QTest::newRow("sample1, larger font") << "sample1.jxw"
                                              << "Flux density" << 0 << 14 << 0;
        QTest::newRow("sample1, panel at the left") << "sample1.jxw"
                                                    << "Flux density" << 0 << 0 << 64;
        QTest::newRow("Visualise") << "sample6.jxw"
                                   << "Visualise" << 0 << 0 << 0;
        QTest::newRow("Visualise, larger font") << "sample6.jxw"
                                                << "Visualise" << 0 << 14 << 0;
    }

    void projectFitsTheScreen()
    {
        QFETCH(QString, project);
        QFETCH(QString, module);
        QFETCH(int, graphFontSize);
        QFETCH(int, fontSize);
        QFETCH(int, panel);
        if (panel > 0) {
            // A window manager keeps the free area itself.
            if (QGuiApplication::platformName() != "xcb" || windowManaged())
                QSKIP("the free area is the window manager's");
            const QRect free = QGuiApplication::primaryScreen()->geometry().adjusted(panel, 0, 0, 0);
            setFreeArea(free);
            QTRY_COMPARE_WITH_TIMEOUT(available(), free, WindowSettleMs);
        }
        if (fontSize > 0) {
            QFont larger = m_font;
            larger.setPointSize(fontSize);
            QApplication::setFont(larger);
        }
        QTemporaryDir folder;
        const QString samples = Platform::instance()->resourceFolder() + '/';
        for (const QString& name : QDir(samples).entryList({project.section('.', 0, 0) + "*"}, QDir::Files))
            QVERIFY(QFile::copy(samples + name, folder.filePath(name)));
        if (graphFontSize > 0) {
            QFile file(folder.filePath(project));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(file.readAll());
            file.close();
            text.replace(QRegularExpression("FontSize=\"\\d+\""),
                         QString("FontSize=\"%1\"").arg(graphFontSize));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
        ScriptedPrompts prompts;
        QRect left;
        for (int start = 0; start < 2; ++start) {
            MainWindow window;
            window.openProject(folder.filePath(project));
            QVERIFY(shownAndFramed(&window));
            auto* central = window.findChild<CentralWidget*>();
            for (QPushButton* b : central->findChildren<QPushButton*>())
                if (b->text() == module && !b->isHidden())
                    b->click();
            QTRY_VERIFY2_WITH_TIMEOUT(
                available().contains(window.frameGeometry()),
                qPrintable(describe(window.frameGeometry()) + " outside " + describe(available())),
                WindowSettleMs);
            const QSize least = minimumGiven(&window).grownBy(frameRound(&window));
            QVERIFY2(least.width() <= available().width() && least.height() <= available().height(),
                     qPrintable("the window may be made no smaller than " + describe(least) + " on " +
                                describe(available())));
            // Where the window was left, once the layout of a larger font
            // has settled: it may grow the window, on a busy machine after
            // the first measure.
            const auto settled = [&window] {
                const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
                return window.width() >= least.width() && window.height() >= least.height() &&
                       window.windowHandle()->geometry() == window.geometry();
            };
            if (start > 0) {
                QTRY_VERIFY_WITH_TIMEOUT(settled(), WindowSettleMs);
                QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry(), left, WindowSettleMs);
            }
            for (QDockWidget* dock : QList<QDockWidget*>{window.findChild<FilesDockWidget*>(),
                                                         window.findChild<SettingsDockWidget*>(),
                                                         window.findChild<ContextDockWidget*>()}) {
                dock->raise();
                QTRY_VERIFY_WITH_TIMEOUT(dock->isVisible(), WindowSettleMs);
                const QRect whole(dock->mapToGlobal(QPoint()), dock->size());
                QTRY_VERIFY2_WITH_TIMEOUT(
                    available().contains(shownPart(dock)) && shownPart(dock) == whole,
                    qPrintable(dock->windowTitle() + " at " + describe(shownPart(dock))), WindowSettleMs);
                // Each tab of the dock's pages.
                QList<QTabWidget*> tabs;
                for (QTabWidget* tab : dock->findChildren<QTabWidget*>())
                    if (tab->isVisible())
                        tabs << tab;
                verifyReachable(dock);
                for (QTabWidget* tab : tabs)
                    for (int i = 0; i < tab->count(); ++i) {
                        tab->setCurrentIndex(i);
                        verifyReachable(dock);
                    }
            }
            window.setWindowModified(false);
            QTRY_VERIFY_WITH_TIMEOUT(settled(), WindowSettleMs);
            left = window.frameGeometry();
            QVERIFY(window.close());
            Files::instance()->init();
            Files::instance()->releaseDropped();
        }
        VERIFY_PROMPTS_DONE(prompts);
    }

    // On a screen 1024 pixels wide the graph area keeps its room and no
    // more: no page the module buttons show, nor the page of a first start,
    // is wider, so the docks keep the width that room leaves them on every
    // page.
    void pagesKeepTheGraphRoom()
    {
        QTemporaryDir folder;
        const QString samples = Platform::instance()->resourceFolder() + '/';
        for (const QString& name : QDir(samples).entryList({"sample6*"}, QDir::Files))
            QVERIFY(QFile::copy(samples + name, folder.filePath(name)));
        ScriptedPrompts prompts;
        MainWindow window;
        QVERIFY(shownAndFramed(&window));
        auto* central = window.findChild<CentralWidget*>();
        QDockWidget* files = window.findChild<FilesDockWidget*>();
        QDockWidget* context = window.findChild<ContextDockWidget*>();
        const auto widths = [&] {
            return QString("graph area %1 of %2, Files %3, Context %4")
                .arg(central->width())
                .arg(central->graphRoom())
                .arg(files->width())
                .arg(context->width());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(central->width() <= central->graphRoom(), qPrintable(widths()),
                                  WindowSettleMs);
        window.openProject(folder.filePath("sample6.jxw"));
        QString first;
        for (QPushButton* button : central->findChildren<QPushButton*>()) {
            // The module buttons, one checked at a time.
            if (!button->autoExclusive() || button->isHidden())
                continue;
            button->click();
            answered();
            QTRY_VERIFY2_WITH_TIMEOUT(central->width() <= central->graphRoom(),
                                      qPrintable(button->text() + ": " + widths()), WindowSettleMs);
            if (first.isEmpty())
                first = widths();
            QTRY_COMPARE_WITH_TIMEOUT(widths(), first, WindowSettleMs);
        }
        QVERIFY(!first.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(available().contains(window.frameGeometry()), WindowSettleMs);
        VERIFY_PROMPTS_DONE(prompts);
        window.setWindowModified(false);
    }

private:
    // Every field and button `dock` shows can be scrolled into view on the
    // screen: whole, or as much of it as its scroll area shows where it is
    // larger, and that never less than the field's smallest size.
    static void verifyReachable(QDockWidget* dock)
    {
        const QList<QWidget*> fields = controls(dock);
        QVERIFY2(!fields.isEmpty(), qPrintable(dock->windowTitle()));
        for (QWidget* field : fields) {
            // Scrolled to again as the window settles.
            const auto reached = [field] {
                const QSize room = scrollTo(field);
                const QSize least = field->size().boundedTo(field->minimumSizeHint().expandedTo(QSize(0, 0)));
                const QRect part = shownPart(field);
                return part.width() >= room.width() && part.height() >= room.height() &&
                       room.width() >= least.width() && room.height() >= least.height();
            };
            QTRY_VERIFY2_WITH_TIMEOUT(
                reached(),
                qPrintable(QString("%1 in %2: %3 shown of %4, %5 at least")
                               .arg(field->objectName(), dock->windowTitle(), describe(shownPart(field)),
                                    describe(field->size()), describe(field->minimumSizeHint()))),
                WindowSettleMs);
        }
    }
};

CORVANE_TEST_MAIN(TestSmallScreens)
#include "tsx_smallscreens.moc"
