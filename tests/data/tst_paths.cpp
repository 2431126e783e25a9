/*
 * Checks how a series is named by a path (file, sensor, group, optional sub-group, leaf) and what
 * data that name brings back. initTestCase fills the shared Files instance with one made-up sensor
 * file per sensor kind plus two text files, and the tests then ask for series through lookup().
 * The numbers in that fixture encode series, row and sample, so one first value proves which row
 * was found. Path forms and tree labels are tested on their own, then each leaf of the tree is
 * sent through the lookup. The fixture is shared by all tests, so a test that swaps dates, totals,
 * units or folders puts them back before it ends.
 */
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "Preferences.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesLookup.h"
#include "SeriesPath.h"
#include "Settings.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cmath>

namespace
{
// The degree sign is built from its code point, so the labels do not depend on the encoding this
// source is read in.
const QString Degrees = QString(QChar(0xb0)) + "C";
// The fixture's three days start here. Expected times, seconds and daily steps below are worked
// out from this date.
const QDate Day1(2021, 6, 1);

// A series whose value tells where it came from: tag * 100 + row * 10 + sample.
DataContainer::Series tagged(int tag, int rows, int samples)
{
    // Rows start empty and are filled by append, so each row ends up with exactly `samples`
    // values.
    DataContainer::Series series(rows);
    // Example: tag 3, row 2, sample 1 gives 321. Values stay unique while rows and samples number
    // at most ten. The largest series here, the flow rate of a three-position sensor, has exactly
    // ten rows (400 to 492); with an eleventh, row 10 would start at 500 and look like tag 5.
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < samples; ++i)
            series[r].append(tag * 100 + r * 10 + i);
    return series;
}

// One series without rows of positions: three samples, so tag 12 gives 1200, 1201, 1202. The
// length must match the three time stamps addSensor sets.
QVector<double> taggedVector(int tag)
{
    return tagged(tag, 1, 3).first();
}

// A sap-flow sensor "S1" of `kind` with n positions in a file of its own, its
// current period holding three samples on three days (06:00, 12:00, 18:00),
// every calculated series present.
void addSensor(const QString& path, int kind, int n)
{
    // The path is a name in the list of files; the sensor's data is put in by hand below instead
    // of being read from disk.
    File* file = Files::instance()->add(path);
    Settings* settings = new Settings;
    settings->sensorKind = kind;
    settings->sensorName = "S1";
    settings->periods.setNumPositions(n);
    // The bounds lie outside the first and last sample, so all three samples belong to the period.
    // It is the one that periods.current() hands back in the K-value tests.
    Period* period =
        settings->periods.add(QDateTime(Day1, QTime(0, 0)), QDateTime(Day1.addDays(2), QTime(23, 0)));
    // Each position gets its own fixed K-value: 0.5, 1.5, 2.5 from the first position on. These do
    // not follow the tag scheme, so a K-value cannot be mistaken for a row of another series.
    for (int k = 0; k < n; ++k) {
        period->kValue(k)->type = KValueType::Manual;
        period->kValue(k)->manualValue = 0.5 + k;
    }
    DataContainer* data = new DataContainer;
    // The container and the file's settings list share one Settings object, so a test that changes
    // the settings through the file changes what the data refers to as well.
    data->settings = settings;
    data->numPositions = n;
    // The samples are 30 hours apart, at a different time each day, so a day's midnight never
    // falls on a sample and the daily steps have to compute their own times.
    data->m_dateTimes = {QDateTime(Day1, QTime(6, 0)), QDateTime(Day1.addDays(1), QTime(12, 0)),
                         QDateTime(Day1.addDays(2), QTime(18, 0))};
    // Seconds start at 3600 rather than 0: 108000 is the 30 hours to the second sample, 216000 the
    // 60 hours to the third. The offset shows whether a series uses this time line or one of its
    // own that starts at 0, as the K-values do.
    data->m_secondsTimeLine = {3600, 3600 + 108000, 3600 + 216000};
    data->dates = {Day1, Day1.addDays(1), Day1.addDays(2)};
    data->m_symmetricDegrees = tagged(1, n, 3);
    data->m_asymmetricDegrees = tagged(2, n, 3);
    // One row per position and a last one for the mean: with three positions the mean is row 3,
    // value 330.
    data->m_fluxDensity = tagged(3, n + 1, 3);
    // Rows after the n positions: Total at n, Flow+ at n + 1, Total+ at n + 2, Cumulated at n + 5
    // and Cumulated+ at n + 6. No leaf tested here reads rows n + 3 and n + 4. With three
    // positions Total is 430 and Cumulated 480; a Dynagage sensor counts as one position, so its
    // Total is 410.
    data->m_flowRate = tagged(4, (kind == SensorKind::Dynagage ? 1 : n) + 7, 3);
    data->m_rawVelocities = tagged(5, n, 3);
    // As with the flux density, the extra last row is the mean, while the raw velocities above
    // have none.
    data->m_correctedVelocities = tagged(6, n + 1, 3);
    // Raw temperatures have a time line of their own, six samples one second apart. The different
    // length shows at once if a raw series is paired with the three-sample time line.
    for (int i = 0; i < 6; ++i) {
        data->m_rawTemperaturesDateTimes.append(QDateTime(Day1, QTime(6, 0, i)));
        data->m_rawTemperaturesSecondsTimeLine.append(3600 + i);
    }
    data->m_rawTemperaturesDownstream = tagged(7, n, 6);
    data->m_rawTemperaturesUpstream = tagged(8, n, 6);
    // Four rows in the order of the Signals leaves: Ah, Bh, Ch, Vin. Vin is therefore 930.
    data->dynagageChannels = tagged(9, 4, 3);
    // The eight vectors down to the error codes follow the order of the Calculations leaves, so
    // their first values run from 1000 to 1700 in steps of 100.
    data->m_pin = taggedVector(10);
    data->m_qv = taggedVector(11);
    data->m_ksh = taggedVector(12);
    data->m_kshInUse = taggedVector(13);
    data->m_qr = taggedVector(14);
    data->m_qf = taggedVector(15);
    data->m_dT = taggedVector(16);
    data->m_errorCodes = taggedVector(17);
    data->tdpDeltaT = tagged(18, n, 3);
    data->tdpDeltaTMax = tagged(19, n, 3);
    // The name at an index labels the row at the same index in additionalData, here the one row
    // that starts at 2000.
    data->additionalDataNames = QStringList{"Battery (V)"};
    data->additionalData = tagged(20, 1, 3);
    // The daily totals have one date each. The dates decide how many totals count, which
    // dailySteps uses by shortening this list alone.
    data->flowRateDailyDates = data->dates;
    data->m_flowRateDaily = {1, 2, 3};
    data->m_flowRateDailyPlus = {4, 5, 6};
    // These four lists belong together by index: name, kind, settings and data of one sensor must
    // be appended together.
    file->sensorNames.append("S1");
    file->sensorKinds.append(kind);
    file->sensorSettingsList.append(settings);
    file->sensorDataList.append(data);
}

// The label is built with the unit preferred at the moment of the call. Data rows call it while
// the default units are in force.
QString flux()
{
    return "Sap flux density (" + Preferences::instance()->fluxDensityUnit() + ")";
}
QString rate()
{
    return "Sap flow rate (" + Preferences::instance()->flowRateUnit() + ")";
}
QString volume()
{
    return "Sap flow volume (" + Preferences::instance()->volumeUnit() + ")";
}
// Two groups share the velocity unit, "Heat pulse velocity" and "Sap velocity", so the caller
// passes the quantity's name.
QString velocity(const QString& what)
{
    return what + " (" + Preferences::instance()->velocityUnit() + ")";
}

// Returns false where the path names no series. On success the three vectors hold one entry per
// point and have equal lengths.
bool lookup(const QStringList& path, QVector<QDateTime>* dates, QVector<double>* values,
            QVector<double>* seconds)
{
    return Files::instance()->getDataForPath(path, dates, values, seconds);
}
} // namespace

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The files registered here stay in the shared Files instance
    // for every test that follows.
    void initTestCase()
    {
        RecordingProgress::install();
        // The position counts differ on purpose of the row arithmetic: three for HFD, two for the
        // others and one for Dynagage, so the rows after the positions start at a different index
        // in each.
        addSensor("/d/hfd.csv", SensorKind::Hfd, 3);
        addSensor("/d/hrm.csv", SensorKind::HrmVelocities, 2);
        addSensor("/d/raw.bin", SensorKind::HrmRawTemperatures, 2);
        addSensor("/d/dyn.csv", SensorKind::Dynagage, 1);
        addSensor("/d/tdp.csv", SensorKind::Tdp, 2);
        // No sensor kind has the number 7. The sensor is otherwise complete, so a failed lookup
        // can be put down to its kind.
        addSensor("/d/odd.csv", 7, 2);
        // Series its stages have not (fully) made: a flux density without its
        // mean row, a flow rate one sample short, no daily totals, no period.
        addSensor("/d/short.csv", SensorKind::Hfd, 1);
        // The data pointer comes from the same file entry addSensor filled, so the removals below
        // act on the data the lookup will read.
        DataContainer* shortData = Files::instance()->file("/d/short.csv")->sensorDataList.first();
        // With one position the flux density had two rows; row 1, the mean, is now missing.
        shortData->m_fluxDensity.removeLast();
        // Each flow rate row keeps two of its three samples, while the time line still has three
        // stamps.
        for (QVector<double>& row : shortData->m_flowRate)
            row.removeLast();
        shortData->flowRateDailyDates.clear();
        shortData->m_flowRateDaily.clear();
        shortData->m_flowRateDailyPlus.clear();
        Settings* shortSettings = Files::instance()->file("/d/short.csv")->sensorSettingsList.first();
        // The sensor had one period, so none is left to be current and its K-values have no days
        // to stand on.
        shortSettings->periods.remove(0);
        // Text files hold columns directly, without sensors, so their paths have two items: file
        // and title. Titles and columns match by index, and each column is as long as dateTimes.
        File* text = Files::instance()->add("/d/logger.txt");
        text->fileKind = DataFileKind::NonQelt;
        text->columnTitles = QStringList{"Temp", "Rain"};
        text->dateTimes = {QDateTime(Day1, QTime(0, 0)), QDateTime(Day1, QTime(0, 10))};
        text->secondsTimeLine = {0, 600};
        text->columns = {{1.5, 2.5}, {0, 0.2}};
        // The same layout with a single time stamp, which is too few for a series even though the
        // column exists.
        File* one = Files::instance()->add("/d/one.txt");
        one->fileKind = DataFileKind::NonQelt;
        one->columnTitles = QStringList{"Temp"};
        one->dateTimes = {QDateTime(Day1, QTime(0, 0))};
        one->secondsTimeLine = {0};
        one->columns = {{1.5}};
    }

    void forms_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("display");
        // An item runs from leaf to file and a selection from file to leaf. The display form keeps
        // the item's order and puts spaces around each "@".
        QTest::newRow("mean leaf") << "Mean@" + flux() + "@S1@/d/a.csv"
                                   << QStringList{"/d/a.csv", "S1", flux(), "Mean"}
                                   << "Mean @ " + flux() + " @ S1 @ /d/a.csv";
        QTest::newRow("symmetric position")
            << "2.5 cm (inner)@Symmetric@Temperature difference (" + Degrees + ")@S1@/d/a.csv"
            << QStringList{"/d/a.csv", "S1", "Temperature difference (" + Degrees + ")", "Symmetric",
                           "2.5 cm (inner)"}
            << "2.5 cm (inner) @ Symmetric @ Temperature difference (" + Degrees + ") @ S1 @ /d/a.csv";
        QTest::newRow("text column") << "Temp@/d/logger.txt" << QStringList{"/d/logger.txt", "Temp"}
                                     << "Temp @ /d/logger.txt";
        // The separator is not escaped, so the last piece, "b.txt", is taken for the file and
        // "/d/a" for the item after it. This fixes the behaviour a path with "@" has today.
        QTest::newRow("an @ in the file path splits it")
            << "Temp@/d/a@b.txt" << QStringList{"b.txt", "/d/a", "Temp"} << "Temp @ /d/a @ b.txt";
    }

    void forms()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, selection);
        QCOMPARE(SeriesPath::selectionFromItem(item), selection);
        QTEST(SeriesPath::displayFromSelection(selection), "display");
        if (!item.contains("a@b"))
            QCOMPARE(SeriesPath::itemFromSelection(selection), item);
        // No folder placeholder is needed for this to hold: whatever storing changes in a
        // selection, reading it back must undo.
        QCOMPARE(SeriesPath::selectionFromStored(SeriesPath::storedFromSelection(selection)), selection);
    }

    void storedForm_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("stored");
        // Two things happen in one row: the project folder becomes a placeholder, and "<" and ">"
        // become entities so the text can stand in markup.
        QTest::newRow("project folder")
            << QStringList{"/p/proj/a.csv", "S<1>"} << "$(PROJECTFOLDER)/a.csv@S&lt;1&gt;";
        QTest::newRow("documents folder")
            << QStringList{"/p/docs/a.csv", "S1"} << "$(DOCUMENTSFOLDER)/a.csv@S1";
        // storedForm sets the project folder to /p/proj, so this path lies under the documents
        // folder alone and "proj" stays an ordinary folder name behind the placeholder.
        QTest::newRow("project inside documents")
            << QStringList{"/p/docs/proj/a.csv", "S1"} << "$(DOCUMENTSFOLDER)/proj/a.csv@S1";
        // "/p/proj2" begins with the same characters as the project folder. The match has to end
        // at a folder boundary, or the result would be "$(PROJECTFOLDER)2/a.csv".
        QTest::newRow("sibling folder stays whole")
            << QStringList{"/p/proj2/a.csv", "S1"} << "/p/proj2/a.csv@S1";
        // The folder has to match from the start of the path, not somewhere inside it.
        QTest::newRow("folder inside a longer path stays whole")
            << QStringList{"/x/p/proj/a.csv", "S1"} << "/x/p/proj/a.csv@S1";
        // Replacement looks at each item, not just the file: an item equal to the folder itself
        // becomes the bare placeholder.
        QTest::newRow("every item that is a folder path")
            << QStringList{"/p/proj/a.csv", "S1", "/p/proj"} << "$(PROJECTFOLDER)/a.csv@S1@$(PROJECTFOLDER)";
        // A list with one empty item stores as empty text and must come back as that list, not as
        // an empty list.
        QTest::newRow("empty") << QStringList{""} << "";
    }

    void storedForm()
    {
        QFETCH(QStringList, selection);
        // The folders are global, and both storing and reading consult them, so they have to be
        // set before either call.
        g_projectFolder = "/p/proj";
        g_documentsFolder = "/p/docs";
        QTEST(SeriesPath::storedFromSelection(selection), "stored");
        QCOMPARE(SeriesPath::selectionFromStored(SeriesPath::storedFromSelection(selection)), selection);
        // Moved with its project, a stored path names the new folder.
        const QString stored = SeriesPath::storedFromSelection(selection);
        // The stored text is made before the folder changes and read after it:
        // "$(PROJECTFOLDER)/a.csv" then yields "/q/moved/a.csv".
        g_projectFolder = "/q/moved";
        if (stored.startsWith("$(PROJECTFOLDER)"))
            QVERIFY(SeriesPath::selectionFromStored(stored).first().startsWith("/q/moved/"));
        // The folders are cleared so that later tests store their paths without placeholders.
        g_projectFolder.clear();
        g_documentsFolder.clear();
    }

    // The whole tree under a sensor of each kind, literally: group, sub-group
    // and leaf texts in tree order, with the default units.
    void labels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QStringList>("additional");
        QTest::addColumn<QStringList>("tree");
        // The labels are spelled out here instead of taken from flux(), rate() and the like, whose
        // names the locals hide. A changed label or default unit therefore fails this test instead
        // of moving along with it.
        const QString td = "Temperature difference (" + Degrees + ")";
        const QString flux = QString::fromUtf8("Sap flux density (cm³ cm‾² h‾¹)");
        const QString rate = QString::fromUtf8("Sap flow rate (cm³ h‾¹)");
        const QString volume = QString::fromUtf8("Sap flow volume (cm³)");
        const QString sapVelocity = QString::fromUtf8("Sap velocity (cm h‾¹)");
        // These leaves are the same for each sensor kind, whatever its number of positions.
        const QStringList volumes = {volume + " / Cumulated", volume + " / Cumulated+", volume + " / Daily",
                                     volume + " / Daily+"};
        const QStringList three = {"2.5 cm (inner)", "1.5 cm", "0.5 cm (outer)"};
        const QStringList two = {"2.25 cm (inner)", "0.75 cm (outer)"};
        // Puts the parent before each leaf: "Signals" with "Vin (V)" gives "Signals / Vin (V)".
        const auto under = [](const QString& parent, const QStringList& leaves) {
            QStringList lines;
            for (const QString& leaf : leaves)
                lines << parent + " / " + leaf;
            return lines;
        };
        // Position leaves come first, then the three sums, then the volume group. Passing an empty
        // list leaves just the sums.
        const auto flowGroups = [&](const QStringList& positions) {
            return under(rate, positions + QStringList{"Total", "Flow+", "Total+"}) + volumes;
        };
        // The group of additional columns stands last and appears when there are names for it; the
        // HRM rows below pass none and expect no such group.
        QTest::newRow("HFD") << int(SensorKind::Hfd) << three << QStringList{"Battery"}
                             << under(td + " / Symmetric", three) + under(td + " / Asymmetric", three) +
                                    under("K-values (" + Degrees + ")", three) +
                                    under(flux, three + QStringList{"Mean"}) + flowGroups(three) +
                                    QStringList{"Additional data from file / Battery"};
        QTest::newRow("HRM velocities")
            << int(SensorKind::HrmVelocities) << two << QStringList()
            << under(QString::fromUtf8("Heat pulse velocity (cm h‾¹)"), two) +
                   under(sapVelocity, two + QStringList{"Mean"}) + flowGroups(two);
        QTest::newRow("HRM raw temperatures")
            << int(SensorKind::HrmRawTemperatures) << two << QStringList()
            << under("Temperatures (" + Degrees + ") / Downstream", two) +
                   under("Temperatures (" + Degrees + ") / Upstream", two) +
                   under(sapVelocity, two + QStringList{"Mean"}) + flowGroups(two);
        // One position: no position leaves at all.
        QTest::newRow("Dynagage") << int(SensorKind::Dynagage) << QStringList{"0.5 cm"}
                                  << QStringList{"DOY", "Battery (V)"}
                                  << under("Signals", {"Ah (mV)", "Bh (mV)", "Ch (mV)", "Vin (V)"}) +
                                         under("Calculations",
                                               {"Pin (W)", "Qv (W)", "Ksh (W.mV^-1)", "Ksh in use (W.mV^-1)",
                                                "Qr (W)", "Qf (W)", "dT (K)", "Errors"}) +
                                         under(rate, {"Total", "Flow+", "Total+"}) + volumes +
                                         under("Additional data from file", {"DOY", "Battery (V)"});
        // The labels handed in are used as they are, whatever the kind, so these positions need
        // not be the ones a TDP sensor gets from its settings in the lookup tests.
        QTest::newRow("TDP") << int(SensorKind::Tdp) << two << QStringList()
                             << under("Temperature differences (mV)", two) + under("dTmax (mV)", two) +
                                    under(flux, two + QStringList{"Mean"}) + flowGroups(two);
        // For an unknown kind the tree is empty altogether: even the additional column "x" gets no
        // group.
        QTest::newRow("unknown kind") << 7 << two << QStringList{"x"} << QStringList();
    }

    void labels()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, positions);
        QFETCH(QStringList, additional);
        QStringList tree;
        // The tree is flattened depth first. The leaves belong to the group and are repeated under
        // each sub-group, so HFD's two sub-groups with three positions give six lines.
        for (const SeriesGroup& g : SeriesPath::groups(kind, positions, additional)) {
            QStringList parents;
            for (const SeriesSubGroup& sub : g.subGroups)
                parents << g.label + " / " + sub.label;
            // A group without sub-groups is its own parent; without this its leaves would vanish
            // from the comparison.
            if (parents.isEmpty())
                parents << g.label;
            for (const QString& parent : parents)
                for (const SeriesLeaf& leaf : g.leaves)
                    tree << parent + " / " + leaf.label;
        }
        QTEST(tree, "tree");
    }

    // Every leaf the vocabulary offers for every kind resolves, in all four
    // forms, to a series as long as its time line, and to the series the
    // leaf names: the fixture's values say which series and row they are.
    void everyLeaf_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("first");
        // First values in tree order; the step series of the daily totals rise from 0.
        const QVector<double> flowRates3 = {400, 410, 420, 430, 440, 450, 480, 490, 0, 0};
        const QVector<double> flowRates2 = {400, 410, 420, 430, 440, 470, 480, 0, 0};
        const QVector<double> velocities = {600, 610, 620};
        // Each list must follow the tree of its file exactly, since values are matched to leaves
        // by position alone. The Dynagage list has no 400: row 0 of its flow rate exists, but a
        // single position has no leaf.
        const QMap<QString, QVector<double>> firsts = {
            {"/d/hfd.csv", QVector<double>{100, 110, 120, 200, 210, 220, 0.5, 1.5, 2.5, 300, 310, 320, 330} +
                               flowRates3 + QVector<double>{2000}},
            {"/d/hrm.csv", QVector<double>{500, 510} + velocities + flowRates2 + QVector<double>{2000}},
            {"/d/raw.bin",
             QVector<double>{700, 710, 800, 810} + velocities + flowRates2 + QVector<double>{2000}},
            {"/d/dyn.csv", {900,  910,  920, 930, 1000, 1100, 1200, 1300, 1400, 1500,
                            1600, 1700, 410, 420, 430,  460,  470,  0,    0,    2000}},
            {"/d/tdp.csv",
             QVector<double>{1800, 1810, 1900, 1910, 300, 310, 320} + flowRates2 + QVector<double>{2000}}};
        for (const QString& path : firsts.keys()) {
            const File* file = Files::instance()->file(path);
            // Counts across all groups of one file, so it must not be reset inside the loops.
            int leafIndex = 0;
            for (const SeriesGroup& g :
                 SeriesPath::groups(file->sensorSettingsList.first(), file->sensorDataList.first())) {
                // An empty text stands for "no sub-group level", which lets one loop serve both
                // shapes. A group with sub-groups is expected to have two; a third would have to
                // be added here.
                const QStringList subGroups = g.subGroups.isEmpty()
                                                  ? QStringList{QString()}
                                                  : QStringList{g.subGroups[0].label, g.subGroups[1].label};
                for (const QString& sub : subGroups) {
                    for (const SeriesLeaf& leaf : g.leaves) {
                        QStringList p = {path, "S1", g.label};
                        if (!sub.isEmpty())
                            p << sub;
                        p << leaf.label;
                        // Point counts: a raw temperature has six samples, a daily series of three
                        // days nine points (three for the first day, two for the second, four for
                        // the last), everything else three.
                        const bool raw = sub == "Downstream" || sub == "Upstream";
                        const bool daily = leaf.label.startsWith("Daily");
                        // Checked before the list is indexed: a tree with more leaves than
                        // expected fails here instead of reading past the end.
                        QVERIFY2(leafIndex < firsts[path].size(), qPrintable(path));
                        // The label goes in as an argument, not as the format, so a percent sign
                        // in it could do no harm.
                        QTest::addRow("%s", qPrintable(SeriesPath::displayFromSelection(p)))
                            << p
                            << (raw     ? 6
                                : daily ? 9
                                        : 3)
                            << firsts[path][leafIndex++];
                    }
                }
            }
            // Catches the opposite case, a tree that lost a leaf and left expected values over.
            QCOMPARE(leafIndex, firsts[path].size());
        }
    }

    void everyLeaf()
    {
        QFETCH(QStringList, path);
        const QString item = SeriesPath::itemFromSelection(path);
        // Both ends are checked separately because a round trip alone would also pass if items
        // were written in the wrong order both ways.
        QVERIFY(item.startsWith(path.last() + "@"));
        QVERIFY(item.endsWith("@" + path.first()));
        QCOMPARE(SeriesPath::selectionFromItem(item), path);
        QCOMPARE(SeriesPath::selectionFromStored(SeriesPath::storedFromSelection(path)), path);
        // A copy is changed because replace() works in place. The comparison holds since no path
        // in the fixture contains an "@".
        QCOMPARE(SeriesPath::displayFromSelection(path), QString(item).replace("@", " @ "));
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        QVERIFY(lookup(path, &dates, &values, &seconds));
        // QTEST needs the same type as the column, which is int, whatever integer type size()
        // returns.
        QTEST(int(dates.size()), "length");
        QCOMPARE(values.size(), dates.size());
        QCOMPARE(seconds.size(), dates.size());
        QTEST(values.first(), "first");
        // The document model reaches the same lookup.
        QVector<QDateTime> modelDates;
        QVector<double> modelValues, modelSeconds;
        // Only the values are compared: the fixture's numbers already identify the series, so
        // equal values mean the same series was found.
        QVERIFY(lookupSeries(path, &modelDates, &modelValues, &modelSeconds));
        QCOMPARE(modelValues, values);
    }

    void values_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("firstSecond");
        const QString td = "Temperature difference (" + Degrees + ")";
        // The outer position is the last row: tag 1, row 2, sample 0 gives 120.
        QTest::newRow("symmetric outer")
            << QStringList{"/d/hfd.csv", "S1", td, "Symmetric", "0.5 cm (outer)"} << 120.0 << 3600.0;
        QTest::newRow("asymmetric inner")
            << QStringList{"/d/hfd.csv", "S1", td, "Asymmetric", "2.5 cm (inner)"} << 200.0 << 3600.0;
        QTest::newRow("flux mean") << QStringList{"/d/hfd.csv", "S1", flux(), "Mean"} << 330.0 << 3600.0;
        // The leaf is the last item of the path, and surplus items between group and leaf are
        // passed over.
        QTest::newRow("mean under 6 items")
            << QStringList{"/d/hfd.csv", "S1", flux(), "x", "y", "Mean"} << 330.0 << 3600.0;
        QTest::newRow("flow position")
            << QStringList{"/d/hfd.csv", "S1", rate(), "1.5 cm"} << 410.0 << 3600.0;
        QTest::newRow("Total") << QStringList{"/d/hfd.csv", "S1", rate(), "Total"} << 430.0 << 3600.0;
        QTest::newRow("Flow+") << QStringList{"/d/hfd.csv", "S1", rate(), "Flow+"} << 440.0 << 3600.0;
        QTest::newRow("Total+") << QStringList{"/d/hfd.csv", "S1", rate(), "Total+"} << 450.0 << 3600.0;
        QTest::newRow("Cumulated") << QStringList{"/d/hfd.csv", "S1", volume(), "Cumulated"} << 480.0
                                   << 3600.0;
        QTest::newRow("Cumulated+") << QStringList{"/d/hfd.csv", "S1", volume(), "Cumulated+"} << 490.0
                                    << 3600.0;
        // The group is recognised by its name without the unit, so a path written under another
        // unit still works. The unit in the label does not convert anything: the value stays 430.
        QTest::newRow("group of another unit")
            << QStringList{"/d/hfd.csv", "S1", "Sap flow rate (l/d)", "Total"} << 430.0 << 3600.0;
        // K-values come on a time line of days that starts at 0, not on the samples' line that
        // starts at 3600.
        QTest::newRow("K-value of a day")
            << QStringList{"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "1.5 cm"} << 1.5 << 0.0;
        QTest::newRow("additional") << QStringList{"/d/hfd.csv", "S1", "Additional data from file",
                                                   "Battery (V)"}
                                    << 2000.0 << 3600.0;
        QTest::newRow("heat pulse inner")
            << QStringList{"/d/hrm.csv", "S1", velocity("Heat pulse velocity"), "2.25 cm (inner)"} << 500.0
            << 3600.0;
        QTest::newRow("sap velocity mean")
            << QStringList{"/d/hrm.csv", "S1", velocity("Sap velocity"), "Mean"} << 620.0 << 3600.0;
        QTest::newRow("downstream raw") << QStringList{"/d/raw.bin", "S1", "Temperatures (" + Degrees + ")",
                                                       "Downstream", "0.75 cm (outer)"}
                                        << 710.0 << 3600.0;
        QTest::newRow("upstream raw") << QStringList{"/d/raw.bin", "S1", "Temperatures (" + Degrees + ")",
                                                     "Upstream", "2.25 cm (inner)"}
                                      << 800.0 << 3600.0;
        // Vin is the fourth signal: tag 9, row 3.
        QTest::newRow("Vin") << QStringList{"/d/dyn.csv", "S1", "Signals", "Vin (V)"} << 930.0 << 3600.0;
        QTest::newRow("Ksh") << QStringList{"/d/dyn.csv", "S1", "Calculations", "Ksh (W.mV^-1)"} << 1200.0
                             << 3600.0;
        QTest::newRow("Ksh in use") << QStringList{"/d/dyn.csv", "S1", "Calculations", "Ksh in use (W.mV^-1)"}
                                    << 1300.0 << 3600.0;
        // Total is row n of the flow rate, and n is 1 here, hence 410 where the HFD sensor gives
        // 430.
        QTest::newRow("dynagage Total")
            << QStringList{"/d/dyn.csv", "S1", rate(), "Total"} << 410.0 << 3600.0;
        QTest::newRow("dynagage Total+")
            << QStringList{"/d/dyn.csv", "S1", rate(), "Total+"} << 430.0 << 3600.0;
        QTest::newRow("dynagage Cumulated+")
            << QStringList{"/d/dyn.csv", "S1", volume(), "Cumulated+"} << 470.0 << 3600.0;
        // Position labels depend on the sensor kind: two TDP positions are 0.65 and 0.15 cm, where
        // two HRM positions are 2.25 and 0.75 cm. The outer one is again row 1.
        QTest::newRow("dTmax") << QStringList{"/d/tdp.csv", "S1", "dTmax (mV)", "0.15 cm (outer)"} << 1910.0
                               << 3600.0;
        QTest::newRow("tdp signal") << QStringList{"/d/tdp.csv", "S1", "Temperature differences (mV)",
                                                   "0.65 cm (inner)"}
                                    << 1800.0 << 3600.0;
        // A text column keeps its file's own seconds, which start at 0.
        QTest::newRow("text column") << QStringList{"/d/logger.txt", "Rain"} << 0.0 << 0.0;
    }

    void values()
    {
        QFETCH(QStringList, path);
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        QVERIFY(lookup(path, &dates, &values, &seconds));
        QCOMPARE(values.size(), dates.size());
        QTEST(values.first(), "first");
        QTEST(seconds.first(), "firstSecond");
    }

    // Velocities, flux densities, flow rates and volumes come in the
    // preferred units; temperatures, signals and extra columns as read.
    void displayUnits_data()
    {
        QTest::addColumn<QStringList>("path");
        // The quantity is the key to the multipliers in displayUnits; an empty one means the
        // values must come through unchanged.
        QTest::addColumn<QString>("quantity");
        const QString td = "Temperature difference (" + Degrees + ")";
        QTest::newRow("flux density") << QStringList{"/d/hfd.csv", "S1", flux(), "1.5 cm"} << "flux";
        QTest::newRow("flux density mean") << QStringList{"/d/tdp.csv", "S1", flux(), "Mean"} << "flux";
        QTest::newRow("heat pulse velocity")
            << QStringList{"/d/hrm.csv", "S1", velocity("Heat pulse velocity"), "0.75 cm (outer)"}
            << "velocity";
        QTest::newRow("sap velocity mean")
            << QStringList{"/d/raw.bin", "S1", velocity("Sap velocity"), "Mean"} << "velocity";
        QTest::newRow("flow rate position")
            << QStringList{"/d/hfd.csv", "S1", rate(), "2.5 cm (inner)"} << "rate";
        QTest::newRow("Total+") << QStringList{"/d/hrm.csv", "S1", rate(), "Total+"} << "rate";
        QTest::newRow("dynagage Flow+") << QStringList{"/d/dyn.csv", "S1", rate(), "Flow+"} << "rate";
        QTest::newRow("Cumulated") << QStringList{"/d/tdp.csv", "S1", volume(), "Cumulated"} << "volume";
        QTest::newRow("dynagage Cumulated+")
            << QStringList{"/d/dyn.csv", "S1", volume(), "Cumulated+"} << "volume";
        QTest::newRow("Daily+") << QStringList{"/d/hfd.csv", "S1", volume(), "Daily+"} << "volume";
        // From here on the expected multiplier is 1, though the same unit switch is in force:
        // these rows fail if a conversion reaches too far.
        QTest::newRow("symmetric") << QStringList{"/d/hfd.csv", "S1", td, "Symmetric", "1.5 cm"} << "";
        QTest::newRow("K-values") << QStringList{"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "1.5 cm"}
                                  << "";
        QTest::newRow("raw temperature") << QStringList{"/d/raw.bin", "S1", "Temperatures (" + Degrees + ")",
                                                        "Upstream", "0.75 cm (outer)"}
                                         << "";
        QTest::newRow("dynagage Qf") << QStringList{"/d/dyn.csv", "S1", "Calculations", "Qf (W)"} << "";
        QTest::newRow("dTmax") << QStringList{"/d/tdp.csv", "S1", "dTmax (mV)", "0.15 cm (outer)"} << "";
        QTest::newRow("additional") << QStringList{"/d/hrm.csv", "S1", "Additional data from file",
                                                   "Battery (V)"}
                                    << "";
    }

    void displayUnits()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, quantity);
        QVector<QDateTime> dates;
        QVector<double> internal, shown, seconds;
        // The reference is read before the units change. Under the default units the lookup
        // returns the fixture's own numbers.
        QVERIFY(lookup(path, &dates, &internal, &seconds));
        // The last unit of every list, none of whose multipliers is 1.
        Preferences* p = Preferences::instance();
        // The preferences are shared by all tests, so the four units are kept to be put back.
        const QStringList saved = {p->currentVelocityUnit, p->currentFluxDensityUnit, p->currentFlowRateUnit,
                                   p->currentVolumeUnit};
        // The paths were built with the default units in their group labels. The second lookup
        // therefore also relies on groups being found without regard to the unit.
        p->currentVelocityUnit = p->velocityUnits.last();
        p->currentFluxDensityUnit = p->fluxDensityUnits.last();
        p->currentFlowRateUnit = p->flowRateUnits.last();
        p->currentVolumeUnit = p->volumeUnits.last();
        // Multipliers and unit names are parallel lists, so the last multiplier belongs to the
        // last unit chosen above.
        const QMap<QString, double> multipliers = {{"velocity", p->velocityMultipliers.last()},
                                                   {"flux", p->fluxDensityMultipliers.last()},
                                                   {"rate", p->flowRateMultipliers.last()},
                                                   {"volume", p->volumeMultipliers.last()}};
        // The result is kept instead of checked here: QVERIFY leaves the function when it fails,
        // and the changed units would then spoil the tests that follow.
        const bool found = lookup(path, &dates, &shown, &seconds);
        p->currentVelocityUnit = saved[0];
        p->currentFluxDensityUnit = saved[1];
        p->currentFlowRateUnit = saved[2];
        p->currentVolumeUnit = saved[3];
        QVERIFY(found);
        const double multiplier = multipliers.value(quantity, 1.0);
        // With a multiplier of 1 the comparison below would pass without any conversion. This also
        // stops a misspelt quantity, which would fall back to 1.0.
        QVERIFY(multiplier != 1.0 || quantity.isEmpty());
        QCOMPARE(shown.size(), internal.size());
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(shown[i], internal[i] * multiplier);
    }

    void kValuesPerDay()
    {
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        QVERIFY(lookup({"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "0.5 cm (outer)"}, &dates, &values,
                       &seconds));
        // Each day is drawn at noon, whatever the time of its sample.
        QCOMPARE(dates,
                 (QVector<QDateTime>{QDateTime(Day1, QTime(12, 0)), QDateTime(Day1.addDays(1), QTime(12, 0)),
                                     QDateTime(Day1.addDays(2), QTime(12, 0))}));
        // Seconds count from the first noon, so a day is 86400.
        QCOMPARE(seconds, (QVector<double>{0, 86400, 172800}));
        // The outer position has index 2, so its fixed value is 0.5 + 2 on each day.
        QCOMPARE(values, (QVector<double>{2.5, 2.5, 2.5}));

        // A day of the moving window without an entry keeps its place.
        Settings* settings = Files::instance()->file("/d/hfd.csv")->sensorSettingsList.first();
        // The basis decides where a day's K-value comes from; until now it was the single value of
        // the whole period.
        settings->periods.current()->kValuesBasedOn = KValuesBasis::MovingWindow;
        // The field is set directly, so no entries are expected for this window size: each of the
        // three days stays in the series, its value NaN.
        settings->periods.current()->kValuesWindowSize = 42;
        QVERIFY(lookup({"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "0.5 cm (outer)"}, &dates, &values,
                       &seconds));
        QCOMPARE(values.size(), 3);
        QVERIFY(std::isnan(values[0]));

        // With a moving window each day takes the K-value of the entry ending that day.
        settings->periods.current()->setKValuesWindowSize(2);
        int day = 0;
        // The two 2s are different things: kValuePeriods[2] is the list for a window of two days,
        // kValue(2) the third position. The entries get 10, 11 and 12 in day order.
        for (KValuePeriod& entry : settings->periods.current()->kValuePeriods[2]) {
            entry.kValue(2)->type = KValueType::Manual;
            entry.kValue(2)->manualValue = 10 + day++;
        }
        // Makes sure the loop met three entries, so the values compared below really come from it.
        QCOMPARE(day, 3);
        QVERIFY(lookup({"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "0.5 cm (outer)"}, &dates, &values,
                       &seconds));
        QCOMPARE(values, (QVector<double>{10, 11, 12}));
        QCOMPARE(seconds, (QVector<double>{0, 86400, 172800}));
        // Other tests read the same file with one K-value for the whole period, so the basis goes
        // back.
        settings->periods.current()->kValuesBasedOn = KValuesBasis::EntirePeriod;

        // No day listed for the period: no series at all.
        DataContainer* data = Files::instance()->file("/d/hfd.csv")->sensorDataList.first();
        const QList<QDate> days = data->dates;
        // The days come from this list, not from the samples, which are still there.
        data->dates.clear();
        QVERIFY(!lookup({"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "0.5 cm (outer)"}, &dates, &values,
                        &seconds));
        data->dates = days;
    }

    void dailySteps()
    {
        // The current period runs from 06:00 on day 1 to 18:00 on day 3.
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        QVERIFY(lookup({"/d/hfd.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        // Midnights of the second and third day: the steps change there, while the outer edges are
        // the first and last sample.
        const QDateTime d2(Day1.addDays(1), QTime(0, 0)), d3(Day1.addDays(2), QTime(0, 0));
        const QDateTime first(Day1, QTime(6, 0)), last(Day1.addDays(2), QTime(18, 0));
        // The first day gives a rise from 0 to 1 at 06:00 and its end at midnight; the second its
        // start and end; the last repeats the 2 before rising to 3, then falls to 0 at 18:00. That
        // is why the third midnight appears three times.
        QCOMPARE(dates, (QVector<QDateTime>{first, first, d2, d2, d3, d3, d3, last, last}));
        QCOMPARE(values, (QVector<double>{0, 1, 1, 2, 2, 2, 3, 3, 0}));
        QCOMPARE(seconds.first(), 3600.0);
        // Index 2 is the first midnight, 18 hours after the sample at 06:00.
        QCOMPARE(seconds[2], 3600.0 + 18 * 3600);
        QCOMPARE(seconds.last(), 3600.0 + 216000);
        QVERIFY(lookup({"/d/hfd.csv", "S1", volume(), "Daily+"}, &dates, &values, &seconds));
        QCOMPARE(values, (QVector<double>{0, 4, 4, 5, 5, 5, 6, 6, 0}));

        // A single daily total rises at the first sample and falls at the last.
        DataContainer* data = Files::instance()->file("/d/tdp.csv")->sensorDataList.first();
        const QList<QDate> days = data->flowRateDailyDates;
        // The list of totals still holds three values. The dates alone decide that one of them is
        // used.
        data->flowRateDailyDates = {Day1};
        QVERIFY(lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        QCOMPARE(dates, (QVector<QDateTime>{first, first, last, last}));
        QCOMPARE(values, (QVector<double>{0, 1, 1, 0}));
        data->flowRateDailyDates.clear();
        QVERIFY(!lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        data->flowRateDailyDates = days;

        // A day without a total is a break: one point without a value (NaN)
        // at its start, never a step on the axis; a first or last day without
        // one starts or ends the steps with the break.
        const QVector<double> totals = data->m_flowRateDaily;
        const double nan = qQNaN();
        // NaN is not equal to itself, so a plain comparison of the vectors would fail on each
        // break. Here two NaN at the same index count as equal, and lengths are compared first so
        // that the index stays in range.
        auto sameValues = [](const QVector<double>& found, const QVector<double>& expected) {
            if (found.size() != expected.size())
                return false;
            for (int i = 0; i < found.size(); ++i)
                if (!(found[i] == expected[i] || (std::isnan(found[i]) && std::isnan(expected[i]))))
                    return false;
            return true;
        };
        data->m_flowRateDaily = {1, nan, 3};
        QVERIFY(lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        // The second midnight has the end of day 1 and then the break; day 3 starts directly at 3,
        // with no point at the old level and no rise from 0. Seven points remain of nine.
        QCOMPARE(dates, (QVector<QDateTime>{first, first, d2, d2, d3, last, last}));
        QVERIFY(sameValues(values, {0, 1, 1, nan, 3, 3, 0}));
        data->m_flowRateDaily = {nan, 2, 3};
        QVERIFY(lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        // The break is the only point at the first sample. Day 2 then begins at its value, 2,
        // without rising from 0.
        QCOMPARE(dates, (QVector<QDateTime>{first, d2, d3, d3, d3, last, last}));
        QVERIFY(sameValues(values, {nan, 2, 2, 2, 3, 3, 0}));
        data->m_flowRateDaily = {1, 2, nan};
        QVERIFY(lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        // The last day adds its break at its own midnight, so nothing is drawn at the last sample
        // and there is no fall to 0.
        QCOMPARE(dates, (QVector<QDateTime>{first, first, d2, d2, d3, d3, d3}));
        QVERIFY(sameValues(values, {0, 1, 1, 2, 2, 2, nan}));
        // With a break on each day there is no step to draw, which counts as no series rather than
        // as a line of NaN.
        data->m_flowRateDaily = {qQNaN(), qQNaN(), qQNaN()};
        QVERIFY(!lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        data->m_flowRateDaily = totals;
    }

    void badPaths_data()
    {
        QTest::addColumn<QStringList>("path");
        const QString td = "Temperature difference (" + Degrees + ")";
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one item") << QStringList{"/d/hfd.csv"};
        QTest::newRow("unknown file") << QStringList{"/d/none.csv", "S1", flux(), "Mean"};
        // File, sensor, group, sub-group and leaf names are compared with their case, as the other
        // rows of this kind show.
        QTest::newRow("file in other case") << QStringList{"/D/hfd.csv", "S1", flux(), "Mean"};
        QTest::newRow("unknown sensor") << QStringList{"/d/hfd.csv", "S2", flux(), "Mean"};
        QTest::newRow("sensor only") << QStringList{"/d/hfd.csv", "S1"};
        QTest::newRow("group only") << QStringList{"/d/hfd.csv", "S1", flux()};
        QTest::newRow("unknown group") << QStringList{"/d/hfd.csv", "S1", "Sap wood", "Mean"};
        QTest::newRow("unknown leaf") << QStringList{"/d/hfd.csv", "S1", flux(), "Median"};
        QTest::newRow("position in other case") << QStringList{"/d/hfd.csv", "S1", flux(), "1.5 CM"};
        // A group with sub-groups needs that level: the position alone does not say whether
        // Symmetric or Asymmetric is meant.
        QTest::newRow("no sub-group") << QStringList{"/d/hfd.csv", "S1", td, "1.5 cm"};
        QTest::newRow("sub-group in other case")
            << QStringList{"/d/hfd.csv", "S1", td, "symmetric", "1.5 cm"};
        QTest::newRow("volume leaf unknown") << QStringList{"/d/dyn.csv", "S1", volume(), "Nothing"};
        QTest::newRow("unknown sensor kind") << QStringList{"/d/odd.csv", "S1", flux(), "Mean"};
        QTest::newRow("text column in other case") << QStringList{"/d/logger.txt", "temp"};
        QTest::newRow("text path too long") << QStringList{"/d/logger.txt", "Temp", "x"};
        QTest::newRow("text file of one time stamp") << QStringList{"/d/one.txt", "Temp"};
        // The column is called "Battery (V)". The whole title must match, unlike a group name,
        // where the unit is left out.
        QTest::newRow("additional column unknown")
            << QStringList{"/d/hfd.csv", "S1", "Additional data from file", "Battery"};
        // A leaf that hits none of its group's names is no series, in the
        // Dynagage groups as in every other.
        QTest::newRow("dynagage calculation unknown")
            << QStringList{"/d/dyn.csv", "S1", "Calculations", "Nothing"};
        QTest::newRow("dynagage signal unknown") << QStringList{"/d/dyn.csv", "S1", "Signals", "Nothing"};
        QTest::newRow("dynagage rate leaf unknown") << QStringList{"/d/dyn.csv", "S1", rate(), "Nothing"};
        // The flow rate has a row 0 for the one position, but the tree offers no leaf for it, and
        // the lookup agrees.
        QTest::newRow("dynagage has no positions") << QStringList{"/d/dyn.csv", "S1", rate(), "0.5 cm"};
        QTest::newRow("raw temperatures without sub-group")
            << QStringList{"/d/raw.bin", "S1", "Temperatures (" + Degrees + ")", "0.75 cm (outer)"};
        QTest::newRow("raw temperatures, unknown sub-group") << QStringList{
            "/d/raw.bin", "S1", "Temperatures (" + Degrees + ")", "Sideways", "0.75 cm (outer)"};
        QTest::newRow("velocity sensor has no temperatures") << QStringList{
            "/d/hrm.csv", "S1", "Temperatures (" + Degrees + ")", "Downstream", "0.75 cm (outer)"};
        QTest::newRow("K-values of a position that does not exist")
            << QStringList{"/d/hfd.csv", "S1", "K-values (" + Degrees + ")", "9 cm"};
        // The mean would be row 1 of a flux density cut to one row.
        QTest::newRow("a row past the series") << QStringList{"/d/short.csv", "S1", flux(), "Mean"};
        QTest::newRow("K-values without a current period")
            << QStringList{"/d/short.csv", "S1", "K-values (" + Degrees + ")", "0.5 cm (outer)"};
        QTest::newRow("empty list of daily totals") << QStringList{"/d/short.csv", "S1", volume(), "Daily+"};
        // Two samples against three time stamps: values that cannot be paired with their times are
        // not returned.
        QTest::newRow("time line and series of different length")
            << QStringList{"/d/short.csv", "S1", rate(), "Total"};
        QTest::newRow("instrument file path of three items to a text column")
            << QStringList{"/d/hfd.csv", "Temp"};
    }

    void badPaths()
    {
        QFETCH(QStringList, path);
        // The vectors start with old content, as a caller might reuse them. Just the return value
        // is checked, so nothing here promises what they hold after a failure.
        QVector<QDateTime> dates{QDateTime(Day1, QTime(1, 0))};
        QVector<double> values{1}, seconds{1};
        QVERIFY(!lookup(path, &dates, &values, &seconds));
    }

    void dailyStepsAcrossTheSpringChange()
    {
        // The steps change where local days start: 28 March holds 23 hours
        // and the next step starts at midnight (Europe/Brussels).
        DataContainer* data = Files::instance()->file("/d/tdp.csv")->sensorDataList.first();
        // Only the stamps and the daily dates are swapped; the container's seconds keep their June
        // values, which matters for the seconds expected below.
        const QVector<QDateTime> times = data->m_dateTimes;
        const QList<QDate> days = data->flowRateDailyDates;
        const QDate march27(2021, 3, 27);
        data->m_dateTimes = {QDateTime(march27, QTime(6, 0)), QDateTime(march27.addDays(1), QTime(12, 0)),
                             QDateTime(march27.addDays(2), QTime(18, 0))};
        data->flowRateDailyDates = {march27, march27.addDays(1), march27.addDays(2)};
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        QVERIFY(lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        const QDateTime first = data->m_dateTimes.first(), last = data->m_dateTimes.last();
        const QDateTime midnight(march27.addDays(1), QTime(0, 0)), next(march27.addDays(2), QTime(0, 0));
        // The same nine points as on ordinary days: the short day changes the seconds, not the
        // shape of the steps.
        QCOMPARE(dates, (QVector<QDateTime>{first, first, midnight, midnight, next, next, next, last, last}));
        for (const QDateTime& d : dates)
            QCOMPARE(d.timeSpec(), Qt::LocalTime);
        // Elapsed time from the first stamp: 18 hours to the first midnight, 23 more to the next
        // makes 41, and 18 more makes 59. The container's unchanged seconds would put the last
        // sample at 60 hours, so the steps must be timed from the stamps. The local zone has to be
        // one with this clock change.
        QCOMPARE(seconds,
                 (QVector<double>{3600, 3600, 3600 + 18 * 3600, 3600 + 18 * 3600, 3600 + 41 * 3600,
                                  3600 + 41 * 3600, 3600 + 41 * 3600, 3600 + 59 * 3600, 3600 + 59 * 3600}));
        data->m_dateTimes = times;
        data->flowRateDailyDates = days;
    }

    void seriesNotMadeYetNamesNothing()
    {
        // Before its stage has run a calculated series is missing or short:
        // the lookup says so rather than read past it.
        DataContainer* data = Files::instance()->file("/d/tdp.csv")->sensorDataList.first();
        // This local hides the function flux(), which is why the paths below write ::flux().
        const DataContainer::Series flux = data->m_fluxDensity;
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        data->m_fluxDensity.clear();
        QVERIFY(!lookup({"/d/tdp.csv", "S1", ::flux(), "Mean"}, &dates, &values, &seconds));
        // All three rows are there, two positions and the mean, but each has one sample for three
        // stamps.
        data->m_fluxDensity = DataContainer::Series(3, QVector<double>{1.0});
        QVERIFY(!lookup({"/d/tdp.csv", "S1", ::flux(), "Mean"}, &dates, &values, &seconds));
        data->m_fluxDensity = flux;

        // A current period of a single measurement names nothing at all.
        const QVector<QDateTime> times = data->m_dateTimes;
        // The daily dates and totals are left whole, so the single time stamp is what makes the
        // lookup fail: steps need a first and a last sample that differ.
        data->m_dateTimes.resize(1);
        QVERIFY(!lookup({"/d/tdp.csv", "S1", volume(), "Daily"}, &dates, &values, &seconds));
        data->m_dateTimes = times;
    }

    void otherChannels()
    {
        File* file = Files::instance()->add("/d/weather.csv");
        // Built with a path no file stands behind and not loaded, so the sensor is known by name
        // but has no channels yet.
        Sensor* sensor = new Sensor("Weather", "/d/weather.csv", Sensor::SeparateDateTime);
        // Names and sensors are parallel lists, like those of the sap-flow sensors.
        file->nonSapFlowSensorNames << "Weather";
        file->nonSapFlowSensors << sensor;
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        // Never loaded: no time stamps.
        QVERIFY(!lookup({"/d/weather.csv", "Weather", "T"}, &dates, &values, &seconds));
        // Loaded: its channels by name, exactly; a channel it lacks is no series.
        QTemporaryDir dir;
        // A real file is needed now because the channels come from Sensor::load().
        QFile data(dir.filePath("weather.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("Serial Number:,W\nDate,Time,T,RH\n1/6/2021,0:0:0,12.5,80\n1/6/2021,0:10:0,12.25,81\n");
        data.close();
        // The sensor reads from the temporary folder while its File keeps the name
        // "/d/weather.csv". The lookup goes by that name and the sensor's, not by where the data
        // was read.
        sensor = new Sensor("Weather", data.fileName(), Sensor::SeparateDateTime);
        // No prompt is announced, so the load has to succeed without asking or warning.
        ScriptedPrompts prompts;
        QVERIFY(sensor->load());
        VERIFY_PROMPTS_DONE(prompts);
        // takeFirst() takes the pointer out of the list without freeing it, hence the delete. The
        // loaded sensor then takes the same index, still matching its name.
        delete file->nonSapFlowSensors.takeFirst();
        file->nonSapFlowSensors << sensor;
        QVERIFY(lookup({"/d/weather.csv", "Weather", "RH"}, &dates, &values, &seconds));
        QCOMPARE(values, (QVector<double>{80, 81}));
        // The second row is ten minutes after the first, and the seconds start at 0.
        QCOMPARE(seconds, (QVector<double>{0, 600}));
        QCOMPARE(dates.size(), 2);
        // Items after the channel are ignored here, whereas a text column's path with a third item
        // is refused.
        QVERIFY(lookup({"/d/weather.csv", "Weather", "T", "ignored"}, &dates, &values, &seconds));
        QCOMPARE(values, (QVector<double>{12.5, 12.25}));
        QVERIFY(!lookup({"/d/weather.csv", "Weather", "rh"}, &dates, &values, &seconds));
        QVERIFY(!lookup({"/d/weather.csv", "Weather", "Wind"}, &dates, &values, &seconds));
        QVERIFY(!lookup({"/d/weather.csv", "Weather"}, &dates, &values, &seconds));
        QVERIFY(!lookup({"/d/weather.csv", "Other", "T"}, &dates, &values, &seconds));
        // Takes the extra file out again, so the shared list is left as initTestCase made it.
        Files::instance()->remove("/d/weather.csv");
        QVERIFY(!Files::instance()->exists("/d/weather.csv"));
    }
};

CORVANE_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
