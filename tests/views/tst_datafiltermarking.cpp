#include "CalculationsView.h"
#include "CentralWidget.h"
#include "DataFilterDialog.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "SignalsDataFilterMarking.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "ViewChecks.h"
#include "Visualize.h"

#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace
{
// The sample at 10:00 of the first day and the one at 11:30, 10 minutes apart.
const int First = 60;
const int Last = 69;

// A sensor of the given kind on the Signals page of a central widget.
struct Bench {
    explicit Bench(int kind, bool symmetric = true) : sensor(kind, 3)
    {
        sensor.settings.symmetric = symmetric;
        central.resize(1000, 600);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setCurrentModule("rawSignals");
    }
    Plot* plot() const { return central.signalsView->shownPlotWidget()->plot; }
    // Marks [x1, x2] on the shown graph as a drag of the select tool ends.
    void mark(double x1, double x2)
    {
        PlotSelector* selector = plot()->selector;
        selector->area->setXInterval(x1, x2);
        selector->area->setVisible(true);
        emit static_cast<QwtPicker*>(selector)->selected(QPolygon());
    }
    // Marks the span from sample `first` to sample `last`.
    void markSamples(int first, int last)
    {
        const QVector<double> x = sensor.settings.sensorKind == SensorKind::HrmRawTemperatures
                                      ? sensor.data.rawTemperaturesSecondsTimeLine()
                                      : sensor.data.secondsTimeLine();
        mark(x.at(first), x.at(last));
    }
    QList<PlotArea*> shadings() const
    {
        QList<PlotArea*> areas;
        for (QwtPlotItem* item : plot()->itemList(1001))
            if (item != plot()->selector->area)
                areas << static_cast<PlotArea*>(item);
        return areas;
    }
    Visualize visualize;
    SensorFixture sensor;
    CentralWidget central{nullptr, &visualize, nullptr, nullptr};
};

void removeAll(DataFilterDialog* dialog)
{
    dialog->m_removeDataRadioButton->click();
    dialog->m_removeDataAllRadioButton->click();
    dialog->accept();
}
} // namespace

// Marking a span on the signals graph makes a data filter of the current
// sensor through the dialog, extracts the period again and redraws; the
// filter selected in the Context window is shaded on the graph.
class TestDataFilterMarking : public QObject
{
    Q_OBJECT

private slots:
    void markingCreatesAFilterAndRedraws_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("symmetric");
        QTest::newRow("HFD asymmetric") << 0 << false;
        QTest::newRow("HRM velocities") << 1 << true;
        QTest::newRow("HRM raw temperatures upstream") << 2 << false;
        QTest::newRow("Dynagage") << 3 << true;
        QTest::newRow("TDP") << 4 << true;
    }
    void markingCreatesAFilterAndRedraws()
    {
        QFETCH(int, kind);
        QFETCH(bool, symmetric);
        Bench bench(kind, symmetric);
        const bool raw = kind == SensorKind::HrmRawTemperatures;
        const int before = raw ? bench.sensor.data.rawTemperaturesDateTimes().size() : bench.sensor.samples();
        bench.central.calculationsView->dirty = false;
        SignalRecorder recorder(&bench.central);
        onModal<DataFilterDialog>(removeAll);
        // Raw temperatures: two samples per measurement.
        bench.markSamples(raw ? 2 * First : First, raw ? 2 * Last : Last);

        Settings& settings = bench.sensor.settings;
        const bool twoSets = kind == 0 || kind == 2;
        QList<DataFilter*>& shown =
            twoSets && !symmetric ? settings.dataFiltersAsymmetric : settings.dataFilters;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(settings.dataFiltersAsymmetric.size() + settings.dataFilters.size(), twoSets ? 2 : 1);
        QCOMPARE(shown.first()->beginDateTime, bench.sensor.data.dateTimesAll.at(First));
        QCOMPARE(recorder.names, (QStringList{"updateContextSignalsGui", "saveRequired"}));
        QVERIFY(bench.sensor.data.recalculationRequired);
        QCOMPARE(bench.central.calculationsView->dirty, kind == SensorKind::Dynagage);
        QCOMPARE(bench.sensor.samples(), bench.sensor.data.dateTimesAll.size() - (Last - First + 1));
        // The graph shows the filtered period, the TDP dTmax computed again
        // from it, and breaks where 10:00 to 11:30 were taken out.
        const int after = raw ? bench.sensor.data.rawTemperaturesDateTimes().size() : bench.sensor.samples();
        QVERIFY(after < before);
        for (PlotCurve* curve : ViewChecks::curves(bench.plot())) {
            const QVector<double>& y = static_cast<PlotData*>(curve->data())->yDataUnfiltered();
            QCOMPARE(y.size() -
                         int(std::count_if(y.cbegin(), y.cend(), [](double v) { return std::isnan(v); })),
                     after);
            QCOMPARE(y.size(), after + 1);
        }
        QVERIFY(!bench.plot()->selector->area->isVisible());
    }

    // The span is the marked one, each end in the second of the clock it
    // falls in, as the project keeps it; cancelling changes nothing.
    void spanAndCancel()
    {
        Bench bench(0);
        const double x0 = bench.plot()->tracker->offset;
        const QDateTime t0 = bench.plot()->tracker->dateTimeOrigin;
        QDateTime begin, end;
        onModal<DataFilterDialog>([&](DataFilterDialog* dialog) {
            begin = dialog->beginDateTime();
            end = dialog->endDateTime();
            dialog->reject();
        });
        const QList<PlotCurve*> drawn = ViewChecks::curves(bench.plot());
        SignalRecorder recorder(&bench.central);
        bench.mark(x0 + 3600.75, x0 + 90.25);
        QCOMPARE(begin, t0.addSecs(90));
        QCOMPARE(end, t0.addSecs(3600));
        QVERIFY(bench.sensor.settings.dataFilters.isEmpty());
        QVERIFY(bench.sensor.settings.dataFiltersAsymmetric.isEmpty());
        QVERIFY(recorder.names.isEmpty());
        QVERIFY(!bench.sensor.data.recalculationRequired);
        QCOMPARE(ViewChecks::curves(bench.plot()), drawn);
        QVERIFY(!bench.plot()->selector->area->isVisible());
    }

    // A sensor without samples in its period: a selection there opens no
    // dialog, even where an earlier drawing left its time axis.
    void nothingDrawnNoDialog()
    {
        Bench bench(0);
        bench.sensor.setTimes({});
        bench.central.updateSignalsGuiRequired();
        bool opened = false;
        onModal<DataFilterDialog>(
            [&](DataFilterDialog* dialog) {
                opened = true;
                dialog->reject();
            },
            20);
        bench.mark(10, 20);
        QTest::qWait(300);
        QVERIFY(!opened);
        QVERIFY(bench.sensor.settings.dataFilters.isEmpty());
        QVERIFY(!bench.plot()->selector->area->isVisible());
    }

    // The filter at the stored row is shaded over its span; a row past the
    // list (the rows are not saved with a project) shades nothing.
    void shadingTheStoredRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shaded");
        QTest::newRow("HFD second filter") << 0 << 1 << true;
        QTest::newRow("raw temperatures first filter") << 2 << 0 << true;
        QTest::newRow("row past the list") << 0 << 2 << false;
        QTest::newRow("negative row") << 4 << -1 << false;
    }
    void shadingTheStoredRow()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(bool, shaded);
        Bench bench(kind);
        const QVector<QDateTime> times = kind == SensorKind::HrmRawTemperatures
                                             ? bench.sensor.data.rawTemperaturesDateTimes()
                                             : bench.sensor.data.dateTimes();
        const QVector<double> x = kind == SensorKind::HrmRawTemperatures
                                      ? bench.sensor.data.rawTemperaturesSecondsTimeLine()
                                      : bench.sensor.data.secondsTimeLine();
        QList<DataFilter*>& list = bench.sensor.settings.dataFilters;
        list << new DataFilterTimeInterpolate(times.at(1), times.at(5), DataFilterTimeInterpolate::All)
             << new DataFilterRemoveData(times.at(10), times.at(20), DataFilterRemoveData::All);
        bench.sensor.settings.currentDataFilterRow = row;
        bench.central.signalsDataFilterShowRegion();
        bench.central.signalsDataFilterShowRegion();
        QCOMPARE(bench.shadings().size(), shaded ? 1 : 0);
        if (shaded) {
            const DataFilter* filter = list.at(row);
            PlotArea* area = bench.shadings().first();
            QCOMPARE(area, bench.central.signalsView->signalsDataFilterArea);
            QCOMPARE(area->xMinimum, x.at(times.indexOf(filter->beginDateTime)));
            QCOMPARE(area->xMaximum, x.at(times.indexOf(filter->endDateTime)));
            QCOMPARE(area->brush.color(), QColor(255, 0, 0, 128));
        }
        bench.central.signalsDataFilterHideRegion();
        QVERIFY(bench.shadings().isEmpty());
        QVERIFY(!bench.central.signalsView->signalsDataFilterArea);
    }

    // A shading on one raw-temperature graph goes when the other one is drawn.
    void shadingLeavesWithItsGraph()
    {
        Bench bench(2);
        bench.sensor.settings.dataFilters << new DataFilterRemoveData(
            bench.sensor.data.rawTemperaturesDateTimes().at(4),
            bench.sensor.data.rawTemperaturesDateTimes().at(8), DataFilterRemoveData::All);
        bench.central.signalsDataFilterShowRegion();
        Plot* downstream = bench.plot();
        QCOMPARE(downstream->itemList(1001).size(), 2);
        bench.sensor.settings.symmetric = false;
        bench.central.updateSignalsHrmTemperaturesGuiRequired();
        QVERIFY(bench.plot() != downstream);
        QCOMPARE(downstream->itemList(1001).size(), 1);
        QVERIFY(!bench.central.signalsView->signalsDataFilterArea);
    }
};

CORVANE_TEST_MAIN(TestDataFilterMarking)
#include "tst_datafiltermarking.moc"
