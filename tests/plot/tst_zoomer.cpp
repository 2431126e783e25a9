/*
 * Sends synthetic wheel and mouse events to a plot that is really on screen and checks what its
 * two zoomers do to the scales, the scroll bars and the canvas margins. init() builds a fresh plot
 * before each test function and sets both zoom bases only once the window is exposed, so the tests
 * start unzoomed at index 0. Events go to the canvas and reach both zoomers: one owns the bottom
 * and left axes, its twin the top and right ones. The tests of scroll bar ticks at the end use
 * bars of their own.
 */
#include "PlotFixture.h"
#include "PlotScrollBar.h"
#include "PlotZoomer.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <qwt_plot_layout.h>
#include <qwt_scale_widget.h>

namespace
{

// Turns x of 0 .. 1000 into y of 0 .. 100, so a zoom step gives round bounds on both axes.
double linear(double x)
{
    return x / 10.0;
}

// Both ends come back as one pair, so a single QCOMPARE checks them. Pairs are compared with ==,
// without the fuzzy match a lone double gets, so bounds that went through pixels or ticks are
// checked with a tolerance instead.
QPair<double, double> bounds(const QwtPlot& plot, int axis)
{
    return {plot.axisScaleDiv(axis).lowerBound(), plot.axisScaleDiv(axis).upperBound()};
}

} // namespace

class TestZoomer : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy stores signal arguments as QVariant, which needs the type registered before the
    // first spy is made.
    void initTestCase() { qRegisterMetaType<Qt::Orientation>(); }
    void init();
    void cleanup();
    void wheelForwardZoomsAboutTheCentreAndShowsBars();
    void wheelBackwardAtBaseReturnsToAutoscale();
    void rubberBandZoomsToTheDraggedRectangle();
    void zoomOutFullRestoresAutoscaleOrFixedRange();
    void barsGiveTheirMarginBackOnce();
    void scrollingMovesTheWindowAndTheTwin();
    void twinScrollDoesNotEcho();
    void rightButtonDoesNotReturnToBase();
    void scrollBarTicks_data();
    void scrollBarTicks();
    void verticalBarIsInverted();

private:
    Plot* plot = nullptr;
    QWidget* canvas = nullptr;
};

// The bottom and left axes stay on autoscale and the top and right ones get fixed ranges, so the
// tests can tell which of the two a zoom back restores.
void TestZoomer::init()
{
    plot = new Plot;
    plot->resize(800, 500);
    addCurve(plot, "line", 1001, linear);
    plot->setAxisScale(QwtPlot::xTop, 0, 10);
    plot->setAxisScale(QwtPlot::yRight, 0, 1);
    plot->replot();
    plot->show();
    // Pixel positions and bar geometry depend on the laid-out canvas, so nothing may be measured
    // before the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    // Each zoomer takes the scales now shown as its base, which zoom(0) returns to and the scroll
    // bars measure against.
    plot->zoomerBottomLeft->setZoomBase(true);
    plot->zoomerTopRight->setZoomBase(true);
    canvas = plot->canvas();
}

void TestZoomer::cleanup()
{
    // The canvas goes with the plot, so its pointer may not be used until init() has set it again.
    delete plot;
    plot = nullptr;
}

void TestZoomer::wheelForwardZoomsAboutTheCentreAndShowsBars()
{
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(0.0, 1000.0));
    QSignalSpy twinSpy(plot->zoomerBottomLeft, &PlotZoomer::scrollBarMovedSignal);
    PlotEvents::wheel(canvas, 120);

    PlotZoomer* zoomer = plot->zoomerBottomLeft;
    QCOMPARE(zoomer->zoomRectIndex(), 1u);
    // One notch keeps 80 % of the window about its centre: 1000 * 0.8 = 800 around 500 gives 100
    // .. 900, and 100 * 0.8 = 80 around 50 gives 10 .. 90.
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(100.0, 900.0));
    QCOMPARE(bounds(*plot, QwtPlot::yLeft), qMakePair(10.0, 90.0));
    QVERIFY(!plot->axisAutoScale(QwtPlot::xBottom));
    QVERIFY(zoomer->horizontalScrollBar()->isVisibleTo(canvas));
    QVERIFY(zoomer->verticalScrollBar()->isVisibleTo(canvas));
    QVERIFY(zoomer->cornerWidget() && zoomer->cornerWidget()->isVisibleTo(canvas));
    // The slider values are in axis units, not in the bar's integer ticks.
    QCOMPARE(zoomer->horizontalScrollBar()->minSliderValue(), 100.0);
    QCOMPARE(zoomer->horizontalScrollBar()->maxSliderValue(), 900.0);
    // The vertical bar is announced to the twin after the zoom.
    QCOMPARE(twinSpy.count(), 1);
    QCOMPARE(twinSpy.first().at(0).value<Qt::Orientation>(), Qt::Vertical);

    // The twin zoomed its own axes by the same step.
    QCOMPARE(bounds(*plot, QwtPlot::xTop), qMakePair(1.0, 9.0));
    QVERIFY(plot->zoomerTopRight->verticalScrollBar()->isVisibleTo(canvas));

    // Bars lie inside the canvas along its top and right edges.
    const QRect h = zoomer->horizontalScrollBar()->geometry();
    const QRect v = zoomer->verticalScrollBar()->geometry();
    QCOMPARE(h.top(), canvas->contentsRect().top());
    QCOMPARE(v.right(), canvas->contentsRect().right());
    QCOMPARE(zoomer->cornerWidget()->geometry(), QRect(v.x(), h.y(), v.width(), h.height()));

    // A second step zooms the window again about its own centre.
    PlotEvents::wheel(canvas, 120);
    // The factor applies to the current window, not to the base: 800 * 0.8 = 640 around 500 gives
    // 180 .. 820.
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(180.0, 820.0));
}

void TestZoomer::wheelBackwardAtBaseReturnsToAutoscale()
{
    QVERIFY(plot->axisAutoScale(QwtPlot::xBottom));
    PlotEvents::wheel(canvas, -120);
    // At the base a backward step adds no rectangle to the stack.
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 0u);
    QVERIFY(plot->axisAutoScale(QwtPlot::xBottom));
    QVERIFY(plot->axisAutoScale(QwtPlot::yLeft));
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(0.0, 1000.0));

    // Backwards from a zoomed window widens it, even past the base.
    PlotEvents::wheel(canvas, 120);
    PlotEvents::wheel(canvas, -120);
    // Widening pushes a new rectangle instead of stepping back to index 0, so two notches leave
    // index 2.
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 2u);
    // The backward factor is 1.2, not 1 / 0.8: 800 * 1.2 = 960 around 500 gives 20 .. 980. One
    // notch each way therefore does not cancel out.
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(20.0, 980.0));
}

void TestZoomer::rubberBandZoomsToTheDraggedRectangle()
{
    // The maps are taken before the drag, since the zoom changes the scales that turn pixels into
    // values.
    const QwtScaleMap xMap = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot->canvasMap(QwtPlot::yLeft);
    QSignalSpy zoomed(plot->zoomerBottomLeft, &QwtPlotZoomer::zoomed);
    PlotEvents::drag(canvas, QPoint(100, 80), QPoint(300, 200));
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 1u);
    const auto x = bounds(*plot, QwtPlot::xBottom);
    QVERIFY(qAbs(x.first - xMap.invTransform(100)) < 1e-9);
    QVERIFY(qAbs(x.second - xMap.invTransform(300)) < 1e-9);
    const auto y = bounds(*plot, QwtPlot::yLeft);
    // Pixel rows grow downwards, so the lower row 200 gives the lower bound and row 80 the upper
    // one.
    QVERIFY(qAbs(y.first - yMap.invTransform(200)) < 1e-9);
    QVERIFY(qAbs(y.second - yMap.invTransform(80)) < 1e-9);
    QCOMPARE(canvas->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(canvas->cursor().hotSpot(), QPoint(7, 7));
}

void TestZoomer::zoomOutFullRestoresAutoscaleOrFixedRange()
{
    // Autoscaled y, fixed x: the fixed range comes back as the new base.
    plot->setAxisScale(QwtPlot::xBottom, 0, 500);
    plot->replot();
    plot->zoomerBottomLeft->zoom(QRectF(100, 10, 200, 20));
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(100.0, 300.0));
    plot->zoomerBottomLeft->zoom(0);
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), qMakePair(0.0, 500.0));
    QVERIFY(!plot->axisAutoScale(QwtPlot::xBottom));
    QVERIFY(plot->axisAutoScale(QwtPlot::yLeft));
    QCOMPARE(plot->zoomerBottomLeft->zoomBase().left(), 0.0);
    QCOMPARE(plot->zoomerBottomLeft->zoomBase().right(), 500.0);

    // A zoom started at the base re-bases on the current scales and drops
    // what was left above it on the stack.
    plot->zoomerBottomLeft->zoom(QRectF(200, 10, 100, 20));
    // Only the base and the new window are left; the earlier window 100 .. 300 is gone.
    QCOMPARE(plot->zoomerBottomLeft->zoomStack().size(), 2);
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 1u);
}

void TestZoomer::barsGiveTheirMarginBackOnce()
{
    QwtPlotLayout* layout = plot->plotLayout();
    // The margins before any zoom are the reference that zooming out has to restore exactly.
    const int top = layout->canvasMargin(QwtPlot::xTop);
    const int right = layout->canvasMargin(QwtPlot::yRight);
    PlotEvents::wheel(canvas, 120);
    const int extent = plot->zoomerBottomLeft->horizontalScrollBar()->extent();
    QVERIFY(extent > 0);
    // Both zoomers keep their bars along the top and right edges.
    QCOMPARE(layout->canvasMargin(QwtPlot::xTop), top + 2 * extent);
    QCOMPARE(layout->canvasMargin(QwtPlot::yRight), right + 2 * extent);
    PlotEvents::wheel(canvas, 120);
    // The bars are already shown, so a further step must not add their extent again.
    QCOMPARE(layout->canvasMargin(QwtPlot::xTop), top + 2 * extent);

    int start = -1, end = -1;
    plot->axisWidget(QwtPlot::xBottom)->getMinBorderDist(start, end);
    QVERIFY(start > 0 || end > 0);

    // Each zoomer gives back only the extent of its own bars, so both have to return to the base
    // before the margins match.
    plot->zoomerBottomLeft->zoom(0);
    plot->zoomerTopRight->zoom(0);
    QCOMPARE(layout->canvasMargin(QwtPlot::xTop), top);
    QCOMPARE(layout->canvasMargin(QwtPlot::yRight), right);
    QVERIFY(!plot->zoomerBottomLeft->horizontalScrollBar()->isVisibleTo(canvas));
    QVERIFY(!plot->zoomerBottomLeft->cornerWidget()->isVisibleTo(canvas));
    plot->axisWidget(QwtPlot::xBottom)->getMinBorderDist(start, end);
    QCOMPARE(QPoint(start, end), QPoint(0, 0));

    // A repeated return to the base must not take the extent off a second time.
    plot->zoomerBottomLeft->zoom(0);
    QCOMPARE(layout->canvasMargin(QwtPlot::xTop), top);
}

void TestZoomer::scrollingMovesTheWindowAndTheTwin()
{
    PlotEvents::wheel(canvas, 120);
    PlotEvents::wheel(canvas, 120);
    PlotScrollBar* bar = plot->zoomerBottomLeft->horizontalScrollBar();
    // Created after the wheel steps, so it counts only the zoom caused by the scroll.
    QSignalSpy zoomed(plot->zoomerBottomLeft, &QwtPlotZoomer::zoomed);
    // Slide to the left end of the base.
    bar->setValue(bar->minimum());
    QCOMPARE(zoomed.count(), 1);
    const auto x = bounds(*plot, QwtPlot::xBottom);
    // The window is rebuilt from integer ticks. A base 1000 wide has 1000000 ticks, so one tick is
    // 0.001, the tolerance of the upper bound; for the twin's base of 10 it is 0.00001.
    QVERIFY(qAbs(x.first - 0.0) < 1e-6);
    QVERIFY(qAbs(x.second - 640.0) < 1e-3);
    // The twin shows the same fraction of its own base (0 .. 10).
    const auto top = bounds(*plot, QwtPlot::xTop);
    QVERIFY(qAbs(top.first - 0.0) < 1e-6);
    QVERIFY(qAbs(top.second - 6.4) < 1e-5);
    // Scrolling moves the current rectangle in place instead of pushing another one.
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 2u);
}

void TestZoomer::twinScrollDoesNotEcho()
{
    PlotEvents::wheel(canvas, 120);
    const auto before = bounds(*plot, QwtPlot::xBottom);
    PlotScrollBar* twinBar = plot->zoomerTopRight->horizontalScrollBar();
    // The twin slides from 1 .. 9 to 2 .. 10, while the bottom axis must stay at 100 .. 900.
    twinBar->setValue(twinBar->maximum());
    QVERIFY(qAbs(bounds(*plot, QwtPlot::xTop).second - 10.0) < 1e-6);
    QCOMPARE(bounds(*plot, QwtPlot::xBottom), before);
}

// By default a QwtPlotZoomer goes back to its base on a right click; here the window has to
// survive one.
void TestZoomer::rightButtonDoesNotReturnToBase()
{
    plot->zoomerBottomLeft->zoom(QRectF(100, 10, 200, 20));
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(50, 50));
    PlotEvents::mouse(canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton);
    PlotEvents::mouse(canvas, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton);
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 1u);
}

// The base is 0 .. 10 over 1000000 ticks. The page is the window's width, the value its centre,
// and the range stops half a page short of either end: 0 .. 5 has page 500000, value 250000 and
// range 250000 .. 750000. The single step is a hundredth of the page but at least 1.
void TestZoomer::scrollBarTicks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("single");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("value");
    QTest::newRow("zero width") << 5.0 << 5.0 << 0 << 1000000 << 1 << 0 << 500000;
    QTest::newRow("half on the left") << 0.0 << 5.0 << 250000 << 750000 << 5000 << 500000 << 250000;
    QTest::newRow("whole base") << 0.0 << 10.0 << 500000 << 500000 << 10000 << 1000000 << 500000;
    QTest::newRow("a tiny window") << 9.0 << 9.00001 << 0 << 1000000 << 1 << 1 << 900000;
    // Wider than the base: the range collapses to its lower end, the page
    // keeps the window's width.
    QTest::newRow("wider than the base") << -1.0 << 11.0 << 600000 << 600000 << 12000 << 1200000 << 600000;
}

void TestZoomer::scrollBarTicks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    PlotScrollBar bar(0, 10, Qt::Horizontal);
    QSignalSpy spy(&bar, qOverload<Qt::Orientation, double, double>(&PlotScrollBar::valueChanged));
    bar.moveSlider(min, max);
    QTEST(bar.minimum(), "minimum");
    QTEST(bar.maximum(), "maximum");
    QTEST(bar.singleStep(), "single");
    QTEST(bar.pageStep(), "page");
    QTEST(bar.value(), "value");
    // A programmatic move announces nothing.
    QCOMPARE(spy.count(), 0);
}

void TestZoomer::verticalBarIsInverted()
{
    PlotScrollBar bar(Qt::Vertical);
    QVERIFY(bar.isInverted());
    bar.setBase(0, 100);
    // The centre 90 lies 900000 ticks up; inverted, that is 100000, which is half the page of
    // 200000 and so the minimum.
    bar.moveSlider(80, 100);
    // The slider at the top shows the top of the base.
    QCOMPARE(bar.value(), bar.minimum());
    QCOMPARE(bar.minSliderValue(), 80.0);
    QCOMPARE(bar.maxSliderValue(), 100.0);
    // An empty base changes nothing and divides by nothing.
    bar.setBase(5, 5);
    QCOMPARE(bar.pageStep(), 1000000);
}

CORVANE_TEST_MAIN(TestZoomer)
#include "tst_zoomer.moc"
