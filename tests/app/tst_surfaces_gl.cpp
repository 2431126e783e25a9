#include "CentralWidget.h"
#include "FluxDensityGraphSelectDialog.h"
#include "GlRequired.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "SensorFixture.h"
#include "SurfaceShot.h"
#include "SurfaceView.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>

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

QString shotPath(const QString& name)
{
    return QDir(qEnvironmentVariable("CORVANE_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
}
} // namespace

// The HFD sample project in the main window on a GL display: both surfaces
// drawn from its data without marking the project modified, and the
// combined flux density picture saved. The pictures stay in the temporary
// folder (or CORVANE_SCREENSHOT_DIR) for a look.
class TestSurfacesGl : public QObject
{
    Q_OBJECT

public:
    // A table draws each surface several times with a software renderer:
    // on a busy machine that may take longer than Qt Test's five minutes.
    TestSurfacesGl() { qputenv("QTEST_FUNCTION_TIMEOUT", "1100000"); }

private:
    // What the display shows: a widget grab leaves GL views black.
    static void screenShot(QWidget& window, const QString& name)
    {
        QGuiApplication::primaryScreen()
            ->grabWindow(0, window.x(), window.y(), window.frameGeometry().width(),
                         window.frameGeometry().height())
            .save(shotPath(name));
    }

private slots:
    void sampleSurfaces()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        window.resize(1500, 900);
        window.show();
        window.openProject(g_documentsFolder + "/Corvane/samples/sample1.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        auto press = [&](const QString& text) {
            for (QPushButton* b : central->findChildren<QPushButton*>())
                if (b->text() == text && !b->isHidden())
                    b->click();
        };

        press("Flux density");
        central->fluxDensityGraphPushButtonClicked(1);
        QTest::qWait(300);
        QVERIFY(central->fluxDensity3DPlot->hasData());
        screenShot(window, "corvane-sample-fluxdensity-3d.png");
        QVERIFY(colourCount(central->fluxDensity3DPlot->grabFrameBuffer()) > 50);

        press("Flow rate");
        central->flowRateGraphPushButtonClicked(1);
        QTest::qWait(300);
        QVERIFY(central->flowRate3DPlot->hasData());
        screenShot(window, "corvane-sample-flowrate-3d.png");
        QVERIFY(colourCount(central->flowRate3DPlot->grabFrameBuffer()) > 50);
        QVERIFY(!window.isWindowModified());

        press("Flux density");
        central->fluxDensityGraphPushButtonClicked(0);
        QTest::qWait(100);
        onModal<FluxDensityGraphSelectDialog>([](FluxDensityGraphSelectDialog* dialog) {
            dialog->findChild<QRadioButton*>("m_combinedRadioButton")->setChecked(true);
            dialog->accept();
        });
        QCOMPARE(central->currentGraphName(), "FluxDensityCombined_2D");
        const QString path = shotPath("corvane-sample-combined.jpg");
        QVERIFY(central->saveCurrentGraph(path));
        const QImage combined(path);
        QCOMPARE(combined.width(), central->width());
        QVERIFY(combined.height() > central->height() / 2);
        QVERIFY(!window.isWindowModified());
    }

    // Each kind's surfaces in the main window at its first-start size and
    // maximised on a 1280 x 720 screen: the surface large in its widget,
    // its numbers and dates inside the widget and none on another, dates
    // at whole hours, the colour legend beside the surface and not over
    // it, and the axis titles by their numbers and clear of them. The top
    // view likewise.
    void surfaceWholeFirstStart_data() { surfaceWhole_data(false); }
    void surfaceWholeFirstStart() { surfaceWhole(); }
    void surfaceWholeMaximised_data() { surfaceWhole_data(true); }
    void surfaceWholeMaximised() { surfaceWhole(); }

    // Every change of view fits the surface again beside the legend with
    // every date whole: a wheel zoom, and a switch back from the 2D graph
    // after the window changed size.
    void fittedAfterChange_data()
    {
        QTest::addColumn<QString>("change");
        // The smallest share of the widget the surface may take.
        QTest::addColumn<double>("share");
        QTest::addRow("wheel in") << "wheel in" << 0.55;
        // Zooming out stops before the surface is a dot.
        QTest::addRow("wheel out") << "wheel out" << 0.25;
        QTest::addRow("2D, smaller, 3D") << "smaller" << 0.55;
        QTest::addRow("2D, maximised, 3D") << "maximised" << 0.55;
    }
    void fittedAfterChange()
    {
        QFETCH(QString, change);
        QFETCH(double, share);
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        const QSize firstStart = window.size().boundedTo(SmallScreen.size());
        window.setGeometry(change == "maximised" ? QRect(QPoint(0, 0), firstStart) : SmallScreen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        SensorFixture sensor(0, 4, 18, 600, Start);
        SurfaceView* surface = showFluxDensitySurface(central, sensor);
        QTest::qWait(500);
        if (change.startsWith("wheel")) {
            const int notch = change == "wheel in" ? 120 : -120;
            for (int i = 0; i < (notch > 0 ? 6 : 12); ++i) {
                const QPoint at(surface->width() / 2, surface->height() / 2);
                QWheelEvent wheel(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, notch),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(surface, &wheel);
                QTest::qWait(50);
            }
        } else {
            central->fluxDensityGraphPushButtonClicked(0);
            QTest::qWait(100);
            window.setGeometry(change == "smaller" ? QRect(QPoint(0, 0), firstStart) : SmallScreen);
            QTest::qWait(300);
            central->fluxDensityGraphPushButtonClicked(1);
        }
        const SurfaceShot shot(surface);
        shot.shown.save(shotPath(QString("corvane-refitted-%1.png")
                                     .arg(QTest::currentDataTag())
                                     .replace(QRegularExpression("[^A-Za-z0-9.-]+"), "-")));
        QVERIFY2(shot.edgeClear(2), "drawn up to the widget's edge");
        QVERIFY(!shot.legend.isEmpty());
        QCOMPARE(shot.surfacePixelsIn(shot.legend.adjusted(-2, -2, 2, 2)), 0);
        QVERIFY2(largeShare(shot) >= share, qPrintable(QString("surface %1 x %2 in %3 x %4")
                                                           .arg(shot.surface.width())
                                                           .arg(shot.surface.height())
                                                           .arg(shot.shown.width())
                                                           .arg(shot.shown.height())));
        verifyNumbersReadable(surface, shot);
        verifyTitles(shot, false);
    }

    // A surface moved by the user (a drag with Ctrl held) until its value
    // title would start a little left of the widget keeps the whole title
    // in the picture, at the edge; it was dropped whole as soon as its
    // first pixel left the widget.
    void movedSurfaceKeepsValueTitle()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        window.resize(window.size().boundedTo(SmallScreen.size()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        SensorFixture sensor(0, 4, 18, 600, Start);
        SurfaceView* surface = showFluxDensitySurface(central, sensor);
        const SurfaceShot fitted(surface);
        QVERIFY(!fitted.valueTitle.isEmpty());
        const int past = fitted.valueTitle.left() + 20;
        surface->setViewportShift(surface->xViewportShift() - double(past) / surface->width(),
                                  surface->yViewportShift());
        const SurfaceShot moved(surface);
        moved.shown.save(shotPath("corvane-moved-left.png"));
        QVERIFY2(!moved.valueTitle.isEmpty(), "no value title");
        QVERIFY2(moved.valueTitle.width() >= fitted.valueTitle.width() - 2,
                 qPrintable(QString("value title %1 px wide, %2 before the move")
                                .arg(moved.valueTitle.width())
                                .arg(fitted.valueTitle.width())));
    }

    // A surface whose values differ only in their last digits is drawn at
    // once, with its numbers apart (the program never returned from it).
    void nearlyFlatSurface()
    {
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        window.setGeometry(SmallScreen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        SensorFixture sensor(0, 4, 3, 600, Start);
        for (QVector<double>& row : sensor.data.m_fluxDensity)
            row.fill(1.0);
        sensor.data.m_fluxDensity[0][10] = 1.0000000000000004;
        SurfaceView* surface = showFluxDensitySurface(central, sensor);
        QVERIFY(surface->hasData());
        const SurfaceShot shot(surface);
        shot.shown.save(shotPath("corvane-nearly-flat.png"));
        verifyNumbersReadable(surface, shot);
    }

    // The sample projects' surfaces at the first-start size on a 1280 x 720
    // screen: every title drawn, the numbers apart, and the picture saved
    // right after a change that rebuilds the surface is the view as fitted
    // on screen.
    void sampleFirstStart_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("flowRate");
        QTest::addRow("sample1 flux density") << "sample1.jxw" << false;
        QTest::addRow("sample7 Dynagage flow rate") << "sample7_dynagage.jxw" << true;
    }
    void sampleFirstStart()
    {
        QFETCH(QString, project);
        QFETCH(bool, flowRate);
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        window.resize(window.size().boundedTo(SmallScreen.size()));
        window.show();
        window.openProject(g_documentsFolder + "/Corvane/samples/" + project);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        for (QPushButton* b : central->findChildren<QPushButton*>())
            if (b->text() == (flowRate ? "Flow rate" : "Flux density") && !b->isHidden())
                b->click();
        if (flowRate)
            central->flowRateGraphPushButtonClicked(1);
        else
            central->fluxDensityGraphPushButtonClicked(1);
        SurfaceView* surface = flowRate ? central->flowRate3DPlot : central->fluxDensity3DPlot;
        QVERIFY(surface->hasData());
        {
            const SurfaceShot shot(surface);
            shot.shown.save(shotPath(QString("corvane-first-start-%1.png").arg(project)));
            verifyNumbersReadable(surface, shot);
            verifyTitles(shot, true);
            // The surface fills most of its widget's width, beside and under
            // the legend, and its record of three weeks shows three dates.
            QVERIFY2(
                shot.surface.width() >= 0.6 * shot.shown.width(),
                qPrintable(
                    QString("surface %1 px wide in %2").arg(shot.surface.width()).arg(shot.shown.width())));
            QVERIFY2(shot.numbers[0].size() >= 3,
                     qPrintable(QString("%1 dates").arg(shot.numbers[0].size())));
        }
        // A new sapwood depth rebuilds the surface; the picture saved at
        // once shows it fitted as the screen then does.
        auto* sapWood = window.findChild<QLineEdit*>("m_sapWoodDepthLineEdit");
        QVERIFY(sapWood);
        sapWood->setText("3");
        QMetaObject::invokeMethod(sapWood, "editingFinished");
        // The surface is rebuilt once the change is through.
        QTest::qWait(100);
        const QString path = shotPath(QString("corvane-exported-%1.png").arg(project));
        QVERIFY(central->saveCurrentGraph(path));
        surface->updateGL();
        const QImage onScreen = surface->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
        const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY(exported.width() >= onScreen.width() && exported.height() >= onScreen.height());
        const QImage part = exported.copy(QRect(
            QPoint((exported.width() - onScreen.width()) / 2, (exported.height() - onScreen.height()) / 2),
            onScreen.size()));
        const int differing = SurfaceShot::differingPixels(part, onScreen);
        QVERIFY2(differing < 100,
                 qPrintable(QString("%1 pixels differ from the view on screen").arg(differing)));
        // And that view is fitted.
        const SurfaceShot shot(surface);
        shot.shown.save(shotPath(QString("corvane-changed-%1.png").arg(project)));
        verifyNumbersReadable(surface, shot);
        verifyTitles(shot, true);
    }

private:
    // A 1280 x 720 screen's worth of the test display.
    static inline const QRect SmallScreen{0, 0, 1280, 720};
    static inline const QDateTime Start{QDate(2021, 6, 1), QTime(0, 0)};

    // The sensor's flux density surface on the central widget's 3D page.
    static SurfaceView* showFluxDensitySurface(CentralWidget* central, SensorFixture& sensor)
    {
        central->setSettingsAndData(&sensor.settings, &sensor.data);
        for (QPushButton* b : central->findChildren<QPushButton*>())
            if (b->text() == "Flux density")
                b->click();
        central->fluxDensityGraphPushButtonClicked(1);
        return central->fluxDensity3DPlot;
    }

    // The larger of the surface's shares of the widget's width and height.
    static double largeShare(const SurfaceShot& shot)
    {
        return std::max(double(shot.surface.width()) / shot.shown.width(),
                        double(shot.surface.height()) / shot.shown.height());
    }

    // Every number and date drawn whole and apart from every other (as many
    // groups of strokes as the axis has ticks, no two groups on each other),
    // the dates at whole hours, and the value title just beyond its numbers.
    static void verifyNumbersReadable(SurfaceView* surface, const SurfaceShot& shot)
    {
        const std::vector<Qwt3D::Axis>& axes = surface->coordinates()->axes;
        for (int a = 0; a < int(axes.size()); ++a) {
            if (!axes[a].numbers())
                continue;
            const int d = SurfaceShot::direction(a);
            QString boxes;
            for (const QRect& r : shot.numbers[d])
                boxes += QString(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            QVERIFY2(shot.numbers[d].size() == int(axes[a].majorPositions().size()),
                     qPrintable(QString("%1 labels apart for %2 ticks of axis %3:%4")
                                    .arg(shot.numbers[d].size())
                                    .arg(axes[a].majorPositions().size())
                                    .arg(a)
                                    .arg(boxes)));
            if (d != 0)
                continue;
            for (const Qwt3D::Triple& tic : axes[a].majorPositions()) {
                const QTime time = Start.addSecs(qint64(std::lround(tic.x))).time();
                QVERIFY2(time.minute() == 0 && time.second() == 0,
                         qPrintable("a date at " + time.toString()));
            }
        }
        QVector<QRect> all;
        for (const QVector<QRect>& list : shot.numbers)
            all += list;
        // Numbers on one line a few pixels apart read as one ("03.5").
        for (int i = 0; i < all.size(); ++i)
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY2(!all[i].adjusted(-5, -1, 5, 1).intersects(all[j]),
                         qPrintable(QString("numbers touching at %1,%2").arg(all[i].x()).arg(all[i].y())));
        QRect valueNumbers;
        for (const QRect& r : shot.numbers[2])
            valueNumbers |= r;
        // An axis seen end on has no numbers and no title; one with numbers
        // has its title.
        if (valueNumbers.isEmpty())
            return;
        QVERIFY2(!shot.valueTitle.isEmpty(), "no value title by the value numbers");
        // The gap between the two boxes, across or up the screen: beside
        // the numbers a gap's width away, or over their column no higher
        // than the box's corner above them.
        const int across = std::max(shot.valueTitle.left() - valueNumbers.right(),
                                    valueNumbers.left() - shot.valueTitle.right());
        const int up = std::max(shot.valueTitle.top() - valueNumbers.bottom(),
                                valueNumbers.top() - shot.valueTitle.bottom());
        const bool byNumbers = across < 0 ? up <= 4 * shot.valueTitle.height() : across <= 16 && up < 0;
        QVERIFY2(byNumbers,
                 qPrintable(
                     QString("value title %1 px across and %2 px up from its numbers").arg(across).arg(up)));
    }

    // Both axis titles drawn inside the picture and clear of every number
    // (an axis seen end on, as the top view's value axis, has none); a
    // record of days shows three dates at least.
    static void verifyTitles(const SurfaceShot& shot, bool bothTitles)
    {
        for (const QRect& title : {shot.valueTitle, shot.depthTitle}) {
            if (title.isEmpty())
                continue;
            QVERIFY(shot.shown.rect().adjusted(2, 2, -2, -2).contains(title));
            QVERIFY2(shot.numberPixelsIn(title) == 0,
                     qPrintable(QString("numbers under the title at %1,%2 %3x%4")
                                    .arg(title.x())
                                    .arg(title.y())
                                    .arg(title.width())
                                    .arg(title.height())));
        }
        if (bothTitles) {
            QVERIFY2(!shot.valueTitle.isEmpty(), "no value title");
            QVERIFY2(!shot.depthTitle.isEmpty(), "no depth title");
        }
    }

    static void surfaceWhole_data(bool maximised)
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("flowRate");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("topView");
        // HRM sensors of raw temperatures draw their surfaces as those of
        // velocities do, and a TDP sensor its flow rate as an HFD sensor.
        const struct {
            const char* name;
            int kind;
            bool flowRate;
        } surfaces[] = {{"HFD flux density", 0, false},  {"HFD flow rate", 0, true},
                        {"HRM sap velocity", 1, false},  {"HRM flow rate", 1, true},
                        {"Dynagage flow rate", 3, true}, {"TDP flux density", 4, false}};
        for (const auto& surface : surfaces)
            QTest::addRow("%s", surface.name) << surface.kind << surface.flowRate << maximised << false;
        QTest::addRow("HFD flux density top view") << 0 << false << maximised << true;
    }
    static void surfaceWhole()
    {
        QFETCH(int, kind);
        QFETCH(bool, flowRate);
        QFETCH(bool, maximised);
        QFETCH(bool, topView);
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        MainWindow window;
        if (maximised)
            window.setGeometry(SmallScreen);
        else
            window.resize(window.size().boundedTo(SmallScreen.size()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        // Eighteen days of ten-minute data over four positions, as a season's
        // download gives.
        SensorFixture sensor(kind, 4, 18, 600, Start);
        central->setSettingsAndData(&sensor.settings, &sensor.data);
        const QString module = flowRate                 ? "Flow rate"
                               : kind == 1 || kind == 2 ? "Sap velocity"
                                                        : "Flux density";
        for (QPushButton* b : central->findChildren<QPushButton*>())
            if (b->text() == module)
                b->click();
        if (flowRate)
            central->flowRateGraphPushButtonClicked(1);
        else
            central->fluxDensityGraphPushButtonClicked(1);
        if (topView && flowRate)
            central->flowRate3DTopViewPushButtonClicked();
        else if (topView)
            central->fluxDensity3DTopViewPushButtonClicked();
        SurfaceView* surface = flowRate ? central->flowRate3DPlot : central->fluxDensity3DPlot;
        QVERIFY(surface->isVisible());
        QVERIFY(surface->hasData());
        const SurfaceShot shot(surface);
        shot.shown.save(shotPath(QString("corvane-whole-%1-%2.png")
                                     .arg(maximised ? "maximised" : "first-start", QTest::currentDataTag())
                                     .replace(QRegularExpression("[^A-Za-z0-9.-]+"), "-")));

        QVERIFY2(shot.edgeClear(2), "drawn up to the widget's edge");
        QVERIFY(!shot.legend.isEmpty());
        QVERIFY(!shot.surface.isEmpty());
        QVERIFY2(
            shot.surfacePixelsIn(shot.legend.adjusted(-2, -2, 2, 2)) == 0,
            qPrintable(
                QString("surface under the legend at %1,%2").arg(shot.legend.left()).arg(shot.legend.top())));
        // The surface is shrunk no further than the text beside it needs.
        QVERIFY2(largeShare(shot) >= 0.55, qPrintable(QString("surface %1 x %2 in %3 x %4")
                                                          .arg(shot.surface.width())
                                                          .arg(shot.surface.height())
                                                          .arg(shot.shown.width())
                                                          .arg(shot.shown.height())));
        verifyNumbersReadable(surface, shot);
        if (QTest::currentTestFailed())
            return;
        verifyTitles(shot, !topView);
        if (!topView)
            QVERIFY(!window.isWindowModified());
    }
};

CORVANE_TEST_MAIN(TestSurfacesGl)
#include "tst_surfaces_gl.moc"
