/*
 * Measures how fast two CSV exports write a year of one sensor's data to disk. HfdYear fills the
 * signals and results with made-up values, so no calculation runs. Each benchmark builds its
 * export on such a year and passes it to writeExport, which knows it only as a CsvExport and
 * reports bytes per second.
 */
#include "CalculationsReport.h"
#include "DataContainer.h"
#include "GenericSignalsExport.h"
#include "Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// A year of 10-minute data of an eight-position HFD sensor, with its signals
// and the results the calculations report writes.
struct HfdYear {
    Settings settings;
    DataContainer data;

    HfdYear()
    {
        const int positions = 8, samples = 365 * 144;
        settings.sensorKind = SensorKind::Hfd;
        settings.sensorName = "HFD8-100";
        settings.numPositions = positions;
        data.settings = &settings;
        data.numPositions = positions;
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
        data.m_symmetricDegrees = DataContainer::Series(positions);
        data.m_asymmetricDegrees = DataContainer::Series(positions);
        // Flux density gets one row more than there are positions and flow rate seven more: 9 and
        // 15 rows for eight positions.
        data.m_fluxDensity = DataContainer::Series(positions + 1);
        data.m_flowRate = DataContainer::Series(positions + 7);
        for (int i = 0; i < samples; ++i) {
            data.m_dateTimes.append(start.addSecs(qint64(i) * 600));
            // A day is 144 samples. The curve is zero until 06:00 (sample 36), peaks at 1 at noon
            // (sample 72) and is back to zero at 18:00; max() cuts off the negative night half.
            const double flow = std::max(0.0, std::sin((i % 144) / 144.0 * 2 * M_PI - M_PI / 2));
            for (int p = 0; p < positions; ++p) {
                // At noon the first position has about 0.8 - 0.3 = 0.5 here and 0.5 * 3 - 0.2 =
                // 1.3 as its symmetric value.
                const double a = 0.8 + 0.1 * p - 0.3 * flow + 0.002 * std::sin(i * 1.7 + p);
                data.m_asymmetricDegrees[p].append(a);
                data.m_symmetricDegrees[p].append(a * (1.0 + 2.0 * flow) - 0.2);
            }
            // The small drift with i keeps the night rows from being all zeros and makes one day
            // differ from the next.
            for (QVector<double>& row : data.m_fluxDensity)
                row.append(flow * 12.345678901 + i * 1e-6);
            for (QVector<double>& row : data.m_flowRate)
                row.append(flow * 345.678901234 + i * 1e-3);
        }
    }
};

// Writes one export to a file; the bytes written per second are the speed.
void writeExport(benchmark::State& state, CsvExport& csv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) || !csv.write(&file))
            state.SkipWithError("cannot write");
        file.close();
        // Read after close(), when buffered bytes have reached the file. Truncate makes the size
        // that of this pass alone, so the sum needs no multiplying by the iterations.
        bytes += QFileInfo(path).size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_ExportSignals(benchmark::State& state)
{
    // Static, so repeated calls by the library reuse the year instead of filling it again.
    static HfdYear year;
    GenericSignalsExport csv(&year.settings, &year.data);
    writeExport(state, csv);
}
BENCHMARK(BM_ExportSignals)->Unit(benchmark::kMillisecond);

void BM_ExportCalculationsReport(benchmark::State& state)
{
    // A second year, separate from the one in BM_ExportSignals, so neither benchmark depends on
    // the other having run.
    static HfdYear year;
    CalculationsReport csv(&year.settings, &year.data);
    writeExport(state, csv);
}
BENCHMARK(BM_ExportCalculationsReport)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
