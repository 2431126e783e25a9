#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSettings>

namespace
{
// Enough different colours that the picture is a drawn window, not an empty screen.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    if (image.isNull())
        return 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}
} // namespace

// The program on a real display: started with a project on its command line,
// and the main window with a sample project as the user sees it. The pictures
// are kept in the temporary folder for a look.
class TestMainWindowGl : public QObject
{
    Q_OBJECT

private slots:
    void sampleProjectShown()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        const QString project = g_documentsFolder + "/Corvane/samples/sample1.jxw";
        window.openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(window.windowTitle(), "Corvane - " + project + " [*]");
        QVERIFY(!Files::instance()->fileNames().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        const QImage picture = window.grab().toImage();
        picture.save(QDir::tempPath() + "/corvane-mainwindow.png");
        QVERIFY(colourCount(picture) > 20);
    }

    // `corvane project.jxw` starts, opens the project and keeps running.
    void startsWithProjectOnCommandLine()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../bin/corvane";
        if (!QFile::exists(program))
            QSKIP("the program is not built");
        QSettings("Qelt / Brenvik", "Corvane").setValue("UpdateCheck/Enabled", false);
        const QString samples = QDir::homePath() + "/Documents/Corvane/samples";
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {samples + "/sample1.jxw"});
        QVERIFY(process.waitForStarted());
        // Wait until the window is drawn (slow under the sanitizers), then a moment more for the project.
        QImage screen;
        for (int second = 0; second < 60 && colourCount(screen) <= 20; ++second) {
            QTest::qWait(1000);
            QCOMPARE(process.state(), QProcess::Running);
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        }
        QTest::qWait(3000);
        QCOMPARE(process.state(), QProcess::Running);
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        screen.save(QDir::tempPath() + "/corvane-startup.png");
        // The window's title names the project opened from the command line.
        // Other tests may draw on the same display, so the screen's colours
        // alone do not say that this window is up: wait for its title.
        const QString title = "\"Corvane - " + samples + "/sample1.jxw";
        QString windows;
        for (int second = 0; second < 60 && QFile::exists("/usr/bin/xwininfo") && !windows.contains(title);
             ++second) {
            if (second > 0)
                QTest::qWait(1000);
            QProcess list;
            list.start("/usr/bin/xwininfo", {"-root", "-tree"});
            QVERIFY(list.waitForFinished());
            windows = QString::fromUtf8(list.readAllStandardOutput());
        }
        process.kill();
        process.waitForFinished();
        QVERIFY(colourCount(screen) > 20);
        if (!windows.isEmpty())
            QVERIFY2(windows.contains(title), qPrintable(windows));
        QVERIFY(QFile::exists(samples + "/sample8_tdp.jxw"));
    }
};

CORVANE_TEST_MAIN(TestMainWindowGl)
#include "tst_mainwindow_gl.moc"
