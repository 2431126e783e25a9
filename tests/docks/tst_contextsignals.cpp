/*
 * Builds a sensor with known filters and a context window over it, works the page's buttons and
 * list rows, and compares the stored filters, the list texts and the exact order of the signals
 * sent. Bound makes a fresh sensor and window for each test, or for each data row where a test has
 * a _data slot, so filters changed in one run do not reach the next. A SignalRecorder is created
 * after that setup, so it holds just the signals of the steps that follow it. Handlers for the
 * modal dialog are registered before the click that opens it, because the click returns after the
 * dialog has closed.
 */
#include "ContextDockWidget.h"
#include "DataFilterDialog.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "ModalDriver.h"
#include "Preferences.h"
#include "SensorFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace
{
// Filter spans lie on one fixed day, so an hour is enough to name a time: at(10) to at(12) is two
// hours.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 6, 1), QTime(hour, minute));
}

// "Kind (begin - end)" in the system's short formats.
QString text(const QString& kind, const QDateTime& begin, const QDateTime& end)
{
    // The expected text is built with the locale of the machine running the test, so no date
    // format is hard-coded and the comparisons hold under other regional settings.
    const QLocale system = QLocale::system();
    const auto when = [&](const QDateTime& t) {
        // Date and time are formatted apart and joined by one space. Formatting the QDateTime in
        // one call could put a different separator between them in some locales.
        return system.toString(t.date(), QLocale::ShortFormat) + " " +
               system.toString(t.time(), QLocale::ShortFormat);
    };
    return kind + " (" + when(begin) + " - " + when(end) + ")";
}

// Collects the row texts from top to bottom, so comparing the result checks the order of the
// filters as well as their wording.
QStringList texts(QListWidget* list)
{
    QStringList found;
    for (int i = 0; i < list->count(); ++i)
        found << list->item(i)->text();
    return found;
}

// The dialog's position box of a label on the time-interpolate page.
QCheckBox* timeInterpolateBox(DataFilterDialog* dialog, const QString& label)
{
    // A label alone may not be unique in the dialog, so the box must also share its parent with
    // the "all positions" box of this page. Without a match the result is null, and the callers
    // use it at once, so they must pass a label the sensor kind really has.
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == label &&
            box->parentWidget() == dialog->m_timeInterpolatePositionsAllCheckBox->parentWidget())
            return box;
    return nullptr;
}
} // namespace

// The Context window's Signals page: the signal set shown, the filter list
// with its texts and tool tips, the span a click shades, and modifying,
// removing and reordering filters with the twin rules.
class TestContextSignals : public QObject
{
    Q_OBJECT

    Visualize visualize;
    // These two stand for "no sensor" when a window is constructed. They are shared by all tests
    // of the class, unlike the sensor in Bound, which lives as long as one test.
    Settings blank;
    DataContainer blankData;

    // A sensor with filters A (remove all, twinned), B (time interpolate)
    // in its first list and the twin of A plus C (linear) in the other.
    struct Bound {
        Bound(Visualize* visualize, Settings* blank, DataContainer* blankData, int kind,
              bool symmetric = true)
            : sensor(kind, 3), window(nullptr, visualize, blank, blankData)
        {
            // The filters go straight into the sensor's settings before the window sees them, so
            // that setSettingsAndData() below already fills the list from them. The lists hold raw
            // pointers to objects made with new.
            Settings& s = sensor.settings;
            s.symmetric = symmetric;
            s.dataFilters << new DataFilterRemoveData(at(10), at(11), DataFilterRemoveData::All);
            auto* time =
                new DataFilterTimeInterpolate(at(12), at(13), DataFilterTimeInterpolate::AboveOrEqual);
            // The threshold is stored as 2.5 whatever unit is displayed; toolTipOnHover() relies
            // on this number when it expects a converted value.
            time->aboveValue = 2.5;
            time->setPositionIndices({0});
            s.dataFilters << time;
            // Just these two kinds get a second list. For the others it stays empty, which is why
            // removing_data() expects 0 filters there for Dynagage and TDP.
            if (kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures) {
                // The twin is a separate object with the same type, mode and span as the first
                // filter of the other list. The tests expect a change to one to reach the other,
                // so these values must stay equal to those given above.
                s.dataFiltersAsymmetric
                    << new DataFilterRemoveData(at(10), at(11), DataFilterRemoveData::All);
                s.dataFiltersAsymmetric << new DataFilterLinearTransform(at(14), at(15));
            }
            // The window works on the fixture's own settings and data through these pointers, so
            // the tests can read the effect of a button directly from the sensor.
            window.setSettingsAndData(&s, &sensor.data);
        }
        QListWidget* list() { return window.m_signalsDataFiltersListWidget; }
        // Emits the signal without a mouse event, so the current row does not move by itself.
        // Tests that need the clicked row to be current call setCurrentRow() first.
        void click(int row) { emit list()->itemClicked(list()->item(row)); }
        // The sensor is declared before the window, so it is constructed first and destroyed last.
        // The window keeps pointers into it, and swapping the two members would leave them
        // dangling during destruction.
        SensorFixture sensor;
        ContextDockWidget window;
    };

private slots:
    // A filter's text, its span of dates and times, shows whole in the list
    // of a window as narrow as the Context window at a first start: a long
    // text wraps onto more lines, none runs past the list's edge.
    void filterTextsShowWhole()
    {
        Bound b(&visualize, &blank, &blankData, SensorKind::Hfd);
        ContextDockWidget& w = b.window;
        w.switchContext(1);
        QCOMPARE(w.m_stackedWidget->currentWidget()->objectName(), QString("rawSignals"));
        w.updateSignalsGui();
        w.resize(345, 500);
        w.show();
        // Item rectangles and the viewport width are final once the window has been laid out and
        // shown, so the measuring below has to wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QListWidget* list = b.list();
        QCOMPARE(list->count(), 2);
        const QFontMetrics metrics(list->font());
        const int room = list->viewport()->width();
        // Makes sure the test means something: on one line the text must be wider than the
        // viewport, otherwise the checks below would pass without any wrapping.
        QVERIFY(metrics.horizontalAdvance(list->item(0)->text()) > room);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            // QRect::right() is the last pixel inside the rectangle, hence the strict comparison.
            // With a viewport 300 wide, an item from 0 with width 300 has right() 299 and still
            // fits.
            const QRect shown = list->visualItemRect(item);
            QVERIFY2(shown.left() >= 0 && shown.right() < room, qPrintable(item->text()));
            // The height of 1000 leaves room for many lines, so the width alone decides where the
            // text wraps. The result is the size the wrapped text needs, and the item must be at
            // least that wide and high.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, shown.width(), 1000), Qt::TextWordWrap, item->text());
            QVERIFY2(needed.width() <= shown.width() && needed.height() <= shown.height(),
                     qPrintable(item->text()));
        }
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void refreshPerKind_data()
    {
        // Kinds are written as plain numbers, matched by the row names: 0 HFD, 1 velocities, 2 raw
        // temperatures, 3 Dynagage and 4 TDP.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("symmetric");
        QTest::addColumn<QStringList>("buttons"); // texts; empty when the row is hidden
        QTest::addColumn<int>("filters");
        QTest::newRow("HFD symmetric") << 0 << true << QStringList{"Symmetric", "Asymmetric"} << 2;
        QTest::newRow("HFD asymmetric") << 0 << false << QStringList{"Symmetric", "Asymmetric"} << 2;
        QTest::newRow("raw temperatures upstream")
            << 2 << false << QStringList{"Downstream", "Upstream"} << 2;
        QTest::newRow("velocities") << 1 << true << QStringList{} << 2;
        // The stored flag says asymmetric, but this kind has no buttons to choose a set, so the
        // page must still show the first list.
        QTest::newRow("velocities, stored asymmetric") << 1 << false << QStringList{} << 2;
        QTest::newRow("Dynagage") << 3 << true << QStringList{} << 2;
        QTest::newRow("TDP") << 4 << true << QStringList{} << 2;
    }
    void refreshPerKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, symmetric);
        QFETCH(QStringList, buttons);
        QFETCH(int, filters);
        Bound b(&visualize, &blank, &blankData, kind, symmetric);
        ContextDockWidget& w = b.window;
        // The window is not shown in this test, so isVisible() would be false for its children in
        // any case. isHidden() tells whether the row itself was hidden.
        QCOMPARE(!w.m_signalsButtonWidget->isHidden(), !buttons.isEmpty());
        // The layout keeps a top margin of 12 when the button row is hidden and drops it to 0 when
        // the row is there.
        QCOMPARE(w.rawSignals->layout()->contentsMargins().top(), buttons.isEmpty() ? 12 : 0);
        if (!buttons.isEmpty()) {
            QCOMPARE(w.m_signalsSymmetricPushButton->text(), buttons.at(0));
            QCOMPARE(w.m_signalsAsymmetricPushButton->text(), buttons.at(1));
            QCOMPARE(w.m_signalsSymmetricPushButton->toolTip(),
                     "Show the " + buttons.at(0).toLower() + " signals");
            QCOMPARE(w.m_signalsSymmetricPushButton->isChecked(), symmetric);
            QCOMPARE(w.m_signalsAsymmetricPushButton->isChecked(), !symmetric);
        }
        // The second list is expected just when the buttons exist and the flag is false.
        // Velocities stored as asymmetric have no buttons, so this gives false and the first list
        // is expected.
        const bool other = !buttons.isEmpty() && !symmetric;
        QCOMPARE(texts(b.list()), (other ? QStringList{text("Remove data", at(10), at(11)),
                                                       text("Linear transform", at(14), at(15))}
                                         : QStringList{text("Remove data", at(10), at(11)),
                                                       text("Time interpolate", at(12), at(13))}));
        QCOMPARE(b.list()->count(), filters);
        QCOMPARE(b.list()->currentRow(), 0);
        QVERIFY(w.m_signalsDataFiltersMoveDownPushButton->isEnabled());

        // A stored row past the list leaves no current row; an empty list disables the buttons.
        (other ? b.sensor.settings.currentDataFilterAsymmetricRow : b.sensor.settings.currentDataFilterRow) =
            5;
        w.updateSignalsGui();
        QCOMPARE(b.list()->currentRow(), -1);
        // A reference, so that clearing it empties the sensor's own list and not a copy.
        QList<DataFilter*>& list =
            other ? b.sensor.settings.dataFiltersAsymmetric : b.sensor.settings.dataFilters;
        // Deletes the filters and then drops the pointers, both before the refresh, which would
        // otherwise read freed objects.
        qDeleteAll(list);
        list.clear();
        w.updateSignalsGui();
        for (QPushButton* button :
             {w.m_signalsDataFiltersModifyPushButton, w.m_signalsDataFiltersRemovePushButton,
              w.m_signalsDataFiltersMoveUpPushButton, w.m_signalsDataFiltersMoveDownPushButton})
            QVERIFY(!button->isEnabled());
    }

    void choosingTheSignalSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refresh");
        // The same click asks for a different refresh signal depending on the kind, so the
        // expected name comes from the data row.
        QTest::newRow("HFD") << 0 << "updateSignalsGuiRequired";
        QTest::newRow("raw temperatures") << 2 << "updateSignalsHrmTemperaturesGuiRequired";
    }
    void choosingTheSignalSet()
    {
        QFETCH(int, kind);
        QFETCH(QString, refresh);
        Bound b(&visualize, &blank, &blankData, kind);
        SignalRecorder recorder(&b.window);
        b.window.m_signalsAsymmetricPushButton->click();
        QVERIFY(!b.sensor.settings.symmetric);
        // "Linear transform" is 16 characters long, so left(16) cuts off the span, and the check
        // shows that the list now comes from the second set.
        QCOMPARE(texts(b.list()).last().left(16), QString("Linear transform"));
        // The shown set is stored with the sensor: the project is modified.
        QCOMPARE(recorder.names, (QStringList{"signalsDataFilterHideRegion", refresh, "saveRequired"}));
        recorder.names.clear();
        // Clicking the button of the set already shown hides the region and refreshes again, but
        // sends no saveRequired because the stored flag did not change.
        b.window.m_signalsAsymmetricPushButton->click();
        QCOMPARE(recorder.names, (QStringList{"signalsDataFilterHideRegion", refresh}));
        b.window.m_signalsSymmetricPushButton->click();
        QVERIFY(b.sensor.settings.symmetric);
    }

    void clickingShowsAndHidesTheSpan()
    {
        Bound b(&visualize, &blank, &blankData, SensorKind::Hfd);
        SignalRecorder recorder(&b.window);
        // The clicks go to rows 1, 1 and 0. The first shows a span, the second on the same row
        // hides it, and the third shows the span of another row, which gives show, hide, show. A
        // click also stores its row in the settings.
        b.list()->setCurrentRow(1);
        b.click(1);
        QCOMPARE(b.sensor.settings.currentDataFilterRow, 1);
        b.click(1);
        b.list()->setCurrentRow(0);
        b.click(0);
        QCOMPARE(b.sensor.settings.currentDataFilterRow, 0);
        QCOMPARE(recorder.names, (QStringList{"signalsDataFilterShowRegion", "signalsDataFilterHideRegion",
                                              "signalsDataFilterShowRegion"}));
        // A refreshed list forgets the shown item: the next click shows again.
        b.window.updateSignalsGui();
        recorder.names.clear();
        b.click(0);
        QCOMPARE(recorder.names, QStringList{"signalsDataFilterShowRegion"});
    }

    void toolTipOnHover()
    {
        // The unit is a global preference. It is put back right after the hover and before the
        // comparison, because a failing QCOMPARE leaves the method and would pass the changed unit
        // on to later tests.
        Preferences::instance()->currentVelocityUnit = "cm.day^-1";
        Bound b(&visualize, &blank, &blankData, SensorKind::HrmVelocities);
        emit b.list()->itemEntered(b.list()->item(1));
        Preferences::instance()->currentVelocityUnit = "cm.h^-1";
        // The stored 2.5 is per hour and the preferred unit is per day, so the tip shows 2.5 * 24
        // = 60.
        QCOMPARE(b.list()->item(1)->toolTip(),
                 "Interpolating all values above or equal to 60 \non positions: " +
                     b.sensor.data.positionsStringList().first());
        // Row 0 was not hovered, and entering row 1 sets the tip of that item alone.
        QVERIFY(b.list()->item(0)->toolTip().isEmpty());
    }

    void modifying_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("emitted");
        // The order matters: the list is refreshed first, the old region is hidden before the new
        // span is shown, and saving is asked for last. Dynagage puts one more signal in front.
        const QStringList tail{"updateSignalsGuiRequiredNoZoomOut", "signalsDataFilterHideRegion",
                               "signalsDataFilterShowRegion",       "updateVisualizeQuickViewRequired",
                               "updateVisualizeRequired",           "saveRequired"};
        QTest::newRow("HFD") << 0 << tail;
        QTest::newRow("raw temperatures") << 2 << tail;
        QTest::newRow("Dynagage") << 3 << QStringList{"updateCalculationsGuiRequired"} + tail;
        QTest::newRow("TDP") << 4 << tail;
    }
    // A new span for a remove-all filter: its twin follows, the period is extracted again.
    void modifying()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, emitted);
        Bound b(&visualize, &blank, &blankData, kind);
        // Counted before the change, as the base for the difference checked below.
        const int all = b.sensor.samples();
        SignalRecorder recorder(&b.window);
        bool removingAll = false;
        // The click below blocks until the dialog closes, so the handler must be in place
        // beforehand. It stores the radio button's state instead of checking it, because a failing
        // QVERIFY inside the lambda would leave the lambda and not the test.
        onModal<DataFilterDialog>([&removingAll](DataFilterDialog* dialog) {
            removingAll = dialog->m_removeDataAllRadioButton->isChecked();
            dialog->m_endDateTimeEdit->setDateTime(at(12));
            dialog->accept();
        });
        b.window.m_signalsDataFiltersModifyPushButton->click();
        QVERIFY(removingAll);
        QCOMPARE(recorder.names, emitted);
        Settings& s = b.sensor.settings;
        QCOMPARE(s.dataFilters.first()->endDateTime, at(12));
        // Kinds 0 and 2 are those for which Bound fills the second list; for the others first()
        // would be called on an empty list.
        if (kind == 0 || kind == 2)
            QCOMPARE(s.dataFiltersAsymmetric.first()->endDateTime, at(12));
        QVERIFY(b.sensor.data.recalculationRequired);
        // 10:00 to 12:00 removed (13 samples); the interpolation keeps its samples.
        QCOMPARE(b.sensor.samples(), all - 13);
        // For TDP the derived series must shrink with the samples, or the two would no longer line
        // up by index.
        if (kind == SensorKind::Tdp)
            QCOMPARE(b.sensor.data.tdpDeltaTMax.first().size(), all - 13);
        QCOMPARE(texts(b.list()).first(), text("Remove data", at(10), at(12)));
    }

    // Channel "Ah" (stored 0) shows ticked; cancelling leaves it, "Vin" stores 3.
    void modifyingDynagageChannels()
    {
        Bound b(&visualize, &blank, &blankData, SensorKind::Dynagage);
        // Bound puts the time interpolation at index 1, which makes the cast valid. The pointer is
        // read again after the dialog was accepted, so the test counts on the filter being edited
        // in place and not replaced.
        auto* filter = static_cast<DataFilterTimeInterpolate*>(b.sensor.settings.dataFilters.at(1));
        b.list()->setCurrentRow(1);
        bool ahTicked = false;
        onModal<DataFilterDialog>([&](DataFilterDialog* dialog) {
            ahTicked = timeInterpolateBox(dialog, "Ah")->isChecked() &&
                       !timeInterpolateBox(dialog, "Vin")->isChecked();
            // Ticks a box before rejecting, so that there is a change to throw away; the stored
            // list must still be {0} afterwards.
            timeInterpolateBox(dialog, "Vin")->click();
            dialog->reject();
        });
        SignalRecorder recorder(&b.window);
        b.window.m_signalsDataFiltersModifyPushButton->click();
        QVERIFY(ahTicked);
        QCOMPARE(filter->positionIndices, QList<int>{0});
        QVERIFY(recorder.names.isEmpty());
        onModal<DataFilterDialog>([&](DataFilterDialog* dialog) {
            // The dialog opens again from the stored {0}, so these clicks untick "Ah" and tick
            // "Vin", leaving {3}. Had the cancelled tick survived, the second click would have
            // removed it.
            timeInterpolateBox(dialog, "Ah")->click();
            timeInterpolateBox(dialog, "Vin")->click();
            dialog->m_timeInterpolateAllRadioButton->click();
            dialog->accept();
        });
        b.window.m_signalsDataFiltersModifyPushButton->click();
        QCOMPARE(filter->positionIndices, QList<int>{3});
        emit b.list()->itemEntered(b.list()->item(1));
        QVERIFY(b.list()->item(1)->toolTip().endsWith("on positions: Vin"));
    }

    void removing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("otherAfter");
        QTest::addColumn<int>("storedRow");
        QTest::addColumn<QStringList>("emitted");
        const QStringList head{"updateSignalsGuiRequiredNoZoomOut"};
        // Here the region is hidden after saveRequired, unlike in modifying_data(), and the extra
        // Dynagage signal comes second instead of first.
        const QStringList tail{"updateVisualizeQuickViewRequired", "updateVisualizeRequired", "saveRequired",
                               "signalsDataFilterHideRegion"};
        // The numbers are kind, row, size of the second list afterwards and stored row. Removing
        // the twinned filter takes the second list from 2 to 1, while removing the interpolation
        // leaves it at 2.
        QTest::newRow("HFD remove all with its twin") << 0 << 0 << 1 << 0 << head + tail;
        QTest::newRow("HFD interpolation alone") << 0 << 1 << 2 << 0 << head + tail;
        QTest::newRow("raw temperatures twin") << 2 << 0 << 1 << 0 << head + tail;
        QTest::newRow("Dynagage") << 3 << 1 << 0 << 0
                                  << head + QStringList{"updateCalculationsGuiRequired"} + tail;
        QTest::newRow("TDP") << 4 << 0 << 0 << 0 << head + tail;
    }
    void removing()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, otherAfter);
        QFETCH(int, storedRow);
        QFETCH(QStringList, emitted);
        Bound b(&visualize, &blank, &blankData, kind);
        b.list()->setCurrentRow(row);
        // The click stores the row and shows its span. It comes before the recorder, so the show
        // signal is not part of the expected names.
        b.click(row);
        SignalRecorder recorder(&b.window);
        b.window.m_signalsDataFiltersRemovePushButton->click();
        QCOMPARE(recorder.names, emitted);
        QCOMPARE(b.sensor.settings.dataFilters.size(), 1);
        QCOMPARE(b.sensor.settings.dataFiltersAsymmetric.size(), otherAfter);
        // Removing row 1 of two leaves one filter, so the stored row has to come back to 0 to stay
        // within the list.
        QCOMPARE(b.sensor.settings.currentDataFilterRow, storedRow);
        QCOMPARE(b.list()->count(), 1);
        // Removing the last one leaves an empty list and the buttons off;
        // clicking the former item's place shows nothing stale.
        b.list()->setCurrentRow(0);
        b.window.m_signalsDataFiltersRemovePushButton->click();
        QCOMPARE(b.list()->count(), 0);
        QVERIFY(!b.window.m_signalsDataFiltersRemovePushButton->isEnabled());
        QCOMPARE(b.sensor.settings.currentDataFilterRow, 0);
    }

    void reordering_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("emitted");
        const QStringList tail{"updateSignalsGuiRequiredNoZoomOut", "updateVisualizeQuickViewRequired",
                               "updateVisualizeRequired", "saveRequired"};
        QTest::newRow("HFD") << 0 << tail;
        QTest::newRow("Dynagage") << 3 << QStringList{"updateCalculationsGuiRequired"} + tail;
    }
    void reordering()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, emitted);
        Bound b(&visualize, &blank, &blankData, kind);
        // Filters are compared by address, which shows that the same object changed places.
        DataFilter* second = b.sensor.settings.dataFilters.at(1);
        b.list()->setCurrentRow(1);
        SignalRecorder recorder(&b.window);
        b.window.m_signalsDataFiltersMoveUpPushButton->click();
        QCOMPARE(recorder.names, emitted);
        QCOMPARE(b.sensor.settings.dataFilters.first(), second);
        QCOMPARE(b.list()->currentRow(), 0);
        // The first one up again: the order stays, the steps run.
        recorder.names.clear();
        b.window.m_signalsDataFiltersMoveUpPushButton->click();
        QCOMPARE(recorder.names, emitted);
        QCOMPARE(b.sensor.settings.dataFilters.first(), second);
        // From row 0 the filter goes back down to row 1, restoring the first order, and the
        // current row follows it in both directions.
        b.window.m_signalsDataFiltersMoveDownPushButton->click();
        QCOMPARE(b.sensor.settings.dataFilters.last(), second);
        QCOMPARE(b.list()->currentRow(), 1);
    }

    // Without a current row the buttons do nothing; clear() writes and emits nothing.
    void noCurrentRowAndClear()
    {
        Bound b(&visualize, &blank, &blankData, SensorKind::Hfd);
        b.list()->setCurrentRow(-1);
        SignalRecorder recorder(&b.window);
        for (QPushButton* button :
             {b.window.m_signalsDataFiltersModifyPushButton, b.window.m_signalsDataFiltersRemovePushButton,
              b.window.m_signalsDataFiltersMoveUpPushButton, b.window.m_signalsDataFiltersMoveDownPushButton})
            button->click();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(b.sensor.settings.dataFilters.size(), 2);
        // Switches to the second set, so that clear() has a button state to reset. The button must
        // return to symmetric while the sensor's own flag stays false.
        b.sensor.settings.symmetric = false;
        b.window.updateSignalsGui();
        b.window.clear();
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(b.list()->count(), 0);
        QVERIFY(b.window.m_signalsSymmetricPushButton->isChecked());
        QVERIFY(!b.sensor.settings.symmetric);
        QVERIFY(!b.window.m_signalsDataFiltersModifyPushButton->isEnabled());
    }
};

// Qt Test finds the private slots through the class's meta-object. As the class is declared in a
// source file, the moc output has to be included after it.
CORVANE_TEST_MAIN(TestContextSignals)
#include "tst_contextsignals.moc"
