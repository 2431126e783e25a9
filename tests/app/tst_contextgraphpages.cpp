#include "CalculationsView.h"
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "ContextFlowRatePage.h"
#include "ContextFluxDensityPage.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FluxDensityView.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <qwt_legend.h>
#include <qwt_legend_label.h>

// The Context window's flux density and flow rate pages and the Dynagage
// calculations graph in the main window, wired as the program wires them:
// an edit reruns the chain from its stage, redraws and marks the project
// modified; choices that are stored survive saving and opening again.
class TestContextGraphPages : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    ContextDockWidget* m_context = nullptr;
    Settings* m_settings = nullptr;
    DataContainer* m_data = nullptr;

    QPushButton* button(QWidget* parent, const QString& text)
    {
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                return b;
        return nullptr;
    }

    // Opens a project and selects its first sensor of `kind`.
    void open(const QString& project, int kind)
    {
        m_settings = nullptr;
        m_data = nullptr;
        ScriptedPrompts prompts;
        m_window->openProject(project);
        QVERIFY2(prompts.records().isEmpty(),
                 qPrintable(prompts.records().isEmpty() ? QString() : prompts.records().first().text));
        m_settings = nullptr;
        for (const QString& path : Files::instance()->fileNames()) {
            File* file = Files::instance()->file(path);
            for (const QString& sensor : file->sensorNames)
                if (!m_settings && file->sensorSettings(sensor)->sensorKind == kind) {
                    QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                              Q_ARG(QStringList, QStringList({path, sensor})));
                    m_settings = file->sensorSettings(sensor);
                    m_data = file->sensorData(sensor);
                }
        }
        QVERIFY(m_settings && m_data);
        QVERIFY(!m_window->isWindowModified());
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        m_central = m_window->findChild<CentralWidget*>();
        m_context = m_window->findChild<ContextDockWidget*>();
    }

    void cleanupTestCase() { delete m_window; }

    // A new formula-switching threshold recalculates the flux density, and
    // the page on screen shows the new values.
    void thresholdRecalculates()
    {
        open(g_documentsFolder + "/Corvane/samples/sample1.jxw", SensorKind::Hfd);
        if (QTest::currentTestFailed())
            return;
        button(m_central, "Flux density")->click();
        const QVector<double> before = m_data->fluxDensity().value(0);
        type(m_context->fluxDensityPage()->m_fluxDensityFormulaSwitchThresholdLineEdit, "1000");
        QCOMPARE(m_settings->fluxDensityFormulaSwitchThreshold, 1000.0);
        const QVector<double> after = m_data->fluxDensity().value(0);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after != before);
        QVERIFY(!m_central->fluxDensityView->dirty);
        QCOMPARE(m_central->fluxDensityView->curves.first()->sample(0).y(), after.first());
        QVERIFY(m_window->isWindowModified());
    }

    // A manual K-value typed on the flow rate page reruns the chain from the
    // K-values: the flow rates change and the flux density page shows it.
    void manualKValueRecalculates()
    {
        open(g_documentsFolder + "/Corvane/samples/sample1.jxw", SensorKind::Hfd);
        if (QTest::currentTestFailed())
            return;
        KValue* kValue = m_settings->periods.current()->kValue(0);
        kValue->manualValue = kValue->kValueInUse();
        kValue->type = KValueType::Manual;
        m_context->updateGui();
        button(m_central, "Flow rate")->click();
        const QVector<double> before = m_data->flowRate().value(0);
        QLayoutItem* row = m_context->flowRatePage()->m_kValuesGridLayout->itemAtPosition(0, 1);
        auto* editor = qobject_cast<QLineEdit*>(row ? row->widget() : nullptr);
        QVERIFY(editor && editor->isEnabled());
        const QString typed = QString::number(kValue->manualValue + 0.2, 'g', 6);
        type(editor, typed);
        QVERIFY(m_data->flowRate().value(0) != before);
        QLayoutItem* fluxRow = m_context->fluxDensityPage()->m_kValuesGridLayout->itemAtPosition(0, 1);
        QCOMPARE(qobject_cast<QLineEdit*>(fluxRow->widget())->text(), typed);
        QVERIFY(m_window->isWindowModified());
    }

    // Choosing the surface only shows it; its scales are stored with the
    // sensor, survive saving and show again when the project is opened.
    void surfaceChoiceAndScales()
    {
        const QString sample = g_documentsFolder + "/Corvane/samples/sample1.jxw";
        open(sample, SensorKind::Hfd);
        if (QTest::currentTestFailed())
            return;
        const QString sensor = m_settings->sensorName;
        button(m_central, "Flux density")->click();
        ContextFluxDensityPage* flux = m_context->fluxDensityPage();
        flux->m_3DPushButton->click();
        QCOMPARE(m_central->findChild<QStackedWidget*>("m_fluxDensityStackedWidget")->currentIndex(), 1);
        QVERIFY(!m_window->isWindowModified());
        flux->m_3DZScaleDoubleSpinBox->setValue(2.5);
        QCOMPARE(m_settings->fluxDensityZScaleMultiplier, 2.5);
        QVERIFY(m_window->isWindowModified());
        flux->m_2DPushButton->click();

        // Beside its data file, which the project names by its place.
        const QString copy = g_documentsFolder + "/Corvane/samples/surface.jxw";
        QVERIFY(m_window->saveProject(copy));
        open(copy, SensorKind::Hfd);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_settings->sensorName, sensor);
        QCOMPARE(m_settings->fluxDensityZScaleMultiplier, 2.5);
        QCOMPARE(flux->m_3DZScaleDoubleSpinBox->value(), 2.5);
    }

    // The gauge's calculations graph: a curve unticked in the legend marks
    // the project modified and stays hidden in the saved project.
    void calculationsLegendChoiceIsSaved()
    {
        open(g_documentsFolder + "/Corvane/samples/sample7_dynagage.jxw", SensorKind::Dynagage);
        if (QTest::currentTestFailed())
            return;
        button(m_central, "Calculations")->click();
        CalculationsView* view = m_central->calculationsView;
        QCOMPARE(view->curves.size(), 8);
        QVERIFY(!m_window->isWindowModified());
        Plot* plot = view->calculationsPlotWidget->plot;
        auto* legend = static_cast<QwtLegend*>(plot->legend());
        const QVariant qv = plot->itemToInfo(view->curves.at(1));
        qobject_cast<QwtLegendLabel*>(legend->legendWidget(qv))->setChecked(false);
        emit legend->checked(qv, false, 0);
        QVERIFY(m_window->isWindowModified());

        const QString copy = g_documentsFolder + "/Corvane/samples/calculations.jxw";
        QVERIFY(m_window->saveProject(copy));
        open(copy, SensorKind::Dynagage);
        if (QTest::currentTestFailed())
            return;
        button(m_central, "Calculations")->click();
        QCOMPARE(m_central->calculationsView->curves.size(), 8);
        QVERIFY(!m_central->calculationsView->curves.at(1)->isVisible());
        QVERIFY(m_central->calculationsView->curves.at(0)->isVisible());
        QVERIFY(!m_window->isWindowModified());
    }
};

CORVANE_TEST_MAIN(TestContextGraphPages)
#include "tst_contextgraphpages.moc"
