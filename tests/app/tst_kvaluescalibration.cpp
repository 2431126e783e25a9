/*
 * Drives one shared main window through a K-value calibration: initTestCase opens a sample,
 * selects a sensor and brings up the K-values page, and the test functions then act on that window
 * in the order declared. Later steps lean on earlier ones, as the drag uses the regression marker
 * that the first function checks for after switching the type. Edits are made by setting a widget
 * or marker and emitting its signal by hand. The checks compare signal counts, line edit texts and
 * the views' dirty flags.
 */
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "File.h"
#include "Files.h"
#include "FluxDensityView.h"
#include "Globals.h"
#include "KValuesView.h"
#include "KValuesVisualizeView.h"
#include "MainWindow.h"
#include "Plot.h"
#include "PlotMoveableMarker.h"
#include "PlotWidget.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <qwt_scale_div.h>

// Calibrating K-values in the main window on the moving-window sample: the
// analysis graph and the Context window's K-values page, wired as the
// program wires them. With CORVANE_SCREENSHOT_DIR set, the graphs and the
// page leave pictures.
class TestKValuesCalibration : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    ContextDockWidget* m_context = nullptr;

    // Matches the exact caption among all descendants of the parent. isHidden() is false for a
    // button that is out of sight only because its page is, so such a button is found too. Callers
    // click the result at once, so the captions they pass have to exist.
    QPushButton* button(QWidget* parent, const QString& text)
    {
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                return b;
        return nullptr;
    }
    void shoot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            m_window->grab().save(QDir(shots).filePath(name + ".png"));
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        ScriptedPrompts prompts;
        m_window->openProject(g_documentsFolder + "/Corvane/samples/sample2.jxw");
        QVERIFY(prompts.records().isEmpty());
        m_central = m_window->findChild<CentralWidget*>();
        m_context = m_window->findChild<ContextDockWidget*>();
        // The loops do not stop at a match: with several fitting sensors the last one is both
        // selected in the window and kept in m_settings, so the two stay in step.
        for (const QString& path : Files::instance()->fileNames()) {
            File* file = Files::instance()->file(path);
            for (const QString& sensor : file->sensorNames)
                if (file->sensorSettings(sensor)->sensorKind == SensorKind::Hfd &&
                    file->sensorSettings(sensor)->periods.current()->kValuesBasedOn ==
                        KValuesBasis::MovingWindow) {
                    QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                              Q_ARG(QStringList, QStringList({path, sensor})));
                    m_settings = file->sensorSettings(sensor);
                }
        }
        QVERIFY(m_settings);
        button(m_central, "K-values")->click();
        QCoreApplication::processEvents();
        QCOMPARE(m_context->currentPageIndex(), 2);
        QVERIFY(!m_window->isWindowModified());
    }

    void cleanupTestCase() { delete m_window; }

    // A new type recalculates at once, and once more after the analysis
    // graph, redrawn for it, has fitted its regression window.
    void changingTheTypeRecalculates()
    {
        QSignalSpy recalculations(m_context, &ContextDockWidget::recalculateFromKValues);
        QComboBox* type = m_context->m_kValuesTypeComboBox;
        // QComboBox emits activated only for a user's choice, so setting the index in code is
        // followed by emitting it by hand.
        type->setCurrentIndex(KValueType::FromRegression);
        emit type->activated(KValueType::FromRegression);
        QCOMPARE(m_settings->currentKValueObject()->type, int(KValueType::FromRegression));
        QCOMPARE(recalculations.count(), 2);
        QVERIFY(m_central->kValuesView->kValuesRegressionLeftMarker);
        QVERIFY(m_window->isWindowModified());
    }

    void draggingARegressionMarker()
    {
        KValuesView* view = m_central->kValuesView;
        PlotMoveableMarker* left = view->kValuesRegressionLeftMarker;
        QVERIFY(left);
        const QwtScaleDiv& axis = view->kValuesPlotWidget->plot->axisScaleDiv(QwtPlot::xBottom);
        QSignalSpy recalculations(m_central, &CentralWidget::recalculateFromKValues);
        QSignalSpy contextRecalculations(m_context, &ContextDockWidget::recalculateFromKValues);
        // A place 30 percent into the visible axis: with bounds of 10 and 20 it would be 13.
        left->setXValue(axis.lowerBound() + 0.3 * axis.range());
        // While the marker moves only the Context window's texts follow; the recalculation waits
        // for the release.
        emit left->moved();
        const KValue* kValue = m_settings->currentKValueObject();
        QCOMPARE(m_context->m_kValuesRegressionAValueLineEdit->text(),
                 QString::number(kValue->regression.kValueA, 'g', 6));
        QCOMPARE(m_context->m_kValuesRegressionAverageValueLineEdit->text(),
                 QString::number(kValue->regression.kValueAverage, 'g', 6));
        QCOMPARE(recalculations.count(), 0);
        // Cleared by hand, so that the check after the release passes only if the release set it.
        m_central->fluxDensityView->dirty = false;
        emit left->released();
        QCOMPARE(recalculations.count(), 1);
        QCOMPARE(contextRecalculations.count(), 0);
        QVERIFY(m_central->fluxDensityView->dirty);
        QVERIFY(m_central->kValuesVisualizeView->dirty == false);
        QCoreApplication::processEvents();
        shoot("kvalues_analysis_regression");
    }

    void theEvolutionGraph()
    {
        button(m_context, "Visualise K-values")->click();
        QCoreApplication::processEvents();
        QCOMPARE(m_central->kValuesPageIndex(), 1);
        QVERIFY(!m_central->kValuesVisualizeView->curves.isEmpty());
        shoot("kvalues_evolution");
        button(m_context, "Analyse data")->click();
        QCOMPARE(m_central->kValuesPageIndex(), 0);
    }

    void aManualKValue()
    {
        QComboBox* type = m_context->m_kValuesTypeComboBox;
        type->setCurrentIndex(KValueType::Manual);
        emit type->activated(KValueType::Manual);
        KValuesView* view = m_central->kValuesView;
        QVERIFY(view->kValuesManualUpperMarker);
        // Created after activated was emitted, so the recalculation made at once is not counted.
        QSignalSpy recalculations(m_context, &ContextDockWidget::recalculateFromKValues);
        view->kValuesManualUpperMarker->setYValue(0.5);
        emit view->kValuesManualUpperMarker->moved();
        QCOMPARE(m_context->m_kValuesManualValueLineEdit->text(), QString("0.5"));
        QCOMPARE(recalculations.count(), 1); // the type change's second recalculation
        emit view->kValuesManualUpperMarker->released();
        QCOMPARE(recalculations.count(), 2);
        QCoreApplication::processEvents();
        shoot("kvalues_analysis_manual");
    }

private:
    // Borrowed from the open project's file and never deleted here; initTestCase sets it before
    // the test functions read it.
    Settings* m_settings = nullptr;
};

CORVANE_TEST_MAIN(TestKValuesCalibration)
#include "tst_kvaluescalibration.moc"
