/*
 * Loads small data files, built as bytes in the test itself, and checks which of their lines count
 * as header and which as rows, and which series a title row yields. Both tests are table-driven:
 * Qt Test runs each test slot once per row of its "_data" slot. A run writes its text to disk,
 * announces a warning if the case has messages, loads the file, then compares the sensor, row
 * times, series and warning lines with the table. The announcement has to come before the load
 * that raises the warning. Runs share one temporary folder and one file name, so each overwrites
 * the file of the run before.
 */
#include "DataContainer.h"
#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"

#include <QTemporaryDir>

// The lines of a header among the rows, as the program reads a data file
// added to it: a title row and a section's name lines are known by their
// cells, so a row whose text holds "Date", "Time", a label or a tag is a row;
// and the names a title row gives, each once.
class TestTitleRows : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QByteArray& text)
    {
        // One fixed name for every case, so a File must be loaded before the next call replaces
        // its contents. The local QFile closes when the function returns, so the bytes are on disk
        // before the caller opens the path.
        const QString path = dir.filePath("data.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }

    // The detail lines of the first recorded prompt, without empty ones. No prompt gives an empty
    // list, which is what a case without messages compares with.
    static QStringList details(const ScriptedPrompts& prompts)
    {
        return prompts.records().isEmpty()
                   ? QStringList()
                   : prompts.records().first().details.split('\n', Qt::SkipEmptyParts);
    }

    // The hours of the file's one sensor's rows (all on 1 June 2021).
    static QVector<int> hours(const File& file)
    {
        // A file with a sap-flow sensor is judged by that sensor's rows, others by their first
        // other sensor. Call it only after a load that gave at least one sensor, since the first
        // entry is dereferenced.
        const QVector<QDateTime> times = file.sensorDataList.isEmpty()
                                             ? file.nonSapFlowSensors.value(0)->dateTimes()
                                             : file.sensorDataList.first()->dateTimesAll;
        QVector<int> read;
        // A row on another date becomes -1, so a date read wrongly fails the comparison even if
        // its hour is right: 01/06/2021 taken as 6 January would give -1, not 10.
        for (const QDateTime& time : times)
            read << (time.date() == QDate(2021, 6, 1) ? time.time().hour() : -1);
        return read;
    }

    // Lines and columns count from 1. The cell's text is filled in last, so a percent sign and
    // digit inside it would not be taken for a placeholder.
    static QString noNumber(int line, int column, const QString& text)
    {
        return QString("Line %1: No number in column %2: \"%3\", read as a missing value")
            .arg(line)
            .arg(column)
            .arg(text);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void rowsHoldingHeaderWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QVector<int>>("hours");
        QTest::addColumn<QStringList>("messages");
        const QByteArray rows = "01/06/2021,10:00:00,1.01,1.02,ok,12.1\n"
                                "01/06/2021,11:00:00,2.01,2.02,Time and Date set,12.2\n"
                                "01/06/2021,12:00:00,3.01,3.02,ok,12.3\n"
                                "01/06/2021,13:00:00,4.01,4.02,ok,12.4\n"
                                "01/06/2021,14:00:00,5.01,5.02,ok,12.5\n";
        QStringList status;
        for (int line = 4; line <= 8; ++line)
            status << noNumber(line, 5, line == 5 ? "Time and Date set" : "ok");
        const QVector<int> five{10, 11, 12, 13, 14};
        QTest::newRow("Device Serial #, a status cell with both titles")
            << "Device Serial #,1234\nInstrument Name:,Oak\n"
               "Date,Time,Uncorrected In,Uncorrected Out,Status,Battery (V)\n" +
                   rows
            << "Oak (WZK1234)" << five << status;
        QTest::newRow("HFD, a status cell with both titles")
            << "Serial #,HFD8-1\nInstrument Name:,Oak\nDate,Time,Sym1,Asym1,Status,Battery (V)\n" + rows
            << "Oak (HFD8-1)" << five << status;
        QTest::newRow("other sensors' blocks, a status cell with a label and a title")
            << QByteArray("Serial Number:,X-55\nInstrument Name:,Weather\nDate,Time,Air,Status\n"
                          "01/06/2021,10:00:00,18.5,1\n01/06/2021,11:00:00,18.6,Serial Number set\n"
                          "01/06/2021,12:00:00,18.7,Time\n")
            << "Weather (X-55)" << QVector<int>{10, 11, 12}
            << QStringList{noNumber(5, 4, "Serial Number set"), noNumber(6, 4, "Time")};
        // A sound file of two sections: the second one's name lines open it.
        const QByteArray section = "Serial Number:,VQJ55\nInstrument Name:,Oak\n"
                                   "Date,Time,Uncorrected In,Uncorrected Out,Battery (V)\n";
        // Both sections carry the same serial number and name, so their rows join in one sensor:
        // hours 10 and 11 from the first, 12 and 13 from the second, with no message for the
        // repeated header.
        QTest::newRow("Serial Number:, two sections")
            << section + "01/06/2021,10:00:00,1,2,12\n01/06/2021,11:00:00,1,2,12\n\n" + section +
                   "01/06/2021,12:00:00,1,2,12\n01/06/2021,13:00:00,1,2,12\n"
            << "Oak (VQJ55)" << QVector<int>{10, 11, 12, 13} << QStringList();
        const QByteArray block = "Serial Number:,X-55\nInstrument Name:,Weather\nDate,Time,Air\n";
        // Here the second header follows a row directly, with no blank line to announce it.
        QTest::newRow("other sensors' blocks, two sections")
            << block + "01/06/2021,10:00:00,18.5\n" + block + "01/06/2021,11:00:00,18.6\n"
            << "Weather (X-55)" << QVector<int>{10, 11} << QStringList();
        // A tagged file's tag line and name lines are known by their first
        // cell: neither a row that writes the tag nor one that writes a
        // label where the file has no such line is one.
        QTest::newRow("meter, status cells with the tag and a label")
            << QByteArray("#WZK_R1-3\nCFMT_2E2C\nSerial Number:,77\n#DATA_START\n"
                          "Date,Time,Uncorrected In,Uncorrected Out,Status\n"
                          "01/06/2021,10:00:00,1,2,#WZK reset\n01/06/2021,11:00:00,1,2,Instrument Name:\n"
                          "01/06/2021,12:00:00,1,2,present\n")
            << "77" << QVector<int>{10, 11, 12}
            << QStringList{noNumber(6, 5, "#WZK reset"), noNumber(7, 5, "Instrument Name:")};
    }

    void rowsHoldingHeaderWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeFile(text));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        // QTEST compares with the table's column of that name, so "sensor" and "hours" are not
        // fetched above. Joining both name lists also shows a surplus sensor, as a second name
        // after a "|".
        QTEST((file.sensorNames + file.nonSapFlowSensorNames).join("|"), "sensor");
        QTEST(hours(file), "hours");
        QCOMPARE(details(prompts), messages);
    }

    // Titles are compared as the names they give: two cells of one name
    // feed one series from the first of them, the title row saying so once;
    // a title without a name makes no series.
    void namesGivenTwice_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<double>>("first"); // of the first name
        QTest::addColumn<QStringList>("messages");
        const QByteArray serial = "Device Serial #,1234\nDate,Time,Uncorrected In,Uncorrected Out,";
        const QByteArray hfd = "Serial #,HFD8-1\nDate,Time,Sym1,Asym1,";
        const QByteArray tdp = "#TDP_R1-2\nCFMT_2E2C\nSerial Number:,T1\n#DATA_START\nDate,Time,dT1,";
        const QByteArray block = "Serial Number:,X-55\nDate,Time,A,";
        // The second title has a leading blank, so the two match only as names, not as raw cells.
        const QByteArray twice = "Battery (V), Battery (V)\n";
        // The second battery column holds 9 throughout, so reading the wrong one of the pair
        // cannot pass for 12.1 and 12.2.
        const QByteArray rows = "01/06/2021,10:00:00,1,2,12.1,9\n01/06/2021,11:00:00,1,2,12.2,9\n";
        const QByteArray tdpRows = "01/06/2021,10:00:00,1,12.1,9\n01/06/2021,11:00:00,1,12.2,9\n";
        const QVector<double> battery{12.1, 12.2};
        const QString message = "Line %1: Columns %2 and %3 have the same name \"Battery (V)\", only column "
                                "%2 is read";
        QTest::newRow("Device Serial #") << serial + twice + rows << QStringList{"Battery (V)"} << battery
                                         << QStringList{message.arg(2).arg(5).arg(6)};
        QTest::newRow("HFD") << hfd + twice + rows << QStringList{"Battery (V)"} << battery
                             << QStringList{message.arg(2).arg(5).arg(6)};
        QTest::newRow("TDP") << tdp + twice + tdpRows << QStringList{"Battery (V)"} << battery
                             << QStringList{message.arg(5).arg(4).arg(5)};
        // The compared values are those of A, 5 in both rows; that B was kept once shows in the
        // names and the message.
        QTest::newRow("other sensors' blocks")
            << block + "B, B\n01/06/2021,10:00:00,5,6,7\n01/06/2021,11:00:00,5,8,9\n"
            << QStringList{"A", "B"} << QVector<double>{5, 5}
            << QStringList{"Line 2: Columns 4 and 5 have the same name \"B\", only column 4 is read"};
        // Empty titles at a title row's end, and rows with empty cells
        // there or none.
        const QByteArray shortRows = "01/06/2021,10:00:00,1,2,, \n01/06/2021,11:00:00,3,4\n";
        // The title row has six cells, the last two empty or blank. The first row has six as well,
        // the second only four, and neither may raise a message.
        QTest::newRow("Device Serial #, empty titles at the end")
            << serial + ", \n" + shortRows << QStringList() << QVector<double>() << QStringList();
        QTest::newRow("HFD, empty titles at the end")
            << hfd + ", \n" + shortRows << QStringList() << QVector<double>() << QStringList();
        QTest::newRow("TDP, empty titles at the end")
            << tdp + ", \n01/06/2021,10:00:00,1,,\n01/06/2021,11:00:00,2\n"
            << QStringList() << QVector<double>() << QStringList();
        // Five title cells against rows of three and four: A keeps both values, and the untitled
        // columns add no name.
        QTest::newRow("other sensors' blocks, empty titles at the end")
            << block + ", \n01/06/2021,10:00:00,5\n01/06/2021,11:00:00,7,\n"
            << QStringList{"A"} << QVector<double>{5, 7} << QStringList();
    }

    void namesGivenTwice()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QFETCH(QVector<double>, first);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeFile(text));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        // Every case has exactly two rows, at 10:00 and 11:00, so the hours need no column in the
        // table.
        QCOMPARE(hours(file), (QVector<int>{10, 11}));
        QCOMPARE(details(prompts), messages);
        // Extra columns are kept with the sap-flow sensor where the file has one, otherwise they
        // are channels of the other sensor.
        if (file.sensorDataList.isEmpty()) {
            const Sensor* sensor = file.nonSapFlowSensors.value(0);
            QCOMPARE(sensor->channelNames(), names);
            QCOMPARE(sensor->channelValues().value(0), first);
            // One value per row: a second column feeding the same series would make four.
            for (const QVector<double>& values : sensor->channelValues())
                QCOMPARE(values.size(), 2);
        } else {
            const DataContainer* data = file.sensorDataList.first();
            QCOMPARE(data->additionalDataNames, names);
            // With no series, value(0) gives an empty vector, which matches the empty list of the
            // untitled cases.
            QCOMPARE(data->additionalDataAll.value(0), first);
            // Names and series must agree in number, so a column dropped from the names may not
            // leave its values behind.
            QCOMPARE(data->additionalDataAll.size(), names.size());
            for (const QVector<double>& values : data->additionalDataAll)
                QCOMPARE(values.size(), 2);
        }
    }
};

CORVANE_TEST_MAIN(TestTitleRows)
#include "tsx_titlerows.moc"
