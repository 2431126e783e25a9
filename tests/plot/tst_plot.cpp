/*
 * Drives a Plot through its public members, and through mouse and signal input on its legend, and
 * checks the state, titles and pixels that result. Curves mostly come from addCurve, which
 * attaches them at once, so a signal spy made afterwards sees only what follows. Pictures are made
 * in three ways: a PlotArea painted by hand through scale maps, a whole plot rendered into an
 * image, and a shown canvas grabbed from its window. The pixel tests count or compare colours with
 * tolerances, since antialiased edges blend with what lies beneath.
 */
#include "PlotArea.h"
#include "PlotFixture.h"
#include "PlotMoveableMarker.h"
#include "PlotSelector.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>

namespace
{

// The sample functions are picked so that a value tells its curve: at x = 20 rising gives 20 and
// falling gives 80. All three meet at x = 50.
double rising(double x)
{
    return x;
}
double falling(double x)
{
    return 100 - x;
}
double flat(double)
{
    return 50;
}

// The legend finds its widgets by the item's info variant, not by the item itself. The result is
// null when the item has no entry or the entry is no QwtLegendLabel, and callers use it unchecked,
// so the item must already be in the legend.
QwtLegendLabel* legendLabel(Plot* plot, QwtPlotItem* item)
{
    return qobject_cast<QwtLegendLabel*>(plot->plotLegend->legendWidget(plot->itemToInfo(item)));
}

// Draws the plot with its legend and axes, not just the canvas, so pixel counts taken from the
// result include legend icons. The white fill is needed because a new QImage holds undefined
// pixels.
QImage render(Plot* plot, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(plot, &painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Compares channel by channel and ignores alpha. With the default tolerance a red of 253 still
// matches 255, but 252 does not.
bool near(QRgb a, QColor b, int tolerance = 2)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// Each test builds its own Plot or PlotArea, so none depends on what another left behind. A slot
// ending in _data fills the table for the slot of the same name, which Qt Test then runs once per
// row.
class TestPlot : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy stores arguments as QVariants, so the pointer type must be known to the meta-type
    // system before the first spy records one. Qt Test runs this slot ahead of the others.
    void initTestCase() { qRegisterMetaType<PlotCurve*>(); }
    void attachingACurveShowsIt();
    void legendClickHidesAndShowsTheCurve();
    void legendRightClickReportsTheCurve();
    void valueInspectorWritesValuesIntoTitles();
    void clearKeepsGridSelectorAreaAndInspector_data();
    void clearKeepsGridSelectorAreaAndInspector();
    void curvesAreCutToTheVisibleRange();
    void areaSettersOrderTheirBounds();
    void areaIsDrawnTranslucentRed_data();
    void areaIsDrawnTranslucentRed();
    void rendersSeveralCurvesToAnImage();
    void denseCurveLooksAsTheLibraryDrawsIt_data();
    void denseCurveLooksAsTheLibraryDrawsIt();
};

void TestPlot::attachingACurveShowsIt()
{
    Plot plot;
    QSignalSpy spy(&plot, &Plot::curveTriggered);
    auto* curve = new PlotCurve("a");
    // Hidden on purpose: a curve is visible by default, so without this the check after attach
    // would pass even if attaching did nothing.
    curve->setVisible(false);
    curve->setData(new PlotData({0, 1}, {0, 1}, 0.5));
    curve->attach(&plot);
    QVERIFY(curve->isVisible());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<PlotCurve*>(), curve);
    QCOMPARE(spy.first().at(1).toBool(), true);
    QVERIFY(legendLabel(&plot, curve)->isChecked());
    // Nothing above set these two attributes on the curve; they must come with making or attaching
    // it.
    QVERIFY(curve->testRenderHint(QwtPlotItem::RenderAntialiased));
    QVERIFY(curve->testPaintAttribute(QwtPlotCurve::ClipPolygons));
}

void TestPlot::legendClickHidesAndShowsTheCurve()
{
    Plot plot;
    PlotCurve* curve = addCurve(&plot, "a", 10, rising);
    // Switched on so that the last check can tell whether toggling a curve leaves the plot's own
    // setting as it was.
    plot.setAutoReplot(true);
    QSignalSpy spy(&plot, &Plot::curveTriggered);
    QwtLegendLabel* label = legendLabel(&plot, curve);
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!curve->isVisible());
    QVERIFY(!label->isChecked());
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(curve->isVisible());
    // The spy was made after the curve was attached, so the signal from attaching is not counted:
    // one for hiding, one for showing.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(spy.at(1).at(1).toBool(), true);
    QVERIFY(plot.autoReplot());
}

void TestPlot::legendRightClickReportsTheCurve()
{
    Plot plot;
    addCurve(&plot, "a", 10, rising);
    PlotCurve* second = addCurve(&plot, "b", 10, falling);
    // The signal is overloaded, so the one that carries a curve has to be picked by its argument
    // types.
    QSignalSpy spy(&plot, qOverload<QPoint, PlotCurve*>(&Plot::curveContextMenuRequested));
    QwtLegendLabel* label = legendLabel(&plot, second);
    QCOMPARE(label->contextMenuPolicy(), Qt::CustomContextMenu);
    // Stands in for the right click: under the policy checked above, Qt emits this signal itself.
    // The second curve is used so that reporting simply the first one would fail.
    emit label->customContextMenuRequested(QPoint(5, 3));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toPoint(), QPoint(5, 3));
    QCOMPARE(spy.first().at(1).value<PlotCurve*>(), second);
}

void TestPlot::valueInspectorWritesValuesIntoTitles()
{
    Plot plot;
    PlotCurve* up = addCurve(&plot, "up", 101, rising);
    PlotCurve* down = addCurve(&plot, "down", 101, falling);
    // Fixes the visible range, as the inspector is expected to start in its middle: 0 to 40 gives
    // 20, where the curves read 20 and 80.
    plot.setAxisScale(QwtPlot::xBottom, 0, 40);
    plot.setAutoReplot(true);
    plot.replot();
    // A hidden curve must get its value too, so this one is hidden before the inspector is turned
    // on.
    down->setVisible(false);

    plot.valueInspectorToggled(true);
    // QCOMPARE needs both sides to have the same type, and plot() returns the base class pointer.
    QCOMPARE(plot.valueInspectorMarker->plot(), static_cast<QwtPlot*>(&plot));
    QCOMPARE(plot.valueInspectorMarker->xValue(), 20.0);
    QCOMPARE(up->title().text(), QString("up\n20"));
    QCOMPARE(down->title().text(), QString("down\n80"));

    // Moving the marker updates the value, never adds a second line.
    plot.valueInspectorMarker->setXValue(12.5);
    // 12.5 lies between the samples at 12 and 13, so the expected title needs an interpolated
    // value, not the nearest sample.
    plot.replot();
    QCOMPARE(up->title().text(), QString("up\n12.5"));
    QCOMPARE(down->title().text().count('\n'), 1);
    QCOMPARE(legendLabel(&plot, up)->text().text(), QString("up\n12.5"));

    // Turning the inspector off must detach the marker and also take the value line out of both
    // titles, the hidden curve's included.
    plot.valueInspectorToggled(false);
    QVERIFY(!plot.valueInspectorMarker->plot());
    QCOMPARE(up->title().text(), QString("up"));
    QCOMPARE(down->title().text(), QString("down"));
}

void TestPlot::clearKeepsGridSelectorAreaAndInspector_data()
{
    QTest::addColumn<bool>("inspectorOn");
    QTest::newRow("inspector on") << true;
    QTest::newRow("inspector off") << false;
}

void TestPlot::clearKeepsGridSelectorAreaAndInspector()
{
    QFETCH(bool, inspectorOn);
    Plot plot;
    addCurve(&plot, "a", 10, rising);
    // This area and the marker below are ordinary items that clear() must remove, unlike the
    // selector's own area, which is of the same kind and must stay.
    auto* area = new PlotArea;
    area->attach(&plot);
    auto* marker = new PlotMoveableMarker(PlotMoveableMarker::Vertical);
    marker->attach(&plot);
    plot.valueInspectorToggled(inspectorOn);
    // Set after the toggle, because turning the inspector on places the marker itself.
    plot.valueInspectorMarker->setXValue(3);

    plot.clear();
    QwtPlotItemList expected{plot.grid, plot.selector->area};
    if (inspectorOn)
        expected << plot.valueInspectorMarker;
    QwtPlotItemList items = plot.itemList();
    // Equal sizes together with the contains checks below make the two lists the same set, so a
    // leftover curve, area or marker fails here.
    QCOMPARE(items.size(), expected.size());
    for (QwtPlotItem* item : expected)
        QVERIFY(items.contains(item));
    // Checked with the inspector off as well: the marker must outlive clear() with its position
    // even while it is not attached.
    QCOMPARE(plot.valueInspectorMarker->xValue(), 3.0);
    QCOMPARE(plot.plotLegend->legendWidgets(QVariant()).size(), 0);
}

void TestPlot::curvesAreCutToTheVisibleRange()
{
    Plot plot;
    plot.resize(600, 400);
    PlotCurve* curve = addCurve(&plot, "a", 100000, rising);
    auto* data = static_cast<PlotData*>(curve->data());
    plot.setAxisScale(QwtPlot::xBottom, 1000, 1010);
    plot.replot();
    // Eleven samples lie in 1000 to 1010, and one more on each side is kept so that the line runs
    // on to the canvas edges: 999 to 1011 makes 13.
    QCOMPARE(data->size(), size_t(13));
    QCOMPARE(data->x(0), 999.0);
    QCOMPARE(data->x(12), 1011.0);

    // A full range is decimated to the plot's width.
    plot.setAxisAutoScale(QwtPlot::xBottom);
    plot.replot();
    const size_t wide = data->size();
    // The limit is four points per pixel of plot width with one percent to spare: 2424 for 600
    // pixels, 1212 for 300, out of 100000 samples.
    QVERIFY(wide <= 4 * 600 * 1.01);
    plot.resize(300, 400);
    // The plot is never shown, and Qt holds back the resize event of a hidden widget, so it is
    // sent by hand.
    QResizeEvent resize(QSize(300, 400), QSize(600, 400));
    QCoreApplication::sendEvent(&plot, &resize);
    QVERIFY(data->size() <= 4 * 300 * 1.01);
    QVERIFY(data->size() < wide);
}

void TestPlot::areaSettersOrderTheirBounds()
{
    PlotArea area;
    QCOMPARE(area.rtti(), 1001);
    QCOMPARE(area.z(), 1000.0);
    QCOMPARE(area.brush.color(), QColor(255, 0, 0, 128));
    // Bounds are passed in the wrong order here and below, as a drag to the left or downwards
    // would give them.
    area.setXInterval(5, 2);
    QCOMPARE(area.mode, int(PlotArea::XInterval));
    QCOMPARE(area.xMinimum, 2.0);
    QCOMPARE(area.xMaximum, 5.0);
    area.setYInterval(3, -1);
    QCOMPARE(area.mode, int(PlotArea::YInterval));
    QCOMPARE(area.yMinimum, -1.0);
    area.setRect(4, 1, 2, 7);
    QCOMPARE(area.mode, int(PlotArea::Rectangle));
    // The corners (4, 1) and (2, 7) become left 2, width 2 and height 6, with the larger y stored
    // as the top. QRectF's own bottom() would give 13, so the lower bound is top minus height, 1.
    QCOMPARE(area.rect, QRectF(2, 7, 2, 6));
}

void TestPlot::areaIsDrawnTranslucentRed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // For intervals a and b are the bounds on one axis; the rectangle uses them on both.
    QTest::newRow("x interval") << int(PlotArea::XInterval) << 20.0 << 60.0;
    QTest::newRow("equal x bounds") << int(PlotArea::XInterval) << 50.0 << 50.0;
    QTest::newRow("y interval") << int(PlotArea::YInterval) << 30.0 << 70.0;
    QTest::newRow("rectangle") << int(PlotArea::Rectangle) << 20.0 << 60.0;
}

// Red at half opacity over the white canvas gives (255, 127, 127); equal
// bounds still give a column one pixel wide.
void TestPlot::areaIsDrawnTranslucentRed()
{
    QFETCH(int, mode);
    QFETCH(double, a);
    QFETCH(double, b);
    PlotArea area;
    if (mode == PlotArea::XInterval)
        area.setXInterval(a, b);
    else if (mode == PlotArea::YInterval)
        area.setYInterval(a, b);
    else
        area.setRect(a, a, b, b);

    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Two pixels per unit, with y turned over so that 0 is at the bottom: x = 20 falls on column
    // 40, y = 20 on row 160.
    QwtScaleMap xMap, yMap;
    xMap.setScaleInterval(0, 100);
    xMap.setPaintInterval(0, 200);
    yMap.setScaleInterval(0, 100);
    yMap.setPaintInterval(200, 0);
    area.draw(&painter, xMap, yMap, QRectF(0, 0, 200, 200));
    painter.end();

    const QColor blended(255, 127, 127);
    int columns = 0, rows = 0;
    for (int x = 0; x < 200; ++x)
        columns += near(image.pixel(x, 100), blended) ? 1 : 0;
    for (int y = 0; y < 200; ++y)
        rows += near(image.pixel(100, y), blended) || near(image.pixel(int(2 * a) + 1, y), blended) ? 1 : 0;
    // The interval 20 to 60 covers 80 columns. Equal bounds would give 0, and the minimum of 1
    // stands for the column that is still drawn.
    const int extent = qMax(1, int(2 * (b - a)));
    if (mode == PlotArea::XInterval) {
        QCOMPARE(columns, extent);
        // An x interval has no y bounds, so it must reach the first and the last row of the
        // canvas.
        QVERIFY(near(image.pixel(int(2 * a), 0), blended));
        QVERIFY(near(image.pixel(int(2 * a), 199), blended));
        QCOMPARE(image.pixel(int(2 * a) - 1, 100), QColor(Qt::white).rgb());
    } else if (mode == PlotArea::YInterval) {
        QCOMPARE(columns, 200);
        QCOMPARE(rows, extent);
    } else {
        // With 20 to 60 the rectangle covers columns 40 to 119 and rows 80 to 159. The probes are
        // (41, 158) just inside the lower left corner, (38, 100) left of it and (100, 78) above
        // it.
        QVERIFY(near(image.pixel(int(2 * a) + 1, 200 - int(2 * a) - 2), blended));
        QCOMPARE(image.pixel(int(2 * a) - 2, 100), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(100, 200 - int(2 * b) - 2), QColor(Qt::white).rgb());
    }
}

void TestPlot::rendersSeveralCurvesToAnImage()
{
    Plot plot;
    plot.resize(640, 400);
    const QColor colours[] = {Qt::blue, QColor(0, 160, 0), QColor(230, 120, 0)};
    double (*functions[])(double) = {rising, falling, flat};
    for (int i = 0; i < 3; ++i) {
        PlotCurve* curve = addCurve(&plot, QString("curve %1").arg(i), 101, functions[i]);
        curve->setPen(QPen(colours[i], 3));
    }
    // Both axes are fixed so that the lines cross the whole canvas and the area from 70 to 90
    // takes a fifth of its width.
    plot.setAxisScale(QwtPlot::xBottom, 0, 100);
    plot.setAxisScale(QwtPlot::yLeft, 0, 100);
    auto* area = new PlotArea;
    area->setXInterval(70, 90);
    area->attach(&plot);
    plot.replot();

    const QImage image = render(&plot, QSize(640, 400));
    // Kept for looking at; the result is not checked, so a failed save does not fail the test.
    image.save("/tmp/corvane_plot_render.png");
    // Where is everything: map plot coordinates the way the renderer did,
    // inside the canvas rectangle it used.
    int found[3] = {0, 0, 0};
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (int i = 0; i < 3; ++i)
                found[i] += near(p, colours[i], 20) ? 1 : 0;
            red += near(p, QColor(255, 127, 127), 3) ? 1 : 0;
        }
    }
    // Three lines across the canvas, each hundreds of pixels long; the
    // marked interval a fifth of the canvas wide.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(found[i] > 300, qPrintable(QString("curve %1: %2 pixels").arg(i).arg(found[i])));
    QVERIFY(red > 80 * 250);

    // The legend names the curves; hiding one takes it off the image.
    plot.itemList(QwtPlotItem::Rtti_PlotCurve).at(1)->setVisible(false);
    plot.replot();
    const QImage hidden = render(&plot, QSize(640, 400));
    int green = 0;
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x)
            green += near(hidden.pixel(x, y), colours[1], 20) ? 1 : 0;
    // Only the legend entry's small icon stays green.
    QVERIFY2(green < 100, qPrintable(QString::number(green)));
}

// A wide line on screen is drawn as one image of its coverage instead of by
// the library's stroke: the same pixels but for the odd antialiased edge
// pixel (the library also caps every few segments, a pixel past some tips).
void TestPlot::denseCurveLooksAsTheLibraryDrawsIt_data()
{
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("width");
    QTest::newRow("noisy, two pixels") << 8.0 << 2;
    QTest::newRow("smooth, two pixels") << 0.05 << 2;
    QTest::newRow("noisy, four pixels") << 8.0 << 4;
    QTest::newRow("one pixel, the library's own") << 8.0 << 1;
    QTest::newRow("three pixels, the library's own") << 8.0 << 3;
}

void TestPlot::denseCurveLooksAsTheLibraryDrawsIt()
{
    QFETCH(double, noise);
    QFETCH(int, width);
    QVector<double> x(200000), y(200000);
    // A fixed seed gives the same noise on every run, and both curves share the one data set.
    QRandomGenerator random(3);
    for (int i = 0; i < x.size(); ++i) {
        x[i] = i;
        // Values stay between 20 and 88, inside the y axis of 0 to 100 set below, so the line is
        // not cut at the top or bottom.
        y[i] = 50 + 30 * std::sin(i / 20000.0) + noise * random.generateDouble();
    }
    QImage images[2];
    for (int k = 0; k < 2; ++k) {
        Plot plot;
        plot.resize(700, 400);
        // The first picture is of PlotCurve, the second of the plain library curve that serves as
        // the reference.
        QwtPlotCurve* curve = k == 0 ? new PlotCurve("curve") : new QwtPlotCurve("curve");
        // Set explicitly on both, so that the pictures can differ only in how the line is drawn.
        curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        curve->setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
        curve->setPen(QPen(QColor(0, 160, 0), width));
        // A curve owns and deletes its data, so each gets a PlotData of its own.
        curve->setData(new PlotData(x, y, 0.5));
        curve->attach(&plot);
        plot.setAxisScale(QwtPlot::xBottom, 20000, 180000);
        plot.setAxisScale(QwtPlot::yLeft, 0, 100);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.replot();
        // RGB32 has no alpha, so pixels compare directly with opaque white and with each other.
        images[k] = plot.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    int painted = 0, far = 0;
    for (int row = 0; row < images[0].height(); ++row) {
        for (int column = 0; column < images[0].width(); ++column) {
            const QRgb a = images[0].pixel(column, row), b = images[1].pixel(column, row);
            painted += b != QColor(Qt::white).rgb() ? 1 : 0;
            // A line pixel missing altogether differs from white by 255 in red and 95 in green,
            // well past 64, while slight differences in edge blending stay below it.
            far += qAbs(qRed(a) - qRed(b)) > 64 || qAbs(qGreen(a) - qGreen(b)) > 64 ? 1 : 0;
        }
    }
    // Guards against two empty canvases that agree with each other.
    QVERIFY(painted > 3000);
    // Fewer than one differing pixel for every 40 painted: with 8000 painted, at most 199.
    QVERIFY2(far * 40 < painted, qPrintable(QString("%1 of %2 pixels differ").arg(far).arg(painted)));
    // The odd widths in the table are those left to the library's own drawing, so there the
    // pictures must match exactly.
    if (width % 2 == 1)
        QCOMPARE(images[0], images[1]);
}

CORVANE_TEST_MAIN(TestPlot)
#include "tst_plot.moc"
