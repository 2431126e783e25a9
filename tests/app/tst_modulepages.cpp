#include "CalculationsView.h"
#include "CentralWidget.h"
#include "File.h"
#include "Files.h"
#include "FlowRateView.h"
#include "FluxDensityView.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SignalsView.h"
#include "TestMain.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <cmath>

// Every sample project, every sap-flow sensor in it, every module page
// this program draws: the page shows curves that carry the sample's story
// (finite, not flat), and opening and looking never marks the project
// modified. With CORVANE_SCREENSHOT_DIR set, each page leaves a picture.
class TestModulePages : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QString m_samples;

    QPushButton* button(CentralWidget* central, const QString& text)
    {
        for (QPushButton* b : central->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                return b;
        return nullptr;
    }

    // The shown curves of a graph that have a span of finite values.
    static int meaningfulCurves(PlotWidget* widget)
    {
        int count = 0;
        for (QwtPlotItem* item : widget->plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            auto* curve = static_cast<PlotCurve*>(item);
            if (!curve->isVisible())
                continue;
            double low = INFINITY, high = -INFINITY;
            for (size_t i = 0; i < curve->dataSize(); ++i) {
                const double y = curve->sample(i).y();
                if (std::isfinite(y)) {
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
            }
            if (high > low)
                ++count;
        }
        return count;
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        m_samples = g_documentsFolder + "/Corvane/samples";
    }

    void cleanupTestCase() { delete m_window; }

    void pages_data()
    {
        QTest::addColumn<QString>("project");
        for (const char* project : {"sample1.jxw", "sample2.jxw", "sample3.jxw", "sample4.jxw", "sample5.jxw",
                                    "sample6.jxw", "sample7_dynagage.jxw", "sample8_tdp.jxw"})
            QTest::newRow(project) << QString(project);
    }
    void pages()
    {
        QFETCH(QString, project);
        ScriptedPrompts prompts;
        m_window->openProject(m_samples + "/" + project);
        QVERIFY(prompts.records().isEmpty());
        auto* central = m_window->findChild<CentralWidget*>();
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        int sensors = 0;
        for (const QString& path : Files::instance()->fileNames()) {
            File* file = Files::instance()->file(path);
            for (const QString& sensor : file->sensorNames) {
                QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                          Q_ARG(QStringList, QStringList({path, sensor})));
                const int kind = file->sensorSettings(sensor)->sensorKind;
                ++sensors;
                struct Page {
                    QString button;
                    PlotWidget* graph;
                };
                QList<Page> pages{{"Signals", kind == SensorKind::HrmRawTemperatures
                                                  ? central->signalsView->signalsDownstreamPlotWidget
                                                  : central->signalsView->signalsPlotWidget},
                                  {"Flow rate", central->flowRateView->flowRatePlotWidget}};
                if (kind == SensorKind::Dynagage)
                    pages.insert(1, {"Calculations", central->calculationsView->calculationsPlotWidget});
                else
                    pages.insert(1,
                                 {kind == SensorKind::HrmVelocities || kind == SensorKind::HrmRawTemperatures
                                      ? "Sap velocity"
                                      : "Flux density",
                                  central->fluxDensityView->fluxDensityPlotWidget});
                for (const Page& page : pages) {
                    QPushButton* pressed = button(central, page.button);
                    QVERIFY2(pressed, qPrintable(page.button));
                    pressed->click();
                    QCoreApplication::processEvents();
                    const QString what = project + " " + sensor + " " + page.button;
                    QVERIFY2(meaningfulCurves(page.graph) > 0, qPrintable(what));
                    if (!shots.isEmpty()) {
                        QString name = what;
                        name.replace(QRegularExpression("[^A-Za-z0-9_.-]+"), "_");
                        m_window->grab().save(QDir(shots).filePath(name + ".png"));
                    }
                }
            }
        }
        QVERIFY(sensors > 0);
        QVERIFY(!m_window->isWindowModified());
    }
};

CORVANE_TEST_MAIN(TestModulePages)
#include "tst_modulepages.moc"
