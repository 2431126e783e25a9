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
        QTest::addRow("wheel in") << "wheel in";
        QTest::addRow("2D, smaller, 3D") << "smaller";
        QTest::addRow("2D, maximised, 3D") << "maximised";
    }
    void fittedAfterChange()
    {
        QFETCH(QString, change);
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
        central->setSettingsAndData(&sensor.settings, &sensor.data);
        for (QPushButton* b : central->findChildren<QPushButton*>())
            if (b->text() == "Flux density")
                b->click();
        central->fluxDensityGraphPushButtonClicked(1);
        SurfaceView* surface = central->fluxDensity3DPlot;
        QTest::qWait(500);
        if (change == "wheel in") {
            for (int i = 0; i < 6; ++i) {
                const QPoint at(surface->width() / 2, surface->height() / 2);
                QWheelEvent wheel(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, 120),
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
        QVERIFY2(largeShare(shot) >= 0.45, "surface left small");
        verifyNumbersReadable(surface, shot);
    }

private:
    // A 1280 x 720 screen's worth of the test display.
    static inline const QRect SmallScreen{0, 0, 1280, 720};
    static inline const QDateTime Start{QDate(2021, 6, 1), QTime(0, 0)};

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
        for (int i = 0; i < all.size(); ++i)
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY2(
                    !all[i].adjusted(-1, -1, 1, 1).intersects(all[j]),
                    qPrintable(QString("numbers on each other at %1,%2").arg(all[i].x()).arg(all[i].y())));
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
        QVERIFY2(largeShare(shot) >= 0.45, qPrintable(QString("surface %1 x %2 in %3 x %4")
                                                          .arg(shot.surface.width())
                                                          .arg(shot.surface.height())
                                                          .arg(shot.shown.width())
                                                          .arg(shot.shown.height())));
        verifyNumbersReadable(surface, shot);
        if (QTest::currentTestFailed())
            return;
        for (const QRect& title : {shot.valueTitle, shot.depthTitle}) {
            if (title.isEmpty())
                continue; // an axis seen end on (the top view's value axis) has none
            QVERIFY(shot.shown.rect().adjusted(2, 2, -2, -2).contains(title));
            QVERIFY2(shot.numberPixelsIn(title) == 0,
                     qPrintable(QString("numbers under the title at %1,%2 %3x%4")
                                    .arg(title.x())
                                    .arg(title.y())
                                    .arg(title.width())
                                    .arg(title.height())));
        }
        if (!topView) {
            QVERIFY(!shot.valueTitle.isEmpty() && !shot.depthTitle.isEmpty());
            QVERIFY(!window.isWindowModified());
        }
    }
};

CORVANE_TEST_MAIN(TestSurfacesGl)
#include "tst_surfaces_gl.moc"
