/*
 * Exercises the reading of generic date-time files, from header lines and time formats to sensor
 * choice, faulty rows, clock changes and the program's own export. Most tests pass a few lines of
 * text to StoreFixture, with 0 for an HFD sensor or 1 for an HRM sensor, and then inspect the
 * series in its data and the name in its settings. ScriptedPrompts has to exist, with its expected
 * warnings registered, before the load; details() then turns the first recorded message into lines
 * to compare. Refused files are checked through the error string instead.
 */
#include "DataContainer.h"
#include "File.h"
#include "LocalZone.h"
#include "Period.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "SelectSensorDialog.h"
#include "Settings.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

// The generic date-time layout.
class TestLayoutGeneric : public QObject
{
    Q_OBJECT

    static QStringList details(const ScriptedPrompts& prompts)
    {
        // Looks at the first record only. No record gives an empty list, and the line break that
        // ends a message adds no empty entry.
        return prompts.records().isEmpty()
                   ? QStringList()
                   : prompts.records().first().details.split("\n", Qt::SkipEmptyParts);
    }

    static const QByteArray hfdHeader;

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // The sensor's four columns alternate between symmetric and asymmetric, so they make two
    // positions. A series is indexed by position first and by row second.
    void fixture()
    {
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD1");
        QVERIFY(f.loadPath(testDataPath("store_generic.csv")));
        QCOMPARE(f.data.numPositions, 2);
        QCOMPARE(f.data.symmetricDegreesAll, (DataContainer::Series{{0.1, 0.11, 0.12}, {0.3, 0.31, 0.32}}));
        QCOMPARE(f.data.asymmetricDegreesAll, (DataContainer::Series{{0.2, 0.21, 0.22}, {0.4, 0.41, 0.42}}));
        // Two positions with no values in them: a file that gives degrees leaves the volt series
        // empty, though still one per position.
        QCOMPARE(f.data.symmetricVoltAll, DataContainer::Series(2));
        QCOMPARE(f.data.dateTimesAll.first(), QDateTime(QDate(2021, 4, 3), QTime(10, 15)));
        // Three rows but two entries: the list of dates does not grow with each row.
        QCOMPARE(f.data.datesAll.size(), 2);
        QVERIFY(f.data.additionalDataNames.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Every file here carries 1, 2, 3, 4 in its sensor columns and has two rows, which lets one
    // check of the values serve them all.
    void dateOrderAndModes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QDateTime>("first");
        // The format line decides the order: under mm/dd/yyyy the cell 3/4/2021 is 4 March, while
        // the rows with the day first read it as 3 April.
        QTest::newRow("month first") << QByteArray(
                                            "date,time,HFD1,HFD1,HFD1,HFD1\nmm/dd/yyyy,t,S C,A C,S C,A C\n"
                                            "3/4/2021,10:15:00,1,2,3,4\n3/4/2021,10:16:00,1,2,3,4\n")
                                     << QDateTime(QDate(2021, 3, 4), QTime(10, 15));
        // With date and time in one cell, the DOY column takes second place and the sensor columns
        // still start at the third. The day of year agrees with the date: 3 April 2021 is day 93.
        QTest::newRow("one column, short year")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1\ndd/mm/yy hh:mm,d,S C,A C,S C,A C\n"
                          "3/4/21 10:15,93,1,2,3,4\n3/4/21 10:16,93,1,2,3,4\n")
            << QDateTime(QDate(2021, 4, 3), QTime(10, 15));
        // A logger that writes no seconds, and days and months of one digit,
        // whatever widths the format line gives them.
        QTest::newRow("one column, a time without its seconds")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1\ndd/mm/yyyy hh:mm:ss,d,S C,A C,S C,A C\n"
                          "3/4/2021 9:05,93,1,2,3,4\n3/4/2021 9:15,93,1,2,3,4\n")
            << QDateTime(QDate(2021, 4, 3), QTime(9, 5));
        // Every space character is a blank: a narrow no-break space, a
        // no-break space and a tab part the date from the time.
        QTest::newRow("one column, space characters between the date and the time")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1\ndd/mm/yy hh:mm,d,S C,A C,S C,A C\n"
                          "3/4/21\xE2\x80\xAF\t10:15,93,1,2,3,4\n3/4/21\xC2\xA0"
                          "10:16,93,1,2,3,4\n")
            << QDateTime(QDate(2021, 4, 3), QTime(10, 15));
        // A clock that was not put forward: 02:30 is read at the offset before the change.
        QTest::newRow("in the hour the clocks skip")
            << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\ndd/mm/yyyy,t,S C,A C,S C,A C\n"
                          "28/3/2021,02:30,1,2,3,4\n28/3/2021,03:45,1,2,3,4\n")
            << QDateTime(QDate(2021, 3, 28), QTime(3, 30));
        // A year of two digits is the year it stands for and four are as
        // written, whatever the format line's year.
        QTest::newRow("two-digit year under a four-digit format")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1\ndd/mm/yyyy hh:mm:ss,d,S C,A C,S C,A C\n"
                          "01/06/49 10:00:00,152,1,2,3,4\n01/06/49 10:30:00,152,1,2,3,4\n")
            << QDateTime(QDate(2049, 6, 1), QTime(10, 0));
        // The opposite case: a reader that took just two digits for "yy" would stop after "20" and
        // lose the "49".
        QTest::newRow("four-digit year under a two-digit format")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1\ndd/mm/yy hh:mm:ss,d,S C,A C,S C,A C\n"
                          "01/06/2049 10:00:00,152,1,2,3,4\n01/06/2049 10:30:00,152,1,2,3,4\n")
            << QDateTime(QDate(2049, 6, 1), QTime(10, 0));
        // As a spreadsheet saves it: no delimiter at the lines' end.
        QTest::newRow("lines without a delimiter at their end")
            << QByteArray("date time,DOY,HFD1,HFD1,HFD1,HFD1,Battery (V)\n"
                          "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,A degC,B V\n"
                          "01/06/2021 10:00:00,152,1,2,3,4,1.05\n01/06/2021 10:30:00,152,1,2,3,4,1.06\n")
            << QDateTime(QDate(2021, 6, 1), QTime(10, 0));
        // Rows are as wide as the wider header line: the format line may
        // name a column the title line leaves without a title.
        QTest::newRow("a format line wider than its title line")
            << QByteArray("date time,HFD1,HFD1,HFD1,HFD1\ndd/MM/yyyy HH:mm,S C,A C,S C,A C,B V\n"
                          "01/06/2021 10:00,1,2,3,4,12.5\n01/06/2021 10:10,1,2,3,4,12.4\n")
            << QDateTime(QDate(2021, 6, 1), QTime(10, 0));
        // One row has two blanks after its date and the next has none; both have to pass under the
        // same format.
        QTest::newRow("blanks after the date")
            << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\ndd/mm/yy,t,S C,A C,S C,A C\n"
                          "7/3/21  ,10:15:00,1,2,3,4\n7/3/21,10:30:00,1,2,3,4\n")
            << QDateTime(QDate(2021, 3, 7), QTime(10, 15));
    }

    void dateOrderAndModes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QDateTime, first);
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", content));
        QCOMPARE(f.data.dateTimesAll.first(), first);
        // Columns 1 and 3 of the four are the symmetric ones. Two values in each position also
        // prove that neither row was dropped.
        QCOMPARE(f.data.symmetricDegreesAll, (DataContainer::Series{{1, 1}, {3, 3}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Velocity columns in reverse: the last column is position 0.
    void hrmColumnsReversed()
    {
        ScriptedPrompts prompts;
        // No sensor name is given, so the load has to take the only one in the file and store it
        // in the settings.
        StoreFixture f(1);
        QVERIFY(f.load("g.csv", "date,time,VQJ 7,VQJ 7\nd/m/yyyy,t,V cm/hr,V cm/hr\n"
                                "1/6/2020,10:00,1,2\n1/6/2020,10:10,0,0\n"));
        QCOMPARE(f.settings.sensorName, QString("VQJ 7"));
        // The first row holds 1 and 2, so position 0 gets the 2. The second row, all zeros, stays
        // without a message: for velocities zero is a reading, whereas a logger's HFD row of zeros
        // is skipped.
        QCOMPARE(f.data.rawVelocitiesAll, (DataContainer::Series{{2, 0}, {1, 0}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void headerFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        const QByteArray rows = "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n";
        // The date title is in the second column, which is too late even though the time follows
        // it directly.
        QTest::newRow("date not first") << 0 << "" << QByteArray("x,date,time,HFD1\nd/m/yy,,,S C\n")
                                        << "Date and time not in first two columns of header line";
        // A column with a unit is not enough; its title has to name a sensor.
        QTest::newRow("no sensor") << 0 << "" << QByteArray("date,time,Temp\nd/m/yy,t,T C\n")
                                   << "No sensors found in the header";
        // A name set beforehand has to match a title exactly enough to be found; the load fails
        // rather than falling back on HFD1 or HFD2.
        QTest::newRow("sensor not in file")
            << 0 << "HFD9" << QByteArray("date,time,HFD1,HFD2\nd/m/yy,t,S C,S C\n")
            << "Could not find sensor (HFD9) in the data file";
        // Capital DD and YYYY do not mark a format line, whereas the month is accepted elsewhere
        // here as either mm or MM.
        QTest::newRow("no format line")
            << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nDD/MM/YYYY,t\n")
            << "Could not find the header line containing the date and time format";
        // This line is recognised as the format line, since it has month and year, but without a
        // day the order of the parts stays open.
        QTest::newRow("no day in format") << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nmm/yy,t\n")
                                          << "Could not determine the date format from the header line";
        QTest::newRow("short format line")
            << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nd/m/yy,t,S C\n")
            << "Problem with header column count: first header line indicates at least 6 \ncolumns, but "
               "second "
               "header line only contains 3 columns";
        // Only the first sensor cell is blank, and that is enough to refuse the file.
        QTest::newRow("blank units")
            << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nd/m/yy,t, ,A C,S C,A C\n")
            << "Expected to find letters and units in the \nsensor columns of the second "
               "header line";
        // The letter that tells the columns apart is there but no unit follows it, which gives a
        // different message from a blank cell.
        QTest::newRow("letters only")
            << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nd/m/yy,t,S,A,S,A\n")
            << "Expected to find units in the sensor columns of the second header line";
        // Kind 1 makes this an HRM load, where the unit has to be a velocity in cm per hour; mm/s
        // is refused, not converted.
        QTest::newRow("velocity units") << 1 << "" << QByteArray("date,time,VQJ1\nd/m/yy,t,V mm/s\n")
                                        << "HRM sensor data should be in cm h^-1 (raw heat pulse velocities)";
        // A difference of one kelvin equals one degree Celsius, yet the header still has to name
        // the unit as C.
        QTest::newRow("temperature units")
            << 0 << "" << QByteArray("date,time,HFD1,HFD1,HFD1,HFD1\nd/m/yy,t,S K,A K,S K,A K\n")
            << QString::fromUtf8("HFD sensor data should be in \u00b0C (raw temperature differences)");
        // A format the program's reader cannot read refuses the file, naming it.
        QTest::newRow("a quote never closed")
            << 0 << "" << QByteArray("date time,HFD1,HFD1,HFD1,HFD1\ndd/mm/yy 'hh:mm,S C,A C,S C,A C\n")
            << "The date/time format \"dd/mm/yy 'hh:mm\" on line 2 is no format a date or time is read in: a "
               "quote in it is never closed.";
        // Without a delimiter the whole title line is one cell. It passes the check for date and
        // time, and then no column is left to be a sensor.
        QTest::newRow("single field header")
            << 0 << "" << QByteArray("date time HFD1\nd/m/yy\n") << "No sensors found in the header";
    }

    void headerFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, sensor);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        ScriptedPrompts prompts;
        StoreFixture f(kind, sensor);
        // A refused file leaves its reason in the error string and no rows behind, and it raises
        // no prompt; showing the reason is left to the caller.
        QVERIFY(!f.load("g.csv", content));
        QCOMPARE(f.data.errorString, error);
        QVERIFY(f.data.dateTimesAll.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }

    void lineMessages_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        // The title line has 6 cells, so a row of 5 cannot be matched to its columns and is
        // skipped whole.
        QTest::newRow("short") << QByteArray("1/6/2020,10:20,1,2,3")
                               << "Line 6: 5 cell(s) on this line, the header on line 2 has 6, line will be "
                                  "skipped";
        QTest::newRow("dashes") << QByteArray("1-6-2020,10:20,1,2,3,4")
                                << "Line 6: unknown date format (should contain two \"/\" characters)";
        // Both slashes are there but nothing stands between them, so the count of separators
        // passes and the empty month is what fails.
        QTest::newRow("missing part") << QByteArray("1//2020,10:20,1,2,3,4")
                                      << "Line 6: unknown date (should contain day, month and year values)";
        // The header's format is d/m/yyyy, so the first part is named as the day and the second as
        // the month.
        QTest::newRow("day") << QByteArray("x/6/2020,10:20,1,2,3,4")
                             << "Line 6: Problem converting day in date";
        QTest::newRow("month") << QByteArray("1/x/2020,10:20,1,2,3,4")
                               << "Line 6: Problem converting month in date";
        QTest::newRow("year") << QByteArray("1/6/x,10:20,1,2,3,4")
                              << "Line 6: Problem converting year in date";
        // All three parts are numbers, but June has 30 days; the parts are valid one by one and
        // the date is not.
        QTest::newRow("no such day") << QByteArray("31/6/2020,10:20,1,2,3,4") << "Line 6: Invalid date";
        // Three digits are no year a logger writes, never 2020.
        QTest::newRow("three-digit year") << QByteArray("1/6/020,10:20,1,2,3,4") << "Line 6: Invalid date";
        // Hours with minutes, or with minutes and seconds, are accepted: one colon or two, and
        // here there are three.
        QTest::newRow("three colons")
            << QByteArray("1/6/2020,10:15:00:00,1,2,3,4")
            << "Line 6: unknown time format (should contain one or two \":\" characters)";
        // Two colons pass the count, yet the hour before the first and the seconds after the
        // second are empty.
        QTest::newRow("time parts") << QByteArray("1/6/2020,:10:,1,2,3,4")
                                    << "Line 6: unknown time (should contain hour, minute and second values)";
        QTest::newRow("hours") << QByteArray("1/6/2020,x:10,1,2,3,4")
                               << "Line 6: Problem converting hours in time";
        QTest::newRow("minutes") << QByteArray("1/6/2020,1:x,1,2,3,4")
                                 << "Line 6: Problem converting minutes in time";
        QTest::newRow("seconds") << QByteArray("1/6/2020,1:2:x,1,2,3,4")
                                 << "Line 6: Problem converting seconds in time";
        // Hours and minutes convert to numbers here, so it is the check of the whole time that
        // turns 25:00 down.
        QTest::newRow("no such time") << QByteArray("1/6/2020,25:00,1,2,3,4") << "Line 6: Invalid time";
        // A word in place of the time, as in a logger's line of averages, is no fault worth a
        // warning.
        QTest::newRow("summary line") << QByteArray("1/6/2020,Average,1,2,3,4") << QString();
        // Numbers the checks above take, which the format line's reading does not.
        QTest::newRow("not in the format") << QByteArray("1/6/2020,+10:20,1,2,3,4")
                                           << "Line 6: \"1/6/2020 +10:20\" does not contain a valid date "
                                              "and/or time in the format of line 3";
        // One minute before the row above it, which is enough to be out of order.
        QTest::newRow("chronology")
            << QByteArray("1/6/2020,10:09,1,2,3,4")
            << "Line 6: Problem with date/time chronology (lines not in chronological order)";
        // The same minute as the row above is not going back, so no message is due.
        QTest::newRow("equal time") << QByteArray("1/6/2020,10:10,1,2,3,4") << QString();
        // Columns are counted from 1 with date and time included, so the first sensor column is
        // column 3. The value becomes missing and the row stays.
        QTest::newRow("bad value") << QByteArray("1/6/2020,10:20,1.5a,2,3,4")
                                   << "Line 6: No number in column 3: \"1.5a\", read as a missing value";
        // Zeros, a blank and "nan" together count as no data, and the message speaks of the row,
        // not of single cells.
        QTest::newRow("no sensor data") << QByteArray("1/6/2020,10:20,0,,nan,0") << "Line 6: No sensor data";
    }

    void lineMessages()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        // The warning is announced before the load that raises it. For an empty message nothing is
        // announced.
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        // The load succeeds in every case: one bad line costs at most its own row, never the file.
        QVERIFY(
            f.load("g.csv", hfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n" + line + "\n"));
        QCOMPARE(details(prompts), message.isEmpty() ? QStringList() : QStringList{message});
        const int rows = f.data.dateTimesAll.size();
        // Whether the tested row was kept or dropped, each series has to have as many values as
        // there are times; otherwise values would sit beside the wrong times.
        for (const QVector<double>& row : f.data.symmetricDegreesAll + f.data.asymmetricDegreesAll)
            QCOMPARE(row.size(), rows);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A sap-flow cell that holds no number (text, a number with blanks or
    // group separators inside, a number followed by text) is missing, never
    // 0, and the load's message names its line and column.
    void cellWithoutNumber_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "abc"
                              << "abc";
        // A reader that stops at the first letter would return 12 here.
        QTest::newRow("number and text") << "12abc"
                                         << "12abc";
        // An ordinary blank is shown as it is, and the number must not be cut to 1 nor joined to
        // 1234.5.
        QTest::newRow("blank between groups") << "1 234.5"
                                              << "1 234.5";
        // The message writes this blank as its code, since on screen it would look the same as an
        // ordinary one.
        QTest::newRow("narrow no-break space between groups") << "1" + QString(QChar(0x202F)) + "234.5"
                                                              << "1<U+202F>234.5";
        QTest::newRow("no-break space between groups") << "1" + QString(QChar(0x00A0)) + "234.5"
                                                       << "1<U+00A0>234.5";
    }

    void cellWithoutNumber()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", hfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n" +
                                    ("1/6/2020,10:20," + cell + ",2,3,4\n").toUtf8()));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts),
                 QStringList{"Line 6: No number in column 3: \"" + shown + "\", read as a missing value"});
        // The bad cell costs its value, not its row: all three times are still there.
        QCOMPARE(f.data.dateTimesAll.size(), 3);
        // Takes the third row's symmetric value from each position: one is missing, and the other
        // is the 3 from the fifth column.
        QVector<double> third;
        for (const QVector<double>& position : f.data.symmetricDegreesAll)
            third << position.value(2);
        // NaN cannot be ordered with "<", so the comparison puts missing values first and treats
        // all numbers as equal. The check below then holds whichever position has the gap.
        std::sort(third.begin(), third.end(),
                  [](double a, double b) { return std::isnan(a) && !std::isnan(b); });
        // The size is tested first, so the indexes after it are not reached when a position is
        // absent.
        QVERIFY2(third.size() == 2 && std::isnan(third[0]) && third[1] == 3.0,
                 qPrintable(QString("%1, %2").arg(third.value(0)).arg(third.value(1))));
    }

    // Rows out of time order are found once every row is placed: their
    // messages still come in line order among the others, and the rows
    // dropped leave every series of the same length.
    void chronologyAmongOtherMessages()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", hfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,5,6,7,8\n"
                                            "1/6/2020,10:05,9,9,9,9\n1/6/2020,10:20,1x,2,3,4\n"));
        QCOMPARE(details(prompts),
                 (QStringList{"Line 6: Problem with date/time chronology (lines not in chronological order)",
                              "Line 7: No number in column 3: \"1x\", read as a missing value"}));
        QCOMPARE(f.data.symmetricDegreesAll.size(), 2);
        // NaN does not equal itself, so the first two values are compared as a list and the third
        // is tested on its own.
        QCOMPARE(f.data.symmetricDegreesAll[0].mid(0, 2), (QVector<double>{1, 5}));
        QVERIFY(std::isnan(f.data.symmetricDegreesAll[0].value(2)));
        QCOMPARE(f.data.symmetricDegreesAll[1], (QVector<double>{3, 7, 3}));
        // Seconds since the first row: 10:10 is 600 and 10:20 is 1200, with nothing left of the
        // dropped 10:05.
        QCOMPARE(f.data.secondsTimeLineAll, (QVector<double>{0, 600, 1200}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Past the first 100 lines with a problem the warning only counts them:
    // a row found out of order once all are read still takes its place in
    // line order, and the last line listed makes room for it.
    void chronologyAmongMoreMessagesThanListed()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        QByteArray rows = "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,5,6,7,8\n1/6/2020,10:05,9,9,9,9\n";
        for (int minute = 20; minute < 140; ++minute)
            rows += "1/6/2020," + QByteArray::number(10 + minute / 60) + ":" +
                    QByteArray::number(minute % 60) + ",1x,2,3,4\n";
        QVERIFY(f.load("g.csv", hfdHeader + rows));
        QStringList expected{"Line 6: Problem with date/time chronology (lines not in chronological order)"};
        for (int line = 7; line <= 105; ++line)
            expected << QString("Line %1: No number in column 3: \"1x\", read as a missing value").arg(line);
        // There are 121 problems in all, 1 row out of order and 120 bad values, so 21 remain after
        // the first 100.
        expected << "21 more lines with a problem are not listed.";
        QCOMPARE(details(prompts), expected);
        // Two good rows and the 120 with a missing value are kept; only the row out of order is
        // gone.
        QCOMPARE(f.data.dateTimesAll.size(), 122);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A real column at index 99 is read like any other.
    void farColumns()
    {
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD1");
        QByteArray header = "date,time", format = "d/m/yyyy,t", row1 = "1/6/2020,10:00",
                   row2 = "1/6/2020,10:10";
        // Adds 94 filler columns after date and time, so the four sensor columns take indexes 96
        // to 99.
        for (int column = 2; column < 96; ++column) {
            header += ",x";
            format += ",x";
            row1 += ",0";
            row2 += ",0";
        }
        header += ",HFD1,HFD1,HFD1,HFD1\n";
        format += ",S C,A C,S C,A C\n";
        QVERIFY(f.load("g.csv", header + format + row1 + ",1,2,3,4\n" + row2 + ",5,6,7,8\n"));
        // The last asymmetric column is the one at index 99, so its 4 and 8 prove that the far end
        // was read.
        QCOMPARE(f.data.asymmetricDegreesAll, (DataContainer::Series{{2, 6}, {4, 8}}));
        QCOMPARE(details(prompts), QStringList());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // An HFD sensor that lacks its last column, in a file the user adds: that
    // column's values are missing (never 0, which the sensor never
    // measured), so nothing is made of them, and the warning says so.
    void missingLastColumn()
    {
        // Goes through File and a real path instead of StoreFixture, because the warning belongs
        // to adding a file.
        QTemporaryDir dir;
        const QString path = dir.filePath("g.csv");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("date time,DOY,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n"
                  "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,B V\n");
        // Writes 36 rows ten minutes apart, 10:00 to 15:50 on one day. The digits and commas in
        // the date pattern are copied as they stand, which puts the day of year, 152, into its
        // column.
        for (int row = 0; row < 36; ++row)
            out.write(QDateTime(QDate(2021, 6, 1), QTime(10, 0))
                          .addSecs(600 * row)
                          .toString("dd/MM/yyyy hh:mm:ss,152,")
                          .toLatin1() +
                      QByteArray::number(1.0 + row % 5 * 0.1) + ",0.5," +
                      QByteArray::number(0.8 + row % 3 * 0.1) + ",12.5\n");
        out.close();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        // Compared whole rather than through details(), so the closing line break counts too.
        QCOMPARE(prompts.records().first().details,
                 QString("Last sensor column is missing. Its values will be missing.\n"));
        DataContainer* data = file.sensorDataList.first();
        // Three columns still make two positions; the second has its symmetric column only.
        QCOMPARE(data->numPositions, 2);
        // The absent column is filled to full length with missing values, so it can be indexed by
        // row like the others.
        QCOMPARE(data->asymmetricDegreesAll.at(1).size(), 36);
        for (double a : data->asymmetricDegreesAll.at(1))
            QVERIFY(std::isnan(a));
        // Row 1 was written as 0.8 + 1 * 0.1, so 0.9 here shows that the column before the gap was
        // not shifted.
        QCOMPARE(data->symmetricDegreesAll.at(1).value(1), 0.9);
        // Through the calculations: the position without its asymmetric
        // column gives no s - a and no flux density, the other position both.
        data->settings->periods.periods.first()->kValue(0)->type = KValueType::Manual;
        // Both positions get the same fixed k, so a missing result can only stem from the missing
        // column and not from k.
        data->settings->periods.periods.first()->kValue(0)->manualValue = 0.1;
        data->settings->periods.periods.first()->kValue(1)->type = KValueType::Manual;
        data->settings->periods.periods.first()->kValue(1)->manualValue = 0.1;
        // The steps follow one another from the loaded rows to the flux density; the results are
        // fetched after the last of them.
        data->extractCurrentPeriod();
        data->calculateSMinusAPlusK_AMinusK();
        data->calculateFluxDensity();
        const DataContainer::Series sMinusA = data->sMinusA();
        const DataContainer::Series flux = data->fluxDensity();
        // Guards the index 1 used below. More series than the two positions are allowed.
        QVERIFY(flux.size() >= 2);
        QCOMPARE(flux.at(1).size(), 36);
        // Tests both positions in every row: a single missing value at position 0, or a single
        // number at position 1, fails.
        for (int i = 0; i < 36; ++i) {
            QVERIFY(!std::isnan(sMinusA.at(0).at(i)) && !std::isnan(flux.at(0).at(i)));
            QVERIFY2(std::isnan(sMinusA.at(1).at(i)) && std::isnan(flux.at(1).at(i)),
                     qPrintable(QString("row %1: s - a %2, flux %3")
                                    .arg(i)
                                    .arg(sMinusA.at(1).at(i))
                                    .arg(flux.at(1).at(i))));
        }
    }

    // One HFD position loads, as the HFD layout loads it and the program's
    // export writes it.
    void oneHfdPosition()
    {
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv",
                       "date,time,HFD1,HFD1\nd/m/yy,t,S C,A C\n1/6/2020,10:00,1,2\n1/6/2020,10:10,3,4\n"));
        // Two columns are one pair, so one position, and no warning is due, unlike with an odd
        // number of columns.
        QCOMPARE(f.data.numPositions, 1);
        QCOMPARE(f.data.symmetricDegreesAll, (DataContainer::Series{{1, 3}}));
        QCOMPARE(f.data.asymmetricDegreesAll, (DataContainer::Series{{2, 4}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void autumnClockChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QDateTime>("first"); // on the zone's clock, shown once
        // Minutes that really passed, not the difference between clock readings. The length of the
        // list is also the number of rows kept.
        QTest::addColumn<QList<int>>("minutesAfterFirst");
        QTest::addColumn<QString>("message");
        const QByteArray twoColumns = "date,time,HFD1,HFD1\nd/m/yyyy,t,S C,A C\n";
        const QByteArray oneColumn = "date time,HFD1,HFD1\ndd/mm/yyyy hh:mm,S C,A C\n";
        // Brussels, 31 Oct 2021: 02:00 to 02:59 come twice.
        const QDateTime brussels(QDate(2021, 10, 31), QTime(1, 45));
        // The second 02:15 lies 90 minutes after 01:45, though the clock shows 30. The row at
        // 03:15 comes after 150 minutes, since the hour from 02:00 has passed twice.
        QTest::newRow("the repeated hour, twice")
            << QByteArray("Europe/Brussels")
            << twoColumns + "31/10/2021,01:45,1,1\n31/10/2021,02:15,2,2\n31/10/2021,02:45,3,3\n"
                            "31/10/2021,02:15,4,4\n31/10/2021,02:45,5,5\n31/10/2021,03:15,6,6\n"
            << brussels << QList<int>{0, 30, 60, 90, 120, 150} << QString();
        // With one pass in the file, 02:15 is taken as the first, 30 minutes on. The next row is
        // two hours later although the clock moved by one.
        QTest::newRow("the repeated hour, once, then later")
            << QByteArray("Europe/Brussels")
            << twoColumns + "31/10/2021,01:45,1,1\n31/10/2021,02:15,2,2\n31/10/2021,03:15,6,6\n"
            << brussels << QList<int>{0, 30, 150} << QString();
        QTest::newRow("back to before the repeated hour: out of order")
            << QByteArray("Europe/Brussels")
            << twoColumns + "31/10/2021,01:45,1,1\n31/10/2021,02:45,3,3\n31/10/2021,01:50,4,4\n"
            << brussels << QList<int>{0, 60}
            << "Line 5: Problem with date/time chronology (lines not in chronological order)";
        // The last hour of the day comes twice, in a zone without a summer-time flag.
        QTest::newRow("Juba, the day's last hour twice")
            << QByteArray("Africa/Juba")
            << twoColumns + "31/01/2021,22:45,1,1\n31/01/2021,23:15,2,2\n31/01/2021,23:45,3,3\n"
                            "31/01/2021,23:15,4,4\n31/01/2021,23:45,5,5\n01/02/2021,00:15,6,6\n"
            << QDateTime(QDate(2021, 1, 31), QTime(22, 45)) << QList<int>{0, 30, 60, 90, 120, 150}
            << QString();
        // Midnight goes back to 23:00, so the repeated hour still belongs to 3 April. Date and
        // time share a cell here, which tests the same rule on the other way of reading.
        QTest::newRow("Santiago, the day's last hour twice, in one column")
            << QByteArray("America/Santiago")
            << oneColumn + "03/04/2021 22:45,1,1\n03/04/2021 23:15,2,2\n03/04/2021 23:45,3,3\n"
                           "03/04/2021 23:15,4,4\n03/04/2021 23:45,5,5\n04/04/2021 00:15,6,6\n"
            << QDateTime(QDate(2021, 4, 3), QTime(22, 45)) << QList<int>{0, 30, 60, 90, 120, 150}
            << QString();
    }

    // A logger whose clock goes back writes what it repeats twice: each row
    // is kept at its own instant, in order, at the end of a day too.
    void autumnClockChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, content);
        QFETCH(QDateTime, first);
        QFETCH(QList<int>, minutesAfterFirst);
        QFETCH(QString, message);
        // Set before the fixture is made and kept to the end, so the load and the expected times
        // use the same zone.
        const LocalZone local(zone);
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", content));
        QCOMPARE(details(prompts), message.isEmpty() ? QStringList() : QStringList{message});
        // The value from the data table was made before the zone was set, so its date and time are
        // used to build it anew.
        const QDateTime firstHere(first.date(), first.time()); // read in the zone
        QCOMPARE(f.data.dateTimesAll.size(), minutesAfterFirst.size());
        // Instants are compared, not clock readings: both passes of 02:15 read the same on the
        // clock and differ by an hour here. msecsTo() counts milliseconds, hence 60000 for a
        // minute.
        for (int i = 0; i < minutesAfterFirst.size(); ++i)
            QCOMPARE(firstHere.msecsTo(f.data.dateTimesAll.at(i)), minutesAfterFirst.at(i) * 60000LL);
        QCOMPARE(f.data.symmetricDegreesAll.value(0).size(), minutesAfterFirst.size());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A sensor name with the delimiter in it is written quoted.
    void quotedSensorName()
    {
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD Pine, 4");
        // Split at the comma inside the name, the title line would gain cells and its columns
        // would no longer match the rows. HFD2 has other values, so reading the wrong pair would
        // show.
        QVERIFY(f.load("g.csv", "date time,DOY,\"HFD Pine, 4\",\"HFD Pine, 4\",HFD2,HFD2,\n"
                                "dd/MM/yyyy hh:mm:ss,DOY,0 (DegC),1 (DegC),0 (DegC),1 (DegC),\n"
                                "01/06/2020 10:00:00,153,1,2,5,6,\n01/06/2020 10:10:00,153,3,4,7,8,\n"));
        QCOMPARE(f.settings.sensorName, QString("HFD Pine, 4"));
        QCOMPARE(f.data.symmetricDegreesAll, (DataContainer::Series{{1, 3}}));
        QCOMPARE(f.data.asymmetricDegreesAll, (DataContainer::Series{{2, 4}}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The program's own export holds the rows its sensor held: rows of zeros
    // and rows of overlapping downloads come back, without a message; the
    // same rows from a logger are skipped with one.
    void programExportKeepsEveryRow_data()
    {
        // The two files differ in their first line alone, so that line decides how the same four
        // rows are treated.
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("messages");
        QTest::newRow("the program's export")
            << QByteArray("Exported from Corvane (1.5.0) on 1/6/20 at 12:00\n") << 4 << 0;
        // The row of zeros and the row at 10:05, which follows 10:20, are each skipped with a
        // message; two rows remain.
        QTest::newRow("a logger's file") << QByteArray("Logger 7\n") << 2 << 2;
    }

    void programExportKeepsEveryRow()
    {
        QFETCH(QByteArray, firstLine);
        QFETCH(int, rows);
        QFETCH(int, messages);
        ScriptedPrompts prompts;
        if (messages)
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", firstLine +
                                    "date time,DOY,HFD1,HFD1,\ndd/MM/yyyy hh:mm:ss,DOY,0 (DegC),1 (DegC),\n"
                                    "01/06/2020 10:00:00,153,1,2,\n01/06/2020 10:10:00,153,0,0,\n"
                                    "01/06/2020 10:20:00,153,3,4,\n01/06/2020 10:05:00,153,5,6,\n"));
        QCOMPARE(f.data.dateTimesAll.size(), rows);
        QCOMPARE(details(prompts).size(), messages);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void oneHrmColumn()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(1);
        // The unit is written "cm.h^-1" here and "cm/hr" in other tests; both are accepted. The
        // zero in the second row adds no message.
        QVERIFY(f.load("g.csv", "date,time,VQJ1\nd/m/yy,t,V cm.h^-1\n1/6/2020,10:00,1\n1/6/2020,10:10,0\n"));
        QCOMPARE(f.data.numPositions, 1);
        // A single velocity column is taken as the outer position, and the load goes on with a
        // warning instead of failing.
        QCOMPARE(details(prompts),
                 QStringList{"Inner sensor position is missing. It will be assumed that it was disabled."});
        VERIFY_PROMPTS_DONE(prompts);
    }

    void sensorChoice()
    {
        const QByteArray content = "date,time,HFD1,HFD1,HFD1,HFD1,HFD2,HFD2,HFD2,HFD2\n"
                                   "d/m/yyyy,t,S C,A C,S C,A C,S C,A C,S C,A C\n"
                                   "1/6/2020,10:00,1,1,1,1,2,2,2,2\n1/6/2020,10:10,1,1,1,1,2,2,2,2\n";
        ScriptedPrompts prompts;
        StoreFixture f(0);
        QStringList listed;
        // Has to be set before the load, which does not return while the dialog is open: the timer
        // fires inside the dialog's own event loop and answers it from there.
        QTimer::singleShot(0, [&listed] {
            auto* dialog = qobject_cast<SelectSensorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* combo = dialog->findChild<QComboBox*>();
            for (int i = 0; i < combo->count(); ++i)
                listed.append(combo->itemText(i));
            // The choice is made in the list and the dialog is then rejected; the sensor picked
            // still counts, as the check of the name shows.
            combo->setCurrentIndex(1);
            dialog->reject();
        });
        QVERIFY(f.load("g.csv", content));
        QCOMPARE(listed, (QStringList{"HFD1", "HFD2"}));
        QCOMPARE(f.settings.sensorName, QString("HFD2"));
        // HFD1 has 1 in its cells and HFD2 has 2, so the value tells which sensor's columns were
        // read.
        QCOMPARE(f.data.symmetricDegreesAll.at(0).at(0), 2.0);

        // A name already set is kept without asking.
        StoreFixture named(0, "HFD1");
        // No answer is prepared for this load, so a dialog opened here would be left waiting.
        QVERIFY(named.load("g.csv", content));
        QCOMPARE(named.data.symmetricDegreesAll.at(0).at(0), 1.0);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The chooser answered without a window: with two sensors and no name
    // set it is asked once with both names, and the one it picks is read.
    void sensorChoiceThroughTheChooser()
    {
        // Static variables can be used in the lambdas without a capture. They keep their values
        // between calls, so both are reset before use.
        static QStringList asked;
        static int calls;
        asked.clear();
        calls = 0;
        SelectSensorDialog::setChooser([](const QStringList& names) {
            asked = names;
            ++calls;
            // An index past the end gives an empty name instead of a crash, so a wrong list fails
            // in the checks below.
            return names.value(1);
        });
        ScriptedPrompts prompts;
        StoreFixture f(1);
        const bool loaded = f.load("g.csv", "date,time,VQJ1,VQJ1,VQJ2,VQJ2\n"
                                            "d/m/yyyy,t,V cm/hr,V cm/hr,V cm/hr,V cm/hr\n"
                                            "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,5,6,7,8\n");
        // Taken away before the first check, because a failing QVERIFY leaves the function at once
        // and the chooser would stay for the tests that follow.
        SelectSensorDialog::setChooser(nullptr);
        QVERIFY(loaded);
        QCOMPARE(calls, 1);
        QCOMPARE(asked, (QStringList{"VQJ1", "VQJ2"}));
        QCOMPARE(f.settings.sensorName, QString("VQJ2"));
        QCOMPARE(f.data.numPositions, 2);
        // The columns of VQJ2 hold 3, 4 and 7, 8; reversed, as for every HRM sensor here, position
        // 0 gets 4 and 8.
        QCOMPARE(f.data.rawVelocitiesAll, (DataContainer::Series{{4, 8}, {3, 7}}));
        QCOMPARE(f.data.dateTimesAll.last(), QDateTime(QDate(2020, 6, 1), QTime(10, 10)));
        VERIFY_PROMPTS_DONE(prompts);

        // A file of one sensor never asks.
        SelectSensorDialog::setChooser([](const QStringList& names) {
            ++calls;
            return names.value(0);
        });
        StoreFixture single(1);
        const bool singleLoaded =
            single.load("g.csv", "date,time,VQJ1\nd/m/yyyy,t,V cm/hr\n1/6/2020,10:00,1\n1/6/2020,10:10,5\n");
        SelectSensorDialog::setChooser(nullptr);
        QVERIFY(singleLoaded);
        // Still the one call from the first load: the chooser was in place for the second and was
        // not used.
        QCOMPARE(calls, 1);
        QCOMPARE(single.settings.sensorName, QString("VQJ1"));
    }

    // A sensor kind that the layout has no columns for keeps the time line
    // only, without reading (or complaining about) any value.
    void otherKindKeepsTheTimeLineOnly()
    {
        ScriptedPrompts prompts;
        StoreFixture f(SensorKind::Tdp, "HFD1");
        // The cells "x" and "y" would bring a warning if they were read as HFD values, so the
        // absence of prompts shows that they were left alone.
        QVERIFY(f.load("g.csv", "date,time,HFD1,HFD1\nd/m/yyyy,t,S C,A C\n1/6/2020,10:00,x,y\n"
                                "1/6/2020,10:10,1,2\n"));
        QCOMPARE(f.data.dateTimesAll.size(), 2);
        QVERIFY(f.data.symmetricDegreesAll.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }
};

// Defined outside the class, as a static member of this type needs. The "x" line before the titles
// shows that a header may start below the first line; changing the number of lines here shifts
// every line number in the expected messages.
const QByteArray TestLayoutGeneric::hfdHeader =
    "x\ndate,time,HFD1,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C,A C\n";

CORVANE_TEST_MAIN(TestLayoutGeneric)
#include "tst_layout_generic.moc"
