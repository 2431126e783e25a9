#include "DataContainer.h"
#include "Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// The flow rate, volumes and daily totals of one HFD position whose record
// runs back: either one sample a day over 40,000 days in reverse order, or
// 100 merged copies of a year of hourly samples, each a day later than the
// one before, so that every copy goes back over almost the whole year. The
// same 40,000 days in order are the measure the others are held to. Two
// records merged from many short files: one sample a day over 100,000 days,
// then 20,000 times back to the first day and a gap over all of them to the
// last (three hourly samples at each end, so the jump is a gap); and 200,000
// samples alternating between two dates 30 days apart, each jump forward
// crossing 30 midnights again.
struct RunningBack {
    Settings settings;
    DataContainer data;

    explicit RunningBack(int kind)
    {
        settings.sensorKind = SensorKind::Hfd;
        settings.numPositions = 1;
        settings.periods.setNumPositions(1);
        settings.fixedXylemRadius = 5;
        settings.sapWoodDepth = 1;
        settings.firstThermocoupleDepth = 0.5;
        settings.thermocoupleDistance = 1;
        data.settings = &settings;
        data.numPositions = 1;
        const QDateTime start(QDate(1900, 1, 1), QTime(12, 0));
        if (kind == 0) {
            for (int day = 40000 - 1; day >= 0; --day)
                add(start, qint64(day) * 86400);
        } else if (kind == 2) {
            for (int day = 0; day < 40000; ++day)
                add(start, qint64(day) * 86400);
        } else if (kind == 1) {
            for (int copy = 0; copy < 100; ++copy)
                for (int hour = 0; hour < 365 * 24; ++hour)
                    add(start, (qint64(copy) * 24 + hour) * 3600);
        } else if (kind == 3) {
            const int days = 100000;
            for (int day = 0; day < days; ++day)
                add(start, qint64(day) * 86400);
            for (int jump = 0; jump < 20000; ++jump)
                for (int day : {0, days - 1})
                    for (int hour = 0; hour < 3; ++hour)
                        add(start, qint64(day) * 86400 + hour * 3600);
        } else {
            for (int sample = 0; sample < 200000; ++sample)
                add(start, qint64(sample % 2) * 30 * 86400);
        }
        QVector<double> flux(data.m_dateTimes.size());
        for (int i = 0; i < flux.size(); ++i)
            flux[i] = 1.0 + std::sin(data.m_secondsTimeLine[i] / 86400.0 * 2 * M_PI);
        data.m_fluxDensity = {flux, flux};
    }

private:
    void add(const QDateTime& start, qint64 seconds)
    {
        data.m_dateTimes.append(start.addSecs(seconds));
        data.m_secondsTimeLine.append(double(seconds));
    }
};

} // namespace

static void BM_DailyTotalsRunningBack(benchmark::State& state)
{
    RunningBack record(int(state.range(0)));
    for (auto _ : state) {
        record.data.calculateFlowRate();
        benchmark::DoNotOptimize(record.data.flowRateDailyDates.size());
    }
    const char* labels[] = {"40,000 days in reverse", "100 overlapping copies of a year",
                            "40,000 days in order", "20,000 gaps over 100,000 days",
                            "200,000 samples between two dates 30 days apart"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_DailyTotalsRunningBack)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
