/*
 * Runs SignalDataFilters against fixture sensors of several kinds and compares the filters it
 * leaves in the settings with expected ones. A DataFilterChoice, filled as the dialog would fill
 * it, goes in through create or modify; the result lands in one of two filter lists in Settings,
 * sometimes with a twin in the other, and the tests read those lists, their current rows and the
 * tooltips back. Most tests start with one filter in each list, so a newly created filter sits at
 * row 1. The velocity unit is process-wide state, set before and put back after every test.
 */
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Preferences.h"
#include "SensorFixture.h"
#include "SignalDataFilters.h"
#include "TestMain.h"

namespace
{
const QDateTime Begin(QDate(2024, 6, 1), QTime(10, 0));
const QDateTime End(QDate(2024, 6, 1), QTime(11, 30));
// A velocity unit whose multiplier is not 1: thresholds typed in it are stored divided by it.
const double Multiplier = 24.0; // "cm.day^-1"

// The threshold, offset or position a filter stores, whichever its kind and type carry.
double storedValue(const DataFilter* filter)
{
    // Only a below-or-equal filter is read from belowValue. A remove-all filter therefore falls
    // through to aboveValue, which is why its rows expect 0.0. The same holds for time
    // interpolation.
    if (auto* remove = dynamic_cast<const DataFilterRemoveData*>(filter))
        return remove->removeType == DataFilterRemoveData::BelowOrEqual ? remove->belowValue
                                                                        : remove->aboveValue;
    if (auto* time = dynamic_cast<const DataFilterTimeInterpolate*>(filter))
        return time->removeType == DataFilterTimeInterpolate::BelowOrEqual ? time->belowValue
                                                                           : time->aboveValue;
    if (auto* linear = dynamic_cast<const DataFilterLinearTransform*>(filter))
        return linear->offset;
    if (auto* position = dynamic_cast<const DataFilterPositionInterpolate*>(filter))
        return position->positionIndex;
    // Also the result for a null filter, since dynamic_cast of null gives null in each branch
    // above.
    return -1;
}

QList<int> storedPositions(const DataFilter* filter)
{
    if (auto* time = dynamic_cast<const DataFilterTimeInterpolate*>(filter))
        return time->positionIndices;
    if (auto* linear = dynamic_cast<const DataFilterLinearTransform*>(filter))
        return linear->positionIndices;
    // Remove and position interpolation filters end here, so their rows in the tables expect an
    // empty list.
    return {};
}

// The dialog's choice of one kind: `sub` is the remove or interpolation type,
// `typed` the threshold or offset (or the position) as typed.
DataFilterChoice choice(int type, int sub, double typed, QList<int> positions)
{
    // The fields of all four kinds are filled from the same arguments, and type alone tells them
    // apart. A filter that read another kind's field could thus still get a plausible value, so
    // the tables vary type, sub and typed together.
    DataFilterChoice c;
    c.type = type;
    c.begin = Begin;
    c.end = End;
    c.removeType = sub;
    // Sub 1 means above or equal, 2 below or equal and 0 all values. With sub 0 both thresholds
    // stay 0.0 whatever was typed: choice(0, 0, 0.7, {}) carries no 0.7 among its remove
    // thresholds.
    c.removeAbove = sub == 1 ? typed : 0.0;
    c.removeBelow = sub == 2 ? typed : 0.0;
    c.timeInterpolateType = sub;
    c.timeInterpolateAbove = sub == 1 ? typed : 0.0;
    c.timeInterpolateBelow = sub == 2 ? typed : 0.0;
    c.timeInterpolatePositions = positions;
    // The cast drops the fraction, so a typed 2.0 is position 2 and an offset such as -0.15
    // becomes position 0, which matters only to a position interpolation.
    c.positionInterpolatePosition = int(typed);
    c.linearTransformPositions = positions;
    c.linearTransformOffset = typed;
    c.linearTransformMultiplier = 1.5;
    return c;
}

// A sensor whose two lists already hold one filter each.
struct Sensor {
    Sensor(int kind, bool symmetric) : fixture(kind, 3)
    {
        fixture.settings.symmetric = symmetric;
        // The filler is neither a remove filter nor of the span Begin to End, so it cannot pass
        // for the twin the tests look for. It also makes the first created filter land at row 1
        // rather than 0, which lets the current row be seen to change.
        fixture.settings.dataFilters.append(new DataFilterPositionInterpolate(Begin, Begin));
        fixture.settings.dataFiltersAsymmetric.append(new DataFilterPositionInterpolate(Begin, Begin));
    }
    // Each call builds a new object over the same settings and data, so what one call creates, the
    // next one finds in the lists.
    SignalDataFilters filters() { return SignalDataFilters(&fixture.settings, &fixture.data); }
    SensorFixture fixture;
};
} // namespace

// The rules of a sensor's signal data filters: which list a new filter joins
// and what it stores, twins across the two signal sets, display units,
// Dynagage channel order, reordering and the texts that describe a filter.
class TestSignalDataFilters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row. Preferences is a singleton, so without
    // the reset in cleanup the unit chosen here would carry over to code that runs later in the
    // process.
    void init() { Preferences::instance()->currentVelocityUnit = "cm.day^-1"; }
    void cleanup() { Preferences::instance()->currentVelocityUnit = "cm.h^-1"; }

    void creation_data()
    {
        // Values are streamed into a row in the order of these columns and must match their types
        // exactly, hence 0.0 rather than 0 for a double and L{} for a list. A new column needs a
        // value in every row below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("symmetric");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sub");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QList<int>>("dialogPositions");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("twin");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QList<int>>("positions");
        using L = QList<int>;
        const double m = Multiplier;
        // For kinds 0 and 2 a remove-all filter expects a twin whichever signal set is shown,
        // while a threshold filter expects none.
        QTest::newRow("HFD symmetric remove all")
            << 0 << true << 0 << 0 << 0.0 << L{} << true << true << 0.0 << L{};
        QTest::newRow("HFD asymmetric remove all")
            << 0 << false << 0 << 0 << 0.0 << L{} << true << true << 0.0 << L{};
        QTest::newRow("HFD asymmetric remove above")
            << 0 << false << 0 << 1 << 1.5 << L{} << true << false << 1.5 << L{};
        QTest::newRow("raw temps upstream remove all")
            << 2 << false << 0 << 0 << 0.0 << L{} << true << true << 0.0 << L{};
        QTest::newRow("raw temps remove below")
            << 2 << true << 0 << 2 << 17.0 << L{} << true << false << 17.0 << L{};
        // Same choice as the first row but for a kind with one signal set: the filter is made and
        // the second list stays as it was.
        QTest::newRow("velocities remove all")
            << 1 << true << 0 << 0 << 0.0 << L{} << true << false << 0.0 << L{};
        // Velocity thresholds are stored divided by the unit's multiplier: 12.0 typed becomes 12.0
        // / 24 = 0.5. Kinds other than 1 keep the typed number.
        QTest::newRow("velocities remove above")
            << 1 << true << 0 << 1 << 12.0 << L{} << true << false << 12.0 / m << L{};
        QTest::newRow("velocities remove below")
            << 1 << true << 0 << 2 << 6.0 << L{} << true << false << 6.0 / m << L{};
        QTest::newRow("TDP remove above") << 4 << true << 0 << 1 << 9.5 << L{} << true << false << 9.5 << L{};
        QTest::newRow("HFD time interpolate all")
            << 0 << true << 1 << 0 << 0.0 << L{2, 0} << true << false << 0.0 << L{2, 0};
        QTest::newRow("velocities time interpolate below")
            << 1 << true << 1 << 2 << 3.0 << L{1} << true << false << 3.0 / m << L{1};
        // Dynagage channels are stored in reverse of the dialog, as 3 minus the index, and the
        // order of ticking is kept: {0, 3} becomes {3, 0}.
        QTest::newRow("Dynagage time interpolate above")
            << 3 << true << 1 << 1 << 0.3 << L{0, 3} << true << false << 0.3 << L{3, 0};
        QTest::newRow("TDP time interpolate below")
            << 4 << true << 1 << 2 << 5.0 << L{1} << true << false << 5.0 << L{1};
        QTest::newRow("HFD position interpolate")
            << 0 << false << 2 << 0 << 2.0 << L{} << true << false << 2.0 << L{};
        // A position interpolation keeps its index as it is, unlike the channel lists of the other
        // kinds: 1 stays 1, where a reversal would give 2.
        QTest::newRow("Dynagage position interpolate")
            << 3 << true << 2 << 0 << 1.0 << L{} << true << false << 1.0 << L{};
        // No position interpolation exists for this kind: create must return null and leave both
        // lists and rows untouched.
        QTest::newRow("TDP position interpolate")
            << 4 << true << 2 << 0 << 1.0 << L{} << false << false << 0.0 << L{};
        QTest::newRow("HFD linear transform")
            << 0 << true << 3 << 0 << -0.15 << L{2} << true << false << -0.15 << L{2};
        // The offset is a velocity and is divided like a threshold, 2.0 / 24, while the positions
        // keep their dialog indices.
        QTest::newRow("velocities linear transform")
            << 1 << true << 3 << 0 << 2.0 << L{0, 1} << true << false << 2.0 / m << L{0, 1};
        QTest::newRow("Dynagage linear transform")
            << 3 << true << 3 << 0 << 0.01 << L{1} << true << false << 0.01 << L{2};
    }
    void creation()
    {
        QFETCH(int, kind);
        QFETCH(bool, symmetric);
        QFETCH(int, type);
        QFETCH(int, sub);
        QFETCH(double, typed);
        QFETCH(QList<int>, dialogPositions);
        QFETCH(bool, made);
        QFETCH(bool, twin);
        QFETCH(double, stored);
        QFETCH(QList<int>, positions);
        Sensor sensor(kind, symmetric);
        Settings& settings = sensor.fixture.settings;
        // Only these two kinds choose a list by the symmetric flag. For the others the filter is
        // expected in dataFilters.
        const bool twoSets = kind == 0 || kind == 2;
        // References, not copies, so the checks after create see the lists and rows it has
        // changed.
        QList<DataFilter*>& shown =
            twoSets && !symmetric ? settings.dataFiltersAsymmetric : settings.dataFilters;
        QList<DataFilter*>& other =
            twoSets && !symmetric ? settings.dataFilters : settings.dataFiltersAsymmetric;
        // Comparing addresses pairs each list with its own current row, without repeating the rule
        // that picked the list.
        int& shownRow = &shown == &settings.dataFilters ? settings.currentDataFilterRow
                                                        : settings.currentDataFilterAsymmetricRow;
        int& otherRow = &shown == &settings.dataFilters ? settings.currentDataFilterAsymmetricRow
                                                        : settings.currentDataFilterRow;

        DataFilter* filter = sensor.filters().create(choice(type, sub, typed, dialogPositions));
        QCOMPARE(filter != nullptr, made);
        QCOMPARE(shown.size(), made ? 2 : 1);
        QCOMPARE(shownRow, made ? 1 : 0);
        QCOMPARE(other.size(), twin ? 2 : 1);
        QCOMPARE(otherRow, twin ? 1 : 0);
        // A refused filter leaves nothing more to inspect, and the checks below would dereference
        // null.
        if (!made)
            return;
        QCOMPARE(shown.last(), filter);
        QCOMPARE(filter->type, type);
        QCOMPARE(filter->beginDateTime, Begin);
        QCOMPARE(filter->endDateTime, End);
        // qFuzzyCompare is of no use when a value is 0.0, so both sides are shifted by one;
        // several rows expect exactly 0.0.
        QVERIFY(qFuzzyCompare(1.0 + storedValue(filter), 1.0 + stored));
        QCOMPARE(storedPositions(filter), positions);
        if (auto* remove = dynamic_cast<DataFilterRemoveData*>(filter)) {
            QCOMPARE(remove->removeType, sub);
            // Thresholds are tested on the signal set they were marked on.
            QCOMPARE(remove->filterOnSymmetric, sub == 0 || symmetric);
        }
        if (twin) {
            // If no twin was added, last() is the filler, whose cast gives null, so the check on
            // pair must come before its fields are read.
            auto* pair = dynamic_cast<DataFilterRemoveData*>(other.last());
            QVERIFY(pair);
            QCOMPARE(pair->removeType, int(DataFilterRemoveData::All));
            QCOMPARE(pair->beginDateTime, Begin);
            QCOMPARE(pair->endDateTime, End);
            // The lookup is made through a fresh object, so the pair has to be found again from
            // the span in the settings, not from anything remembered by the object that created
            // it.
            QCOMPARE(sensor.filters().twin(Begin, End), other.last());
        }
    }

    // The dialog shows stored Dynagage channels reversed; a copy, so cancelling changes nothing.
    void dynagageChannelsInTheDialog()
    {
        Sensor sensor(3, true);
        SignalDataFilters filters = sensor.filters();
        QCOMPARE(filters.dialogLabels(), (QStringList{"Vin", "Ch", "Bh", "Ah"}));
        QCOMPARE(filters.positionLabels(), (QStringList{"Ah", "Bh", "Ch", "Vin"}));
        // Dialog index 3 is the last dialog label, and 3 - 3 = 0 is the first of the stored
        // labels, so both name the same channel.
        DataFilter* filter = filters.create(choice(1, 0, 0.0, {3})); // "Ah" in the dialog
        QCOMPARE(storedPositions(filter), QList<int>{0});
        // The copy belongs to the caller, so the scoped pointer deletes it at the end of the test.
        QScopedPointer<DataFilter> copy(filters.dialogCopy(filter));
        QCOMPARE(storedPositions(copy.data()), QList<int>{3});
        QCOMPARE(storedPositions(filter), QList<int>{0});
        // Row 1 is the created filter, as the filler holds row 0. The pointer from create is read
        // again afterwards, so modify has to change the filter in place when its kind stays the
        // same.
        filters.modify(1, choice(1, 0, 0.0, {0})); // "Vin" ticked
        QCOMPARE(storedPositions(filter), QList<int>{3});
        // Stored index 3 is looked up in positionLabels, giving Vin, the channel ticked as index
        // 0.
        QCOMPARE(filters.toolTip(filter), QString("Interpolating all values \non positions: Vin"));
    }

    void modifyingATwin_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("newRemoveType");
        QTest::addColumn<bool>("twinFollows");
        // The twin takes over the new span only while the edited filter still removes everything.
        // Once it gets a threshold the two part, and the twin keeps its old span and type.
        QTest::newRow("HFD stays remove all") << 0 << 0 << true;
        QTest::newRow("raw temps stays remove all") << 2 << 0 << true;
        QTest::newRow("HFD becomes above or equal") << 0 << 1 << false;
    }
    void modifyingATwin()
    {
        QFETCH(int, kind);
        QFETCH(int, newRemoveType);
        QFETCH(bool, twinFollows);
        Sensor sensor(kind, false);
        SignalDataFilters filters = sensor.filters();
        // The asymmetric set is shown, so the filter joins dataFiltersAsymmetric and its twin
        // dataFilters.
        filters.create(choice(0, 0, 0.0, {}));
        auto* pair = static_cast<DataFilterRemoveData*>(sensor.fixture.settings.dataFilters.last());
        DataFilterChoice edit = choice(0, newRemoveType, 0.7, {});
        // Ten minutes wider at each end, 09:50 to 11:40, so that a twin that followed differs from
        // one that stayed.
        edit.begin = Begin.addSecs(-600);
        edit.end = End.addSecs(600);
        filters.modify(1, edit);
        // Fetched after modify, from the list and row that were edited; the twin's pointer was
        // taken before and must still be valid.
        auto* filter =
            static_cast<DataFilterRemoveData*>(sensor.fixture.settings.dataFiltersAsymmetric.last());
        QCOMPARE(filter->beginDateTime, edit.begin);
        QCOMPARE(filter->removeType, newRemoveType);
        QCOMPARE(pair->beginDateTime, twinFollows ? edit.begin : Begin);
        QCOMPARE(pair->endDateTime, twinFollows ? edit.end : End);
        QCOMPARE(pair->removeType, int(DataFilterRemoveData::All));
        // The other list's first filter, not a remove filter, is never taken for a twin.
        QCOMPARE(sensor.fixture.settings.dataFilters.first()->type, int(DataFilterType::PositionInterpolate));
    }

    // A threshold typed as 1 in another unit is stored divided, and shown again as 1.
    void displayUnitsRoundTrip()
    {
        Sensor sensor(1, true);
        SignalDataFilters filters = sensor.filters();
        DataFilter* filter = filters.create(choice(0, 1, 1.0, {}));
        // QCOMPARE on doubles allows for rounding, so the quotient 1 / 24 need not match bit for
        // bit.
        QCOMPARE(static_cast<DataFilterRemoveData*>(filter)->aboveValue, 1.0 / Multiplier);
        QCOMPARE(filters.toolTip(filter), QString("Removing all values above or equal to 1."));
        // Editing also switches the threshold from above to below: 48 / 24 = 2 is stored in
        // belowValue, and the tooltip multiplies it back to 48.
        filters.modify(1, choice(0, 2, 48.0, {}));
        QCOMPARE(static_cast<DataFilterRemoveData*>(filter)->belowValue, 2.0);
        QCOMPARE(filters.toolTip(filter), QString("Removing all values below or equal to 48."));
    }

    void removing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("removeType");
        QTest::addColumn<int>("otherAfter");
        // The number is the size of the other list after the removal. It starts at 1, grows to 2
        // with the twin and must be back at 1.
        QTest::newRow("HFD remove all takes its twin") << 0 << 0 << 1;
        QTest::newRow("raw temps remove all takes its twin") << 2 << 0 << 1;
        QTest::newRow("HFD above or equal goes alone") << 0 << 1 << 2;
        // No twin is made here, so the other list holds just its filler from start to end.
        QTest::newRow("velocities: one list") << 1 << 0 << 1;
    }
    void removing()
    {
        QFETCH(int, kind);
        QFETCH(int, removeType);
        QFETCH(int, otherAfter);
        Sensor sensor(kind, true);
        Settings& settings = sensor.fixture.settings;
        SignalDataFilters filters = sensor.filters();
        filters.create(choice(0, removeType, 1.0, {}));
        // Another remove filter of the same span in the other list, so the
        // above-or-equal case shows that no twin is looked for.
        if (removeType != 0)
            settings.dataFiltersAsymmetric.append(
                new DataFilterRemoveData(Begin, End, DataFilterRemoveData::All));
        // Removing the last row moves the current row back to 0, the filter that is left.
        QVERIFY(filters.remove(1));
        QCOMPARE(settings.dataFilters.size(), 1);
        QCOMPARE(settings.dataFiltersAsymmetric.size(), otherAfter);
        QCOMPARE(settings.currentDataFilterRow, 0);
        // Rows outside the list are refused with false, here one past the end and a negative one.
        QVERIFY(!filters.remove(1));
        QVERIFY(!filters.remove(-1));
        // Emptying the list is allowed, and the current row then rests at 0 although no filter has
        // that row.
        QVERIFY(filters.remove(0));
        QVERIFY(settings.dataFilters.isEmpty());
        QCOMPARE(settings.currentDataFilterRow, 0);
    }

    void reordering_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("storedRow");
        // A step past either end changes nothing and keeps the row, yet move still reports true.
        QTest::newRow("first up") << 0 << -1 << "abc" << 0;
        // The stored row follows the moved filter: a goes from 0 to 1, giving bac and row 1.
        QTest::newRow("first down") << 0 << 1 << "bac" << 1;
        QTest::newRow("middle up") << 1 << -1 << "bac" << 0;
        QTest::newRow("middle down") << 1 << 1 << "acb" << 2;
        QTest::newRow("last down") << 2 << 1 << "abc" << 2;
    }
    void reordering()
    {
        QFETCH(int, row);
        QFETCH(int, step);
        QFETCH(QString, order);
        QFETCH(int, storedRow);
        // The plain fixture is used without fillers, so the list holds exactly the three filters
        // appended here.
        SensorFixture sensor(4, 3);
        QList<DataFilter*>& list = sensor.settings.dataFilters;
        for (int i = 0; i < 3; ++i)
            list.append(new DataFilterPositionInterpolate(Begin.addDays(i), End.addDays(i)));
        // The list is copied but the pointers in it are the same, so the original place of each
        // filter can be looked up after the move.
        const QList<DataFilter*> before = list;
        SignalDataFilters filters(&sensor.settings, &sensor.data);
        QVERIFY(filters.move(row, step));
        QString got;
        // Each filter is written as the letter of its former place: after the first two are
        // swapped the indices 1, 0, 2 read bac.
        for (DataFilter* f : list)
            got += QChar('a' + before.indexOf(f));
        QCOMPARE(got, order);
        QCOMPARE(sensor.settings.currentDataFilterRow, storedRow);
        // Row 3 does not exist, so the call is refused even though the target row 2 does.
        QVERIFY(!filters.move(3, -1));
    }

    void listTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // Holds the closing bracket as well; the opening one comes with each row's prefix.
        const QString span = "01/06/2024 10:00 - 01/06/2024 11:30)";
        QTest::newRow("remove") << 0 << "Remove data (" + span;
        QTest::newRow("time") << 1 << "Time interpolate (" + span;
        QTest::newRow("position") << 2 << "Position interpolate (" + span;
        QTest::newRow("linear") << 3 << "Linear transform (" + span;
    }
    void listTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        Sensor sensor(0, true);
        DataFilter* filter = sensor.filters().create(choice(type, 0, 1.0, {0}));
        // A fixed locale keeps the expected day, month and year order independent of the machine's
        // settings.
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(SignalDataFilters::text(filter, british), text);
    }

    void toolTips_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sub");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("tip");
        using L = QList<int>;
        QTest::newRow("remove all") << 0 << 0 << 0 << 0.0 << L{} << "Removing all values.";
        QTest::newRow("remove above")
            << 0 << 0 << 1 << 1.25 << L{} << "Removing all values above or equal to 1.25.";
        // The typed 0.5 is stored divided by 24 and must be shown as 0.5 again.
        QTest::newRow("remove below, velocities")
            << 1 << 0 << 2 << 0.5 << L{} << "Removing all values below or equal to 0.5.";
        // An unknown remove type gives an empty text rather than a wrong description.
        QTest::newRow("remove, other type") << 0 << 0 << 7 << 0.5 << L{} << "";
        QTest::newRow("time all") << 0 << 1 << 0 << 0.0 << L{0, 2}
                                  << "Interpolating all values \non positions: P1, P3";
        QTest::newRow("time above") << 0 << 1 << 1 << 3.0 << L{1}
                                    << "Interpolating all values above or equal to 3 \non positions: P2";
        // Numbers are shown with six significant digits, so 1.0 / 3 reads 0.333333.
        QTest::newRow("time below")
            << 4 << 1 << 2 << 1.0 / 3 << L{2}
            << "Interpolating all values below or equal to 0.333333 \non positions: P3";
        // An unknown interpolation type drops the leading sentence but still lists the positions,
        // in stored order.
        QTest::newRow("time, other type") << 0 << 1 << 5 << 0.0 << L{2, 0} << "P3, P1";
        QTest::newRow("time, no positions")
            << 0 << 1 << 0 << 0.0 << L{} << "Interpolating all values \non positions: ";
        // Index 7 has no label, so it adds an empty entry and the text ends in a comma and a
        // space.
        QTest::newRow("time, index without label")
            << 0 << 1 << 0 << 0.0 << L{0, 7} << "Interpolating all values \non positions: P1, ";
        QTest::newRow("position") << 0 << 2 << 0 << 1.0 << L{} << "Position: P2";
        QTest::newRow("linear") << 0 << 3 << 0 << -0.15 << L{2, 1}
                                << "Offset: -0.15; Multiplier: 1.5; Positions: P3, P2";
        QTest::newRow("linear, velocities")
            << 1 << 3 << 0 << 2.0 << L{0} << "Offset: 2; Multiplier: 1.5; Positions: P1";
        // Dialog indices 0 and 3 are stored as 3 and 0, and the stored labels at those places are
        // Vin and Ah.
        QTest::newRow("Dynagage linear")
            << 3 << 3 << 0 << 0.0 << L{0, 3} << "Offset: 0; Multiplier: 1.5; Positions: Vin, Ah";
    }
    void toolTips()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, sub);
        QFETCH(double, typed);
        QFETCH(QList<int>, positions);
        QFETCH(QString, tip);
        Sensor sensor(kind, true);
        // P1 to P3 stand for the sensor's position labels.
        const QStringList labels = sensor.fixture.data.positionsStringList();
        // Kind 3 is left out because its row names the channels directly. For the rest, a P2 in
        // the expected text becomes the sensor's second label.
        for (int i = 0; i < 3 && kind != 3; ++i)
            tip.replace(QString("P%1").arg(i + 1), labels.value(i));
        SignalDataFilters filters = sensor.filters();
        // create is given only types 0 to 2; the unusual ones, 5 and 7, go in as 2 and are written
        // straight into the filter below.
        DataFilter* filter = filters.create(choice(type, qMin(sub, 2), typed, positions));
        QVERIFY(filter);
        // Types the dialog never offers, as a project file may hold them.
        if (auto* remove = dynamic_cast<DataFilterRemoveData*>(filter))
            remove->removeType = sub;
        if (auto* time = dynamic_cast<DataFilterTimeInterpolate*>(filter))
            time->removeType = sub;
        // Checked against the live filter after its type was overwritten, so the text comes from
        // what is stored, not from the choice.
        QCOMPARE(filters.toolTip(filter), tip);
    }

    // Extracting again through a new filter: the period loses the removed
    // measurements and the later stages are marked stale.
    void rerunExtractsThroughTheFilters()
    {
        SensorFixture sensor(0, 3);
        // Counted before rerun, which shrinks the extracted period.
        const int before = sensor.samples();
        SignalDataFilters filters(&sensor.settings, &sensor.data);
        // A remove-all filter of this kind brings a twin, so both signal sets are expected to lose
        // the same measurements.
        filters.create(choice(0, 0, 0.0, {}));
        filters.rerun();
        QVERIFY(sensor.data.recalculationRequired);
        // 10:00 to 11:30 at 10-minute steps, both ends included.
        QCOMPARE(sensor.samples(), before - 10);
        QCOMPARE(sensor.data.symmetricDegrees().first().size(), before - 10);
        QCOMPARE(sensor.data.asymmetricDegrees().first().size(), before - 10);
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, or the test's
// meta-object code is never compiled in.
CORVANE_TEST_MAIN(TestSignalDataFilters)
#include "tst_signaldatafilters.moc"
