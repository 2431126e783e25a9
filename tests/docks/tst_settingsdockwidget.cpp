/*
 * Qt Test cases that build a settings window on a blank Settings and an empty DataContainer, hand
 * it a sensor's pair through setSettingsAndData, and read the child widgets back. The two blanks
 * are declared ahead of the window because the window is given their addresses. To tell display
 * from editing, several cases compare a stream() snapshot of the sensor with its later state and
 * look at the signal names a SignalRecorder has gathered. Both the snapshot and the recorder must
 * be set up just before the call under test, or earlier changes would be counted too.
 */
#include "ScriptedPrompts.h"
#include "SettingsDockWidget.h"
#include "SettingsFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"

#include <QSet>

namespace
{
// The texts come back in tab order, so one list comparison checks the count, the order and the
// titles together. A window without tabs gives an empty list.
QStringList tabTexts(const SettingsDockWidget& window)
{
    QStringList texts;
    for (int i = 0; i < window.m_tabWidget->count(); ++i)
        texts << window.m_tabWidget->tabText(i);
    return texts;
}

// Returns the names in the order given, not sorted. The window is never shown here, so isVisible()
// would be false for all the fields; isHidden() on a child widget is true only when that widget
// itself was hidden, which is what the switching of rows does.
QStringList hiddenOf(const SettingsDockWidget& window, const QStringList& names)
{
    QStringList hidden;
    for (const QString& name : names) {
        // The search is by object name and goes through all descendants, so it also has to find
        // fields on pages that are not tabs at the moment. A name that is not found is reported
        // with the prefix "missing ", which makes the comparison fail with a readable text instead
        // of passing as a shown row.
        auto* widget = window.findChild<QWidget*>(name);
        if (!widget)
            hidden << "missing " + name;
        else if (widget->isHidden())
            hidden << name;
    }
    return hidden;
}

// The rows whose showing depends on the sensor, each named by its field.
const QStringList Switched = {"m_stemCircumferenceLineEdit",
                              "m_stemDiameterLineEdit",
                              "m_xylemRadiusLineEdit",
                              "m_stemDiameterFromFileLineEdit",
                              "m_sapWoodDepthLineEdit",
                              "m_beyondLastThermistorComboBox",
                              "m_thermalDiffusivityGroupBox",
                              "m_dynagageThermalPropertiesGroupBox",
                              "m_prePulseTemperatureComboBox",
                              "m_hrmAlgorithmComboBox",
                              "m_hrmAlgorithmSettingsStackedWidget",
                              "m_dynagageKshIntervalStartDoubleSpinBox",
                              "m_dynagageLowFlowDtThresholdLineEdit",
                              "m_dynagageLowFlowPinPercentageLineEdit"};
} // namespace

// How the Settings window shows a sensor: its pages by kind, its rows by the
// sensor's choices, its numbers, and that showing or emptying it changes
// nothing of the sensor.
class TestSettingsDockWidget : public QObject
{
    Q_OBJECT

private slots:
    // Looks at the window as constructed, before any clear() or sensor. All four sensor pages are
    // tabs at that point and share one title, hence six tabs where a shown sensor leaves at most
    // three.
    void builtWithAllPages()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        QCOMPARE(window.windowTitle(), QString("Settings"));
        QCOMPARE(tabTexts(window),
                 (QStringList{"Data", "Wood properties", "Sensor properties", "Sensor properties",
                              "Sensor properties", "Sensor properties"}));
        // Fourteen entries put the last one at index 13, which is the "0.30" checked next.
        QCOMPARE(window.m_woundDiameterComboBox->count(), 14);
        QCOMPARE(window.m_woundDiameterComboBox->itemText(13), QString("0.30"));
        QCOMPARE(window.m_hrmAlgorithmComboBox->itemText(5), QString("HRMold"));
        QCOMPARE(window.m_hrmAlgorithmSettingsStackedWidget->count(), 6);
        QCOMPARE(window.m_dynagageMinimalFlowPercentageDoubleSpinBox->maximum(), 99.99);
        QCOMPARE(window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->maximum(), 23.9);
        QVERIFY(window.m_sensorNameLineEdit->isReadOnly());
        QVERIFY(window.m_stemDiameterFromFileLineEdit->isReadOnly());
        QVERIFY(window.m_stemCircumferenceLineEdit->toolTip().contains(":/images/stem_circumference.png"));
    }

    // Each row gives the sensor's choices first, then what the window must show for them: the
    // number of tabs, the names out of Switched that are hidden, and whether the fresh weight
    // field is enabled. A name missing from the hidden list is thereby expected to be showing.
    void pagesByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dimensionsType");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("kshFixed");
        QTest::addColumn<bool>("lowFlow");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("sampleEnabled");
        // The two lists exclude each other: dimensionsType 0 hides the from-file row and keeps the
        // three fixed ones, and dimensionsType 1 does the reverse.
        const QStringList fromFileRow{"m_stemDiameterFromFileLineEdit"};
        const QStringList fixedRows{"m_stemCircumferenceLineEdit", "m_stemDiameterLineEdit",
                                    "m_xylemRadiusLineEdit"};
        const QStringList rawRows{"m_prePulseTemperatureComboBox", "m_hrmAlgorithmComboBox",
                                  "m_hrmAlgorithmSettingsStackedWidget"};
        const QStringList lowFlowRows{"m_dynagageLowFlowDtThresholdLineEdit",
                                      "m_dynagageLowFlowPinPercentageLineEdit"};
        // This box is expected hidden in all rows but the two Dynagage ones.
        const QStringList kst{"m_dynagageThermalPropertiesGroupBox"};
        // Rows of pages the kind does not show keep what the last clear set.
        const QStringList cleared = lowFlowRows;
        QTest::newRow("HFD fixed") << 0 << 0 << false << false << false << 3 << fromFileRow + kst + cleared
                                   << false;
        // The fresh weight field is enabled here through the advanced flag; the row above has the
        // same kind without the flag and expects it disabled.
        QTest::newRow("HFD from file, advanced")
            << 0 << 1 << true << false << false << 3 << fixedRows + kst + cleared << true;
        // The advanced flag is false in both HRM rows, yet the fresh weight field is expected
        // enabled, so the kind alone is enough for it.
        QTest::newRow("HRM velocities")
            << 1 << 0 << false << false << false << 3 << fromFileRow + kst + rawRows + cleared << true;
        QTest::newRow("HRM raw temperatures")
            << 2 << 0 << false << false << false << 3 << fromFileRow + kst + cleared << true;
        // A fixed Ksh hides the interval start, and low flow being off hides its two rows. The
        // next row turns both choices round, so these three names drop out of its list.
        QTest::newRow("Dynagage, fixed Ksh")
            << 3 << 0 << false << true << false << 3
            << fromFileRow +
                   QStringList{"m_sapWoodDepthLineEdit", "m_beyondLastThermistorComboBox",
                               "m_thermalDiffusivityGroupBox", "m_dynagageKshIntervalStartDoubleSpinBox"} +
                   lowFlowRows
            << false;
        QTest::newRow("Dynagage, low flow")
            << 3 << 0 << false << false << true << 3
            << fromFileRow + QStringList{"m_sapWoodDepthLineEdit", "m_beyondLastThermistorComboBox",
                                         "m_thermalDiffusivityGroupBox"}
            << false;
        QTest::newRow("TDP") << 4 << 0 << false << false << false << 3
                             << fromFileRow + QStringList{"m_thermalDiffusivityGroupBox"} + kst + cleared
                             << false;
        // A kind without a page of its own leaves the first two tabs, and its rows are hidden just
        // as for the fixed HFD sensor.
        QTest::newRow("unknown kind")
            << 7 << 0 << false << false << false << 2 << fromFileRow + kst + cleared << false;
    }

    // Runs once for each row of pagesByKind_data, with a new window each time, so no row depends
    // on the one before.
    void pagesByKind()
    {
        QFETCH(int, kind);
        QFETCH(int, dimensionsType);
        QFETCH(bool, advanced);
        QFETCH(bool, kshFixed);
        QFETCH(bool, lowFlow);
        QFETCH(int, tabs);
        QFETCH(QStringList, hidden);
        QFETCH(bool, sampleEnabled);
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        // Rows on pages that the kind does not use are left alone by the fill, so their state must
        // be set beforehand. The cleared names in the expected lists, such as the low flow rows
        // for an HFD sensor, rely on this call.
        window.clear();
        SettingsFixture sensor(kind);
        sensor.settings.dimensionsType = dimensionsType;
        sensor.settings.thermalDiffusivityAdvanced = advanced;
        sensor.settings.dynagageKshFixed = kshFixed;
        sensor.settings.dynagageLowFlow = lowFlow;
        // Taken after the overrides above, so that a difference later can only stem from the
        // window.
        const QString before = sensor.settings.stream();
        ScriptedPrompts prompts;
        SignalRecorder recorder(&window);

        window.setSettingsAndData(&sensor.settings, &sensor.data);

        QStringList expectedTabs{"Data", "Wood properties", "Sensor properties"};
        // With tabs at 2, mid(0, 2) gives "Data" and "Wood properties"; with 3 it gives the whole
        // list.
        QCOMPARE(tabTexts(window), expectedTabs.mid(0, tabs));
        QCOMPARE(window.m_tabWidget->currentIndex(), 0);
        // The expected names are joined group by group while hiddenOf follows the order of
        // Switched, so both are sorted before comparing. Duplicates still count: a name put twice
        // into a row's list would fail.
        hidden.sort();
        QStringList shownHidden = hiddenOf(window, Switched);
        shownHidden.sort();
        QCOMPARE(shownHidden, hidden);
        QCOMPARE(window.m_sapWoodFreshWeightLineEdit->isEnabled(), sampleEnabled);
        QCOMPARE(window.m_thermalDiffusivityLineEdit->isEnabled(), !advanced);
        // Showing a sensor is no edit of it.
        QCOMPARE(recorder.names, QStringList());
        QCOMPARE(sensor.settings.stream(), before);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void fieldTexts()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        SettingsFixture sensor(SensorKind::HrmRawTemperatures);
        // Below 0.0001 the general number format changes to an exponent, so this value is expected
        // as "1.2e-05". The circumference has more digits than the six that are shown and is
        // expected as "31.4159".
        sensor.settings.barkThickness = 0.000012;
        sensor.settings.stemCircumference = 31.41592653;
        sensor.settings.sapWoodDepth = 2;
        sensor.settings.hrmAlgorithm = HrmAlgorithm::TMax;
        sensor.settings.treeSpecies = "Fagus sylvatica";
        sensor.settings.description = "North side";
        SignalRecorder recorder(&window);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.m_barkThicknessLineEdit->text(), QString("1.2e-05"));
        QCOMPARE(window.m_stemCircumferenceLineEdit->text(), QString("31.4159"));
        QCOMPARE(window.m_sapWoodDepthLineEdit->text(), QString("2"));
        QCOMPARE(window.m_treeSpeciesLineEdit->text(), QString("Fagus sylvatica"));
        QCOMPARE(window.m_descriptionTextEdit->toPlainText(), QString("North side"));
        QCOMPARE(window.m_sensorNameHrmLineEdit->text(), QString("Sensor 1 (SN-1)"));
        QCOMPARE(window.m_hrmAlgorithmComboBox->currentText(), QString("TMAX"));
        // The algorithm picks the stacked page as well as the combo text, and the two must agree.
        // The page is checked by object name, so a new order of pages alone does not break this.
        QCOMPARE(window.m_hrmAlgorithmSettingsStackedWidget->currentWidget()->objectName(),
                 QString("page_5"));
        QCOMPARE(window.m_tMaxUpperThresholdLineEdit->text(), QString("0.8"));
        QCOMPARE(recorder.names, QStringList());
    }

    void stemDiameterSourceShown()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        SettingsFixture sensor(SensorKind::Hfd);
        sensor.settings.dimensionsType = DimensionsType::FromFile;
        // The list holds the path first and the column second; the display turns them round, as
        // "Diameter @ /data/dendrometer.txt".
        sensor.settings.stemDiameterFromFilePath = QStringList{"/data/dendrometer.txt", "Diameter"};
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.m_stemDiameterFromFileLineEdit->text(), QString("Diameter @ /data/dendrometer.txt"));
        QCOMPARE(window.m_stemDiameterFromFileLineEdit->toolTip(),
                 QString("Diameter @ /data/dendrometer.txt"));
        // QLineEdit leaves the cursor at the end after setText, which would scroll a long text to
        // its tail. Position 0 keeps the column name in view.
        QCOMPARE(window.m_stemDiameterFromFileLineEdit->cursorPosition(), 0);
        // No series loaded: the hidden fields hold the fixed values.
        QCOMPARE(window.m_stemDiameterLineEdit->text(), QString("2"));
    }

    void comboFallbacks_data()
    {
        QTest::addColumn<double>("probeSpacing");
        QTest::addColumn<double>("woundDiameter");
        QTest::addColumn<QString>("probeText");
        QTest::addColumn<QString>("woundText");
        QTest::newRow("listed") << 0.6 << 0.2 << "0.6"
                                << "0.20";
        // The fallback is a set entry, not the nearest one: a wound diameter of 0.5 is closer to
        // the listed 0.30, yet "0.18" is expected, the same entry that clear() selects.
        QTest::newRow("not listed") << 0.55 << 0.5 << "0.5"
                                    << "0.18";
    }

    void comboFallbacks()
    {
        QFETCH(double, probeSpacing);
        QFETCH(double, woundDiameter);
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        SettingsFixture sensor(SensorKind::HrmVelocities);
        sensor.settings.probeSpacing = probeSpacing;
        sensor.settings.woundDiameter = woundDiameter;
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        // QTEST reads the expected value from the named column of the current row, which is why
        // probeText and woundText are not fetched above.
        QTEST(window.m_probeSpacingComboBox->currentText(), "probeText");
        QTEST(window.m_woundDiameterComboBox->currentText(), "woundText");
        // The display stores nothing.
        QCOMPARE(sensor.settings.probeSpacing, probeSpacing);
        QCOMPARE(sensor.settings.woundDiameter, woundDiameter);
    }

    // What is kept is the tab index, not the page. Index 2 stays at 2 from HFD to Dynagage
    // although another page stands there.
    void tabKeptAcrossSensors()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        window.clear();
        QCOMPARE(window.m_tabWidget->count(), 0);
        SettingsFixture hfd(SensorKind::Hfd), dynagage(SensorKind::Dynagage), other(7);
        window.setSettingsAndData(&hfd.settings, &hfd.data);
        QCOMPARE(window.m_tabWidget->currentIndex(), 0);
        window.m_tabWidget->setCurrentIndex(2);
        window.setSettingsAndData(&dynagage.settings, &dynagage.data);
        QCOMPARE(window.m_tabWidget->currentWidget(), window.m_dynagageSensorProperties);
        window.setSettingsAndData(&other.settings, &other.data);
        // The unknown kind has tabs 0 and 1 only, so the former index 2 cannot be kept and the
        // first tab is taken.
        QCOMPARE(window.m_tabWidget->currentIndex(), 0);
        window.m_tabWidget->setCurrentIndex(1);
        window.setSettingsAndData(&hfd.settings, &hfd.data);
        QCOMPARE(window.m_tabWidget->currentIndex(), 1);
        // Clearing removes all tabs and with them the kept index: tab 1 was current before, but
        // the next fill starts at 0.
        window.clear();
        window.setSettingsAndData(&hfd.settings, &hfd.data);
        QCOMPARE(window.m_tabWidget->currentIndex(), 0);
    }

    // A call with either pointer null must leave the window as it was, not empty it. The first
    // call with a full pair gives it the three tabs and the name that have to survive.
    void nullPairIgnored()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        SettingsFixture hfd(SensorKind::Hfd);
        window.setSettingsAndData(&hfd.settings, &hfd.data);
        window.setSettingsAndData(nullptr, &hfd.data);
        window.setSettingsAndData(&hfd.settings, nullptr);
        QCOMPARE(window.m_tabWidget->count(), 3);
        QCOMPARE(window.m_sensorNameLineEdit->text(), hfd.settings.sensorName);
    }

    // A stored hour off the box's range comes back as the box shows it: the
    // one fill that changes the sensor, reported as an edit.
    void clampedHourStored()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        window.clear();
        SettingsFixture sensor(SensorKind::Dynagage);
        // The box ends at 23.9, so 30 is cut to 23.9 and that value is written back to the sensor.
        sensor.settings.dynagageKshStartHour = 30;
        SignalRecorder recorder(&window);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.m_dynagageKshIntervalStartDoubleSpinBox->value(), 23.9);
        QCOMPARE(sensor.settings.dynagageKshStartHour, 23.9);
        // The comparison covers order and number, so a second report of the same edit would fail
        // here.
        QCOMPARE(recorder.names, (QStringList{"recalculateFromCalculations", "updateCalculationsGuiRequired",
                                              "updateFlowRateGuiRequired", "updateFlowRate3DGuiRequired",
                                              "updateVisualizeQuickViewRequired", "updateVisualizeRequired",
                                              "saveRequired"}));
    }

    void clearTouchesNoSensor()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        // One window serves all the kinds, so from the second turn on the fill starts from a
        // cleared window. The sensor lives for one turn only, and clear() is called while it still
        // exists.
        for (int kind : {0, 1, 2, 3, 4}) {
            SettingsFixture sensor(kind);
            // Both choices are switched on so that clear() has something to reset. If resetting
            // the check boxes wrote through to the sensor, these flags would turn false and the
            // streams would differ.
            sensor.settings.thermalDiffusivityAdvanced = true;
            sensor.settings.dynagageLowFlow = true;
            window.setSettingsAndData(&sensor.settings, &sensor.data);
            // Taken after the fill, since a fill may itself change the sensor, as
            // clampedHourStored shows.
            const QString before = sensor.settings.stream();
            SignalRecorder recorder(&window);
            window.clear();
            QCOMPARE(sensor.settings.stream(), before);
            QCOMPARE(recorder.names, QStringList());
            QCOMPARE(window.m_tabWidget->count(), 0);
            QVERIFY(!window.m_treeSpeciesLineEdit->isEnabled());
            QVERIFY(!window.m_thermalDiffusivityAdvancedCheckBox->isChecked());
            QCOMPARE(window.m_descriptionTextEdit->toPlainText(), QString("Description..."));
            QCOMPARE(window.m_woundDiameterComboBox->currentText(), QString("0.18"));
            QVERIFY(window.m_stemDiameterFromFileLineEdit->isHidden());
            QVERIFY(window.m_dynagageLowFlowPinPercentageUnitLabel->isHidden());
            QVERIFY(window.m_tdpDeltaTMaxManualValueLineEdit->isHidden());
            QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->count(), 0);
        }
    }

    // Pages out of the tab widget go with the window all the same, once.
    void eachPageDestroyedOnce()
    {
        // With a TDP sensor shown, the HFD, HRM and Dynagage pages are not tabs, so they are the
        // ones at risk of being left over. The window is on the heap so that it can be deleted
        // before the counts are read.
        Settings blank;
        DataContainer none;
        auto* window = new SettingsDockWidget(nullptr, &blank, &none);
        SettingsFixture sensor(SensorKind::Tdp);
        window->setSettingsAndData(&sensor.settings, &sensor.data);
        QMap<QString, int> destroyed;
        for (QWidget* page : {window->m_dataSettings, window->m_woodProperties, window->m_hfdSensorProperties,
                              window->m_hrmSensorProperties, window->m_dynagageSensorProperties,
                              window->m_tdpSensorProperties}) {
            // The name is copied into the lambda because destroyed() is emitted while the page is
            // being torn down, when it can no longer be used as a widget.
            const QString name = page->objectName();
            connect(page, &QObject::destroyed, this, [&destroyed, name] { ++destroyed[name]; });
        }
        delete window;
        // A page that was never destroyed has no entry and makes the size smaller than 6. Two
        // pages with the same object name would do so too.
        QCOMPARE(destroyed.size(), 6);
        for (int count : destroyed)
            QCOMPARE(count, 1);
    }

    void tdpPositionsListed()
    {
        Settings blank;
        DataContainer none;
        SettingsDockWidget window(nullptr, &blank, &none);
        SettingsFixture sensor(SensorKind::Tdp);
        // Entry 0 belongs to the position that is selected after the fill, so its type decides
        // which fields show: Manual brings up the value field and hides the start hour.
        sensor.settings.tdpDeltaTMaxList[0].type = TdpDeltaTMaxType::Manual;
        sensor.settings.tdpDeltaTMaxList[0].manualValue = 12.5;
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->count(), 3);
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->itemText(0), QString("1.15 cm (inner)"));
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->currentIndex(), 0);
        QCOMPARE(window.m_tdpDeltaTMaxTypeComboBox->currentText(), QString("Manual"));
        QVERIFY(!window.m_tdpDeltaTMaxManualValueLineEdit->isHidden());
        QVERIFY(window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->isHidden());
        QCOMPARE(window.m_tdpDeltaTMaxManualValueLineEdit->text(), QString("12.5"));
    }
};

// The test class has Q_OBJECT and is defined in a source file, so its moc output has to be
// included here, after the class definition.
CORVANE_TEST_MAIN(TestSettingsDockWidget)
#include "tst_settingsdockwidget.moc"
