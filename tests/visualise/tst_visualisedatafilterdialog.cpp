/*
 * Drives the dialog that edits a VisualizeDataFilter without ever showing it, by setting its
 * widgets directly and reading the results back. In most tests a Fixture supplies a graph and a
 * filter, the dialog is built from pointers to both, the test changes some widgets, and accept(),
 * reject() or a click on OK ends the edit. What the filter holds afterwards is then compared with
 * what the widgets showed. The dialog writes through the filter pointer, so the graph and the
 * filter are declared before it and outlive it. Slots with a _data partner run once for each row
 * of that table, with a new fixture and dialog each time.
 */
#include "TestMain.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraph.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace
{
// Three curves; the third is merged into the first.
struct Fixture {
    VisualizeGraph graph{"g"};
    VisualizeDataFilter filter;
    Fixture()
    {
        // The curves get the ids 1, 2 and 3 in the order they are added, and the tests use these
        // ids in curveIds. The list curveCheckBoxes counts from 0, so the box of curve 2 is at(1).
        graph.addCurve({"/f.csv", "A"});
        graph.addCurve({"/f.csv", "B"});
        VisualizeGraphCurve* merged = graph.addCurve({"/f.csv", "C"});
        merged->mergedWith = true;
        merged->mergedWithId = 1;
    }
};

// Asks the real button, so the tests see the outcome of the dialog's own check and need not repeat
// its conditions.
bool okEnabled(VisualizeDataFilterDialog& d)
{
    return d.m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
}
} // namespace

// The data filter dialog fills its form from a filter, enables OK only for a
// ticked visible curve and numbers, and writes every field back on OK.
class TestVisualiseDataFilterDialog : public QObject
{
    Q_OBJECT

private slots:
    void formFromStoredFilter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("removeType");
        QTest::addColumn<int>("interpolateType");
        QTest::addColumn<QString>("removeChecked");
        QTest::addColumn<bool>("removeAboveEnabled");
        QTest::addColumn<bool>("removeBelowEnabled");
        QTest::addColumn<QString>("interpolateChecked");
        QTest::addRow("sum, all") << 5 << 0 << 0 << "m_removeDataAllRadioButton" << false << false
                                  << "m_interpolateAllRadioButton";
        // Both groups number their selections alike: 0 is all, 1 is above, 2 is below. This row
        // and the next give the two groups opposite values, so a form that filled one group from
        // the other's field would fail.
        QTest::addRow("remove below") << 0 << 2 << 1 << "m_removeDataBelowRadioButton" << false << true
                                      << "m_interpolateAboveRadioButton";
        QTest::addRow("remove above") << 0 << 1 << 2 << "m_removeDataAboveRadioButton" << true << false
                                      << "m_interpolateBelowRadioButton";
        // 7 and -1 match no radio button, so both groups must fall back to all, with both remove
        // limits disabled. Type 8 is still a valid index, since the combo box and the stacked
        // pages are expected to stand on it.
        QTest::addRow("unknown selections") << 8 << 7 << -1 << "m_removeDataAllRadioButton" << false << false
                                            << "m_interpolateAllRadioButton";
    }
    void formFromStoredFilter()
    {
        QFETCH(int, type);
        QFETCH(int, removeType);
        QFETCH(int, interpolateType);
        QFETCH(QString, removeChecked);
        QFETCH(bool, removeAboveEnabled);
        QFETCH(bool, removeBelowEnabled);
        QFETCH(QString, interpolateChecked);
        Fixture f;
        f.filter.type = type;
        f.filter.removeType = removeType;
        f.filter.interpolateType = interpolateType;
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        QCOMPARE(d.windowTitle(), QString("Edit data filter"));
        QCOMPARE(d.m_filterComboBox->currentIndex(), type);
        QCOMPARE(d.m_propertiesStackedWidget->currentIndex(), type);
        // The radio buttons are looked up by object name, which lets the table name them as text.
        // Renaming one in the form breaks these rows at run time, not at compile time.
        QVERIFY(d.findChild<QRadioButton*>(removeChecked)->isChecked());
        QVERIFY(d.findChild<QRadioButton*>(interpolateChecked)->isChecked());
        QCOMPARE(d.m_removeDataAboveLineEdit->isEnabled(), removeAboveEnabled);
        QCOMPARE(d.m_removeDataBelowLineEdit->isEnabled(), removeBelowEnabled);
        // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the signal is emitted by hand to make the page follow.
        d.m_filterComboBox->setCurrentIndex(1);
        emit d.m_filterComboBox->activated(1);
        QCOMPARE(d.m_propertiesStackedWidget->currentIndex(), 1);
    }

    // The span's fields show the seconds a filter uses (a span marked on a
    // graph ends inside a minute), in the user's own order of fields.
    void spanShownToTheSecond_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addRow("C") << "C"
                           << "11 Jun 2021 12:00:37"
                           << "12 Jun 2021 23:50:05";
        QTest::addRow("en_GB") << "en_GB"
                               << "11/06/2021 12:00:37"
                               << "12/06/2021 23:50:05";
        QTest::addRow("en_US") << "en_US"
                               << "6/11/21 12:00:37 PM"
                               << "6/12/21 11:50:05 PM";
        QTest::addRow("de_DE") << "de_DE"
                               << "11.06.21 12:00:37"
                               << "12.06.21 23:50:05";
    }
    void spanShownToTheSecond()
    {
        QFETCH(QString, locale);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        // A default-constructed QLocale is a copy of the current default. It is put back as soon
        // as the dialog is built, before the comparisons, because a failing QCOMPARE returns from
        // the slot at once and would leave the row's locale to later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        f.filter.beginDateTime = QDateTime(QDate(2021, 6, 11), QTime(12, 0, 37));
        f.filter.endDateTime = QDateTime(QDate(2021, 6, 12), QTime(23, 50, 5));
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        QLocale::setDefault(before);
        QCOMPARE(d.m_beginDateTimeEdit->text(), begin);
        QCOMPARE(d.m_endDateTimeEdit->text(), end);
    }

    // On OK the filter gets the span the project keeps: each end the second
    // of the local clock the field shows, and of a time an autumn clock shows
    // twice the one the field was given, which the project keeps with the
    // time (both ends at the second 02:30 plus 400 ms stay there). Written
    // with the offset.
    void okWritesTheSpanAsKept_data()
    {
        QTest::addColumn<QDateTime>("beginField");
        QTest::addColumn<QDateTime>("endField");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        // 02:30 occurs twice on this night, so the second one is reached by counting elapsed time:
        // 01:30 at +02:00 plus 7200 s is 02:30 at +01:00. Taking 3000 s off again, as the second
        // row does, gives 01:40 at +01:00, which is the first 02:40 at +02:00. The rows need a
        // local time zone that makes this change.
        const QDateTime secondAutumn = QDateTime(QDate(2021, 10, 31), QTime(1, 30)).addSecs(7200);
        QTest::newRow("both at the second 02:30 plus 400 ms")
            << secondAutumn.addMSecs(400) << secondAutumn.addMSecs(400) << "2021-10-31T02:30:00.000+01:00"
            << "2021-10-31T02:30:00.000+01:00";
        // The first pass of the repeated hour stays there.
        QTest::newRow("from 01:50 to the first 02:40")
            << QDateTime(QDate(2021, 10, 31), QTime(1, 50)).addMSecs(300)
            << secondAutumn.addSecs(-3000).addMSecs(700) << "2021-10-31T01:50:00.000+02:00"
            << "2021-10-31T02:40:00.000+02:00";
    }
    void okWritesTheSpanAsKept()
    {
        QFETCH(QDateTime, beginField);
        QFETCH(QDateTime, endField);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        Fixture f;
        f.filter.curveIds = {1};
        f.filter.beginDateTime = beginField;
        f.filter.endDateTime = endField;
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        // A click on a disabled button does nothing, so this check keeps a blocked OK from looking
        // like a wrongly written span.
        QVERIFY(okEnabled(d));
        d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
        // Qt's ISO text of a local time carries no offset, and the two passes of 02:30 would read
        // the same. Converting to a fixed offset first adds the +01:00 or +02:00 that tells them
        // apart.
        const auto withOffset = [](const QDateTime& t) {
            return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
        };
        QCOMPARE(withOffset(f.filter.beginDateTime), begin);
        QCOMPARE(withOffset(f.filter.endDateTime), end);
    }

    void okNeedsATickedVisibleCurve()
    {
        Fixture f;
        f.filter.curveIds = {3}; // only the merged curve
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        QCOMPARE(d.curveCheckBoxes.size(), 3);
        // isHidden() tells whether the box itself was hidden. isVisible() would be false for all
        // the boxes here, because the dialog is never shown.
        QVERIFY(d.curveCheckBoxes.at(2)->isHidden());
        QVERIFY(d.curveCheckBoxes.at(2)->isChecked());
        QVERIFY(!okEnabled(d));
        d.curveCheckBoxes.at(1)->click();
        QVERIFY(okEnabled(d));
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "Clear all")
                b->click();
        QVERIFY(!okEnabled(d));
        QVERIFY(d.curveCheckBoxes.at(2)->isChecked()); // hidden boxes keep their state
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "Select all")
                b->click();
        QVERIFY(okEnabled(d));
        d.accept();
        // Curve 3 is written along with the visible ones: a hidden box cannot enable OK, but its
        // tick still counts when the ids are collected.
        QCOMPARE(f.filter.curveIds, (QList<int>{1, 2, 3}));
    }

    void graphOfMergedCurvesOnlyNeverEnablesOk()
    {
        VisualizeGraph graph("g");
        VisualizeGraphCurve* c = graph.addCurve({"/f.csv", "A"});
        // The graph's only curve is merged, so Select all finds no visible box that could enable
        // OK.
        c->mergedWith = true;
        VisualizeDataFilter filter;
        VisualizeDataFilterDialog d(nullptr, &graph, &filter);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "Select all")
                b->click();
        QVERIFY(!okEnabled(d));
    }

    void okWritesEveryField()
    {
        Fixture f;
        f.filter.curveIds = {1};
        f.filter.type = VisualizeDataFilterType::Sum;
        // The field shows six significant digits and OK reads the field back, so 1.2345678 becomes
        // 1.23457 even though nobody edits it.
        f.filter.linearTransformMultiplier = 1.2345678;
        f.filter.sumTimeWindowSize = 0;         // below the spin box: stored as 1
        f.filter.averageTimeWindowSize = 20000; // above: stored as 9999
        f.filter.endDateTime = QDateTime(QDate(2024, 6, 2), QTime(11, 0));
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        QCOMPARE(d.m_linearTransformMultiplierLineEdit->text(), QString("1.23457"));
        QCOMPARE(d.m_sumTimeWindowSizeSpinBox->value(), 1);
        // The test gives the filter no begin, so the field shows a default of its own. That value
        // is read before accept() because OK is expected to store it.
        const QDateTime editorDefault = d.m_beginDateTimeEdit->dateTime();
        d.m_filterComboBox->setCurrentIndex(1);
        d.m_interpolateBelowRadioButton->click();
        d.m_interpolateBelowLineEdit->setText("-2.5");
        d.m_movingAverageTimeWindowSizeLineEdit->setText("1.5");
        d.m_integrateAllowNegativeValuesCheckBox->setChecked(true);
        d.accept();
        QCOMPARE(f.filter.type, 1);
        QCOMPARE(f.filter.linearTransformMultiplier, 1.23457);
        QCOMPARE(f.filter.sumTimeWindowSize, 1);
        QCOMPARE(f.filter.averageTimeWindowSize, 9999);
        QCOMPARE(f.filter.interpolateType, int(ValueSelection::BelowOrEqual));
        QCOMPARE(f.filter.interpolateBelowValue, -2.5);
        QCOMPARE(f.filter.movingAverageTimeWindowSize, 1.5);
        QVERIFY(f.filter.integrateAllowNegativeValues);
        QCOMPARE(f.filter.beginDateTime, editorDefault);
        QCOMPARE(f.filter.endDateTime, QDateTime(QDate(2024, 6, 2), QTime(11, 0)));
        QCOMPARE(f.filter.curveIds, QList<int>{1});
    }

    // The moving average's description tells the window the filter averages
    // over: centred on each sample. A spike at 02:00 under a window of 2 hours
    // reaches 01:00 and 03:00, and neither 00:00 nor 04:00.
    void movingAverageDescribedAsComputed()
    {
        Fixture f;
        f.filter.curveIds = {1};
        f.filter.type = VisualizeDataFilterType::MovingAverage;
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        d.m_movingAverageTimeWindowSizeLineEdit->setText("2");
        d.m_movingAverageTimeWindowUnitComboBox->setCurrentIndex(WindowUnit::Hour);
        // The label holds rich text. Passing it through a QTextDocument leaves only the words a
        // user reads, so markup between them cannot break the search.
        QTextDocument shown;
        shown.setHtml(d.findChild<QLabel*>("movingAveragePageDescription")->text());
        QVERIFY2(shown.toPlainText().contains("centred on each data point") &&
                     shown.toPlainText().contains("a time window of 2 hours") &&
                     shown.toPlainText().contains("from 1 hour before to 1 hour after it"),
                 qPrintable(shown.toPlainText()));
        // Puts the 2 hours into the filter so that apply() below runs with the described window.
        // OK also stores the times the span fields show, which is why both ends are cleared next.
        d.accept();
        // The span over the whole series.
        f.filter.beginDateTime = f.filter.endDateTime = QDateTime();
        QVector<QDateTime> times;
        QVector<double> seconds;
        for (int h = 0; h < 5; ++h) {
            times << QDateTime(QDate(2024, 6, 2), QTime(h, 0), Qt::UTC);
            seconds << h * 3600.0;
        }
        QVector<double> values{0, 0, 6, 0, 0};
        f.filter.apply(&times, &seconds, &values, TimeLineClock());
        // The windows at 01:00, 02:00 and 03:00 each hold three samples with the 6 among them, and
        // 6 / 3 = 2. A window reaching only backwards would give 0, 0, 2, 2, 2 instead.
        QCOMPARE(values, (QVector<double>{0, 2, 2, 2, 0}));
    }

    // Text that is no finite number never reaches the filter as 0: OK waits.
    void numberFieldsMustHoldNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addRow("letters") << "m_linearTransformOffsetLineEdit"
                                 << "abc" << false;
        QTest::addRow("decimal comma") << "m_removeDataAboveLineEdit"
                                       << "1,5" << false;
        QTest::addRow("empty window") << "m_movingAverageTimeWindowSizeLineEdit"
                                      << "" << false;
        QTest::addRow("infinity") << "m_interpolateAboveLineEdit"
                                  << "inf" << false;
        QTest::addRow("exponent") << "m_linearTransformMultiplierLineEdit"
                                  << "1e-3" << true;
    }
    // Neither the filter type nor a radio button is changed for a row, so a bad text blocks OK
    // without its page or selection being chosen first.
    void numberFieldsMustHoldNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        Fixture f;
        f.filter.curveIds = {1};
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        // OK must be enabled before the edit, so that a later false can only come from the text.
        QVERIFY(okEnabled(d));
        d.findChild<QLineEdit*>(field)->setText(text);
        QCOMPARE(okEnabled(d), ok);
    }

    void cancelLeavesTheFilter()
    {
        Fixture f;
        f.filter.curveIds = {1};
        VisualizeDataFilterDialog d(nullptr, &f.graph, &f.filter);
        // The type and the ticks change only in the widgets. After reject() the filter must still
        // hold its initial type 0 and curve 1 alone.
        d.m_filterComboBox->setCurrentIndex(7);
        d.curveCheckBoxes.at(1)->click();
        d.reject();
        QCOMPARE(f.filter.type, 0);
        QCOMPARE(f.filter.curveIds, QList<int>{1});
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included below, after the class.
CORVANE_TEST_MAIN(TestVisualiseDataFilterDialog)
#include "tst_visualisedatafilterdialog.moc"
