#pragma once

#include <QString>

// Root may write in any folder, so what a user meets in a folder that takes
// no new file is seen only without root. A test row that needs it starts
// with RUN_AS_USER_WITHOUT_ROOT(): run by root, the row runs again in a test
// process of its own that gives up root ("nobody") before anything else,
// and passes when that process passes; run by anyone else, it goes on in
// place. A process of its own, never a fork: the toolkit's threads do not
// come through a fork.
class UserWithoutRoot
{
public:
    // First in every test main: in a process started for a row, gives up
    // root before any of the toolkit runs, or ends at once with
    // NoUserExitCode when it cannot.
    static void becomeIfAsked();
    static bool isRoot();

    static constexpr int NoUserExitCode = 77;
    struct Run {
        bool skipped = false; // no user without root to run as
        bool passed = false;
        QString output; // what the process printed, for a failure
    };
    // Runs the current test function's current row in such a process.
    static Run runCurrentRow();
};

#define RUN_AS_USER_WITHOUT_ROOT()                                                                           \
    do {                                                                                                     \
        if (UserWithoutRoot::isRoot()) {                                                                     \
            const UserWithoutRoot::Run run = UserWithoutRoot::runCurrentRow();                               \
            if (run.skipped)                                                                                 \
                QSKIP("No user without root to run as");                                                     \
            QVERIFY2(run.passed, qPrintable(run.output));                                                    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
