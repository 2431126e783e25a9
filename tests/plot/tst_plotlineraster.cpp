/*
 * Compares the lines that PlotLineRaster paints with those of QPainter itself. stroked() and
 * rastered() paint the same points with the same pen on equal white images, and the tests allow a
 * colour channel to differ by at most 6 levels. One table holds ordinary curves, a second holds
 * curves with repeated points or points that are not numbers. The last test leaves the pixels
 * aside and asks canDraw() which pens and painters are accepted.
 */
#include "PlotLineRaster.h"
#include "TestMain.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

Q_DECLARE_METATYPE(QPolygonF)

namespace
{

QImage blank()
{
    // The fill is needed because a new QImage has undefined pixels. Points may lie outside the 48
    // by 48 pixels, as in the row cut at fractions, which also tests clipping.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Gives the reference image. Its painter is set up exactly as in rastered(), so that a difference
// can come only from the drawing call.
QImage stroked(const QPolygonF& points, const QPen& pen)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawPolyline(points);
    return image;
}

QImage rastered(const QPolygonF& points, const QPen& pen)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    PlotLineRaster::draw(&painter, points, pen);
    return image;
}

// The largest difference of a colour channel between two images.
int worstDifference(const QImage& expected, const QImage& actual)
{
    // Red and blue are measured. The pen colour 20, 90, 200 on white moves red by 235 levels and
    // blue by 55, so red reacts most to a wrong coverage: 6 levels are about 2.5 percent of a
    // pixel.
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            worst = qMax(worst, qMax(qAbs(qRed(e) - qRed(a)), qAbs(qBlue(e) - qBlue(a))));
        }
    }
    return worst;
}

} // namespace

class TestPlotLineRaster : public QObject
{
    Q_OBJECT
private slots:
    void coversWhatThePainterStrokes_data();
    void coversWhatThePainterStrokes();
    void degenerateCurvesPaintAsThePainterDoes_data();
    void degenerateCurvesPaintAsThePainterDoes();
    void canDrawOnlyPlainWideLinesOnARasterPainter_data();
    void canDrawOnlyPlainWideLinesOnARasterPainter();
};

// The same pixels as the painter's own stroke of the whole polyline, to a
// few levels of rounding in the antialiased edges.
void TestPlotLineRaster::coversWhatThePainterStrokes_data()
{
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<double>("width");
    // The pen covers x 9 to 11 on every pass, so going over the column again must not widen or
    // darken it.
    QTest::newRow("up and down one column")
        << QPolygonF(QVector<QPointF>{{10, 10}, {10, 30}, {10, 15}, {10, 25}}) << 2.0;
    QTest::newRow("columns joined by steep lines")
        << QPolygonF(QVector<QPointF>{{5, 20}, {5, 8}, {6, 30}, {6, 12}, {7, 25}, {8, 9}, {8, 14}}) << 2.0;
    QTest::newRow("shallow diagonal") << QPolygonF(QVector<QPointF>{{2, 5}, {40, 12}}) << 2.0;
    QTest::newRow("horizontal") << QPolygonF(QVector<QPointF>{{3, 10}, {30, 10}}) << 2.0;
    // The line turns almost straight back, where the shape of the join matters most.
    QTest::newRow("acute bend") << QPolygonF(QVector<QPointF>{{5, 5}, {30, 8}, {6, 11}}) << 2.0;
    // Left and right turns alternate, so joins are needed on either side of the line.
    QTest::newRow("bends both ways") << QPolygonF(
                                            QVector<QPointF>{{4, 30}, {12, 10}, {20, 34}, {28, 6}, {40, 20}})
                                     << 2.0;
    QTest::newRow("four pixels wide")
        << QPolygonF(QVector<QPointF>{{6, 40}, {6, 10}, {7, 30}, {20, 22}}) << 4.0;
    QTest::newRow("six pixels wide") << QPolygonF(QVector<QPointF>{{6, 6}, {30, 20}, {30, 40}}) << 6.0;
    // The ends lie at x -1.5 and 49.75, outside the image, and no point sits fully on the pixel
    // grid.
    QTest::newRow("cut at fractions")
        << QPolygonF(QVector<QPointF>{{-1.5, 12.25}, {20, 30.5}, {49.75, 3}}) << 2.0;
}

void TestPlotLineRaster::coversWhatThePainterStrokes()
{
    QFETCH(QPolygonF, points);
    QFETCH(double, width);
    const QPen pen(QColor(20, 90, 200), width);
    const QImage expected = stroked(points, pen);
    const QImage actual = rastered(points, pen);
    int worst = 0, painted = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            const int d = qMax(qAbs(qRed(e) - qRed(a)), qAbs(qBlue(e) - qBlue(a)));
            worst = qMax(worst, d);
            // Counts the reference pixels that are not background. Without the check on this count
            // two blank images would agree and pass.
            painted += e != QColor(Qt::white).rgb() ? 1 : 0;
        }
    }
    QVERIFY(painted > 20);
    QVERIFY2(worst <= 6, qPrintable(QString("a pixel differs by %1").arg(worst)));
}

// Points that are not numbers and segments of no length give no direction:
// the line is still the painter's own, pixel for pixel.
void TestPlotLineRaster::degenerateCurvesPaintAsThePainterDoes_data()
{
    const double nan = qQNaN();
    QTest::addColumn<QPolygonF>("points");
    QTest::newRow("first point not a number") << QPolygonF(QVector<QPointF>{{nan, nan}, {10, 10}, {30, 20}});
    // Only x is NaN here, so a test of y alone would not notice the point.
    QTest::newRow("last point not a number") << QPolygonF(QVector<QPointF>{{10, 10}, {30, 20}, {nan, 5}});
    QTest::newRow("first two coincide") << QPolygonF(QVector<QPointF>{{10, 10}, {10, 10}, {30, 20}});
    QTest::newRow("last two coincide") << QPolygonF(QVector<QPointF>{{5, 5}, {30, 20}, {30, 20}});
    QTest::newRow("first two coincide, then a column")
        << QPolygonF(QVector<QPointF>{{10, 10}, {10, 10}, {10, 30}, {25, 30}});
    QTest::newRow("a column ending in a repeat")
        << QPolygonF(QVector<QPointF>{{5, 40}, {20, 10}, {20, 30}, {20, 30}});
    QTest::newRow("repeated bend") << QPolygonF(QVector<QPointF>{{5, 30}, {20, 10}, {20, 10}, {40, 30}});
    QTest::newRow("one point twice") << QPolygonF(QVector<QPointF>{{20, 20}, {20, 20}});
}

void TestPlotLineRaster::degenerateCurvesPaintAsThePainterDoes()
{
    QFETCH(QPolygonF, points);
    const QPen pen(QColor(20, 90, 200), 2);
    // Painted pixels are not counted here, since a curve without a usable direction may leave few
    // or none. Agreement with the painter is the whole test.
    const int worst = worstDifference(stroked(points, pen), rastered(points, pen));
    QVERIFY2(worst <= 6, qPrintable(QString("a pixel differs by %1").arg(worst)));
}

// Each row changes one property of an accepted case, a solid two-pixel pen on an antialiased image
// painter, so a failing row names the property that was misjudged.
void TestPlotLineRaster::canDrawOnlyPlainWideLinesOnARasterPainter_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("expected");
    QTest::newRow("two pixels, solid") << "" << true;
    QTest::newRow("one pixel") << "thin" << false;
    QTest::newRow("three pixels") << "odd" << false;
    QTest::newRow("dashed") << "dashed" << false;
    QTest::newRow("cosmetic") << "cosmetic" << false;
    QTest::newRow("round caps") << "round" << false;
    QTest::newRow("not antialiased") << "aliased" << false;
    QTest::newRow("scaled painter") << "scaled" << false;
    // Half a pixel puts the edges of a two-pixel line in the middle of pixels: at x 10 it would
    // cover 9.5 to 11.5. A shift by whole pixels keeps them on the grid.
    QTest::newRow("half-pixel shift") << "shifted" << false;
    QTest::newRow("whole-pixel shift") << "translated" << true;
    QTest::newRow("other composition") << "composition" << false;
    QTest::newRow("recorded picture") << "picture" << false;
}

void TestPlotLineRaster::canDrawOnlyPlainWideLinesOnARasterPainter()
{
    QFETCH(QString, change);
    QFETCH(bool, expected);
    QImage image = blank();
    QPicture picture;
    // Declared after the image and the picture, so it is destroyed first and ends while its device
    // still exists.
    QPainter painter;
    if (change == "picture")
        painter.begin(&picture);
    else
        painter.begin(&image);
    // The settings follow begin(), which resets the painter's state.
    painter.setRenderHint(QPainter::Antialiasing, change != "aliased");
    QPen pen(Qt::red, change == "thin" ? 1 : (change == "odd" ? 3 : 2));
    pen.setStyle(change == "dashed" ? Qt::DashLine : Qt::SolidLine);
    pen.setCosmetic(change == "cosmetic");
    if (change == "round")
        pen.setCapStyle(Qt::RoundCap);
    if (change == "scaled")
        painter.scale(2, 2);
    if (change == "shifted")
        painter.translate(0.5, 0);
    if (change == "translated")
        painter.translate(3, -4);
    if (change == "composition")
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The pen is passed but never set on the painter, so the answer has to come from the argument.
    QCOMPARE(PlotLineRaster::canDraw(&painter, pen), expected);
}

CORVANE_TEST_MAIN(TestPlotLineRaster)
#include "tst_plotlineraster.moc"
