#include "ContextDockWidget.h"
#include "ContextKValuesPage.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

namespace
{
const QStringList FullEdit = {"recalculateFromKValues",
                              "updateKValuesGuiRequired",
                              "updateKValuesVisualizeGuiRequired",
                              "updateFluxDensityGuiRequired",
                              "updateFluxDensity3DGuiRequired",
                              "updateFlowRateGuiRequired",
                              "updateFlowRate3DGuiRequired",
                              "updateVisualizeQuickViewRequired",
                              "updateVisualizeRequired",
                              "saveRequired"};
const QStringList ShownDayOrPosition = {"updateKValuesGuiRequired", "updateKValuesVisualizeGuiRequired",
                                        "updateVisualizeQuickViewRequired", "updateVisualizeRequired"};

void activate(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
} // namespace

// The Context window's K-values page: basis, window size, day, position,
// type and manual value of the current period's K-values.
class TestContextKValues : public QObject
{
    Q_OBJECT

    Visualize visualize;
    Settings blank;
    DataContainer blankData;

    struct Bound {
        explicit Bound(Visualize* visualize, Settings* blank, DataContainer* blankData, int days = 3)
            : sensor(SensorKind::Hfd, 3, days), window(nullptr, visualize, blank, blankData)
        {
            window.setSettingsAndData(&sensor.settings, &sensor.data);
        }
        Period* period() { return sensor.settings.periods.current(); }
        SensorFixture sensor;
        ContextDockWidget window;
    };

private slots:
    void choosingTheBasisEnablesWindowAndDay()
    {
        Bound b(&visualize, &blank, &blankData);
        ContextDockWidget& w = b.window;
        QVERIFY(!w.m_kValuesWindowSizeSpinBox->isEnabled());
        QVERIFY(!w.m_kValuesDayComboBox->isEnabled());
        SignalRecorder recorder(&w);
        activate(w.m_kValuesBasedOnComboBox, 1);
        QCOMPARE(b.period()->kValuesBasedOn, int(KValuesBasis::MovingWindow));
        QVERIFY(w.m_kValuesWindowSizeSpinBox->isEnabled());
        QVERIFY(w.m_kValuesDayComboBox->isEnabled());
        QCOMPARE(recorder.names, FullEdit);
        recorder.names.clear();
        activate(w.m_kValuesBasedOnComboBox, 1);
        QCOMPARE(recorder.names, FullEdit);
        activate(w.m_kValuesBasedOnComboBox, 0);
        QVERIFY(!w.m_kValuesWindowSizeSpinBox->isEnabled());
        QVERIFY(!w.m_kValuesDayComboBox->isEnabled());
    }

    // Typing waits for the end of editing: the size is applied once, not per keystroke.
    void aNewWindowSizeBuildsAndComputesItsDays()
    {
        Bound b(&visualize, &blank, &blankData, 10);
        ContextDockWidget& w = b.window;
        QVERIFY(!w.m_kValuesWindowSizeSpinBox->keyboardTracking());
        SignalRecorder recorder(&w);
        w.m_kValuesWindowSizeSpinBox->setValue(7);
        QCOMPARE(b.period()->kValuesWindowSize, 7);
        QVERIFY(b.period()->kValuePeriods.contains(7));
        QCOMPARE(recorder.names, FullEdit);
        const QDate first = b.period()->beginDateTime.date();
        QCOMPARE(w.m_kValuesDayComboBox->count(), 10);
        for (int i = 0; i < w.m_kValuesDayComboBox->count(); ++i) {
            const KValuePeriod* entry =
                b.period()->kValuePeriod(ContextKValuesPage::parseDay(w.m_kValuesDayComboBox->itemText(i)));
            QVERIFY(entry);
            QVERIFY(entry->beginDate >= first);
            QVERIFY(entry->beginDate.daysTo(entry->endDate) <= 6);
        }
    }

    void aStoredDayNotListedFallsBackToTheFirst()
    {
        Bound b(&visualize, &blank, &blankData);
        const QDate second = b.period()->beginDateTime.date().addDays(1);
        b.sensor.settings.kValueDay = second;
        b.window.updateKValuesGui();
        QCOMPARE(ContextKValuesPage::parseDay(b.window.m_kValuesDayComboBox->currentText()), second);
        b.sensor.settings.kValueDay = QDate(2001, 1, 1);
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesDayComboBox->currentIndex(), 0);
        QCOMPARE(b.sensor.settings.kValueDay, b.period()->beginDateTime.date());
    }

    void dayLabelsOfTwoDigitYears_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDate>("day");
        QTest::newRow("49") << "6/1/49 (5/30/49 - 6/1/49)" << QDate(2049, 6, 1);
        QTest::newRow("50") << "6/1/50 (5/30/50 - 6/1/50)" << QDate(1950, 6, 1);
        QTest::newRow("no window") << "6/1/24" << QDate(2024, 6, 1);
    }
    void dayLabelsOfTwoDigitYears()
    {
        QFETCH(QString, label);
        QFETCH(QDate, day);
        const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(unitedStates.dateFormat(QLocale::ShortFormat), QString("M/d/yy"));
        QCOMPARE(ContextKValuesPage::parseDay(label, unitedStates), day);
    }

    // A locale that shows four-digit years gives every day its own year.
    void dayLabelsOfFourDigitYears_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDate>("day");
        QTest::newRow("1916") << "02/06/1916 (31/05/1916 - 02/06/1916)" << QDate(1916, 6, 2);
        QTest::newRow("1949") << "31/12/1949" << QDate(1949, 12, 31);
        QTest::newRow("1950") << "01/01/1950" << QDate(1950, 1, 1);
        QTest::newRow("2049") << "31/12/2049" << QDate(2049, 12, 31);
    }
    void dayLabelsOfFourDigitYears()
    {
        QFETCH(QString, label);
        QFETCH(QDate, day);
        const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(britain.dateFormat(QLocale::ShortFormat), QString("dd/MM/yyyy"));
        QCOMPARE(ContextKValuesPage::parseDay(label, britain), day);
    }

    void choosingADayOrPositionRefreshesWithoutModifying()
    {
        Bound b(&visualize, &blank, &blankData);
        ContextDockWidget& w = b.window;
        activate(w.m_kValuesBasedOnComboBox, 1);
        SignalRecorder recorder(&w);
        activate(w.m_kValuesPositionComboBox, 0);
        activate(w.m_kValuesDayComboBox, 0);
        QVERIFY(recorder.names.isEmpty());
        activate(w.m_kValuesPositionComboBox, 2);
        QCOMPARE(b.sensor.settings.kValuePosition, 2);
        QCOMPARE(recorder.names, ShownDayOrPosition);
        QCOMPARE(w.m_kValuesPositionComboBox->currentIndex(), 2);
        recorder.names.clear();
        activate(w.m_kValuesDayComboBox, 2);
        QCOMPARE(b.sensor.settings.kValueDay, b.period()->beginDateTime.date().addDays(2));
        QCOMPARE(recorder.names, ShownDayOrPosition);
    }

    void typedManualValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("edited");
        QTest::newRow("number") << "0.8" << 0.8 << true;
        QTest::newRow("unchanged") << "0.25" << 0.25 << false;
        QTest::newRow("text") << "abc" << 0.25 << false;
        QTest::newRow("nan") << "nan" << 0.25 << false;
        QTest::newRow("infinity") << "inf" << 0.25 << false;
        QTest::newRow("empty") << "" << 0.25 << false;
    }
    // Only a finite number is stored; anything else brings the old value back.
    void typedManualValues()
    {
        QFETCH(QString, text);
        QFETCH(double, stored);
        QFETCH(bool, edited);
        Bound b(&visualize, &blank, &blankData);
        KValue* kValue = b.period()->kValue(0);
        kValue->type = KValueType::Manual;
        kValue->manualValue = 0.25;
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesTypeStackedWidget->currentIndex(), 2);
        SignalRecorder recorder(&b.window);
        b.window.m_kValuesManualValueLineEdit->setText(text);
        emit b.window.m_kValuesManualValueLineEdit->editingFinished();
        QCOMPARE(kValue->manualValue, stored);
        QCOMPARE(recorder.names, edited ? FullEdit : QStringList());
        QCOMPARE(b.window.m_kValuesManualValueLineEdit->text(), QString::number(stored, 'g', 6));
    }

    // A new type recalculates at once, and once more when the analysis graph
    // has refitted the regression window of that K-value.
    void aTypeChangeRecalculatesNowAndAfterTheNextRegression()
    {
        Bound b(&visualize, &blank, &blankData);
        ContextDockWidget& w = b.window;
        SignalRecorder recorder(&w);
        activate(w.m_kValuesTypeComboBox, KValueType::FromRegression);
        QCOMPARE(b.period()->kValue(0)->type, int(KValueType::FromRegression));
        QCOMPARE(w.m_kValuesTypeStackedWidget->currentIndex(), 1);
        QCOMPARE(recorder.names, FullEdit);
        recorder.names.clear();
        b.period()->kValue(0)->regression.kValueA = 1.25;
        w.updateKValueRegression();
        QCOMPARE(recorder.names, QStringList({"recalculateFromKValues", "updateVisualizeQuickViewRequired",
                                              "updateVisualizeRequired", "saveRequired"}));
        QCOMPARE(w.m_kValuesRegressionAValueLineEdit->text(), QString("1.25"));
        recorder.names.clear();
        w.updateKValueRegression();
        QVERIFY(!recorder.names.contains("recalculateFromKValues"));
        recorder.names.clear();
        activate(w.m_kValuesTypeComboBox, KValueType::FromRegression);
        QVERIFY(recorder.names.isEmpty());
    }

    void aManualMarkerReportsWhileDraggedAndRecalculatesWhenReleased()
    {
        Bound b(&visualize, &blank, &blankData);
        b.period()->kValue(0)->type = KValueType::Manual;
        b.window.updateKValuesGui();
        SignalRecorder recorder(&b.window);
        b.period()->kValue(0)->manualValue = 0.8;
        b.window.updateKValueManual();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(b.window.m_kValuesManualValueLineEdit->text(), QString("0.8"));
        b.window.updateKValueManualReleased();
        QCOMPARE(recorder.names, QStringList({"recalculateFromKValues", "updateVisualizeQuickViewRequired",
                                              "updateVisualizeRequired", "saveRequired"}));
    }

    // A window size whose days were never built has no day entries: without
    // the shown day's entry there is no current K-value, whatever the basis.
    void withoutDayEntriesTheHandlersDoNothing_data()
    {
        QTest::addColumn<int>("basis");
        QTest::newRow("entire period") << int(KValuesBasis::EntirePeriod);
        QTest::newRow("moving window") << int(KValuesBasis::MovingWindow);
    }
    void withoutDayEntriesTheHandlersDoNothing()
    {
        QFETCH(int, basis);
        Bound b(&visualize, &blank, &blankData);
        b.period()->kValuesBasedOn = basis;
        b.period()->kValuesWindowSize = 5;
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesDayComboBox->count(), 0);
        QVERIFY(!b.window.kValuesPage()->currentKValue());
        SignalRecorder recorder(&b.window);
        activate(b.window.m_kValuesTypeComboBox, KValueType::Manual);
        b.window.m_kValuesManualValueLineEdit->setText("3");
        emit b.window.m_kValuesManualValueLineEdit->editingFinished();
        b.window.updateKValueRegression();
        b.window.updateKValueManual();
        b.window.updateKValueManualReleased();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(b.period()->kValue(0)->type, int(KValueType::Automatic));
    }
};

CORVANE_TEST_MAIN(TestContextKValues)
#include "tst_contextkvalues.moc"
