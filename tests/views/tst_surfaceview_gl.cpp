#include "CentralWidget.h"
#include "GlRequired.h"
#include "Preferences.h"
#include "ScriptedPrompts.h"
#include "SensorFixture.h"
#include "SurfaceShot.h"
#include "SurfaceView.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QDir>
#include <QFontMetrics>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace
{
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The view once it has fitted itself (over a few paints): drawn again
// until two drawings agree.
QImage settledFrame(SurfaceView* surface)
{
    QImage last;
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(100);
        surface->updateGL();
        const QImage next = surface->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
        if (next == last)
            break;
        last = next;
    }
    return last;
}

// Pictures for a look: CORVANE_SCREENSHOT_DIR or the temporary folder.
QString shotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR", QDir::tempPath());
    return QDir(dir).filePath(name);
}
} // namespace

// The 3D pages on a real GL context: the surfaces built from a sensor, the
// stored orientation that a rebuild restores, the view buttons and scales
// that the Context window drives, and the surfaces saved as images.
class TestSurfaceViewGl : public QObject
{
    Q_OBJECT

    Visualize visualize;

    struct Shown {
        SensorFixture sensor;
        CentralWidget central;
        explicit Shown(int kind, Visualize* visualize)
            : sensor(kind, 4, 3, 600), central(nullptr, visualize, nullptr, nullptr)
        {
            central.resize(800, 500);
            central.show();
            central.setSettingsAndData(&sensor.settings, &sensor.data);
        }
        // The module's button, then its 3D page, as the Context window turns it.
        void showSurface(bool flowRate)
        {
            const int kind = sensor.settings.sensorKind;
            const QString text = flowRate                 ? "Flow rate"
                                 : kind == 1 || kind == 2 ? "Sap velocity"
                                                          : "Flux density";
            for (QPushButton* b : central.findChildren<QPushButton*>())
                if (b->text() == text)
                    b->click();
            if (flowRate)
                central.flowRateGraphPushButtonClicked(1);
            else
                central.fluxDensityGraphPushButtonClicked(1);
            QVERIFY(QTest::qWaitForWindowExposed(&central));
            QTest::qWait(100);
        }
        SurfaceView* surface(bool flowRate)
        {
            return flowRate ? central.flowRate3DPlot : central.fluxDensity3DPlot;
        }
    };

private slots:
    void initTestCase()
    {
        SurfaceView probe(SurfaceView::FluxDensity);
        REQUIRE_GL(probe.canDraw());
    }

    void module_data()
    {
        QTest::addColumn<bool>("flowRate");
        QTest::addRow("flux density") << false;
        QTest::addRow("flow rate") << true;
    }

    // Opening the surface restores the stored angles and zoom and asks for
    // no save; what is drawn is a coloured surface, not an empty frame. The
    // view buttons and scales then store what they change.
    void storedView_data() { module_data(); }
    void storedView()
    {
        QFETCH(bool, flowRate);
        Shown shown(0, &visualize);
        Settings& s = shown.sensor.settings;
        (flowRate ? s.flowRateXAngle : s.fluxDensityXAngle) = 30.0;
        (flowRate ? s.flowRateYAngle : s.fluxDensityYAngle) = 10.0;
        (flowRate ? s.flowRateZAngle : s.fluxDensityZAngle) = 20.0;
        (flowRate ? s.flowRateZoom : s.fluxDensityZoom) = 0.5;
        QSignalSpy saves(&shown.central, &CentralWidget::saveRequired);
        shown.showSurface(flowRate);
        SurfaceView* surface = shown.surface(flowRate);
        QVERIFY(surface->isVisible());
        QVERIFY(surface->hasData());
        QCOMPARE(surface->xRotation(), 30.0);
        QCOMPARE(surface->yRotation(), 10.0);
        QCOMPARE(surface->zRotation(), 20.0);
        // Drawn no larger than stored: shrunk where it would not fit.
        QVERIFY(surface->zoom() <= 0.5);
        QTest::qWait(200);
        QCOMPARE(flowRate ? s.flowRateZoom : s.fluxDensityZoom, 0.5);
        QCOMPARE(saves.count(), 0);
        // A redraw asked for by a change rebuilds, again without a save.
        if (flowRate)
            shown.central.updateFlowRate3DGuiRequired();
        else
            shown.central.updateFluxDensity3DGuiRequired();
        QCOMPARE(surface->xRotation(), 30.0);
        QCOMPARE(saves.count(), 0);
        QTest::qWait(100);
        const QImage frame = surface->grabFrameBuffer();
        frame.save(
            shotPath(flowRate ? "corvane-flowrate-3d-fixture.png" : "corvane-fluxdensity-3d-fixture.png"));
        QVERIFY(colourCount(frame) > 50);

        // Default view, then top view: each stored in the settings and each
        // a change to save.
        if (flowRate)
            shown.central.flowRate3DDefaultViewPushButtonClicked();
        else
            shown.central.fluxDensity3DDefaultViewPushButtonClicked();
        auto stored = [&] {
            return flowRate
                       ? QVector<double>{s.flowRateXAngle, s.flowRateYAngle, s.flowRateZAngle, s.flowRateZoom}
                       : QVector<double>{s.fluxDensityXAngle, s.fluxDensityYAngle, s.fluxDensityZAngle,
                                         s.fluxDensityZoom};
        };
        QCOMPARE(stored(), (QVector<double>{45, 0, 15, 0.2}));
        QVERIFY(saves.count() > 0);
        saves.clear();
        if (flowRate)
            shown.central.flowRate3DTopViewPushButtonClicked();
        else
            shown.central.fluxDensity3DTopViewPushButtonClicked();
        QCOMPARE(stored(), (QVector<double>{90, 0, 0, 0.2}));
        QVERIFY(saves.count() > 0);
        QVERIFY(surface->zoom() <= 0.2);

        // A scale typed in the Context window: base factors times the stored
        // multipliers, and a change to save.
        const double* base =
            flowRate ? shown.central.flowRate3DBaseScale : shown.central.fluxDensity3DBaseScale;
        QCOMPARE(base[0], 3.0);
        // Three days of ten-minute data over four positions.
        QCOMPARE(base[1], 3.0 * (3 * 86400 - 600) / 4);
        (flowRate ? s.flowRateXScaleMultiplier : s.fluxDensityXScaleMultiplier) = 2.0;
        (flowRate ? s.flowRateYScaleMultiplier : s.fluxDensityYScaleMultiplier) = 0.5;
        (flowRate ? s.flowRateZScaleMultiplier : s.fluxDensityZScaleMultiplier) = 3.0;
        saves.clear();
        if (flowRate)
            shown.central.flowRate3DScaleDoubleSpinBoxValueChanged();
        else
            shown.central.fluxDensity3DScaleDoubleSpinBoxValueChanged();
        QCOMPARE(saves.count(), 1);
        QCOMPARE(surface->xScale(), 6.0);
        QCOMPARE(surface->yScale(), base[1] * 0.5);
        QCOMPARE(surface->zScale(), base[2] * 3.0);
    }

    // The value axis carries its quantity and unit, drawn whole inside the
    // widget and clear of the axis numbers, at a small central widget as at
    // a large one, for each quantity.
    void valueTitleShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("flowRate");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        const QString flux = "Flux (" + Preferences::instance()->fluxDensityUnit() + ")";
        QTest::addRow("flux density, small") << 0 << false << QSize(640, 420) << flux;
        QTest::addRow("flux density, large") << 0 << false << QSize(1200, 800) << flux;
        QTest::addRow("sap velocity")
            << 1 << false << QSize(640, 420) << "Velocity (" + Preferences::instance()->velocityUnit() + ")";
        QTest::addRow("flow rate") << 0 << true << QSize(640, 420)
                                   << "Rate (" + Preferences::instance()->flowRateUnit() + ")";
    }
    void valueTitleShown()
    {
        QFETCH(int, kind);
        QFETCH(bool, flowRate);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        Shown shown(kind, &visualize);
        shown.central.resize(size);
        shown.showSurface(flowRate);
        SurfaceView* surface = shown.surface(flowRate);
        QCOMPARE(surface->valueAxisTitle(), title);
        const SurfaceShot shot(surface);
        shot.shown.save(shotPath(QString("corvane-value-title-%1.png")
                                     .arg(QTest::currentDataTag())
                                     .replace(QRegularExpression("[^a-z0-9.-]+"), "-")));
        // Drawn: taking the title away changes the picture, by about as
        // many pixels as the title is wide.
        QVERIFY2(
            shot.valueTitle.width() >
                QFontMetrics(surface->coordinates()->axes[Qwt3D::Z1].labelFont()).horizontalAdvance(title) *
                    8 / 10,
            qPrintable(QString("title drawn over %1 px").arg(shot.valueTitle.width())));
        QVERIFY(shot.shown.rect().adjusted(1, 1, -1, -1).contains(shot.valueTitle));
        QCOMPARE(shot.numberPixelsIn(shot.valueTitle), 0);
    }

    // Where two axes meet at a corner of a small surface, their numbers
    // stand as far apart as those of one axis do (0 and 3.5 never read as
    // "03.5"), and the depth title stands under the depth numbers: centred
    // on their column, below the lowest, never beside them.
    void cornerNumbersAndDepthTitle_data()
    {
        QTest::addColumn<bool>("flowRate");
        QTest::addColumn<double>("xAngle");
        QTest::addColumn<double>("zAngle");
        // The stored view of a new sensor, where the depth and value
        // numbers meet at the front corner and the depth axis runs up the
        // screen; and turned so that the time and value numbers meet.
        QTest::addRow("flux density") << false << 45.0 << 15.0;
        QTest::addRow("flux density turned") << false << 45.0 << 270.0;
        QTest::addRow("flow rate") << true << 45.0 << 15.0;
    }
    void cornerNumbersAndDepthTitle()
    {
        QFETCH(bool, flowRate);
        QFETCH(double, xAngle);
        QFETCH(double, zAngle);
        Shown shown(0, &visualize);
        shown.central.resize(640, 420);
        Settings& s = shown.sensor.settings;
        (flowRate ? s.flowRateXAngle : s.fluxDensityXAngle) = xAngle;
        (flowRate ? s.flowRateZAngle : s.fluxDensityZAngle) = zAngle;
        shown.showSurface(flowRate);
        const SurfaceShot shot(shown.surface(flowRate));
        shot.shown.save(shotPath(QString("corvane-corner-%1.png")
                                     .arg(QTest::currentDataTag())
                                     .replace(QRegularExpression("[^a-z0-9.-]+"), "-")));
        const auto describe = [](const QRect& r) {
            return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // Two numbers of one axis side by side keep 12 blank pixels between
        // their boxes: a pixel or so of each glyph's side is blank too.
        const int sideBlank = 10;
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                for (const QRect& mine : shot.numbers[a])
                    for (const QRect& theirs : shot.numbers[b]) {
                        const bool sideBySide =
                            mine.bottom() >= theirs.top() && theirs.bottom() >= mine.top();
                        const bool stacked = mine.right() >= theirs.left() && theirs.right() >= mine.left();
                        const int across =
                            std::max(theirs.left() - mine.right(), mine.left() - theirs.right()) - 1;
                        const int up =
                            std::max(theirs.top() - mine.bottom(), mine.top() - theirs.bottom()) - 1;
                        QVERIFY2(!sideBySide || across >= sideBlank,
                                 qPrintable(QString("numbers at %1 and %2 side by side, %3 px apart")
                                                .arg(describe(mine), describe(theirs))
                                                .arg(across)));
                        QVERIFY2(!stacked || up >= 1, qPrintable(QString("numbers at %1 and %2 on each other")
                                                                     .arg(describe(mine), describe(theirs))));
                    }
        QRect depthNumbers;
        for (const QRect& r : shot.numbers[1])
            depthNumbers |= r;
        QVERIFY(!depthNumbers.isEmpty());
        QVERIFY2(!shot.depthTitle.isEmpty(), "no depth title");
        const QString where = QString("depth title at %1, its numbers at %2")
                                  .arg(describe(shot.depthTitle), describe(depthNumbers));
        QVERIFY2(shot.depthTitle.center().x() >= depthNumbers.left() &&
                     shot.depthTitle.center().x() <= depthNumbers.right(),
                 qPrintable(where));
        QVERIFY2(shot.depthTitle.top() > depthNumbers.bottom(), qPrintable(where));
    }

    // The depth title drawn under its numbers stands clear of the value
    // numbers too, where a turned surface brings them under the depth
    // numbers: none of their strokes within the title's.
    void depthTitleClearOfValueNumbers_data()
    {
        QTest::addColumn<double>("xAngle");
        QTest::addColumn<double>("yAngle");
        QTest::addColumn<double>("zAngle");
        // Tipped to one side and to the other, so that the value axis
        // runs out from under the depth numbers.
        QTest::addRow("tipped right") << 45.0 << 45.0 << 15.0;
        QTest::addRow("tipped over left") << 45.0 << 240.0 << 15.0;
    }
    void depthTitleClearOfValueNumbers()
    {
        QFETCH(double, xAngle);
        QFETCH(double, yAngle);
        QFETCH(double, zAngle);
        Shown shown(0, &visualize);
        shown.central.resize(640, 420);
        Settings& s = shown.sensor.settings;
        s.fluxDensityXAngle = xAngle;
        s.fluxDensityYAngle = yAngle;
        s.fluxDensityZAngle = zAngle;
        shown.showSurface(false);
        const SurfaceShot shot(shown.surface(false));
        shot.shown.save(shotPath(QString("corvane-depth-title-%1.png")
                                     .arg(QTest::currentDataTag())
                                     .replace(QRegularExpression("[^a-z0-9.-]+"), "-")));
        QVERIFY2(!shot.depthTitle.isEmpty(), "no depth title");
        QVERIFY(!shot.numbers[2].isEmpty());
        for (const QRect& number : shot.numbers[2])
            QVERIFY2(!number.intersects(shot.depthTitle),
                     qPrintable(QString("value number at %1,%2 %3x%4 under the depth title at %5,%6 %7x%8")
                                    .arg(number.x())
                                    .arg(number.y())
                                    .arg(number.width())
                                    .arg(number.height())
                                    .arg(shot.depthTitle.x())
                                    .arg(shot.depthTitle.y())
                                    .arg(shot.depthTitle.width())
                                    .arg(shot.depthTitle.height())));
        QCOMPARE(shot.numberPixelsIn(shot.depthTitle), 0);
    }

    // The picture saved right after a change rebuilt the surface, before
    // the screen has drawn it again, is the view the screen then settles
    // on: fitted (at the stored zoom the surface would run past the
    // legend), not the view as it stood before the fit.
    void savedRightAfterRebuild()
    {
        ScriptedPrompts prompts;
        Shown shown(0, &visualize);
        shown.central.resize(640, 420);
        shown.sensor.settings.fluxDensityZoom = 0.5;
        shown.showSurface(false);
        SurfaceView* surface = shown.surface(false);
        settledFrame(surface);
        QTemporaryDir dir;
        const QString path = dir.filePath("surface.png");
        shown.central.updateFluxDensity3DGuiRequired();
        QVERIFY(shown.central.saveCurrentGraph(path));
        VERIFY_PROMPTS_DONE(prompts);
        const QImage onScreen = settledFrame(surface);
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), shown.central.size());
        QVERIFY(saved.width() >= onScreen.width() && saved.height() >= onScreen.height());
        const QImage part = saved.copy(
            QRect(QPoint((saved.width() - onScreen.width()) / 2, (saved.height() - onScreen.height()) / 2),
                  onScreen.size()));
        part.save(shotPath("corvane-saved-after-rebuild.png"));
        const int differing = SurfaceShot::differingPixels(part, onScreen);
        QVERIFY2(differing < 100,
                 qPrintable(QString("%1 pixels differ from the view on screen").arg(differing)));
    }

    // The surface on screen saved in each format at the central widget's
    // size, drawn (not blank), and the surface still drawn on screen after.
    void surfaceSaved_data()
    {
        QTest::addColumn<bool>("flowRate");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("format");
        QTest::addRow("flux density tiff") << false << "tiff" << QByteArray("tiff");
        QTest::addRow("flow rate jpg") << true << "jpg" << QByteArray("jpeg");
    }
    void surfaceSaved()
    {
        QFETCH(bool, flowRate);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, format);
        ScriptedPrompts prompts;
        Shown shown(1, &visualize);
        shown.showSurface(flowRate);
        QCOMPARE(shown.central.currentGraphName(), flowRate ? "FlowRate_3D" : "SapVelocity_3D");
        QTemporaryDir dir;
        const QString path = dir.filePath("surface." + suffix);
        QVERIFY(shown.central.saveCurrentGraph(path));
        VERIFY_PROMPTS_DONE(prompts);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), shown.central.size());
        QVERIFY(colourCount(image) > 50);
        image.save(
            shotPath("corvane-saved-" + QString(flowRate ? "flowrate" : "velocity") + "-3d." + suffix));
        QTest::qWait(50);
        QVERIFY(colourCount(shown.surface(flowRate)->grabFrameBuffer()) > 50);
    }
};

CORVANE_TEST_MAIN(TestSurfaceViewGl)
#include "tst_surfaceview_gl.moc"
