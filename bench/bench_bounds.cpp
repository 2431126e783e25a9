/*
 * Measures the time and peak memory that two generated inputs cost. One benchmark writes a text
 * file, loads it through DataContainer and runs the calculation chain on it; the other parses a
 * periods element held in memory. Both build their input before the timed loop and create fresh
 * objects in each pass. The peak_MB counter covers the whole process, so a benchmark that runs
 * second also shows any higher peak left by the first.
 */
#include "CoreBenchMain.h"
#include "DataContainer.h"
#include "Periods.h"
#include "QuietPrompts.h"
#include "Recalculation.h"
#include "Settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// Damaged inputs of about 1 MB, loaded and calculated: each must stay within
// 2 s and 300 MB. A generic HFD file whose lines carry dates no logger writes
// between two that span 300 years, and a project's periods element naming
// long periods with many moving-window sizes.

namespace
{

// The process's largest resident size so far, in MB: the bound's memory half.
double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so dividing by 1024 yields MB.
    return usage.ru_maxrss / 1024.0;
}

QString hostileText()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static path lets those calls share one file.
    static QString path;
    if (!path.isEmpty())
        return path;
    path = benchFolder().filePath("hostile.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QTextStream out(&file);
    out << "x\ndate,time,HFD1,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C,A C\n";
    out << "1/1/1900,10:00,0.1,0.2,0.3,0.4\n1/1/1900,10:10,0.1,0.2,0.3,0.4\n";
    // file.size() does not see text still waiting in the stream. Up to a thousand rows of 32
    // bytes, about 32 KB, can wait between flushes, and the 64 KB margin covers them, so the file
    // ends just under 1 MB. The modulus would keep the years at 10000 or above, always five
    // digits.
    for (int i = 0; file.size() + 64 * 1024 < 1000 * 1000; ++i) {
        out << "1/1/" << (99999 - i % 90000) << ",10:20,0.1,0.2,0.3,0.4\n";
        if (i % 1000 == 0)
            out.flush();
    }
    out << "31/12/2200,10:00,0.1,0.2,0.3,0.4\n31/12/2200,10:10,0.1,0.2,0.3,0.4\n";
    return path;
}

QByteArray hostileProject()
{
    QByteArray text = "<Periods CurrentIndex=\"0\">";
    // Each period takes about 12 KB, so some 80 are written. The start minute wraps at 60 while
    // the window size keeps growing: p = 61 starts at 00:01 again, as p = 1 does, but with window
    // size 62.
    for (int p = 0; text.size() < 1000 * 1000; ++p) {
        text += QString("<Period BeginDateTime=\"01/01/1900 00:%1:00\" EndDateTime=\"31/12/2200 00:00:00\" "
                        "KValuesBasedOn=\"1\" KValuesWindowSize=\"%2\">")
                    .arg(p % 60, 2, 10, QChar('0'))
                    .arg(p + 1)
                    .toUtf8();
        for (int w = 1; w <= 100; ++w)
            text += QString("<KValuePeriod WindowSize=\"%1\" BeginDate=\"01/01/1900\" EndDate=\"01/01/1900\">"
                            "<KValue Type=\"2\" ManualValue=\"1\"/></KValuePeriod>")
                        .arg(w)
                        .toUtf8();
        text += "</Period>";
    }
    return text + "</Periods>";
}

void BM_LoadHostileText(benchmark::State& state)
{
    // Static, so the pointer given to setInstance stays valid after this function returns.
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    const QString path = hostileText();
    for (auto _ : state) {
        // Declared before data, which points to it, so that data is destroyed first.
        Settings settings;
        settings.sensorKind = 0;
        settings.sensorName = "HFD1";
        settings.dataFileName = path;
        DataContainer data;
        data.settings = &settings;
        if (!data.load()) {
            state.SkipWithError("not loaded");
            return;
        }
        // A default Recalculation runs the real DataContainer stages, without a busy indicator or
        // a K-values listener.
        Recalculation().fromPeriod(&settings, &data);
        benchmark::DoNotOptimize(data.flowRateDailyDates.size());
    }
    state.counters["peak_MB"] = peakResidentMb();
}
BENCHMARK(BM_LoadHostileText)->Unit(benchmark::kMillisecond);

void BM_OpenHostileProject(benchmark::State& state)
{
    const QByteArray text = hostileProject();
    for (auto _ : state) {
        Periods periods;
        periods.setNumPositions(2);
        // Reading moves a buffer's position, so each pass opens a new one at the start. QBuffer
        // ignores setData once it is open, hence the order of the two calls.
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(periods.parse(&buffer));
    }
    state.counters["peak_MB"] = peakResidentMb();
}
BENCHMARK(BM_OpenHostileProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
