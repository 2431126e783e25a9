#pragma once

#include "TempHome.h"

#include <QApplication>
#include <QTest>

// Every test process: its own temporary home, the resources of the static
// library, the program's organisation and application names, and widgets
// available (the platform is offscreen unless the test's environment says xcb).
#define CORVANE_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char* argv[])                                                                          \
    {                                                                                                         \
        TempHome home;                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                          \
        QApplication app(argc, argv);                                                                         \
        Q_INIT_RESOURCE(corvane);                                                                             \
        QCoreApplication::setOrganizationName("Qelt / Brenvik");                                              \
        QCoreApplication::setApplicationName("Corvane");                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                              \
        TestObject tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }

// Path of a fixture file in tests/data.
QString testDataPath(const QString& name);
