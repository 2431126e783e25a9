#include "ModalDriver.h"
#include "NoOpenerPlatform.h"
#include "Platform.h"
#include "Progress.h"
#include "Prompts.h"
#include "RecordingPlatform.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "TextFileViewer.h"
#include "TitleBarNeeds.h"
#include "WatchedPipe.h"
#include "WidgetPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace
{
// Whether a dialog's driver armed in an earlier test function acted.
bool leftDriverActed = false;

QList<TextFileViewer*> viewers()
{
    QList<TextFileViewer*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<TextFileViewer*>(widget))
            shown.append(viewer);
    return shown;
}

QString viewerText()
{
    QString text;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<TextFileViewer*>(widget)) {
            text = viewer->text();
            delete viewer; // at once: a closed one would still be listed for the next call
        }
    return text;
}
} // namespace

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    // The toolkit's message boxes show their titles whole, a long title over
    // a short text too, as the Settings window's number checks give them.
    void messageBoxShowsItsTitle_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"critical", "question", "choice", "notice"})
            QTest::newRow(kind) << QString(kind);
    }
    void messageBoxShowsItsTitle()
    {
        QFETCH(QString, kind);
        const QString title = "Stem diameter problem";
        int width = 0;
        int needed = -1;
        onModal<QMessageBox>([&](QMessageBox* box) {
            QCOMPARE(box->windowTitle(), title);
            width = box->width();
            needed = titleBarNeeds(box);
            box->reject();
        });
        WidgetPrompts prompts;
        if (kind == "critical")
            prompts.critical(title, "Please type a number.", QString(), Prompts::Ok, Prompts::NoButton);
        else if (kind == "question")
            prompts.question(title, "Go on?", Prompts::Yes | Prompts::No, Prompts::No);
        else if (kind == "choice")
            prompts.choice(title, "Load?", "Or split?", {{Prompts::Yes, "Load"}}, Prompts::Yes | Prompts::No,
                           Prompts::Yes);
        else
            prompts.notice(title, "<b>Hi</b>", ":/icons/32x32/play.png");
        QVERIFY2(needed > 0 && width >= needed,
                 qPrintable(QString("%1 px wide, the title bar needs %2").arg(width).arg(needed)));
    }

    // A prompt that comes while no window is active (the progress dialog of
    // a load has just ended, or a window manager has not yet given the focus
    // back after a file dialog) stands over the program's window: without a
    // parent it would be centred on the screen, far from it on a large one.
    void promptWithoutActiveWindowStandsOverTheMainWindow()
    {
        QMainWindow window;
        window.setGeometry(40, 60, 500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
        auto parent = std::make_shared<QPointer<QWidget>>();
        auto shown = std::make_shared<bool>(false);
        onModal<QMessageBox>([parent, shown](QMessageBox* box) {
            *shown = true;
            *parent = box->parentWidget();
            box->reject();
        });
        // A box the driver never finds is closed, so the test fails rather than hangs.
        QTimer::singleShot(60000, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        WidgetPrompts().warning("Load data file", "Problem loading data file", "Line 3: ...", Prompts::Ok,
                                Prompts::NoButton);
        QVERIFY(*shown);
        QCOMPARE(parent->data(), static_cast<QWidget*>(&window));
    }

    // A dialog's driver whose dialog never came (a test that failed before
    // it opened one) acts on no dialog of a later test function, whose
    // locals it would take for those of the function that armed it.
    void dialogDriverLeftWithoutItsDialog()
    {
        onModal<QMessageBox>([](QMessageBox*) { leftDriverActed = true; });
    }
    void laterDialogDrivenByItsOwnDriver()
    {
        bool driven = false;
        onModal<QMessageBox>([&driven](QMessageBox* box) {
            driven = true;
            // Shown a while, as long as the driver left before polls many times.
            QTimer::singleShot(200, box, &QMessageBox::reject);
        });
        WidgetPrompts().critical("Later", "Shown in a later function.", QString(), Prompts::Ok,
                                 Prompts::NoButton);
        QVERIFY(driven);
        QVERIFY(!leftDriverActed);
    }

    void scriptedPromptsAnswerInOrder()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Save", Prompts::No)
            .expectFile(Prompts::Kind::OpenFile, "/tmp/a.csv")
            .expectText(Prompts::Kind::Text, "typed", false);
        QCOMPARE(Prompts::instance()->question("Save project", "Save?"), Prompts::No);
        QCOMPARE(Prompts::instance()->openFileName("Open", "/tmp", "*.csv"), QString("/tmp/a.csv"));
        bool ok = true;
        QCOMPARE(Prompts::instance()->text("Name", "Name:", "x", &ok), QString("typed"));
        QVERIFY(!ok);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().size(), 3);
    }

    void unexpectedPromptIsRecordedAndCancelled()
    {
        ScriptedPrompts prompts;
        QCOMPARE(Prompts::instance()->warning("Load data file", "Bad line"), Prompts::Cancel);
        QCOMPARE(prompts.unexpected().size(), 1);
        QVERIFY(prompts.unexpected().first().contains("Load data file"));
        prompts.expect(Prompts::Kind::Critical);
        // A prompt of another kind does not consume the answer.
        Prompts::instance()->information("Info", "text");
        QCOMPARE(prompts.pending(), 1);
    }

    void answererIsRestored()
    {
        Prompts* before = Prompts::instance();
        {
            ScriptedPrompts prompts;
            QVERIFY(Prompts::instance() == &prompts);
        }
        QVERIFY(Prompts::instance() == before);
    }

    // A test's platform inside another's gives the outer one back: what
    // follows stays cut off from the desktop and the update server.
    void nestedPlatformGivesBackTheOuter()
    {
        RecordingPlatform outer;
        {
            RecordingPlatform inner;
            QVERIFY(Platform::instance()->showTextFile("/x/Changelog.txt"));
            QCOMPARE(inner.shownFiles, QStringList{"/x/Changelog.txt"});
        }
        QVERIFY(!Platform::instance()->updateCheckEnabled());
        QVERIFY(Platform::instance()->showTextFile("/x/License.txt"));
        QCOMPARE(outer.shownFiles, QStringList{"/x/License.txt"});
    }

    void progressScopeBeginsAndEnds()
    {
        RecordingProgress::install();
        RecordingProgress::labels().clear();
        {
            ProgressScope progress("Loading data", 0, 10);
            progress->setValue(7);
        }
        QCOMPARE(RecordingProgress::labels(), QStringList{"Loading data"});
        QCOMPARE(RecordingProgress::lastValue(), 7);
        RecordingProgress::uninstall();
    }

    void homeIsTemporary()
    {
        QVERIFY(QDir::homePath() != "/root");
        QVERIFY(QDir::homePath().startsWith(QDir::tempPath()));
        QSettings settings;
        settings.setValue("Probe", 1);
        settings.sync();
        QVERIFY(settings.fileName().startsWith(QDir::homePath()));
    }

    void samplesAreCopiedInProcess()
    {
        QTemporaryDir resources;
        QFile file(resources.path() + "/sample1.jxw");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Project/>\n");
        file.close();
        QFile licence(resources.path() + "/License.txt");
        QVERIFY(licence.open(QIODevice::WriteOnly));
        licence.close();
        qputenv("CORVANE_RESOURCE_DIR", resources.path().toLocal8Bit());
        RecordingPlatform platform;
        const QString target = QDir::homePath() + "/Documents/Corvane/samples";
        QCOMPARE(Platform::instance()->copySamples(target), 1);
        QVERIFY(QFile::exists(target + "/sample1.jxw"));
        QVERIFY(!QFile::exists(target + "/License.txt"));
        // A second start copies nothing that is already up to date.
        QCOMPARE(Platform::instance()->copySamples(target), 0);
        QVERIFY(!Platform::instance()->updateCheckEnabled());
        QVERIFY(Platform::instance()->showTextFile("/x/License.txt"));
        QCOMPARE(platform.shownFiles, QStringList{"/x/License.txt"});
    }

    // A data file reads as the data readers read it (a logger writes "°C" as
    // the single byte B0, or in UTF-8 on a machine set to it); the program's
    // own texts are UTF-8.
    void viewerDecodesDataFilesAsTheReaders()
    {
        QTemporaryDir dir;
        QFile data(dir.filePath("logger.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("Date,T (\xb0"
                   "C)\n");
        data.close();
        QFile notes(dir.filePath("Changelog.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("T (\xc2\xb0"
                    "C)\n");
        notes.close();
        NoOpenerPlatform platform;
        Platform::setInstance(&platform);
        QVERIFY(Platform::instance()->showDataFile(data.fileName()));
        QCOMPARE(viewerText(), QString("Date,T (\u00b0C)\n"));
        QVERIFY(Platform::instance()->showTextFile(notes.fileName()));
        QCOMPARE(viewerText(), QString("T (\u00b0C)\n"));
        QFile utf8(dir.filePath("logger.txt"));
        QVERIFY(utf8.open(QIODevice::WriteOnly));
        utf8.write("Zeit,T (\xc2\xb0"
                   "C)\n17. M\xc3\xa4rz 2021 12:00,1.5\n");
        utf8.close();
        QVERIFY(Platform::instance()->showDataFile(utf8.fileName()));
        QCOMPARE(viewerText(), QString("Zeit,T (\u00b0C)\n17. M\u00e4rz 2021 12:00,1.5\n"));
        Platform::setInstance(nullptr);
    }

    // Only a regular file reaches the desktop's opener or the viewer: a pipe
    // would hold either until something writes into it, a device fill the
    // viewer for ever, and a folder shows nothing.
    void viewerShowsOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
    }

    void viewerShowsOnlyARegularFile()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QString path = dir.filePath("logger.csv");
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path);
        QVERIFY(QFileInfo::exists(path));
        NoOpenerPlatform platform;
        Platform::setInstance(&platform);
        const bool shownAsData = platform.showDataFile(path);
        const bool shownAsText = platform.showTextFile(path);
        Platform::setInstance(nullptr);
        const int shown = viewers().size();
        qDeleteAll(viewers());
        QVERIFY(!shownAsData);
        QVERIFY(!shownAsText);
        QCOMPARE(shown, 0);
        QCOMPARE(platform.asked, QList<QUrl>());
        QVERIFY(!pipe || !pipe->opened());
    }

    // A file longer than the viewer holds shows its first lines, each whole,
    // and a note above them says that the rest is not shown.
    void viewerShowsTheStartOfALongFile()
    {
        QTemporaryDir dir;
        QFile data(dir.filePath("years.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        const int lineBytes = 100;
        const int lines = TextFileViewer::MaxShownBytes / lineBytes + 500;
        QByteArray line(lineBytes - 1, '5');
        line.append('\n');
        for (int i = 0; i < lines; ++i)
            data.write(QByteArray::number(100000000 + i) + line.mid(9));
        data.close();
        NoOpenerPlatform platform;
        QVERIFY(platform.showDataFile(data.fileName()));
        QCOMPARE(viewers().size(), 1);
        TextFileViewer* viewer = viewers().first();
        const QString text = viewer->text();
        const QString note = viewer->note();
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!folder.isEmpty() && QTest::qWaitForWindowExposed(viewer))
            viewer->grab().save(QDir(folder).filePath("textfileviewer_cut.png"));
        delete viewer;
        QVERIFY(text.size() <= TextFileViewer::MaxShownBytes);
        const QStringList shown = text.split('\n');
        QCOMPARE(shown.size(), TextFileViewer::MaxShownBytes / lineBytes + 1);
        QCOMPARE(shown.last(), QString());
        QCOMPARE(shown.at(shown.size() - 2),
                 QString::number(100000000 + shown.size() - 2) + QString(lineBytes - 10, '5'));
        QCOMPARE(note, QString("The file is longer than 4 MB: only its first 4 MB are shown."));

        // A file that fits shows whole, without a note.
        QVERIFY(data.resize(10 * lineBytes));
        QVERIFY(platform.showDataFile(data.fileName()));
        QCOMPARE(viewers().size(), 1);
        QCOMPARE(viewers().first()->text().count('\n'), 10);
        QCOMPARE(viewers().first()->note(), QString());
        qDeleteAll(viewers());
    }
};

CORVANE_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
