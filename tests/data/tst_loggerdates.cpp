/*
 * Loads small logger files holding far-off or unreadable dates and checks which rows a reader
 * keeps and what it reports. A load test queues its warning in ScriptedPrompts before the load,
 * then compares the details shown and the time stamps left with the good rows. RecordingProgress
 * is installed for the whole run, so that a prompt raised while a progress is open counts as a
 * fault. The tests of daily totals and daily steps load no file: they pass samples far apart
 * straight to DailyTotals::split and SeriesByPath::dailySteps.
 */
#include "BinFileWriter.h"
#include "DailyTotals.h"
#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesByPath.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cmath>

namespace
{
const QByteArray HfdHeader = "x\ndate,time,HFD1,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C,A C\n";
const QByteArray MeterHeader = "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n"
                               "#DATA_START_416\nDate,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In "
                               "(cm/hr),Battery,\n";

// The details of the first prompt, one entry a line. Empty parts are dropped, so a closing line
// break adds no entry, and a load without a prompt gives an empty list that compares equal to a
// row expecting no messages.
QStringList details(const ScriptedPrompts& prompts)
{
    return prompts.records().isEmpty() ? QStringList()
                                       : prompts.records().first().details.split("\n", Qt::SkipEmptyParts);
}
} // namespace

// Time stamps no logger writes (years before 1900 or after 2200) are refused
// by every reader as invalid dates, so that the daily totals and the time line
// stay as long as the data; and no prompt of a load shows over its progress.
class TestLoggerDates : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The file is closed, and so flushed, when the local QFile goes out of scope, before the
    // caller hands the path to a reader. A second write under the same name replaces the content.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void sapFlowLayouts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QDateTime>("last");
        // The later of the two good rows, and so the last time stamp left once the bad rows are
        // dropped.
        const QDateTime june(QDate(2020, 6, 1), QTime(10, 10));
        QTest::newRow("generic, thousands of years on")
            << 0 << HfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n1/6/99999,10:20,1,2,3,4\n"
            << QStringList{"Line 6: Invalid date"} << june;
        QTest::newRow("generic, before 1900")
            << 0 << HfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n31/12/1899,10:20,1,2,3,4\n"
            << QStringList{"Line 6: Invalid date"} << june;
        // The upper limit itself is still accepted: no message, and the row becomes the last time
        // stamp.
        QTest::newRow("generic, the last day of 2200")
            << 0 << HfdHeader + "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n31/12/2200,10:20,1,2,3,4\n"
            << QStringList() << QDateTime(QDate(2200, 12, 31), QTime(10, 20));
        const QString skipped = ": This line doesn't contain a valid date, line will be skipped";
        QTest::newRow("meter, year 1 to 9999")
            << 1
            << MeterHeader + "1/1/0001,1,10:00:00,5.1,4.2,1,\n1/6/2020,153,10:00:00,5.1,4.2,1,\n"
                             "1/6/2020,153,10:10:00,5.1,4.2,1,\n31/12/9999,365,23:00:00,5.1,4.2,1,\n"
            << QStringList{"Line 7" + skipped, "Line 10" + skipped} << june;
    }

    void sapFlowLayouts()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(QDateTime, last);
        ScriptedPrompts prompts;
        // With no warning queued, the row of 2200 also checks that an accepted date raises no
        // prompt.
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(kind, kind == 0 ? "HFD1" : QString());
        QVERIFY(f.load(kind == 0 ? "g.csv" : "m.csv", content));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts), messages);
        QCOMPARE(f.data.dateTimesAll.last(), last);
        // The row of 2200 gives two days, 1 June 2020 and 31 December 2200, not the 180 years of
        // days between them.
        QCOMPARE(f.data.datesAll.size(), last.date() == QDate(2020, 6, 1) ? 1 : 2);
    }

    void otherLoggersText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("year 99999")
            << QByteArray("Time\tT\n1/1/2020 0:00:00\t1\n1/1/2020 0:10:00\t2\n"
                          "1/1/99999 0:00:00\t3\n")
            << "Line 4: Invalid date and/or time \"1/1/99999 0:00:00\", line will be skipped";
        QTest::newRow("year 1")
            << QByteArray("Time\tT\n1/1/2020 0:00:00\t1\n1/1/2020 0:10:00\t2\n"
                          "1/1/0001 0:00:00\t3\n")
            << "Line 4: Invalid date and/or time \"1/1/0001 0:00:00\", line will be skipped";
    }

    void otherLoggersText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write("logger.txt", content));
        file.fileKind = DataFileKind::NonQelt;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts), QStringList{message});
        QCOMPARE(file.dateTimes.size(), 2);
    }

    void otherChannels()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("S1",
                      write("weather.csv", "date time,S1,S1\nd/M/yyyy h:m,a,b\n1/1/2020 0:0,1,2,\n"
                                           "1/1/2020 0:10,1,2,\n1/1/5020 0:0,1,2,\n"),
                      Sensor::CombinedDateTime);
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts),
                 QStringList{"Line 5 skipped: \"1/1/5020 0:0\" does not contain a valid date and/or time."});
        QCOMPARE(sensor.dateTimes().size(), 2);
    }

    void binBlockOfYear65535()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        BinFileWriter::Block block;
        block.records = {{20, 21, 19, 18}, {20, 21, 19, 18}};
        BinFileWriter::Block later = block;
        later.hour = 11;
        // The bad block goes between the two good ones, so the reader has to find the next block
        // after skipping it, not just stop there.
        BinFileWriter::Block far = block;
        far.year = 65535;
        StoreFixture f(2);
        QVERIFY(f.load("r.bin", BinFileWriter::block(BinFileWriter::R1_4, block) +
                                    BinFileWriter::block(BinFileWriter::R1_4, far) +
                                    BinFileWriter::block(BinFileWriter::R1_4, later)));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details, QString("1 damaged data block was skipped\n"));
        QCOMPARE(f.data.dateTimesAll, (QVector<QDateTime>{QDateTime(QDate(2020, 6, 1), QTime(10, 0)),
                                                          QDateTime(QDate(2020, 6, 1), QTime(11, 0))}));
        // Two good blocks of two records each; the records of the skipped block would make it six.
        QCOMPARE(f.data.rawTemperaturesDateTimesAll.size(), 4);
        QCOMPARE(f.data.datesAll.size(), 1);
    }

    // Import settings that skip every line: the load's warning comes after
    // its progress has ended (the scripted prompts refuse one shown over it).
    void everyLineSkippedWarnsAfterTheProgress()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write("skipped.txt", "Time\tT\nnot a date\t1\nnor this\t2\n"));
        file.fileKind = DataFileKind::NonQelt;
        QVERIFY(!file.loadNonQelt()); // no row read
        VERIFY_PROMPTS_DONE(prompts);
        // A load that fails must close its progress too.
        QCOMPARE(Progress::openCount(), 0);
    }

    void promptOverAnOpenProgressIsAFault()
    {
        ScriptedPrompts prompts;
        // The prompt raised below matches this expectation in kind and title, so the open progress
        // is the one reason left to refuse it.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        {
            ProgressScope progress("Loading data", 0, 10);
            QCOMPARE(Progress::openCount(), 1);
            Prompts::instance()->warning("Load data file", "Bad line");
        }
        QCOMPARE(prompts.unexpected().size(), 1);
        QVERIFY(prompts.unexpected().first().contains("shown over an open progress"));
        QCOMPARE(Progress::openCount(), 0);

        // A progress ended before its scope (as a reader does before its
        // messages) or by the prompts (endAll) is closed at once.
        ProgressScope first("Loading data", 0, 10), second("Calculating", 0, 1);
        // Ends the first progress alone: the count drops from two to one, and endAll closes the
        // second.
        first.finish();
        QCOMPARE(Progress::openCount(), 1);
        Progress::endAll();
        QCOMPARE(Progress::openCount(), 0);
        second->setValue(1); // harmless once ended
    }

    // A month-long gap keeps its days in the totals; the days of a longer
    // one are left out, so two samples a century apart give two days.
    void dailyTotalsFollowTheDaysWithData_data()
    {
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("lastShare");
        const QDate first(2020, 6, 1);
        // 1 June plus 32 days is 3 July, which makes 33 days with both ends counted. One day more
        // and the days between are dropped, leaving two.
        QTest::newRow("a month") << QDateTime(first.addDays(32), QTime(6, 0)) << 33 << 6.0;
        QTest::newRow("a month and a day") << QDateTime(first.addDays(33), QTime(6, 0)) << 2 << 6.0;
        QTest::newRow("a century") << QDateTime(QDate(2120, 6, 1), QTime(6, 0)) << 2 << 6.0;
    }

    void dailyTotalsFollowTheDaysWithData()
    {
        QFETCH(QDateTime, next);
        QFETCH(int, days);
        QFETCH(double, lastShare);
        const QDateTime first(QDate(2020, 6, 1), QTime(18, 0));
        // The running total grows by 1 an hour, so a day's total equals its hours covered: 18:00
        // to midnight gives 6 on the first day, midnight to 06:00 gives 6 on the last. For "a
        // month" the whole is 6 + 31 * 24 + 6 = 756.
        const double hours = first.secsTo(next) / 3600.0; // 1 per hour
        QList<QDate> dates;
        QVector<double> daily, dailyPlus;
        DailyTotals::split(TimeLineClock(), {first, next}, {double(first.secsTo(next))}, {0, hours},
                           {0, hours}, &dates, &daily, &dailyPlus);
        QCOMPARE(dates.size(), days);
        QCOMPARE(dates.first(), first.date());
        QCOMPARE(dates.last(), next.date());
        QVERIFY(qAbs(daily.first() - 6.0) < 1e-6);
        QVERIFY(qAbs(daily.last() - lastShare) < 1e-6);
    }

    // The daily steps break over days the list leaves out (a point without
    // a value, never a step on the axis) and go on at the midnight that
    // starts the next day with a total.
    void dailyStepsOverAGapInTheDays()
    {
        const QDate d1(2020, 6, 1), d9(2020, 9, 1);
        QVector<QDateTime> times{QDateTime(d1, QTime(18, 0)), QDateTime(d9, QTime(6, 0))};
        QVector<double> seconds{0, double(times[0].secsTo(times[1]))}, values;
        // Times, values and seconds are rewritten in place: two samples go in, seven points come
        // out.
        QVERIFY(SeriesByPath::dailySteps(TimeLineClock(), {d1, d9}, {6, 6}, &times, &values, &seconds));
        const QDateTime midnight2(d1.addDays(1), QTime(0, 0)), midnight9(d9, QTime(0, 0));
        const QDateTime start(d1, QTime(18, 0)), end(d9, QTime(6, 0));
        // Doubled times draw the vertical edges: 0 to 6 at the start, 6 to no value at the first
        // midnight, 6 to 0 at the end. Midnight of 1 September stands once, since the line resumes
        // there after the break.
        QCOMPARE(times, (QVector<QDateTime>{start, start, midnight2, midnight2, midnight9, end, end}));
        QCOMPARE(values.size(), 7);
        QVERIFY(std::isnan(values[3]));
        // NaN is not equal even to itself, so it is checked on its own and replaced before the
        // whole vector is compared.
        values[3] = -1;
        QCOMPARE(values, (QVector<double>{0, 6, 6, -1, 6, 6, 0}));
        // Seconds count from the first sample, also for inserted points: 18:00 to midnight is 6
        // hours.
        QCOMPARE(seconds[2], 6 * 3600.0);
    }
};

CORVANE_TEST_MAIN(TestLoggerDates)
#include "tst_loggerdates.moc"
