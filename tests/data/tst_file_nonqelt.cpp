/*
 * Loads small text files through File::loadNonQelt and File::nonQeltLoadPreview and compares the
 * time stamps, column titles, values and messages that come out. A test writes its text into a
 * shared temporary directory, changes file.nonQeltSettings where the defaults don't fit, and then
 * loads, since the load works from the settings as they stand at that moment. A prompt a test
 * expects is queued in ScriptedPrompts before the load that raises it, and its recorded text is
 * compared afterwards. The load's return value tells whether the file is kept: it can be true with
 * a warning shown, when just some rows or cells were unusable.
 */
#include "File.h"
#include "NonQeltTextReader.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cmath>

namespace
{
// A QDateTime made without a time zone is on the local clock. Several expected results hold just
// where that clock runs on Europe/Brussels, the zone that the expected text of a refused
// abbreviation names.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

// Other loggers' text files read with their import settings.
class TestFileNonQelt : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Returns the path after the local QFile has gone out of scope, which flushes and closes it,
    // so the text is on disk before a File reads it. Calls with the default name overwrite one
    // another. Latin-1 can't hold characters such as U+202F; the test that needs them writes its
    // own file in UTF-8.
    QString write(const QString& text, const QString& name = "logger.txt")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toLatin1());
        return path;
    }

    // Another logger's file with a comma between its cells and the date and
    // time in its first cell, read as the program reads it.
    static void readDateAndTime(File* file, const QString& dateFormat, const QString& timeFormat)
    {
        FileNonQeltSettings& s = file->nonQeltSettings;
        // Tab is the delimiter a File starts with, so it is turned off here; left on, a tab in
        // front of a stamp would split the cell.
        s.delimiterTab = false;
        s.delimiterComma = true;
        // Columns count from 1. The same number for date and time means that they share one cell,
        // and the two formats are then applied to it one after the other.
        s.dateTimeDateColumn = 1;
        s.dateTimeTimeColumn = 1;
        s.dateTimeDateFormat = dateFormat;
        s.dateTimeTimeFormat = timeFormat;
    }

private slots:
    // Qt Test calls a slot of this name once, ahead of the other tests, so the loads below run
    // with this progress already installed.
    void initTestCase() { RecordingProgress::install(); }

    // Quotes around a cell are taken off; an apostrophe inside one is the
    // text's own, where a format's '' or 'o''clock' reads it.
    void quotesAroundCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QDateTime>("stamp");
        // In a date format a doubled apostrophe stands for one apostrophe in the text, so ''yy
        // reads '21, and the two digits become 2021.
        QTest::newRow("year after an apostrophe") << "Time,A\n07 Mar '21 13:04,12.5\n"
                                                  << "dd MMM ''yy"
                                                  << "HH:mm" << at(2021, 3, 7, 13, 4);
        // Inside quoted format text a doubled apostrophe is again one apostrophe. The time format
        // reads no minutes, so they come out as 0.
        QTest::newRow("o'clock") << "Time,A\n07/03/2021 13 o'clock,12.5\n"
                                 << "dd/MM/yyyy"
                                 << "HH 'o''clock'" << at(2021, 3, 7, 13, 0);
        QTest::newRow("quoted cells") << "\"Time\",\"A\"\n\"07/03/2021 13:04\",\"12.5\"\n"
                                      << "dd/MM/yyyy"
                                      << "HH:mm" << at(2021, 3, 7, 13, 4);
        // The blank between the comma and '12.5' does not keep the apostrophe from opening a
        // quoted cell.
        QTest::newRow("cells in single quotes") << "'Time','A'\n'07/03/2021 13:04', '12.5'\n"
                                                << "dd/MM/yyyy"
                                                << "HH:mm" << at(2021, 3, 7, 13, 4);
        // The double quotes around the cell are taken off first; the apostrophe inside is left for
        // ''yy to read.
        QTest::newRow("quoted cell holding an apostrophe")
            << "\"Time\",\"A\"\n\"07 Mar '21 13:04\",\"12.5\"\n"
            << "dd MMM ''yy"
            << "HH:mm" << at(2021, 3, 7, 13, 4);
        // An apostrophe that opens a cell and is never closed is the text's.
        QTest::newRow("apostrophe never closed") << "Time,A\n'21-03-07 13:04,12.5\n"
                                                 << "''yy-MM-dd"
                                                 << "HH:mm" << at(2021, 3, 7, 13, 4);
    }

    void quotesAroundCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QDateTime, stamp);
        ScriptedPrompts prompts;
        File file(write(text));
        readDateAndTime(&file, dateFormat, timeFormat);
        // No prompt is queued, so the load has to succeed without showing one.
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.dateTimes, QVector<QDateTime>{stamp});
        // The column that gives the time stamps is not among the values: of the titles Time and A
        // just A is left, with one column of numbers.
        QCOMPARE(file.columnTitles, QStringList{"A"});
        QCOMPARE(file.columns, QVector<QVector<double>>{{12.5}});
    }

    // Blanks around a cell are none of its text, inside its quotes too, in
    // every layout that reads a date or a time from a cell.
    void blanksAroundCells_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("timeColumn"); // of a date and time read apart; 1 where read together
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stamps");
        // The four stamps have blanks behind, in front, inside the quotes and, in the last, a tab
        // in front. With the comma as delimiter that tab is a blank like the others.
        const QString oneColumn =
            "Time,A\n07.03.2021 13:05  ,2\n 07.03.2021 13:06,3\n\"07.03.2021 13:07 \",4\n"
            "\t07.03.2021 13:08,5\n";
        QTest::newRow("date and time in one column")
            << int(NonQeltTimeFormat::DatesAndTimes) << 1 << oneColumn
            << "07.03. 13:05|07.03. 13:06|07.03. 13:07|07.03. 13:08";
        // Here the time column is 2, so the two formats read separate cells, and the blanks go
        // from both.
        QTest::newRow("date and time apart")
            << int(NonQeltTimeFormat::DatesAndTimes) << 2
            << "Date,Time,A\n 07.03.2021 , 13:05 ,2\n\"07.03.2021 \",\" 13:06\",3\n"
            << "07.03. 13:05|07.03. 13:06";
        // This layout has no time in the file; the rows get the 06:30 set as dateOnlyTime in the
        // test.
        QTest::newRow("dates only") << int(NonQeltTimeFormat::DatesOnly) << 1
                                    << "Date,A\n 07.03.2021,2\n08.03.2021 ,3\n\" 09.03.2021\",4\n"
                                    << "07.03. 06:30|08.03. 06:30|09.03. 06:30";
        // The day comes from timeOnlyDate, 7 March 2021, and the file gives just the time of day.
        QTest::newRow("times only") << int(NonQeltTimeFormat::TimesOnly) << 1
                                    << "Time,A\n 13:05,2\n13:06 ,3\n\" 13:07 \",4\n"
                                    << "07.03. 13:05|07.03. 13:06|07.03. 13:07";
    }

    void blanksAroundCells()
    {
        QFETCH(int, layout);
        QFETCH(int, timeColumn);
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        File file(write(text));
        readDateAndTime(&file, "dd.MM.yyyy", "HH:mm");
        FileNonQeltSettings& s = file.nonQeltSettings;
        // The layout picks which of the settings below count. They are filled in for the three
        // layouts alike, so one test body serves the whole table.
        s.timeFormat = layout;
        s.dateTimeTimeColumn = timeColumn;
        s.dateOnlyDateColumn = 1;
        s.dateOnlyDateFormat = "dd.MM.yyyy";
        s.dateOnlyTime = QTime(6, 30);
        s.timeOnlyTimeColumn = 1;
        s.timeOnlyTimeFormat = "HH:mm";
        s.timeOnlyDate = QDate(2021, 3, 7);
        // On failure the prompts that were shown without being expected are printed, since they
        // say why the load refused the file.
        QVERIFY2(file.loadNonQelt(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QStringList stamps;
        // The stamps are compared as one string, so a failure shows the whole list at once.
        // qAsConst keeps the loop from detaching the shared vector.
        for (const QDateTime& stamp : qAsConst(file.dateTimes))
            stamps << stamp.toString("dd.MM. HH:mm");
        QTEST(stamps.join('|'), "stamps");
    }

    // A quoted cell is one cell, whatever delimiters it holds, as
    // spreadsheets write CSV: a quoted date and time, a decimal comma, a
    // doubled quote in a title; a row with more cells than the titles is
    // refused, naming its line.
    void quotedCellIsOneCell()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write("\"Date,Time\",\"A, \"\"B\"\"\",C\n\"07/03/2021,13:04\",\"12,5\",1\n"
                        "\"07/03/2021,13:05\",13,5,2\n \"07/03/2021,13:06\" , \"14,5\" ,3\n"));
        // The comma between date and time is now part of the cell, so the date format has to read
        // it as quoted text.
        readDateAndTime(&file, "dd/MM/yyyy','", "HH:mm");
        // With the decimal comma set, the quoted "12,5" is 12.5; without its quotes the same comma
        // would separate two cells.
        file.nonQeltSettings.separatorPoint = false;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 QString("Line 3: 4 cell(s) on this line, the header on line 1 has 3, line will be skipped\n"));
        QCOMPARE(file.dateTimes, (QVector<QDateTime>{at(2021, 3, 7, 13, 4), at(2021, 3, 7, 13, 6)}));
        QCOMPARE(file.columnTitles, (QStringList{"A, \"B\"", "C"}));
        QCOMPARE(file.columns, (QVector<QVector<double>>{{12.5, 14.5}, {1, 3}}));
    }

    // In one cell the date and the time follow each other with blanks
    // between them or none (ISO 8601 stamps among them); an empty time
    // format leaves the whole stamp to the date format. A stamp with a zone
    // is at its instant, one without on the local clock.
    void dateAndTimeWithoutBlanks_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QVector<QDateTime>>("read");
        const QVector<QDateTime> local{at(2021, 3, 7, 10, 0), at(2021, 3, 7, 10, 10)};
        // The same clock readings as above but in UTC, which makes them other instants than the
        // local ones wherever the local clock differs from UTC.
        const QVector<QDateTime> utc{QDateTime(QDate(2021, 3, 7), QTime(10, 0), Qt::UTC),
                                     QDateTime(QDate(2021, 3, 7), QTime(10, 10), Qt::UTC)};
        const QStringList iso{"2021-03-07T10:00:00", "2021-03-07T10:10:00"};
        // The second stamp has another offset than the first: 11:10 at +01:00 is 10:10 UTC, ten
        // minutes after 10:00Z, and not an hour and ten minutes.
        const QStringList zoned{"2021-03-07T10:00:00Z", "2021-03-07T11:10:00+01:00"};
        QTest::newRow("T with the date") << "yyyy-MM-dd'T'"
                                         << "HH:mm:ss" << iso << local;
        QTest::newRow("T with the time") << "yyyy-MM-dd"
                                         << "'T'HH:mm:ss" << iso << local;
        // One blank in the first stamp and two in the second are read by the same formats, though
        // neither format has a blank in it.
        QTest::newRow("a blank after the T")
            << "yyyy-MM-dd'T'"
            << "HH:mm:ss" << QStringList{"2021-03-07T 10:00:00", "2021-03-07T  10:10:00"} << local;
        QTest::newRow("the whole stamp in the date format") << "yyyy-MM-dd'T'HH:mm:ss"
                                                            << "" << iso << local;
        // A time format of blanks counts as empty, so the date format reads the whole stamp.
        QTest::newRow("a blank time format") << "yyyy-MM-dd'T'HH:mm:ss"
                                             << "  " << iso << local;
        // The hour is read together with its PM although both stand in the date format: 10:00 PM
        // is 22:00.
        QTest::newRow("a 12-hour stamp in the date format")
            << "M/d/yyyy h:mm AP"
            << "" << QStringList{"3/7/2021 10:00 PM", "3/7/2021 10:10 PM"}
            << QVector<QDateTime>{at(2021, 3, 7, 22, 0), at(2021, 3, 7, 22, 10)};
        QTest::newRow("zones, the whole stamp in the date format") << "yyyy-MM-dd'T'HH:mm:sst"
                                                                   << "" << zoned << utc;
        QTest::newRow("zones, T with the date") << "yyyy-MM-dd'T'"
                                                << "HH:mm:sst" << zoned << utc;
        // Nothing separates the two parts, so the widths of the formats divide the digits:
        // yyyyMMdd takes 20210307 and HHmmss takes 100000.
        QTest::newRow("digits only") << "yyyyMMdd"
                                     << "HHmmss" << QStringList{"20210307100000", "20210307101000"} << local;
        // One file may mix both forms: the first stamp has a blank before the time and the second
        // has none.
        QTest::newRow("a blank between")
            << "yyyy-MM-dd"
            << "HH:mm:ss" << QStringList{"2021-03-07 10:00:00", "2021-03-0710:10:00"} << local;
    }

    void dateAndTimeWithoutBlanks()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QStringList, stamps);
        ScriptedPrompts prompts;
        // The rows of this table need two stamps, as both are taken by index; the values 1 and 2
        // show that neither line was skipped.
        File file(write("Time,A\n" + stamps[0] + ",1\n" + stamps[1] + ",2\n"));
        readDateAndTime(&file, dateFormat, timeFormat);
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        // QDateTime compares instants, so a stamp with a zone matches its UTC value whichever time
        // zone it is kept in.
        QTEST(file.dateTimes, "read");
        QCOMPARE(file.columns, (QVector<QVector<double>>{{1, 2}}));
    }

    // A join of a date and a time beside a blank a format quotes is that
    // blank, and blanks on both sides of it are one.
    void joinBesideAFormatsBlank_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("stamp");
        // Both formats ask for a blank at the join but the stamp has one, after the comma. It has
        // to serve for both, or the time format would find none left.
        QTest::newRow("a comma and a blank, then a blank") << "dd.MM.yyyy', '"
                                                           << "' 'HH:mm"
                                                           << "07.03.2021, 10:00";
        QTest::newRow("a blank on both sides") << "yyyy-MM-dd' '"
                                               << "' 'HH:mm"
                                               << "2021-03-07 10:00";
        // The one blank belongs to the time format, so it must not be dropped as mere space
        // between date and time before that format is tried.
        QTest::newRow("a blank before the time") << "yyyy-MM-dd"
                                                 << "' 'HH:mm"
                                                 << "2021-03-07 10:00";
        // The date format reads one of the two blanks, and the other is passed over as space
        // between date and time.
        QTest::newRow("a blank after the date") << "yyyy-MM-dd' '"
                                                << "HH:mm"
                                                << "2021-03-07  10:00";
    }

    void joinBesideAFormatsBlank()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, stamp);
        ScriptedPrompts prompts;
        // The default delimiter, a tab, is kept here, so the comma in the first row's stamp stays
        // inside the cell.
        File file(write("Time\tA\n" + stamp + "\t1\n"));
        file.nonQeltSettings.dateTimeDateFormat = dateFormat;
        file.nonQeltSettings.dateTimeTimeFormat = timeFormat;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.dateTimes, QVector<QDateTime>{at(2021, 3, 7, 10, 0)});
    }

    // Rows refused for one reason: the warning says it of the file as the
    // lines do, and the file, which reads no row, is not kept where the
    // user adds it. A whole stamp in a date format that reads no time of
    // day would put every row of a day on one instant.
    void everyRowRefused_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QString>("refusal"); // each line's
        QTest::addColumn<QString>("summary");
        const QString wholeStamp =
            "the time format \"\" is no format a date or time is read in: it is empty, "
            "and the date format \"yyyy-MM-dd\" reads no time of day";
        // Two of the three stamps are equal: read as dates alone they would be one instant, which
        // is what the refusal prevents.
        QTest::newRow("a whole stamp without a time of day")
            << "yyyy-MM-dd" << QStringList{"2021-03-07", "2021-03-07", "2021-03-08"} << wholeStamp
            << wholeStamp;
        // The text names the computer's own time zone, so this row passes just where that is
        // Europe/Brussels.
        const QString abbreviation =
            "\"JST\" is not an abbreviation this computer's time zone (Europe/Brussels) uses: a stamp with "
            "a zone's abbreviation is read only on a computer in that zone, one with an offset (such as "
            "+02:00) on every computer";
        QTest::newRow("another zone's abbreviation")
            << "yyyy-MM-dd HH:mm t" << QStringList{"2021-03-07 10:00 JST", "2021-03-07 10:10 JST"}
            << abbreviation << abbreviation;
        // A single z takes up to three digits of a fraction: from .1234Z it takes 123, which
        // leaves 4Z for the t that reads the zone. The message therefore quotes "4Z" and not the
        // whole stamp.
        const QString fraction = "\"4Z\" names no time zone: \"Z\" does, and the digits \"4\" before it are "
                                 "more than the format reads there (a fraction of a second is read to three "
                                 "digits, as many as its \"z\" or \"zzz\" reads)";
        QTest::newRow("a fraction of four digits")
            << "yyyy-MM-dd'T'HH:mm:ss.zt" << QStringList{"2021-03-07T09:30:00.1234Z"} << fraction << fraction;
    }

    void everyRowRefused()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QStringList, stamps);
        QFETCH(QString, refusal);
        QFETCH(QString, summary);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        // The join puts the value 1 behind the stamps that have another after them, and the last
        // one gets its own, so the lines have two cells like the header.
        File file(write("Time\tA\n" + stamps.join("\t1\n") + "\t1\n"));
        file.nonQeltSettings.dateTimeDateFormat = dateFormat;
        // An empty time format hands the whole cell to the date format, which is the case these
        // rows are about.
        file.nonQeltSettings.dateTimeTimeFormat.clear();
        QVERIFY(!file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QString details;
        for (int line = 2; line < stamps.size() + 2; ++line)
            details += QString("Line %1: %2, line will be skipped\n").arg(line).arg(refusal);
        QCOMPARE(prompts.records().first().details, details);
        // When the lines fail for one shared reason, that reason stands in the main text too, so a
        // user sees it without opening the details.
        QCOMPARE(prompts.records().first().text, "Problem loading data file\n" + file.fileName +
                                                     "\nNo data line could be read: " + summary +
                                                     "\n(see details for more information).");
        QVERIFY(file.dateTimes.isEmpty());
    }

    // A file read with a format that fits none of its rows: the warning
    // lists the first lines and says how many more there were.
    void manyRefusedRowsAreCounted()
    {
        QString text = "Time\tA\n";
        for (int i = 0; i < 250; ++i)
            text += "2021-03-07 13:04\t1\n";
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write(text));
        QVERIFY(!file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QString details;
        for (int line = 2; line <= 101; ++line)
            details +=
                QString("Line %1: Invalid date and/or time \"2021-03-07 13:04\", line will be skipped\n")
                    .arg(line);
        details += "150 more lines with a problem are not listed.\n";
        QCOMPARE(prompts.records().first().details, details);
        QVERIFY(file.dateTimes.isEmpty());
    }

    // Loads with the settings a new File has: tab as delimiter, decimal point, titles on the first
    // line and the stamp in the first column. Tests that change a few settings rely on these for
    // the rest.
    void defaultSettings()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write("Time\tTemp\tTemp\t\tTemp\n1/1/2020 0:00:00\t1.5\tnan\t\t3\n1/1/2020 "
                        "0:10:00\t2,5\tNaN\tabc\t4\n"));
        file.fileKind = DataFileKind::NonQelt;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        // An empty cell and "nan" in either spelling are missing values without a message; "2,5"
        // and "abc" are missing too but get a line each. The column in the message counts the
        // file's columns, the time column included.
        QCOMPARE(prompts.records().first().details,
                 QString("Line 3: No number in column 2: \"2,5\", read as a missing value\n"
                         "Line 3: No number in column 4: \"abc\", read as a missing value\n"));
        // A repeated title gets a number, Temp2 and then Temp3, so titles stay distinct. The empty
        // one is named after its place in the file, column 4, although it is the third column of
        // values.
        QCOMPARE(file.columnTitles, (QStringList{"Temp", "Temp2", "Column4", "Temp3"}));
        QCOMPARE(file.dateTimes, (QVector<QDateTime>{at(2020, 1, 1, 0, 0), at(2020, 1, 1, 0, 10)}));
        // Seconds count from the first stamp, so a row ten minutes later is at 600.
        QCOMPARE(file.secondsTimeLine, (QVector<double>{0, 600}));
        QCOMPARE(file.columns.size(), 4);
        // "nan", an empty cell, a word and "2,5" (no number with a decimal
        // point) are missing.
        QCOMPARE(file.columns[0][0], 1.5);
        // NaN is not equal to itself, so a missing value is tested with isnan and not by comparing
        // it with another NaN.
        QVERIFY(std::isnan(file.columns[0][1]));
        QVERIFY(std::isnan(file.columns[1][0]) && std::isnan(file.columns[1][1]));
        QVERIFY(std::isnan(file.columns[2][0]) && std::isnan(file.columns[2][1]));
        QCOMPARE(file.columns[3], (QVector<double>{3, 4}));
        QCOMPARE(file.beginDateTime(), at(2020, 1, 1, 0, 0));
        QCOMPARE(file.endDateTime(), at(2020, 1, 1, 0, 10));
    }

    // A cell that holds no number (text, a number with blanks or group
    // separators inside, a number followed by text) is missing as "nan" is,
    // never 0, and the load's message names its line and column: no group
    // separator is guessed.
    void cellWithoutNumber_data()
    {
        QTest::addColumn<bool>("decimalPoint");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << true << "abc"
                              << "abc";
        // Reading the leading 12 and dropping the rest would give a wrong value that nobody
        // notices, so the whole cell is missing.
        QTest::newRow("number and text") << true << "12abc"
                                         << "12abc";
        QTest::newRow("blank between groups") << true << "1 234.5"
                                              << "1 234.5";
        QTest::newRow("blank between groups, decimal comma") << false << "1 234,5"
                                                             << "1 234,5";
        // A special blank looks like a plain one on screen, so the message writes its code point;
        // a plain blank is shown as it is.
        QTest::newRow("narrow no-break space between groups")
            << false << "1" + QString(QChar(0x202F)) + "234,5"
            << "1<U+202F>234,5";
        QTest::newRow("no-break space between groups") << false << "1" + QString(QChar(0x00A0)) + "234,5"
                                                       << "1<U+00A0>234,5";
    }

    void cellWithoutNumber()
    {
        QFETCH(bool, decimalPoint);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        // Writes its own file instead of calling write, because the narrow no-break space has no
        // place in Latin-1 and would be lost there. The load has to read UTF-8 for the message to
        // name the right character.
        const QString path = dir.filePath("numbers.txt");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The sound rows around the bad cell use the decimal sign under test, so their 1.5 and 2.5
        // prove that the setting itself works.
        const QString decimal = decimalPoint ? "." : ",";
        text.write(QString("Time\tA\tB\n2021-03-07 10:00\t1" + decimal + "5\t7\n2021-03-07 10:10\t" + cell +
                           "\t8\n2021-03-07 10:20\t2" + decimal + "5\t9\n")
                       .toUtf8());
        text.close();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        FileNonQeltSettings& s = file.nonQeltSettings;
        s.delimiterTab = true;
        s.delimiterComma = false;
        s.separatorPoint = decimalPoint;
        s.dateTimeDateColumn = 1;
        s.dateTimeTimeColumn = 1;
        s.dateTimeDateFormat = "yyyy-MM-dd";
        s.dateTimeTimeFormat = "HH:mm";
        // A bad cell doesn't cost the row: the load succeeds, the three stamps stay, and the 8
        // beside the bad cell is kept.
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.dateTimes.size(), 3);
        QCOMPARE(file.columns.size(), 2);
        QCOMPARE(file.columns[0][0], 1.5);
        QVERIFY2(std::isnan(file.columns[0][1]), qPrintable(QString::number(file.columns[0][1])));
        QCOMPARE(file.columns[0][2], 2.5);
        QCOMPARE(file.columns[1], (QVector<double>{7, 8, 9}));
        QCOMPARE(prompts.records().first().details,
                 "Line 3: No number in column 2: \"" + shown + "\", read as a missing value\n");
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("text");
        // The number is the timeFormat setting: in these rows 0 reads a date and a time, 1 a date,
        // 2 a time and 3 a decimal time.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("stamps");
        QTest::addColumn<QString>("firstColumn");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QDate>("timesOnDate");
        const QDate march4(2021, 3, 4);
        // Settings per row: semicolon delimiter, decimal comma, titles on row 2, 3 header rows.
        QTest::newRow("date and time columns, last in the file")
            << "x\nA;B;date;time\ny\n1.234,5;1;01/02/2021;13:45\n"
            << 0 << "A|B"
            << "2021-02-01 13:45:00"
            << "1234.5"
            << "dd/MM/yyyy" << march4;
        QTest::newRow("dates only") << "x\nA;date\ny\n2;01/02/2021\n"
                                    << 1 << "A"
                                    << "2021-02-01 06:30:00"
                                    << "2"
                                    << "dd/MM/yyyy" << march4;
        QTest::newRow("times only") << "x\ntime;A\ny\n13:45;2\n"
                                    << 2 << "A"
                                    << "2021-03-04 13:45:00"
                                    << "2"
                                    << "dd/MM/yyyy" << march4;
        // With hours as the unit and a decimal comma, 1,5 is an hour and a half after the start
        // set in the test, 1 January 2020 at 0:00, hence 01:30.
        QTest::newRow("decimal hours") << "x\nt;A\ny\n1,5;7\n"
                                       << 3 << "A"
                                       << "2020-01-01 01:30:00"
                                       << "7"
                                       << "dd/MM/yyyy" << march4;
        // Two-digit years are of 1950 to 2049, as everywhere in the program.
        QTest::newRow("date and time, two-digit year") << "x\nA;B;date;time\ny\n1;1;01/02/21;13:45\n"
                                                       << 0 << "A|B"
                                                       << "2021-02-01 13:45:00"
                                                       << "1"
                                                       << "dd/MM/yy" << march4;
        // The low end of the two-digit range: 50 is 1950, while the row with 49 further down gives
        // 2049.
        QTest::newRow("dates only, two-digit year") << "x\nA;date\ny\n2;31/12/50\n"
                                                    << 1 << "A"
                                                    << "1950-12-31 06:30:00"
                                                    << "2"
                                                    << "d/M/yy" << march4;
        // A year written in four digits is that year, in the first half of a
        // century too.
        QTest::newRow("date and time, four-digit year 1916") << "x\nA;B;date;time\ny\n1;1;01/02/1916;13:45\n"
                                                             << 0 << "A|B"
                                                             << "1916-02-01 13:45:00"
                                                             << "1"
                                                             << "dd/MM/yyyy" << march4;
        QTest::newRow("date and time, month name, year 1949")
            << "x\nA;B;date;time\ny\n1;1;31 Dec 1949;13:45\n"
            << 0 << "A|B"
            << "1949-12-31 13:45:00"
            << "1"
            << "dd MMM yyyy" << march4;
        QTest::newRow("dates only, four-digit year 1900") << "x\nA;date\ny\n2;1/1/1900\n"
                                                          << 1 << "A"
                                                          << "1900-01-01 06:30:00"
                                                          << "2"
                                                          << "d/M/yyyy" << march4;
        // Written with two digits 16 is 2016; the row above with 1916 in full keeps its century,
        // so the digits in the file and format decide.
        QTest::newRow("date and time, two-digit year 16") << "x\nA;B;date;time\ny\n1;1;01/02/16;13:45\n"
                                                          << 0 << "A|B"
                                                          << "2016-02-01 13:45:00"
                                                          << "1"
                                                          << "dd/MM/yy" << march4;
        QTest::newRow("date and time, month name, two-digit year 49")
            << "x\nA;B;date;time\ny\n1;1;31 Dec 49;13:45\n"
            << 0 << "A|B"
            << "2049-12-31 13:45:00"
            << "1"
            << "dd MMM yy" << march4;
        // A logger clock that was not put forward reads 02:30 on the day the
        // clocks skip that hour: kept at the offset before the change.
        QTest::newRow("date and time in the skipped hour") << "x\nA;B;date;time\ny\n1;1;28/03/2021;02:30\n"
                                                           << 0 << "A|B"
                                                           << "2021-03-28 03:30:00"
                                                           << "1"
                                                           << "dd/MM/yyyy" << march4;
        // 02:30 at the offset before the change, one hour ahead of UTC, is 01:30 UTC, which the
        // clock put forward shows as 03:30. The day comes from the date set for the times, not
        // from the file.
        QTest::newRow("times only in the skipped hour") << "x\ntime;A\ny\n02:30;2\n"
                                                        << 2 << "A"
                                                        << "2021-03-28 03:30:00"
                                                        << "2"
                                                        << "dd/MM/yyyy" << QDate(2021, 3, 28);
    }

    void layouts()
    {
        QFETCH(QString, text);
        QFETCH(int, layout);
        ScriptedPrompts prompts;
        File file(write(text));
        FileNonQeltSettings& s = file.nonQeltSettings;
        s.delimiterTab = false;
        s.delimiterSemicolon = true;
        s.separatorPoint = false;
        // The titles stand inside the header: row 2 names the columns, row 3 is passed over
        // although it follows them, and data begins on row 4.
        s.columnTitlesOnRow = 2;
        s.numHeaderRows = 3;
        s.timeFormat = layout;
        // The column numbers of the four layouts are set together and fit the texts above, such as
        // date and time in columns 3 and 4. The layout decides which of them the load takes.
        s.dateTimeDateColumn = 3;
        s.dateTimeTimeColumn = 4;
        QFETCH(QString, dateFormat);
        // Blanks around the date format must not count as part of it, since the cells in these
        // rows have none there.
        s.dateTimeDateFormat = " " + dateFormat + " ";
        s.dateTimeTimeFormat = "HH:mm";
        s.dateOnlyDateColumn = 2;
        s.dateOnlyDateFormat = dateFormat;
        s.dateOnlyTime = QTime(6, 30);
        s.timeOnlyTimeColumn = 1;
        s.timeOnlyTimeFormat = "HH:mm";
        QFETCH(QDate, timesOnDate);
        s.timeOnlyDate = timesOnDate;
        s.decimalTimeColumn = 1;
        s.decimalTimeTimeUnit = TimeUnit::Hours;
        s.decimalTimeDateTime = at(2020, 1, 1, 0, 0);
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QTEST(file.columnTitles.join('|'), "titles");
        QCOMPARE(file.dateTimes.size(), 1);
        QTEST(file.dateTimes.first().toString("yyyy-MM-dd HH:mm:ss"), "stamps");
        // QString::number gives six significant digits by default, enough for 1234.5, the value
        // that "1.234,5" has to become.
        QTEST(QString::number(file.columns.first().first()), "firstColumn");
    }

    void skippedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("summary");
        const QString some = "Some data lines could not be processed";
        const QString formats = "No data line could be read: the date and time formats may not fit the file";
        const QString decimal = "No data line could be read: the decimal time column may not fit the file";
        QTest::newRow("columns") << "T\tA\n1/1/2020 0:0:0\t1\n1/1/2020 0:1:0\t1\t2\n1/1/2020 0:2:0\n"
                                 << 0
                                 << "Line 3: 3 cell(s) on this line, the header on line 1 has 2, line will be "
                                    "skipped\n"
                                    "Line 4: 1 cell(s) on this line, the header on line 1 has 2, line will be "
                                    "skipped\n"
                                 << some;
        QTest::newRow("date and time")
            << "T\tA\nx\t1\n1/1/2020 0:0:0\t2\n"
            << 0 << "Line 2: Invalid date and/or time \"x\", line will be skipped\n"
            << some;
        // There is no line to blame, so the details speak of the file and the summary has a reason
        // of its own, not the one about formats.
        QTest::newRow("empty file") << "" << 0 << "The file holds no line of data.\n"
                                    << "No data line could be read: the file holds no line of data";
        QTest::newRow("decimal time")
            << "T\tA\nq\t1\n"
            << 3
            << "Line 2: Could not convert the decimal time to a number, line will be "
               "skipped\n"
            << decimal;
        // nan and -inf can pass as floating-point values and 1e300 is even finite, but none of
        // them leads to a usable time stamp, so they are refused like text.
        QTest::newRow("decimal time that is no finite number")
            << "T\tA\nnan\t1\n-inf\t2\n1e300\t3\n"
            << 3
            << "Line 2: Could not convert the decimal time to a number, line will be skipped\n"
               "Line 3: Could not convert the decimal time to a number, line will be skipped\n"
               "Line 4: Could not convert the decimal time to a number, line will be skipped\n"
            << decimal;
        // The time itself is readable, but the test sets no timeOnlyDate for it to fall on, so the
        // row has no stamp.
        QTest::newRow("times without a date")
            << "T\tA\n0:1:0\t1\n"
            << 2 << "Line 2: Invalid date and/or time \"0:1:0\", line will be skipped\n"
            << formats;
    }

    void skippedLines()
    {
        QFETCH(QString, text);
        QFETCH(int, layout);
        QFETCH(QString, summary);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write(text));
        file.nonQeltSettings.timeFormat = layout;
        // An empty file has no line to take titles from, so the titles are turned off for that
        // row.
        file.nonQeltSettings.columnTitlesFromFile = !text.isEmpty();
        file.nonQeltSettings.decimalTimeDateTime = at(2020, 1, 1, 0, 0);
        // A file that reads no row is not kept where the user adds it.
        QCOMPARE(file.loadNonQelt(), summary.startsWith("Some data lines"));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text, "Problem loading data file\n" + file.fileName + '\n' +
                                                     summary + "\n(see details for more information).");
        QTEST(prompts.records().first().details, "details");
        // However many lines were skipped, the columns stay as long as the list of stamps and
        // there is a title for each of them; code that pairs them by index depends on this.
        for (const QVector<double>& column : file.columns)
            QCOMPARE(column.size(), file.dateTimes.size());
        QCOMPARE(file.columnTitles.size(), file.columns.size());
    }

    void dateTimeColumnsBeyondTheLine()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(write("T\tA\n1/1/2020\t1\n"));
        // The line has two cells, so column 3 doesn't exist; the load has to refuse the line and
        // not read past its end.
        file.nonQeltSettings.dateTimeTimeColumn = 3;
        file.nonQeltSettings.dateTimeDateFormat = "d/M/yyyy";
        QVERIFY(!file.loadNonQelt());
        QCOMPARE(
            prompts.records().first().details,
            QString("Line 2: Not enough columns to extract the date and the time, line will be skipped\n"));
        // A column number below 1 (from a damaged project) is a column no line has.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        // The same File is loaded a second time with another layout, so the new message is the
        // last record and not the first.
        file.nonQeltSettings.timeFormat = NonQeltTimeFormat::DatesOnly;
        file.nonQeltSettings.dateOnlyDateColumn = 0;
        QVERIFY(!file.loadNonQelt());
        QCOMPARE(prompts.records().last().details,
                 QString("Line 2: Not enough columns to extract the date, line will be skipped\n"));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Without titles in the file the first line is data already. The generated names count the
    // value columns, so the file's second column is Column1.
    void generatedTitlesCountValueColumns()
    {
        ScriptedPrompts prompts;
        File file(write("1/1/2020 0:0:0\t1\t2\n1/1/2020 0:1:0\t3\t4\n"));
        file.nonQeltSettings.columnTitlesFromFile = false;
        QVERIFY(file.loadNonQelt());
        QCOMPARE(file.columnTitles, (QStringList{"Column1", "Column2"}));
        QCOMPARE(file.columns[1], (QVector<double>{2, 4}));
    }

    void otherDelimiterIsTakenLiterally()
    {
        ScriptedPrompts prompts;
        File file(write("T]A^B\n1/1/2020 0:0:0]1^2\n"));
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterOther = true;
        // Both characters are delimiters on their own: "T]A^B" splits into T, A and B. Both also
        // have a meaning in a regular expression, which they must not have here.
        file.nonQeltSettings.delimiterOtherString = "]^";
        QVERIFY(file.loadNonQelt());
        QCOMPARE(file.columnTitles, (QStringList{"A", "B"}));
        // No delimiter at all: a line is one cell.
        file.nonQeltSettings.delimiterOther = false;
        // The preview splits by the settings as they now are; with the last delimiter turned off
        // the title line comes back whole.
        QCOMPARE(file.nonQeltLoadPreview().first(), QStringList{"T]A^B"});
    }

    // The text is the same kind that loads elsewhere, but the name ends in .csv. The load reports
    // success without a prompt, yet reads nothing.
    void notATextFile()
    {
        ScriptedPrompts prompts;
        File file(write("T\tA\n1/1/2020 0:0:0\t1\n", "logger.csv"));
        // Old titles are put in first to show that the load clears what the File held even when it
        // reads no data.
        file.columnTitles = QStringList{"old"};
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file.columnTitles.isEmpty());
        QVERIFY(file.dateTimes.isEmpty());
    }

    void unreadableFileIsReported()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        File file(dir.filePath("missing.txt"));
        QVERIFY(!file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        // What follows "Error: " comes from the system and differs between platforms, so just the
        // start of the text is compared.
        QVERIFY(prompts.records().first().text.startsWith("Unable to open:\n" + file.fileName + "\nError: "));

        // The preview opens the file itself and raises the same prompt again, so a second one has
        // to be queued before the call.
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        QVERIFY(file.nonQeltLoadPreview().isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }

    void previewOfALongFile()
    {
        QString text;
        // The values tell the line they came from: line i holds i in quotes and twice i, so a cell
        // shows which line the preview used.
        for (int i = 1; i <= 250; ++i)
            text += QString("\"%1\"\t%2\n").arg(i).arg(i * 2);
        File file(write(text));
        file.nonQeltSettings.columnTitlesFromFile = false;
        file.nonQeltSettings.numHeaderRows = 3;
        QVector<QStringList> table = file.nonQeltLoadPreview();
        QCOMPARE(file.previewLines.size(), 100);
        // The preview keeps 100 lines. Three of them are header, which leaves 97 rows of data, and
        // the title row in front makes 98.
        QCOMPARE(table.size(), 98);
        QCOMPARE(table[0], (QStringList{"Column1", "Column2"}));
        QCOMPARE(table[1], (QStringList{"4", "8"}));

        // Later settings split the cached lines again.
        file.nonQeltSettings.columnTitlesFromFile = true;
        // Row 2 lies within the three header rows, so taking the titles from it changes the first
        // row of the table but not its length.
        file.nonQeltSettings.columnTitlesOnRow = 2;
        table = file.nonQeltLoadPreview();
        QCOMPARE(table.size(), 98);
        QCOMPARE(table[0], (QStringList{"2", "4"}));
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output is included at the end, after the class it
// refers to.
CORVANE_TEST_MAIN(TestFileNonQelt)
#include "tst_file_nonqelt.moc"
