#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "MemorySensor.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotWidget.h"
#include "Progress.h"
#include "Settings.h"
#include "SilentProgress.h"
#include "Visualize.h"
#include "VisualizeCurveAssembly.h"
#include "VisualizeGraph.h"
#include "VisualizePage.h"
#include "WidgetBenchMain.h"

#include <QTabWidget>
#include <QTimeZone>

#include <cmath>

// Assembling a Visualise graph: every curve's series fetched from the data
// files, placed on the graph's time axis and run through the graph's filters;
// and drawing it on the Visualise page, from the request to the replot.

namespace
{

const int Samples = 365 * 144;
const int Curves = 20;
const QString FileName = "/bench/visualise.csv";

// One HFD sensor per curve, each with a year of 10-minute temperature differences.
void addSensors()
{
    if (!Files::instance()->add(FileName)->sensorNames.isEmpty())
        return;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int s = 0; s < Curves; ++s)
        addMemorySensor(FileName, QString("S%1").arg(s + 1), start, Samples, 600, 0.0,
                        [s](int r, int i) { return 0.1 * r + s + (i % 144) * 1e-3; });
}

// A graph of one curve per sensor, with daily sums of half the curves and
// hourly averages of the other half over the whole year.
void fillGraph(VisualizeGraph& graph)
{
    QList<int> ids;
    for (int s = 0; s < Curves; ++s)
        ids << graph
                   .addCurve(
                       {FileName, QString("S%1").arg(s + 1), "Temperature difference", "Symmetric", "1.5 cm"})
                   ->id;
    VisualizeDataFilter* sum = graph.addDataFilter();
    sum->type = VisualizeDataFilterType::Sum;
    sum->curveIds = ids.mid(0, Curves / 2);
    VisualizeDataFilter* average = graph.addDataFilter();
    average->type = VisualizeDataFilterType::Average;
    average->averageTimeWindowUnit = WindowUnit::Hour;
    average->curveIds = ids.mid(Curves / 2);
    for (VisualizeDataFilter* filter : {sum, average}) {
        filter->beginDateTime = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        filter->endDateTime = QDateTime(QDate(2021, 1, 1), QTime(0, 0));
    }
}

struct Fixture {
    Fixture() { addSensors(); }
};
Fixture* shared = nullptr;

void BM_VisualiseAssemble(benchmark::State& state)
{
    VisualizeGraph graph("Year");
    fillGraph(graph);
    VisualizeCurveSeries series;
    QDateTime origin;
    double offset = 0;
    if (!VisualizeCurveAssembly::assemble(&graph, graph.curveWithIndex(0), &origin, &offset, &series)) {
        state.SkipWithError("the path names no series");
        return;
    }
    for (auto _ : state) {
        for (VisualizeGraphCurve& curve : graph.curves) {
            VisualizeGraphCurve* root = VisualizeCurveAssembly::root(&graph, &curve);
            benchmark::DoNotOptimize(
                VisualizeCurveAssembly::assemble(&graph, root, &origin, &offset, &series));
        }
    }
}
BENCHMARK(BM_VisualiseAssemble)->Unit(benchmark::kMillisecond);

// The whole drawing of that graph on a shown page: every series fetched,
// filtered and handed to its curve, styles and axes applied, and the plot
// painted once.
void BM_VisualiseDraw(benchmark::State& state)
{
    Visualize visualize;
    visualize.addGraph("Year");
    fillGraph(*visualize.graph("Year"));
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* hint = new QWidget(&window);
    VisualizePage page(&window, &visualize, tabs, hint);
    page.visualizeGraphAdded("Year");
    window.resize(1400, 800);
    tabs->resize(1400, 800);
    window.show();
    PlotWidget* plotWidget = page.plotWidget("Year");
    page.visualizeGraphUpdate("Year");
    for (auto _ : state) {
        page.visualizeGraphUpdate("Year");
        plotWidget->repaint();
    }
    qint64 samples = 0;
    for (const VisualizeGraphCurve& curve : visualize.graph("Year")->curves)
        if (curve.plotCurve)
            samples += static_cast<const PlotData*>(curve.plotCurve->data())->xDataUnfiltered().size();
    if (samples == 0)
        state.SkipWithError("no curve holds samples");
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_VisualiseDraw)->Unit(benchmark::kMillisecond);

double dailyValue(int i)
{
    return 20 + 5 * std::sin(i * 2 * M_PI / 144) + (i % 7) * 0.1;
}

// A 365-day moving average over a series, run again and again.
void runMovingAverageYear(benchmark::State& state, const QVector<QDateTime>& dateTimes,
                          const QVector<double>& seconds, const QVector<double>& values)
{
    VisualizeDataFilter filter;
    filter.type = VisualizeDataFilterType::MovingAverage;
    filter.movingAverageTimeWindowSize = 365;
    filter.movingAverageTimeWindowUnit = WindowUnit::Day;
    for (auto _ : state) {
        QVector<QDateTime> t = dateTimes;
        QVector<double> x = seconds, y = values;
        filter.apply(&t, &x, &y, TimeLineClock());
        benchmark::DoNotOptimize(y.constData());
    }
    state.counters["samples"] = double(seconds.size());
}

// A 365-day moving average over a year of ten-minute samples: every window
// holds most of the year.
void BM_VisualiseMovingAverageYear(benchmark::State& state)
{
    QVector<QDateTime> dateTimes;
    QVector<double> seconds, values;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < Samples; ++i) {
        dateTimes << start.addSecs(600 * i);
        seconds << 600.0 * i;
        values << dailyValue(i);
    }
    runMovingAverageYear(state, dateTimes, seconds, values);
}
BENCHMARK(BM_VisualiseMovingAverageYear)->Unit(benchmark::kMillisecond);

// The same over a year of a logger on local time in Brussels, which reads
// every ten minutes of its clock: its spring readings from 02:00 to 02:50 are
// taken an hour forward and its autumn hour, written twice, at its first
// pass, so the series runs back an hour at both clock changes.
void BM_VisualiseMovingAverageLocalYear(benchmark::State& state)
{
    const QTimeZone brussels("Europe/Brussels");
    QVector<QDateTime> dateTimes;
    QVector<double> seconds, values;
    const QDateTime start(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime autumn(QDate(2021, 10, 31), QTime(2, 0), Qt::UTC);
    QVector<QDateTime> clock;
    for (int i = 0; i < Samples; ++i) {
        clock << start.addSecs(600 * i);
        if (clock.last() == autumn.addSecs(3000))
            for (int k = 0; k < 6; ++k)
                clock << autumn.addSecs(600 * k);
    }
    for (int i = 0; i < clock.size(); ++i) {
        // The offset in force two hours (the largest offset) before the
        // reading taken as UTC: the offset before a change for the readings
        // of the hour that the change moves, the right one for all others.
        const qint64 at = clock[i].toSecsSinceEpoch() - brussels.offsetFromUtc(clock[i].addSecs(-7200));
        dateTimes << QDateTime::fromSecsSinceEpoch(at, brussels);
        seconds << double(at - start.toSecsSinceEpoch());
        values << dailyValue(i);
    }
    int stepsBack = 0;
    for (int i = 1; i < seconds.size(); ++i)
        stepsBack += seconds[i] < seconds[i - 1];
    if (stepsBack != 2) {
        state.SkipWithError("the series does not run back at both clock changes");
        return;
    }
    runMovingAverageYear(state, dateTimes, seconds, values);
}
BENCHMARK(BM_VisualiseMovingAverageLocalYear)->Unit(benchmark::kMillisecond);

// A 365-day moving average over seven months of ten-minute rows of another
// logger's text file whose values include 1e308 now and then (a damaged or
// hand-made file), whose sums overflow a double: in time order (0) and with
// the clock set back an hour halfway (1).
void BM_VisualiseMovingAverageHugeValues(benchmark::State& state)
{
    const int rows = 213 * 144;
    const bool setBack = state.range(0) == 1;
    QVector<QDateTime> dateTimes;
    QVector<double> seconds, values;
    const QDateTime start(QDate(2021, 4, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < rows; ++i) {
        const double at = 600.0 * i - (setBack && i >= rows / 2 ? 3600 : 0);
        dateTimes << start.addSecs(qint64(at));
        seconds << at;
        values << (i % 1500 == 7 ? 1e308 : dailyValue(i));
    }
    runMovingAverageYear(state, dateTimes, seconds, values);
}
BENCHMARK(BM_VisualiseMovingAverageHugeValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Progress::setFactory([]() -> Progress* { return new SilentProgress; });
    return runWidgetBenchmarks(argc, argv, shared);
}
