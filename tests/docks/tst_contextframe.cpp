/*
 * Checks how the Context dock widget holds one pair of settings and data at a time. A window is
 * built on a blank pair, bound to a sensor with setSettingsAndData(), and returned to the blank
 * pair by clear(). The tests read the window's public widgets and getters to see which pair is in
 * use, and a SignalRecorder attached just before the action under test shows what was emitted. The
 * lifetime of a bound sensor matters here: clear() has to run before that sensor is freed.
 */
#include "ContextDockWidget.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

// The Context window's frame: one page per module in the central widget's
// order, binding to the selected sensor and back to the blank pair.
class TestContextFrame : public QObject
{
    Q_OBJECT

    Visualize visualize;

private slots:
    void formSkeleton()
    {
        // The blank pair is declared before the window, so it is destroyed after it and the
        // pointers the window was given stay valid throughout.
        Settings blank;
        DataContainer blankData;
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        QCOMPARE(window.windowTitle(), QString("Context"));
        QCOMPARE(window.objectName(), QString("ContextDockWidget"));
        QStringList names;
        for (int i = 0; i < window.m_stackedWidget->count(); ++i)
            names << window.m_stackedWidget->widget(i)->objectName();
        // A page's place in this list is the number switchContext() takes: 2 is "kValues" and 6 is
        // "visualize". Reordering the pages breaks callers that pass such numbers.
        QCOMPARE(names, QStringList({"empty", "rawSignals", "kValues", "calculations", "fluxDensity",
                                     "flowRate", "visualize"}));
        QCOMPARE(window.currentPageIndex(), 0);
        QVERIFY(window.label->text().isEmpty());
        QVERIFY(window.calculations->children().isEmpty());
    }

    void switchContextShowsThePageOnly_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("page");
        QTest::newRow("empty") << 0 << "empty";
        QTest::newRow("K-values") << 2 << "kValues";
        QTest::newRow("calculations") << 3 << "calculations";
        QTest::newRow("visualise") << 6 << "visualize";
    }
    void switchContextShowsThePageOnly()
    {
        QFETCH(int, index);
        QFETCH(QString, page);
        Settings blank;
        DataContainer blankData;
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        SignalRecorder recorder(&window);
        window.switchContext(index);
        QCOMPARE(window.m_stackedWidget->currentWidget()->objectName(), page);
        QVERIFY(recorder.names.isEmpty());
    }

    void bindingIgnoresAMissingHalf()
    {
        Settings blank;
        DataContainer blankData;
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        SensorFixture sensor(SensorKind::Hfd);
        // Settings without data must leave both halves as they were; taking over one of them would
        // mix a sensor's settings with the blank data.
        window.setSettingsAndData(&sensor.settings, nullptr);
        QCOMPARE(window.currentSettings(), &blank);
        QCOMPARE(window.currentDataContainer(), &blankData);
        QCOMPARE(window.m_kValuesPositionComboBox->count(), 0);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.currentSettings(), &sensor.settings);
        QCOMPARE(window.m_kValuesPositionComboBox->count(), 3);
    }

    void refreshFillsTheKValuesPageOfHfdSensorsOnly()
    {
        Settings blank;
        DataContainer blankData;
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        SensorFixture hfd(SensorKind::Hfd);
        window.setSettingsAndData(&hfd.settings, &hfd.data);
        const QStringList days = items(window.m_kValuesDayComboBox);
        QCOMPARE(days.size(), 3);
        // Five positions, unlike the default fixture's three, make a wrong refill visible: the
        // combo box would then count 5 instead of 3.
        SensorFixture tdp(SensorKind::Tdp, 5);
        window.setSettingsAndData(&tdp.settings, &tdp.data);
        QCOMPARE(items(window.m_kValuesDayComboBox), days);
        QCOMPARE(window.m_kValuesPositionComboBox->count(), 3);
    }

    // clear() empties the pages and binds the blank pair without writing or
    // emitting anything, so a sensor freed afterwards is never reached.
    void clearRebindsTheBlankPairSilently()
    {
        Settings blank;
        DataContainer blankData;
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        // Allocated on the heap so that it can be deleted while the window is still alive.
        auto* sensor = new SensorFixture(SensorKind::Hfd);
        sensor->settings.periods.current()->kValue(0)->manualValue = 0.75;
        sensor->settings.periods.current()->kValue(0)->type = KValueType::Manual;
        window.setSettingsAndData(&sensor->settings, &sensor->data);
        window.switchContext(2);
        // Attached after binding and switching, so that signals from those two steps are not
        // counted against clear().
        SignalRecorder recorder(&window);
        window.clear();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(window.currentPageIndex(), 0);
        QCOMPARE(window.currentSettings(), &blank);
        QCOMPARE(window.currentDataContainer(), &blankData);
        // The stored value is read before the delete. It shows that emptying the manual field did
        // not write back into the sensor that was being let go.
        QCOMPARE(sensor->settings.periods.current()->kValue(0)->manualValue, 0.75);
        QCOMPARE(window.m_kValuesDayComboBox->count(), 0);
        QVERIFY(!window.m_kValuesDayComboBox->isEnabled());
        QCOMPARE(window.m_kValuesPositionComboBox->count(), 0);
        QCOMPARE(window.m_kValuesTypeComboBox->currentIndex(), 0);
        QVERIFY(window.m_kValuesManualValueLineEdit->text().isEmpty());
        delete sensor;
        // A refresh from the Settings window after the sensor went reads the blank pair.
        window.updateGui();
        // These handlers work on the current K-value, so a pointer kept from the old binding would
        // reach freed memory here.
        window.updateKValueRegression();
        window.updateKValueManualReleased();
        QVERIFY(recorder.names.isEmpty());

        // Four positions tell this sensor from the deleted one, which had three. Binding leaves
        // the page at 0, where clear() put it.
        SensorFixture next(SensorKind::Hfd, 4);
        window.setSettingsAndData(&next.settings, &next.data);
        QCOMPARE(window.currentPageIndex(), 0);
        QCOMPARE(window.m_kValuesPositionComboBox->count(), 4);
    }

private:
    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below, after the definition.
CORVANE_TEST_MAIN(TestContextFrame)
#include "tst_contextframe.moc"
