#include "TestMain.h"
#include "WindowManager.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstring>
#include <sys/types.h>

// A window test that holds the display's window manager stopped leaves it
// stopped through a signal the test was started to ignore (under nohup, or in
// a shell's background), and resumes it when a signal ends the test. The test
// is a child program of its own (common_pausingchild), never a fork of this
// one.
class TestPausedWindowManager : public QObject
{
    Q_OBJECT

    // The child, started with `ignored` (0 for none) ignored, as nohup starts a command.
    class PausingChild : public QProcess
    {
    public:
        explicit PausingChild(int ignored) : ignored(ignored) {}

    protected:
        void setupChildProcess() override
        {
            if (ignored == 0)
                return;
            struct sigaction action;
            std::memset(&action, 0, sizeof action);
            action.sa_handler = SIG_IGN;
            ::sigaction(ignored, &action, nullptr);
        }

    private:
        int ignored;
    };

    // Sends the window manager on its way again however a row ends.
    struct Resumed {
        long pid;
        ~Resumed()
        {
            if (pid > 0)
                ::kill(pid_t(pid), SIGCONT);
        }
    };

    // The display's window manager, as it announces itself (0 for none).
    static long windowManager()
    {
        QProcess xprop;
        xprop.start("xprop", {"-root", "_OPENBOX_PID"});
        if (!xprop.waitForFinished(WindowSettleMs))
            return 0;
        // "_OPENBOX_PID(CARDINAL) = 1234"
        return QString::fromLatin1(xprop.readAllStandardOutput()).section('=', 1).trimmed().toLong();
    }

    // Whether the process is stopped, as /proc tells.
    static bool stopped(long pid)
    {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "1234 (openbox) T ...": the name may hold blanks and brackets.
        const QByteArray text = stat.readAll();
        const int end = text.lastIndexOf(')');
        return end >= 0 && end + 2 < text.size() && text.at(end + 2) == 'T';
    }

    static QByteArray lineFrom(QProcess* child)
    {
        while (!child->canReadLine())
            if (!child->waitForReadyRead(WindowSettleMs))
                return QByteArray();
        return child->readLine().trimmed();
    }

private slots:
    void signalSent_data()
    {
        QTest::addColumn<int>("ignored");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("ends");
        QTest::newRow("SIGINT ignored") << int(SIGINT) << int(SIGINT) << false;
        QTest::newRow("SIGTERM ignored") << int(SIGTERM) << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << 0 << int(SIGINT) << true;
        QTest::newRow("SIGTERM, SIGINT ignored") << int(SIGINT) << int(SIGTERM) << true;
    }

    void signalSent()
    {
        QFETCH(int, ignored);
        QFETCH(int, sent);
        QFETCH(bool, ends);
        const Resumed windowManager{TestPausedWindowManager::windowManager()};
        if (windowManager.pid <= 0)
            QSKIP("No window manager runs on this display.");
        PausingChild child(ignored);
        child.start(PAUSING_CHILD, QStringList());
        QVERIFY2(child.waitForStarted(WindowSettleMs), qPrintable(child.errorString()));
        QCOMPARE(lineFrom(&child), QByteArray("paused"));
        QVERIFY(QTest::qWaitFor([&] { return stopped(windowManager.pid); }, WindowSettleMs));
        QVERIFY(::kill(pid_t(child.processId()), sent) == 0);
        if (!ends) {
            // The signal has reached the child by the time it answers.
            child.write("ping\n");
            QCOMPARE(lineFrom(&child), QByteArray("pong"));
            QVERIFY2(stopped(windowManager.pid), "a signal the test ignores resumed the window manager");
            QCOMPARE(child.state(), QProcess::Running);
            child.closeWriteChannel();
        }
        QVERIFY(child.waitForFinished(WindowSettleMs));
        QCOMPARE(child.exitStatus(), ends ? QProcess::CrashExit : QProcess::NormalExit);
        // However the child ended, the window manager runs again.
        QVERIFY(QTest::qWaitFor([&] { return !stopped(windowManager.pid); }, WindowSettleMs));
    }
};

CORVANE_TEST_MAIN(TestPausedWindowManager)
#include "tsx_pausedwindowmanager.moc"
