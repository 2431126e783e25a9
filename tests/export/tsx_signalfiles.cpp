// The signal and uncorrected-velocity files: their exact layouts, and that
// each layout the readers take loads back to the same numbers and times.
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "ExportContext.h"
#include "ExportFixture.h"
#include "ExportReload.h"
#include "ExportRunner.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "GenericSignalsExport.h"
#include "InstrumentSignalsExport.h"
#include "KValue.h"
#include "LocalZone.h"
#include "Period.h"
#include "Preferences.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"
#include "TextEncoding.h"
#include "UncorrectedVelocitiesExport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Changes the preference on the one Preferences instance, so the unit outlives the test that set
// it. init() puts cm.h^-1 back before the next test row; a test that needs another unit sets it in
// its own body, before the writer runs.
void setVelocityUnit(const QString& unit)
{
    Preferences::instance()->currentVelocityUnit = unit;
}

// Two numbers equal to ten significant digits.
bool sameTo10Digits(double a, double b)
{
    // NaN differs from itself, so without this branch a missing sample that came back as missing
    // would count as changed. A NaN on one side alone gives false.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The tolerance is relative to the larger magnitude. 3.14159265358979 written as 3.141592654
    // is off by about 4.1e-10, and about 1.57e-9 is allowed. Two zeros pass, because the test is 0
    // <= 0 and not a strict comparison.
    return std::fabs(a - b) <= 5e-10 * std::max(std::fabs(a), std::fabs(b));
}

// Values with every digit in use, signs and exponents.
const QVector<double> awkward = {3.14159265358979, -1.23456789012e-5, 123456.789012345, 0.1, 9999999999.4};
// Five samples, as in awkward and in the stamps(5) that go with them; the round trips compare row
// lengths as well as values. The two vectors differ at every index, so rows exchanged between
// positions show up as wrong numbers.
const QVector<double> awkward2 = {2.71828182845905, 42, -0.000123456789, 1e-7, 7.77777777777};

// One entry of the table that drives the round-trip tests. make and writer return new objects that
// the caller owns, and the writer is built on pointers into the pair, so the pair has to outlive
// it. series picks the samples the layout carries and is applied to both the exported and the
// reloaded data. The reloaded kind is stated apart from the exported one because the two may
// differ.
struct Layout {
    std::function<ExportPair*()> make;
    std::function<CsvExport*(ExportPair*)> writer;
    std::function<DataContainer::Series(const DataContainer&)> series;
    int reloadedKind;
    QString reloadedName;
};

// Builds a two-position pair with velocities, whatever kind it is told; reloadRefusals uses it for
// HFD and raw temperatures too. Row 0 is the inner position and row 1 the outer one, which the
// files write in the opposite order. The caller owns the result.
ExportPair* meter(int kind, const QString& name)
{
    auto* pair = new ExportPair(kind, name, 2);
    pair->data.m_dateTimes = stamps(5);
    pair->data.m_rawVelocities = {awkward2, awkward};
    return pair;
}

// Builds the table anew at each call. The keys double as test row titles and as values that other
// code tests: nameWith() compares them and fileEncoding looks for the prefix "generic", so
// renaming a key can change what a test does. An entry added here is picked up by each test that
// loops over the keys.
QMap<QString, Layout> layouts()
{
    QMap<QString, Layout> all;
    all["instrument HRM velocities"] = {
        [] { return meter(SensorKind::HrmVelocities, "Meter 12 (SN123)"); },
        [](ExportPair* p) { return new InstrumentSignalsExport(&p->settings, &p->data); },
        [](const DataContainer& d) { return d.m_rawVelocities; }, SensorKind::HrmVelocities,
        "Meter 12 (SN123)"};
    all["instrument Dynagage"] = {
        [] {
            auto* pair = new ExportPair(SensorKind::Dynagage, "SN77", 1);
            pair->data.m_dateTimes = stamps(5);
            // Four channels although the pair has one position: the file has the columns Ah, Bh,
            // Ch and Vin in this order.
            pair->data.dynagageChannels = {awkward, awkward2, awkward, awkward2};
            return pair;
        },
        [](ExportPair* p) { return new InstrumentSignalsExport(&p->settings, &p->data); },
        [](const DataContainer& d) { return d.dynagageChannels; }, SensorKind::Dynagage, "SN77"};
    all["instrument TDP"] = {
        [] {
            auto* pair = new ExportPair(SensorKind::Tdp, "Beech (T9)", 3);
            pair->data.m_dateTimes = stamps(5);
            // The three rows hold different numbers. The file lists the last position first, so a
            // reader that failed to turn the order back would put 1 to 5 into row 0 instead of row
            // 2.
            pair->data.tdpDeltaT = {awkward, awkward2, QVector<double>{1, 2, 3, 4, 5}};
            return pair;
        },
        [](ExportPair* p) { return new InstrumentSignalsExport(&p->settings, &p->data); },
        [](const DataContainer& d) { return d.tdpDeltaT; }, SensorKind::Tdp, "Beech (T9)"};
    // The series accessor joins both halves, so one comparison covers them: with two positions,
    // rows 0 and 1 are symmetric and rows 2 and 3 asymmetric. The file itself alternates the two
    // halves position by position.
    all["generic HFD"] = {[] {
                              auto* pair = new ExportPair(SensorKind::Hfd, "HFD 123", 2);
                              pair->data.m_dateTimes = stamps(5, 86400 / 2 + 1);
                              pair->data.m_symmetricDegrees = {awkward, awkward2};
                              pair->data.m_asymmetricDegrees = {awkward2, awkward};
                              return pair;
                          },
                          [](ExportPair* p) { return new GenericSignalsExport(&p->settings, &p->data); },
                          [](const DataContainer& d) { return d.m_symmetricDegrees + d.m_asymmetricDegrees; },
                          SensorKind::Hfd, "HFD 123"};
    // This entry relies on init() having set cm.h^-1. The generic layout writes velocities in the
    // preferred unit, and reloadRefusal() turns down a velocity file in cm.s^-1.
    all["generic HRM velocities"] = {
        [] { return meter(SensorKind::HrmVelocities, "VQJ 9"); },
        [](ExportPair* p) { return new GenericSignalsExport(&p->settings, &p->data); },
        [](const DataContainer& d) { return d.m_rawVelocities; }, SensorKind::HrmVelocities, "VQJ 9"};
    // The exported sensor holds raw temperatures, but the file carries its velocities, so the
    // expected kind after loading is HrmVelocities.
    all["uncorrected velocities"] = {
        [] { return meter(SensorKind::HrmRawTemperatures, "Probe 7 (SN9)"); },
        [](ExportPair* p) { return new UncorrectedVelocitiesExport(&p->settings, &p->data); },
        [](const DataContainer& d) { return d.m_rawVelocities; }, SensorKind::HrmVelocities, "Probe 7 (SN9)"};
    return all;
}
// The local times of 31 Oct 2021 in Brussels from 02:15 (summer time) on,
// half an hour apart: 02:15 and 02:45 come twice, then 03:15.
QVector<QDateTime> acrossAutumnChange(int count)
{
    // The start is given in UTC because 02:15 local time is ambiguous on this day. 00:15 UTC is
    // 02:15 at two hours ahead; two steps later 01:15 UTC is 02:15 again, now one hour ahead, and
    // the fifth time, 02:15 UTC, is 03:15.
    const qint64 first = QDateTime(QDate(2021, 10, 31), QTime(0, 15), Qt::UTC).toMSecsSinceEpoch();
    QVector<QDateTime> times;
    // The cast comes first so that the product is computed in 64 bits. In 32 bits, i * 1800 * 1000
    // would overflow from i = 1194 on.
    for (int i = 0; i < count; ++i)
        times << QDateTime::fromMSecsSinceEpoch(first + qint64(i) * 1800 * 1000);
    return times;
}

// The name of a sensor of the layout with `part` in it, in the form that
// layout gives its sensors: "<part> (WZK3307)" from an instrument file,
// "HFD <part>" or "VQJ <part>" from the generic layout.
QString nameWith(const QString& layout, const QString& part)
{
    // The generic layout loads back only when the name tells the kind: "HFD" for heat-field
    // sensors, "VQJ" without "HFD" for velocities. The prefix keeps reloadRefusal() empty whatever
    // the part holds, provided the part does not contain "HFD" itself.
    if (layout == "generic HFD")
        return "HFD " + part;
    if (layout == "generic HRM velocities")
        return "VQJ " + part;
    // A name of this form splits into two header fields: "Pine 4, north (WZK3307)" gives the
    // instrument name "Pine 4, north" and the serial WZK3307.
    return part + " (WZK3307)";
}

// Writes the pair with the layout's writer and loads the file back into the
// project as the export's reload does; the reloaded sensor's file, or null.
File* exportAndReload(const Layout& layout, ExportPair* pair, const QString& path)
{
    // Built here and not by the caller, so it sees the name, times and periods that the test has
    // changed in the pair beforehand. It is freed on return, while the pair stays with the caller.
    std::unique_ptr<CsvExport> csv(layout.writer(pair));
    {
        // The inner block closes the file, and so flushes it, before the reload opens the same
        // path.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || !csv->write(&out))
            return nullptr;
    }
    // The refusal is asked for first, as a layout that refuses must not be reloaded. A refusal and
    // a failed load both end in null, so the caller has a single result to check.
    if (!csv->reloadRefusal().isEmpty() ||
        !ExportReload::reload(path, *csv, "Export signals", ExportContext()))
        return nullptr;
    // The File is looked up in the project and not handed over. The caller removes the path from
    // the project when done, and must not delete the pointer.
    return Files::instance()->file(path);
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, with init() before each
// run. The fixed-text tests pin down what the writers produce; the round-trip tests then check
// that the readers get the same sensor back from it.
class TestSignalFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, not just once per test function, so a row that changed the unit
    // does not affect the next.
    void init() { setVelocityUnit("cm.h^-1"); }

    void instrumentLayouts_data();
    void instrumentLayouts();
    void genericLayouts_data();
    void genericLayouts();
    void uncorrectedVelocities();
    void roundTrip_data();
    void roundTrip();
    void reloadAsVelocitySensor();
    void reloadKeepsSensor_data();
    void reloadKeepsSensor();
    void fileEncoding_data();
    void fileEncoding();
    void reloadRefusals_data();
    void reloadRefusals();
    void tooFewRowsNotReloaded_data();
    void tooFewRowsNotReloaded();
    void downloadsRoundTrip_data();
    void downloadsRoundTrip();
    void stampedRowsRoundTrip_data();
    void stampedRowsRoundTrip();
    void silentEnds_data();
    void silentEnds();
    void writerChoice_data();
    void writerChoice();
    void nameFields_data();
    void nameFields();
    void numbers_data();
    void numbers();
    void progressSteps_data();
    void progressSteps();
};

// The expected column holds the whole file, so a changed label, column order or line end fails.
// The kinds are cast to int because QTest checks the streamed type against the declared type of
// the column.
void TestSignalFiles::instrumentLayouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("positions");
    QTest::addColumn<QString>("expected");

    // The outer position is written first: 12.5 comes from series 1 and 10.25 from series 0. In
    // the second row 1.2345678912e-5 is cut to ten significant digits, 1.234567891e-05.
    QTest::newRow("HRM velocities, meter name, cm/h whatever the unit")
        << int(SensorKind::HrmVelocities) << "Meter 12 (SN123)" << 2
        << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,SN123\nInstrument Name:,Meter 12\n#DATA_START_416\n"
           "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr)\n"
           "05/01/2021,5,14:03:07,12.5,10.25\n05/01/2021,5,14:13:07,1.234567891e-05,-3\n";
    // A name without parentheses goes into the serial field whole and leaves the instrument name
    // empty. The missing first-channel sample of the second row is written as nan, which keeps the
    // column count.
    QTest::newRow("Dynagage, serial only")
        << int(SensorKind::Dynagage) << "SN77" << 1
        << "#DYN\nCFMT_2E2C\nSerial Number:,SN77\nInstrument Name:,\n#DATA_START\n"
           "Date,DOY,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V)\n"
           "05/01/2021,5,14:03:07,0.1,0.2,0.3,12.5\n05/01/2021,5,14:13:07,nan,0.21,0.31,12.25\n";
    // An empty name still needs something in the serial field, and UnknownSensor is written there.
    QTest::newRow("Dynagage, no name")
        << int(SensorKind::Dynagage) << "" << 1
        << "#DYN\nCFMT_2E2C\nSerial Number:,UnknownSensor\nInstrument Name:,\n#DATA_START\n"
           "Date,DOY,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V)\n"
           "05/01/2021,5,14:03:07,0.1,0.2,0.3,12.5\n05/01/2021,5,14:13:07,nan,0.21,0.31,12.25\n";
    // Series {0, 10}, {1, 11}, {2, 12} come out as 2,1,0 and 12,11,10, so column dT 1 is the last
    // position. The name is split at its last parenthesis, leaving "A (B)" as the instrument name.
    QTest::newRow("TDP, last position first")
        << int(SensorKind::Tdp) << "A (B) (C)" << 3
        << "#TDP\nCFMT_2E2C\nSerial Number:,C\nInstrument Name:,A (B)\n#DATA_START\n"
           "Date,DOY,Time,dT 1 (mV),dT 2 (mV),dT 3 (mV)\n"
           "05/01/2021,5,14:03:07,2,1,0\n05/01/2021,5,14:13:07,12,11,10\n";
}

void TestSignalFiles::instrumentLayouts()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, positions);
    QFETCH(QString, expected);
    // A unit other than that of the file shows that the preference is ignored here: the header
    // still has to say cm/hr and 12.5 has to stay 12.5, not 12.5 / 3600.
    setVelocityUnit("cm.s^-1");
    ExportPair pair(kind, name, positions);
    pair.data.m_dateTimes = stamps(2);
    // The samples of all three kinds are filled in for each row; the writer has to pick by the
    // sensor kind. Velocities are inner position first, the reverse of the columns.
    pair.data.m_rawVelocities = {{10.25, -3}, {12.5, 1.2345678912e-5}};
    pair.data.dynagageChannels = {{0.1, qQNaN()}, {0.2, 0.21}, {0.3, 0.31}, {12.5, 12.25}};
    pair.data.tdpDeltaT = {{0, 10}, {1, 11}, {2, 12}};
    InstrumentSignalsExport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv), expected);
}

// The first expected line is the text <program line>, because the real one carries a date and
// could not be a constant. Every line of this layout ends with a comma after its last column,
// unlike the instrument files.
void TestSignalFiles::genericLayouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("positions");
    QTest::addColumn<QString>("expected");

    // Three positions give six columns, numbered 0 to 5, with the name repeated above each.
    // Position 0 gives 0.5 and -0.5, then position 1 gives 1.5 and -1.5, so the halves alternate
    // and do not stand in two blocks.
    QTest::newRow("HFD, symmetric then asymmetric per position")
        << int(SensorKind::Hfd) << "HFD 123" << 3
        << "<program line>\ndate time,DOY,HFD 123,HFD 123,HFD 123,HFD 123,HFD 123,HFD 123,\n"
           "dd/MM/yyyy hh:mm:ss,DOY,0 (DegC),1 (DegC),2 (DegC),3 (DegC),4 (DegC),5 (DegC),\n"
           "05/01/2021 14:03:07,5,0.5,-0.5,1.5,-1.5,2.5,-2.5,\n";
    // The values are converted, not just relabelled: 6 cm/h is 0.1 cm/min and 12 cm/h is 0.2
    // cm/min. The outer position, series 1, leads, so the row reads 0.2,0.1.
    QTest::newRow("HRM velocities, outer first, in the preferred unit")
        << int(SensorKind::HrmVelocities) << "" << 2
        << "<program line>\ndate time,DOY,UnknownSensor,UnknownSensor,\n"
           "dd/MM/yyyy hh:mm:ss,DOY,0 (cm.min^-1),1 (cm.min^-1),\n05/01/2021 14:03:07,5,0.2,0.1,\n";
    // The test supplies three temperature series and this row asks for two positions, so the third
    // must not appear. Index 1 is then the outer one: 21 and 31 come first, followed by 20 and 30
    // from index 0. The raw-temperature layout keeps the 250 ms of the stamp, which the other
    // kinds drop.
    QTest::newRow("HRM raw temperatures, two positions, with milliseconds")
        << int(SensorKind::HrmRawTemperatures) << "Raw" << 2
        << "<program line>\ndate time,DOY,Raw,Raw,Raw,Raw,\n"
           "dd/MM/yyyy hh:mm:ss.zzz,DOY,0_OuterDownstream(DegC),1_OuterUpstream(DegC),"
           "2_InnerDownstream(DegC),3_InnerUpstream(DegC),\n05/01/2021 14:03:07.250,5,21,31,20,30,\n";
    // Just the first and the last pair are called outer and inner; the middle one has a bare
    // Downstream and Upstream, with no underscore after its number.
    QTest::newRow("HRM raw temperatures, three positions")
        << int(SensorKind::HrmRawTemperatures) << "Raw" << 3
        << "<program line>\ndate time,DOY,Raw,Raw,Raw,Raw,Raw,Raw,\n"
           "dd/MM/yyyy hh:mm:ss.zzz,DOY,0_OuterDownstream(DegC),1_OuterUpstream(DegC),2Downstream(DegC),"
           "3Upstream(DegC),4_InnerDownstream(DegC),5_InnerUpstream(DegC),\n"
           "05/01/2021 14:03:07.250,5,22,32,21,31,20,30,\n";
    // With a single position the same index is both first and last. It has to get the outer label,
    // and its values are those of series 0.
    QTest::newRow("HRM raw temperatures, one position is outer")
        << int(SensorKind::HrmRawTemperatures) << "Raw" << 1
        << "<program line>\ndate time,DOY,Raw,Raw,\n"
           "dd/MM/yyyy hh:mm:ss.zzz,DOY,0_OuterDownstream(DegC),1_OuterUpstream(DegC),\n"
           "05/01/2021 14:03:07.250,5,20,30,\n";
    // The generic layout has no columns for this kind, so the sensor name is missing from the
    // header too and the date and day of year are what is left.
    QTest::newRow("Dynagage: time stamps only")
        << int(SensorKind::Dynagage) << "Gauge" << 1
        << "<program line>\ndate time,DOY,\ndd/MM/yyyy hh:mm:ss,DOY,\n05/01/2021 14:03:07,5,\n";
}

void TestSignalFiles::genericLayouts()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, positions);
    QFETCH(QString, expected);
    // Neither the stored unit, cm/h, nor the one set by init(), so a missing conversion would show
    // in the numbers.
    setVelocityUnit("cm.min^-1");
    ExportPair pair(kind, name, positions);
    pair.settings.thermocoupleDistance = 1; // labels need positions
    pair.data.m_dateTimes = stamps(1);
    // Raw temperatures have a time list of their own, separate from the one the other kinds use.
    // Both are filled so that the same setup serves every row.
    pair.data.m_rawTemperaturesDateTimes = stamps(1);
    pair.data.m_symmetricDegrees = {{0.5}, {1.5}, {2.5}};
    pair.data.m_asymmetricDegrees = {{-0.5}, {-1.5}, {-2.5}};
    pair.data.m_rawVelocities = {{6}, {12}};
    pair.data.m_rawTemperaturesDownstream = {{20}, {21}, {22}};
    pair.data.m_rawTemperaturesUpstream = {{30}, {31}, {32}};
    GenericSignalsExport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv), expected);
}

// The header block equals that of the instrument velocity file, but the column line and the rows
// end with an extra comma here. The sensor is one of raw temperatures, and the preferred unit is
// again set to one that the file must not use.
void TestSignalFiles::uncorrectedVelocities()
{
    setVelocityUnit("cm.s^-1");
    ExportPair pair(SensorKind::HrmRawTemperatures, "Probe 7 (SN9)", 2);
    pair.data.m_dateTimes = {QDateTime(QDate(2021, 1, 5), QTime(14, 0))};
    pair.data.m_rawVelocities = {{10.25}, {12.5}};
    UncorrectedVelocitiesExport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv), QString("#WZK_R1-3\nCFMT_2E2C\nSerial Number:,SN9\nInstrument Name:,Probe 7\n"
                                       "#DATA_START_416\n"
                                       "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),\n"
                                       "05/01/2021,5,14:00:00,12.5,10.25,\n"));
    QVERIFY(csv.reloadable());
}

void TestSignalFiles::roundTrip_data()
{
    QTest::addColumn<QString>("layout");
    // keys() returns a list of its own, which the loop keeps alive. Looping over the map itself by
    // reference through value access on the temporary would not give that.
    for (const QString& name : layouts().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestSignalFiles::roundTrip()
{
    // The File is built directly and not through the project, so there is nothing to remove from
    // Files at the end. The writer is declared after its pair and is therefore destroyed before
    // it.
    QFETCH(QString, layout);
    const Layout l = layouts().value(layout);
    std::unique_ptr<ExportPair> pair(l.make());
    std::unique_ptr<CsvExport> csv(l.writer(pair.get()));
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(csv->write(&out));
    }

    File file(path);
    QVERIFY(file.load());
    QCOMPARE(file.sensorNames, QStringList{l.reloadedName});
    Settings* settings = file.sensorSettings(l.reloadedName);
    DataContainer* data = file.sensorData(l.reloadedName);
    QVERIFY(settings && data);
    QCOMPARE(settings->sensorKind, l.reloadedKind);
    // dateTimes() and the series read below are those of the current period, so they have to be
    // extracted first. No period was added in this test.
    data->extractCurrentPeriod();

    const QVector<QDateTime> times = data->dateTimes();
    QCOMPARE(times.size(), pair->data.m_dateTimes.size());
    // The exported stamps carry milliseconds and the file holds whole seconds, so 14:03:07.250
    // comes back as 14:03:07. Less than one second of difference is the loss this format allows.
    for (int i = 0; i < times.size(); ++i)
        QVERIFY2(std::abs(times.at(i).msecsTo(pair->data.m_dateTimes.at(i))) < 1000,
                 qPrintable(times.at(i).toString(Qt::ISODateWithMs)));
    const DataContainer::Series expected = l.series(pair->data);
    const DataContainer::Series reloaded = l.series(*data);
    QCOMPARE(reloaded.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        // The lengths are compared before at() is used: a failed QCOMPARE leaves the test
        // function, whereas at() past the end would stop the whole program in a debug build.
        QCOMPARE(reloaded.at(row).size(), expected.at(row).size());
        for (int i = 0; i < expected.at(row).size(); ++i)
            QVERIFY2(sameTo10Digits(reloaded.at(row).at(i), expected.at(row).at(i)),
                     qPrintable(QString("row %1 sample %2: %3 read back as %4")
                                    .arg(row)
                                    .arg(i)
                                    .arg(expected.at(row).at(i), 0, 'g', 17)
                                    .arg(reloaded.at(row).at(i), 0, 'g', 17)));
    }
}

void TestSignalFiles::reloadAsVelocitySensor()
{
    // A raw-temperature sensor's velocities come back as an HRM-velocity
    // sensor with its properties and periods, without its filters.
    std::unique_ptr<ExportPair> pair(meter(SensorKind::HrmRawTemperatures, "Probe 7 (SN9)"));
    pair->settings.probeSpacing = 0.6;
    pair->settings.numPositions = 2;
    // The first period spans everything and the second runs from sample 1 to sample 3. Making the
    // second one current shows that the index is carried over, not just the list.
    pair->settings.periods.add(stamps(5).first(), stamps(5).last());
    pair->settings.periods.add(stamps(5).at(1), stamps(5).at(3));
    pair->settings.periods.currentIndex = 1;
    pair->settings.dataFilters << new DataFilterRemoveData;
    UncorrectedVelocitiesExport csv(&pair->settings, &pair->data);
    QTemporaryDir dir;
    const QString path = dir.filePath("velocities.csv");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(csv.write(&out));
    }
    QStringList shown;
    ExportContext context;
    // The callback writes into shown by reference, so shown is declared before the context and
    // outlives it. It has to be called once for a successful reload, with the path.
    context.fileAdded = [&shown](const QString& added) { shown << added; };
    QVERIFY(ExportReload::reload(path, csv, "Export uncorrected velocities", context));
    QCOMPARE(shown, QStringList{path});
    Settings* target = Files::instance()->file(path)->sensorSettings("Probe 7 (SN9)");
    QVERIFY(target);
    QCOMPARE(target->sensorKind, int(SensorKind::HrmVelocities));
    QCOMPARE(target->probeSpacing, 0.6);
    QCOMPARE(target->dataFileName, path);
    QVERIFY(target->dataFilters.isEmpty());
    // The filter is left out of the reloaded sensor, and the exported sensor must still have its
    // own: dropping filters may not touch the source.
    QCOMPARE(pair->settings.dataFilters.size(), 1);
    QCOMPARE(target->periods.periods.size(), 2);
    QCOMPARE(target->periods.currentIndex, 1);
    // The period began at 14:13:07.250, but the reloaded rows have whole seconds. The expected
    // begin is therefore 14:13:07, the stamp that sample 1 has in the file.
    QCOMPARE(target->periods.current()->beginDateTime, QDateTime(stamps(5).at(1).date(), QTime(14, 13, 7)));

    // Once in the project, the same path is not loaded twice.
    ScriptedPrompts prompts;
    // The warning is scripted for the second attempt alone; the first one above ran without any
    // prompt expected. Its box title is the text passed to reload().
    prompts.expect(Prompts::Kind::Warning, "Export uncorrected velocities");
    QVERIFY(!ExportReload::reload(path, csv, "Export uncorrected velocities", context));
    VERIFY_PROMPTS_DONE(prompts);
    QCOMPARE(prompts.records().first().text, "Could not load the file. It is already loaded.\n\n" + path);
    QCOMPARE(shown.size(), 1);
    // The project outlives this test and the temporary folder, so the file is taken out by hand.
    // The pointer target is not used after this.
    Files::instance()->remove(path);
}

// positions is 0 where the layout's own number is kept. autumn replaces the times by those across
// the clock change.
void TestSignalFiles::reloadKeepsSensor_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("autumn");
    QTest::addColumn<int>("positions");
    // The parts hold what could upset a reader: separators, quotes, and words that the header
    // itself uses as labels or as the start of the data. The first byte literal is split before
    // the letter d because a hex escape takes every hex digit that follows. The zero character is
    // appended as a QChar, since a C string literal would end there.
    const QStringList parts{"Pine 4, north", "Pine 4; north", "Pine \"4\" north", "O'Brien's oak",
                            "Instrument Name: 7", "Serial # 7", "Vine#DATA_START 7",
                            // Past Latin-1, and Latin-1 letters whose bytes spell UTF-8.
                            QString::fromUtf8("\xc5\x81\xc3\xb3"
                                              "d\xc5\xba oak \xef\xbb\xbf"),
                            QString::fromUtf8("Eiche \xc3\x83\xc2\xbc"),
                            // A control character the readers keep.
                            QString("Pine") + QChar(0) + "4"};
    for (const QString& layout : layouts().keys()) {
        // The row title is cut at a zero character, as qPrintable gives a C string. The name
        // column holds the full text, and that is what the test uses.
        for (const QString& part : parts)
            QTest::newRow(qPrintable(layout + ": " + part)) << layout << nameWith(layout, part) << false << 0;
        // The time list is exchanged while the layout's usual name is kept, so a failure here
        // points to the times and not to the name.
        QTest::newRow(qPrintable(layout + ": across the autumn clock change"))
            << layout << layouts().value(layout).reloadedName << true << 0;
        // Blanks are the name's own: one at its end, two in a row.
        QTest::newRow(qPrintable(layout + ": a blank at the end"))
            << layout << nameWith(layout, "Pine 4") + " " << false << 0;
        QTest::newRow(qPrintable(layout + ": two blanks in a row"))
            << layout << nameWith(layout, "Pine  4") << false << 0;
    }
    // The instrument layouts write the instrument name and the serial on
    // lines of their own, and each line is read back alone: Latin-1 letters
    // that spell UTF-8 beside a serial whose bytes do not.
    for (const char* layout :
         {"instrument HRM velocities", "instrument Dynagage", "instrument TDP", "uncorrected velocities"})
        QTest::newRow(qPrintable(QString(layout) + ": a name that spells UTF-8 and a serial that does not"))
            << layout << QStringLiteral("\u00c3\u00bc (\u00d67)") << false << 0;
    // The serial itself contains a header label and a comma, so the reader must take the field by
    // its place and quoting, not by searching for the label.
    QTest::newRow("instrument HRM velocities: a serial with a comma and a label")
        << "instrument HRM velocities"
        << "Meter 12 (Serial Number:, 5)" << false << 0;
    QTest::newRow("generic HFD: one position") << "generic HFD"
                                               << "HFD 1" << true << 1;
    QTest::newRow("generic HRM velocities: one position") << "generic HRM velocities"
                                                          << "VQJ 1" << false << 1;
}

// Every layout the signal exports write loads back as the exported sensor,
// whatever its name holds: every row at its own instant (the hour that comes
// twice in autumn included), every value, and the sensor's properties,
// periods and K-values on the reloaded sensor.
void TestSignalFiles::reloadKeepsSensor()
{
    QFETCH(QString, layout);
    QFETCH(QString, name);
    QFETCH(bool, autumn);
    QFETCH(int, positions);
    const Layout l = layouts().value(layout);
    std::unique_ptr<ExportPair> pair(l.make());
    // The name is changed before exportAndReload() builds the writer. It is the settings' name,
    // not the one given to make(), that has to appear in the file and on the reloaded sensor.
    pair->settings.sensorName = name;
    if (autumn)
        pair->data.m_dateTimes = acrossAutumnChange(pair->data.m_dateTimes.size());
    if (positions > 0) {
        // The number of positions is kept in the settings and in the data, and both have to agree
        // with the number of series. Resizing the series a layout does not use merely adds an
        // empty row, which its accessor does not read.
        pair->settings.numPositions = pair->data.numPositions = positions;
        pair->data.m_symmetricDegrees.resize(positions);
        pair->data.m_asymmetricDegrees.resize(positions);
        pair->data.m_rawVelocities.resize(positions);
    }
    const int m = pair->data.positionsStringList().size();
    pair->settings.sapWoodDepth = 3.25;
    pair->settings.periods.setNumPositions(m);
    const QVector<QDateTime>& times = pair->data.m_dateTimes;
    pair->settings.periods.add(times.first(), times.last());
    // A manual K-value is put on the inner period alone. A reload that mixed up the two periods,
    // or kept just the default K-value, would therefore fail the checks on the current period
    // below.
    Period* inner = pair->settings.periods.add(times.at(1), times.at(3));
    inner->kValue(0)->type = KValueType::Manual;
    inner->kValue(0)->manualValue = 1.125;
    pair->settings.periods.currentIndex = 1;

    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    // No prompt is scripted, because this export and reload are meant to run without a question or
    // a warning.
    ScriptedPrompts prompts;
    File* file = exportAndReload(l, pair.get(), path);
    VERIFY_PROMPTS_DONE(prompts);
    QVERIFY(file);
    QCOMPARE(file->sensorNames, QStringList{name});
    Settings* target = file->sensorSettings(name);
    DataContainer* data = file->sensorData(name);
    QVERIFY(target && data);
    QCOMPARE(target->sensorKind, l.reloadedKind);
    QCOMPARE(target->sapWoodDepth, 3.25);
    QCOMPARE(target->periods.periods.size(), 2);
    QCOMPARE(target->periods.currentIndex, 1);
    QCOMPARE(target->periods.current()->kValue(0)->type, int(KValueType::Manual));
    QCOMPARE(target->periods.current()->kValue(0)->manualValue, 1.125);

    // The whole file, not the reloaded period.
    QCOMPARE(data->dateTimesAll.size(), times.size());
    for (int i = 0; i < times.size(); ++i)
        QVERIFY2(std::abs(data->dateTimesAll.at(i).msecsTo(times.at(i))) < 1000,
                 qPrintable(QString("row %1: %2 came back as %3")
                                .arg(i)
                                .arg(times.at(i).toString(Qt::ISODateWithMs),
                                     data->dateTimesAll.at(i).toString(Qt::ISODateWithMs))));
    // Period 0 spans the whole file. With period 1 still current, the extraction would keep just
    // the samples between its begin and end, and the row lengths would not match the five exported
    // ones.
    target->periods.currentIndex = 0;
    data->extractCurrentPeriod();
    const DataContainer::Series expected = l.series(pair->data);
    const DataContainer::Series reloaded = l.series(*data);
    QCOMPARE(reloaded.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        QCOMPARE(reloaded.at(row).size(), expected.at(row).size());
        for (int i = 0; i < expected.at(row).size(); ++i)
            QVERIFY(sameTo10Digits(reloaded.at(row).at(i), expected.at(row).at(i)));
    }
    Files::instance()->remove(path);
}

void TestSignalFiles::fileEncoding_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("held"); // a text of the name that a line of the file holds
    QTest::addColumn<bool>("utf8");
    // These letters fit into one byte each, and those bytes are not valid UTF-8, so the line reads
    // back unchanged from ISO 8859-1.
    const QString latin1 = QString::fromUtf8("Eiche \xc3\xbc");               // Eiche ü
    // The letter d is given as \x64 because a plain d after \xb3 would be taken as one more digit
    // of that escape.
    const QString beyond = QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba"); // Łódź
    // Two letters whose Latin-1 bytes, C3 BC, are also the UTF-8 form of ü. Written as Latin-1
    // they would be read back as that single letter, so the file has to be UTF-8.
    const QString spellsUtf8 = QStringLiteral("\u00c3\u00bc");                // Ã¼
    const QString serial = QStringLiteral("\u00d67");                         // Ö7
    for (const QString& layout : layouts().keys()) {
        QTest::newRow(qPrintable(layout + ": Latin-1 letters"))
            << layout << nameWith(layout, latin1) << latin1 << false;
        QTest::newRow(qPrintable(layout + ": past Latin-1"))
            << layout << nameWith(layout, beyond) << beyond << true;
        QTest::newRow(qPrintable(layout + ": Latin-1 letters that spell UTF-8"))
            << layout << nameWith(layout, spellsUtf8) << spellsUtf8 << true;
        // With the name on its own line, that line alone spells UTF-8 and forces the encoding. In
        // the generic layout the same letters share a line with the serial, whose bytes break the
        // UTF-8 reading, so Latin-1 remains unambiguous. That is why ownLines is also the expected
        // value of utf8.
        const bool ownLines = !layout.startsWith("generic");
        const QString name =
            ownLines ? spellsUtf8 + " (" + serial + ")" : nameWith(layout, spellsUtf8 + " " + serial);
        QTest::newRow(qPrintable(layout + ": letters that spell UTF-8 and a serial that does not"))
            << layout << name << spellsUtf8 << ownLines;
    }
}

// A signal file is ISO 8859-1 where each of its lines reads back from it as
// written, as it always was, and UTF-8 otherwise: a name whose fields stand
// on one line in one layout and on two in another. The generic layout's
// program line carries the locale's date: where that leaves Latin-1, the
// file is UTF-8 whatever the name.
void TestSignalFiles::fileEncoding()
{
    QFETCH(QString, layout);
    QFETCH(QString, name);
    QFETCH(QString, held);
    QFETCH(bool, utf8);
    const Layout l = layouts().value(layout);
    std::unique_ptr<ExportPair> pair(l.make());
    pair->settings.sensorName = name;
    std::unique_ptr<CsvExport> csv(l.writer(pair.get()));
    // Written into memory, so the bytes compared are the writer's own, without the line-end
    // translation that a file opened as text may add.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(csv->write(&buffer));
    const QByteArray bytes = buffer.data();
    const QString text = TextEncoding::decodeFileStart(bytes);
    QVERIFY2(text.contains(held), qPrintable(text));
    const QString programLine = ExportText::programLine();
    if (layout.startsWith("generic") &&
        std::any_of(programLine.begin(), programLine.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        utf8 = true;
    // Encoding the decoded text again has to give the very same bytes. If the writer had chosen
    // the other encoding, letters such as ü would take a different number of bytes.
    QCOMPARE(bytes, utf8 ? text.toUtf8() : text.toLatin1());
}

// An empty refusal means that the file may be reloaded. The two rows at the end are such cases,
// and the HFD one uses cm.s^-1 to show that the unit matters for velocities and not for HFD.
void TestSignalFiles::reloadRefusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("HFD, a name without HFD") << int(SensorKind::Hfd) << "Oak (1042)"
                                             << "cm.h^-1"
                                             << "only when its name contains \"HFD\"";
    QTest::newRow("HFD, no name") << int(SensorKind::Hfd) << ""
                                  << "cm.h^-1"
                                  << "only when its name contains \"HFD\"";
    QTest::newRow("HRM velocities, a serial only") << int(SensorKind::HrmVelocities) << "WZK3307"
                                                   << "cm.h^-1"
                                                   << "only when its name contains \"VQJ\"";
    QTest::newRow("HRM velocities, a name read as HFD") << int(SensorKind::HrmVelocities) << "VQJ HFD"
                                                        << "cm.h^-1"
                                                        << "and not \"HFD\"";
    QTest::newRow("HRM velocities in cm/s") << int(SensorKind::HrmVelocities) << "VQJ 9"
                                            << "cm.s^-1"
                                            << "the file is written in cm.s^-1";
    QTest::newRow("raw temperatures") << int(SensorKind::HrmRawTemperatures) << "Probe (SN9)"
                                      << "cm.h^-1"
                                      << "does not support raw temperatures";
    QTest::newRow("HFD named HFD") << int(SensorKind::Hfd) << "Oak (HFD8-1042)"
                                   << "cm.s^-1" << QString();
    QTest::newRow("HRM velocities in cm/h") << int(SensorKind::HrmVelocities) << "VQJ 9"
                                            << "cm.h^-1" << QString();
}

// A generic file that would not load back as its sensor is never reloaded:
// the export says why before its file dialog and writes the file alone.
void TestSignalFiles::reloadRefusals()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, refusal);
    setVelocityUnit(unit);
    std::unique_ptr<ExportPair> pair(meter(kind, name));
    // The export ends silently when there is no current period, so without this line the prompts
    // expected below would not come.
    pair->settings.periods.add(stamps(5).first(), stamps(5).last());
    GenericSignalsExport csv(&pair->settings, &pair->data);
    QVERIFY2(csv.reloadRefusal().contains(refusal), qPrintable(csv.reloadRefusal()));
    // contains() is true for an empty text, so the check above proves nothing for the rows without
    // a refusal. This comparison makes sure that those really have none.
    QCOMPARE(csv.reloadRefusal().isEmpty(), refusal.isEmpty());
    if (refusal.isEmpty())
        return;

    QTemporaryDir dir;
    QString folder = dir.path();
    ExportContext context;
    // The context holds a pointer to folder, so folder has to live as long as the export runs.
    context.exportFolder = &folder;
    ScriptedPrompts prompts;
    // The order matters: the notice has to come before the save dialog, so that the user knows
    // before choosing a file that it will not be loaded.
    prompts.expect(Prompts::Kind::Information, "Export signals")
        .expectFile(Prompts::Kind::SaveFile, dir.filePath("out.csv"));
    QCOMPARE(ExportRunner::run(csv, context, true), dir.filePath("out.csv"));
    VERIFY_PROMPTS_DONE(prompts);
    QCOMPARE(prompts.records().first().text, csv.reloadRefusal());
    QVERIFY(QFile::exists(dir.filePath("out.csv")));
    // The file is on disk, as checked above, but must not have entered the project.
    QVERIFY(!Files::instance()->file(dir.filePath("out.csv")));
}

void TestSignalFiles::tooFewRowsNotReloaded_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    // 0 and 1 are the two row counts below the minimum of two. An empty period is a separate case,
    // because it has no first or last stamp.
    for (const QString& name : layouts().keys())
        for (int rows : {0, 1})
            QTest::newRow(qPrintable(QString("%1, %2 rows").arg(name).arg(rows))) << name << rows;
}

// Every reader wants two measurements: a shorter period is still exported,
// but the export says before its file dialog that it will not load back, and
// does not load it.
void TestSignalFiles::tooFewRowsNotReloaded()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    const Layout chosen = layouts().value(layout);
    std::unique_ptr<ExportPair> pair(chosen.make());
    // The full list is copied before the cut. The period needs a first and a last time, and
    // neither exists in the list once it is cut to 0 rows.
    const QVector<QDateTime> times = pair->data.m_dateTimes;
    pair->settings.periods.add(times.first(), times.last());
    // Just the times are shortened; the sample rows keep their five values. The number of
    // measurements has to be taken from the times.
    pair->data.m_dateTimes = times.mid(0, rows);
    std::unique_ptr<CsvExport> csv(chosen.writer(pair.get()));

    QTemporaryDir dir;
    QString folder = dir.path();
    ExportContext context;
    context.exportFolder = &folder;
    ScriptedPrompts prompts;
    // The title is taken from the writer, as this test runs the writers of several exports, which
    // need not share one box title.
    prompts.expect(Prompts::Kind::Information, csv->words().boxTitle)
        .expectFile(Prompts::Kind::SaveFile, dir.filePath("out.csv"));
    QCOMPARE(ExportRunner::run(*csv, context, true), dir.filePath("out.csv"));
    VERIFY_PROMPTS_DONE(prompts);
    QVERIFY2(prompts.records().first().text.contains("fewer than two measurements"),
             qPrintable(prompts.records().first().text));
    QVERIFY(QFile::exists(dir.filePath("out.csv")));
    QVERIFY(!Files::instance()->file(dir.filePath("out.csv")));
}

void TestSignalFiles::downloadsRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layoutStart");
    QTest::newRow("semicolon meter download, a comma in the name")
        << "roundtrip_meter_autumn.csv"
        << "Pine 4, north (WZK3307)"
        << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,WZK3307\nInstrument Name:,\"Pine 4, north\"\n";
    // One position gives a symmetric and an asymmetric column, so the quoted name appears twice.
    // The quotes keep its comma from being read as a column separator.
    QTest::newRow("HFD download, one position, a comma in the name")
        << "roundtrip_hfd_one_position.csv"
        << "Beech 7, east (HFD8-77)"
        << "date time,DOY,\"Beech 7, east (HFD8-77)\",\"Beech 7, east (HFD8-77)\",\n";
}

// Downloads of 31 Oct 2021 in Brussels, whose clock went back at 03:00:
// the signal export the program chooses writes every row the download's
// reader took, and the file loads back with each row at its own instant.
void TestSignalFiles::downloadsRoundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, layoutStart);
    // Declared before the source file is loaded, so that a prompt raised during any of the loads
    // or the export is noticed at the end.
    ScriptedPrompts prompts;
    File source(testDataPath(fixture));
    QVERIFY(source.load());
    QCOMPARE(source.sensorNames, QStringList{name});
    Settings* settings = source.sensorSettings(name);
    DataContainer* data = source.sensorData(name);
    data->extractCurrentPeriod();
    const QVector<QDateTime> times = data->dateTimes();
    QCOMPARE(times.size(), 6);
    // Checked on the source first, so that a later mismatch can be blamed on the export. If the
    // second 02:15 were taken as summer time, the step from 02:45 would be -1800 seconds instead
    // of 1800.
    for (int i = 1; i < times.size(); ++i)
        QCOMPARE(times.at(i - 1).secsTo(times.at(i)), qint64(1800));

    std::unique_ptr<CsvExport> csv;
    // The instrument layout is used where suits() accepts the sensor, and the generic one
    // otherwise. The two fixtures take different branches, as their expected beginnings show.
    if (InstrumentSignalsExport::suits(settings, data))
        csv.reset(new InstrumentSignalsExport(settings, data));
    else
        csv.reset(new GenericSignalsExport(settings, data));
    QCOMPARE(csv->reloadRefusal(), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(csv->write(&out));
    }
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    // An instrument file starts with the expected text at once, whereas a generic file has the
    // program line first. section('\n', 1) is what follows the first line break.
    QVERIFY2(text.startsWith(layoutStart) || text.section('\n', 1).startsWith(layoutStart), qPrintable(text));

    File reloaded(path);
    QVERIFY(reloaded.load());
    QCOMPARE(reloaded.sensorNames, QStringList{name});
    const DataContainer* back = reloaded.sensorData(name);
    // These comparisons have no tolerance in time, unlike the ones for made-up data: the
    // downloads' own stamps must survive the export unchanged.
    QCOMPARE(back->dateTimesAll, data->dateTimesAll);
    QCOMPARE(back->numPositions, data->numPositions);
    if (settings->sensorKind == SensorKind::Hfd) {
        QCOMPARE(back->symmetricDegreesAll, data->symmetricDegreesAll);
        QCOMPARE(back->asymmetricDegreesAll, data->asymmetricDegreesAll);
    } else {
        QCOMPARE(back->rawVelocitiesAll, data->rawVelocitiesAll);
    }
    VERIFY_PROMPTS_DONE(prompts);
}

// sameClock tells whether the reloaded sensor must also have the same time line clock. The
// instants have to match in every row.
void TestSignalFiles::stampedRowsRoundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<bool>("sameClock");
    QTest::newRow("UTC") << "dd/mm/yyyy hh:mm:ss t"
                         << QStringList{"30/05/2021 23:50:00 UTC", "31/05/2021 00:20:00 UTC",
                                        "31/05/2021 00:50:00 UTC"}
                         << true;
    // Both passes through the repeated hour have the same text here. Only the order tells them
    // apart: the third row, 02:15 after 02:45, has to be the second pass.
    QTest::newRow("a named zone") << "dd/mm/yyyy hh:mm:ss t"
                                  << QStringList{"31/10/2021 02:15:00 Europe/Brussels",
                                                 "31/10/2021 02:45:00 Europe/Brussels",
                                                 "31/10/2021 02:15:00 Europe/Brussels",
                                                 "31/10/2021 02:45:00 Europe/Brussels"}
                                  << true;
    // A Berlin logger's own abbreviations: its rows are instants, read back
    // on the other machine by their offsets.
    QTest::newRow("the local clock's abbreviations")
        << "dd/mm/yyyy hh:mm:ss t"
        << QStringList{"31/10/2021 02:15:00 CEST", "31/10/2021 02:45:00 CEST", "31/10/2021 02:15:00 CET",
                       "31/10/2021 02:45:00 CET"}
        << false;
}

// A generic file whose rows name their zone, loaded on a Berlin machine and
// exported as signals, loads back on a New York machine with every row at
// its own instant, on the clock its stamps named.
void TestSignalFiles::stampedRowsRoundTrip()
{
    QFETCH(QString, format);
    // Within this function the name stamps means this list and hides the fixture helper of that
    // name.
    QFETCH(QStringList, stamps);
    QFETCH(bool, sameClock);
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString source = dir.filePath("logger.csv");
    {
        QFile out(source);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Two header lines: the sensor name over both value columns, then the date format with the
        // symmetric and asymmetric columns. The rows that follow count up from 1 in the first
        // value column and have 0.5 in the second, so a lost or moved row shows.
        out.write(("date time,HFD 5,HFD 5\n" + format + ",S C,A C\n").toLatin1());
        for (int i = 0; i < stamps.size(); ++i)
            out.write(QString("%1,%2,0.5\n").arg(stamps.at(i)).arg(i + 1).toLatin1());
    }
    // times and clock are declared outside the block because they are compared after the Berlin
    // part, with its zone, file and data, has gone.
    QVector<QDateTime> times;
    TimeLineClock clock;
    const QString path = dir.filePath("export.csv");
    {
        // Limited to this block, so that the Berlin zone ends before the New York one is set.
        // Loading the source and writing the export both happen inside it.
        const LocalZone berlin("Europe/Berlin");
        File file(source);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        DataContainer* data = file.sensorData("HFD 5");
        QVERIFY(data);
        data->extractCurrentPeriod();
        times = data->dateTimes();
        clock = data->clock();
        QCOMPARE(times.size(), stamps.size());
        GenericSignalsExport csv(file.sensorSettings("HFD 5"), data);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(csv.write(&out));
    }
    const LocalZone newYork("America/New_York");
    File reloaded(path);
    QVERIFY2(reloaded.load(), qPrintable(prompts.unexpected().join(" | ")));
    VERIFY_PROMPTS_DONE(prompts);
    const DataContainer* back = reloaded.sensorData("HFD 5");
    QVERIFY(back);
    // QDateTime equality compares instants, so times made in Berlin can be compared with times
    // made in New York. It says nothing about the clock they are shown on, which is why that is
    // checked separately.
    QCOMPARE(back->dateTimesAll, times);
    // value(0) gives an empty row when nothing was loaded, so the test fails on the size and does
    // not stop on a bad index.
    QCOMPARE(back->symmetricDegreesAll.value(0).size(), stamps.size());
    if (sameClock)
        QCOMPARE(back->clock(), clock);
}

// The recalculation count shows where the export ended. Without a data file it stops before
// recalculating, so the count is 0; without a current period it stops afterwards, so the count is
// 1.
void TestSignalFiles::silentEnds_data()
{
    QTest::addColumn<bool>("dataFile");
    QTest::addColumn<bool>("period");
    QTest::addColumn<int>("recalculations");
    QTest::newRow("no data file: nothing at all") << false << true << 0;
    QTest::newRow("no current period: after the recalculation") << true << false << 1;
}

void TestSignalFiles::silentEnds()
{
    QFETCH(bool, dataFile);
    QFETCH(bool, period);
    QFETCH(int, recalculations);
    ExportPair pair(SensorKind::Tdp, "T", 1);
    if (!dataFile)
        pair.settings.dataFileName.clear();
    if (period)
        pair.settings.periods.add(stamps(2).first(), stamps(2).last());
    QString folder = "/exports";
    int recalculated = 0;
    ExportContext context;
    context.exportFolder = &folder;
    context.recalculate = [&recalculated](Settings*, DataContainer*) { ++recalculated; };
    ScriptedPrompts prompts;
    InstrumentSignalsExport csv(&pair.settings, &pair.data);
    // An empty path is the result when no file was written. Together with zero prompt records and
    // the unchanged folder below, it shows that the file dialog was not reached.
    QCOMPARE(ExportRunner::run(csv, context, true), QString());
    VERIFY_PROMPTS_DONE(prompts);
    QCOMPARE(prompts.records().size(), 0);
    QCOMPARE(recalculated, recalculations);
    QCOMPARE(folder, QString("/exports"));
}

// TDP and Dynagage take the instrument layout whatever the name, while HRM velocities depend on
// the name and the number of positions. HFD and raw temperatures go elsewhere even with a name
// that has a serial in parentheses.
void TestSignalFiles::writerChoice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("positions");
    QTest::addColumn<bool>("instrument");

    QTest::newRow("TDP with any name") << int(SensorKind::Tdp) << "ABC" << 3 << true;
    QTest::newRow("Dynagage without a name") << int(SensorKind::Dynagage) << "" << 1 << true;
    QTest::newRow("HRM velocities, meter name")
        << int(SensorKind::HrmVelocities) << "Meter 12 (SN123)" << 2 << true;
    QTest::newRow("HRM velocities, serial in parentheses only")
        << int(SensorKind::HrmVelocities) << "(SN123)" << 2 << false;
    QTest::newRow("HRM velocities, serial only") << int(SensorKind::HrmVelocities) << "SN123" << 2 << false;
    QTest::newRow("HRM velocities, no opening parenthesis")
        << int(SensorKind::HrmVelocities) << "Probe 4711)" << 2 << true;
    // The meter layout has one Out and one In column, so a third position would have no place in
    // it.
    QTest::newRow("HRM velocities, meter name, three positions")
        << int(SensorKind::HrmVelocities) << "Meter 12 (SN123)" << 3 << false;
    QTest::newRow("HFD with a meter-like name") << int(SensorKind::Hfd) << "X (Y)" << 2 << false;
    QTest::newRow("HRM raw temperatures") << int(SensorKind::HrmRawTemperatures) << "P (S)" << 2 << false;
}

void TestSignalFiles::writerChoice()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, positions);
    QFETCH(bool, instrument);
    ExportPair pair(kind, name, positions);
    QCOMPARE(InstrumentSignalsExport::suits(&pair.settings, &pair.data), instrument);
}

// The split has to be reversible: instrument, a blank and the serial in parentheses must rebuild
// the name exactly. Where that fails, the whole name becomes the serial and the instrument name
// stays empty.
void TestSignalFiles::nameFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("instrument");

    QTest::newRow("meter") << "Meter 12 (SN123)"
                           << "SN123"
                           << "Meter 12";
    QTest::newRow("serial only") << "SN77"
                                 << "SN77"
                                 << "";
    QTest::newRow("empty") << ""
                           << "UnknownSensor"
                           << "";
    QTest::newRow("last parenthesis") << "A (B) (C)"
                                      << "C"
                                      << "A (B)";
    // The blanks at both ends are part of the expected serial, so the name is kept whole here and
    // nothing is cut from it.
    QTest::newRow("blanks trimmed") << "  Tree 7 ( 12 ) "
                                    << "  Tree 7 ( 12 ) "
                                    << "";
    // Split only where the reader joins the two back into the name.
    QTest::newRow("blanks inside kept") << "Tree 7 ( 12 )"
                                        << "Tree 7 ( 12 )"
                                        << "";
    QTest::newRow("no opening parenthesis") << "SN5)"
                                            << "SN5)"
                                            << "";
    QTest::newRow("serial in parentheses only") << "(SN5)"
                                                << "(SN5)"
                                                << "";
    // Splitting at the last opening parenthesis would give "Oak(" and "5", which join to "Oak(
    // (5)" with a blank that the name does not have.
    QTest::newRow("no blank before the serial") << "Oak((5)"
                                                << "Oak((5)"
                                                << "";
}

void TestSignalFiles::nameFields()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(QString, instrument);
    QString s, i;
    ExportText::nameFields(name, &s, &i);
    QCOMPARE(s, serial);
    QCOMPARE(i, instrument);
}

// Ten significant digits, with the exponent deciding the form: from -4 to 9 the number is written
// out, beyond that in scientific form. So 0.0001234 and 9999999999 stay plain, while 1.234e-5 and
// 1e10 get an exponent of at least two digits.
void TestSignalFiles::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("ten digits") << 3.1830988618379 << "3.183098862";
    QTest::newRow("large") << 1.23456789e12 << "1.23456789e+12";
    QTest::newRow("small") << 1.234e-5 << "1.234e-05";
    QTest::newRow("just fixed") << 0.0001234 << "0.0001234";
    QTest::newRow("exponent 10") << 1e10 << "1e+10";
    QTest::newRow("ten integer digits") << 9999999999.0 << "9999999999";
    QTest::newRow("integer") << 42.0 << "42";
    QTest::newRow("negative") << -0.5 << "-0.5";
    QTest::newRow("not a number") << qQNaN() << "nan";
    QTest::newRow("infinity") << qInf() << "inf";
    QTest::newRow("minus infinity") << -qInf() << "-inf";
}

void TestSignalFiles::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ExportStream::number(value), text);
    // What the program's own stream would write, whatever the locale.
    QString qt;
    // A QTextStream uses the C locale unless told otherwise, so the decimal sign is a point on any
    // machine. Comparing with it as well ties number() to the stream and not just to the listed
    // texts.
    QTextStream stream(&qt);
    stream.setRealNumberPrecision(10);
    stream << value;
    QCOMPARE(ExportStream::number(value), qt);
}

// steps lists rows that must be reported, not the full set. The cases agree with a stride of rows
// / 100 in whole numbers and at least 1: 99 and 150 rows give 1, 250 rows give 2.
void TestSignalFiles::progressSteps_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("everyRow");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("99 rows: every row") << 99 << false << QList<int>{0, 1, 2, 97, 98};
    QTest::newRow("250 rows: every second") << 250 << false << QList<int>{0, 2, 4, 248};
    QTest::newRow("150 rows: every row") << 150 << false << QList<int>{0, 1, 149};
    QTest::newRow("reports: every row") << 250 << true << QList<int>{0, 1, 2, 3, 249};
}

void TestSignalFiles::progressSteps()
{
    QFETCH(int, rows);
    QFETCH(bool, everyRow);
    QFETCH(QList<int>, steps);
    QList<int> set;
    for (int row = 0; row < rows; ++row)
        if (CsvExport::progressStep(row, rows, everyRow))
            set << row;
    for (int step : steps)
        QVERIFY(set.contains(step));
    // The loop above cannot notice surplus steps, so this case is also counted: every second of
    // 250 rows makes 125, and row 1 must be absent.
    if (rows == 250 && !everyRow) {
        QCOMPARE(set.size(), 125);
        QVERIFY(!set.contains(1));
    }
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; it has to come after the class definition.
CORVANE_TEST_MAIN(TestSignalFiles)
#include "tsx_signalfiles.moc"
