/*
 * Drives the K-values page through its widgets and checks three results together: what is stored
 * in the sensor's settings and current period, what the page then shows, and which signals the
 * window emits in which order. Most tests start from a Bound, which ties a fresh sensor to a
 * window, and then use activate() or an emitted editingFinished() in place of the user. Others
 * change the model directly and call an update method, as the rest of the program would. The
 * recorder accumulates names, so a test clears it between steps it wants to judge separately.
 */
#include "ContextDockWidget.h"
#include "ContextKValuesPage.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "OneRowLastDay.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "Visualize.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>

namespace
{
// Signals are compared as an ordered list, so a missing, repeated or reordered emission fails.
// Recalculation comes first, ahead of the requests to redraw what depends on it, and the save
// request comes last.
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
// Choosing what to look at changes no K-value, hence neither a recalculation nor a save request in
// this list.
const QStringList ShownDayOrPosition = {"updateKValuesGuiRequired", "updateKValuesVisualizeGuiRequired",
                                        "updateVisualizeQuickViewRequired", "updateVisualizeRequired"};

// The days of a record on Apia's clock from 28 December 2011 to 2 January
// 2012: every date but 30 December, which the zone skipped.
QList<QDate> apiaDays()
{
    // Tests address these by index: days[1] is 29 December and days[2] is 31 December, neighbours
    // in the list although two calendar days apart.
    return {QDate(2011, 12, 28), QDate(2011, 12, 29), QDate(2011, 12, 31), QDate(2012, 1, 1),
            QDate(2012, 1, 2)};
}

// setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the user, so
// it is emitted by hand. This also imitates choosing the entry that is already current.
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

    // Member order matters: the sensor is constructed before the window that is bound to it and
    // destroyed after it, so the window's pointers do not outlive their target. The order of the
    // initialiser list follows the declarations.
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
    // Index 1 is the moving window, the basis for which window size and day can be edited; going
    // back to index 0 disables both again. Choosing the same basis twice counts as a full edit
    // both times, unlike choosing the same type, day or position again.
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
        // Ten days are more than the window of seven, so the list holds both windows cut short by
        // the start of the record and full ones.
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
        // The item data carries the date itself, which finds the entry without parsing the label.
        // A full window of seven days spans a difference of 6, as from the 1st to the 7th; one
        // ending on the record's third day must begin on its first day and spans 2.
        for (int i = 0; i < w.m_kValuesDayComboBox->count(); ++i) {
            const KValuePeriod* entry =
                b.period()->kValuePeriod(w.m_kValuesDayComboBox->itemData(i).toDate());
            QVERIFY(entry);
            QVERIFY(entry->beginDate >= first);
            QVERIFY(entry->beginDate.daysTo(entry->endDate) <= 6);
        }
    }

    // Each day listed under a seven-day window is the last day of its own
    // entry: a K-value typed for the chosen day is that day's, whether its
    // window is cut short by the record's first day or not.
    void aKValueTypedForTheChosenDayIsThatDays_data()
    {
        // The values are offsets from the record's first day. Windows ending at offsets 0 and 1
        // are cut short, offset 6 is the first full one (days 0 to 6), and offset 9 covers days 3
        // to 9.
        QTest::addColumn<int>("chosen");
        QTest::newRow("first day") << 0;
        QTest::newRow("second day") << 1;
        QTest::newRow("seventh day") << 6;
        QTest::newRow("last day") << 9;
    }
    void aKValueTypedForTheChosenDayIsThatDays()
    {
        QFETCH(int, chosen);
        Bound b(&visualize, &blank, &blankData, 10);
        ContextDockWidget& w = b.window;
        activate(w.m_kValuesBasedOnComboBox, KValuesBasis::MovingWindow);
        w.m_kValuesWindowSizeSpinBox->setValue(7);
        QCOMPARE(w.m_kValuesDayComboBox->count(), 10);
        const QDate day = b.period()->beginDateTime.date().addDays(chosen);
        activate(w.m_kValuesDayComboBox, chosen);
        // The label reads "day (begin - end)". Including the opening bracket in the prefix makes
        // the whole date match, not just its beginning.
        QVERIFY(w.m_kValuesDayComboBox->currentText().startsWith(
            QLocale::system().toString(day, QLocale::ShortFormat) + " ("));
        QCOMPARE(b.sensor.settings.kValueDay, day);
        // Position 1 is not the initial one, so the check below also shows that the edit went to
        // the chosen position.
        activate(w.m_kValuesPositionComboBox, 1);
        activate(w.m_kValuesTypeComboBox, KValueType::Manual);
        w.m_kValuesManualValueLineEdit->setText("0.625");
        emit w.m_kValuesManualValueLineEdit->editingFinished();
        // Each comparison works in both directions: the entry ending on the chosen day must have
        // the typed value, and the entries ending on other days must not, even though their
        // windows overlap it. For day 6, the entry ending on day 7 covers days 1 to 7 and still
        // stays untouched.
        for (const KValuePeriod& entry : b.period()->kValuePeriods.value(7)) {
            const KValue* kValue = entry.kValue(1);
            QCOMPARE(kValue->type == KValueType::Manual, entry.endDate == day);
            QCOMPARE(kValue->manualValue == 0.625, entry.endDate == day);
        }
        // Shown again, the day and its K-value are as typed.
        w.updateKValuesGui();
        QCOMPARE(w.m_kValuesDayComboBox->currentIndex(), chosen);
        QCOMPARE(w.m_kValuesManualValueLineEdit->text(), QString("0.625"));
    }

    // A refresh can write to the settings: a stored day that is in the list is kept, while one
    // that is not, here in 2001, is replaced by the first listed day, so that settings and combo
    // box agree.
    void aStoredDayNotListedFallsBackToTheFirst()
    {
        Bound b(&visualize, &blank, &blankData);
        const QDate second = b.period()->beginDateTime.date().addDays(1);
        b.sensor.settings.kValueDay = second;
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesDayComboBox->currentData().toDate(), second);
        b.sensor.settings.kValueDay = QDate(2001, 1, 1);
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesDayComboBox->currentIndex(), 0);
        QCOMPARE(b.sensor.settings.kValueDay, b.period()->beginDateTime.date());
    }

    // Days are listed in the system's short format, whose year may have two
    // digits: the day chosen, and the stored day shown, are the entry's own
    // day in every century.
    void chosenDayIsTheEntrysDay_data()
    {
        // With two digits, 2060 reads "60" just like 1960, and 2150 reads "50" like 1950. The date
        // therefore has to come from the entry, because the text cannot give the century back.
        QTest::addColumn<int>("year");
        QTest::newRow("1916") << 1916;
        QTest::newRow("1949") << 1949;
        QTest::newRow("2060") << 2060;
        QTest::newRow("2150") << 2150;
    }
    void chosenDayIsTheEntrysDay()
    {
        QFETCH(int, year);
        const QDate first(year, 6, 1);
        // The rows start at the day's first instant on the program's clock,
        // which knows summer time before 1970 and after 2038 too.
        SensorFixture sensor(SensorKind::Hfd, 3, 3, 600, LocalClock::at(TimeLineClock().dayStart(first)));
        ContextDockWidget w(nullptr, &visualize, &blank, &blankData);
        w.setSettingsAndData(&sensor.settings, &sensor.data);
        activate(w.m_kValuesBasedOnComboBox, KValuesBasis::MovingWindow);
        QCOMPARE(w.m_kValuesDayComboBox->count(), 3);
        // The first day is already the stored one before a day has been picked, so the choice of
        // index 2 that follows is a real change.
        QCOMPARE(sensor.settings.kValueDay, first);
        activate(w.m_kValuesDayComboBox, 2);
        QCOMPARE(sensor.settings.kValueDay, first.addDays(2));
        // The K-value shown is that day's.
        Period* period = sensor.settings.periods.current();
        // Written straight into the entry, past the page, so the refresh below has to find this
        // entry by the stored day. With the position set to 0, that entry's first K-value is the
        // one to show.
        period->kValuePeriod(first.addDays(2))->kValue(0)->type = KValueType::Manual;
        period->kValuePeriod(first.addDays(2))->kValue(0)->manualValue = 0.625;
        sensor.settings.kValuePosition = 0;
        w.updateKValuesGui();
        QCOMPARE(w.m_kValuesManualValueLineEdit->text(), QString("0.625"));
        // Compares addresses: the page must hand out the period's own K-value, because edits
        // through a copy would be lost.
        QCOMPARE(w.kValuesPage()->currentKValue(), period->kValuePeriod(first.addDays(2))->kValue(0));
        // A stored day is shown, and showing it keeps it.
        sensor.settings.kValueDay = first.addDays(1);
        w.updateKValuesGui();
        QCOMPARE(w.m_kValuesDayComboBox->currentIndex(), 1);
        QCOMPARE(sensor.settings.kValueDay, first.addDays(1));
    }

    // Apia's clock went from 29 December 2011 straight to 31 December: the
    // page lists no 30 December, and a window of two days ending on the 31st
    // begins on the 29th.
    void aDateTheClockNeverShowsIsNotListed_data()
    {
        QTest::addColumn<int>("windowSize");
        QTest::addColumn<QList<QDate>>("begins");
        const QList<QDate> days = apiaDays();
        QTest::newRow("1 day") << 1 << days;
        // The first window is cut short and begins on its own day. The third ends on 31 December
        // and begins at days[1], the 29th, where subtracting one calendar day would give the
        // skipped 30th.
        QTest::newRow("2 days") << 2 << QList<QDate>{days[0], days[0], days[1], days[2], days[3]};
    }
    void aDateTheClockNeverShowsIsNotListed()
    {
        QFETCH(int, windowSize);
        QFETCH(QList<QDate>, begins);
        // Set before the fixture is built, because the local start time and the rows derived from
        // it depend on the zone in force.
        const LocalZone local("Pacific/Apia");
        // Every 30 minutes from 28 December 00:00 to 2 January 23:30.
        SensorFixture sensor(SensorKind::Hfd, 3, 5, 1800, QDateTime(QDate(2011, 12, 28), QTime(0, 0)));
        // Confirms that the zone took effect. Five days of 48 rows end 119.5 hours after the
        // start, which is 1 January 23:30 on an ordinary clock and 2 January 23:30 when a date is
        // skipped.
        QCOMPARE(sensor.data.m_dateTimes.last(), QDateTime(QDate(2012, 1, 2), QTime(23, 30)));
        ContextDockWidget w(nullptr, &visualize, &blank, &blankData);
        w.setSettingsAndData(&sensor.settings, &sensor.data);
        activate(w.m_kValuesBasedOnComboBox, KValuesBasis::MovingWindow);
        w.m_kValuesWindowSizeSpinBox->setValue(windowSize);
        // setValue() emits nothing if the box already shows that number, so the period's own size
        // is checked before the list is judged.
        QCOMPARE(sensor.settings.periods.current()->kValuesWindowSize, windowSize);

        const QList<QDate> days = apiaDays();
        QComboBox* listed = w.m_kValuesDayComboBox;
        QStringList labels, expected;
        const QLocale locale;
        for (int i = 0; i < listed->count(); ++i)
            labels << listed->itemText(i);
        // For two days and d = 2 the expected label is the 31st followed by "(29th - 31st)", each
        // date in the short format.
        for (int d = 0; d < days.size(); ++d) {
            const QString end = locale.toString(days[d], QLocale::ShortFormat);
            expected << end + " (" + locale.toString(begins[d], QLocale::ShortFormat) + " - " + end + ")";
        }
        QCOMPARE(labels, expected);

        // Choosing the 31st edits the 31st's K-value.
        activate(listed, 2);
        QCOMPARE(sensor.settings.kValueDay, days[2]);
        activate(w.m_kValuesTypeComboBox, KValueType::Manual);
        w.m_kValuesManualValueLineEdit->setText("0.625");
        emit w.m_kValuesManualValueLineEdit->editingFinished();
        const KValuePeriod* entry = sensor.settings.periods.current()->kValuePeriod(days[2]);
        QVERIFY(entry);
        QCOMPARE(entry->beginDate, begins[2]);
        QCOMPARE(entry->kValue(0)->manualValue, 0.625);
    }

    // Position and day are kept in the sensor's settings, not in the period. Choosing the entry
    // already shown is no change and emits nothing, which the first two calls check with index 0.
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
        // "unchanged" is a valid number equal to the stored one and must not count as an edit.
        // "nan" and "inf" are accepted by Qt's text-to-double conversion, so a successful
        // conversion alone is not enough and the value has to be tested for being finite.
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
        // The type's number is also the index of its sub-page: 2 holds the manual field, and 1 the
        // regression fields.
        QCOMPARE(b.window.m_kValuesTypeStackedWidget->currentIndex(), 2);
        SignalRecorder recorder(&b.window);
        b.window.m_kValuesManualValueLineEdit->setText(text);
        // setText() does not emit editingFinished(), so the end of typing is signalled by hand.
        emit b.window.m_kValuesManualValueLineEdit->editingFinished();
        QCOMPARE(kValue->manualValue, stored);
        QCOMPARE(recorder.names, edited ? FullEdit : QStringList());
        QCOMPARE(b.window.m_kValuesManualValueLineEdit->text(), QString::number(stored, 'g', 6));
    }

    // A new type recalculates at once, and once more when the analysis graph
    // has refitted the regression window of that K-value.
    void aTypeChangeRecalculatesNowAndAfterTheNextRegression()
    {
        // The type change leaves one recalculation pending, which the next
        // updateKValueRegression() uses up. The first call therefore asks for a recalculation and
        // the second does not, which keeps later refits from recalculating without a new choice.
        Bound b(&visualize, &blank, &blankData);
        ContextDockWidget& w = b.window;
        SignalRecorder recorder(&w);
        activate(w.m_kValuesTypeComboBox, KValueType::FromRegression);
        QCOMPARE(b.period()->kValue(0)->type, int(KValueType::FromRegression));
        QCOMPARE(w.m_kValuesTypeStackedWidget->currentIndex(), 1);
        QCOMPARE(recorder.names, FullEdit);
        recorder.names.clear();
        // Stands for the refit: the model changes first, then the window is told. The page's own
        // field is filled directly, so the expected signals do not include a request to refresh
        // the K-values page.
        b.period()->kValue(0)->regression.kValueA = 1.25;
        w.updateKValueRegression();
        QCOMPARE(recorder.names, QStringList({"recalculateFromKValues", "updateVisualizeQuickViewRequired",
                                              "updateVisualizeRequired", "saveRequired"}));
        QCOMPARE(w.m_kValuesRegressionAValueLineEdit->text(), QString("1.25"));
        recorder.names.clear();
        w.updateKValueRegression();
        // Checks the recalculation alone; this call may still emit other signals.
        QVERIFY(!recorder.names.contains("recalculateFromKValues"));
        recorder.names.clear();
        activate(w.m_kValuesTypeComboBox, KValueType::FromRegression);
        QVERIFY(recorder.names.isEmpty());
    }

    // The new value is already in the model when the window hears of the drag, so
    // updateKValueManual() just copies it into the field. The costlier work waits for the release,
    // which asks for one recalculation and a save.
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
        // Basis and size are set directly on the period. Going through the spin box would build
        // the entries for 5 days, as it does for 7 in the window size test, and the empty case
        // would not arise.
        b.period()->kValuesBasedOn = basis;
        b.period()->kValuesWindowSize = 5;
        b.window.updateKValuesGui();
        QCOMPARE(b.window.m_kValuesDayComboBox->count(), 0);
        QVERIFY(!b.window.kValuesPage()->currentKValue());
        SignalRecorder recorder(&b.window);
        // The combo box itself moves to Manual, but the handler finds no current K-value to
        // change. The period's own K-value still exists, and its type must remain Automatic at the
        // end.
        activate(b.window.m_kValuesTypeComboBox, KValueType::Manual);
        b.window.m_kValuesManualValueLineEdit->setText("3");
        emit b.window.m_kValuesManualValueLineEdit->editingFinished();
        b.window.updateKValueRegression();
        b.window.updateKValueManual();
        b.window.updateKValueManualReleased();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(b.period()->kValue(0)->type, int(KValueType::Automatic));
    }

    // A day whose rows give no fit of its K-value type shows empty fields,
    // never 0 or "nan", where 1 June shows its K-values.
    void aDayWithoutAFitShowsEmptyFields_data()
    {
        addDaysWithoutFit();
    }
    void aDayWithoutAFitShowsEmptyFields()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        Bound b(&visualize, &blank, &blankData, 1);
        const QDate odd = fitWithADayWithoutFit(&b.sensor, type, DayWithoutFit(kind));
        ContextDockWidget& w = b.window;
        // Automatic and regression K-values have separate fields, so the three to be checked
        // follow from the type under test.
        const QList<QLineEdit*> fields = type == KValueType::Automatic
                                             ? QList<QLineEdit*>{w.m_kValuesAutomaticAValueLineEdit,
                                                                 w.m_kValuesAutomaticSMinusAValueLineEdit,
                                                                 w.m_kValuesAutomaticAverageValueLineEdit}
                                             : QList<QLineEdit*>{w.m_kValuesRegressionAValueLineEdit,
                                                                 w.m_kValuesRegressionSMinusAValueLineEdit,
                                                                 w.m_kValuesRegressionAverageValueLineEdit};
        // 1 June serves as the control: its fields must hold numbers, otherwise a page that was
        // never filled would pass the check for empty fields.
        for (const QDate& day : {QDate(2024, 6, 1), odd}) {
            b.sensor.settings.kValueDay = day;
            w.updateKValuesGui();
            // Rules out the fallback to the first listed day, which would let the wrong day's
            // fields be checked.
            QCOMPARE(w.m_kValuesDayComboBox->currentData().toDate(), day);
            QCOMPARE(w.m_kValuesTypeComboBox->currentIndex(), type);
            for (const QLineEdit* field : fields) {
                // An empty text fails to convert, while "nan" converts successfully, so the
                // ordinary day needs both the flag and the finite test.
                bool number = false;
                const double shown = field->text().toDouble(&number);
                if (day == odd)
                    QVERIFY2(field->text().isEmpty(), qPrintable(field->text()));
                else
                    QVERIFY2(number && std::isfinite(shown), qPrintable(field->text()));
            }
        }
    }
};

// The moc include has to follow the class, whose definition exists in this source file and not in
// a header.
CORVANE_TEST_MAIN(TestContextKValues)
#include "tst_contextkvalues.moc"
