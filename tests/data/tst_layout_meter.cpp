/*
 * Checks how tagged meter text becomes the record's series, time stamps and periods. Content comes
 * from a stored data file or is put together in the test, mostly by meter(), and is loaded through
 * a StoreFixture, whose data and settings are then compared with values written out by hand. Where
 * a load should raise a warning box, the test scripts it with ScriptedPrompts before the load and
 * reads the recorded text afterwards. Tests with several variants keep them in a _data() function,
 * whose columns the test of the same name fetches.
 */
#include "DataContainer.h"
#include "LocalClock.h"
#include "Period.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QDir>

#include <cmath>
#include <limits>

// The frame of the text reader and the sap flow meter's tagged layout.
class TestLayoutMeter : public QObject
{
    Q_OBJECT

    static QByteArray meter(const QByteArray& titles, const QByteArray& rows,
                            const QByteArray& cfmt = "CFMT_2E2C")
    {
        return "#WZK_R1-3\n" + cfmt + "\nSerial Number:,12345\nInstrument Name:,Tree 7\n#DATA_START_416\n" +
               titles + "\n" + rows;
    }

    // As text, where a missing value ("nan") equals itself.
    static QStringList seriesText(const DataContainer::Series& series)
    {
        // Numbers are written with QString::number's six significant digits, so values that differ
        // only beyond those compare equal here.
        QStringList values;
        for (const QVector<double>& column : series) {
            for (double v : column)
                values << QString::number(v);
            // The mark closes each column, which keeps {{1}, {2}} ("1 | 2 |") apart from {{1, 2}}
            // ("1 2 |").
            values << "|";
        }
        return values;
    }

private slots:
    // Qt Test runs this once before the first test and cleanupTestCase() after the last, so one
    // recorder serves all the tests; a test that looks at it takes the latest entries.
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Follows one complete load: the message box, the series, the time line, then the sizes and
    // the period written to the settings, and last the progress display.
    void readsTheMeterFile()
    {
        ScriptedPrompts prompts;
        // The stored file has one field that is no number. That costs a warning but not the row,
        // so the load still succeeds with four rows.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(1, "Tree 7 (12345)");
        QVERIFY(f.loadPath(testDataPath("store_meter.csv")));
        VERIFY_PROMPTS_DONE(prompts);
        const ScriptedPrompts::Record& box = prompts.records().first();
        QCOMPARE(box.text,
                 "Problem loading data file\n" + f.settings.dataFileName +
                     "\nSome data lines could not be processed\n(see details for more information).");
        QCOMPARE(box.details, QString("Line 9: No number in column 5: \"abc\", read as a missing value\n"));

        const DataContainer& d = f.data;
        QCOMPARE(d.numPositions, 2);
        // "nan" is a missing value, and so is the field that holds no number.
        QCOMPARE(d.rawVelocitiesAll.size(), 2);
        // The middle two are the "nan" field and the "abc" field; both keep their place in the
        // series, so the index of a value still matches its time stamp.
        const QVector<double> in{4.2, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::quiet_NaN(), 4.8};
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the
        // indexes below in range.
        QCOMPARE(d.rawVelocitiesAll[0].size(), in.size());
        // Compared one by one because nan is unequal to itself under the vector's ==, while
        // QCOMPARE on two doubles accepts nan against nan.
        for (int i = 0; i < in.size(); ++i)
            QCOMPARE(d.rawVelocitiesAll[0][i], in[i]);
        QCOMPARE(d.rawVelocitiesAll[1], (QVector<double>{5.1, 5.3, 5.5, 5.7}));
        QCOMPARE(d.additionalDataNames, (QStringList{"DOY", "Battery"}));
        // 1 June 2020 is day 153 of a leap year (31 + 29 + 31 + 30 + 31 + 1). The last row, at
        // midnight, already belongs to day 154.
        QCOMPARE(d.additionalDataAll, (DataContainer::Series{{153, 153, 153, 154}, {1, 2, 12.5, 0}}));
        QCOMPARE(d.dateTimesAll.first(), QDateTime(QDate(2020, 6, 1), QTime(10, 0)));
        QCOMPARE(d.dateTimesAll.last(), QDateTime(QDate(2020, 6, 2), QTime(0, 0)));
        // Seconds since the first row: 10:30 gives 1800, 11:00 gives 3600, and midnight, 14 hours
        // after 10:00, gives 50400.
        QCOMPARE(d.secondsTimeLineAll, (QVector<double>{0, 1800, 3600, 50400}));
        // Each day is listed once however many rows it has: three rows on 1 June and one on 2 June
        // make two dates.
        QCOMPARE(d.datesAll, (QList<QDate>{QDate(2020, 6, 1), QDate(2020, 6, 2)}));
        // The end steps: sizes and one period spanning the data.
        QCOMPARE(f.settings.numPositions, 2);
        QCOMPARE(f.settings.numDates, 2);
        QCOMPARE(f.settings.periods.periods.size(), 1);
        QCOMPARE(f.settings.periods.current()->beginDateTime, d.dateTimesAll.first());
        QCOMPARE(f.settings.periods.current()->endDateTime, d.dateTimesAll.last());
        QCOMPARE(RecordingProgress::lastValue(), 10);
        QCOMPARE(RecordingProgress::titles().last(), QString("Loading data"));
        QCOMPARE(RecordingProgress::labels().last(),
                 "Loading data\nFile: " + f.settings.dataFileName + "\nSensor: Tree 7 (12345)");
    }

    void reloadKeepsPeriodsWhenTheSpanExists()
    {
        ScriptedPrompts prompts;
        // Both loads of the same file meet the same unreadable field, so each one raises its own
        // warning.
        prompts.expect(Prompts::Kind::Warning).expect(Prompts::Kind::Warning);
        StoreFixture f(1);
        QVERIFY(f.loadPath(testDataPath("store_meter.csv")));
        // Now there are two periods: the whole-file one made by the first load and this one hour.
        // The reload finds the whole-file span among them and leaves both alone.
        f.settings.periods.add(QDateTime(QDate(2020, 6, 1), QTime(10, 0)),
                               QDateTime(QDate(2020, 6, 1), QTime(11, 0)));
        QVERIFY(f.data.load());
        QCOMPARE(f.settings.periods.periods.size(), 2);
        // Settings without the whole-file span lose their periods.
        f.settings.periods.periods.first()->endDateTime = QDateTime(QDate(2021, 1, 1), QTime(0, 0));
        // With its end moved to 2021 the first period no longer matches the file, and the second
        // covers only an hour. No period has the whole span, so the load replaces both with a
        // single new one.
        prompts.expect(Prompts::Kind::Warning);
        QVERIFY(f.data.load());
        QCOMPARE(f.settings.periods.periods.size(), 1);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Failures that end the load, with no box.
    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty file") << QByteArray() << "Empty data file";
        QTest::newRow("no marker") << QByteArray("a,b\n1,2\n") << "Did not find a valid header.";
        // The marker, titles and a row are there, but no "#DATA_START" line, so no row is read and
        // the error is the one for too few rows, not the one for a missing header.
        QTest::newRow("no data start")
            << QByteArray("#WZK\nCFMT_2E2C\nDate,Time,Uncorrected In\n1/6/2020,1:0:0,1\n")
            << "Less than two lines of valid data found";
        // A single good row is not enough: a load needs at least two.
        QTest::newRow("one sound row") << meter("Date,Time,Uncorrected In", "1/6/2020,10:00:00,1\n")
                                       << "Less than two lines of valid data found";
    }

    void loadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        ScriptedPrompts prompts;
        StoreFixture f(1);
        QVERIFY(!f.load("a.csv", content));
        QCOMPARE(f.data.errorString, error);
        VERIFY_PROMPTS_DONE(prompts);
        // A failed load must leave the settings without a period, since there is no data for one
        // to span.
        QVERIFY(f.settings.periods.periods.isEmpty());
    }

    void missingFileGivesTheSystemText()
    {
        StoreFixture f(1);
        QVERIFY(!f.loadPath(f.dir.filePath("missing.csv")));
        // Only part of the text is checked, ignoring case, because the wording comes from the
        // operating system.
        QVERIFY(f.data.errorString.contains("No such file", Qt::CaseInsensitive));
        // A folder under the data file's name is never opened.
        QVERIFY(QDir(f.dir.path()).mkdir("folder.csv"));
        QVERIFY(!f.loadPath(f.dir.filePath("folder.csv")));
        QCOMPARE(f.data.errorString,
                 QString("Not a regular file (a folder, a device, a pipe or a socket holds no data)"));
        QVERIFY(f.settings.periods.periods.isEmpty());
    }

    // Row and title problems: the load messages listed in the box.
    void loadMessages_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        // The number of rows kept, which also decides whether the load succeeds.
        QTest::addColumn<int>("rows");
        const QByteArray ok = "1/6/2020,10:00:00,1,2\n1/6/2020,10:30:00,1,2\n";
        QTest::newRow("short, bad date, bad time")
            << meter("Date,Time,Uncorrected In,Uncorrected Out",
                     ok + "1/6/2020,11:00:00,1\n31/6/2020,11:00:00,1,2\n1/6/2020,11:61:00,1,2\n\n")
            << QStringList{"Line 9: 3 cell(s) on this line, the header on line 6 has 4, line will be skipped",
                           "Line 10: This line doesn't contain a valid date, line will be skipped",
                           "Line 11: This line doesn't contain a valid time, line will be skipped"}
            << 2;
        // Once the title line is refused, the rows below it are passed over without messages of
        // their own, although they have more fields than there are titles.
        QTest::newRow("no velocity column")
            << meter("Date,Time,Speed", ok)
            << QStringList{"Line 6: Could not find 'Uncorrected In' or 'Uncorrected Out' in header line"}
            << 0;
        // "DateTime" satisfies the search for both titles, so the title line gives no message; the
        // fault shows only at the row, whose first field is not a plain date.
        QTest::newRow("date and time in one title")
            << meter("DateTime,Uncorrected In", "1/6/2020 10:00:00,1\n")
            << QStringList{"Line 7: This line doesn't contain a valid date, line will be skipped"} << 0;
        QTest::newRow("second section without Time")
            << meter("Date,Time,Uncorrected In,Uncorrected Out", ok) +
                   "#WZK\nCFMT_2E2C\n#DATA_START\nDate,Uncorrected In\n1/6/2020,3\n"
            << QStringList{"Line 12: Could not find 'Date' and 'Time' in header line"} << 2;
        // The second "Bat" has a leading blank, which does not make it a different name. Columns
        // are counted from 1 in the messages.
        QTest::newRow("same extra name twice in a row")
            << meter("Date,Time,Uncorrected In,Bat, Bat",
                     "1/6/2020,10:00:00,1,5,6\n1/6/2020,10:30:00,1,5,6\n")
            << QStringList{"Line 6: Columns 4 and 5 have the same name \"Bat\", only column 4 is read"} << 2;
        QTest::newRow("another instrument's section")
            << meter("Date,Time,Uncorrected In,Uncorrected Out", ok) +
                   "#WZK\nCFMT_2E2C\nSerial Number:,999\n#DATA_START\nDate,Time,Uncorrected "
                   "In\n1/6/2020,12:0:0,3\n"
            << QStringList{"Line 13: Section of another instrument (999), its lines are skipped"} << 2;
    }

    void loadMessages()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(int, rows);
        ScriptedPrompts prompts;
        // The box is expected in every case, also where no row is kept and the load fails, unlike
        // the failures in loadFailures().
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(1);
        QCOMPARE(f.load("a.csv", content), rows >= 2);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details, messages.join("\n") + "\n");
        QCOMPARE(f.data.dateTimesAll.size(), rows);
        // A skipped row must not leave a value behind in any column, or the series would no longer
        // line up with the time stamps.
        for (const QVector<double>& series : f.data.additionalDataAll)
            QCOMPARE(series.size(), rows);
        for (const QVector<double>& series : f.data.rawVelocitiesAll)
            QCOMPARE(series.size(), rows);
    }

    // A logger that keeps standard time writes readings inside the hour that
    // local clocks skip (the tests run in a zone with daylight saving): they
    // keep their spacing instead of becoming invalid time stamps.
    void readingsInTheSpringForwardGap()
    {
        ScriptedPrompts prompts;
        StoreFixture f(1);
        QVERIFY(f.load("a.csv", meter("Date,Time,Uncorrected In",
                                      "29/3/2020,1:50:00,1\n29/3/2020,2:00:00,2\n29/3/2020,2:10:00,3\n")));
        const QDate day(2020, 3, 29);
        // On this day the clock jumps from 2:00 to 3:00, so 2:00 and 2:10 are moved to 3:00 and
        // 3:10. From 1:50 to 3:00 is then ten minutes of real time, which gives the 600 seconds
        // checked below.
        QCOMPARE(f.data.dateTimesAll,
                 (QVector<QDateTime>{QDateTime(day, QTime(1, 50)), QDateTime(day, QTime(3, 0)),
                                     QDateTime(day, QTime(3, 10))}));
        for (const QDateTime& t : qAsConst(f.data.dateTimesAll))
            QVERIFY(t.isValid());
        QCOMPARE(f.data.secondsTimeLineAll, (QVector<double>{0, 600, 1200}));
        QCOMPARE(f.settings.periods.current()->endDateTime, QDateTime(day, QTime(3, 10)));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Rows are stamped without a time-zone conversion each on days of one
    // offset: the stamps must be exactly the toolkit's local date-times, on
    // the days of a daylight-saving change too. (The hour repeated in autumn
    // is left out: there the system's own choice depends on its earlier calls.)
    void timeStampsAreTheToolkits()
    {
        // The days are chosen for their edges: one before 1970, one past the range of 32-bit
        // seconds in 2038, the first and last second of a day, and both sides of each clock
        // change. 31 December 2020 comes after 1 January 2021 on purpose of order: a row may step
        // back to an earlier day.
        const QVector<QDateTime> expected = {QDateTime(QDate(1960, 1, 1), QTime(0, 0)),
                                             QDateTime(QDate(1960, 1, 1), QTime(23, 59, 59)),
                                             QDateTime(QDate(2020, 3, 28), QTime(12, 0)),
                                             QDateTime(QDate(2020, 3, 29), QTime(1, 59, 59)),
                                             QDateTime(QDate(2020, 3, 29), QTime(3, 0)),
                                             QDateTime(QDate(2020, 3, 30), QTime(0, 0)),
                                             QDateTime(QDate(2020, 6, 1), QTime(10, 0)),
                                             QDateTime(QDate(2020, 6, 1), QTime(23, 59, 59)),
                                             QDateTime(QDate(2020, 10, 25), QTime(1, 30)),
                                             QDateTime(QDate(2020, 10, 25), QTime(3, 30)),
                                             QDateTime(QDate(2020, 10, 26), QTime(0, 0, 1)),
                                             QDateTime(QDate(2021, 1, 1), QTime(0, 0)),
                                             QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)),
                                             QDateTime(QDate(2038, 6, 1), QTime(12, 0))};
        QByteArray rows;
        // The input is written from the expected values, so the two cannot drift apart. The comma
        // in the format separates the date field from the time field, and nothing is padded: the
        // first row reads "1/1/1960,0:0:0,1".
        for (const QDateTime& t : expected)
            rows += t.toString("d/M/yyyy,h:m:s").toLatin1() + ",1\n";
        ScriptedPrompts prompts;
        StoreFixture f(1);
        QVERIFY(f.load("a.csv", meter("Date,Time,Uncorrected In", rows)));
        const QVector<QDateTime>& read = f.data.dateTimesAll;
        QCOMPARE(read.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Equality of QDateTime looks at the instant alone, so a stamp with another offset and
            // clock reading could pass it; the three checks below rule that out.
            QCOMPARE(read.at(i), expected.at(i));
            // The same instant, clock reading and offset; a row held at its
            // day's fixed offset costs no call into the C library's zone code.
            QCOMPARE(read.at(i).date(), expected.at(i).date());
            QCOMPARE(read.at(i).time(), expected.at(i).time());
            QCOMPARE(read.at(i).offsetFromUtc(), expected.at(i).offsetFromUtc());
            // Each value counts from the first row, not from the row before: the second is 86399,
            // and the step back to 2020 gives a smaller number after a larger one.
            QCOMPARE(f.data.secondsTimeLineAll.at(i), expected.first().msecsTo(expected.at(i)) / 1000.0);
        }
        // The layout hands the record the local clock its rows are on.
        QVERIFY(f.data.clock() == TimeLineClock());
        VERIFY_PROMPTS_DONE(prompts);
    }

    void decimalCommaAndSemicolon()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(1);
        // With this format line fields are split at semicolons and the comma is the decimal sign,
        // so "-1,5" is one field, read as -1.5.
        QVERIFY(f.load("a.csv",
                       meter("Date;Time;Uncorrected In;Uncorrected Out;Bat",
                             "1/2/2020;10:00:00;1,5;2,5;3,5\n1/2/2020;10:10:00;-1,5;2;x\n", "CFMT_2C3B")));
        QCOMPARE(f.data.rawVelocitiesAll, (DataContainer::Series{{1.5, -1.5}, {2.5, 2}}));
        QCOMPARE(f.data.additionalDataAll.size(), 1);
        QCOMPARE(f.data.additionalDataAll[0].value(0), 3.5);
        // value() returns 0 past the end, so a series that lacks its second row fails here too
        // instead of passing as missing.
        QVERIFY(std::isnan(f.data.additionalDataAll[0].value(1)));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details.count("No number in column 5: \"x\""), 1);
    }

    // Joined meter files: sections continue the same series; a column a
    // section lacks is missing in its rows (never 0); the rightmost
    // "Uncorrected In" is position 0.
    void sections()
    {
        ScriptedPrompts prompts;
        StoreFixture f(1);
        // The four lines ahead of the first marker are passed over without a message.
        const QByteArray content =
            "x\ny\nz\nw\n" +
            meter("Date,Time,Uncorrected In old,Uncorrected In,Bat", "1/6/2020,10:00:00,9,1,5\n") +
            meter("Date,Time,Uncorrected Out,Temp", "1/6/2020,10:30:00,2,7\n");
        QVERIFY(f.load("a.csv", content));
        const double none = qQNaN();
        // The second section has no "Uncorrected In" and the first no "Uncorrected Out", so each
        // position has one value and one gap.
        QCOMPARE(seriesText(f.data.rawVelocitiesAll), seriesText({{1, none}, {none, 2}}));
        QCOMPARE(f.data.additionalDataNames, (QStringList{"Uncorrected In old", "Bat", "Temp"}));
        // "Temp" first appears in the second section, so the row read before it has to be filled
        // in as missing. "Uncorrected In old" is not the rightmost match and is kept as an
        // additional column.
        QCOMPARE(seriesText(f.data.additionalDataAll), seriesText({{9, none}, {5, none}, {none, 7}}));
        VERIFY_PROMPTS_DONE(prompts);
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT is included here,
// after the full class definition it depends on.
CORVANE_TEST_MAIN(TestLayoutMeter)
#include "tst_layout_meter.moc"
