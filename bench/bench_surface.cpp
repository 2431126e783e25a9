#include "../tests/support/SensorFixture.h"
#include "SurfaceView.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// An HFD sensor of eight positions with a year of ten-minute data and the
// flux density surface of a central widget 1200 pixels wide. On a display
// with GL (QT_QPA_PLATFORM=xcb) the surface is shown and the build includes
// the library's work; offscreen it is the point grid and scales only.
struct YearSurface {
    SensorFixture sensor{0, 8, 365, 600};
    SurfaceView surface{SurfaceView::FluxDensity};

    YearSurface()
    {
        surface.resize(1200, 700);
        if (surface.canDraw())
            surface.show();
        surface.setSettingsAndData(&sensor.settings, &sensor.data);
        QCoreApplication::processEvents();
    }
};

YearSurface* year = nullptr;

void BM_BuildSurface(benchmark::State& state)
{
    double base[3];
    for (auto _ : state) {
        year->surface.rebuild(1200, nullptr, base);
        benchmark::DoNotOptimize(base);
    }
    state.SetLabel(year->surface.canDraw() ? "with GL" : "without GL");
}
BENCHMARK(BM_BuildSurface)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, year);
}
