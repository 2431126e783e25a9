#pragma once

#include "Progress.h"
#include "SilentProgress.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A folder for the files a benchmark writes, removed when the program ends.
inline QTemporaryDir& benchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// The main of a benchmark without widgets; progress reports go nowhere.
inline int runCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Progress::setFactory([]() -> Progress* { return new SilentProgress; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
