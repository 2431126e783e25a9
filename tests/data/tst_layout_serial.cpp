/*
 * Loads serial-number files as two sensor kinds: with StoreFixture f(1) the values arrive in
 * rawVelocitiesAll, with f(0) in the symmetric and asymmetric degrees. Each test compares the
 * stored series, and the tables also compare the messages that the load puts into its warning.
 * Those messages name lines counted from 1 with blank lines included, so a line added to a content
 * shifts the numbers expected after it. A load counts as successful once two rows are stored,
 * which is why many contents begin with two sound rows. Expected prompts are set before the load
 * and checked off after it.
 */
#include "DataContainer.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <limits>

// The layouts whose header is a serial-number line: heat-ratio meters and
// heat field deformation sensors.
class TestLayoutSerial : public QObject
{
    Q_OBJECT

    static QStringList details(const ScriptedPrompts& prompts)
    {
        // Only the first prompt is read, split into one entry per message. Without a prompt the
        // list is empty, which is what the rows expecting no message compare with.
        return prompts.records().isEmpty()
                   ? QStringList()
                   : prompts.records().first().details.split("\n", Qt::SkipEmptyParts);
    }

private slots:
    // QtTest calls this once before the first test and cleanupTestCase() once after the last, so
    // one installation serves all the loads in between.
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void serialFixture()
    {
        ScriptedPrompts prompts;
        StoreFixture f(1);
        QVERIFY(f.loadPath(testDataPath("store_serial.csv")));
        QCOMPARE(f.data.rawVelocitiesAll, (DataContainer::Series{{4.2, 4.4, 4.6}, {5.1, 5.3, 5.5}}));
        QCOMPARE(f.data.additionalDataNames, QStringList{"Battery (V)"});
        QCOMPARE(f.data.additionalDataAll, (DataContainer::Series{{12.5, 12.4, 12.3}}));
        QCOMPARE(f.data.dateTimesAll.last(), QDateTime(QDate(2020, 6, 1), QTime(11, 0)));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void serialRows_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<DataContainer::Series>("velocities");
        // Series(2) means two empty positions, not an empty list: serialRows() reads at(0) to
        // learn whether the load should succeed.
        QTest::newRow("incomplete title row")
            << QByteArray(
                   "Serial #,VQJ55\nDate,Time,Uncorrected In\n1/6/2020,10:00:00,1\n1/6/2020,10:30:00,2\n")
            << QStringList{"Line 2: Could not find 'Date', 'Time', 'Uncorrected In' or 'Uncorrected Out' in "
                           "header line",
                           "Line 3: The title row on line 2 could not be read, line will be skipped",
                           "Line 4: The title row on line 2 could not be read, line will be skipped"}
            << DataContainer::Series(2);
        // The rows below a later title row that lacks a column are named,
        // up to the next section's name lines.
        QTest::newRow("later incomplete title row")
            << QByteArray("Device Serial #,1234\nDate,Time,Uncorrected In,Uncorrected Out\n"
                          "1/6/2020,10:00:00,1,2\n1/6/2020,10:30:00,3,4\n"
                          "Date,Time,Uncorrected In\n1/6/2020,11:00:00,5\n\n1/6/2020,11:30:00,6\n"
                          "Device Serial #,1234\nInstrument Name:,Oak\n"
                          "Date,Time,Uncorrected In,Uncorrected Out\n1/6/2020,12:00:00,7,8\n")
            << QStringList{"Line 5: Could not find 'Date', 'Time', 'Uncorrected In' or 'Uncorrected Out' in "
                           "header line",
                           "Line 6: The title row on line 5 could not be read, line will be skipped",
                           "Line 8: The title row on line 5 could not be read, line will be skipped"}
            << DataContainer::Series{{1, 3, 7}, {2, 4, 8}};
        // With semicolons between the cells one comma is a decimal point, so "12,5" is 12.5, while
        // "1,2,3" is no number and is reported. An empty cell and the word nan are missing values
        // too, but without a message.
        QTest::newRow("decimal comma, empty and two commas")
            << QByteArray("Serial Number:;VQJ55\nDate;Time;Uncorrected In;Uncorrected Out\n"
                          "1/6/2020;10:00:00;12,5;\n1/6/2020;10:30:00;1,2,3;nan\n")
            << QStringList{"Line 4: No number in column 3: \"1,2,3\", read as a missing value"}
            << DataContainer::Series{{12.5, qQNaN()}, {qQNaN(), qQNaN()}};
        QTest::newRow("skipped rows named and a reordered title row")
            << QByteArray("Serial #,VQJ55\nDate,Time,Uncorrected In,Uncorrected Out,X\n"
                          "1/6/2020,10:00:00,1\n32/6/2020,10:00:00,1,2,7\n1/6/2020,25:00:00,1,2,7\n\n1/6/"
                          "2020,10:00:00,1,2,7\n"
                          "Uncorrected Out,Uncorrected In,Date,Time,Y\n3,4,1/6/2020,10:30:00,8\n")
            << QStringList{"Line 3: 3 cell(s) on this line, the header on line 2 has 5, line will be skipped",
                           "Line 4: This line doesn't contain a valid date, line will be skipped",
                           "Line 5: This line doesn't contain a valid time, line will be skipped"}
            << DataContainer::Series{{1, 4}, {2, 3}};
    }

    void serialRows()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(DataContainer::Series, velocities);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(1);
        // The expected result follows from the expected rows: fewer than two stored rows make the
        // load fail.
        QCOMPARE(f.load("s.csv", content), velocities.at(0).size() >= 2);
        // As text, where a missing value ("nan") equals itself.
        const auto text = [](const DataContainer::Series& series) {
            QStringList values;
            for (const QVector<double>& position : series) {
                for (double v : position)
                    values << QString::number(v);
                // The mark closes each position; without it {{1}, {2, 3}} and {{1, 2}, {3}} would
                // give the same text.
                values << "|";
            }
            return values;
        };
        QCOMPARE(text(f.data.rawVelocitiesAll), text(velocities));
        QCOMPARE(details(prompts), messages);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Extra columns keep the places of the first complete title row.
    void serialExtraColumnsFromFirstTitleRow()
    {
        ScriptedPrompts prompts;
        StoreFixture f(1);
        // The second title row calls its extra column Y, yet the 8 below it continues the series
        // of X: extra columns are matched by their place among the extras, not by name or by
        // position in the line.
        QVERIFY(f.load("s.csv",
                       "Serial #,VQJ55\nDate,Time,Uncorrected In,Uncorrected Out,X\n1/6/2020,10:00:00,1,2,7\n"
                       "Uncorrected Out,Uncorrected In,Date,Time,Y\n3,4,1/6/2020,10:30:00,8\n"));
        QCOMPARE(f.data.additionalDataNames, QStringList{"X"});
        QCOMPARE(f.data.additionalDataAll, (DataContainer::Series{{7, 8}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A "Device Serial #" line naming HFD is a heat-ratio meter, as for the
    // data-file recognition that gave the sensor its kind.
    void deviceSerialNamingHfdIsAMeter()
    {
        ScriptedPrompts prompts;
        StoreFixture f(1);
        // The kind is 1 here, and the values have to arrive as velocities in spite of the HFD in
        // the serial; read as a deformation sensor, the titles would offer no Sym or Asym columns.
        QVERIFY(f.load("s.csv", "Device Serial #,HFD-2\nDate,Time,Uncorrected In,Uncorrected Out\n"
                                "1/6/2020,10:00:00,1,2\n1/6/2020,10:30:00,3,4\n"));
        QCOMPARE(f.data.rawVelocitiesAll, (DataContainer::Series{{1, 3}, {2, 4}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void hfdFixture()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(0);
        QVERIFY(f.loadPath(testDataPath("store_hfd.csv")));
        QCOMPARE(f.data.numPositions, 3);
        QCOMPARE(prompts.records().value(0).details,
                 QString("Line 5: No number in column 5: \"1;5\", read as a missing value\n"));
        // The first pair feeds the last position; NaN, empty and a field
        // that is no number are missing.
        const double missing = std::numeric_limits<double>::quiet_NaN();
        // Both tables are ordered by position first and row second, so each inner list is one
        // depth over the three times.
        const DataContainer::Series symmetric{{0.7, 0.71, 0.72}, {0.6, missing, 0.62}, {0.5, missing, 0.52}};
        const DataContainer::Series asymmetric{{0.6, 0.61, 0.62}, {0.5, 0.51, 0.52}, {0.4, missing, 0.42}};
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 3; ++i) {
                // The default of -1 keeps an absent entry apart from a stored NaN. Single doubles
                // can be compared directly, since QCOMPARE takes two NaN values as equal.
                QCOMPARE(f.data.symmetricDegreesAll.value(p).value(i, -1.0), symmetric[p][i]);
                QCOMPARE(f.data.asymmetricDegreesAll.value(p).value(i, -1.0), asymmetric[p][i]);
            }
        QCOMPARE(f.data.additionalDataNames, QStringList{"Bat"});
        QCOMPARE(f.data.additionalDataAll, (DataContainer::Series{{12.5, 1, 12.3}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Each title row fails for a different reason: three Sym against two Asym columns, no pair at
    // all, and a missing date column. A plain literal in the message column is stored as a QString
    // by QtTest, but the titles need the explicit QByteArray to match their column's type.
    void hfdTitleRows_data()
    {
        QTest::addColumn<QByteArray>("titles");
        QTest::addColumn<QString>("message");
        QTest::newRow("uneven pairs") << QByteArray("Date,Time,Sym1,Asym1,Sym2,Asym2,Sym3")
                                      << "Line 2: Different Sym and Asym position count";
        QTest::newRow("no pairs") << QByteArray("Date,Time,A,B")
                                  << "Line 2: Unable to find Sym or Asym columns";
        QTest::newRow("no date") << QByteArray("Time,Sym1,Asym1")
                                 << "Line 2: Could not find 'Date' and 'Time' in header line";
    }

    void hfdTitleRows()
    {
        QFETCH(QByteArray, titles);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0);
        // The data row has seven cells, which fits only the first title row. The other two still
        // get the message about the unreadable title row and none about the cell count, so the
        // title row is judged first.
        QVERIFY(!f.load("h.csv", "Serial #,HFD1\n" + titles + "\n1/6/2020,10:00:00,1,2,3,4,5\n"));
        QCOMPARE(details(prompts),
                 (QStringList{message,
                              "Line 3: The title row on line 2 could not be read, line will be skipped"}));
        // Not even the time of the row may be kept, or the time line would run ahead of the empty
        // series.
        QVERIFY(f.data.dateTimesAll.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Data rows of the HFD layout: what is skipped (with the line's number)
    // and what is stored; every series stays as long as the time line.
    void hfdRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVector<double>>("stored"); // last Sym, last Asym, last Bat
        QTest::newRow("sound") << QByteArray("1/6/2020,10:40:00,0.5,0.25,11") << QString()
                               << QVector<double>{0.5, 0.25, 11};
        // Five cells with an empty last one match the five titles, so the row is kept and only Bat
        // is missing.
        QTest::newRow("extra column empty")
            << QByteArray("1/6/2020,10:40:00,0.5,0.25,") << QString() << QVector<double>{0.5, 0.25, qQNaN()};
        // The spaces around "1.5a" are dropped before it is quoted in the message. The word nan is
        // taken silently as missing, and USB in the Bat column is stored as 2, also without a
        // message.
        QTest::newRow("no number") << QByteArray("1/6/2020,10:40:00, 1.5a ,nan,USB")
                                   << "Line 5: No number in column 3: \"1.5a\", read as a missing value"
                                   << QVector<double>{std::numeric_limits<double>::quiet_NaN(),
                                                      std::numeric_limits<double>::quiet_NaN(), 2};
        QTest::newRow("too few fields")
            << QByteArray("1/6/2020,10:40:00,0.5")
            << "Line 5: 3 cell(s) on this line, the header on line 2 has 5, line will be skipped"
            << QVector<double>();
        // June has 30 days, so the 31st is refused and not carried over into July; the same holds
        // for minute 61 in the next case.
        QTest::newRow("invalid date")
            << QByteArray("31/6/2020,10:40:00,0.5,0.25,11")
            << "Line 5: This line doesn't contain a valid date, line will be skipped" << QVector<double>();
        QTest::newRow("invalid time")
            << QByteArray("1/6/2020,10:61:00,0.5,0.25,11")
            << "Line 5: This line doesn't contain a valid time, line will be skipped" << QVector<double>();
    }

    void hfdRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, message);
        QFETCH(QVector<double>, stored);
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(0);
        // The two rows before the tested one keep the load successful even when that row is
        // refused, so its effect can be checked by itself.
        QVERIFY(f.load("h.csv", "Serial #,HFD1\nDate,Time,Sym1,Asym1,Bat\n1/6/2020,10:00:00,1,2,12\n"
                                "1/6/2020,10:30:00,1,2,12\n" +
                                    row + "\n"));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts), message.isEmpty() ? QStringList() : QStringList{message});
        const int rows = f.data.dateTimesAll.size();
        QCOMPARE(rows, stored.isEmpty() ? 2 : 3);
        // A refused row must add to none of the series and a kept one to all of them, with NaN
        // where a value is missing. One series of another length would pair its later values with
        // the wrong times.
        for (const DataContainer::Series* series :
             {&f.data.symmetricDegreesAll, &f.data.asymmetricDegreesAll, &f.data.additionalDataAll})
            for (const QVector<double>& values : *series)
                QCOMPARE(values.size(), rows);
        if (!stored.isEmpty()) {
            // The titles hold a single pair, so position 0 is both the first and the last one.
            QCOMPARE(f.data.symmetricDegreesAll.at(0).last(), stored.at(0));
            QCOMPARE(f.data.asymmetricDegreesAll.at(0).last(), stored.at(1));
            QCOMPARE(f.data.additionalDataAll.at(0).last(), stored.at(2));
            QCOMPARE(f.data.dateTimesAll.last(), QDateTime(QDate(2020, 6, 1), QTime(10, 40)));
        }
    }

    // A title row met again below the rows names the columns of the rows
    // after it, as at the start of a section; one that cannot be read
    // leaves out the lines below it, each named, up to the next section.
    void hfdRepeatedTitleRow_data()
    {
        QTest::addColumn<QByteArray>("again");
        QTest::addColumn<QVector<double>>("symmetric");
        QTest::addColumn<QStringList>("messages");
        // The new order puts Asym before Sym, so the 8 is the symmetric value; read by the old
        // order, the 9 would be stored and the time would stand in the date column.
        QTest::newRow("columns in another order") << QByteArray("Time;Date;Asym;Sym\n11:00:00;1/6/2020;9;8\n")
                                                  << QVector<double>{0.125, 8, 2} << QStringList();
        QTest::newRow("without pairs")
            << QByteArray("Date;Time;Sym\n1/6/2020;11:00:00;9\n\n1/6/2020;11:30:00;9\n")
            << QVector<double>{0.125, 2}
            << QStringList{"Line 4: Different Sym and Asym position count",
                           "Line 5: The title row on line 4 could not be read, line will be skipped",
                           "Line 7: The title row on line 4 could not be read, line will be skipped"};
    }

    void hfdRepeatedTitleRow()
    {
        QFETCH(QByteArray, again);
        QFETCH(QVector<double>, symmetric);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0);
        // The repeated part stands between two sections of the same serial, so the 12:00 row shows
        // whether reading recovers. "0,125" is a decimal comma in a file separated by semicolons.
        QVERIFY(f.load("h.csv", "Serial #;HFD1\nDate;Time;Sym;Asym\n1/6/2020;10:00:00;0,125;1\n" + again +
                                    "Serial #;HFD1\nDate;Time;Sym;Asym\n1/6/2020;12:00:00;2;3\n"));
        QCOMPARE(f.data.numPositions, 1);
        QCOMPARE(f.data.symmetricDegreesAll, DataContainer::Series{symmetric});
        QCOMPARE(details(prompts), messages);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Sections with another number of pairs or another serial are skipped
    // whole: every position row stays as long as the time line and no depth
    // continues another depth's series.
    void hfdSections_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        // Same serial and same number of pairs: the section continues the series, and its row is
        // the third.
        QTest::newRow("same pairs") << QByteArray("Serial #,HFD1\nDate,Time,Sym1,Asym1,Sym2,Asym2\n"
                                                  "2/6/2020,10:00:00,5,6,7,8\n")
                                    << 3 << QString();
        QTest::newRow("more pairs")
            << QByteArray(
                   "Serial "
                   "#,HFD1\nDate,Time,Sym1,Asym1,Sym2,Asym2,Sym3,Asym3\n2/6/2020,10:00:00,5,6,7,8,9,9\n")
            << 2
            << "Line 6: Different number of Sym and Asym columns than in the sections before, section "
               "skipped";
        QTest::newRow("fewer pairs")
            << QByteArray("Serial #,HFD1\nDate,Time,Sym1,Asym1\n2/6/2020,10:00:00,5,6\n") << 2
            << "Line 6: Different number of Sym and Asym columns than in the sections "
               "before, section skipped";
        QTest::newRow("another serial")
            << QByteArray("Serial #,HFD2\nDate,Time,Sym1,Asym1,Sym2,Asym2\n2/6/2020,10:00:00,5,6,7,8\n") << 2
            << "Line 6: Section of another instrument (HFD2), its lines are skipped";
    }

    void hfdSections()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, rows);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0);
        QVERIFY(f.load("h.csv", "Serial #,HFD1\nDate,Time,Sym1,Asym1,Sym2,Asym2\n1/6/2020,10:00:00,1,2,3,4\n"
                                "1/6/2020,10:30:00,1,2,3,4\n" +
                                    second));
        // The first section settles the number of positions; a skipped section with one or three
        // pairs must not change it.
        QCOMPARE(f.data.numPositions, 2);
        QCOMPARE(f.data.dateTimesAll.size(), rows);
        for (const DataContainer::Series* series :
             {&f.data.symmetricDegreesAll, &f.data.asymmetricDegreesAll})
            for (const QVector<double>& row : *series)
                QCOMPARE(row.size(), rows);
        // Sym1 feeds the last of the two positions, index 1. Its last value is 5 when the second
        // section is read and stays at 1 from the 10:30 row when it is skipped.
        QCOMPARE(f.data.symmetricDegreesAll.at(1).last(), rows == 3 ? 5.0 : 1.0);
        QCOMPARE(details(prompts), message.isEmpty() ? QStringList() : QStringList{message});
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestLayoutSerial)
#include "tst_layout_serial.moc"
