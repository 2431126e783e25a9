#include "DataContainer.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// A year of 10-minute HFD data at three positions with a daily sap-flow cycle,
// and ten data filters over both signal sets.
struct HfdYear {
    Settings settings;
    DataContainer data;

    explicit HfdYear(int windowSize)
    {
        const int positions = 3, samples = 365 * 144;
        settings.sensorKind = SensorKind::Hfd;
        settings.numPositions = positions;
        settings.periods.setNumPositions(positions);
        data.settings = &settings;
        data.numPositions = positions;
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
        data.symmetricDegreesAll = DataContainer::Series(positions);
        data.asymmetricDegreesAll = DataContainer::Series(positions);
        for (int i = 0; i < samples; ++i) {
            const QDateTime t = start.addSecs(qint64(i) * 600);
            data.dateTimesAll.append(t);
            data.secondsTimeLineAll.append(i * 600.0);
            if (data.datesAll.isEmpty() || data.datesAll.last() != t.date())
                data.datesAll.append(t.date());
            const double flow = std::max(0.0, std::sin((i % 144) / 144.0 * 2 * M_PI - M_PI / 2));
            for (int p = 0; p < positions; ++p) {
                // A little measurement noise, as a logger gives, so that no two
                // ratios are equal by construction.
                const double noise = 0.002 * std::sin(i * 1.7 + p) * std::cos(i * 0.31);
                const double a = 0.8 + 0.1 * p - 0.3 * flow + noise;
                data.asymmetricDegreesAll[p].append(a);
                data.symmetricDegreesAll[p].append(a * (1.0 + 2.0 * flow) - 0.2 - noise);
            }
        }
        Period* period = settings.periods.add(data.dateTimesAll.first(), data.dateTimesAll.last());
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        period->setKValuesWindowSize(windowSize);
        for (int f = 0; f < 10; ++f) {
            const QDateTime b = start.addDays(f * 30), e = b.addDays(5);
            DataFilter* filter;
            switch (f % 4) {
            case 0: {
                auto* remove = new DataFilterRemoveData(b, e, DataFilterRemoveData::AboveOrEqual);
                remove->aboveValue = 2.0;
                filter = remove;
                break;
            }
            case 1: {
                auto* interpolate =
                    new DataFilterTimeInterpolate(b, e, DataFilterTimeInterpolate::BelowOrEqual);
                interpolate->belowValue = 0.55;
                interpolate->positionIndices = {0, 1, 2};
                filter = interpolate;
                break;
            }
            case 2: {
                auto* transform = new DataFilterLinearTransform(b, e);
                transform->positionIndices = {1};
                transform->multiplier = 1.01;
                filter = transform;
                break;
            }
            default: {
                auto* position = new DataFilterPositionInterpolate(b, e);
                position->positionIndex = 1;
                filter = position;
            }
            }
            (f % 2 ? settings.dataFiltersAsymmetric : settings.dataFilters).append(filter);
        }
    }
};

} // namespace

// The whole HFD chain of one sensor: period, filters, K-values of every day,
// K-corrected signals, flux density, flow rate and daily totals; the argument
// is the K-value window in days (1 is the program's default).
static void BM_HfdChainYear(benchmark::State& state)
{
    HfdYear year(int(state.range(0)));
    for (auto _ : state) {
        year.data.extractCurrentPeriod();
        year.data.calculateKValues();
        year.data.calculateSMinusAPlusK_AMinusK();
        year.data.calculateFluxDensity();
        year.data.calculateFlowRate();
        benchmark::DoNotOptimize(year.data.m_flowRateDaily.data());
    }
}
BENCHMARK(BM_HfdChainYear)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The stages of the chain one at a time, on the same year with one-day
// windows, to show where the time goes.
static void BM_HfdStageYear(benchmark::State& state)
{
    HfdYear year(1);
    DataContainer& data = year.data;
    data.extractCurrentPeriod();
    data.calculateKValues();
    data.calculateSMinusAPlusK_AMinusK();
    data.calculateFluxDensity();
    const int stage = int(state.range(0));
    for (auto _ : state) {
        switch (stage) {
        case 0:
            data.extractCurrentPeriod();
            break;
        case 1:
            data.calculateKValues();
            break;
        case 2:
            data.calculateSMinusAPlusK_AMinusK();
            break;
        case 3:
            data.calculateFluxDensity();
            break;
        default:
            data.calculateFlowRate();
        }
        benchmark::ClobberMemory();
    }
    const char* names[] = {"period and filters", "K-values", "K-corrected signals", "flux density",
                           "flow rate and daily totals"};
    state.SetLabel(names[std::min(stage, 4)]);
}
BENCHMARK(BM_HfdStageYear)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
