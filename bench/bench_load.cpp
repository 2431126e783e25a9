/*
 * Times how long a DataContainer takes to read generated data files and works out how much memory
 * it then holds per sample. Each benchmark gets a path from a generator, which writes the file
 * into the benchmark folder when it is needed, and hands it to load() with a sensor kind. As the
 * path is an argument, writing the file stays outside the timed loop. load() reuses one container
 * for its passes and measures the vectors after the last one.
 */
#include "../tests/support/BinFileWriter.h"
#include "CoreBenchMain.h"
#include "DataContainer.h"
#include "LocalZone.h"
#include "Progress.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <cmath>

// Loading the data files of one sensor through DataContainer::load: a
// raw-temperature file of 100 MB, a year of 10-minute sap flow meter data,
// and raw-temperature files whose blocks all show one reading of the hour the
// clock repeats (the cost must grow with the blocks, not their square).

namespace
{

// A logger sampling ten times a second for 150 s every 30 minutes.
QString rawFile()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = benchFolder().filePath("raw.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    const qint64 target = 100LL * 1000 * 1000;
    QDateTime time(QDate(2021, 1, 1), QTime(0, 0));
    BinFileWriter::Block block;
    block.rate = 10.0f;
    block.extras = {3.6f, 12.1f, 3.0f, 18.5f, 40.0f};
    block.instrumentName = "Bench tree";
    block.serialNumber = "R0001";
    // 1500 records are 150 s at ten a second. The first 300 (30 s) stay at the base temperature,
    // then the heat starts at 1.5 and fades with a time constant of 400 records: at k = 700 it is
    // 1.5/e, about 0.55, which puts the first channel at 20.55.
    for (int k = 0; k < 1500; ++k) {
        const float heat = k < 300 ? 0.0f : 1.5f * std::exp(-(k - 300) / 400.0f);
        block.records.append({20.0f + heat, 20.1f + heat * 0.8f, 20.0f + heat * 0.6f, 20.1f + heat * 0.5f});
    }
    for (qint64 written = 0; written < target; time = time.addSecs(1800)) {
        block.year = time.date().year();
        block.month = time.date().month();
        block.day = time.date().day();
        block.hour = time.time().hour();
        block.minute = time.time().minute();
        written += file.write(BinFileWriter::block(BinFileWriter::R1_6, block));
    }
    return path;
}

// `blocks` blocks of one sample, every one stamped 02:30 on the morning
// Berlin's clock goes back, with the same values.
QString repeatedBinFile(int blocks)
{
    // The block count is part of the name, so each size has its own file, and one left by an
    // earlier call is used again.
    const QString path = benchFolder().filePath(QStringLiteral("repeated%1.bin").arg(blocks));
    QFile file(path);
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return path;
    BinFileWriter::Block block;
    block.rate = 10.0f;
    block.extras = {3.6f, 12.1f, 3.0f, 18.5f, 40.0f};
    block.year = 2021;
    block.month = 10;
    block.day = 31;
    block.hour = 2;
    block.minute = 30;
    block.records.append({20.0f, 20.1f, 20.0f, 20.1f});
    const QByteArray bytes = BinFileWriter::block(BinFileWriter::R1_6, block);
    for (int k = 0; k < blocks; ++k)
        file.write(bytes);
    return path;
}

QString meterFile()
{
    // The benchmark library may call a benchmark function several times to settle its iteration
    // count, so the path is kept and the file written once.
    static QString path;
    if (!path.isEmpty())
        return path;
    path = benchFolder().filePath("meter.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QTextStream out(&file);
    out << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Bench tree\n#DATA_START_416\n"
        << "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),Battery Voltage (V),USB\n";
    const QDateTime start(QDate(2021, 1, 1), QTime(0, 0));
    for (int i = 0; i < 365 * 144; ++i) {
        const QDateTime t = start.addSecs(600LL * i);
        const double hour = t.time().hour() + t.time().minute() / 60.0;
        // Zero at 6:00, 12 at noon and zero again at 18:00; the negative half of the sine at night
        // is clamped. At 9:00 the sine is 0.707, so the row gets 8.485 in the inner column and
        // 6.788 in the outer.
        const double flow = std::max(0.0, std::sin((hour - 6.0) / 12.0 * M_PI)) * 12.0;
        out << t.date().day() << '/' << t.date().month() << '/' << t.date().year() << ','
            << t.date().dayOfYear() << ',' << t.time().hour() << ':' << t.time().minute() << ':'
            << t.time().second() << ',' << QString::number(flow * 0.8, 'f', 3) << ','
            << QString::number(flow, 'f', 3) << ",12.6," << (i % 2 ? "present" : "notpresent") << '\n';
    }
    return path;
}

template <typename T> qint64 heldBytes(const QVector<T>& v)
{
    return qint64(v.capacity()) * qint64(sizeof(T));
}

qint64 heldBytes(const DataContainer::Series& s)
{
    // The explicit template argument picks the template above for the outer vector, which holds
    // just the row objects; a plain heldBytes(s) would choose this overload again and recurse
    // without end. The rows' own buffers are added below.
    qint64 bytes = heldBytes<QVector<double>>(s);
    for (const QVector<double>& row : s)
        bytes += heldBytes(row);
    return bytes;
}

void load(benchmark::State& state, const QString& path, int kind)
{
    Settings settings;
    settings.dataFileName = path;
    settings.sensorKind = kind;
    DataContainer data;
    data.settings = &settings;
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        if (!data.load()) {
            state.SkipWithError(qPrintable(data.errorString));
            return;
        }
        benchmark::DoNotOptimize(data.dateTimesAll.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    const qint64 rawSamples = data.rawTemperaturesDateTimesAll.size();
    const qint64 samples = rawSamples > 0 ? rawSamples : data.dateTimesAll.size();
    const qint64 held =
        heldBytes(data.rawTemperaturesDateTimesAll) + heldBytes(data.rawTemperaturesSecondsTimeLineAll) +
        heldBytes(data.rawTemperaturesDownstreamAll) + heldBytes(data.rawTemperaturesUpstreamAll) +
        heldBytes(data.rawTemperaturesSampleCountsAll) + heldBytes(data.dateTimesAll) +
        heldBytes(data.secondsTimeLineAll) + heldBytes(data.additionalDataAll) +
        heldBytes(data.rawVelocitiesAll);
    // Memory the store keeps per raw sample (per row of a text file),
    // spare room of the vectors included.
    state.counters["samples"] = double(samples);
    state.counters["bytes_per_sample"] = double(held) / double(samples);
}

void BM_LoadRawTemperatures(benchmark::State& state)
{
    load(state, rawFile(), 2);
}
BENCHMARK(BM_LoadRawTemperatures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRepeatedBin(benchmark::State& state)
{
    // 02:30 on 31 October 2021 occurs twice in Berlin, so the zone object has to live until load()
    // is done.
    const LocalZone zone("Europe/Berlin");
    load(state, repeatedBinFile(int(state.range(0))), 2);
    state.SetComplexityN(state.range(0));
}
// Range() adds the powers of 4 between its ends, so the runs use 8000, 16384, 65536 and 128000
// blocks, and Complexity() fits a growth curve to their times from the counts given to
// SetComplexityN.
BENCHMARK(BM_LoadRepeatedBin)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(8000, 128000)
    ->Complexity();

void BM_LoadMeterYear(benchmark::State& state)
{
    load(state, meterFile(), 1);
}
BENCHMARK(BM_LoadMeterYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
