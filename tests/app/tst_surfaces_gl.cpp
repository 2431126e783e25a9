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

#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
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
    // at the whole screen's: the surface, its numbers and dates inside the
    // widget, the colour legend beside the surface and not over it, and
    // the axis titles clear of the numbers. The top view likewise.
    void surfaceWholeFirstStart_data() { surfaceWhole_data(false); }
    void surfaceWholeFirstStart() { surfaceWhole(); }
    void surfaceWholeMaximised_data() { surfaceWhole_data(true); }
    void surfaceWholeMaximised() { surfaceWhole(); }

private:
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
            window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* central = window.findChild<CentralWidget*>();
        REQUIRE_GL(central->fluxDensity3DPlot->canDraw());
        // Eighteen days of ten-minute data over four positions, as a season's
        // download gives.
        SensorFixture sensor(kind, 4, 18, 600, QDateTime(QDate(2021, 6, 1), QTime(0, 0)));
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
        QVERIFY(shot.surface.width() > shot.shown.width() / 4);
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
