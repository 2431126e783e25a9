/*
 * Draws the flux density page on records made by SensorFixture and checks the titles, curves, time
 * marker, radial profile, animation and value inspector. Each test that draws builds its own view
 * and fixture, hands the fixture's settings and data to the view by pointer and redraws before it
 * looks at the plots. The tests then act as a user would, by checking a legend entry, moving the
 * marker or triggering the play action, and read the result back from the view's members.
 * Animation ticks are made by calling fluxDensityPlayUpdate() directly, so no test waits for the
 * timer.
 */
#include "CurveOnCanvas.h"
#include "FluxDensityView.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotMoveableMarker.h"
#include "PlotWidget.h"
#include "PlotZoomer.h"
#include "SensorFixture.h"
#include "TestMain.h"
#include "ViewChecks.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

using namespace ViewChecks;

// The flux density or sap velocity page drawn alone: the time graph, the
// time marker, the radial profile and its animation.
class TestFluxDensityView : public QObject
{
    Q_OBJECT

    void draw(FluxDensityView& view, SensorFixture& sensor)
    {
        view.resize(900, 600);
        // The view goes on reading the fixture itself after this call: radialProfile() shortens
        // the rows later and the next marker move sees it. The fixture therefore has to stay alive
        // as long as the view is used.
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
    }
    // Six hours by day left out of the short record, every ten minutes.
    static QDateTime gapFrom() { return QDateTime(QDate(2024, 6, 2), QTime(10, 0)); }
    // Both ends are samples that stay in the record: inspectorAtGap() expects a value at 10:00 and
    // at 16:00, and nothing one second inside either of them.
    static QDateTime gapTo() { return QDateTime(QDate(2024, 6, 2), QTime(16, 0)); }
    // The bounds are read from the axis at each call, so they follow zooming and paging. A test
    // that needs the old range has to store it before the view moves on.
    static double lower(Plot* plot) { return plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(); }
    static double upper(Plot* plot) { return plot->axisScaleDiv(QwtPlot::xBottom).upperBound(); }

private slots:
    // Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the
    // slot of the same name. The helpers above stay outside this section so that they are not run.
    void titlesPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("leftTitle");
        QTest::addColumn<QString>("profileTitle");
        QTest::addColumn<QString>("profileLeftTitle");
        const QString flux = "cm\u00b3 cm\u203e\u00b2 h\u203e\u00b9", velocity = "cm h\u203e\u00b9";
        QTest::addRow("HFD") << 0 << "Sap flux density"
                             << "Sap flux density (" + flux + ")"
                             << "Sap flux density radial profile"
                             << "Flux (" + flux + ")";
        QTest::addRow("TDP") << 4 << "Sap flux density"
                             << "Sap flux density (" + flux + ")"
                             << "Sap flux density radial profile"
                             << "Flux (" + flux + ")";
        QTest::addRow("HRM velocities") << 1 << "Sap velocity"
                                        << "Sap velocity (" + velocity + ")"
                                        << "Sap velocity radial profile"
                                        << "Velocity (" + velocity + ")";
        QTest::addRow("HRM raw temperatures") << 2 << "Sap velocity"
                                              << "Sap velocity (" + velocity + ")"
                                              << "Sap velocity radial profile"
                                              << "Velocity (" + velocity + ")";
    }
    void titlesPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, leftTitle);
        QFETCH(QString, profileTitle);
        QFETCH(QString, profileLeftTitle);
        FluxDensityView view;
        SensorFixture sensor(kind, 3);
        draw(view, sensor);
        Plot* plot = view.fluxDensityPlotWidget->plot;
        Plot* profile = view.radialProfilePlotWidget->plot;
        QCOMPARE(plot->title().text(), title);
        QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), leftTitle);
        QCOMPARE(profile->title().text(), profileTitle);
        QCOMPARE(profile->axisTitle(QwtPlot::yLeft).text(), profileLeftTitle);
        QCOMPARE(profile->axisTitle(QwtPlot::xBottom).text(), QString("Depth (cm)"));
        // The mean comes after the positions in the plot's titles. visibility() relies on the same
        // order when it takes the last curve for the mean.
        QCOMPARE(titles(plot).last(), QString("Mean"));
    }

    void visibility_data()
    {
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<QList<bool>>("shown"); // positions by index, then "Mean"
        QTest::addRow("no list") << QList<bool>() << QList<bool>{1, 1, 1, 0};
        // Four entries fit three positions and the mean, so the list is used: the second position
        // stays hidden, while the stored 1 of the mean is ignored.
        QTest::addRow("mean shown before: hidden again")
            << QList<bool>{1, 0, 1, 1} << QList<bool>{1, 0, 1, 0};
        // Three entries cannot fit four curves, so the whole list is dropped, not padded: even the
        // positions stored as hidden are shown.
        QTest::addRow("list of another length") << QList<bool>{0, 0, 0} << QList<bool>{1, 1, 1, 0};
    }
    void visibility()
    {
        QFETCH(QList<bool>, stored);
        QFETCH(QList<bool>, shown);
        FluxDensityView view;
        QSignalSpy save(&view, &FluxDensityView::saveRequired);
        SensorFixture sensor(0, 3);
        sensor.settings.fluxDensityPlotProperties.curveVisibility = stored;
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), shown);
        // Drawing must not ask for a save, even where the curves shown differ from the stored
        // list.
        QCOMPARE(save.count(), 0);
        Plot* plot = view.fluxDensityPlotWidget->plot;
        // Checking the mean in the legend stores the state of all the curves, not just the one
        // changed. In the last row the stored {0, 0, 0} becomes {1, 1, 1, 1}: the defaults shown,
        // with the mean switched on. That is one change and so one save.
        plot->legendChecked(plot->itemToInfo(view.curves.last()), true, 0);
        shown.last() = true;
        QCOMPARE(sensor.settings.fluxDensityPlotProperties.curveVisibility, shown);
        QCOMPARE(save.count(), 1);
    }

    void nearestSample_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        // Samples at 0, 10, 20, 30, 40.
        QTest::addRow("nearer the earlier") << 12.0 << 0 << 1;
        QTest::addRow("half-way: the later") << 15.0 << 0 << 2;
        // The same x as in the row above, reached from the other end: 15 is 5 away from both 10
        // and 20, and the tie must not depend on the direction of the search.
        QTest::addRow("half-way searching back: the later") << 15.0 << 4 << 2;
        QTest::addRow("nearer the later, back") << 27.0 << 4 << 3;
        QTest::addRow("on a sample") << 30.0 << 1 << 3;
        // Past the last sample the result is the starting index, 2 here, and not the last index,
        // 4. The two ends differ: before the first sample the result is 0 whatever the start.
        QTest::addRow("after the data keeps the sample") << 55.0 << 2 << 2;
        QTest::addRow("before the data") << -5.0 << 3 << 0;
        // An index left over from a longer record must not be used to read the time line; the
        // search still finds sample 1, at 10.
        QTest::addRow("start beyond the time line") << 12.0 << 99 << 1;
    }
    void nearestSample()
    {
        QFETCH(double, x);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(FluxDensityView::nearestSample({0, 10, 20, 30, 40}, x, from), expected);
    }

    // The profile: one point per position at its depth, the two sapwood
    // lines, titled with the selected sample's date and time; the marker
    // stays inside the shown range.
    void radialProfile()
    {
        FluxDensityView view;
        SensorFixture sensor(0, 3);
        draw(view, sensor);
        Plot* plot = view.fluxDensityPlotWidget->plot;
        QVERIFY(view.fluxDensityTimeSelectMarker);
        // A newly drawn page puts the marker in the middle of the shown range, which is why the
        // animation tests first move it to the left end.
        QCOMPARE(view.fluxDensityTimeSelectMarker->xValue(), lower(plot) + (upper(plot) - lower(plot)) / 2);
        QVERIFY(!view.radialProfilePlotWidget->isHidden());
        QVERIFY(!view.fluxDensityPlotWidget->customOneButton->isHidden());

        // Samples are 600 seconds apart, so 100 seconds past sample 80 is still nearer to it than
        // to sample 81. The profile follows the moved() signal, which the test emits itself after
        // setting the position.
        view.fluxDensityTimeSelectMarker->setXValue(sensor.data.m_secondsTimeLine.at(80) + 100);
        emit view.fluxDensityTimeSelectMarker->moved();
        QCOMPARE(view.radialProfileIndex, 80);
        const PlotCurve* profile = view.radialProfileCurve;
        QCOMPARE(int(profile->dataSize()), 3);
        const QList<double> depths = sensor.data.positions();
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(profile->sample(p).x(), depths.at(p));
            QCOMPARE(profile->sample(p).y(), sensor.data.m_fluxDensity[p][80]);
        }
        const QDateTime at = sensor.data.m_dateTimes.at(80);
        // The first two lines of the title are the date and the time. Both sides use the system
        // locale, so the test does not depend on the machine's regional settings.
        QCOMPARE(profile->title().text().section('\n', 0, 1),
                 QLocale::system().toString(at.date(), QLocale::ShortFormat) + "\n" +
                     QLocale::system().toString(at.time(), QLocale::ShortFormat));
        QList<double> lines;
        for (QwtPlotItem* item : view.radialProfilePlotWidget->plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto* marker = static_cast<QwtPlotMarker*>(item);
            if (marker->lineStyle() == QwtPlotMarker::VLine)
                lines << marker->xValue();
        }
        // The lists are compared in order, so the line at the xylem radius has to come first among
        // the plot's vertical markers.
        QCOMPARE(lines, (QList<double>{sensor.settings.xylemRadius(), 4.0}));

        // A million seconds past the right end is far outside the range; handling moved() has to
        // bring the marker back to the bound exactly.
        view.fluxDensityTimeSelectMarker->setXValue(upper(plot) + 1e6);
        emit view.fluxDensityTimeSelectMarker->moved();
        QCOMPARE(view.fluxDensityTimeSelectMarker->xValue(), upper(plot));

        // Series shorter than the time line of the drawing (changed while
        // the page was hidden): no row is read past its end.
        for (auto& row : sensor.data.m_fluxDensity)
            row.resize(10);
        // The marker still stands at the right end, at a sample far beyond the ten values left in
        // each row, so the profile has to come out empty.
        emit view.fluxDensityTimeSelectMarker->moved();
        QCOMPARE(int(view.radialProfileCurve->dataSize()), 0);
    }

    void oneposition()
    {
        FluxDensityView view;
        SensorFixture sensor(1, 1);
        draw(view, sensor);
        QVERIFY(!view.fluxDensityTimeSelectMarker);
        QVERIFY(view.radialProfilePlotWidget->isHidden());
        QVERIFY(view.fluxDensityPlotWidget->customOneButton->isHidden());
        view.fluxDensityPlayUpdate(); // no marker: nothing happens
    }

    void animationEnd_data()
    {
        QTest::addColumn<int>("speed");
        // The rows lie on one straight line: each step of speed takes off 250 / 3 ticks, so speed
        // 4 needs 800 - 250 = 550 and speed 10 needs 800 - 750 = 50.
        QTest::addColumn<int>("ticks"); // from the left end to the right end of the range
        QTest::addRow("speed 10") << 10 << 50;
        QTest::addRow("speed 4") << 4 << 550;
        QTest::addRow("speed 1") << 1 << 800;
    }
    // Not zoomed in, the marker crosses the shown range in the time of the
    // speed, then the animation stops by itself and releases the play button.
    void animationEnd()
    {
        QFETCH(int, speed);
        QFETCH(int, ticks);
        FluxDensityView view;
        SensorFixture sensor(0, 3);
        sensor.settings.radialProfileSpeed = speed;
        draw(view, sensor);
        Plot* plot = view.fluxDensityPlotWidget->plot;
        QAction* play = view.fluxDensityPlotWidget->customOneAction;
        play->trigger();
        QVERIFY(play->isChecked());
        QVERIFY(view.radialProfileTimer.isActive());
        QCOMPARE(play->text(), QString("Stop animating the radial profile"));
        // Set after the start and before the first tick, so that the count covers the whole range
        // and not just the half right of the marker's first position.
        view.fluxDensityTimeSelectMarker->setXValue(lower(plot));
        int count = 0;
        // The limit of 10000 ends the loop if the animation never stops by itself; the count check
        // below then fails instead of the test hanging.
        while (view.radialProfileTimer.isActive() && count < 10000) {
            view.fluxDensityPlayUpdate();
            ++count;
        }
        QVERIFY2(count >= ticks && count <= ticks + 1, qPrintable(QString::number(count)));
        QVERIFY(!play->isChecked());
        QCOMPARE(play->text(), QString("Animate the radial profile"));
        QCOMPARE(view.fluxDensityTimeSelectMarker->xValue(), upper(plot));
        // The autoscaled axis reaches past the last sample, which the profile keeps.
        QVERIFY(upper(plot) >= sensor.data.m_secondsTimeLine.last());
        // The last index is samples() - 1, so this bound accepts the last eleven samples.
        QVERIFY(view.radialProfileIndex >= sensor.samples() - 11);
    }

    // Zoomed in, the animation pages by half a view until the end of the data.
    void animationPagesWhenZoomed()
    {
        FluxDensityView view;
        SensorFixture sensor(0, 3);
        sensor.settings.radialProfileSpeed = 10;
        draw(view, sensor);
        Plot* plot = view.fluxDensityPlotWidget->plot;
        // The rectangle keeps the left axis as it is and narrows just the time, to 50000 seconds
        // of a record of about three days, so that several pages are needed.
        plot->zoomerBottomLeft->zoom(QRectF(0, plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 50000,
                                            plot->axisScaleDiv(QwtPlot::yLeft).interval().width()));
        const double range = upper(plot) - lower(plot);
        view.fluxDensityTimeSelectMarker->setXValue(lower(plot));
        view.fluxDensityPlayTriggered(true);
        QList<double> pages{lower(plot)};
        int count = 0;
        while (view.radialProfileTimer.isActive() && count < 10000) {
            view.fluxDensityPlayUpdate();
            // A new entry is made when the left bound has changed, so the list holds one entry per
            // page. Three entries mean that the view moved at least twice.
            if (lower(plot) != pages.last())
                pages << lower(plot);
            ++count;
        }
        QVERIFY(pages.size() >= 3);
        // With a view of 50000 seconds the first page turn moves it by 25000, so half of the old
        // view stays visible.
        QCOMPARE(pages.at(1) - pages.at(0), range / 2);
        // The zoom base is the range before zooming in. The last page has to end at its right
        // edge, neither short of it nor beyond.
        QCOMPARE(upper(plot), plot->zoomerBottomLeft->zoomBase().right());
    }

    void gapIsDrawnAsGap_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addRow("HFD flux density") << int(SensorKind::Hfd);
        QTest::addRow("HRM velocity") << int(SensorKind::HrmVelocities);
    }
    // Two weeks without data in the record: the time graph breaks over
    // them, thinned for the graph's width as it is, and the value inspector
    // shows nothing there.
    void gapIsDrawnAsGap()
    {
        QFETCH(int, kind);
        FluxDensityView view;
        SensorFixture sensor(kind, 2, 61);
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        // The size is set and the view shown before the drawing, because thinning depends on the
        // graph's width. The draw() helper is not used, as it would change the size to 900 by 600.
        view.resize(600, 400);
        view.show();
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
        Plot* plot = view.fluxDensityPlotWidget->plot;
        PlotCurve* curve = view.curves.first();
        // Makes sure the case is the intended one: with an unthinned curve the check below would
        // say nothing about how thinning treats the gap.
        QVERIFY2(int(curve->dataSize()) < sensor.samples() / 2, "the curve is thinned");
        const QString fault = CurveOnCanvas::brokenOver(plot, curve, sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void inspectorAtGap_data()
    {
        QTest::addColumn<QDateTime>("at");
        // "sample": its value; "midway": the mean of the samples 5 min either side; "": nothing.
        QTest::addColumn<QString>("shows");
        const QDateTime from = gapFrom(), to = gapTo();
        QTest::addRow("last sample before the gap") << from << "sample";
        QTest::addRow("first sample after the gap") << to << "sample";
        QTest::addRow("a sample before the gap") << from.addSecs(-3600) << "sample";
        QTest::addRow("a sample after the gap") << to.addSecs(3600) << "sample";
        // 09:55 lies halfway between the samples at 09:50 and 10:00, so the line drawn there has
        // the mean of their values.
        QTest::addRow("between the last two samples before the gap") << from.addSecs(-300) << "midway";
        QTest::addRow("between the first two samples after the gap") << to.addSecs(300) << "midway";
        // One second after a sample that has a value, yet nothing may be shown: the inspector must
        // neither snap to the nearest sample nor draw a line across the gap.
        QTest::addRow("just inside the gap's start") << from.addSecs(1) << "";
        QTest::addRow("inside the gap") << from.addSecs(3 * 3600) << "";
        QTest::addRow("just inside the gap's end") << to.addSecs(-1) << "";
    }
    // Six hours missing from a short record whose curve is drawn whole: the
    // value inspector shows a sample's value on it and the line's between
    // two samples, nothing inside the gap, and the same whether the marker
    // came from the left or from the right.
    void inspectorAtGap()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, shows);
        FluxDensityView view;
        SensorFixture sensor(SensorKind::Hfd, 3);
        sensor.leaveOut(gapFrom(), gapTo());
        draw(view, sensor);
        view.show();
        Plot* plot = view.fluxDensityPlotWidget->plot;
        PlotCurve* curve = view.curves.first();
        QVERIFY2(int(curve->dataSize()) >= sensor.samples(), "the curve is drawn whole");

        const QVector<double> values = sensor.data.fluxDensity().first();
        const auto valueAt = [&](const QDateTime& t) {
            const int i = sensor.data.m_dateTimes.indexOf(t);
            // A time that is not in the record gives NaN. Every comparison with NaN is false, so a
            // row that wrongly expects a value there fails instead of passing unnoticed.
            return i >= 0 ? values.at(i) : qQNaN();
        };
        const double expected = shows == "sample" ? valueAt(at)
                                : shows == "midway"
                                    ? (valueAt(at.addSecs(-300)) + valueAt(at.addSecs(300))) / 2
                                    : qQNaN();
        const QVector<double>& x = sensor.data.m_secondsTimeLine;
        for (const bool fromLeft : {true, false}) {
            // The result is not needed: this call just places the inspector one second inside one
            // end of the record, so that the next call reaches the tested time from that side.
            CurveOnCanvas::inspectedAt(plot, curve, fromLeft ? x.first() + 1 : x.last() - 1);
            const QString shown = CurveOnCanvas::inspectedAt(plot, curve, sensor.x(at));
            const QString message = QString("coming from the %1: shows '%2' for %3")
                                        .arg(fromLeft ? "left" : "right", shown)
                                        .arg(expected);
            // The shown text is turned back into a number, so its rounding has to be allowed for:
            // 1e-5 of the expected value, or 1e-5 itself where that value is below 1. For 20 the
            // limit is 0.0002.
            if (shows.isEmpty())
                QVERIFY2(shown.isEmpty(), qPrintable(message));
            else
                QVERIFY2(!shown.isEmpty() &&
                             qAbs(shown.toDouble() - expected) <= 1e-5 * qMax(1.0, qAbs(expected)),
                         qPrintable(message));
        }
    }

    // Clearing stops the animation and empties both graphs.
    void clearStopsAnimation()
    {
        FluxDensityView view;
        SensorFixture sensor(0, 3);
        draw(view, sensor);
        // The animation has to be running before clear(), or the two checks on the timer and the
        // button would pass without testing anything.
        view.fluxDensityPlotWidget->customOneAction->trigger();
        view.clear();
        QVERIFY(!view.radialProfileTimer.isActive());
        QVERIFY(!view.fluxDensityPlotWidget->customOneAction->isChecked());
        QCOMPARE(curves(view.fluxDensityPlotWidget->plot).size(), 0);
        QCOMPARE(curves(view.radialProfilePlotWidget->plot).size(), 0);
        // A tick that arrives after clearing must do no harm, although the graphs no longer have
        // curves.
        view.fluxDensityPlayUpdate();
    }
};

// The class is defined in a source file, so the output of moc has to be included after it; Qt Test
// finds the slots through that code.
CORVANE_TEST_MAIN(TestFluxDensityView)
#include "tst_fluxdensityview.moc"
