#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "MainWindow.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"

#include <QComboBox>
#include <QScrollArea>
#include <cmath>

// An edit in the Settings window reaches the numbers: the main window
// recalculates the selected sensor from the stage the edit names.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

private slots:
    // At the first start the wood page's dimension type shows its longest
    // choice whole, inside the page's visible part.
    void woodTypeShowsWhole()
    {
        ScriptedPrompts prompts;
        MainWindow window;
        window.show();
        window.openProject(g_documentsFolder + "/Corvane/samples/sample1.jxw");
        auto* pane = window.findChild<SettingsDockWidget*>();
        pane->show();
        pane->raise();
        pane->m_tabWidget->setCurrentWidget(pane->m_woodProperties);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox* type = pane->m_dimensionsTypeComboBox;
        QVERIFY(type->isVisible());
        QCOMPARE(type->itemText(0), QString("Fixed for entire dataset"));
        QVERIFY2(type->width() >= type->sizeHint().width(), qPrintable(QString::number(type->width())));
        auto* area = pane->m_woodProperties->findChild<QScrollArea*>();
        const QRect shown = area->viewport()->rect();
        const QRect field(type->mapTo(area->viewport(), QPoint(0, 0)), type->size());
        QVERIFY2(shown.contains(field),
                 qPrintable(QString("%1 px wide, %2 shown").arg(field.right()).arg(shown.right())));
    }

    // With the sapwood ending within the outer thermocouple's ring (first
    // depth 0.75 cm, distance 1.5 cm), the flow is that position's flux
    // density times pi * s * (2r - s): a new s scales every rate and every
    // daily total by the same ratio.
    void sapwoodDepthScalesTheFlow()
    {
        ScriptedPrompts prompts;
        MainWindow window;
        const QString project = g_documentsFolder + "/Corvane/samples/sample8_tdp.jxw";
        window.openProject(project);
        const QString dataFile = g_documentsFolder + "/Corvane/samples/sample8_tdp.csv";
        const QString sensor = "Douglas fir 8 (T-5521)";
        window.findChild<FilesDockWidget*>()->selectItem({dataFile, sensor});
        File* file = Files::instance()->file(dataFile);
        QVERIFY(file);
        Settings* settings = file->sensorSettings(sensor);
        DataContainer* data = file->sensorData(sensor);
        auto* pane = window.findChild<SettingsDockWidget*>();
        QCOMPARE(pane->m_tabWidget->count(), 3);
        QCOMPARE(pane->m_tdpSensorNameLineEdit->text(), sensor);
        window.setWindowModified(false);

        pane->m_dimensionsTypeComboBox->setCurrentIndex(0);
        emit pane->m_dimensionsTypeComboBox->activated(0);
        type(pane->m_sapWoodDepthLineEdit, "1.4");
        QCOMPARE(settings->sapWoodDepth, 1.4);
        QVERIFY(window.isWindowModified());
        const int n = data->numPositions;
        const QVector<double> before = data->flowRate().value(n);
        const QVector<double> dailyBefore = data->flowRateDaily();

        type(pane->m_sapWoodDepthLineEdit, "1");
        const QVector<double> after = data->flowRate().value(n);
        const QVector<double> dailyAfter = data->flowRateDaily();

        const double r = settings->xylemRadius();
        const double ratio = 1.0 * (2 * r - 1.0) / (1.4 * (2 * r - 1.4));
        QCOMPARE(after.size(), before.size());
        int compared = 0;
        for (int i = 0; i < before.size(); ++i)
            if (std::isfinite(before[i]) && before[i] != 0.0) {
                QVERIFY2(std::fabs(after[i] / before[i] - ratio) < 1e-9, qPrintable(QString::number(i)));
                ++compared;
            }
        QVERIFY(compared > 100);
        QVERIFY(!dailyBefore.isEmpty());
        QCOMPARE(dailyAfter.size(), dailyBefore.size());
        for (int i = 0; i < dailyBefore.size(); ++i)
            if (std::isfinite(dailyBefore[i]) && dailyBefore[i] != 0.0)
                QVERIFY(std::fabs(dailyAfter[i] / dailyBefore[i] - ratio) < 1e-9);
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
