#include "../tests/support/SensorFixture.h"
#include "CentralWidget.h"
#include "Visualize.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace
{

// An HFD sensor of eight positions with a year of ten-minute data, its chain
// current, in a central widget of a usual screen size.
struct YearSensor {
    Visualize visualize;
    CentralWidget central{nullptr, &visualize, nullptr, nullptr};
    SensorFixture sensor{0, 8, 365, 600};

    YearSensor()
    {
        central.resize(1200, 750);
        central.show();
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        QCoreApplication::processEvents();
    }
    QPushButton* button(const QString& text)
    {
        for (QPushButton* b : central.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
};

YearSensor* year = nullptr;

// Pressing a module button whose page a change marked for drawing: the page
// draws its graphs and the screen shows them. Argument: the page (1 Signals,
// 4 Flux density, 5 Flow rate).
void BM_DrawModulePage(benchmark::State& state)
{
    const int page = int(state.range(0));
    const QString text = page == 1 ? "Signals" : page == 4 ? "Flux density" : "Flow rate";
    QPushButton* pressed = year->button(text);
    QPushButton* other = year->button(page == 1 ? "Flow rate" : "Signals");
    for (auto _ : state) {
        state.PauseTiming();
        other->click();
        QCoreApplication::processEvents();
        year->central.preferencesUnitsChanged();
        state.ResumeTiming();
        pressed->click();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_DrawModulePage)->Arg(1)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, year);
}
