#pragma once

#include <QTest>

// A test that draws 3D surfaces needs a GL context. Where the run asks for GL
// (every CTest run of a GL test sets CORVANE_REQUIRE_GL), a display without
// one fails the test: a green run must never hide 3D tests that did not run.
// Started by hand on a display without GL, the test skips.
#define REQUIRE_GL(available)                                                                                \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (qEnvironmentVariableIsSet("CORVANE_REQUIRE_GL"))                                             \
                QFAIL("no GL context on this display, and the run asks for one");                            \
            QSKIP("no GL context on this display");                                                          \
        }                                                                                                    \
    } while (false)
