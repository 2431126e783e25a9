#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark that draws widgets: an offscreen application with
// the program's resources, then one fixture shared by every benchmark of the
// file (built after the application, since it holds widgets or plot data).
template <typename Fixture> int runWidgetBenchmarks(int argc, char** argv, Fixture*& shared)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(corvane);
    Fixture fixture;
    shared = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shared = nullptr;
    return 0;
}
