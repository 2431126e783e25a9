#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace
{

// Output of an xdotool command; empty when it fails.
QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// Waits until `done` holds, for at most `ms` of real time: the checks take
// their own time (each an xdotool run), so counted steps would not measure it.
bool waitFor(const std::function<bool()>& done, qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

QString firstLine(const QString& text)
{
    return text.section('\n', 0, 0);
}

// Web engine processes descended from `root` that the engine's zygote forked:
// the renderers, which exist once a page is shown.
int renderers(qint64 root)
{
    QHash<qint64, qint64> parent;
    QHash<qint64, QByteArray> command;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat("/proc/" + entry + "/stat"), cmdline("/proc/" + entry + "/cmdline");
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray fields = stat.readAll();
        parent[pid] = fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        command[pid] = cmdline.readAll().replace('\0', ' ');
    }
    int count = 0;
    for (auto it = command.cbegin(); it != command.cend(); ++it) {
        const QByteArray engine = "QtWebEngineProcess";
        if (!it.value().contains(engine) || !command.value(parent.value(it.key())).contains(engine))
            continue;
        for (qint64 p = it.key(); p > 1; p = parent.value(p))
            if (p == root) {
                ++count;
                break;
            }
    }
    return count;
}

} // namespace

// The real program, started as root the way lab machines and containers run
// it, opens Help > User manual (F1) and keeps running with the manual shown.
class TestRootManual : public QObject
{
    Q_OBJECT

private slots:
    void manualOpensAsRoot()
    {
        if (geteuid() != 0)
            QSKIP("The program runs as root only where the test does");
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/deps)");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("config/Qelt / Brenvik"));
        QFile settings(home.filePath("config/Qelt / Brenvik/Corvane.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[UpdateCheck]\nEnabled=false\n");
        settings.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX"); // the program sets it itself
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(CORVANE_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        const QString pid = QString::number(program.processId());

        QString mainWindow;
        QVERIFY(waitFor(
            [&] {
                return !(mainWindow = firstLine(xdotool({"search", "--onlyvisible", "--pid", pid})))
                            .isEmpty();
            },
            120000));
        QTest::qWait(1000);
        xdotool({"windowfocus", mainWindow});
        QTest::qWait(500);
        xdotool({"key", "F1"});
        // Without the sandbox switch the engine ends the whole program here.
        const auto ended = [&program] { return program.state() != QProcess::Running; };
        QVERIFY(waitFor(
            [&] {
                return ended() || !xdotool({"search", "--onlyvisible", "--name", "Corvane Manual"}).isEmpty();
            },
            60000));
        QCOMPARE(program.state(), QProcess::Running);
        // The web engine started (without its sandbox) and shows a page.
        QVERIFY(waitFor([&] { return ended() || renderers(program.processId()) > 0; }, 60000));
        QTest::qWait(3000);
        QCOMPARE(program.state(), QProcess::Running);

        program.terminate();
        if (!program.waitForFinished(20000))
            program.kill();
        program.waitForFinished(5000);
    }
};

CORVANE_TEST_MAIN(TestRootManual)
#include "tsx_rootmanual.moc"
