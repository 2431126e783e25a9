#include "CurveOnCanvas.h"
#include "DailySteps.h"
#include "FlowRateView.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "ReadingPlacement.h"
#include "SensorFixture.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "ViewChecks.h"
#include "ZoneClock.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <algorithm>
#include <memory>

using namespace ViewChecks;

// The flow rate page drawn alone, and the daily steps of its volumes.
class TestFlowRateView : public QObject
{
    Q_OBJECT

    void draw(FlowRateView& view, SensorFixture& sensor)
    {
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
    }

private slots:
    // Rates on the left axis, volumes on the right, and which show at first.
    void curves()
    {
        FlowRateView view;
        QSignalSpy save(&view, &FlowRateView::saveRequired);
        SensorFixture sensor(4, 2);
        draw(view, sensor);
        Plot* plot = view.flowRatePlotWidget->plot;
        QCOMPARE(plot->title().text(), QString("Sap flow rate and sap flow volume"));
        QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QString("Sap flow rate (cm\u00b3 h\u203e\u00b9)"));
        QCOMPARE(plot->axisTitle(QwtPlot::yRight).text(), QString("Sap flow volume (cm\u00b3)"));
        QCOMPARE(plot->axisTitle(QwtPlot::xBottom).text(), QString());
        struct Expected {
            QString title;
            QColor colour;
            int axis;
            bool shown;
        };
        const QList<Expected> expected{
            {"0.65 cm (inner)", QColor(0, 0, 255), QwtPlot::yLeft, true},
            {"0.15 cm (outer)", QColor(0, 255, 0), QwtPlot::yLeft, true},
            {"Total", Qt::darkMagenta, QwtPlot::yLeft, false},
            {"Flow+", Qt::magenta, QwtPlot::yLeft, false},
            {"Total+", Qt::black, QwtPlot::yLeft, true},
            {"Cumulated", Qt::cyan, QwtPlot::yRight, false},
            {"Cumulated+", Qt::darkCyan, QwtPlot::yRight, false},
            {"Daily", Qt::lightGray, QwtPlot::yRight, false},
            {"Daily+", Qt::darkGray, QwtPlot::yRight, true},
        };
        QCOMPARE(view.curves.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(view.curves.at(i)->title().text().section('\n', 0, 0), expected.at(i).title);
            QCOMPARE(view.curves.at(i)->pen().color(), expected.at(i).colour);
            QCOMPARE(view.curves.at(i)->yAxis(), expected.at(i).axis);
            QCOMPARE(view.curves.at(i)->isVisible(), expected.at(i).shown);
        }
        QCOMPARE(view.curves.at(4)->sample(10).y(), sensor.data.m_flowRate[4][10]);
        QCOMPARE(view.curves.at(6)->sample(10).y(), sensor.data.m_flowRate[2 + 6][10]);
        QCOMPARE(save.count(), 0);
    }

    // Every drawing hands the graph curves thinned to its width, also when
    // the new drawing shows the range the graph already showed.
    void curvesThinnedOnEveryDrawing()
    {
        FlowRateView view;
        view.resize(700, 500);
        view.show();
        SensorFixture sensor(0, 2, 60);
        for (int drawing = 0; drawing < 2; ++drawing) {
            draw(view, sensor);
            QVERIFY(view.curves.first()->dataSize() > 0);
            QVERIFY2(int(view.curves.first()->dataSize()) < sensor.samples() / 2,
                     qPrintable(QString::number(drawing)));
        }
    }

    void storedVisibility_data()
    {
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addRow("full list") << QList<bool>{0, 1, 1, 1, 0, 1, 1, 1, 0}
                                   << QList<bool>{0, 1, 1, 1, 0, 1, 1, 1, 0};
        QTest::addRow("another length") << QList<bool>{0, 0, 0} << QList<bool>{1, 1, 0, 0, 1, 0, 0, 0, 1};
    }
    void storedVisibility()
    {
        QFETCH(QList<bool>, stored);
        QFETCH(QList<bool>, shown);
        FlowRateView view;
        SensorFixture sensor(0, 2);
        sensor.settings.flowRatePlotProperties.curveVisibility = stored;
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), shown);
        QCOMPARE(sensor.settings.flowRatePlotProperties.curveVisibility, stored);
    }

    // Rows not computed yet (shorter than the time line) draw nothing and
    // read nothing past their end; so do a day list without volumes.
    void resultsNotComputed()
    {
        FlowRateView view;
        SensorFixture sensor(1, 3);
        for (auto& row : sensor.data.m_flowRate)
            row.clear();
        sensor.data.m_flowRateDaily.clear();
        sensor.data.m_flowRateDailyPlus.clear();
        draw(view, sensor);
        QCOMPARE(view.curves.size(), 3 + 7);
        for (PlotCurve* c : view.curves)
            QCOMPARE(int(c->dataSize()), 0);
    }

    void dailySteps_data()
    {
        QTest::addColumn<QByteArray>("zone");  // empty: the test's own
        QTest::addColumn<QByteArray>("stamp"); // the zone the rows are stamped with; empty: the local clock
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QList<double>>("hours"); // length of each day's step
        QTest::addRow("one day") << QByteArray() << QByteArray() << QDateTime(QDate(2024, 6, 1), QTime(3, 0))
                                 << QDateTime(QDate(2024, 6, 1), QTime(21, 0)) << QList<double>{18};
        QTest::addRow("06:00 to 18:00 three days later")
            << QByteArray() << QByteArray() << QDateTime(QDate(2024, 6, 1), QTime(6, 0))
            << QDateTime(QDate(2024, 6, 4), QTime(18, 0)) << QList<double>{18, 24, 24, 18};
        QTest::addRow("spring clock change")
            << QByteArray() << QByteArray() << QDateTime(QDate(2024, 3, 30), QTime(12, 0))
            << QDateTime(QDate(2024, 4, 1), QTime(12, 0)) << QList<double>{12, 23, 12};
        QTest::addRow("autumn clock change")
            << QByteArray() << QByteArray() << QDateTime(QDate(2024, 10, 26), QTime(12, 0))
            << QDateTime(QDate(2024, 10, 28), QTime(12, 0)) << QList<double>{12, 25, 12};
        // 29 October starts at the first of its two midnights.
        QTest::addRow("Amman, midnight shown twice")
            << QByteArray("Asia/Amman") << QByteArray() << QDateTime(QDate(2021, 10, 28), QTime(0, 30))
            << QDateTime(QDate(2021, 10, 30), QTime(12, 0)) << QList<double>{23.5, 25, 12};
        // 11 September starts at 01:00: the clock has no midnight that day.
        QTest::addRow("Santiago, a day without midnight")
            << QByteArray("America/Santiago") << QByteArray() << QDateTime(QDate(2022, 9, 10), QTime(12, 0))
            << QDateTime(QDate(2022, 9, 12), QTime(12, 0)) << QList<double>{12, 23, 12};
        // Rows stamped with a zone of their own: steps at that zone's
        // midnights, two hours before the machine's in a Berlin summer.
        QTest::addRow("stamped Berlin, system UTC")
            << QByteArray("UTC") << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 6, 1), QTime(12, 0))
            << QDateTime(QDate(2024, 6, 3), QTime(12, 0)) << QList<double>{12, 24, 12};
        QTest::addRow("stamped Berlin over its autumn change, system Tokyo")
            << QByteArray("Asia/Tokyo") << QByteArray("Europe/Berlin")
            << QDateTime(QDate(2024, 10, 26), QTime(12, 0)) << QDateTime(QDate(2024, 10, 28), QTime(12, 0))
            << QList<double>{12, 25, 12};
    }
    // Each day's volume is a flat step over that day's part of the data,
    // split where each local day starts (days of 23 and 25 hours, a day
    // without midnight, a midnight shown twice), on the zone the rows are
    // stamped with where they are.
    void dailySteps()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QList<double>, hours);
        std::unique_ptr<LocalZone> local(zone.isEmpty() ? nullptr : new LocalZone(zone));
        // Samples every ten minutes on the zone's clock, held as the readers
        // hold their rows.
        const QTimeZone stamped(stamp);
        const auto instantOf = [&](const QDateTime& shown) {
            return stamp.isEmpty() ? ReadingPlacement().instantOf(shown.date(), shown.time())
                                   : QDateTime(shown.date(), shown.time(), stamped).toMSecsSinceEpoch();
        };
        const auto held = [&](qint64 t) {
            return stamp.isEmpty() ? LocalClock::held(t) : QDateTime::fromMSecsSinceEpoch(t, stamped);
        };
        const qint64 from = instantOf(first);
        const qint64 to = instantOf(last);
        QVector<QDateTime> times;
        QList<QDate> days;
        QVector<double> volumes;
        for (qint64 t = from; t <= to; t += 600000) {
            times.append(held(t));
            if (days.isEmpty() || days.last() != times.last().date()) {
                days.append(times.last().date());
                volumes.append(100.0 * days.size());
            }
        }
        if (times.last().toMSecsSinceEpoch() != to)
            times.append(held(to));
        // The same steps whatever local time was converted before: the C
        // library places a time shown twice after the last one it converted.
        for (const QDateTime& before : {first, last}) {
            QVERIFY(QDateTime(before.date(), before.time()).toMSecsSinceEpoch() != 0);
            QVector<double> x, y;
            const double x0 = 5000.0;
            // The record keeps the clock its rows were read on.
            const TimeLineClock clock = stamp.isEmpty() ? TimeLineClock() : zoneClock(stamped);
            DailySteps::build(times, clock, x0, days, volumes, &x, &y);
            QCOMPARE(x.size(), 3 * days.size() + (days.size() == 1 ? 1 : 0));
            QCOMPARE(x.first(), x0);
            QCOMPARE(y.first(), 0.0);
            QCOMPARE(y.last(), 0.0);
            QCOMPARE(x.last(), x0 + (to - from) / 1000.0);
            // The flat part of the first day runs from point 1 to point 2, that
            // of day d from point 3d to point 3d + 1, at the day's volume.
            for (int d = 0; d < hours.size(); ++d) {
                const int at = d == 0 ? 1 : 3 * d;
                QCOMPARE(y.at(at), volumes.at(d));
                QCOMPARE(y.at(at + 1), volumes.at(d));
                QCOMPARE((x.at(at + 1) - x.at(at)) / 3600.0, hours.at(d));
            }
        }
    }

    // Two weeks without data in the record (absent, not filtered out): the
    // sample curves break over them, thinned for the graph's width as they
    // are, and the value inspector shows nothing there.
    void gapIsDrawnAsGap_data()
    {
        QTest::addColumn<int>("entry"); // in the legend's order: two positions first
        QTest::addRow("outer position") << 1;
        QTest::addRow("Total") << 2;
        QTest::addRow("Total+") << 4;
        QTest::addRow("Cumulated+") << 6;
    }
    void gapIsDrawnAsGap()
    {
        QFETCH(int, entry);
        FlowRateView view;
        view.resize(600, 400);
        view.show();
        SensorFixture sensor(0, 2, 61); // June and July, every ten minutes
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        draw(view, sensor);
        PlotCurve* curve = view.curves.at(entry);
        QVERIFY2(int(curve->dataSize()) < sensor.samples() / 2, "the curve is thinned");
        const QString fault =
            CurveOnCanvas::brokenOver(view.flowRatePlotWidget->plot, curve, sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A day without a total breaks the daily steps: nothing of the curve is
    // drawn over that day, on the axis or anywhere, while every other day
    // shows its step.
    void dayWithoutTotalIsABreak_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("emptyDay");
        QTest::addRow("Daily, second day") << "Daily" << 1;
        QTest::addRow("Daily+, second day") << "Daily+" << 1;
        QTest::addRow("Daily+, first day") << "Daily+" << 0;
        QTest::addRow("Daily+, last day") << "Daily+" << 2;
    }
    void dayWithoutTotalIsABreak()
    {
        QFETCH(QString, title);
        QFETCH(int, emptyDay);
        FlowRateView view;
        view.resize(900, 500);
        view.show();
        SensorFixture sensor(0, 2); // three days from 1 June 00:00
        const double top = *std::max_element(sensor.data.m_flowRateDailyPlus.cbegin(),
                                             sensor.data.m_flowRateDailyPlus.cend());
        sensor.data.m_flowRateDaily[emptyDay] = sensor.data.m_flowRateDailyPlus[emptyDay] = qQNaN();
        draw(view, sensor);

        // The steps alone on the canvas, with the axis's zero inside it.
        Plot* plot = view.flowRatePlotWidget->plot;
        PlotCurve* steps = curve(plot, title);
        QVERIFY(steps);
        const QImage canvas = CurveOnCanvas::render(plot, steps, -top, 2 * top);
        const double x0 = sensor.data.m_secondsTimeLine.first();
        const double end = sensor.data.m_secondsTimeLine.last();
        for (int day = 0; day < 3; ++day) {
            const int drawn = CurveOnCanvas::drawnBetween(plot, canvas, x0 + day * 86400.0,
                                                          std::min(x0 + (day + 1) * 86400.0, end));
            if (day == emptyDay)
                QVERIFY2(drawn == 0, qPrintable(QString("%1 pixels drawn on day %2").arg(drawn).arg(day)));
            else
                QVERIFY2(drawn > 0, qPrintable(QString("day %1 without its step").arg(day)));
        }
    }

    void dailyStepsWithoutDays()
    {
        QVector<double> x{1}, y{1};
        DailySteps::build({QDateTime(QDate(2024, 6, 1), QTime(0, 0))}, TimeLineClock(), 0.0, {}, {}, &x, &y);
        QVERIFY(x.isEmpty() && y.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestFlowRateView)
#include "tst_flowrateview.moc"
