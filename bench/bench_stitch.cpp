/*
 * Measures the throughput of FileStitcher and the growth of peak memory for two kinds of input.
 * Each benchmark passes a suffix to stitch(), which creates the inputs, reads them through, takes
 * the memory baseline, joins them repeatedly into the same output and then deletes the output and
 * the inputs.
 */
#include "CoreBenchMain.h"
#include "FileStitcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// Joining ten files of 50 MB each into one, as text (line ends rewritten)
// and as binary, with the page cache warm, and how much the memory grew.

namespace
{
constexpr qint64 FileSize = 50LL * 1048576;
constexpr int FileCount = 10;

// Ten files of one logger: CRLF lines with a Latin-1 degree sign, or raw bytes.
QStringList inputs(const QString& suffix)
{
    QStringList paths;
    QByteArray chunk;
    if (suffix == ".csv") {
        // The literal is split because a hex escape takes in every hex digit after it: \xB0
        // followed directly by C would be read as one longer escape.
        const QByteArray line = "01/06/2020,153,10:00:00,5.123456789,4.234567891,21.5 \xB0"
                                "C,Present\r\n";
        while (chunk.size() < 1048576)
            chunk += line;
    } else {
        chunk.resize(1048576);
        // 37 is odd, so each run of 256 bytes holds all 256 values, line-end bytes included; the
        // XOR changes their order from one run to the next: byte 0 is 0, byte 256 is 1.
        for (int i = 0; i < chunk.size(); ++i)
            chunk[i] = char((i * 37) ^ (i >> 8));
    }
    for (int f = 0; f < FileCount; ++f) {
        const QString path = benchFolder().filePath(QString("part%1%2").arg(f).arg(suffix));
        paths << path;
        if (QFile::exists(path))
            continue;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (qint64 written = 0; written < FileSize; written += chunk.size())
            file.write(chunk);
    }
    return paths;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void stitch(benchmark::State& state, const QString& suffix)
{
    const QStringList paths = inputs(suffix);
    qint64 bytes = 0;
    // One reused buffer of 1 MiB keeps the warm-up from raising the peak by much before the
    // baseline is taken.
    QByteArray buffer(1048576, Qt::Uninitialized);
    for (const QString& path : paths) {
        QFile input(path);
        input.open(QIODevice::ReadOnly);
        bytes += input.size();
        // Warm the page cache.
        while (input.read(buffer.data(), buffer.size()) > 0) {
        }
    }
    const QString output = benchFolder().filePath("joined" + suffix);
    const long before = peakKilobytes();
    for (auto _ : state) {
        FileStitcher stitcher(paths, output);
        if (stitcher.stitch() != FileStitcher::Status::Done)
            state.SkipWithError("stitch failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_rss_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
    QFile::remove(output);
    for (const QString& path : paths)
        QFile::remove(path);
}

void BM_StitchText(benchmark::State& state)
{
    stitch(state, ".csv");
}
// Wall-clock time is used, since CPU time leaves out waiting for the disk.
BENCHMARK(BM_StitchText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_StitchBinary(benchmark::State& state)
{
    stitch(state, ".bin");
}
BENCHMARK(BM_StitchBinary)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
