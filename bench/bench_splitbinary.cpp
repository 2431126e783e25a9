/*
 * Measures the speed of BinaryFileSplitter and the growth of the process's peak memory on a
 * generated file. The input is built if absent and read through once before the memory baseline
 * and the timed loop; the parts are deleted at the end, while the input stays for later calls.
 */
#include "../tests/support/BinFileWriter.h"
#include "BinaryFileSplitter.h"
#include "CoreBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// Splitting a 1 GB binary raw-temperature file into parts of 10 MB, with
// the page cache warm, and the memory it takes.

namespace
{
constexpr qint64 Size = 1024LL * 1048576;

QString bigFile()
{
    const QString path = benchFolder().filePath("big.bin");
    if (QFile::exists(path))
        return path;
    BinFileWriter::Block block;
    block.instrumentName = "Oak";
    block.serialNumber = "SN42";
    for (int i = 0; i < 600; ++i)
        block.records.append({20.0f + i * 0.001f, 20.1f, 19.9f, 20.0f});
    const QByteArray one = BinFileWriter::block(BinFileWriter::R1_6, block);
    QByteArray chunk;
    // Grows by whole blocks, so each write, and with it the file, ends on a block boundary.
    while (chunk.size() < 8 * 1048576)
        chunk += one;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (qint64 written = 0; written < Size; written += chunk.size())
        file.write(chunk);
    return path;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_SplitBinary(benchmark::State& state)
{
    const QString path = bigFile();
    QFile input(path);
    // Warm the page cache.
    input.open(QIODevice::ReadOnly);
    while (!input.read(64 * 1048576).isEmpty()) {
    }
    // ru_maxrss is a high-water mark that never falls, so the baseline comes after the warm-up and
    // the difference is what splitting adds above it.
    const long before = peakKilobytes();
    int parts = 0;
    for (auto _ : state) {
        BinaryFileSplitter splitter(path);
        splitter.split(10);
        parts = splitter.partsWritten();
    }
    state.SetBytesProcessed(state.iterations() * input.size());
    state.counters["parts"] = parts;
    state.counters["peak_rss_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
    // The pattern does not match big.bin, which stays in place.
    for (const QString& name : QDir(benchFolder().path()).entryList({"big_part*.bin"}))
        QFile::remove(benchFolder().filePath(name));
}
BENCHMARK(BM_SplitBinary)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
