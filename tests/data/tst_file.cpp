/*
 * Exercises File, which reads sensor data files, by checking the sensor lists a load fills, the
 * boxes it raises, the XML element it saves and the results calculate() leaves. A typical test
 * picks a fixture or writes a small data file, queues in ScriptedPrompts the boxes it expects,
 * calls load() and then compares texts and lists. Order matters: expectations are queued before
 * the load that raises them, and stored settings are parsed after a load, because they are handed
 * to the sensors that load created. The tests share a temporary folder and the global project and
 * documents folders, which decide how paths are resolved and stored.
 */
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "File.h"
#include "FolderPlaceholders.h"
#include "Globals.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "Settings.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

// QList<int> is a column type in the table of loadsEveryKind, so Qt's meta-type system must know
// it. The macro specialises a Qt template and therefore stands outside the namespace below.
Q_DECLARE_METATYPE(QList<int>)

namespace
{
// The result is in local time, QDateTime's default when no time specification is given, so it
// equals a time read from a file only if that one denotes the same instant.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The first value of row `row` of the sensor kind's main whole-file series.
double firstValue(const DataContainer* data, int row)
{
    // The position in this list is the numeric sensor kind, so the order must follow the kinds:
    // the meter fixture has kind 1 and is looked up in rawVelocitiesAll, the TDP fixture has kind
    // 4 and is looked up in tdpDeltaTAll.
    const QVector<DataContainer::Series> byKind = {data->symmetricDegreesAll, data->rawVelocitiesAll,
                                                   data->rawTemperaturesDownstreamAll,
                                                   data->dynagageChannelsAll, data->tdpDeltaTAll};
    // value() yields an empty series for a kind outside 0 to 4 instead of asserting. The reference
    // keeps the returned temporary alive until the function ends.
    const DataContainer::Series& series = byKind.value(data->settings->sensorKind);
    // A missing or empty row gives -999, which no table row expects, so the test fails in a
    // comparison and not through an index out of range.
    return row < series.size() && !series[row].isEmpty() ? series[row].first() : -999;
}

// Returns the path so that the call can stand inside a File constructor. An existing file of that
// name is emptied first, which lets the rows of a table reuse one name; the folder itself must
// already exist. The file is closed when the QFile goes out of scope, so its bytes are written out
// before a test loads it.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Records the filter of the file dialogs as well.
class FilterPrompts : public ScriptedPrompts
{
public:
    // One entry for each open dialog, in the order in which they were shown.
    QStringList filters;
    // Handing the call on to the base keeps the scripted answers and the records working as in the
    // other tests.
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        filters.append(filter);
        return ScriptedPrompts::openFileName(caption, dir, filter);
    }
};

// Produces the XML of otherwise default HFD settings, so a test can tell by this one distance
// which sensor received them.
QString settingsElement(double thermocoupleDistance)
{
    Settings settings;
    settings.sensorKind = SensorKind::Hfd;
    settings.thermocoupleDistance = thermocoupleDistance;
    return settings.stream();
}

// Feeds the text to the parser as UTF-8 and returns the parser's verdict. The tests pass a loaded
// File, whose sensors then take over the stored settings.
bool parseText(Xml* xml, const QString& text)
{
    // The buffer only points to this array, so the array is declared first and outlives it.
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return xml->parse(&buffer);
}

// Messages are compared in full, so this text has to match the program's wording to the letter,
// line breaks included. On its own it is the ending expected for .txt files.
const QString ExcelNote =
    "\n\nFiles edited using Excel might not be readable in Corvane. Only use original data files.";
// The ending for .csv files, which adds the advice about the extension. It is built from ExcelNote
// when the program starts and must stay below it, because constants of one source file are
// initialised in the order they are written.
const QString Note =
    ExcelNote + "\n\nIf you want to load non-Qelt data files, please change their extension to .txt";
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, and initTestCase and init are preparation. The temporary folder lives
// as long as the object, so files written by one test are still there in the next.
class TestFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Runs once, before the first test. Placing the documents folder inside the temporary folder
    // makes the paths in the expected messages predictable; the folder itself is not created.
    void initTestCase()
    {
        RecordingProgress::install();
        g_documentsFolder = dir.filePath("Documents");
    }

    // Qt Test calls this before each test and each table row, so a project set by one test cannot
    // change how the next one resolves or stores paths. The documents folder is not reset here: a
    // test that changes it has to put it back.
    void init()
    {
        g_projectFileName.clear();
        g_projectFolder.clear();
    }

    // One row for each file layout. Names and kinds cover all sap-flow sensors of the file, while
    // positions, times and the sample value belong to the first sensor only.
    void loadsEveryKind_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        // Outer index into the series that firstValue picks by the sensor kind; the value column
        // is the first number found there.
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("value");
        QTest::newRow("meter") << "files_meter.csv" << QStringList{"Tree 7 (12345)"} << QList<int>{1}
                               << QStringList() << QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}
                               << at(2020, 6, 1, 10, 0) << at(2020, 6, 1, 11, 0) << 1 << 5.1;
        QTest::newRow("hfd") << "files_hfd.csv" << QStringList{"Plot A (HFD8-100)"} << QList<int>{0}
                             << QStringList() << QStringList{"2.5 cm (inner)", "1.5 cm", "0.5 cm (outer)"}
                             << at(2020, 6, 1, 10, 0) << at(2020, 6, 2, 9, 0) << 2 << 0.5;
        QTest::newRow("dynagage") << "files_dynagage.csv" << QStringList{"Vine 3 (D-7)"} << QList<int>{3}
                                  << QStringList() << QStringList{"0.5 cm"} << at(2020, 6, 1, 10, 0)
                                  << at(2020, 6, 1, 10, 15) << 3 << 12.1;
        QTest::newRow("tdp") << "files_tdp.csv" << QStringList{"Beech (T9)"} << QList<int>{4} << QStringList()
                             << QStringList{"0.65 cm (inner)", "0.15 cm (outer)"} << at(2020, 6, 1, 10, 0)
                             << at(2020, 6, 1, 10, 20) << 1 << 8.1;
        // A serial header leads to the same kind, 1, as the meter file above; only the layout
        // differs.
        QTest::newRow("serial") << "files_serial.csv" << QStringList{"Oak (WZK1234)"} << QList<int>{1}
                                << QStringList() << QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}
                                << at(2020, 6, 1, 10, 0) << at(2020, 6, 1, 11, 0) << 0 << 4.2;
        // The one fixture with two sap-flow sensors, of kinds 0 and 1, and with a group of other
        // channels, which must land in its own list.
        QTest::newRow("generic") << "files_generic.csv" << QStringList{"HFD1", "VQJ2"} << QList<int>{0, 1}
                                 << QStringList{"Battery"} << QStringList{"1.5 cm (inner)", "0.5 cm (outer)"}
                                 << at(2021, 4, 3, 10, 15) << at(2021, 4, 3, 10, 45) << 1 << 0.3;
    }

    void loadsEveryKind()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, kinds);
        QFETCH(int, row);
        ScriptedPrompts prompts;
        File file(testDataPath(fixture));
        // When the load fails, the texts of boxes nobody queued become the failure message, which
        // usually tells the reason at once.
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, names);
        QCOMPARE(file.sensorKinds, kinds);
        QTEST(file.nonSapFlowSensorNames, "others");
        // Names, kinds, settings and data are parallel lists: one index stands for one sensor in
        // all four, so their sizes must agree.
        QCOMPARE(file.sensorSettingsList.size(), names.size());
        QCOMPARE(file.sensorDataList.size(), names.size());
        QCOMPARE(file.nonSapFlowSensors.size(), file.nonSapFlowSensorNames.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(file.sensorSettings(names[i])->sensorKind, kinds[i]);
            QCOMPARE(file.sensorSettings(names[i])->sensorName, names[i]);
            QCOMPARE(file.sensorSettings(names[i])->dataFileName, file.fileName);
            // This compares pointers: the data container works on the very settings object the
            // file hands out. Later tests rely on it when they edit the settings and then
            // calculate.
            QCOMPARE(file.sensorData(names[i])->settings, file.sensorSettings(names[i]));
        }
        const DataContainer* data = file.sensorDataList.first();
        QTEST(data->positionsStringList(), "positions");
        QTEST(data->beginDateTimeAll(), "first");
        QTEST(data->endDateTimeAll(), "last");
        // The file's own range must equal that of its first sensor, also in the generic fixture
        // with several sensors.
        QTEST(file.beginDateTime(), "first");
        QTEST(file.endDateTime(), "last");
        QTEST(firstValue(data, row), "value");
    }

    // "Battery" names no sap-flow sensor, so its column becomes a Sensor with named channels and
    // gets neither settings nor a data container.
    void genericChannelGroup()
    {
        ScriptedPrompts prompts;
        File file(testDataPath("files_generic.csv"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        const Sensor* battery = file.nonSapFlowSensor("Battery");
        QVERIFY(battery);
        QCOMPARE(battery->fileType(), Sensor::CombinedDateTime);
        QCOMPARE(battery->channelNames(), QStringList{"B (V)"});
        // The extra parentheses keep the commas inside the braces from being taken for separators
        // of macro arguments.
        QCOMPARE(battery->channelData("B (V)"), (QVector<double>{12.5, 12.4}));
        // Lookup by name respects case, and asking the sap-flow list for a name from the other
        // list gives null.
        QVERIFY(!file.nonSapFlowSensor("battery"));
        QVERIFY(!file.sensorData("Battery"));

        // The second sap-flow sensor reads its own columns, the last one deepest.
        const DataContainer* velocities = file.sensorData("VQJ2");
        QVERIFY(velocities);
        QCOMPARE(velocities->settings->sensorName, QString("VQJ2"));
        QCOMPARE(velocities->positionsStringList(), (QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}));
        QCOMPARE(velocities->rawVelocitiesAll, (DataContainer::Series{{6, 6.5}, {5, 5.5}}));
        QCOMPARE(velocities->endDateTimeAll(), at(2021, 4, 3, 10, 45));
    }

    // A serial header whose serial names no sap-flow instrument is a group of
    // other channels with separate date and time columns.
    void otherSerialHeaderIsAChannelGroup()
    {
        ScriptedPrompts prompts;
        File file(testDataPath("files_other_serial.csv"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file.sensorNames.isEmpty());
        QVERIFY(file.sensorDataList.isEmpty());
        QCOMPARE(file.nonSapFlowSensorNames, QStringList{"Weather (X-55)"});
        const Sensor* weather = file.nonSapFlowSensor("Weather (X-55)");
        QVERIFY(weather);
        QCOMPARE(weather->fileType(), Sensor::SeparateDateTime);
        QCOMPARE(weather->fileName(), file.fileName);
        QCOMPARE(weather->channelNames(), (QStringList{"Air (C)", "RH (%)"}));
        QCOMPARE(weather->channelData("Air (C)"), (QVector<double>{18.5, 19.5}));
        // Without any sap-flow sensor the range of the file comes from the group of other
        // channels.
        QCOMPARE(file.beginDateTime(), at(2020, 6, 1, 10, 0));
        QCOMPARE(file.endDateTime(), at(2020, 6, 1, 10, 30));
        // Such a group has no stored settings, so the saved element holds no FileSensor entry for
        // it.
        QVERIFY(file.stream().count("<FileSensor") == 0);
    }

    // A generic file's title written with a no-break space or a tab inside
    // names the sensor the Files window lists, which then loads its channels.
    void otherSensorTitleWithAnyBlank_data()
    {
        QTest::addColumn<QString>("title");
        // The special blanks are given as code points, so the test does not depend on how the
        // compiler reads the encoding of this source file.
        QTest::newRow("no-break space") << "Soil" + QString(QChar(0xa0)) + "T";
        // Two blanks in a row, U+202F and a tab, must shrink to a single space: the expected name
        // is "Soil T" here too.
        QTest::newRow("narrow no-break space and tab") << "Soil" + QString(QChar(0x202f)) + "\tT";
    }

    void otherSensorTitleWithAnyBlank()
    {
        QFETCH(QString, title);
        ScriptedPrompts prompts;
        QTemporaryDir folder;
        // The title appears in both header lines, as the group's name and as the channel's. Each
        // line ends in a comma, and the empty last column this makes must not show up as another
        // sensor.
        File file(
            writeFile(folder.filePath("soil.csv"), ("date time," + title + ",\ndd/MM/yyyy HH:mm:ss," + title +
                                                    " (C),\n"
                                                    "03/04/2021 10:15:00,12.5,\n03/04/2021 10:45:00,12.75,\n")
                                                       .toUtf8()));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.nonSapFlowSensorNames, QStringList{"Soil T"});
        const Sensor* soil = file.nonSapFlowSensor("Soil T");
        QVERIFY(soil);
        // value(0) gives an empty name if there is no channel, so a missing channel fails the
        // comparison instead of asserting.
        QCOMPARE(soil->channelData(soil->channelNames().value(0)), (QVector<double>{12.5, 12.75}));
    }

    // A sensor whose data cannot be read is named in one warning with its
    // reader's reason; the load fails and every list keeps its partner.
    void sensorLoadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("reason");
        QTest::newRow("hfd without rows") << QByteArray("Serial #,HFD8\nDate,Time,Sym1,Asym1\n") << "HFD8"
                                          << "Less than two lines of valid data found";
        // A purely numeric device serial gets a prefix, so 1 becomes WZK1. The single row is
        // valid, but a sensor needs at least two.
        QTest::newRow("serial with one row")
            << QByteArray("Device Serial #,1\nDate,Time,Uncorrected In,Uncorrected Out\n"
                          "1/6/2020,10:00:00,1,2\n")
            << "WZK1"
            << "Less than two lines of valid data found";
        // There is no #DATA_START line, and the text holds just one row, so the count of valid
        // rows stays below two.
        QTest::newRow("dynagage without data start")
            << QByteArray("#DYN_R1\nCFMT_2E2C\nSerial Number:,D1\nDate,Time,Ah,Bh,Ch,Vin\n"
                          "1/6/2020,10:00:00,1,2,3,4\n")
            << "D1"
            << "Less than two lines of valid data found";
        QTest::newRow("tdp without rows")
            << QByteArray("#TDP_R1\nCFMT_2E2C\nSerial Number:,T1\n#DATA_START\nDate,Time,dT1\n") << "T1"
            << "Less than two lines of valid data found";
        // Both rows are readable here; the unit mm/s in the second header line is what makes the
        // reader refuse the sensor.
        QTest::newRow("generic velocity units")
            << QByteArray("date,time,VQJ1\nd/m/yy,t,V mm/s\n1/6/20,10:00,1\n1/6/20,10:10,1\n") << "VQJ1"
            << "HRM sensor data should be in cm h^-1 (raw heat pulse velocities)";
        // The second header line holds only the date format, so there is no channel title for
        // Battery. This is the row whose failing sensor is in the list of other sensors.
        QTest::newRow("channel group without channel titles")
            << QByteArray("date time,Battery\nd/M/yyyy h:m:s\n") << "Battery"
            << "Not enough columns to extract the channel names in the header on line 2.";
    }

    // Loads each file, compares the full warning and then checks that the half-filled object is
    // still consistent enough to be calculated and saved.
    void sensorLoadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sensor);
        QFETCH(QString, reason);
        const QString path = writeFile(dir.filePath("failing.csv"), content);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        File file(path);
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text,
                 "Unable to load data file: \n" + path + " (" + sensor + ")\n" + reason + Note);
        // A sensor that failed keeps its place in each list; dropping it from one of them would
        // shift the partners of the sensors after it.
        QCOMPARE(file.sensorSettingsList.size(), file.sensorNames.size());
        QCOMPARE(file.sensorDataList.size(), file.sensorNames.size());
        QCOMPARE(file.nonSapFlowSensors.size(), file.nonSapFlowSensorNames.size());
        QVERIFY(file.sensorNames.contains(sensor) || file.nonSapFlowSensorNames.contains(sensor));
        // Both calls walk the lists by sensor, so they also show that an entry without usable data
        // does not stop them.
        file.calculate();
        QVERIFY(file.stream().endsWith("</File>\n"));
    }

    // A file none of whose rows can be read is one box, whatever its
    // layout: the load's failure, with the lines that were refused in its
    // details.
    void fileWithoutRowsIsOneBox_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QStringList>("lines"); // how the details' lines start
        // One row has a day that does not exist, 32 June, and the other an hour that does not, 25.
        // Both carry four values, to fit the four value columns of the layouts that use them.
        const QByteArray rows = "32/6/2020,10:00:00,1,2,3,4\n1/6/2020,25:00:00,1,2,3,4\n";
        const QStringList tagged{"Line 6: ", "Line 7: "};
        QTest::newRow("Device Serial #")
            << "Device Serial #,1\nDate,Time,Uncorrected In,Uncorrected Out,A,B\n" + rows << "WZK1"
            << QStringList{"Line 3: ", "Line 4: "};
        QTest::newRow("Device Serial #, one row read")
            << QByteArray("Device Serial #,1\nDate,Time,Uncorrected In,Uncorrected Out\n"
                          "1/6/2020,10:00:00,1,2\n1/6/2020,10:30:00,1\n")
            << "WZK1" << QStringList{"Line 4: "};
        // Under this header the serial is taken as it stands; the Device Serial # rows above show
        // a number gaining a prefix.
        QTest::newRow("Serial Number:")
            << "Serial Number:,VQJ1\nDate,Time,Uncorrected In,Uncorrected Out,A,B\n" + rows << "VQJ1"
            << QStringList{"Line 3: ", "Line 4: "};
        QTest::newRow("HFD") << "Serial #,HFD8\nDate,Time,Sym1,Asym1,Sym2,Asym2\n" + rows << "HFD8"
                             << QStringList{"Line 3: ", "Line 4: "};
        // The tag already tells the kind, so the numeric serial stays "12". No instrument name is
        // given, and the sensor is then called by its serial alone.
        QTest::newRow("meter")
            << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12\n#DATA_START\nDate,Time,Uncorrected In,Uncorrected "
               "Out,A,B\n" +
                   rows
            << "12" << tagged;
        QTest::newRow("Dynagage")
            << "#DYN_R1\nCFMT_2E2C\nSerial Number:,D1\n#DATA_START\nDate,Time,Ah,Bh,Ch,Vin\n" + rows << "D1"
            << tagged;
        QTest::newRow("TDP")
            << "#TDP_R1\nCFMT_2E2C\nSerial Number:,T1\n#DATA_START\nDate,Time,dT1,dT2,dT3,dT4\n" + rows
            << "T1" << tagged;
        QTest::newRow("generic")
            << QByteArray("date time,HFD1,HFD1,HFD1,HFD1\ndd/MM/yyyy HH:mm:ss,S degC,A degC,S degC,A degC\n"
                          "32/06/2020 10:00:00,1,2,3,4\n01/06/2020 25:00:00,1,2,3,4\n")
            << "HFD1" << QStringList{"Line 3", "Line 4"};
    }

    void fileWithoutRowsIsOneBox()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sensor);
        QFETCH(QStringList, lines);
        const QString path = writeFile(dir.filePath("norows.csv"), content);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        File file(path);
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().size(), 1);
        // The hint at the details belongs to files with refused rows. The same reason in
        // sensorLoadFailures, where no row was refused, comes without it.
        QCOMPARE(prompts.records().first().text, "Unable to load data file: \n" + path + " (" + sensor +
                                                     ")\nLess than two lines of valid data found\n"
                                                     "(see details for more information)" +
                                                     Note);
        // Skipping empty parts drops the piece after a final line break, so the number of parts is
        // the number of refused lines.
        const QStringList details = prompts.records().first().details.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(details.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(details.at(i).startsWith(lines.at(i)), qPrintable(details.at(i)));
    }

    // A load with an empty name must give up before it clears anything, so the sensors of the
    // earlier load are still there.
    void emptyNameKeepsEverything()
    {
        ScriptedPrompts prompts;
        File file(testDataPath("files_tdp.csv"));
        QVERIFY(file.load());
        file.fileName.clear();
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        // An empty name has no extension to go by, and the message still carries the full .csv
        // advice.
        QCOMPARE(prompts.records().last().text, "Empty filename" + Note);
        QCOMPARE(file.sensorNames, QStringList{"Beech (T9)"});
        QCOMPARE(file.sensorDataList.size(), 1);
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        // A name without blanks serves as the filter itself, so the dialog shows just the file
        // that is missing.
        QTest::newRow("plain name") << "data.csv"
                                    << "data.csv";
        // Blanks separate the patterns of a dialog filter, so "my data.csv" would be read as two
        // patterns; the general filter takes its place.
        QTest::newRow("name with a blank") << "my data.csv"
                                           << "Text files (*.csv *.txt);;Raw temperature files (*.bin)";
    }

    // The expected sequence is a warning, an open dialog and, once that is cancelled, a critical
    // box. The records keep this order, so indices 0, 1 and 2 stand for the three.
    void missingFile()
    {
        QFETCH(QString, name);
        const QString path = dir.filePath("gone/" + name);
        FilterPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
        prompts.expectFile(Prompts::Kind::OpenFile, QString()); // cancelled
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        File file(path);
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records()[0].text,
                 "Could not locate:\n" + path + "\nPlease locate it manually." + Note);
        QCOMPARE(prompts.records()[1].title, QString("Open data file"));
        // For a file dialog the recorded text is the folder it starts in.
        QCOMPARE(prompts.records()[1].text, g_documentsFolder + "/Corvane");
        QTEST(prompts.filters.first(), "filter");
        // The words after "Error: " come from the system and vary, so only the text around them is
        // compared.
        QVERIFY(prompts.records()[2].text.startsWith("Unable to open:\n" + path + "\nError: "));
        QVERIFY(prompts.records()[2].text.endsWith(Note));
        // Cancelling leaves the path as it was, so a later load can look for the same file again.
        QCOMPARE(file.fileName, path);
    }

    void locatedFileBecomesThePath()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
        prompts.expectFile(Prompts::Kind::OpenFile, testDataPath("files_meter.csv"));
        // The stored form with a placeholder is expanded before it is shown: the warning names the
        // real documents folder.
        File file("$(DOCUMENTSFOLDER)/old/files_meter.csv");
        QVERIFY(file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records()[0].text.startsWith("Could not locate:\n" + g_documentsFolder + "/old/"));
        QCOMPARE(file.fileName, testDataPath("files_meter.csv"));
        QCOMPARE(file.sensorSettingsList.first()->dataFileName, file.fileName);

        // The located path stays the file's path even when it cannot be read.
        const QString empty = writeFile(dir.filePath("empty.csv"), QByteArray());
        // The same object takes a second script. Its records go on growing, which is why the last
        // one is looked at below.
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
        prompts.expectFile(Prompts::Kind::OpenFile, empty);
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        // The missing file and the located one share a name but not a folder, so the message shows
        // which of the two paths is reported.
        File unreadable(dir.filePath("gone/empty.csv"));
        QVERIFY(!unreadable.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, "Empty data file:\n" + empty + Note);
        QCOMPARE(unreadable.fileName, empty);
    }

    // The text column uses %1 for the path, which is known only once the file has been written.
    void badFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        // Each message gives only the advice that fits its file.
        QTest::newRow("zero bytes") << "empty.csv" << QByteArray() << "Empty data file:\n%1" + Note;
        // This file already has the extension the longer note advises, so only the sentence about
        // Excel is left; the raw .bin file in the next row gets neither.
        QTest::newRow("zero bytes of another logger")
            << "empty.txt" << QByteArray() << "Empty data file:\n%1" + ExcelNote;
        QTest::newRow("zero bytes raw") << "empty.bin" << QByteArray() << "Empty data file:\n%1";
        // The capital extension must count as .csv, as the full note at the end shows.
        QTest::newRow("no marker")
            << "x.CSV" << QByteArray("Date,Time,a\n1,2,3\n")
            << "Did not find a valid comma separated header line with \n(1) 'date' and "
               "'time'; (2) 'Device Serial'; (3) 'Serial Number' in it for:\n%1" +
                   Note;
        // Only the extension of the file itself may decide the advice: this folder ends in .csv,
        // but the file is a .bin and gets no note.
        QTest::newRow("zero bytes raw in a folder named like text")
            << "data.csv/empty.bin" << QByteArray() << "Empty data file:\n%1";
        QTest::newRow("zero bytes of another logger in a folder named like text")
            << "data.CSV/empty.txt" << QByteArray() << "Empty data file:\n%1" + ExcelNote;
        QTest::newRow("binary of another format") << "run.bin" << QByteArray("\x01\x02\x03\x04\x05\x06")
                                                  << "Unknown start token, new binary file format?";
    }

    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        // Two rows place their file in a subfolder, which must exist before it can be written. For
        // the other rows this is the temporary folder itself, and mkpath then changes nothing.
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        const QString path = writeFile(dir.filePath(name), content);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        File file(path);
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        // arg() is called only when there is a marker to replace, because Qt prints a warning for
        // a text without one.
        QCOMPARE(prompts.records().last().text, text.contains("%1") ? text.arg(path) : text);
        QVERIFY(file.sensorNames.isEmpty());
    }

    // The content looks like a generic header, but the extension is none the loader knows. The
    // load still succeeds and gives an empty file, so callers cannot take success to mean that
    // there are sensors.
    void otherExtensionHasNoSensors()
    {
        ScriptedPrompts prompts;
        File file(writeFile(dir.filePath("run.dat"), "date,time,HFD1\n"));
        QVERIFY(file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file.sensorNames.isEmpty());
        QVERIFY(file.sensorDataList.isEmpty());
        // With no sensor to set the range, the start stays at the year 3000 and the end stays
        // invalid; code that reads the range has to expect both.
        QCOMPARE(file.beginDateTime(), at(3000, 1, 1, 0, 0));
        QVERIFY(!file.endDateTime().isValid());
    }

    void bareNameLiesBesideTheProject()
    {
        QTemporaryDir project;
        QFile::copy(testDataPath("files_tdp.csv"), project.filePath("tdp.csv"));
        // The project file is never created; its path alone gives the folder in which a bare name
        // is looked for.
        g_projectFileName = project.filePath("p.jxw");
        ScriptedPrompts prompts;
        File file("tdp.csv");
        QVERIFY(file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.fileName, project.filePath("tdp.csv"));

        // Without a project a bare name is not moved into the root folder.
        g_projectFileName.clear();
        // No titles are given because only the sequence of boxes matters here. The point of the
        // test is the name below, which must come out without a folder added.
        prompts.expect(Prompts::Kind::Warning).expectFile(Prompts::Kind::OpenFile, QString());
        prompts.expect(Prompts::Kind::Critical);
        File loose("nowhere.csv");
        QVERIFY(!loose.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(loose.fileName, QString("nowhere.csv"));
    }

    // HFD1 is readable and VQJ2 is refused for its unit, so the load fails as a whole while the
    // first sensor keeps its data.
    void failingSecondSensorKeepsTheFileConsistent()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        File file(testDataPath("files_generic_bad_second.csv"));
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().first().text.startsWith("Unable to load data file: \n" + file.fileName +
                                                          " (VQJ2)\nHRM sensor data should be in"));
        QCOMPARE(file.sensorNames, (QStringList{"HFD1", "VQJ2"}));
        QCOMPARE(file.sensorSettingsList.size(), 2);
        QCOMPARE(file.sensorDataList.size(), 2);
        QCOMPARE(file.nonSapFlowSensors.size(), file.nonSapFlowSensorNames.size());
        QCOMPARE(file.sensorData("HFD1")->dateTimesAll.size(), 2);

        // Saving, calculating and reloading walk the lists safely.
        QCOMPARE(file.stream().count("<FileSensor"), 2);
        file.calculate();
        QCOMPARE(file.sensorData("HFD1")->dateTimes().size(), 2);
        // A second load of the same file meets the same problem and raises its box again. It must
        // rebuild the lists and not append to them: two entries, not four.
        prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorDataList.size(), 2);
    }

    // A tag line that also holds a serial line's words: the sensor's kind
    // and the layout its data are read in agree.
    void tagLineWithSerialWords_data()
    {
        QTest::addColumn<QByteArray>("tagLine");
        QTest::addColumn<QByteArray>("titles");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("kind");
        // Read as a serial header, the first line would give a sensor with serial 5. The tag wins:
        // the kind is Dynagage and the name D1 comes from the third line.
        QTest::newRow("dynagage") << QByteArray("#DYN Device Serial #,5")
                                  << QByteArray("Date,Time,Ah,Bh,Ch,Vin")
                                  << QByteArray("1/6/2020,10:00:00,1,2,3,4\n1/6/2020,10:10:00,1,2,3,4\n")
                                  << int(SensorKind::Dynagage);
        // The same clash with the words of an HFD header, which must not turn a TDP file into kind
        // 0.
        QTest::newRow("tdp") << QByteArray("#TDP Serial #,HFD") << QByteArray("Date,Time,dT1,dT2")
                             << QByteArray("1/6/2020,10:00:00,1,2\n1/6/2020,10:10:00,1,2\n")
                             << int(SensorKind::Tdp);
    }

    void tagLineWithSerialWords()
    {
        QFETCH(QByteArray, tagLine);
        QFETCH(QByteArray, titles);
        QFETCH(QByteArray, rows);
        QFETCH(int, kind);
        ScriptedPrompts prompts;
        File file(
            writeFile(dir.filePath("tagged.csv"),
                      tagLine + "\nCFMT_2E2C\nSerial Number:,D1\n#DATA_START\n" + titles + "\n" + rows));
        QVERIFY(file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, QStringList{"D1"});
        QCOMPARE(file.sensorKinds, QList<int>{kind});
        file.calculate();
        // Two times after calculating show that the rows were read in the tagged layout; had kind
        // and layout disagreed, the data would not fit the calculation.
        QCOMPARE(file.sensorDataList.first()->dateTimes().size(), 2);
    }

    void reloadGivesTheSameLists()
    {
        ScriptedPrompts prompts;
        File file(testDataPath("files_generic.csv"));
        QVERIFY(file.load());
        // Both lists are copied here because the second load fills the members anew.
        const QStringList names = file.sensorNames;
        const QStringList others = file.nonSapFlowSensorNames;
        QVERIFY(file.load());
        QCOMPARE(file.sensorNames, names);
        QCOMPARE(file.nonSapFlowSensorNames, others);
        QCOMPARE(file.sensorSettingsList.size(), names.size());
        QCOMPARE(file.nonSapFlowSensors.size(), others.size());
    }

    // Writes a file with changed settings, restores them into a second File and compares both the
    // fields and the text of the two.
    void elementRoundTripWithTwoSensors()
    {
        ScriptedPrompts prompts;
        File written(testDataPath("files_generic.csv"));
        QVERIFY(written.load());
        // Each sensor gets a change in a distance its own kind uses, so a mix-up between the two
        // would show.
        written.sensorSettings("HFD1")->thermocoupleDistance = 0.8;
        written.sensorSettings("VQJ2")->thermocoupleDistanceHrm = 1.25;
        written.nonQeltSettings.numHeaderRows = 3;
        const QString text = written.stream();
        // No project folder is set and the fixture is not below the documents folder, so the path
        // is stored in full.
        QVERIFY(text.startsWith("<File FileName=\"" + written.fileName + "\">\n  <FileNonQeltSettings "));
        QVERIFY(text.contains("\n  <FileSensor Name=\"HFD1\">\n    <Settings"));
        QVERIFY(text.endsWith("  </FileSensor>\n</File>\n"));

        File read(written.fileName);
        // The sensors have to exist before the element is parsed, since parsing looks them up by
        // name to hand over their settings.
        QVERIFY(read.load());
        QVERIFY(parseText(&read, text));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(read.sensorSettings("HFD1")->thermocoupleDistance, 0.8);
        QCOMPARE(read.sensorSettings("VQJ2")->thermocoupleDistanceHrm, 1.25);
        QCOMPARE(read.sensorSettings("VQJ2")->sensorKind, int(SensorKind::HrmVelocities));
        QCOMPARE(read.nonQeltSettings.numHeaderRows, 3);
        // Comparing the whole text also catches written fields not checked above, as far as their
        // values differ from what a fresh load gives.
        QCOMPARE(read.stream(), text);
    }

    // The project named a data file that has since been moved beside the
    // project: the user locates it once, the stored settings still reach
    // their sensors, and from then on the project finds it by itself.
    void reloadAfterTheDataFileMovedBesideTheProject()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("elsewhere");
        QDir(root.path()).mkpath("project");
        const QString oldPath = root.filePath("elsewhere/generic.csv");
        QVERIFY(QFile::copy(testDataPath("files_generic.csv"), oldPath));
        // The folder serves the placeholder in stored paths and the file name serves the lookup of
        // bare names, so both are set and have to agree.
        g_projectFolder = root.filePath("project");
        g_projectFileName = g_projectFolder + "/p.jxw";
        ScriptedPrompts prompts;
        File written(oldPath);
        QVERIFY(written.load());
        written.setProjectFileName(g_projectFileName);
        written.sensorSettings("HFD1")->thermocoupleDistance = 0.8;
        written.sensorSettings("VQJ2")->thermocoupleDistanceHrm = 1.25;
        const QString text = written.stream();
        // The data file still lies outside the project folder, so its full path is stored, and
        // this path goes stale with the move below.
        QVERIFY(text.startsWith("<File FileName=\"" + oldPath + "\">"));

        const QString newPath = g_projectFolder + "/generic.csv";
        QVERIFY(QFile::rename(oldPath, newPath));
        prompts.expect(Prompts::Kind::Warning, "Data file does not exist");
        prompts.expectFile(Prompts::Kind::OpenFile, newPath);
        // The object starts with the old path, as a project being opened would, and the scripted
        // dialog then leads it to the new one.
        File moved(oldPath);
        QVERIFY(moved.load());
        QVERIFY(parseText(&moved, text));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(moved.fileName, newPath);
        QCOMPARE(moved.sensorNames, (QStringList{"HFD1", "VQJ2"}));
        QCOMPARE(moved.sensorSettings("HFD1")->thermocoupleDistance, 0.8);
        QCOMPARE(moved.sensorSettings("VQJ2")->thermocoupleDistanceHrm, 1.25);
        // The stored (stale) data file name does not replace the located one.
        for (const Settings* settings : qAsConst(moved.sensorSettingsList))
            QCOMPARE(settings->dataFileName, newPath);
        moved.calculate();
        QCOMPARE(moved.sensorData("VQJ2")->dateTimes().size(), 2);

        // Saved again, the file is stored in the project folder and found
        // there without asking.
        moved.setProjectFileName(g_projectFileName);
        const QString resaved = moved.stream();
        // The file now lies inside the project folder, so the placeholder replaces the folder and
        // the project can move together with its data.
        QVERIFY(resaved.startsWith("<File FileName=\"$(PROJECTFOLDER)/generic.csv\">"));
        File reread(FolderPlaceholders::fromStored("$(PROJECTFOLDER)/generic.csv"));
        // No further box was queued: the expanded path must lead straight to the file.
        QVERIFY(reread.load());
        QVERIFY(parseText(&reread, resaved));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(reread.fileName, newPath);
        QCOMPARE(reread.sensorSettings("HFD1")->thermocoupleDistance, 0.8);
        QCOMPARE(reread.sensorSettings("VQJ2")->dataFileName, newPath);
    }

    // Settings stored for a sensor whose file now holds another number of
    // positions: the data as read decide the positions, and calculating
    // never walks past a list.
    void storedSettingsOfAnotherPositionCount_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("changed");
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("storedPositions"); // kept when the data cannot be read
        // The fixture has three positions and this file two pairs of columns, so two must win.
        // Serial and instrument name repeat the fixture's, because the stored settings find their
        // sensor by the name "Plot A (HFD8-100)".
        QTest::newRow("hfd, fewer pairs")
            << "files_hfd.csv"
            << QByteArray("Serial #,HFD8-100\nInstrument Name:,Plot A\nDate,Time,Sym1,Asym1,Sym2,Asym2\n"
                          "1/6/2020,10:00:00,0.5,0.4,0.6,0.5\n1/6/2020,10:30:00,0.5,0.4,0.6,0.5\n")
            << 2 << 2;
        // Three temperature columns where the fixture has two positions, so lists restored from
        // the stored settings are one entry short and have to grow.
        QTest::newRow("tdp, more columns")
            << "files_tdp.csv"
            << QByteArray("#TDP_R1\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Beech\n#DATA_START\n"
                          "Date,Time,dT1,dT2,dT3\n1/6/2020,10:00:00,8,9,10\n1/6/2020,10:10:00,8,9,10\n")
            << 3 << 3;
        // One row is too few, so the load fails. The container reports one position for its single
        // pair, while the settings keep the three that were stored.
        QTest::newRow("hfd, now with one row") << "files_hfd.csv"
                                               << QByteArray("Serial #,HFD8-100\nInstrument Name:,Plot A\n"
                                                             "Date,Time,Sym1,Asym1\n1/6/2020,10:00:00,1,2\n")
                                               << 1 << 3;
    }

    void storedSettingsOfAnotherPositionCount()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, changed);
        QFETCH(int, positions);
        QFETCH(int, storedPositions);
        ScriptedPrompts prompts;
        File written(testDataPath(fixture));
        QVERIFY(written.load());
        // A reference, so the changes go into the settings that are saved below. For sensors whose
        // list is empty nothing is changed.
        QList<TdpDeltaTMax>& deltaTMax = written.sensorSettingsList.first()->tdpDeltaTMaxList;
        if (!deltaTMax.isEmpty()) {
            deltaTMax.first().type = TdpDeltaTMaxType::Manual;
            deltaTMax.first().manualValue = 7.5;
        }
        const QString text = written.stream();

        // Works only as long as the table keeps its rule: 2 and 2 or 3 and 3 mean a readable file,
        // 1 and 3 an unreadable one. A new row has to follow it.
        const bool readable = positions == storedPositions;
        if (!readable)
            prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        File file(writeFile(dir.filePath("changed.csv"), changed));
        QCOMPARE(file.load(), readable);
        QVERIFY(parseText(&file, text));
        VERIFY_PROMPTS_DONE(prompts);
        const Settings* settings = file.sensorSettingsList.first();
        const DataContainer* data = file.sensorDataList.first();
        QCOMPARE(data->numPositions, positions);
        QCOMPARE(settings->numPositions, storedPositions);
        // Each period holds one k value for each position of the settings; a shorter list would be
        // overrun in the calculation.
        for (const Period* period : settings->periods.periods)
            QCOMPARE(period->kValues.size(), storedPositions);
        if (settings->sensorKind == SensorKind::Tdp) {
            // The stored dTmax settings replace the defaults of the load.
            QCOMPARE(settings->tdpDeltaTMaxList.size(), positions);
            QCOMPARE(settings->tdpDeltaTMaxList.first().manualValue, 7.5);
            QCOMPARE(settings->tdpDeltaTMaxList.first().type, int(TdpDeltaTMaxType::Manual));
            // The third position was not in the stored list, so it has the default 0.0, while the
            // first has the stored 7.5.
            QCOMPARE(settings->tdpDeltaTMaxList.last().manualValue, 0.0);
        }
        file.calculate();
        // The result has one series per position and seven more, so three positions give ten. This
        // also holds for the sensor that could not be read.
        QCOMPARE(data->flowRate().size(), positions + 7);
        // Saved again, settings of a sensor that could not be read are kept.
        QCOMPARE(file.stream().count("NumPositions=\"" + QString::number(storedPositions) + "\""), 1);
    }

    // The data file now holds another kind of sensor under the stored name:
    // the sensor keeps the kind and positions of the file as read.
    void storedSettingsOfAnotherKind()
    {
        ScriptedPrompts prompts;
        File written(testDataPath("files_tdp.csv"));
        QVERIFY(written.load());
        const QString text = written.stream();

        // Serial T9 and instrument Beech give the name of the TDP fixture's sensor, "Beech (T9)",
        // so the stored settings do reach this sensor although its kind is another.
        File file(writeFile(dir.filePath("meter.csv"),
                            "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Beech\n#DATA_START\n"
                            "Date,Time,Uncorrected In,Uncorrected Out\n1/6/2020,10:00:00,1,2\n"
                            "1/6/2020,10:10:00,3,4\n"));
        QVERIFY(file.load());
        QCOMPARE(file.sensorNames, QStringList{"Beech (T9)"});
        QVERIFY(parseText(&file, text));
        VERIFY_PROMPTS_DONE(prompts);
        const Settings* settings = file.sensorSettings("Beech (T9)");
        // Taking over the stored TDP kind would make calculate() run on series this file does not
        // fill.
        QCOMPARE(settings->sensorKind, int(SensorKind::HrmVelocities));
        QCOMPARE(settings->numPositions, 2);
        file.calculate();
        const DataContainer* data = file.sensorData("Beech (T9)");
        QCOMPARE(data->dateTimes().size(), 2);
        QCOMPARE(data->flowRate().size(), 2 + 7);
    }

    void storedSettingsGoToTheExactName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("receiver");
        // HFD10 comes first in the file and contains the text HFD1, so a search by part of the
        // name alone would give the settings to the wrong sensor.
        QTest::newRow("exact wins over a longer name listed first") << "HFD1"
                                                                    << "HFD1";
        // Both names contain HFD and neither equals it, so the first in file order, HFD10,
        // receives the settings.
        QTest::newRow("contained only as a fallback") << "HFD"
                                                      << "HFD10";
        // The empty receiver equals no sensor name, so both sensors are expected to keep their
        // default distance.
        QTest::newRow("unknown name dropped") << "Other"
                                              << "";
    }

    void storedSettingsGoToTheExactName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, receiver);
        const QString degrees = QString(QChar(0xb0)) + "C";
        QString header = "date time,HFD10,HFD10,HFD10,HFD10,HFD1,HFD1,HFD1,HFD1,\ndd/mm/yyyy hh:mm:ss";
        // Each pass adds a pair of unit columns, so four passes give eight columns, matching the
        // eight titles: two pairs for each of the two sensors.
        for (int i = 0; i < 4; ++i)
            header += ",S " + degrees + ",A " + degrees;
        // Written as Latin-1, the degree sign is a single byte, so the reader has to recognise the
        // unit in that encoding.
        const QString path =
            writeFile(dir.filePath("two.csv"), (header + ",\n03/04/2021 10:15:00,1,2,3,4,5,6,7,8,\n"
                                                         "03/04/2021 10:45:00,1,2,3,4,5,6,7,8,\n")
                                                   .toLatin1());
        ScriptedPrompts prompts;
        File file(path);
        QVERIFY(file.load());
        QCOMPARE(file.sensorNames, (QStringList{"HFD10", "HFD1"}));
        QVERIFY(parseText(&file, "<File FileName=\"x\">\n<FileSensor Name=\"" + stored + "\">\n" +
                                     settingsElement(0.6) + "</FileSensor>\n</File>\n"));
        VERIFY_PROMPTS_DONE(prompts);
        for (const QString& name : file.sensorNames) {
            // 1.0 is the default distance, so 0.6 marks the one sensor that received the stored
            // element.
            QCOMPARE(file.sensorSettings(name)->thermocoupleDistance, name == receiver ? 0.6 : 1.0);
            // The stored settings were made without a sensor name; taking them over must not
            // overwrite the name from the file.
            QCOMPARE(file.sensorSettings(name)->sensorName, name);
        }
    }

    // Only the saved text is examined, so nothing is loaded and the paths need not exist.
    void storedPathUsesPlaceholdersAtBoundaries()
    {
        g_projectFolder = "/data/proj";
        const QString documents = g_documentsFolder;
        g_documentsFolder = "/data";
        // The project folder lies within the documents folder, so both would match; the project's
        // placeholder has to win. The ampersand must be escaped to keep the XML valid.
        File inside("/data/proj/a&b.csv");
        QVERIFY(inside.stream().startsWith("<File FileName=\"$(PROJECTFOLDER)/a&amp;b.csv\">"));
        // "/data/proj2" begins with the text "/data/proj" but is another folder. The match must
        // end at a path separator, and so the documents folder applies here.
        File sibling("/data/proj2/a.csv");
        QVERIFY(sibling.stream().startsWith("<File FileName=\"$(DOCUMENTSFOLDER)/proj2/a.csv\">"));
        // init() does not restore this folder, and later tests expect it inside the temporary
        // folder.
        g_documentsFolder = documents;
    }

    // Calculating right after a load, with default settings, must cover all rows read and give one
    // series per position and seven more, whatever the kind.
    void calculateRunsEachKindsChain()
    {
        ScriptedPrompts prompts;
        for (const char* fixture :
             {"files_hfd.csv", "files_meter.csv", "files_dynagage.csv", "files_tdp.csv"}) {
            File file(testDataPath(fixture));
            QVERIFY(file.load());
            file.calculate();
            const DataContainer* data = file.sensorDataList.first();
            QCOMPARE(data->dateTimes().size(), data->dateTimesAll.size());
            QCOMPARE(data->flowRate().size(), data->numPositions + 7);
        }
        // A kind outside the known ones runs nothing.
        File file(testDataPath("files_tdp.csv"));
        QVERIFY(file.load());
        // The change reaches the calculation through the shared settings object. With kind 9 no
        // steps run, so the calculated times stay empty although rows were loaded.
        file.sensorSettingsList.first()->sensorKind = 9;
        file.calculate();
        QVERIFY(file.sensorDataList.first()->dateTimes().isEmpty());
    }

    // Covers the binary format, which the table of loadsEveryKind lacks. The file is produced by
    // BinFileWriter, so the expected name, times and values follow from what twoRecords() holds.
    void rawTemperatureFile()
    {
        const QString path = dir.filePath("run.bin");
        QVERIFY(BinFileWriter::write(path, BinFileWriter::twoRecords()));
        ScriptedPrompts prompts;
        File file(path);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, QStringList{"Oak (SN42)"});
        QCOMPARE(file.sensorKinds, QList<int>{SensorKind::HrmRawTemperatures});
        const DataContainer* data = file.sensorDataList.first();
        QCOMPARE(data->positionsStringList(), (QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}));
        QCOMPARE(file.beginDateTime(), at(2020, 6, 1, 10, 0));
        QCOMPARE(file.endDateTime(), at(2020, 6, 1, 10, 30));
        QCOMPARE(data->rawTemperaturesDownstreamAll.size(), 2);
        // Each of the two entries holds 40 temperatures, where the velocity series checked in
        // genericChannelGroup has two values per entry.
        QCOMPARE(data->rawTemperaturesDownstreamAll[0].size(), 40);
        QCOMPARE(data->rawTemperaturesDownstreamAll[0].first(), 20.0);
        file.calculate();
        QCOMPARE(data->dateTimes().size(), data->dateTimesAll.size());
        QCOMPARE(data->flowRate().size(), data->numPositions + 7);
    }
};

// The file included next holds the generated meta-object code for TestFile. A class with Q_OBJECT
// that is declared in a .cpp file needs it, and it must come after the class.
CORVANE_TEST_MAIN(TestFile)
#include "tst_file.moc"
