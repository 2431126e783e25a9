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
#include <QFontMetrics>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <cmath>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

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

    // With CORVANE_SCREENSHOT_DIR set, a picture of the window.
    void shoot(QString name, QWidget* window = nullptr)
    {
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        name.replace(QRegularExpression("[^A-Za-z0-9_.-]+"), "_");
        (window ? window : m_window)->grab().save(QDir(shots).filePath(name + ".png"));
    }

    // Each title of a shown graph on the page (the graph's own and its axes')
    // that needs more room than its widget gives it, measured in the font it
    // is drawn in. A scale widget draws its title along its length less the
    // distances kept free at both ends.
    static QStringList cutTitles(QWidget* page, const QString& where)
    {
        QStringList cut;
        for (QwtPlot* plot : page->findChildren<QwtPlot*>()) {
            if (!plot->isVisible())
                continue;
            const QString graph = where + " \"" + plot->title().text() + "\"";
            // The title is painted in its own font filled in from the label's
            // (as a painter resolves fonts). A title that wraps at blanks must
            // fit each word in the width and all its lines in the height; one
            // that does not wrap, its whole text in the width.
            const QwtText title = plot->title();
            const QRect room = plot->titleLabel()->textRect();
            const QFont font = title.usedFont(plot->titleLabel()->font()).resolve(plot->titleLabel()->font());
            const bool wraps = title.renderFlags() & Qt::TextWordWrap;
            const QStringList pieces =
                wraps ? title.text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
                      : QStringList{title.text()};
            for (const QString& piece : pieces)
                if (QFontMetrics(font).horizontalAdvance(piece) > room.width())
                    cut << graph + " title " + (wraps ? "word " : "") + piece;
            if (!title.isEmpty() && title.heightForWidth(room.width(), font) > room.height())
                cut << graph + " title height";
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
                const QwtScaleWidget* scale = plot->axisWidget(axis);
                const QwtText text = scale->title();
                if (!plot->axisEnabled(axis) || text.isEmpty())
                    continue;
                const bool vertical = axis == QwtPlot::yLeft || axis == QwtPlot::yRight;
                const QRect r = scale->contentsRect();
                const int room =
                    (vertical ? r.height() : r.width()) - scale->startBorderDist() - scale->endBorderDist();
                const int needed = QFontMetrics(text.usedFont(scale->font()).resolve(scale->font()))
                                       .horizontalAdvance(text.text());
                if (needed > room)
                    cut << QString("%1 axis \"%2\": %3 px in %4")
                               .arg(graph, text.text())
                               .arg(needed)
                               .arg(room);
            }
        }
        return cut;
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
                    shoot(what);
                }
            }
        }
        QVERIFY(sensors > 0);
        QVERIFY(!m_window->isWindowModified());
    }

    // One sample of each sensor kind, every module page, the size a first
    // start asks for (the window's minimum may hold it larger), a middling
    // and a maximised window: no graph or axis title is cut.
    void titlesShowWhole_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QSize>("size");
        for (const char* project : {"sample1.jxw", "sample2.jxw", "sample3.jxw", "sample4.jxw", "sample5.jxw",
                                    "sample6.jxw", "sample7_dynagage.jxw", "sample8_tdp.jxw"})
            for (const QSize size : {QSize(1000, 400), QSize(1000, 700), QSize(1600, 1000)})
                QTest::addRow("%s %dx%d", project, size.width(), size.height()) << QString(project) << size;
    }
    void titlesShowWhole()
    {
        QFETCH(QString, project);
        QFETCH(QSize, size);
        ScriptedPrompts prompts;
        // A window of its own, as at a start: one that showed taller pages
        // before would keep their height.
        MainWindow window;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.openProject(m_samples + "/" + project);
        auto* central = window.findChild<CentralWidget*>();
        QStringList cut;
        for (const QString& path : Files::instance()->fileNames()) {
            File* file = Files::instance()->file(path);
            for (const QString& sensor : file->sensorNames) {
                QMetaObject::invokeMethod((&window), "filesSingleItemSelected",
                                          Q_ARG(QStringList, QStringList({path, sensor})));
                for (const char* text :
                     {"Signals", "K-values", "Calculations", "Flux density", "Sap velocity", "Flow rate"}) {
                    QPushButton* pressed = button(central, text);
                    if (!pressed)
                        continue;
                    pressed->click();
                    QCoreApplication::processEvents();
                    // Hidden pages hold no visible graph: only the shown one is measured.
                    cut << cutTitles(central, sensor + " " + QString(text));
                    shoot(QString("%1 %2 %3 %4x%5")
                              .arg(project, sensor, text)
                              .arg(size.width())
                              .arg(size.height()),
                          &window);
                    auto* evolution = (&window)->findChild<QPushButton*>("m_kValuesVisualizePushButton");
                    if (QString(text) == "K-values" && evolution && evolution->isVisible()) {
                        evolution->click();
                        QCoreApplication::processEvents();
                        cut << cutTitles(central, sensor + " K-values evolution");
                        shoot(QString("%1 %2 evolution %3x%4")
                                  .arg(project, sensor)
                                  .arg(size.width())
                                  .arg(size.height()),
                              &window);
                    }
                }
            }
        }
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->init();
        Files::instance()->releaseDropped();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

    // A page made narrower after it was drawn (the user narrows the window)
    // keeps its titles whole: a value-axis title that now wraps over more
    // lines gets the height it needs, the page scrolling where it must.
    void titlesShowWholeAfterNarrowing_data()
    {
        QTest::addColumn<QString>("project");
        for (const char* project : {"sample1.jxw", "sample6.jxw"})
            QTest::newRow(project) << QString(project);
    }
    void titlesShowWholeAfterNarrowing()
    {
        QFETCH(QString, project);
        ScriptedPrompts prompts;
        MainWindow window;
        window.resize(1600, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.openProject(m_samples + "/" + project);
        auto* central = window.findChild<CentralWidget*>();
        const QString path = Files::instance()->fileNames().value(0);
        QMetaObject::invokeMethod(
            (&window), "filesSingleItemSelected",
            Q_ARG(QStringList, QStringList({path, Files::instance()->file(path)->sensorNames.value(0)})));
        QStringList cut;
        for (const char* text : {"Signals", "Flux density", "Flow rate"}) {
            QPushButton* pressed = button(central, text);
            QVERIFY2(pressed, text);
            pressed->click();
            QCoreApplication::processEvents();
            for (const int width : {1300, 1000, 0}) {
                window.resize(width, 1000);
                QCoreApplication::processEvents();
                cut << cutTitles(central, QString("%1 %2 at %3 px").arg(project, text).arg(window.width()));
            }
            window.resize(1600, 1000);
            QCoreApplication::processEvents();
        }
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->init();
        Files::instance()->releaseDropped();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }
};

CORVANE_TEST_MAIN(TestModulePages)
#include "tst_modulepages.moc"
