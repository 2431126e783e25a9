/*
 * Checks the mouse tools that share one plot canvas: the tracker's text, the interval selector,
 * the zoomers and movable markers. Events are posted to canvas pixels, and results are compared
 * with what the axis maps give for the same pixels. Since several tools watch the same canvas,
 * many tests are about who may react: a hovered marker takes the press from the zoomers, and the
 * selector is tested with the zoomers off. init() builds a new plot with fixed axes for each test
 * function.
 */
#include "PlotArea.h"
#include "PlotFixture.h"
#include "PlotMoveableMarker.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotZoomer.h"
#include "TestMain.h"

#include <QSignalSpy>

namespace
{

// Gives 0 .. 100 over x of 0 .. 1000, the same ranges that init() fixes on the axes.
double rising(double x)
{
    return x / 10;
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void trackerText_data();
    void trackerText();
    void selectionMarksTheDraggedInterval();
    void clickWithoutMovingSelectsAnEmptyInterval();
    void rightClickMarksNothing();
    void markerIsReachedStrictlyWithinThreePixels_data();
    void markerIsReachedStrictlyWithinThreePixels();
    void pressOnHoveredMarkerDragsItInsteadOfZooming();
    void pressBesideMarkerZoomsAndReleasesNothing();
    void verticalMarkerFollowsTheRow();

private:
    Plot* plot = nullptr;
    QWidget* canvas = nullptr;
};

void TestPickers::init()
{
    plot = new Plot;
    plot->resize(800, 500);
    addCurve(plot, "line", 1001, rising);
    // With fixed ranges, attaching markers cannot rescale the axes, so the pixel a value falls on
    // stays put until something zooms.
    plot->setAxisScale(QwtPlot::xBottom, 0, 1000);
    plot->setAxisScale(QwtPlot::yLeft, 0, 100);
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    plot->replot();
    plot->zoomerBottomLeft->setZoomBase(true);
    canvas = plot->canvas();
}

void TestPickers::cleanup()
{
    delete plot;
}

// Mode 1 is a day axis, 2 a date-time axis and 0 plain numbers. The offset is the value at which
// the origin starts: with offset 600, 4261.9 is 3661.9 s after midnight, shown as 01:01.
void TestPickers::trackerText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::newRow("day axis, end of the origin day")
        << 1 << 1000.0 << 1000 + 86399.9 << false << "01/06/2019\n12.5";
    QTest::newRow("day axis, just before the offset") << 1 << 1000.0 << 999.9 << false << "31/05/2019\n12.5";
    QTest::newRow("date-time axis") << 2 << 0.0 << 3661.7 << false << "01/06/2019 01:01\n12.5";
    QTest::newRow("date-time axis with offset") << 2 << 600.0 << 4261.9 << false << "01/06/2019 01:01\n12.5";
    // Plain values are written with four decimals, y included, while the dated rows shorten y to
    // 12.5.
    QTest::newRow("plain") << 0 << 0.0 << 3.25 << false << "3.2500\n12.5000";
}

void TestPickers::trackerText()
{
    QFETCH(int, mode);
    QFETCH(double, offset);
    QFETCH(double, x);
    QFETCH(QString, text);
    PlotTracker* tracker = plot->tracker;
    // Both flags are set from one mode number, so they are never on together.
    tracker->dateMode = mode == 1;
    tracker->dateOrigin = QDate(2019, 6, 1);
    tracker->dateTimeMode = mode == 2;
    tracker->dateTimeOrigin = QDateTime(QDate(2019, 6, 1), QTime(0, 0));
    tracker->offset = offset;
    QCOMPARE(tracker->trackerTextF(QPointF(x, 12.5)).text(), text);

    // With a right axis: the right value at the same row on a third line.
    plot->enableAxis(QwtPlot::yRight);
    plot->setAxisScale(QwtPlot::yRight, 0, 10);
    plot->replot();
    // y = 50 is the middle of the left axis 0 .. 100, so the right axis 0 .. 10 must read about 5
    // at that row.
    const QStringList lines = tracker->trackerTextF(QPointF(x, 50)).text().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), text.section('\n', 0, 0));
    // Only the start is compared, since the number of decimals depends on the mode.
    QVERIFY(lines.at(1).startsWith("<- 50"));
    QVERIFY(lines.at(2).endsWith(" ->"));
    // The right value is found through a pixel row, so it can miss 5 by a fraction of a pixel; on
    // 0 .. 10 a deviation below 0.1 is accepted.
    QVERIFY(qAbs(lines.at(2).section(' ', 0, 0).toDouble() - 5.0) < 0.1);
}

void TestPickers::selectionMarksTheDraggedInterval()
{
    // A drag on the canvas would otherwise zoom too and change the scale that the expected values
    // come from.
    plot->zoomerBottomLeft->setEnabled(false);
    plot->zoomerTopRight->setEnabled(false);
    plot->selector->setEnabled(true);
    QSignalSpy selected(plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected));
    PlotArea* area = plot->selector->area;
    QVERIFY(!area->isVisible());
    // -1 lies outside the axis, so it shows when the slot never ran.
    double atSelected = -1;
    // The lambda holds local variables by reference and stays connected until the selector is
    // destroyed. No selection may therefore be made on this plot after the function returns;
    // cleanup() only deletes it.
    connect(plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected),
            [&] { atSelected = area->xMaximum; });

    const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
    // Dragged from right to left on purpose: the interval must come out sorted, 120 before 300,
    // while startPoint and endPoint keep the order of the drag.
    PlotEvents::drag(canvas, QPoint(300, 100), QPoint(120, 140));
    QCOMPARE(selected.count(), 1);
    QVERIFY(area->isVisible());
    QCOMPARE(area->mode, int(PlotArea::XInterval));
    QCOMPARE(area->xMinimum, map.invTransform(120));
    QCOMPARE(area->xMaximum, map.invTransform(300));
    // The interval is final before the selection is announced.
    QCOMPARE(atSelected, map.invTransform(300));
    QVERIFY(!plot->selector->pressed);
    QCOMPARE(plot->selector->startPoint, QPoint(300, 100));
    QCOMPARE(plot->selector->endPoint, QPoint(120, 140));

    plot->selector->removeSelection();
    QVERIFY(!area->isVisible());
    // The zoomers were off: nothing zoomed.
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 0u);
}

// Press and release on one pixel still announce a selection, so receivers of the signal have to
// cope with an interval of width 0.
void TestPickers::clickWithoutMovingSelectsAnEmptyInterval()
{
    plot->zoomerBottomLeft->setEnabled(false);
    plot->zoomerTopRight->setEnabled(false);
    plot->selector->setEnabled(true);
    QSignalSpy selected(plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected));
    // The move comes first, as with a real mouse, so that the pickers know the position before the
    // press.
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(200, 100));
    PlotEvents::mouse(canvas, QEvent::MouseButtonPress, QPoint(200, 100));
    PlotEvents::mouse(canvas, QEvent::MouseButtonRelease, QPoint(200, 100));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(plot->selector->area->xMinimum, plot->selector->area->xMaximum);
}

void TestPickers::rightClickMarksNothing()
{
    plot->selector->setEnabled(true);
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(200, 100));
    PlotEvents::mouse(canvas, QEvent::MouseButtonPress, QPoint(200, 100), Qt::RightButton);
    PlotEvents::mouse(canvas, QEvent::MouseButtonRelease, QPoint(200, 100), Qt::RightButton);
    QVERIFY(!plot->selector->area->isVisible());
}

// The limit itself is out: a distance of 2 pixels hovers, 3 does not, on either side.
void TestPickers::markerIsReachedStrictlyWithinThreePixels_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("reached");
    QTest::newRow("on the line") << 0 << true;
    QTest::newRow("two pixels right") << 2 << true;
    QTest::newRow("two pixels left") << -2 << true;
    QTest::newRow("three pixels right") << 3 << false;
    QTest::newRow("three pixels left") << -3 << false;
    QTest::newRow("far") << 40 << false;
}

void TestPickers::markerIsReachedStrictlyWithinThreePixels()
{
    QFETCH(int, distance);
    QFETCH(bool, reached);
    // The marker is on the stack, while a plot deletes the items still attached to it. The marker
    // has to leave the plot before cleanup() runs, by detach() or by its own destructor, which
    // detaches it as well.
    PlotMoveableMarker marker(PlotMoveableMarker::Horizontal);
    marker.setXValue(plot->invTransform(QwtPlot::xBottom, 200));
    marker.attach(plot);
    // Saved before the first move, because hovering replaces the canvas cursor.
    const QCursor before = canvas->cursor();
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(200 + distance, 100));
    QCOMPARE(marker.isHovered(), reached);
    QCOMPARE(canvas->cursor().shape(), reached ? Qt::SizeHorCursor : before.shape());
    // Leaving gives the canvas its cursor back.
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(400, 100));
    QCOMPARE(canvas->cursor().shape(), before.shape());
    marker.detach();
}

void TestPickers::pressOnHoveredMarkerDragsItInsteadOfZooming()
{
    PlotMoveableMarker marker(PlotMoveableMarker::Horizontal);
    marker.setXValue(plot->invTransform(QwtPlot::xBottom, 200));
    marker.attach(plot);
    QSignalSpy moved(&marker, &PlotMoveableMarker::moved);
    QSignalSpy released(&marker, &PlotMoveableMarker::released);

    // One pixel beside the line is within reach, and the marker has to be hovered before the press
    // for it to take the drag.
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(201, 100));
    PlotEvents::mouse(canvas, QEvent::MouseButtonPress, QPoint(201, 100));
    QVERIFY(!plot->zoomerBottomLeft->isActive());
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(260, 120));
    QCOMPARE(moved.count(), 1);
    // The marker jumps to the cursor: the pixel between the line at 200 and the press at 201 is
    // not carried along, so it lands on 260 and not on 259.
    QCOMPARE(marker.xValue(), plot->invTransform(QwtPlot::xBottom, 260));
    PlotEvents::mouse(canvas, QEvent::MouseButtonRelease, QPoint(260, 120));
    QCOMPARE(released.count(), 1);
    QVERIFY(!marker.isPressed());
    // Releasing ends the hover too, although the cursor is still on the line; another move is
    // needed to reach the marker again.
    QVERIFY(!marker.isHovered());
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 0u);
}

void TestPickers::pressBesideMarkerZoomsAndReleasesNothing()
{
    PlotMoveableMarker marker(PlotMoveableMarker::Horizontal);
    // Kept as a value, since the zoom moves the pixel at which the marker is drawn.
    const double x = plot->invTransform(QwtPlot::xBottom, 200);
    marker.setXValue(x);
    marker.attach(plot);
    QSignalSpy released(&marker, &PlotMoveableMarker::released);
    // The press is 100 pixels away from the marker, so the zoomer gets the drag and the marker
    // must not report a release it had no press for.
    PlotEvents::drag(canvas, QPoint(300, 100), QPoint(400, 200));
    QCOMPARE(released.count(), 0);
    QVERIFY(!marker.isPressed());
    QCOMPARE(plot->zoomerBottomLeft->zoomRectIndex(), 1u);
    QCOMPARE(marker.xValue(), x);
}

void TestPickers::verticalMarkerFollowsTheRow()
{
    PlotMoveableMarker marker(PlotMoveableMarker::Vertical);
    marker.setLineStyle(QwtPlotMarker::HLine);
    marker.setYValue(plot->invTransform(QwtPlot::yLeft, 150));
    // x lies left of the axis, which starts at 0, so only the row can bring the marker within
    // reach.
    marker.setXValue(-5);
    marker.attach(plot);
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(400, 151));
    QVERIFY(marker.isHovered());
    QCOMPARE(canvas->cursor().shape(), Qt::SizeVerCursor);
    PlotEvents::mouse(canvas, QEvent::MouseButtonPress, QPoint(400, 151));
    // The mouse moves in both directions, but a vertical marker may follow only the row; x must
    // still be -5.
    PlotEvents::mouse(canvas, QEvent::MouseMove, QPoint(420, 250));
    QCOMPARE(marker.yValue(), plot->invTransform(QwtPlot::yLeft, 250));
    QCOMPARE(marker.xValue(), -5.0);
    PlotEvents::mouse(canvas, QEvent::MouseButtonRelease, QPoint(420, 250));
    QCOMPARE(marker.rtti(), 1002);
    marker.detach();
}

CORVANE_TEST_MAIN(TestPickers)
#include "tsx_pickers.moc"
