#include "../tests/support/SensorFixture.h"
#include "CentralWidget.h"
#include "KValuesView.h"
#include "Plot.h"
#include "PlotMoveableMarker.h"
#include "PlotWidget.h"
#include "Recalculation.h"
#include "Visualize.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <qwt_scale_div.h>

namespace
{

// An HFD sensor of eight positions with a year of ten-minute data and
// K-values from a one-day moving window, its K-values page on screen with a
// regression K-value, and the main window's recalculation wired to the
// central widget as the program wires it.
struct CalibratedYear {
    Visualize visualize;
    CentralWidget central{nullptr, &visualize, nullptr, nullptr};
    SensorFixture sensor{0, 8, 365, 600};
    Recalculation recalculation;

    CalibratedYear()
    {
        Period* period = sensor.settings.periods.current();
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        sensor.settings.kValueDay = period->beginDateTime.date().addDays(180);
        sensor.settings.kValuePosition = 3;
        sensor.settings.currentKValueObject()->type = KValueType::FromRegression;
        QObject::connect(&central, &CentralWidget::recalculateFromKValues, &central,
                         [this] { recalculation.fromKValues(&sensor.settings, &sensor.data); });
        central.resize(1200, 750);
        central.show();
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        for (QPushButton* b : central.findChildren<QPushButton*>())
            if (b->text() == "K-values")
                b->click();
        QCoreApplication::processEvents();
    }
};

CalibratedYear* year = nullptr;

// Letting go of a regression marker after a drag: the last move refits the
// window, the release reruns the chain from the K-values to the flow rate
// and the views that show K-values in use are redrawn where shown.
void BM_KValueMarkerRelease(benchmark::State& state)
{
    KValuesView* view = year->central.kValuesView;
    PlotMoveableMarker* left = view->kValuesRegressionLeftMarker;
    const QwtScaleDiv& axis = view->kValuesPlotWidget->plot->axisScaleDiv(QwtPlot::xBottom);
    double share = 0.1;
    for (auto _ : state) {
        share = share > 0.4 ? 0.1 : share + 0.05;
        left->setXValue(axis.lowerBound() + share * axis.range());
        emit left->moved();
        emit left->released();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
BENCHMARK(BM_KValueMarkerRelease)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, year);
}
