/*
 * Drives the K-values page from a synthetic sensor and compares three things: what the plot shows,
 * what is stored in the KValue, and which signals the view emits. A test sets the K-value type in
 * the sensor's settings, hands settings and data to the view and draws once. After that it moves
 * markers and emits their signals by hand, or sends real mouse events to the canvas. The view and
 * the test share the same KValue through the settings, so a drag is checked by reading the
 * settings back. Expected positions are derived from the axis range, which is known only after a
 * drawing.
 */
#include "KValuesView.h"
#include "OneRowLastDay.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotMoveableMarker.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "TestMain.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimeZone>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

// The K-values analysis graph: point clouds, fitted lines and the markers
// that fix a position's K-value.
class TestKValuesView : public QObject
{
    Q_OBJECT

    struct Drawn {
        // The type is set before the first drawing, because that drawing is what gives a new
        // regression K-value its window. Tests that must watch or prepare the first drawing itself
        // therefore build their view by hand instead of using this struct.
        explicit Drawn(int type) : sensor(SensorKind::Hfd, 3, 3)
        {
            kValue()->type = type;
            view.resize(800, 600);
            view.setSettingsAndData(&sensor.settings, &sensor.data);
            view.requireRedraw();
            view.redraw();
        }
        // Points into the sensor's settings, so it shows what the view has stored after a drag
        // without any copying back.
        KValue* kValue() { return sensor.settings.periods.current()->kValue(0); }
        Plot* plot() { return view.kValuesPlotWidget->plot; }
        QwtInterval bottom() { return plot()->axisScaleDiv(QwtPlot::xBottom).interval(); }
        // Fixed left-axis range, so manual drags have known bounds.
        void fixLeftAxis(double lower, double upper)
        {
            // Qwt works out the scale division when the axes are updated, so without the replot
            // axisScaleDiv() would still report the old range.
            plot()->setAxisScale(QwtPlot::yLeft, lower, upper);
            plot()->replot();
        }
        // Declared before the view so that it is built first and destroyed last: the view is given
        // pointers to its settings and data.
        SensorFixture sensor;
        KValuesView view;
    };

private slots:
    // A day whose rows give no fit of its K-value type (one row, no row
    // that holds a value, a = 0 on every row or on one of a few): the page
    // marks no K-value on s / a = 0 for it and draws no fitted line, where
    // 1 June has both.
    void aDayWithoutAFitShowsNoKValue_data()
    {
        // Has to provide the integer columns "type" and "kind" that the test fetches.
        addDaysWithoutFit();
    }
    void aDayWithoutAFitShowsNoKValue()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        SensorFixture sensor(SensorKind::Hfd, 3, 1);
        // Returns the date of the day without a fit; the loop below draws that day and 1 June from
        // the same settings.
        const QDate odd = fitWithADayWithoutFit(&sensor, type, DayWithoutFit(kind));
        for (const QDate& day : {QDate(2024, 6, 1), odd}) {
            sensor.settings.kValueDay = day;
            // A new view for each day, so that nothing drawn for 1 June can still be visible when
            // the odd day is checked.
            KValuesView view;
            view.resize(800, 600);
            view.setSettingsAndData(&sensor.settings, &sensor.data);
            view.requireRedraw();
            view.redraw();
            const bool fitted = day != odd;
            QCOMPARE(view.kValuesLowerKMarker->isVisible(), fitted);
            QCOMPARE(view.kValuesUpperKMarker->isVisible(), fitted);
            QCOMPARE(view.kValuesRegressionACurve->dataSize() > 0, fitted);
            QCOMPARE(view.kValuesRegressionSMinusACurve->dataSize() > 0, fitted);
        }
    }

    void itemsOfTheGraph()
    {
        Drawn d(KValueType::FromRegression);
        QStringList titles;
        for (const QwtPlotItem* item : d.plot()->itemList(QwtPlotItem::Rtti_PlotCurve))
            titles << item->title().text();
        // Also fixes the order of the curves, on which the first() below relies to get "A".
        QCOMPARE(titles, QStringList({"A", "S-A", "Regression A", "Regression S-A"}));
        // Two such items belong to a regression K-value; automaticKValues() expects none of them.
        QCOMPARE(d.plot()->itemList(1002).size(), 2);
        QCOMPARE(d.plot()->title().text(), QString("K-values analysis"));
        QCOMPARE(d.plot()->axisTitle(QwtPlot::xBottom).text(), QString("Symmetric / Asymmetric (-)"));
        const auto* a = static_cast<QwtPlotCurve*>(d.plot()->itemList(QwtPlotItem::Rtti_PlotCurve).first());
        // Each sample of the fixture becomes one point: sorting must neither drop nor merge any.
        QCOMPARE(int(a->dataSize()), d.sensor.samples());
        // Sorted by s / a.
        for (size_t i = 1; i < a->dataSize(); ++i)
            QVERIFY(a->sample(i - 1).x() <= a->sample(i).x());
        // The origin is always in view.
        QVERIFY(d.bottom().minValue() <= 0.0);
    }

    // A new K-value from regression gets the axis bounds as its window at
    // the first drawing, reported once; a later redraw finds it as stored.
    void aNewRegressionWindowIsStoredAtTheFirstDrawingOnly()
    {
        SensorFixture sensor(SensorKind::Hfd, 3, 3);
        KValue* kValue = sensor.settings.periods.current()->kValue(0);
        kValue->type = KValueType::FromRegression;
        KValuesView view;
        view.resize(800, 600);
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        // The spy has to exist before the first redraw, since the signal under test is emitted
        // during it; Drawn would already have drawn.
        QSignalSpy changed(&view, &KValuesView::kValuesKValueRegressionChanged);
        view.requireRedraw();
        view.redraw();
        const QwtInterval bottom = view.kValuesPlotWidget->plot->axisScaleDiv(QwtPlot::xBottom).interval();
        QCOMPARE(view.kValuesRegressionLeftMarker->xValue(), bottom.minValue());
        QCOMPARE(view.kValuesRegressionRightMarker->xValue(), bottom.maxValue());
        QCOMPARE(kValue->regressionLeftMarkerValue, bottom.minValue());
        QCOMPARE(kValue->regressionRightMarkerValue, bottom.maxValue());
        QCOMPARE(changed.count(), 1);
        // The drawing has also calculated the fit over the new window, not just placed the
        // markers.
        QVERIFY(kValue->regression.kValueAverage != 0.0);
        view.requireRedraw();
        view.redraw();
        QCOMPARE(changed.count(), 1);
    }

    void regressionMarkerDrags_data()
    {
        QTest::addColumn<double>("left"); // share of the axis range, outside [0, 1] beyond it
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("storedLeft");
        QTest::addColumn<double>("storedRight");
        // Shares are turned into axis values by at() in the test: on an axis from -1 to 3, a share
        // of 0.25 is -1 + 0.25 * 4 = 0.
        QTest::newRow("inside") << 0.25 << 0.75 << 0.25 << 0.75;
        // The bounds are stored in ascending order, whichever marker they came from: 0.6 and 0.2
        // become 0.2 and 0.6.
        QTest::newRow("right left of left") << 0.6 << 0.2 << 0.2 << 0.6;
        // Limiting and ordering combined: the left marker's 1.5 is cut to 1.0, which then becomes
        // the right bound because the other marker is at 0.5.
        QTest::newRow("beyond the upper bound") << 1.5 << 0.5 << 0.5 << 1.0;
        QTest::newRow("beyond the lower bound") << -3.0 << 0.5 << 0.0 << 0.5;
        // Equal positions are stored as they are, as a window of no width.
        QTest::newRow("tie") << 0.5 << 0.5 << 0.5 << 0.5;
    }
    void regressionMarkerDrags()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, storedLeft);
        QFETCH(double, storedRight);
        Drawn d(KValueType::FromRegression);
        const QwtInterval axis = d.bottom();
        const auto at = [&](double share) { return axis.minValue() + share * axis.width(); };
        QSignalSpy changed(&d.view, &KValuesView::kValuesKValueRegressionChanged);
        d.view.kValuesRegressionLeftMarker->setXValue(at(left));
        d.view.kValuesRegressionRightMarker->setXValue(at(right));
        // A single moved() from the right marker has to store both bounds, including the left one
        // set just above, and report the change once.
        emit d.view.kValuesRegressionRightMarker->moved();
        QCOMPARE(d.kValue()->regressionLeftMarkerValue, at(storedLeft));
        QCOMPARE(d.kValue()->regressionRightMarkerValue, at(storedRight));
        QCOMPARE(changed.count(), 1);
        // The K dots sit where the fitted lines cross s / a = 0.
        QCOMPARE(d.view.kValuesUpperKMarker->yValue(), d.kValue()->regression.interceptA);
        QCOMPARE(d.view.kValuesLowerKMarker->yValue(), d.kValue()->regression.interceptSMinusA);
    }

    void manualMarkerDrags_data()
    {
        QTest::addColumn<bool>("lower");
        QTest::addColumn<double>("y");
        // The K-value as a magnitude: the dropped y limited to the axis range, without its sign.
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("otherMarker");
        QTest::newRow("lower to -0.8") << true << -0.8 << 0.8 << 0.8;
        QTest::newRow("upper to 0.5") << false << 0.5 << 0.5 << -0.5;
        // 5.0 is limited to the axis bound 2.0, so 2.0 is stored and the other line goes to -2.0,
        // while the dragged line itself stays at 5.0.
        QTest::newRow("upper beyond the axis") << false << 5.0 << 2.0 << -2.0;
        QTest::newRow("lower beyond the axis") << true << -7.0 << 2.0 << 2.0;
        // Crossing zero is allowed: 0.3 is stored and the upper line moves below zero, to -0.3.
        QTest::newRow("lower dragged above zero") << true << 0.3 << 0.3 << -0.3;
    }
    // The other marker and the K dots mirror the dragged one; the dragged
    // line stays where it was dropped.
    void manualMarkerDrags()
    {
        QFETCH(bool, lower);
        QFETCH(double, y);
        QFETCH(double, stored);
        QFETCH(double, otherMarker);
        Drawn d(KValueType::Manual);
        // The rows' limit of 2.0 comes from this range, so it must be in place before the marker
        // moves.
        d.fixLeftAxis(-2.0, 2.0);
        QSignalSpy changed(&d.view, &KValuesView::kValuesKValueManualChanged);
        PlotMoveableMarker* dragged =
            lower ? d.view.kValuesManualLowerMarker : d.view.kValuesManualUpperMarker;
        PlotMoveableMarker* other = lower ? d.view.kValuesManualUpperMarker : d.view.kValuesManualLowerMarker;
        dragged->setYValue(y);
        emit dragged->moved();
        QCOMPARE(d.kValue()->manualValue, stored);
        QCOMPARE(other->yValue(), otherMarker);
        QCOMPARE(dragged->yValue(), y);
        // The dropped position after limiting, whichever line was dragged: -0.8 in the first row,
        // 2.0 for the upper line dropped at 5.0.
        const double v = -otherMarker;
        QCOMPARE(d.view.kValuesLowerKMarker->yValue(), -v);
        QCOMPARE(d.view.kValuesUpperKMarker->yValue(), v);
        QCOMPARE(changed.count(), 1);
    }

    void automaticKValues_data()
    {
        QTest::addColumn<int>("zeroCrossing");
        QTest::addColumn<int>("linePoints");
        // A fitted line is straight, so its two end points are enough; with zero crossing both
        // line curves stay empty.
        QTest::newRow("regression") << 0 << 2;
        QTest::newRow("zero crossing") << 1 << 0;
    }
    void automaticKValues()
    {
        QFETCH(int, zeroCrossing);
        QFETCH(int, linePoints);
        SensorFixture sensor(SensorKind::Hfd, 3, 3);
        KValue* kValue = sensor.settings.periods.current()->kValue(0);
        kValue->automaticZeroCrossing = zeroCrossing;
        // Results are planted rather than calculated, so the dots' places are known in advance:
        // -0.3 and 0.3, the average with either sign.
        kValue->automatic.kValueAverage = 0.3;
        kValue->automatic.slopeA = 1.0;
        KValuesView view;
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
        QCOMPARE(view.kValuesLowerKMarker->yValue(), -0.3);
        QCOMPARE(view.kValuesUpperKMarker->yValue(), 0.3);
        QCOMPARE(int(view.kValuesRegressionACurve->dataSize()), linePoints);
        QCOMPARE(int(view.kValuesRegressionSMinusACurve->dataSize()), linePoints);
        QCOMPARE(view.kValuesPlotWidget->plot->itemList(1002).size(), 0);
    }

    // Both marker kinds announce markerReleased, but they differ in the rest: a manual release
    // reports kValuesKValueManualReleased and asks for no recalculation, while a regression
    // release asks for one.
    void releasingAMarker()
    {
        Drawn manual(KValueType::Manual);
        QSignalSpy recalculate(&manual.view, &KValuesView::recalculateFromKValues);
        QSignalSpy released(&manual.view, &KValuesView::kValuesKValueManualReleased);
        QSignalSpy stale(&manual.view, &KValuesView::markerReleased);
        emit manual.view.kValuesManualUpperMarker->released();
        QCOMPARE(recalculate.count(), 0);
        QCOMPARE(released.count(), 1);
        QCOMPARE(stale.count(), 1);

        Drawn regression(KValueType::FromRegression);
        QSignalSpy recalculateRegression(&regression.view, &KValuesView::recalculateFromKValues);
        QSignalSpy staleRegression(&regression.view, &KValuesView::markerReleased);
        emit regression.view.kValuesRegressionLeftMarker->released();
        QCOMPARE(recalculateRegression.count(), 1);
        QCOMPARE(staleRegression.count(), 1);
    }

    // A real drag with the mouse: press on the line, move, release.
    void draggingWithTheMouse()
    {
        Drawn d(KValueType::FromRegression);
        d.view.show();
        // The pixel map below depends on the canvas's final size, so it is taken after the window
        // has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&d.view));
        QWidget* canvas = d.plot()->canvas();
        const QwtScaleMap map = d.plot()->canvasMap(QwtPlot::xBottom);
        const QwtInterval axis = d.bottom();
        // Moves the line off the axis bound, where the first drawing put it, so that the press
        // lands well inside the canvas.
        d.view.kValuesRegressionLeftMarker->setXValue(axis.minValue() + 0.25 * axis.width());
        emit d.view.kValuesRegressionLeftMarker->moved();
        const int from = qRound(map.transform(d.view.kValuesRegressionLeftMarker->xValue()));
        const int to = qRound(map.transform(axis.minValue() + 0.5 * axis.width()));
        const int y = canvas->height() / 2;
        QSignalSpy recalculate(&d.view, &KValuesView::recalculateFromKValues);
        // The pointer reaches the line with no button held before the press, as with a real mouse.
        QMouseEvent hover(QEvent::MouseMove, QPoint(from, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &hover);
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(from, y), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &press);
        // In Qt, button() is the one that caused the event and buttons() are those held after it:
        // a move has no cause but the left button held, and the release is the reverse.
        QMouseEvent move(QEvent::MouseMove, QPoint(to, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(to, y), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &release);
        QCOMPARE(recalculate.count(), 1);
        // Compared with the value at the pixel the mouse reached, since the target is rounded to
        // whole pixels; one percent of the axis leaves room for the rounding where the line was
        // grabbed.
        QVERIFY(qAbs(d.kValue()->regressionLeftMarkerValue - d.plot()->invTransform(QwtPlot::xBottom, to)) <
                axis.width() / 100);
    }

    // Under a moving window the fit covers the window ending on the K-value
    // day: the days of the rows' clock, a zone's where the rows are stamped
    // with one (the machine is in Brussels). A window ending on the record's
    // last day holds no more than the record has.
    void aMovingWindowFitsTheWindowsSamples_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // Days after 1 June, counted from 0: in a record of five days, 3 is 4 June and 4 is 5
        // June, the last day.
        QTest::addColumn<int>("lastDay");
        QTest::newRow("local clock, inside the record") << QByteArray() << 3;
        QTest::newRow("local clock, ending on the last day") << QByteArray() << 4;
        QTest::newRow("Auckland, inside the record") << QByteArray("Pacific/Auckland") << 3;
        QTest::newRow("Auckland, ending on the last day") << QByteArray("Pacific/Auckland") << 4;
    }
    void aMovingWindowFitsTheWindowsSamples()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, lastDay);
        const QDate first(2024, 6, 1);
        // Builds times on the same clock as the rows, the machine's or the zone's. The record's
        // start and the reference window both use it, so that they agree on where a day begins.
        const auto dayTime = [&](const QDate& date, const QTime& time) {
            return zone.isEmpty() ? QDateTime(date, time) : QDateTime(date, time, QTimeZone(zone));
        };
        SensorFixture sensor(SensorKind::Hfd, 3, 5, 600, dayTime(first, QTime(0, 0)));
        Period* period = sensor.settings.periods.current();
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        period->setKValuesWindowSize(3);
        sensor.settings.kValueDay = first.addDays(lastDay);
        // Looked up by day, after the basis, window size and day are set, because under a moving
        // window the K-value belongs to the period of that day.
        KValue* kValue = period->kValuePeriod(sensor.settings.kValueDay)->kValue(0);
        kValue->type = KValueType::FromRegression;
        KValuesView view;
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
        const auto* a = static_cast<QwtPlotCurve*>(
            view.kValuesPlotWidget->plot->itemList(QwtPlotItem::Rtti_PlotCurve).first());
        // A step of 600 seconds gives 86400 / 600 = 144 samples a day, so a window of three days
        // has 432 points.
        QCOMPARE(int(a->dataSize()), 3 * 144);
        // An independent fit over the same samples. It copies the markers the drawing has just
        // stored, so it must come after the redraw; otherwise the two fits would use different s /
        // a windows.
        KValue reference;
        reference.regressionLeftMarkerValue = kValue->regressionLeftMarkerValue;
        reference.regressionRightMarkerValue = kValue->regressionRightMarkerValue;
        // Both end days count: for lastDay 3 the window runs from 2 June 00:00 to 4 June 23:59:59,
        // three whole days.
        sensor.data.calculateKValueRegression(&reference, dayTime(first.addDays(lastDay - 2), QTime(0, 0)),
                                              dayTime(sensor.settings.kValueDay, QTime(23, 59, 59)), 0);
        QCOMPARE(kValue->regression.kValueAverage, reference.regression.kValueAverage);
    }
};

// The moc include after it is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
CORVANE_TEST_MAIN(TestKValuesView)
#include "tst_kvaluesview.moc"
