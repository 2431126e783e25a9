#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotZoomer.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

// Four curves of a million samples each, one sample a second: the size of
// a year of ten-minute data from a dozen sensors, and more.
struct BigPlot {
    Plot plot;
    static constexpr int samples = 1000000;

    BigPlot()
    {
        plot.resize(1200, 700);
        QRandomGenerator random(7);
        QVector<double> x(samples);
        for (int i = 0; i < samples; ++i)
            x[i] = i;
        const QColor colours[] = {Qt::blue, Qt::darkGreen, Qt::red, Qt::magenta};
        for (int c = 0; c < 4; ++c) {
            QVector<double> y(samples);
            for (int i = 0; i < samples; ++i)
                y[i] = 10 * c + 5 * std::sin(i / 43200.0 * M_PI) + random.generateDouble();
            auto* curve = new PlotCurve(QString("Position %1").arg(c + 1));
            curve->setPen(QPen(colours[c], 2));
            curve->setData(new PlotData(x, y, 0.5));
            curve->attach(&plot);
        }
        plot.show();
        plot.replot();
        QCoreApplication::processEvents();
        plot.zoomerBottomLeft->setZoomBase(true);
    }

    // Replot and let the canvas paint what the replot asked for.
    void paint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

BigPlot* big = nullptr;

// The raw temperatures of a heat-ratio sensor over a year: two probes of
// 26 million samples each (one every 1.2 seconds), a daily swing, a heat
// pulse every ten minutes rising and fading in the record, and noise.
struct RawYear {
    Plot plot;
    static constexpr int samples = 26000000;
    static constexpr double year = 365 * 86400.0;

    RawYear()
    {
        plot.resize(1200, 700);
        QRandomGenerator random(11);
        QVector<double> x(samples);
        for (int i = 0; i < samples; ++i)
            x[i] = i * (year / samples);
        const QColor colours[] = {Qt::blue, Qt::red};
        for (int probe = 0; probe < 2; ++probe) {
            QVector<double> y(samples);
            for (int i = 0; i < samples; ++i) {
                const double t = x[i];
                const double sincePulse = std::fmod(t, 600.0) - 60;
                const double pulse = sincePulse > 0 ? (1.5 - 0.4 * probe) * std::exp(-sincePulse / 120) *
                                                          (1 - std::exp(-sincePulse / 10))
                                                    : 0;
                y[i] = 15 + 8 * std::sin(t / 86400 * 2 * M_PI) + 5 * std::sin(t / year * 2 * M_PI) + pulse +
                       0.02 * random.generateDouble();
            }
            auto* curve = new PlotCurve(QString("Probe %1").arg(probe + 1));
            curve->setPen(QPen(colours[probe], 2));
            curve->setData(new PlotData(x, y, 0.5));
            curve->attach(&plot);
        }
        plot.show();
        plot.replot();
        QCoreApplication::processEvents();
        plot.zoomerBottomLeft->setZoomBase(true);
    }

    void paint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

// A rubber-band zoom to a tenth of the data somewhere in the series: cut,
// decimate and draw the four curves.
void BM_ReplotAfterZoom(benchmark::State& state)
{
    PlotZoomer* zoomer = big->plot.zoomerBottomLeft;
    int step = 0;
    for (auto _ : state) {
        const double left = (step++ % 9) * 90000.0;
        zoomer->zoom(QRectF(left, 0, 100000, 40));
        big->paint();
        state.PauseTiming();
        zoomer->zoom(0);
        big->paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplotAfterZoom)->Unit(benchmark::kMillisecond);

// Back to the whole series: every sample of the four curves passes the
// decimation once.
void BM_ReplotFullRange(benchmark::State& state)
{
    PlotZoomer* zoomer = big->plot.zoomerBottomLeft;
    for (auto _ : state) {
        state.PauseTiming();
        zoomer->zoom(QRectF(200000, 0, 100000, 40));
        big->paint();
        state.ResumeTiming();
        zoomer->zoom(0);
        big->paint();
    }
}
BENCHMARK(BM_ReplotFullRange)->Unit(benchmark::kMillisecond);

// A year of raw heat pulses: zoom to a week somewhere in the year, then back
// to the whole year, one replot an iteration.
void BM_ReplotRawYear(benchmark::State& state)
{
    // Made on first use, so that the other benchmarks run without its 600 MB,
    // and kept to the end (a plot cannot outlive the application).
    static RawYear* raw = new RawYear;
    PlotZoomer* zoomer = raw->plot.zoomerBottomLeft;
    int step = 0;
    for (auto _ : state) {
        if (step % 2 == 0)
            zoomer->zoom(QRectF((step / 2 % 50) * 7 * 86400.0, 0, 7 * 86400.0, 40));
        else
            zoomer->zoom(0);
        ++step;
        raw->paint();
    }
}
BENCHMARK(BM_ReplotRawYear)->Unit(benchmark::kMillisecond);

// The decimation alone, full range of one curve.
void BM_FilterMillion(benchmark::State& state)
{
    QVector<double> x(BigPlot::samples), y(BigPlot::samples);
    for (int i = 0; i < BigPlot::samples; ++i) {
        x[i] = i;
        y[i] = std::sin(i * 0.001);
    }
    PlotData data(x, y, 0.5);
    for (auto _ : state) {
        data.filter(0, BigPlot::samples, 1200);
        benchmark::DoNotOptimize(data.size());
    }
}
BENCHMARK(BM_FilterMillion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, big);
}
