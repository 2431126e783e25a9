#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "OtherProgramWindow.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QElapsedTimer>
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

// The program built with the sanitizers starts in seconds on a quiet
// machine and in minutes where every core runs two or three other builds;
// a wait ends once its window is drawn, or at once when it exits.
constexpr int ProgramStartMs = 600000;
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
        // Other tests may draw on the same display: the program's window is
        // the one whose title names the project opened from the command
        // line, and the picture is of that window alone.
        const QString title = "Corvane - " + samples + "/sample1.jxw";
        ShownWindow found;
        QImage shown;
        const auto drawn = [&] {
            found = shownWindowTitled(title);
            const QRect at = found.rect;
            shown = at.isEmpty() ? QImage()
                                 : QGuiApplication::primaryScreen()
                                       ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                                       .toImage();
            return colourCount(shown) > 20;
        };
        QElapsedTimer waited;
        waited.start();
        while (process.state() == QProcess::Running && !drawn() && waited.elapsed() < ProgramStartMs)
            QTest::qWait(250);
        shown.save(QDir::tempPath() + "/corvane-startup.png");
        QCOMPARE(process.state(), QProcess::Running);
        process.kill();
        process.waitForFinished();
        QVERIFY2(!found.rect.isEmpty(), qPrintable("no window titled \"" + title + "\" among \"" +
                                                   shownWindowTitles().join("\", \"") + '"'));
        // The picture is of the program's window, not of another one shown.
        QVERIFY2(found.title.startsWith(title),
                 qPrintable("the window found is titled \"" + found.title + "\", not \"" + title + "...\""));
        QVERIFY2(colourCount(shown) > 20,
                 qPrintable(QString("the window is not drawn after %1 s").arg(waited.elapsed() / 1000)));
        QVERIFY(QFile::exists(samples + "/sample8_tdp.jxw"));
    }
};

CORVANE_TEST_MAIN(TestMainWindowGl)
#include "tst_mainwindow_gl.moc"
