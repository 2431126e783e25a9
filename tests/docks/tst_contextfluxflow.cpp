/*
 * Drives a ContextDockWidget through its own widgets and checks three things after a step: what
 * the flux density and flow rate pages show, what ended up in the sensor's Settings, and which
 * signals the window sent, in order. A test selects a sensor with setSettingsAndData(), or changes
 * the settings directly and calls updateGui(), and only then edits a field or clicks a button.
 * SignalRecorder collects the signal names, so where it is created, or its list emptied, decides
 * which signals a check counts. The window works on pointers to the sensor's settings and data,
 * and both sides are read back through the fixture that owns them.
 */
#include "ContextDockWidget.h"
#include "ContextFlowRatePage.h"
#include "ContextFluxDensityPage.h"
#include "OneRowLastDay.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>

#include <algorithm>
#include <iterator>

namespace
{
// What a changed manual K-value has to send, compared as a whole list, so a missing, repeated or
// reordered signal fails the test. saveRequired comes last here, whereas a changed threshold sends
// it first.
const QStringList KValuesEdited = {"recalculateFromKValues",
                                   "updateKValuesGuiRequired",
                                   "updateKValuesVisualizeGuiRequired",
                                   "updateFluxDensityGuiRequired",
                                   "updateFluxDensity3DGuiRequired",
                                   "updateFlowRateGuiRequired",
                                   "updateFlowRate3DGuiRequired",
                                   "updateVisualizeQuickViewRequired",
                                   "updateVisualizeRequired",
                                   "saveRequired"};

// Gives null when the cell is empty or holds another kind of widget. The tests use the result
// unchecked, so they ask for rows of positions that the sensor has.
QLineEdit* rowEditor(ContextGraphPage* page, int row)
{
    QLayoutItem* item = page->m_kValuesGridLayout->itemAtPosition(row, 1);
    return item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
}

// A missing row or label gives an empty text, so it fails as a text comparison instead of a crash.
QString rowLabel(ContextGraphPage* page, int row)
{
    QLayoutItem* item = page->m_kValuesGridLayout->itemAtPosition(row, 0);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// With CORVANE_SCREENSHOT_DIR set, a page of the window leaves a picture.
void shoot(ContextDockWidget& window, int page, const QString& name)
{
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    // The page has to be switched to before the grab, which draws the window as it stands. The
    // tests pass 4 for the flux density page and 5 for the flow rate page, and the window stays on
    // that page afterwards.
    window.switchContext(page);
    window.resize(380, 700);
    // The folder has to exist already, since saving a picture does not create one.
    window.grab().save(QDir(shots).filePath("context_" + name + ".png"));
}

// Stands in for a user who types and leaves the field. setText() does not send editingFinished, so
// it is sent by hand, and this reaches the page's handler for a disabled editor too, which
// kValueRows() makes use of.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}
} // namespace

// The Context window's flux density (sap velocity) and flow rate pages:
// which parts each sensor kind sees, the formula-switching threshold, the
// manual K-values typed per position, the animation speed, the 2D/3D choice
// and the surface scales.
class TestContextFluxFlow : public QObject
{
    Q_OBJECT

    Visualize visualize;
    // One blank pair and one Visualize serve the windows of all tests, because Qt Test runs them
    // on a single object; a value written into them would still be there in the next test.
    Settings blank;
    DataContainer blankData;

    // A window with one sensor already selected, by default an HFD sensor of three positions.
    // Tests that need the window before its first selection, or a particular earlier sensor, build
    // the window themselves.
    struct Bound {
        Bound(Visualize* visualize, Settings* blank, DataContainer* blankData, int kind = SensorKind::Hfd,
              int positions = 3)
            : sensor(kind, positions), window(nullptr, visualize, blank, blankData)
        {
            window.setSettingsAndData(&sensor.settings, &sensor.data);
        }
        // Looked up anew at each call, so it follows a change of the current period, while a
        // pointer kept from an earlier call does not.
        Period* period() { return sensor.settings.periods.current(); }
        ContextFluxDensityPage* flux() { return window.fluxDensityPage(); }
        ContextFlowRatePage* flow() { return window.flowRatePage(); }
        // Has to stay declared before the window: members are built in this order and destroyed in
        // reverse, so the settings and data exist as long as the window that points to them.
        SensorFixture sensor;
        ContextDockWidget window;
    };

    // The parts of both pages a user would see with each page on screen.
    static QStringList shownParts(ContextDockWidget& window)
    {
        // Gives the names in the fixed order of the list below, which the expected lists of
        // visibilityPerKind_data() have to follow.
        ContextFluxDensityPage* flux = window.fluxDensityPage();
        ContextFlowRatePage* flow = window.flowRatePage();
        // The window is never shown, so isVisible() would be false for all parts. isVisibleTo()
        // tells instead whether the part would appear if its page did, and so finds the parts that
        // were hidden on purpose.
        const auto shown = [](QWidget* widget, QWidget* page) { return widget->isVisibleTo(page); };
        // The line edit speaks for its whole group. If one of the others differs, the text
        // returned in place of the parts matches no expected list, and the failure message names
        // the cause.
        const bool woundShown = shown(flux->m_woundCoefficientLineEdit, window.fluxDensity);
        // The four wound and Vs widgets go together.
        for (QWidget* w : std::initializer_list<QWidget*>{flux->m_woundCoefficientLabel, flux->m_vsLabel,
                                                          flux->m_vsLineEdit})
            if (shown(w, window.fluxDensity) != woundShown)
                return {"wound and Vs apart"};
        QStringList parts;
        // The two 3D entries tell whether the button is enabled, not whether it is visible. The
        // names of the flow rate page begin with "flow " so that a test can pick out that page's
        // parts.
        const QList<QPair<QString, bool>> all{
            {"threshold", shown(flux->m_fluxDensityFormulaSwitchingGroupBox, window.fluxDensity)},
            {"animation", shown(flux->m_radialProfileAnimationGroupBox, window.fluxDensity)},
            {"factors", shown(flux->m_calculationFactorsGroupBox, window.fluxDensity)},
            {"wound", woundShown},
            {"K-values", shown(flux->m_kValuesGroupBox, window.fluxDensity)},
            {"3D", flux->m_3DPushButton->isEnabled()},
            {"flow factors", shown(flow->m_calculationFactorsGroupBox, window.flowRate)},
            {"flow wound", shown(flow->m_woundCoefficientLineEdit, window.flowRate) &&
                               shown(flow->m_vsLabel, window.flowRate)},
            {"flow K-values", shown(flow->m_kValuesGroupBox, window.flowRate)},
            {"flow 3D", flow->m_3DPushButton->isEnabled()}};
        for (const auto& part : all)
            if (part.second)
                parts << part.first;
        return parts;
    }

private slots:
    void visibilityPerKind_data()
    {
        QTest::addColumn<int>("before"); // the sensor selected first
        // Kinds are written as numbers; going by the row names, 0 is HFD, 1 HRM, 2 HRM raw
        // temperatures, 3 Dynagage and 4 TDP.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("positions");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("toolTip2D");
        const QString flux = "Show the sap flux density in 2D";
        const QString velocity = "Show the corrected heat pulse velocities in 2D";
        // HFD has the threshold and the K-values but no wound parts; the HRM list below is the
        // other way round.
        const QStringList hfd{"threshold", "animation",    "factors",       "K-values",
                              "3D",        "flow factors", "flow K-values", "flow 3D"};
        const QStringList hrm{"animation", "factors", "wound", "3D", "flow factors", "flow wound", "flow 3D"};
        // The sensor selected before differs from row to row, because a part that the earlier kind
        // hid or showed could be left in that state when the next one is selected.
        QTest::addRow("HFD after TDP") << 4 << 0 << 3 << hfd << flux;
        QTest::addRow("HFD after HRM") << 1 << 0 << 3 << hfd << flux;
        QTest::addRow("HFD after Dynagage") << 3 << 0 << 3 << hfd << flux;
        // Compared with three positions, the animation and the flux density surface drop out,
        // while the flow rate surface stays available.
        QTest::addRow("HFD of one position")
            << 0 << 0 << 1
            << QStringList{"threshold", "factors", "K-values", "flow factors", "flow K-values", "flow 3D"}
            << flux;
        QTest::addRow("HRM after TDP") << 4 << 1 << 3 << hrm << velocity;
        QTest::addRow("HRM raw temperatures after HFD") << 0 << 2 << 3 << hrm << velocity;
        QTest::addRow("TDP after HFD") << 0 << 4 << 3 << QStringList{"animation", "3D", "flow 3D"} << flux;
        QTest::addRow("TDP after HRM") << 1 << 4 << 3 << QStringList{"animation", "3D", "flow 3D"} << flux;
        // A gauge has no flux density page: only its flow rate page counts.
        QTest::addRow("Dynagage after HFD") << 0 << 3 << 1 << QStringList{"flow 3D"} << QString();
    }
    // Selects two sensors one after the other in the same window and looks at the parts after the
    // second, so the result depends on what the second selection undoes as well as on what it
    // sets.
    void visibilityPerKind()
    {
        QFETCH(int, before);
        QFETCH(int, kind);
        QFETCH(int, positions);
        QFETCH(QStringList, shown);
        QFETCH(QString, toolTip2D);
        SensorFixture first(before);
        SensorFixture second(kind, positions);
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        window.setSettingsAndData(&first.settings, &first.data);
        window.setSettingsAndData(&second.settings, &second.data);
        QStringList parts = shownParts(window);
        // Keeps the names that contain "flow " with its blank: of "3D" and "flow 3D", the second
        // stays.
        if (kind == SensorKind::Dynagage)
            parts = parts.filter("flow ");
        QCOMPARE(parts, shown);
        shoot(window, 4, QString("flux density ") + QTest::currentDataTag());
        shoot(window, 5, QString("flow rate ") + QTest::currentDataTag());
        // An empty tool tip in the row means that it is not checked, as for the gauge.
        if (!toolTip2D.isEmpty())
            QCOMPARE(window.fluxDensityPage()->m_2DPushButton->toolTip(), toolTip2D);
        // contains() compares whole entries, so "flow wound" does not count as "wound" and both
        // have to be asked for. One field of the group is then read on each page.
        if (shown.contains("wound") || shown.contains("flow wound")) {
            QCOMPARE(window.fluxDensityPage()->m_woundCoefficientLineEdit->text(), QString("0"));
            QCOMPARE(window.flowRatePage()->m_vsLineEdit->text(), QString("0"));
        }
    }

    // The diffusivity the last calculation used: from the sapwood sample
    // when it was asked for.
    void thermalDiffusivity()
    {
        // Both diffusivities are stored throughout, and the flag alone decides which one the pages
        // show.
        Bound b(&visualize, &blank, &blankData);
        b.sensor.settings.thermalDiffusivity = 0.0025;
        b.sensor.settings.calculatedThermalDiffusivity = 0.00213456789;
        // The settings were changed behind the window's back, so the fields follow only after this
        // refresh.
        b.window.updateGui();
        QCOMPARE(b.flux()->m_thermalDiffusivityLineEdit->text(), QString("0.0025"));
        b.sensor.settings.thermalDiffusivityAdvanced = true;
        b.window.updateGui();
        // Shown with six significant digits: 0.00213456789 becomes 0.00213457.
        QCOMPARE(b.flux()->m_thermalDiffusivityLineEdit->text(), QString("0.00213457"));
        QCOMPARE(b.flow()->m_thermalDiffusivityLineEdit->text(), QString("0.00213457"));
    }

    void threshold_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("storedAfter");
        QTest::addColumn<QString>("shownAfter");
        // "0.50" reads as 0.5, the stored number, so nothing is stored or sent and the text stays
        // as typed.
        QTest::addRow("same number written otherwise") << 0.5 << "0.50" << 0.5 << "0.50";
        QTest::addRow("new number") << 0.5 << "1.25" << 1.25 << "1.25";
        QTest::addRow("negative number") << 0.5 << "-2" << -2.0 << "-2";
        QTest::addRow("word") << 0.5 << "x" << 0.5 << "0.5";
        // A failed conversion in Qt also gives 0, which equals the stored number here. The text
        // must still give way to "0", so comparing the numbers is not enough to spot the word.
        QTest::addRow("word with 0 stored") << 0.0 << "x" << 0.0 << "0";
        QTest::addRow("empty") << 0.5 << "" << 0.5 << "0.5";
        // Qt reads "nan" and "inf" as numbers without an error, so these rows need a check for a
        // finite value beyond a successful conversion.
        QTest::addRow("not a number") << 0.5 << "nan" << 0.5 << "0.5";
        QTest::addRow("infinity") << 0.5 << "inf" << 0.5 << "0.5";
    }
    // A new finite number is stored, marks the project modified first and
    // reruns the chain from the flux density; anything else changes nothing
    // and a text that is no number gives way to the stored value.
    void threshold()
    {
        QFETCH(double, stored);
        QFETCH(QString, typed);
        QFETCH(double, storedAfter);
        QFETCH(QString, shownAfter);
        Bound b(&visualize, &blank, &blankData);
        b.sensor.settings.fluxDensityFormulaSwitchThreshold = stored;
        b.window.updateGui();
        // Created after the refresh, so the list holds what the typing alone sends.
        SignalRecorder recorder(&b.window);
        type(b.flux()->m_fluxDensityFormulaSwitchThresholdLineEdit, typed);
        QCOMPARE(b.sensor.settings.fluxDensityFormulaSwitchThreshold, storedAfter);
        QCOMPARE(b.flux()->m_fluxDensityFormulaSwitchThresholdLineEdit->text(), shownAfter);
        // An exact comparison is enough, since unchanged rows give the same literal for both
        // values. An edit without effect must send nothing at all, not even saveRequired.
        if (storedAfter == stored)
            QCOMPARE(recorder.names, QStringList());
        else
            QCOMPARE(recorder.names,
                     QStringList({"saveRequired", "recalculateFromFluxDensity",
                                  "updateFluxDensityGuiRequired", "updateFluxDensity3DGuiRequired",
                                  "updateFlowRateGuiRequired", "updateFlowRate3DGuiRequired",
                                  "updateVisualizeQuickViewRequired", "updateVisualizeRequired"}));
    }

    // One row per position: automatic and regression K-values show their
    // fit's average and stay closed; a manual one is open for typing.
    void kValueRows()
    {
        Bound b(&visualize, &blank, &blankData);
        Period* period = b.period();
        period->kValue(0)->type = KValueType::Automatic;
        // Has more digits than the field shows: the expected text is 0.123457, rounded to six
        // significant digits.
        period->kValue(0)->automatic.kValueAverage = 0.123456789;
        period->kValue(1)->type = KValueType::FromRegression;
        period->kValue(1)->regression.kValueAverage = 0.25;
        period->kValue(2)->type = KValueType::Manual;
        period->kValue(2)->manualValue = 0.5;
        b.window.updateGui();
        const QStringList names = b.sensor.data.positionsStringList();
        // The list type is spelled out because the two pages are of different classes, from which
        // a plain braced list could not deduce a common pointer type.
        for (ContextGraphPage* page : std::initializer_list<ContextGraphPage*>{b.flux(), b.flow()}) {
            // Three positions with a label and an editor each make six items; more would mean that
            // rows of an earlier refresh were left in the grid.
            QCOMPARE(page->m_kValuesGridLayout->count(), 6);
            QStringList texts;
            QList<bool> open;
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(rowLabel(page, i), "Position " + names.at(i));
                texts << rowEditor(page, i)->text();
                open << rowEditor(page, i)->isEnabled();
            }
            QCOMPARE(texts, QStringList({"0.123457", "0.25", "0.5"}));
            QCOMPARE(open, QList<bool>({false, false, true}));
        }
        // Under a moving window no K-value stands for the whole period.
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        b.window.updateGui();
        SignalRecorder recorder(&b.window);
        for (ContextGraphPage* page : std::initializer_list<ContextGraphPage*>{b.flux(), b.flow()})
            for (int i = 0; i < 3; ++i) {
                QVERIFY(rowEditor(page, i)->text().isEmpty());
                QVERIFY(!rowEditor(page, i)->isEnabled());
                // The editors are disabled, yet type() still sends the signal, so the handler
                // itself has to ignore the 0.9. The manual value 0.5 of position 2 would otherwise
                // be overwritten.
                type(rowEditor(page, i), "0.9");
            }
        QCOMPARE(period->kValue(2)->manualValue, 0.5);
        QVERIFY(recorder.names.isEmpty());
    }

    // A period whose rows give no fit of its K-value type shows no K-value
    // in the rows of either page, never "nan", where a period of 1 June
    // shows its own.
    void aPeriodWithoutAFitShowsNoKValue_data() { addDaysWithoutFit(); }
    // Shows the ordinary day first and the day without a fit second in the same window, so the
    // numbers of the first are in the fields when the second has to leave them empty.
    void aPeriodWithoutAFitShowsNoKValue()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        Bound b(&visualize, &blank, &blankData);
        const QDate odd = fitWithADayWithoutFit(&b.sensor, type, DayWithoutFit(kind));
        const QVector<QDateTime>& times = b.sensor.data.m_dateTimes;
        for (const QDate& day : {QDate(2024, 6, 1), odd}) {
            QVector<QDateTime> rows;
            // The period runs from the first to the last row of the day. The day needs at least
            // one row, as first() and last() may not be called on an empty vector.
            std::copy_if(times.cbegin(), times.cend(), std::back_inserter(rows),
                         [&](const QDateTime& t) { return t.date() == day; });
            Periods& periods = b.sensor.settings.periods;
            Period* period = periods.add(rows.first(), rows.last());
            // The index is looked up instead of taken as the last one, so the test does not depend
            // on where add() puts the new period.
            periods.currentIndex = periods.periods.indexOf(period);
            // Under a moving window the editors are empty whatever the fit, and the check of the
            // day without a fit would then prove nothing.
            period->kValuesBasedOn = KValuesBasis::EntirePeriod;
            for (int p = 0; p < 3; ++p)
                period->kValue(p)->type = type;
            // The fits have to be calculated for the new period before the refresh that shows
            // them.
            b.sensor.data.calculateKValues();
            b.window.updateGui();
            for (ContextGraphPage* page : std::initializer_list<ContextGraphPage*>{b.flux(), b.flow()})
                for (int p = 0; p < 3; ++p) {
                    bool number = false;
                    const QString shown = rowEditor(page, p)->text();
                    if (day == odd)
                        QVERIFY2(shown.isEmpty(), qPrintable(shown));
                    else
                        QVERIFY2(shown.toDouble(&number) > 0.0 && number, qPrintable(shown));
                }
        }
    }

    void manualKValue_data()
    {
        QTest::addColumn<bool>("onFluxPage");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("storedAfter");
        QTest::addColumn<QString>("shownAfter");
        for (bool flux : {true, false}) {
            const QString page = flux ? "flux density page: " : "flow rate page: ";
            // addRow() takes a printf format, so the composed name goes in as an argument of "%s"
            // and not as the format itself.
            QTest::addRow("%s", qPrintable(page + "new value")) << flux << "0.75" << 0.75 << "0.75";
            QTest::addRow("%s", qPrintable(page + "same value")) << flux << "0.50" << 0.5 << "0.50";
            QTest::addRow("%s", qPrintable(page + "word")) << flux << "abc" << 0.5 << "0.5";
            QTest::addRow("%s", qPrintable(page + "infinity")) << flux << "-inf" << 0.5 << "0.5";
        }
    }
    // A manual K-value typed on either page is stored and recalculated, and
    // the other page and the K-values page show it; the same number or a
    // text that is no number changes nothing.
    void manualKValue()
    {
        QFETCH(bool, onFluxPage);
        QFETCH(QString, typed);
        QFETCH(double, storedAfter);
        QFETCH(QString, shownAfter);
        Bound b(&visualize, &blank, &blankData);
        KValue* kValue = b.period()->kValue(1);
        kValue->type = KValueType::Manual;
        kValue->manualValue = 0.5;
        // Puts the K-values page on the same position as the edited row; without it, that page's
        // field need not show the typed value checked at the end.
        b.sensor.settings.kValuePosition = 1;
        b.window.updateGui();
        // The two pages have different classes, and the conditional operator needs one common
        // type: casting one side lets the other convert to it.
        ContextGraphPage* page = onFluxPage ? static_cast<ContextGraphPage*>(b.flux()) : b.flow();
        ContextGraphPage* other = onFluxPage ? static_cast<ContextGraphPage*>(b.flow()) : b.flux();
        // Kept to compare with the editor in the row afterwards. The edit triggers a refresh of
        // the rows while this editor is still sending its signal, so it must not be replaced or
        // deleted then.
        QLineEdit* editor = rowEditor(page, 1);
        SignalRecorder recorder(&b.window);
        type(editor, typed);
        QCOMPARE(kValue->manualValue, storedAfter);
        // The editor that reported stays in its row.
        QCOMPARE(rowEditor(page, 1), editor);
        QCOMPARE(editor->text(), shownAfter);
        // 0.5 is the value stored at the start, so this branch covers the rows in which nothing
        // may change. There the other page is not looked at.
        if (storedAfter == 0.5) {
            QVERIFY(recorder.names.isEmpty());
        } else {
            QCOMPARE(recorder.names, KValuesEdited);
            QCOMPARE(rowEditor(other, 1)->text(), shownAfter);
            QCOMPARE(b.window.m_kValuesManualValueLineEdit->text(), shownAfter);
        }
    }

    // The flux density page's surface and animation need two positions;
    // the flow rate surface does not. A sensor of one position selected
    // while the surface shows leaves it shown, its button disabled; with
    // more positions a refresh shows the animation group again.
    void onePositionAndTheSurface()
    {
        Bound b(&visualize, &blank, &blankData);
        ContextFluxDensityPage* flux = b.flux();
        flux->m_3DPushButton->click();
        // Index 1 of the stack is the surface.
        QCOMPARE(flux->m_stackedWidget->currentIndex(), 1);
        QVERIFY(!flux->m_radialProfileAnimationGroupBox->isVisibleTo(b.window.fluxDensity));
        SensorFixture single(SensorKind::Tdp, 1);
        b.window.setSettingsAndData(&single.settings, &single.data);
        QVERIFY(!flux->m_3DPushButton->isEnabled());
        // The choice outlasts the disabled button: it stays checked and the stack stays on the
        // surface, though this sensor could not have been switched to it.
        QVERIFY(flux->m_3DPushButton->isChecked());
        QCOMPARE(flux->m_stackedWidget->currentIndex(), 1);
        QVERIFY(b.flow()->m_3DPushButton->isEnabled());
        b.window.setSettingsAndData(&b.sensor.settings, &b.sensor.data);
        shoot(b.window, 4, "flux density 3D");
        QVERIFY(flux->m_3DPushButton->isEnabled());
        // The click on 3D had hidden this group, so its return comes from the selection of a
        // sensor with several positions.
        QVERIFY(flux->m_radialProfileAnimationGroupBox->isVisibleTo(b.window.fluxDensity));
    }

    // The 2D/3D choice asks the central widget for the part and survives
    // clear() and the selection of another sensor; it is no stored data.
    void graphChoice()
    {
        Bound b(&visualize, &blank, &blankData);
        SignalRecorder recorder(&b.window);
        b.flow()->m_3DPushButton->click();
        b.flux()->m_3DPushButton->click();
        b.flux()->m_2DPushButton->click();
        // A click sends its signal for 2D as well as for 3D, which is why the flux density name
        // appears twice.
        QCOMPARE(recorder.names,
                 QStringList({"flowRateGraphPushButtonClicked", "fluxDensityGraphPushButtonClicked",
                              "fluxDensityGraphPushButtonClicked"}));
        // The recorder's names do not tell which graph was asked for, so a spy reads the signal's
        // argument: 1 for the surface, the same number as the index in the stack.
        QSignalSpy flux(&b.window, &ContextDockWidget::fluxDensityGraphPushButtonClicked);
        b.flux()->m_3DPushButton->click();
        QCOMPARE(flux.takeFirst().at(0).toInt(), 1);
        // Both pages are on the surface by now, the flow rate page since the first click. Clearing
        // and then selecting a sensor of another kind must not bring either back to 2D.
        b.window.clear();
        SensorFixture other(SensorKind::HrmVelocities);
        b.window.setSettingsAndData(&other.settings, &other.data);
        QCOMPARE(b.flux()->m_stackedWidget->currentIndex(), 1);
        QCOMPARE(b.flow()->m_stackedWidget->currentIndex(), 1);
        QVERIFY(b.flow()->m_3DPushButton->isChecked());
    }

    // The orientation buttons are handed on unchanged.
    void orientationButtons()
    {
        // The four clicks are made in the order of the expected names, so two buttons connected
        // the wrong way round would show up as swapped entries.
        Bound b(&visualize, &blank, &blankData);
        SignalRecorder recorder(&b.window);
        b.flux()->m_3DDefaultViewPushButton->click();
        b.flux()->m_3DTopViewPushButton->click();
        b.flow()->m_3DDefaultViewPushButton->click();
        b.flow()->m_3DTopViewPushButton->click();
        QCOMPARE(
            recorder.names,
            QStringList({"fluxDensity3DDefaultViewPushButtonClicked", "fluxDensity3DTopViewPushButtonClicked",
                         "flowRate3DDefaultViewPushButtonClicked", "flowRate3DTopViewPushButtonClicked"}));
    }

    // The value scale of the surface is named after what the surface shows,
    // also when the sensor selected before showed the other quantity.
    void valueScaleNamed_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addRow("HRM after HFD") << 0 << 1 << "Scale sap velocity";
        QTest::addRow("HRM raw temperatures after TDP") << 4 << 2 << "Scale sap velocity";
        QTest::addRow("HFD after HRM") << 1 << 0 << "Scale flux density";
        QTest::addRow("TDP after HRM") << 1 << 4 << "Scale flux density";
    }
    void valueScaleNamed()
    {
        QFETCH(int, before);
        QFETCH(int, kind);
        QFETCH(QString, label);
        SensorFixture first(before);
        SensorFixture second(kind);
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        window.setSettingsAndData(&first.settings, &first.data);
        window.setSettingsAndData(&second.settings, &second.data);
        ContextFluxDensityPage* flux = window.fluxDensityPage();
        flux->m_3DPushButton->click();
        // The label the user reads beside the field.
        QWidget* field = flux->m_3DZScaleDoubleSpinBox;
        // Finds the label by its place, column 0 in the field's row, so the test covers the text
        // that really stands beside the field.
        auto* grid = qobject_cast<QGridLayout*>(field->parentWidget()->layout());
        QVERIFY(grid);
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
        auto* shown = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        QVERIFY(shown);
        QCOMPARE(shown->text(), label);
        // replace() changes the label itself, so this has to come after the comparison above.
        // "Scale sap velocity" becomes "Scale the sap velocity", and the tool tip has to begin
        // with "Scale the sap velocity axis".
        QVERIFY(field->toolTip().startsWith(label.replace("Scale ", "Scale the ") + " axis"));
        shoot(window, 4, QString("scale ") + QTest::currentDataTag());
    }

    // One scale changed stores the page's three scales and asks once for
    // them to be applied; a refresh shows the sensor's scales and asks for
    // nothing; clear() shows 1 and keeps what the sensor stores.
    void scales()
    {
        Bound b(&visualize, &blank, &blankData);
        Settings& settings = b.sensor.settings;
        settings.fluxDensityXScaleMultiplier = 0.5;
        settings.flowRateZScaleMultiplier = 2.5;
        SignalRecorder recorder(&b.window);
        // Filling the spin boxes changes their values, which must not be taken for edits; hence
        // the empty list checked below.
        b.window.updateGui();
        QCOMPARE(b.flux()->m_3DXScaleDoubleSpinBox->value(), 0.5);
        QCOMPARE(b.flow()->m_3DZScaleDoubleSpinBox->value(), 2.5);
        QVERIFY(recorder.names.isEmpty());

        // One changed field writes all three scales, so X has to hold the 0.5 from the refresh:
        // the result is 0.5, 3 and 1. A field not refreshed before would overwrite its stored
        // scale.
        b.flux()->m_3DYScaleDoubleSpinBox->setValue(3.0);
        QCOMPARE(QList<double>({settings.fluxDensityXScaleMultiplier, settings.fluxDensityYScaleMultiplier,
                                settings.fluxDensityZScaleMultiplier}),
                 QList<double>({0.5, 3.0, 1.0}));
        b.flow()->m_3DXScaleDoubleSpinBox->setValue(0.2);
        QCOMPARE(QList<double>({settings.flowRateXScaleMultiplier, settings.flowRateYScaleMultiplier,
                                settings.flowRateZScaleMultiplier}),
                 QList<double>({0.2, 1.0, 2.5}));
        // On both pages the request to apply the scales comes before saveRequired, and one edit
        // gives exactly one such pair.
        QCOMPARE(recorder.names, QStringList({"fluxDensity3DScaleDoubleSpinBoxValueChanged", "saveRequired",
                                              "flowRate3DScaleDoubleSpinBoxValueChanged", "saveRequired"}));

        // Drops the signals of the two edits, so the last check is about clear() alone.
        recorder.names.clear();
        b.window.clear();
        for (ContextGraphPage* page : std::initializer_list<ContextGraphPage*>{b.flux(), b.flow()}) {
            for (QDoubleSpinBox* scale : {page->m_3DXScaleDoubleSpinBox, page->m_3DYScaleDoubleSpinBox,
                                          page->m_3DZScaleDoubleSpinBox})
                QCOMPARE(scale->value(), 1.0);
            QCOMPARE(page->m_kValuesGridLayout->count(), 0);
        }
        QVERIFY(b.flux()->m_3DPushButton->isEnabled());
        // The field shows 1 again while the sensor keeps 3, so the reset must not go through the
        // path that stores an edit.
        QCOMPARE(settings.fluxDensityYScaleMultiplier, 3.0);
        QVERIFY(recorder.names.isEmpty());
    }

    // The animation speed a user sets is stored; the one a refresh shows is not an edit.
    void animationSpeed()
    {
        Bound b(&visualize, &blank, &blankData);
        SensorFixture other(SensorKind::Hfd);
        // Set before the sensor is selected, so that the selection has to bring the 9 into the
        // spin box.
        other.settings.radialProfileSpeed = 9;
        SignalRecorder recorder(&b.window);
        b.window.setSettingsAndData(&other.settings, &other.data);
        QCOMPARE(b.flux()->m_fluxDensityRadialProfileSpeedSpinBox->value(), 9);
        QVERIFY(recorder.names.isEmpty());
        // Has to differ from the 9 shown, because a spin box reports a value only when it changes.
        b.flux()->m_fluxDensityRadialProfileSpeedSpinBox->setValue(2);
        QCOMPARE(other.settings.radialProfileSpeed, 2);
        QCOMPARE(recorder.names, QStringList({"saveRequired"}));
    }

    // The form's single placeholder row goes with the first refresh; a
    // sensor without a period shows no rows and no harm comes of an edit.
    void noPeriod()
    {
        ContextDockWidget window(nullptr, &visualize, &blank, &blankData);
        // One row of a label and an editor makes two items. Bound would not do here, since it
        // selects a sensor at once and the placeholder would already be gone.
        QCOMPARE(window.fluxDensityPage()->m_kValuesGridLayout->count(), 2);
        SensorFixture sensor(SensorKind::Hfd);
        // Without times the sensor has no period, and the rows of both pages have nothing to stand
        // for.
        sensor.setTimes({});
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.fluxDensityPage()->m_kValuesGridLayout->count(), 0);
        QCOMPARE(window.flowRatePage()->m_kValuesGridLayout->count(), 0);
    }
};

CORVANE_TEST_MAIN(TestContextFluxFlow)
#include "tst_contextfluxflow.moc"
