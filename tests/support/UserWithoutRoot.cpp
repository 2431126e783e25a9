#include "UserWithoutRoot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdlib>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
const char* const AskedVariable = "CORVANE_AS_USER_WITHOUT_ROOT";
}

void UserWithoutRoot::becomeIfAsked()
{
    if (!std::getenv(AskedVariable) || geteuid() != 0)
        return;
    // "nobody": no file of the test's root is its own.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0)
        std::_Exit(NoUserExitCode);
    // A process that gave up root may not be looked into, not even by the
    // leak checker of the sanitizer build; it may again once it says so.
    prctl(PR_SET_DUMPABLE, 1);
}

bool UserWithoutRoot::isRoot()
{
    return geteuid() == 0;
}

UserWithoutRoot::Run UserWithoutRoot::runCurrentRow()
{
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        row += ':' + QString::fromUtf8(QTest::currentDataTag());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(AskedVariable, "1");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {row});
    Run run;
    // The test's own time limit bounds the wait.
    if (!process.waitForFinished(-1)) {
        run.output = process.errorString();
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.skipped = process.exitStatus() == QProcess::NormalExit && process.exitCode() == NoUserExitCode;
    run.passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                 run.output.contains(", 0 failed, ");
    return run;
}
