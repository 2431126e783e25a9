/*
 * Checks how the import settings for another logger's text file are written as one XML element and
 * read back, including partial, foreign and unparsable elements. Text reaches the settings through
 * parseText, which feeds it to their own parse from memory, and the results are judged by single
 * fields or by comparing stream() output. The data-driven cases preset fields before parsing, so
 * that an attribute which was left alone can be told from one that was read. One case goes further
 * and loads a small file with the parsed settings in a chosen time zone, to see which instants its
 * rows get.
 */
#include "File.h"
#include "FileNonQeltSettings.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace
{
// Returns what parse returns, so a test can expect a refusal as well as a success.
bool parseText(FileNonQeltSettings* settings, const QString& text)
{
    // QBuffer works on this array without copying it, so the array has to be declared first and
    // outlive the buffer.
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return settings->parse(&buffer);
}
} // namespace

class TestFileNonQeltSettings : public QObject
{
    Q_OBJECT

private slots:
    // The whole element is compared as a literal, which pins the order of the attributes, each
    // default and the closing line break. A new attribute or a changed default has to be entered
    // here too. Null dates and times are written as empty text.
    void defaultElement()
    {
        FileNonQeltSettings settings;
        QCOMPARE(
            settings.stream(),
            QString(
                "<FileNonQeltSettings DelimiterTab=\"1\" DelimiterSemicolon=\"0\" DelimiterComma=\"0\" "
                "DelimiterSpace=\"0\" DelimiterOther=\"0\" DelimiterOtherString=\"\" SeparatorPoint=\"1\" "
                "ColumnTitlesFromFile=\"1\" ColumnTitlesOnRow=\"1\" NumHeaderRows=\"0\" TimeFormat=\"0\" "
                "DateTimeDateColumn=\"1\" DateTimeDateFormat=\"d/M/yyyy\" DateTimeTimeColumn=\"1\" "
                "DateTimeTimeFormat=\"h:m:s\" DateOnlyDateColumn=\"1\" DateOnlyDateFormat=\"d/M/yyyy\" "
                "DateOnlyTime=\"\" TimeOnlyTimeColumn=\"1\" TimeOnlyTimeFormat=\"h:m:s\" "
                "TimeOnlyDate=\"\" DecimalTimeColumn=\"1\" DecimalTimeTimeUnit=\"0\" "
                "DecimalTimeDateTime=\"\"/>\n"));
    }

    // The fields are moved away from their defaults, for example columnTitlesOnRow from 1 to 3,
    // because a field that still had its default would pass even if its attribute were never
    // written or read.
    void roundTripEveryField()
    {
        FileNonQeltSettings written;
        written.delimiterTab = false;
        written.delimiterSemicolon = true;
        written.delimiterComma = true;
        written.delimiterSpace = true;
        written.delimiterOther = true;
        // The quote, the < and the & need escaping inside an attribute. The line break matters
        // too: an XML reader turns a plain one in an attribute into a space, so it survives only
        // as a character reference.
        written.delimiterOtherString = "a\"<&\nb";
        written.separatorPoint = false;
        written.columnTitlesFromFile = false;
        written.columnTitlesOnRow = 3;
        written.numHeaderRows = 4;
        written.timeFormat = NonQeltTimeFormat::DecimalTimes;
        written.dateTimeDateColumn = 2;
        written.dateTimeDateFormat = "yyyy-MM-dd";
        written.dateTimeTimeColumn = 5;
        written.dateTimeTimeFormat = "HH:mm";
        written.dateOnlyDateColumn = 6;
        written.dateOnlyDateFormat = "dd.MM.yy";
        // Single digits throughout, so that the zero padding to 07:08:09 shows.
        written.dateOnlyTime = QTime(7, 8, 9);
        written.timeOnlyTimeColumn = 7;
        written.timeOnlyTimeFormat = "h.m";
        written.timeOnlyDate = QDate(2021, 12, 31);
        written.decimalTimeColumn = 8;
        written.decimalTimeTimeUnit = TimeUnit::Milliseconds;
        // 1 February has a day and a month that could be swapped: day first gives 01/02/2015,
        // month first would give 02/01/2015.
        written.decimalTimeDateTime = QDateTime(QDate(2015, 2, 1), QTime(13, 45, 30));

        // The fixed formats, in western digits whatever the locale.
        const QString text = written.stream();
        QVERIFY(text.contains(" DateOnlyTime=\"07:08:09\" "));
        QVERIFY(text.contains(" TimeOnlyDate=\"31/12/2021\" "));
        // The pattern runs up to the end of the element, so a pass attribute written after this
        // start would fail the check.
        QVERIFY(text.contains(" DecimalTimeDateTime=\"01/02/2015 13:45:30\"/>"));

        FileNonQeltSettings read;
        QVERIFY(parseText(&read, written.stream()));
        // Equal streams cover all written attributes at once, but a value lost on writing would be
        // missing from both. The field comparisons that follow catch that.
        QCOMPARE(read.stream(), written.stream());
        QCOMPARE(read.delimiterOtherString, written.delimiterOtherString);
        QCOMPARE(read.dateOnlyTime, QTime(7, 8, 9));
        QCOMPARE(read.timeOnlyDate, QDate(2021, 12, 31));
        QCOMPARE(read.decimalTimeDateTime, written.decimalTimeDateTime);

        // Null dates and times come back null.
        FileNonQeltSettings blank;
        // The same object is parsed into again on purpose. It still holds the dates from above, so
        // finding them null shows that empty attributes clear old values instead of leaving them.
        QVERIFY(parseText(&read, blank.stream()));
        QVERIFY(read.dateOnlyTime.isNull());
        QVERIFY(read.timeOnlyDate.isNull());
        QVERIFY(read.decimalTimeDateTime.isNull());
    }

    // The numbers after each element are the values expected after the parse. The test presets 2,
    // false and 5, so a row that repeats one of these expects that field to be left alone.
    void partialElements_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<bool>("separatorPoint");
        QTest::addColumn<int>("columnTitlesOnRow");
        QTest::newRow("no attributes") << "<FileNonQeltSettings/>" << 2 << false << 5;
        QTest::newRow("only TimeFormat") << "<FileNonQeltSettings TimeFormat=\"1\"/>" << 1 << false << 5;
        // Flags are written as 0 or 1, yet 2 has to read as true.
        QTest::newRow("flag 2 is true") << "<FileNonQeltSettings SeparatorPoint=\"2\"/>" << 2 << true << 5;
        // An attribute that is present but not a number gives 0 and does not keep the preset 5.
        QTest::newRow("letter is 0") << "<FileNonQeltSettings ColumnTitlesOnRow=\"x\"/>" << 2 << false << 0;
        // A foreign element is no error: parse still returns true, and the 3 is not taken over.
        QTest::newRow("other element ignored") << "<Other TimeFormat=\"3\"/>" << 2 << false << 5;
        QTest::newRow("name with regard to case")
            << "<filenonqeltsettings TimeFormat=\"3\"/>" << 2 << false << 5;
    }

    void partialElements()
    {
        QFETCH(QString, element);
        FileNonQeltSettings settings;
        // These presets also differ from the defaults 0, true and 1, so a parse that first reset
        // the settings would fail the rows with missing attributes.
        settings.timeFormat = 2;
        settings.separatorPoint = false;
        settings.columnTitlesOnRow = 5;
        QVERIFY(parseText(&settings, element));
        QTEST(settings.timeFormat, "timeFormat");
        QTEST(settings.separatorPoint, "separatorPoint");
        QTEST(settings.columnTitlesOnRow, "columnTitlesOnRow");
    }

    void fixedDateFormatWhateverTheProjectFormats()
    {
        FileNonQeltSettings settings;
        // The day comes first in the stored start, so 01/02/2015 means 1 February.
        QVERIFY(parseText(&settings, "<FileNonQeltSettings DecimalTimeDateTime=\"01/02/2015 13:45:30\" "
                                     "TimeOnlyDate=\"\"/>"));
        QCOMPARE(settings.decimalTimeDateTime, QDateTime(QDate(2015, 2, 1), QTime(13, 45, 30)));
        QVERIFY(!settings.timeOnlyDate.isValid());
    }

    // A stored file's date and time of another logger's rows read back as
    // written, under every locale (the test runs under fa_IR too), at the
    // ends of the years the program reads and of the day; an empty text is
    // no date or time, and one that does not parse refuses the settings.
    void storedDateAndTimeOfDay_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDate>("timeOnlyDate");
        QTest::addColumn<QTime>("dateOnlyTime");
        QTest::newRow("as written") << "31/12/2021"
                                    << "07:08:09" << QDate(2021, 12, 31) << QTime(7, 8, 9);
        QTest::newRow("first day, midnight") << "01/01/1900"
                                             << "00:00:00" << QDate(1900, 1, 1) << QTime(0, 0);
        QTest::newRow("last day, last second") << "31/12/2200"
                                               << "23:59:59" << QDate(2200, 12, 31) << QTime(23, 59, 59);
        // The century must not shift. 2048 is a leap year as well, so 29 February would still
        // parse there and only the comparison of the dates reveals a wrong year.
        QTest::newRow("a year of 1949 stays") << "29/02/1948"
                                              << "12:00:00" << QDate(1948, 2, 29) << QTime(12, 0);
        QTest::newRow("empty") << ""
                               << "" << QDate() << QTime();
        // Both texts have the right shape but name a day and a time that do not exist. The null
        // values only mark the row as refused and are not compared.
        QTest::newRow("garbage") << "31/02/2021"
                                 << "24:00:00" << QDate() << QTime();
    }

    void storedDateAndTimeOfDay()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        FileNonQeltSettings settings;
        // Set beforehand so that the row with empty texts proves that they clear a date and a time
        // already held.
        settings.timeOnlyDate = QDate(2000, 1, 1);
        settings.dateOnlyTime = QTime(1, 1);
        QFETCH(QDate, timeOnlyDate);
        // The expected result of the parse follows from the row: an empty date is accepted, a date
        // text with a valid expected date is accepted, and 31/02/2021 with a null expected date is
        // refused.
        const bool read = date.isEmpty() || timeOnlyDate.isValid();
        QCOMPARE(parseText(&settings, QStringLiteral("<FileNonQeltSettings TimeOnlyDate=\"%1\" "
                                                     "DateOnlyTime=\"%2\"/>")
                                          .arg(date, time)),
                 read);
        if (!read)
            return;
        QTEST(settings.timeOnlyDate, "timeOnlyDate");
        QTEST(settings.dateOnlyTime, "dateOnlyTime");
        // Written back as read.
        if (settings.timeOnlyDate.isValid())
            QVERIFY2(settings.stream().contains(" TimeOnlyDate=\"" + date + "\" "),
                     qPrintable(settings.stream()));
    }

    // Another logger's decimal hours from a start a stored file gives: the
    // start on the local clock (summer time of years the toolkit's own local
    // time knows none for), on the pass written with it; a start written
    // without one, as before passes were stored, on the first.
    void decimalTimesFromAStoredStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rows"); // the start held, then each row's instant
        // British summer time is one hour ahead of UTC, so 12:00 local is 11:00Z. The rows at 0
        // and 1 hours then fall at 11:00Z and 12:00Z.
        QTest::newRow("London 1960, summer time")
            << QByteArray("Europe/London") << "DecimalTimeDateTime=\"01/07/1960 12:00:00\""
            << "1960-07-01T11:00:00Z: 1960-07-01T11:00:00Z 1960-07-01T12:00:00Z";
        // Clocks go back from 03:00 to 02:00 at 01:00Z that night, so 02:10 comes twice: at 00:10Z
        // in summer time and at 01:10Z in winter time. Pass 2 picks the later one.
        QTest::newRow("Berlin, the second 02:10 of 27 October 2024")
            << QByteArray("Europe/Berlin")
            << "DecimalTimeDateTime=\"27/10/2024 02:10:00\" DecimalTimeDateTimePass=\"2\""
            << "2024-10-27T01:10:00Z: 2024-10-27T01:10:00Z 2024-10-27T02:10:00Z";
        // The row one hour after 00:10Z is 01:10Z, which the clock again shows as 02:10. Decimal
        // hours count elapsed time, not clock time.
        QTest::newRow("Berlin, 02:10 of 27 October 2024 without a pass")
            << QByteArray("Europe/Berlin") << "DecimalTimeDateTime=\"27/10/2024 02:10:00\""
            << "2024-10-27T00:10:00Z: 2024-10-27T00:10:00Z 2024-10-27T01:10:00Z";
    }
    void decimalTimesFromAStoredStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        // Comes before the parse, because the stored start is a time on the local clock.
        const LocalZone local(zone);
        QTemporaryDir dir;
        QFile text(dir.filePath("hours.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Two data rows, at 0 and 1 decimal hours, below one line of titles.
        text.write("Hours\tTemp\n0\t1\n1\t2\n");
        text.close();
        RecordingProgress::install();
        ScriptedPrompts prompts;
        File file(text.fileName());
        file.fileKind = DataFileKind::NonQelt;
        QVERIFY(parseText(&file.nonQeltSettings, "<FileNonQeltSettings TimeFormat=\"3\" "
                                                 "DecimalTimeTimeUnit=\"1\" " +
                                                     stored + "/>"));
        // The result is kept until the recorder is uninstalled. QVERIFY returns from the test when
        // it fails, which would leave the recorder installed for the tests after it.
        const bool loaded = file.loadNonQelt();
        RecordingProgress::uninstall();
        QVERIFY(loaded);
        VERIFY_PROMPTS_DONE(prompts);
        // The settings hold the start's instant, as the import dialog shows it.
        QStringList rows{file.nonQeltSettings.decimalTimeDateTime.toUTC().toString(Qt::ISODate) + ":"};
        // Written in UTC, since on the local clock both passes of 02:10 would read alike.
        for (const QDateTime& row : file.dateTimes)
            rows << row.toUTC().toString(Qt::ISODate);
        // One joined text checks the start, the number of rows and each row's instant together.
        QTEST(rows.join(' '), "rows");
    }

    void copiesCarryEveryField()
    {
        FileNonQeltSettings original;
        original.delimiterOtherString = "|";
        original.decimalTimeDateTime = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        // Comparing streams covers whatever is written, and the two fields set above differ from
        // their defaults, so a copy that fell back to defaults would fail.
        FileNonQeltSettings copy = original;
        QCOMPARE(copy.stream(), original.stream());
    }
};

CORVANE_TEST_MAIN(TestFileNonQeltSettings)
#include "tst_filenonqeltsettings.moc"
