/*
 * Times calculateRawVelocities on a synthetic year of heat pulses, once per algorithm. PulseYear
 * fills the current-period series directly, so no file is read and no period is extracted. The
 * year is built once and shared by all runs, which change only settings.hrmAlgorithm before their
 * timed loop. Speed is reported as raw samples per second.
 */
#include "DataContainer.h"
#include "Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// A year of heat pulses, one every 30 minutes, 150 s records at 10 samples a
// second (about 26 million raw samples), as the current period of an HRM
// raw-temperature sensor. Each record is a pulse of the line-source shape.
struct PulseYear {
    Settings settings;
    // Holds a pointer to the settings member beside it, so a PulseYear must stay where it was
    // built and not be copied.
    DataContainer data;

    PulseYear()
    {
        const int pulses = 365 * 48, samples = 1500;
        settings.sensorKind = SensorKind::HrmRawTemperatures;
        settings.numPositions = 2;
        data.settings = &settings;
        data.numPositions = 2;
        QVector<double> down(samples), up(samples);
        for (int k = 0; k < samples; ++k) {
            // The pulse falls 30 s into the record: k = 300 gives t = 0. Dividing by 3600 turns a
            // speed per hour into one per second.
            const double t = k / 10.0 - 30.0, v = 15.0 / 3600.0, x = 0.6, d = 0.0025;
            // Up to and including k = 300 there is no heat yet; the test also avoids dividing by
            // zero at t = 0.
            const double common = t > 0 ? 3.0 / (4 * M_PI * d * t) : 0.0;
            // Flow carries heat towards this sensor and away from the upstream one. The logarithm
            // of the ratio of the two rises is v * x / d, here 15 / 3600 * 0.6 / 0.0025 = 1, at
            // every t after the pulse.
            down[k] = 20.0 + (t > 0 ? common * std::exp(-(x - v * t) * (x - v * t) / (4 * d * t)) : 0.0);
            up[k] = 20.0 + (t > 0 ? common * std::exp(-(x + v * t) * (x + v * t) / (4 * d * t)) : 0.0);
        }
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
        data.m_rawTemperaturesDownstream = DataContainer::Series(2);
        data.m_rawTemperaturesUpstream = DataContainer::Series(2);
        for (int p = 0; p < 2; ++p) {
            data.m_rawTemperaturesDownstream[p].reserve(pulses * samples);
            data.m_rawTemperaturesUpstream[p].reserve(pulses * samples);
        }
        data.m_rawTemperaturesDateTimes.reserve(pulses * samples);
        for (int m = 0; m < pulses; ++m) {
            // The product passes the range of int from m = 1194 on, so it is computed in 64 bits.
            const qint64 pulseMs = start.toMSecsSinceEpoch() + qint64(m) * 1800000;
            data.m_dateTimes.append(QDateTime::fromMSecsSinceEpoch(pulseMs, Qt::UTC));
            // One count and one date are stored per pulse, against 1500 entries in each raw
            // series; the counts tell where one record ends and the next begins in those flat
            // series.
            data.rawTemperaturesSampleCounts.append(samples);
            for (int k = 0; k < samples; ++k)
                data.m_rawTemperaturesDateTimes.append(
                    QDateTime::fromMSecsSinceEpoch(pulseMs + k * 100, Qt::UTC));
            for (int p = 0; p < 2; ++p) {
                data.m_rawTemperaturesDownstream[p] += down;
                data.m_rawTemperaturesUpstream[p] += up;
            }
        }
    }
};

PulseYear& year()
{
    // Built on the first call, which the benchmark makes before its timed loop.
    static PulseYear instance;
    return instance;
}

} // namespace

// The raw-velocity stage over the year, per algorithm (0 HRM, 1 HRMX, 2 MAXMAX,
// 3 CHPM, 4 TMAX, 5 HRMold).
static void BM_RawVelocitiesYear(benchmark::State& state)
{
    PulseYear& y = year();
    y.settings.hrmAlgorithm = int(state.range(0));
    for (auto _ : state) {
        y.data.calculateRawVelocities();
        benchmark::DoNotOptimize(y.data.m_rawVelocities[0].data());
    }
    // An item is one sampling time, although four temperatures belong to it.
    state.SetItemsProcessed(int64_t(state.iterations()) * y.data.m_rawTemperaturesDateTimes.size());
}
BENCHMARK(BM_RawVelocitiesYear)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
