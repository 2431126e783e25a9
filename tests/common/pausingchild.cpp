// A test process that holds the display's window manager stopped
// (WindowManagerPaused) until its input ends: "paused" once it is stopped
// ("none" where no window manager runs), and "pong" for each "ping", which a
// signal sent before it has reached by then. It runs on one thread, so a
// signal handler runs before the line it was sent before is read.
#include "WindowManager.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    WindowManagerPaused paused;
    std::fputs(paused.paused() ? "paused\n" : "none\n", stdout);
    std::fflush(stdout);
    char line[64];
    for (;;) {
        if (!std::fgets(line, sizeof line, stdin)) {
            // A handler that returns interrupts the read.
            if (errno == EINTR && !std::feof(stdin)) {
                std::clearerr(stdin);
                continue;
            }
            break;
        }
        if (std::strcmp(line, "ping\n") == 0) {
            std::fputs("pong\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
