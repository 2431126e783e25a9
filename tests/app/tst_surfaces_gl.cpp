#include "CentralWidget.h"
#include "FluxDensityGraphSelectDialog.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "SurfaceView.h"
#include "TestMain.h"

#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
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
        if (!central->fluxDensity3DPlot->canDraw())
            QSKIP("no GL context on this display");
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
};

CORVANE_TEST_MAIN(TestSurfacesGl)
#include "tst_surfaces_gl.moc"
