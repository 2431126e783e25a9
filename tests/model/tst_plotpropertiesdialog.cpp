/*
 * Qt Test cases for a dialog that edits graph settings. Most of them fill a PlotProperties, open
 * the dialog on it with a list of days and a multiplier for the Y limits, act on the widgets and
 * press OK. The checks then read the widgets, the object or both, because edits reach the object
 * on OK while cancel leaves it as it was. Expected date texts come from the system locale, so the
 * same tests hold under different locales. Where a dialog is given a PlotProperties, that object
 * is declared first and so outlives the dialog.
 */
#include "PlotProperties.h"
#include "PlotPropertiesDialog.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace
{

// Searches the dialog's whole tree of children by type and object name. qFatal ends the program
// when nothing matches, so callers use the result without a null check.
template <class T> T* child(QObject& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Index i holds day i + 1, which the tests rely on when they pick entries by number: index 1 is 2
// May and index 9 is 10 May.
QList<QDate> mayDays()
{
    QList<QDate> days;
    for (int d = 1; d <= 10; ++d)
        days << QDate(2021, 5, d);
    return days;
}

// The format is looked up at run time, so dates are compared with this text and not with a
// literal. It may show two digits of the year, and then the text alone does not tell the century.
QString shortDate(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::system().dateFormat(QLocale::ShortFormat));
}

// Goes through the button box's standard Ok role, so the lookup does not depend on the button's
// label or its translation.
QPushButton* okButton(QDialog& d)
{
    return child<QDialogButtonBox>(d, "m_buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

// Each private slot runs as a test function, and a slot ending in _data fills the rows for the
// function it is named after. The class has no fields, so the tests pass nothing to each other
// through it.
class TestPlotPropertiesDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheProperties()
    {
        PlotProperties p;
        p.titleFontSize = 14;
        p.lineStyle = LineStyle::DotsAndLines;
        p.enableGrid = false;
        p.xAxisShowDOY = true;
        // The X axis gets manual limits and the Y axis automatic ones, so one dialog shows both
        // states: enabled date lists and a disabled number field.
        p.xAxisAutoscale = false;
        p.xAxisMinimum = QDate(2021, 5, 3);
        p.yAxisAutoscale = true;
        p.yAxisTitleFontSize = 9;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        QCOMPARE(child<QSpinBox>(d, "m_titleFontSizeSpinBox")->value(), 14);
        // The form's widgets are the dialog's own members.
        QCOMPARE(d.m_titleFontSizeSpinBox, child<QSpinBox>(d, "m_titleFontSizeSpinBox"));
        QCOMPARE(d.m_buttonBox, child<QDialogButtonBox>(d, "m_buttonBox"));
        QVERIFY(child<QRadioButton>(d, "m_lineStyleDotsLinesRadioButton")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "m_enableGridCheckBox")->isChecked());
        QVERIFY(child<QCheckBox>(d, "m_xAxisShowDOYCheckBox")->isChecked());
        QCOMPARE(child<QComboBox>(d, "m_xAxisMinimumComboBox")->currentText(), shortDate(QDate(2021, 5, 3)));
        // No maximum was stored, so the list shows the last of the given days.
        QCOMPARE(child<QComboBox>(d, "m_xAxisMaximumComboBox")->currentText(), shortDate(QDate(2021, 5, 10)));
        QVERIFY(child<QComboBox>(d, "m_xAxisMinimumComboBox")->isEnabled());
        QVERIFY(!child<QLineEdit>(d, "m_yAxisMinimumLineEdit")->isEnabled());
        QCOMPARE(child<QSpinBox>(d, "m_yAxisTitleFontSizeSpinBox")->value(), 9);
        QCOMPARE(child<QSpinBox>(d, "m_yAxisTitleFontSizeSpinBox")->minimum(), 1);
        QCOMPARE(d.windowTitle(), QString("Graph properties"));
    }

    // A chosen limit that would cross the other one is moved back to it. With the minimum at 5
    // May, choosing 2 May as maximum gives 5 May. Choosing 10 May as minimum then gives 5 May too,
    // because the maximum now stands there.
    void maximumBeforeMinimumFallsBack()
    {
        PlotProperties p;
        p.xAxisAutoscale = false;
        p.xAxisMinimum = QDate(2021, 5, 5);
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        auto* maximum = child<QComboBox>(d, "m_xAxisMaximumComboBox");
        maximum->setCurrentIndex(1);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the test emits it to set off the correction.
        emit maximum->activated(1);
        QCOMPARE(maximum->currentText(), shortDate(QDate(2021, 5, 5)));
        auto* minimum = child<QComboBox>(d, "m_xAxisMinimumComboBox");
        minimum->setCurrentIndex(9);
        emit minimum->activated(9);
        QCOMPARE(minimum->currentText(), shortDate(QDate(2021, 5, 5)));
        // Cancel keeps the object as it was, corrections included.
        d.reject();
        QCOMPARE(p.xAxisMaximum, QDate());
        QCOMPARE(p.xAxisMinimum, QDate(2021, 5, 5));
    }

    // The dialog shows a stored limit times the multiplier: 100 * 0.24 gives 24, and 100 / 3600
    // gives 0.0277778. The texts pin the format to six significant digits, with an exponent for
    // very small numbers.
    void unitConversionRoundTrip_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("shown");
        QTest::newRow("m.day^-1") << 0.24 << "24";
        QTest::newRow("cm.s^-1") << 1.0 / 3600.0 << "0.0277778";
        QTest::newRow("kg.s^-1") << 1.0 / 3600000.0 << "2.77778e-05";
    }
    void unitConversionRoundTrip()
    {
        QFETCH(double, multiplier);
        QFETCH(QString, shown);
        PlotProperties p;
        p.yAxisMaximum = 100;
        p.yAxisMinimum = -12.5;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), multiplier);
        QCOMPARE(child<QLineEdit>(d, "m_yAxisMaximumLineEdit")->text(), shown);
        okButton(d)->click();
        // Rounding to six significant digits moves a value by at most half a unit in the last
        // digit, a relative 5e-6 at worst, so the limits are compared with that tolerance.
        QVERIFY(qAbs(p.yAxisMaximum - 100) <= 100 * 5e-6);
        QVERIFY(qAbs(p.yAxisMinimum + 12.5) <= 12.5 * 5e-6);
    }

    // The test uses a multiplier of 0.5, so a written limit is twice the typed number: -5 becomes
    // -10 and 1e2 becomes 200. Where ok is false, the test returns before it reads the two written
    // values.
    void okButtonAndWrittenLimits_data()
    {
        QTest::addColumn<bool>("autoscale");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("writtenMinimum");
        QTest::addColumn<double>("writtenMaximum");
        QTest::newRow("numbers") << false << "-5"
                                 << "1e2" << true << -10.0 << 200.0;
        QTest::newRow("not a number") << false << "abc"
                                      << "3" << false << 0.0 << 0.0;
        QTest::newRow("empty") << false << "1"
                               << "" << false << 0.0 << 0.0;
        QTest::newRow("infinite") << false << "inf"
                                  << "3" << false << 0.0 << 0.0;
        QTest::newRow("minimum above maximum is allowed") << false << "9"
                                                          << "3" << true << 18.0 << 6.0;
        QTest::newRow("autoscale writes the numbers") << true << "2"
                                                      << "4" << true << 4.0 << 8.0;
        // The text "x" has no value to convert, so the minimum keeps the 1 the object started
        // with, while "4" still becomes 8.
        QTest::newRow("autoscale keeps a limit that is not a number") << true << "x"
                                                                      << "4" << true << 1.0 << 8.0;
    }
    void okButtonAndWrittenLimits()
    {
        QFETCH(bool, autoscale);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, ok);
        QFETCH(double, writtenMinimum);
        QFETCH(double, writtenMaximum);
        PlotProperties p;
        p.yAxisAutoscale = false;
        p.yAxisMinimum = 1;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 0.5);
        child<QLineEdit>(d, "m_yAxisMinimumLineEdit")->setText(minimum);
        child<QLineEdit>(d, "m_yAxisMaximumLineEdit")->setText(maximum);
        // The object starts with autoscale off, so one click turns it on. In the row with "x" this
        // must also enable OK, since with manual limits such text disables it.
        if (autoscale)
            child<QCheckBox>(d, "m_yAxisAutoscaleCheckBox")->click();
        QCOMPARE(okButton(d)->isEnabled(), ok);
        // A click on a disabled button does nothing, so in refused rows the result stays at
        // QDialog's initial value, Rejected.
        okButton(d)->click();
        if (!ok) {
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(p.yAxisMinimum, 1.0);
            return;
        }
        QCOMPARE(p.yAxisAutoscale, autoscale);
        QCOMPARE(p.yAxisMinimum, writtenMinimum);
        QCOMPARE(p.yAxisMaximum, writtenMaximum);
    }

    // The typed text decides whether OK is enabled: "5 Mai" lacks a year and disables it, a full
    // day in the short format enables it again. The maximum was unset and is written as the last
    // listed day.
    void typedDateMustBeADate()
    {
        PlotProperties p;
        p.xAxisAutoscale = false;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        auto* minimum = child<QComboBox>(d, "m_xAxisMinimumComboBox");
        minimum->setEditText("5 Mai");
        QVERIFY(!okButton(d)->isEnabled());
        minimum->setEditText(shortDate(QDate(2021, 5, 4)));
        QVERIFY(okButton(d)->isEnabled());
        okButton(d)->click();
        QCOMPARE(p.xAxisMinimum, QDate(2021, 5, 4));
        QCOMPARE(p.xAxisMaximum, QDate(2021, 5, 10));
    }

    // The list shows days in the system's short format, whose year may have
    // two digits: a chosen day is the entry's own day in every century.
    void chosenDaysKeepTheirYear_data()
    {
        QTest::addColumn<int>("year");
        // Read from two digits, 1916 would become 2016, 2060 would become 1960 and 2150 would
        // become 1950, so the year cannot come from the entry's text alone.
        QTest::newRow("1916") << 1916;
        QTest::newRow("2060") << 2060;
        QTest::newRow("2150") << 2150;
    }
    void chosenDaysKeepTheirYear()
    {
        QFETCH(int, year);
        const QList<QDate> days = {QDate(year, 6, 1), QDate(year, 6, 2), QDate(year, 6, 3)};
        PlotProperties p;
        p.xAxisAutoscale = false;
        p.xAxisMinimum = days.at(1);
        // Both limits are the middle entry, so a fall back to the first or last day would show.
        p.xAxisMaximum = days.at(1);
        {
            PlotPropertiesDialog d(nullptr, &p, days, 1.0);
            QCOMPARE(d.m_xAxisMinimumComboBox->currentIndex(), 1);
            QCOMPARE(d.m_xAxisMaximumComboBox->currentIndex(), 1);
            // Gives OK a change to write that has nothing to do with the dates, which must come
            // through untouched.
            d.m_titleFontSizeSpinBox->setValue(d.m_titleFontSizeSpinBox->value() + 1);
            okButton(d)->click();
            QCOMPARE(p.xAxisMinimum, days.at(1));
            QCOMPARE(p.xAxisMaximum, days.at(1));
        }
        PlotPropertiesDialog d(nullptr, &p, days, 1.0);
        // The maximum has to move first. With the maximum still at index 1, a minimum moved to
        // index 2 would cross it and be sent back.
        for (QComboBox* combo : {d.m_xAxisMaximumComboBox, d.m_xAxisMinimumComboBox}) {
            combo->setCurrentIndex(2);
            emit combo->activated(2);
        }
        okButton(d)->click();
        QCOMPARE(p.xAxisMinimum, days.at(2));
        QCOMPARE(p.xAxisMaximum, days.at(2));
    }

    // A typed day is read in the system's short format: a four-digit year as
    // typed, before 1950 too; two digits name a year of 1950 to 2049.
    void typedDayKeepsItsYear()
    {
        PlotProperties p;
        p.xAxisAutoscale = false;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        const QString typed = shortDate(QDate(1940, 6, 1));
        const bool twoDigits = !typed.contains("1940");
        d.m_xAxisMinimumComboBox->setEditText(typed);
        okButton(d)->click();
        // With two digits the minimum of 2040 lies after the maximum of 2021. Both are expected as
        // they stand, without the move back that a chosen entry gets.
        QCOMPARE(p.xAxisMinimum, QDate(twoDigits ? 2040 : 1940, 6, 1));
        QCOMPARE(p.xAxisMaximum, QDate(2021, 5, 10));
    }

    // A year typed with four digits is that year in every locale, also where
    // the short format shows two; two typed digits name 1950 to 2049. Each
    // locale's rows run where it is the system's (the test runs under
    // several, see tests/CMakeLists.txt).
    void typedYearInEveryLocale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("day");
        const struct {
            const char* locale;
            const char* typed;
            QDate day;
        } rows[] = {
            {"en_US", "7/1/1916", QDate(1916, 7, 1)},     {"en_US", "7/1/36", QDate(2036, 7, 1)},
            {"en_US", "7/1/1936", QDate(1936, 7, 1)},     {"en_US", "1/1/1900", QDate(1900, 1, 1)},
            {"en_US", "12/31/2200", QDate(2200, 12, 31)}, {"en_US", "7/1/49", QDate(2049, 7, 1)},
            {"en_US", "7/1/50", QDate(1950, 7, 1)},       {"de_DE", "01.07.1916", QDate(1916, 7, 1)},
            {"de_DE", "01.07.36", QDate(2036, 7, 1)},     {"de_DE", "01.07.1936", QDate(1936, 7, 1)},
            {"de_DE", "31.12.2200", QDate(2200, 12, 31)}, {"en_GB", "01/07/1916", QDate(1916, 7, 1)},
            {"en_GB", "01/01/1900", QDate(1900, 1, 1)},   {"C", "1 Jul 1916", QDate(1916, 7, 1)},
            {"C", "31 Dec 2200", QDate(2200, 12, 31)},
        };
        const QString system = QLocale::system().name();
        bool any = false;
        // The dialog reads typed text in the system's format, so rows of other locales are left
        // out. If none remain, QSKIP in this data function skips the test and names the locale.
        for (const auto& row : rows)
            if (system == QLatin1String(row.locale)) {
                QTest::newRow(qPrintable(QString("%1 %2").arg(row.locale, row.typed)))
                    << QString(row.typed) << row.day;
                any = true;
            }
        if (!any)
            QSKIP(qPrintable("no typed days for " + system));
    }
    void typedYearInEveryLocale()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, day);
        // Types the day into each list in turn, with a new object and dialog so that nothing
        // carries over. The typed days are not among those of May 2021, so a day need not be
        // listed to be accepted.
        for (const bool maximum : {false, true}) {
            PlotProperties p;
            p.xAxisAutoscale = false;
            PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
            (maximum ? d.m_xAxisMaximumComboBox : d.m_xAxisMinimumComboBox)->setEditText(typed);
            QVERIFY2(okButton(d)->isEnabled(), qPrintable(typed + " was refused"));
            okButton(d)->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(maximum ? p.xAxisMaximum : p.xAxisMinimum, day);
        }
    }

    // Limits stored for days the list does not hold (a record cut since, a
    // date the clock skipped) stay as they were when OK is pressed without
    // a change; the list shows them where they fall.
    void okWithoutAChangeKeepsUnlistedDays_data()
    {
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QDate>("minimum");
        QTest::addColumn<QDate>("maximum");
        QList<QDate> june1931;
        for (int d = 1; d <= 6; ++d)
            june1931 << QDate(1931, 6, d);
        QTest::newRow("1931, before and after the listed days")
            << june1931 << QDate(1931, 5, 31) << QDate(1931, 6, 7);
        // 3 June falls in the gap between 2 and 4 June. Both limits name it, yet it must be listed
        // only once.
        QTest::newRow("1931, a date inside the record not listed")
            << QList<QDate>({QDate(1931, 6, 1), QDate(1931, 6, 2), QDate(1931, 6, 4)}) << QDate(1931, 6, 3)
            << QDate(1931, 6, 3);
        QTest::newRow("1900 and 2200, no listed days")
            << QList<QDate>() << QDate(1900, 1, 1) << QDate(2200, 12, 31);
        QTest::newRow("2150, only the maximum unlisted")
            << QList<QDate>({QDate(2150, 6, 1), QDate(2150, 6, 2)}) << QDate(2150, 6, 2) << QDate(2150, 6, 9);
    }
    void okWithoutAChangeKeepsUnlistedDays()
    {
        QFETCH(QList<QDate>, days);
        QFETCH(QDate, minimum);
        QFETCH(QDate, maximum);
        PlotProperties p;
        p.xAxisAutoscale = false;
        p.xAxisMinimum = minimum;
        p.xAxisMaximum = maximum;
        PlotPropertiesDialog d(nullptr, &p, days, 1.0);
        QCOMPARE(d.m_xAxisMinimumComboBox->currentText(), shortDate(minimum));
        QCOMPARE(d.m_xAxisMaximumComboBox->currentText(), shortDate(maximum));
        // Both lists show every day once, in calendar order.
        QList<QDate> shown = days;
        // Adds a stored day only if it is not there yet, so equal limits add one entry. The row
        // with the gap gives 1, 2, 3 and 4 June after sorting.
        for (const QDate& stored : {minimum, maximum})
            if (!shown.contains(stored))
                shown << stored;
        std::sort(shown.begin(), shown.end());
        for (const QComboBox* list : {d.m_xAxisMinimumComboBox, d.m_xAxisMaximumComboBox}) {
            QStringList texts;
            QList<QDate> dates;
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
                // Each entry carries its QDate as item data, and comparing it reveals a wrong
                // century that a two-digit text would hide.
                dates << list->itemData(i).toDate();
            }
            QCOMPARE(dates, shown);
            QStringList shownTexts;
            for (const QDate& day : qAsConst(shown))
                shownTexts << shortDate(day);
            QCOMPARE(texts, shownTexts);
        }
        QVERIFY(okButton(d)->isEnabled());
        okButton(d)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(p.xAxisMinimum, minimum);
        QCOMPARE(p.xAxisMaximum, maximum);
    }

    // The field is an int and can hold a number without a matching button. Here 5 is shown as thin
    // lines, and OK then stores that style in place of the 5.
    void lineStyleOutOfRangeShowsThinLines()
    {
        PlotProperties p;
        p.lineStyle = 5;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        QVERIFY(child<QRadioButton>(d, "m_lineStyleThinLinesRadioButton")->isChecked());
        okButton(d)->click();
        QCOMPARE(p.lineStyle, int(LineStyle::ThinLines));
    }

    // A null PlotProperties is allowed: the minimum list stays empty although ten days are passed,
    // and OK still ends the dialog as accepted.
    void withoutPropertiesNothingIsWritten()
    {
        PlotPropertiesDialog d(nullptr, nullptr, mayDays(), 1.0);
        QCOMPARE(child<QComboBox>(d, "m_xAxisMinimumComboBox")->count(), 0);
        okButton(d)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void screenshot()
    {
        PlotProperties p;
        p.xAxisAutoscale = false;
        PlotPropertiesDialog d(nullptr, &p, mayDays(), 1.0);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QWidget* w : d.findChildren<QWidget*>()) {
            // Each visible widget must lie inside its parent, which catches clipped layouts. A
            // combo box's popup container is a window of its own, not placed relative to its
            // parent, so it is left out.
            if (w->isVisible() && w->parentWidget() && !w->inherits("QComboBoxPrivateContainer"))
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        // Without this variable no picture is saved, but the layout check above has run all the
        // same.
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            d.grab().save(QDir(folder).filePath("plotpropertiesdialog.png"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output for it has to be included here,
// after the class.
CORVANE_TEST_MAIN(TestPlotPropertiesDialog)
#include "tst_plotpropertiesdialog.moc"
