#pragma once

#include "LocalClock.h"
#include "TempHome.h"
#include "UserWithoutRoot.h"

#include <QApplication>
#include <QTest>

// Every test process: root given up where a row asks for it (see
// UserWithoutRoot), the machine's zone read as the program reads it, its own
// temporary home, the resources of the static library, the program's
// organisation and application names, and widgets available (the platform is
// offscreen unless the test's environment says xcb).
#define CORVANE_TEST_MAIN(TestObject) CORVANE_TEST_MAIN_IMPL(TestObject, false)
// The same for tests of the web engine, which needs shared GL contexts set
// before the application exists.
#define CORVANE_WEB_TEST_MAIN(TestObject) CORVANE_TEST_MAIN_IMPL(TestObject, true)

#define CORVANE_TEST_MAIN_IMPL(TestObject, webEngine)                                                         \
    int main(int argc, char* argv[])                                                                          \
    {                                                                                                         \
        UserWithoutRoot::becomeIfAsked();                                                                     \
        LocalClock::readCopiedZoneAsItself();                                                                 \
        TempHome home;                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                          \
        if (webEngine)                                                                                        \
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                       \
        QApplication app(argc, argv);                                                                         \
        Q_INIT_RESOURCE(corvane);                                                                             \
        QCoreApplication::setOrganizationName("Qelt / Brenvik");                                              \
        QCoreApplication::setApplicationName("Corvane");                                                      \
        if (!webEngine)                                                                                       \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                          \
        TestObject tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }

// Path of a fixture file in tests/data.
QString testDataPath(const QString& name);
