/*
 * Drives a DataFilterDialog through its child widgets and checks what its getters then return. The
 * tests find widgets by object name, and table rows spell user actions as short strings that act()
 * turns into clicks and text changes. From an accepted dialog, build() makes the filter that a
 * caller would, and describe() turns that filter into a line of text to compare with the row. Each
 * test makes its own dialog, so no widget state passes from one to another. The expected time
 * strings need a local zone at +02:00 in summer and +01:00 after the October change, except where
 * a row names its own zone.
 */
#include "DataFilterDialog.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "LocalZone.h"
#include "TestMain.h"
#include "Xml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

namespace
{

// A position is an index into this list, so "a" is 0 and "c" is 2. positionBox() takes the list's
// size into its sum, so it fits only dialogs built with these names.
const QStringList Names{"a", "b", "c"};

// Local time with whole seconds, on a June day well away from a clock change, so that a round trip
// through the dialog can be compared for equality.
QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2020, 6, 1), QTime(h, m, s));
}

// A widget of the form by its object name.
template <class T> T* child(QObject& dialog, const char* name)
{
    // The search goes through all descendants and matches the type as well as the name, so a
    // widget that changes class in the form is not found either.
    T* found = dialog.findChild<T*>(QLatin1String(name));
    // Ends the whole test program, because a QVERIFY in a helper would only return from the
    // helper. Callers can therefore use the result without a null check.
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The state of the OK button is how these tests see whether the dialog accepts its input; no test
// presses it.
bool okEnabled(DataFilterDialog& d)
{
    return child<QDialogButtonBox>(d, "m_buttonBox")->button(QDialogButtonBox::Ok)->isEnabled();
}

// With three names, position 2 is item 1 ("c") and position 0 is item 3 ("a"). A position outside
// 0 to 2 gives the "All" box or an item that does not exist.
QCheckBox* positionBox(QVBoxLayout* column, int position)
{
    // Item 0 is "All"; item k stands for position n - k.
    return qobject_cast<QCheckBox*>(column->itemAt(Names.size() - position)->widget());
}

// Plays one user action on the dialog.
void act(DataFilterDialog& d, const QString& action)
{
    // An action is "key" or "key=value". For "offset=-0.5" the key is "offset" and the value
    // "-0.5"; "multiplier=" has an empty value, which clears the field; "remove" has no value at
    // all.
    const QString key = action.section('=', 0, 0);
    const QString value = action.section('=', 1);
    // Both maps are filled on each call, so a renamed widget ends the program at the first action,
    // even if that action does not use it.
    const QMap<QString, QAbstractButton*> buttons{
        {"remove", child<QRadioButton>(d, "m_removeDataRadioButton")},
        {"time", child<QRadioButton>(d, "m_timeInterpolateRadioButton")},
        {"position", child<QRadioButton>(d, "m_positionInterpolateRadioButton")},
        {"linear", child<QRadioButton>(d, "m_linearTransformRadioButton")},
        {"rAll", child<QRadioButton>(d, "m_removeDataAllRadioButton")},
        {"rAbove", child<QRadioButton>(d, "m_removeDataAboveRadioButton")},
        {"rBelow", child<QRadioButton>(d, "m_removeDataBelowRadioButton")},
        {"tAll", child<QRadioButton>(d, "m_timeInterpolateAllRadioButton")},
        {"tAbove", child<QRadioButton>(d, "m_timeInterpolateAboveRadioButton")},
        {"tBelow", child<QRadioButton>(d, "m_timeInterpolateBelowRadioButton")},
        {"tPositionsAll", child<QCheckBox>(d, "m_timeInterpolatePositionsAllCheckBox")},
        {"lPositionsAll", child<QCheckBox>(d, "m_linearTransformPositionsAllCheckBox")}};
    // These keys are one letter away from those of the radio buttons: "ra" writes the threshold
    // text, while "rAbove" chooses the kind of removal. Setting the text does not choose the kind.
    const QMap<QString, QLineEdit*> edits{
        {"ra", child<QLineEdit>(d, "m_removeDataAboveLineEdit")},
        {"rb", child<QLineEdit>(d, "m_removeDataBelowLineEdit")},
        {"ta", child<QLineEdit>(d, "m_timeInterpolateAboveLineEdit")},
        {"tb", child<QLineEdit>(d, "m_timeInterpolateBelowLineEdit")},
        {"offset", child<QLineEdit>(d, "m_linearTransformOffsetLineEdit")},
        {"multiplier", child<QLineEdit>(d, "m_linearTransformMultiplierLineEdit")}};
    // Keys are compared whole, so "t" (a position box) and "time" (a radio button) do not clash.
    // click() toggles a check box, so the same action twice puts the box back, and it does nothing
    // on a disabled button.
    if (buttons.contains(key))
        buttons.value(key)->click();
    else if (edits.contains(key))
        edits.value(key)->setText(value);
    else if (key == "t")
        positionBox(child<QVBoxLayout>(d, "m_timeInterpolatePositionsLayout"), value.toInt())->click();
    else if (key == "l")
        positionBox(child<QVBoxLayout>(d, "m_linearTransformPositionsLayout"), value.toInt())->click();
    else if (key == "combo")
        child<QComboBox>(d, "m_positionInterpolatePositionComboBox")->setCurrentIndex(value.toInt());
    else
        QFAIL(qPrintable("unknown action " + action));
}

// Keeps the order of the list, so a row also fixes the order in which the dialog returns
// positions: [2,0] and [0,2] are different results.
QString positions(const QList<int>& list)
{
    QStringList parts;
    for (int p : list)
        parts << QString::number(p);
    return "[" + parts.join(',') + "]";
}

// The filter a caller builds from an accepted dialog: thresholds and the
// offset divided by the display multiplier.
std::unique_ptr<DataFilter> build(const DataFilterDialog& d, double multiplier)
{
    // The multiplier must be the one the dialog was made with. Opened with 0.01, a threshold of 2
    // is shown as 0.02, and 0.02 / 0.01 gives 2 again.
    switch (d.type()) {
    case DataFilterType::RemoveData: {
        // The dialog gives the kind of removal as a plain number, cast here to the filter's enum.
        // The rows below rely on 0 for all values, 1 for above and 2 for below.
        auto f = std::make_unique<DataFilterRemoveData>(d.beginDateTime(), d.endDateTime(),
                                                        DataFilterRemoveData::RemoveType(d.removeDataType()));
        f->aboveValue = d.removeDataAboveValue() / multiplier;
        f->belowValue = d.removeDataBelowValue() / multiplier;
        return f;
    }
    case DataFilterType::TimeInterpolate: {
        auto f = std::make_unique<DataFilterTimeInterpolate>(
            d.beginDateTime(), d.endDateTime(),
            DataFilterTimeInterpolate::RemoveType(d.timeInterpolateType()));
        f->aboveValue = d.timeInterpolateAboveValue() / multiplier;
        f->belowValue = d.timeInterpolateBelowValue() / multiplier;
        f->setPositionIndices(d.timeInterpolatePositionIndices());
        return f;
    }
    case DataFilterType::PositionInterpolate: {
        auto f = std::make_unique<DataFilterPositionInterpolate>(d.beginDateTime(), d.endDateTime());
        f->positionIndex = d.positionInterpolatePositionIndex();
        return f;
    }
    // Takes the linear transform, the one kind left, and gives each path a return value.
    default: {
        auto f = std::make_unique<DataFilterLinearTransform>(d.beginDateTime(), d.endDateTime());
        f->setPositionIndices(d.linearTransformPositionIndices());
        f->offset = d.linearTransformOffset() / multiplier;
        // A factor has no unit, so unlike the offset it is not divided by the display multiplier.
        f->multiplier = d.linearTransformMultiplier();
        return f;
    }
    }
}

// The text starts with the kind, then gives the fields in a fixed order that the rows must follow.
// Numbers are printed in the short general form, so a threshold typed as 1e3 reads 1000.
QString describe(DataFilter* f)
{
    if (auto* r = dynamic_cast<DataFilterRemoveData*>(f))
        return QString("remove %1 %2 %3").arg(r->removeType).arg(r->aboveValue).arg(r->belowValue);
    if (auto* t = dynamic_cast<DataFilterTimeInterpolate*>(f))
        return QString("time %1 %2 %3 %4")
            .arg(t->removeType)
            .arg(t->aboveValue)
            .arg(t->belowValue)
            .arg(positions(t->positionIndices));
    if (auto* p = dynamic_cast<DataFilterPositionInterpolate*>(f))
        return QString("position %1").arg(p->positionIndex);
    // The cast is unchecked and holds only because the three other kinds were ruled out above. A
    // new kind of filter needs its own branch before this line.
    auto* l = static_cast<DataFilterLinearTransform*>(f);
    return QString("linear %1 %2 %3").arg(positions(l->positionIndices)).arg(l->multiplier).arg(l->offset);
}

// The tolerance is relative: a number rounded to six significant digits is off by at most 5e-6 of
// itself. Shown in another unit, 37.5 / 3600 becomes 0.0104167, which converts back to 37.50012;
// the difference of 0.00012 is within the 0.00019 allowed. Two zeros count as close, but zero and
// any other number do not.
bool closeTo(double a, double b)
{
    return qAbs(a - b) <= 5e-6 * qMax(qAbs(a), qAbs(b));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and reads its columns with QFETCH. Column
// names and types must therefore agree between the two.
class TestDataFilterDialog : public QObject
{
    Q_OBJECT

private slots:
    void positionsAreListedLastFirst()
    {
        DataFilterDialog d(nullptr, Names, true, 1.0, nullptr);
        for (QVBoxLayout* column : {child<QVBoxLayout>(d, "m_timeInterpolatePositionsLayout"),
                                    child<QVBoxLayout>(d, "m_linearTransformPositionsLayout")}) {
            QStringList texts;
            for (int i = 0; i < column->count(); ++i)
                texts << qobject_cast<QCheckBox*>(column->itemAt(i)->widget())->text();
            // Both columns must have this order, because positionBox() counts on "All" being item
            // 0 and on the last position following it.
            QCOMPARE(texts, QStringList({"All", "c", "b", "a"}));
        }
        QStringList combo;
        for (int i = 0; i < child<QComboBox>(d, "m_positionInterpolatePositionComboBox")->count(); ++i)
            combo << child<QComboBox>(d, "m_positionInterpolatePositionComboBox")->itemText(i);
        QCOMPARE(combo, QStringList({"c", "b", "a"}));
        // Nothing was chosen yet, so the combo box is at row 0, which shows "c" and must give
        // position 2 and not the row number. With n names, row r stands for position n - 1 - r.
        QCOMPARE(d.positionInterpolatePositionIndex(), 2);
        child<QComboBox>(d, "m_positionInterpolatePositionComboBox")->setCurrentIndex(1);
        QCOMPARE(d.positionInterpolatePositionIndex(), 1);
    }

    void createdState()
    {
        // The third argument is false here and true in the other tests. With false, the radio
        // button for interpolating between positions must be hidden.
        DataFilterDialog d(nullptr, Names, false, 1.0, nullptr);
        QVERIFY(!okEnabled(d));
        // A page is shown although neither of the radio buttons checked below is on, so the
        // current page alone does not tell that a kind was chosen.
        QCOMPARE(child<QStackedWidget>(d, "m_stackedWidget")->currentIndex(), 1);
        // The form's widgets are the dialog's own members.
        QCOMPARE(d.m_stackedWidget, child<QStackedWidget>(d, "m_stackedWidget"));
        QCOMPARE(d.m_buttonBox, child<QDialogButtonBox>(d, "m_buttonBox"));
        QVERIFY(!child<QRadioButton>(d, "m_removeDataRadioButton")->isChecked() &&
                !child<QRadioButton>(d, "m_linearTransformRadioButton")->isChecked());
        // The dialog is never shown in this test, so isVisible() would be false for each widget.
        // isHidden() tells whether this one was hidden explicitly.
        QVERIFY(child<QRadioButton>(d, "m_positionInterpolateRadioButton")->isHidden());
        QVERIFY(!child<QLineEdit>(d, "m_removeDataAboveLineEdit")->isEnabled());
        d.setBeginDateTime(at(10, 0, 7));
        d.setEndDateTime(at(11, 30, 59));
        QCOMPARE(d.beginDateTime(), at(10, 0, 7));
        QCOMPARE(d.endDateTime(), at(11, 30, 59));
    }

    // The span a filter gets is the one the project keeps: each end the
    // second of the local clock the field shows, and of a time an autumn
    // clock shows twice the one the field was given, which the project
    // keeps with the time. Written with the offset. A user who types into
    // one section of the begin field (its seconds, day or year) gets what
    // the field then shows, on the pass it was given where the clock shows
    // that time twice too.
    void spanAsTheProjectKeepsIt_data()
    {
        QTest::addColumn<QDateTime>("beginField");
        QTest::addColumn<QDateTime>("endField");
        QTest::addColumn<QString>("typed"); // into the begin field: "section=keys"
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        // 01:30 occurs once that night, so it names one instant; 7200 seconds later the clock has
        // gone through 02:30 once and shows it again, now at +01:00. Building 02:30 directly would
        // leave open which of the two is meant.
        const QDateTime secondAutumn = QDateTime(QDate(2021, 10, 31), QTime(1, 30)).addSecs(7200);
        QTest::newRow("second 02:30 of 31 October plus 400 ms")
            << secondAutumn.addMSecs(400) << secondAutumn.addMSecs(400) << ""
            << "2021-10-31T02:30:00.000+01:00"
            << "2021-10-31T02:30:00.000+01:00";
        QTest::newRow("summer time plus 700 ms")
            << at(12, 0, 0).addMSecs(700) << at(12, 0, 0).addMSecs(700) << ""
            << "2020-06-01T12:00:00.000+02:00"
            << "2020-06-01T12:00:00.000+02:00";
        // The first pass of the repeated hour stays there.
        QTest::newRow("from 01:50 to the first 02:40 of 31 October")
            << QDateTime(QDate(2021, 10, 31), QTime(1, 50)).addMSecs(300)
            << secondAutumn.addSecs(-3000).addMSecs(700) << ""
            << "2021-10-31T01:50:00.000+02:00"
            << "2021-10-31T02:40:00.000+02:00";
        // Same step as above for 2024: 01:30 at +02:00 plus two hours is 01:30 UTC, the second
        // 02:30. The end lies 5400 seconds later, at 04:00 +01:00, so it stays after the begin in
        // each of the typed rows.
        const QDateTime second2024 = QDateTime(QDate(2024, 10, 27), QTime(1, 30)).addSecs(7200);
        const QString end2024 = "2024-10-27T04:00:00.000+01:00";
        QTest::newRow("second 02:30 of 27 October 2024, its seconds typed")
            << second2024 << second2024.addSecs(5400) << "second=15"
            << "2024-10-27T02:30:15.000+01:00" << end2024;
        QTest::newRow("second 02:30 of 27 October 2024, the year typed: 27 October 2019 repeats it too")
            << second2024 << second2024.addSecs(5400) << "year=2019"
            << "2019-10-27T02:30:00.000+01:00" << end2024;
        QTest::newRow("second 02:30 of 27 October 2024, the day typed: 26 October shows it once")
            << second2024 << second2024.addSecs(5400) << "day=26"
            << "2024-10-26T02:30:00.000+02:00" << end2024;
        QTest::newRow("first 02:30 of 27 October 2024, its seconds typed")
            << second2024.addSecs(-3600) << second2024.addSecs(5400) << "second=15"
            << "2024-10-27T02:30:15.000+02:00" << end2024;
    }
    void spanAsTheProjectKeepsIt()
    {
        QFETCH(QDateTime, beginField);
        QFETCH(QDateTime, endField);
        QFETCH(QString, typed);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        DataFilterDialog d(nullptr, Names, true, 1.0, nullptr);
        d.setBeginDateTime(beginField);
        d.setEndDateTime(endField);
        if (!typed.isEmpty()) {
            auto* field = child<QDateTimeEdit>(d, "m_beginDateTimeEdit");
            const QMap<QString, QDateTimeEdit::Section> sections{{"second", QDateTimeEdit::SecondSection},
                                                                 {"day", QDateTimeEdit::DaySection},
                                                                 {"year", QDateTimeEdit::YearSection}};
            // Kept so that the check after typing can tell keys that had no effect from a field
            // that was edited but read wrongly.
            const QString shown = field->text();
            // Selecting the section makes the typed keys replace its digits and leaves the other
            // sections as they are.
            field->setSelectedSection(sections.value(typed.section('=', 0, 0)));
            QTest::keyClicks(field, typed.section('=', 1));
            QVERIFY2(field->text() != shown, qPrintable(shown + " not edited"));
        }
        // Chooses the kind that needs no positions or threshold, so OK depends on nothing this
        // test is not about.
        act(d, "remove");
        act(d, "rAll");
        QVERIFY(okEnabled(d));
        const std::unique_ptr<DataFilter> filter = build(d, 1.0);
        // A local time prints without its offset in ISO form, so both passes of 02:30 would look
        // the same. Converting to the time's own offset adds it to the text and keeps the clock
        // reading.
        const auto withOffset = [](const QDateTime& t) {
            return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
        };
        QCOMPARE(withOffset(filter->beginDateTime), begin);
        QCOMPARE(withOffset(filter->endDateTime), end);
    }

    // A user who types the hour or the minute of a time given on the second
    // pass of a reading the clock shows twice gets the edited reading the
    // first time the clock shows it, as before the clock went back: only an
    // edit of the seconds or the date keeps the pass.
    void editedHourOrMinuteIsReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDateTime>("given");
        QTest::addColumn<QString>("typed"); // "section=keys"
        QTest::addColumn<QString>("read");
        // Casey's clock goes back from 02:00 (+11:00) on 5 March to 23:00
        // (+08:00) on 4 March: three hours shown twice.
        QTest::newRow("Casey 2010, the second 00:30 of 5 March, its hour typed as 01")
            << QByteArray("Antarctica/Casey") << "m_beginDateTimeEdit"
            << QDateTime(QDate(2010, 3, 4), QTime(16, 30), Qt::UTC) << "hour=01"
            << "2010-03-05T01:30:00.000+11:00";
        QTest::newRow("Brussels 2024, the second 02:30 of 27 October, its minute typed as 45")
            << QByteArray("Europe/Brussels") << "m_endDateTimeEdit"
            << QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC) << "minute=45"
            << "2024-10-27T02:45:00.000+02:00";
    }
    void editedHourOrMinuteIsReadAsBefore()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, field);
        QFETCH(QDateTime, given);
        QFETCH(QString, typed);
        // Must come before the times and the dialog, which work in local time, and must stay a
        // named variable so that it lives until the test ends.
        const LocalZone local(zone);
        const QDateTime held = Xml::storedDateTime(given);
        // Declared before the dialog that is given its address, so it is destroyed after it.
        DataFilterRemoveData filter(held, held, DataFilterRemoveData::All);
        DataFilterDialog d(nullptr, Names, true, 1.0, &filter);
        auto* edit = child<QDateTimeEdit>(d, qPrintable(field));
        const auto fieldRead = [&] {
            return field == "m_beginDateTimeEdit" ? d.beginDateTime() : d.endDateTime();
        };
        QCOMPARE(fieldRead().toMSecsSinceEpoch(), given.toMSecsSinceEpoch()); // untouched: the second pass
        const QMap<QString, QDateTimeEdit::Section> sections{{"hour", QDateTimeEdit::HourSection},
                                                             {"minute", QDateTimeEdit::MinuteSection}};
        const QString shown = edit->text();
        edit->setSelectedSection(sections.value(typed.section('=', 0, 0)));
        QTest::keyClicks(edit, typed.section('=', 1));
        QVERIFY2(edit->text() != shown, qPrintable(shown + " not edited"));
        QVERIFY(okEnabled(d));
        const QDateTime read = fieldRead();
        QTEST(read.toOffsetFromUtc(read.offsetFromUtc()).toString(Qt::ISODateWithMs), "read");
    }

    // Each row plays its actions in order on a fresh dialog. The filter text is compared only
    // where OK is expected to be enabled, so the other rows leave it empty.
    void okButtonAndFilterWritten_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("filter");
        QTest::newRow("nothing chosen") << QStringList{} << false << "";
        QTest::newRow("remove all values") << QStringList{"remove"} << true << "remove 0 0 0";
        QTest::newRow("remove above, empty") << QStringList{"remove", "rAbove"} << false << "";
        QTest::newRow("remove above 2.5")
            << QStringList{"remove", "rAbove", "ra=2.5"} << true << "remove 1 2.5 0";
        QTest::newRow("remove below -1e3")
            << QStringList{"remove", "rBelow", "rb=-1e3"} << true << "remove 2 0 -1000";
        QTest::newRow("remove above abc") << QStringList{"remove", "rAbove", "ra=abc"} << false << "";
        // A threshold must be a finite number: inf, and 1e999 which is beyond the range of a
        // double, disable OK just as abc does.
        QTest::newRow("remove above inf") << QStringList{"remove", "rAbove", "ra=inf"} << false << "";
        QTest::newRow("remove above 1e999") << QStringList{"remove", "rAbove", "ra=1e999"} << false << "";
        // The bad text stays in the field while another kind is chosen, so coming back to "remove"
        // must check it again and not simply enable OK.
        QTest::newRow("remove again keeps checking the threshold")
            << QStringList{"remove", "rAbove", "ra=x", "linear", "remove"} << false << "";
        QTest::newRow("remove back to all")
            << QStringList{"remove", "rAbove", "ra=x", "rAll"} << true << "remove 0 0 0";
        QTest::newRow("time without positions") << QStringList{"time"} << false << "";
        QTest::newRow("time one position") << QStringList{"time", "t=1"} << true << "time 0 0 0 [1]";
        QTest::newRow("time above 1e3 without position")
            << QStringList{"time", "tAbove", "ta=1e3"} << false << "";
        QTest::newRow("time above 1e3 with positions")
            << QStringList{"time", "tAbove", "ta=1e3", "t=2", "t=0"} << true << "time 1 1000 0 [2,0]";
        QTest::newRow("time above abc") << QStringList{"time", "tAbove", "ta=abc", "t=2"} << false << "";
        QTest::newRow("time below, empty") << QStringList{"time", "t=0", "tBelow"} << false << "";
        QTest::newRow("time all positions")
            << QStringList{"time", "tPositionsAll"} << true << "time 0 0 0 [2,1,0]";
        QTest::newRow("time all then one off")
            << QStringList{"time", "tPositionsAll", "t=1"} << true << "time 0 0 0 [2,0]";
        // Two clicks leave position 1 unticked. The click on "tAll" then enables OK with an empty
        // position list, while "time" on its own leaves it disabled.
        QTest::newRow("time all values enables OK without looking further")
            << QStringList{"time", "t=1", "t=1", "tAll"} << true << "time 0 0 0 []";
        // The text abc is still in the field, but for all values the threshold must read as 0 and
        // must not hold OK back. The ticked position is kept.
        QTest::newRow("time back to all values after a bad threshold")
            << QStringList{"time", "t=0", "tAbove", "ta=abc", "tAll"} << true << "time 0 0 0 [0]";
        // Needs no further choice, since the combo box already stands on its first row, position
        // 2.
        QTest::newRow("position") << QStringList{"position"} << true << "position 2";
        QTest::newRow("position row 1") << QStringList{"position", "combo=1"} << true << "position 1";
        QTest::newRow("linear without positions") << QStringList{"linear"} << false << "";
        QTest::newRow("linear defaults") << QStringList{"linear", "l=0"} << true << "linear [0] 1 0";
        QTest::newRow("linear offset x") << QStringList{"linear", "l=0", "offset=x"} << false << "";
        QTest::newRow("linear empty multiplier")
            << QStringList{"linear", "l=2", "multiplier="} << false << "";
        QTest::newRow("linear values")
            << QStringList{"linear", "lPositionsAll", "offset=-0.5", "multiplier=2"} << true
            << "linear [2,1,0] 2 -0.5";
    }
    void okButtonAndFilterWritten()
    {
        QFETCH(QStringList, actions);
        QFETCH(bool, ok);
        QFETCH(QString, filter);
        DataFilterDialog d(nullptr, Names, true, 1.0, nullptr);
        for (const QString& action : actions)
            act(d, action);
        QCOMPARE(okEnabled(d), ok);
        // Without an accepted input there is no filter to speak of, so build() is not called.
        if (ok)
            QCOMPARE(describe(build(d, 1.0).get()), filter);
    }

    void clickingAllTicksEveryPosition()
    {
        DataFilterDialog d(nullptr, Names, true, 1.0, nullptr);
        act(d, "linear");
        act(d, "lPositionsAll");
        QCOMPARE(d.linearTransformPositionIndices(), QList<int>({2, 1, 0}));
        act(d, "l=1");
        // Unticking one position must untick "All" as well. Otherwise the next click on "All"
        // would untick it, and position 1 would not come back.
        QVERIFY(!child<QCheckBox>(d, "m_linearTransformPositionsAllCheckBox")->isChecked());
        QCOMPARE(d.linearTransformPositionIndices(), QList<int>({2, 0}));
        act(d, "lPositionsAll");
        act(d, "lPositionsAll"); // unticking "All" unticks nothing
        QCOMPARE(d.linearTransformPositionIndices(), QList<int>({2, 1, 0}));
    }

    // Each kind opened for editing in another display unit and accepted
    // without an edit gives back the filter it was opened with.
    void editingWithoutChangeKeepsTheFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("removeType");
        // Runs through all values, above and below for both kinds that have a threshold. The first
        // column holds the number that the dialog's type() must return.
        for (int type = 0; type <= 2; ++type) {
            QTest::newRow(qPrintable(QString("remove %1").arg(type))) << 0 << type;
            QTest::newRow(qPrintable(QString("time %1").arg(type))) << 1 << type;
        }
        QTest::newRow("position") << 2 << 0;
        QTest::newRow("linear") << 3 << 0;
    }
    void editingWithoutChangeKeepsTheFilter()
    {
        QFETCH(int, kind);
        QFETCH(int, removeType);
        // A factor with no exact decimal form makes the thresholds and the offset go through
        // rounding, which a factor of 1 would hide.
        const double multiplier = 1.0 / 3600.0; // cm.h^-1 shown as cm.s^-1
        std::unique_ptr<DataFilter> filter;
        if (kind == 0) {
            auto* f = new DataFilterRemoveData(at(1, 2, 3), at(4, 5, 6),
                                               DataFilterRemoveData::RemoveType(removeType));
            f->aboveValue = removeType == 1 ? 2.0 : 0.0;
            f->belowValue = removeType == 2 ? -17.3 : 0.0;
            filter.reset(f);
        } else if (kind == 1) {
            auto* f = new DataFilterTimeInterpolate(at(1, 2, 3), at(4, 5, 6),
                                                    DataFilterTimeInterpolate::RemoveType(removeType));
            f->aboveValue = removeType == 1 ? 123.456 : 0.0;
            f->belowValue = removeType == 2 ? 0.001 : 0.0;
            // Listed from the highest position down, the order in which the dialog returns ticked
            // positions, because the lists are compared element by element.
            f->setPositionIndices({2, 0});
            filter.reset(f);
        } else if (kind == 2) {
            auto* f = new DataFilterPositionInterpolate(at(1, 2, 3), at(4, 5, 6));
            f->positionIndex = 0;
            filter.reset(f);
        } else {
            auto* f = new DataFilterLinearTransform(at(1, 2, 3), at(4, 5, 6));
            f->setPositionIndices({1});
            f->multiplier = 1.2345;
            f->offset = 37.5;
            filter.reset(f);
        }
        DataFilterDialog d(nullptr, Names, true, multiplier, filter.get());
        // With an existing filter the choice of kind is locked, so editing cannot turn one kind
        // into another.
        QVERIFY(!child<QGroupBox>(d, "m_selectGroupBox")->isEnabled());
        QVERIFY(okEnabled(d));
        QCOMPARE(d.type(), kind);
        std::unique_ptr<DataFilter> written = build(d, multiplier);
        QCOMPARE(written->beginDateTime, at(1, 2, 3));
        QCOMPARE(written->endDateTime, at(4, 5, 6));
        if (auto* r = dynamic_cast<DataFilterRemoveData*>(written.get())) {
            auto* o = static_cast<DataFilterRemoveData*>(filter.get());
            QCOMPARE(r->removeType, o->removeType);
            // Only the threshold that the kind of removal uses is compared, and by closeTo()
            // because it was converted to the display unit and back.
            if (removeType == 1)
                QVERIFY(closeTo(r->aboveValue, o->aboveValue));
            if (removeType == 2)
                QVERIFY(closeTo(r->belowValue, o->belowValue));
        } else if (auto* t = dynamic_cast<DataFilterTimeInterpolate*>(written.get())) {
            auto* o = static_cast<DataFilterTimeInterpolate*>(filter.get());
            QCOMPARE(t->removeType, o->removeType);
            QCOMPARE(t->positionIndices, o->positionIndices);
            if (removeType == 1)
                QVERIFY(closeTo(t->aboveValue, o->aboveValue));
            if (removeType == 2)
                QVERIFY(closeTo(t->belowValue, o->belowValue));
        } else if (auto* p = dynamic_cast<DataFilterPositionInterpolate*>(written.get())) {
            QCOMPARE(p->positionIndex, 0);
            QCOMPARE(child<QComboBox>(d, "m_positionInterpolatePositionComboBox")->currentText(),
                     QString("a"));
        } else {
            auto* l = static_cast<DataFilterLinearTransform*>(written.get());
            QCOMPARE(l->positionIndices, QList<int>({1}));
            // The factor is not converted, so it is held to the much tighter comparison of
            // QCOMPARE, unlike the offset after it.
            QCOMPARE(l->multiplier, 1.2345);
            QVERIFY(closeTo(l->offset, 37.5));
        }
    }

    void editShowsDisplayUnits()
    {
        DataFilterRemoveData f(at(1, 0, 0), at(2, 0, 0), DataFilterRemoveData::AboveOrEqual);
        f.aboveValue = 2;
        DataFilterDialog d(nullptr, Names, true, 0.01, &f);
        // The filter holds 2 and the display multiplier is 0.01, so the field shows 0.02. The
        // getter below returns this displayed value; dividing it back is left to the caller, as in
        // build().
        QCOMPARE(child<QLineEdit>(d, "m_removeDataAboveLineEdit")->text(), QString("0.02"));
        QVERIFY(child<QLineEdit>(d, "m_removeDataAboveLineEdit")->isEnabled());
        QVERIFY(!child<QLineEdit>(d, "m_removeDataBelowLineEdit")->isEnabled());
        QCOMPARE(d.removeDataAboveValue(), 0.02);
        child<QLineEdit>(d, "m_removeDataAboveLineEdit")->setText("");
        QVERIFY(!okEnabled(d));
    }

    void noPositionsGiveNoPositionToInterpolate()
    {
        DataFilterDialog d(nullptr, QStringList(), true, 1.0, nullptr);
        act(d, "position");
        // With no names the combo box has no row to choose, so picking the kind is not enough to
        // enable OK.
        QVERIFY(!okEnabled(d));
    }

    void pageLabels_data()
    {
        // The page numbers are indices into the stacked widget: 2 holds the time interpolation and
        // 4 the linear transform.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("topLeft");
        QTest::newRow("time positions") << 2 << "Select positions" << true;
        QTest::newRow("time values") << 2 << "Which values" << true;
        QTest::newRow("linear positions") << 4 << "Select positions" << true;
        QTest::newRow("linear offset") << 4 << "Offset" << false;
        QTest::newRow("linear multiplier") << 4 << "Multiplier" << false;
    }
    void pageLabels()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(bool, topLeft);
        DataFilterDialog d(nullptr, Names, true, 1.0, nullptr);
        // Stays null if no label on the page has exactly this text; the check after the loop must
        // come before the label is used.
        QLabel* found = nullptr;
        for (QLabel* label :
             child<QStackedWidget>(d, "m_stackedWidget")->widget(page)->findChildren<QLabel*>())
            if (label->text() == text)
                found = label;
        QVERIFY(found);
        QVERIFY(!found->font().bold());
        // The mask drops the other alignment flags, so a label that also has, say, a word wrap or
        // expanding flag still passes as long as both left and top are set.
        if (topLeft)
            QCOMPARE(found->alignment() & (Qt::AlignLeft | Qt::AlignTop), Qt::AlignLeft | Qt::AlignTop);
    }

    void screenshotOfEveryPage()
    {
        // Four long names make the position lists wider and taller than the three letters used
        // elsewhere, which is a harder test of the layout.
        DataFilterDialog d(nullptr, {"Position 1 (inner)", "Position 2", "Position 3", "Position 4 (outer)"},
                           true, 1.0, nullptr);
        d.show();
        // The dialog must really be on screen, because isVisible() below is false for all children
        // of a hidden dialog and the layout check would skip everything.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Images are written only if this variable names a folder; the layout checks run in either
        // case.
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        for (int page = 1; page <= 4; ++page) {
            child<QStackedWidget>(d, "m_stackedWidget")->setCurrentIndex(page);
            const QImage image = d.grab().toImage();
            // A grabbed image is measured in device pixels and the dialog in logical ones, so the
            // sizes agree at a scale factor of 1.
            QCOMPARE(image.size(), d.size());
            // Everything on the page fits the dialog: no widget sticks out of its parent.
            for (QWidget* w :
                 child<QStackedWidget>(d, "m_stackedWidget")->currentWidget()->findChildren<QWidget*>()) {
                bool scrolled = false;
                // Walks up through all ancestors, since the contents of a scroll area may rightly
                // be larger than the part that shows. Widgets inside one are left out of the
                // check.
                for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
                    scrolled = scrolled || qobject_cast<QScrollArea*>(a);
                if (!w->isVisible() || scrolled)
                    continue;
                // geometry() is given in the parent's coordinates, so it can be compared with the
                // parent's own rect().
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
            }
            if (!folder.isEmpty())
                image.save(QDir(folder).filePath(QString("datafilterdialog-page%1.png").arg(page)));
        }
    }
};

CORVANE_TEST_MAIN(TestDataFilterDialog)
#include "tst_datafilterdialog.moc"
