/*
 * Checks how delimited logger text becomes channels, times and messages, from single cells and
 * guessed delimiters up to whole files. Small files written to a temporary directory are loaded
 * through Sensor alone, or through File where the sensors of a file and its prompts matter. Table
 * slots ending in _data supply rows to the slot of the same name. A test that expects a prompt
 * registers it before the load, then compares the recorded text with the values kept. The file
 * tests share one directory and mostly one file name, so a file has to be loaded before the next
 * is written.
 */
#include "DataContainer.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"
#include "TextRules.h"

#include <QTemporaryDir>

#include <cmath>

namespace
{
// Writes `text` as an ISO 8859-1 file in `dir` and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& text, const QString& name = "data.csv")
{
    // Callers that give no name all get the same path, and opening with WriteOnly empties what was
    // there. A test that needs two files at once has to name them apart.
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // ISO 8859-1 ends at U+00FF, which is enough for the degree sign or a no-break space. A
    // character beyond that, such as U+202F, would not survive toLatin1(), so cellWithoutNumber()
    // writes its own file in UTF-8.
    file.write(text.toLatin1());
    // The QFile is destroyed as the function returns, which flushes and closes it. The reader
    // given this path therefore finds the whole text on disk.
    return path;
}

// The result is in local time, so what instant it stands for depends on the zone the test runs in.
// For a reading in a skipped hour, a test has to spell out the shifted time itself.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The values as text, "nan" for a missing one: series that hold missing
// values compare.
QStringList shown(const QVector<double>& values)
{
    // A NaN is unequal even to itself, so two vectors that both hold one at the same place would
    // still differ. As text both read "nan" and match.
    QStringList texts;
    // QString::number() keeps six significant digits by default. That is exact for the small whole
    // numbers compared this way, but values that differ only further down would look equal.
    for (const double value : values)
        texts << QString::number(value);
    return texts;
}
} // namespace

// Qt Test runs each private slot as a test, with the _data slot of the same name filling its table
// first. The directory is a member, so it lasts for the whole run and is removed with its files
// when the object goes.
class TestSensor : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Runs once before the first test, so the recorder is in place by the time combinedLayout()
    // reads back labels, titles and the last progress value.
    void initTestCase() { RecordingProgress::install(); }

    void delimiterGuess_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("semicolons") << "date time;S1;S1;X;"
                                    << ";";
        // Both marks occur twice: the dashes stand after "time" and at the end, the slashes
        // between A, B and C. The second slash comes before the second dash, so the slash reaches
        // two first and wins the tie.
        QTest::newRow("tie keeps the first to get there") << "date time-A/B/C-"
                                                          << "/";
        // Six quote characters stand against two semicolons here, so a plain count of marks would
        // pick the quote.
        QTest::newRow("quoted titles") << "\"date time\";\"S1\";\"X\""
                                       << ";";
        QTest::newRow("titles in apostrophes") << "'date time';'S1';'X'"
                                               << ";";
        // Counted with the quoted text there would be three slashes and three semicolons, and the
        // slash would reach three first. Only leaving out what is inside the quotes gives the
        // semicolon.
        QTest::newRow("a quoted title holds any character") << "\"date/time\";\"S/1\";\"X/Y\";\"Z\""
                                                            << ";";
        // If this apostrophe opened a quote, both semicolons would lie inside it and nothing would
        // be left to count.
        QTest::newRow("an apostrophe inside a word") << "Tree's date time;S1;X"
                                                     << ";";
        // The quote stays open to the end of the line, yet the line still gives its semicolon. An
        // unclosed quote must not hide the delimiters.
        QTest::newRow("a quote never closed") << "date time;\"S1;X"
                                              << ";";
        // A blank is no candidate, so the guess is empty. What the two layouts then do with an
        // empty delimiter is checked in emptyGuessFindsNoChannel().
        QTest::newRow("blanks only") << "Date Time"
                                     << "";
        QTest::newRow("degree sign is a candidate")
            << "date" + QString(QChar(0xb0)) + "time" + QChar(0xb0) << QString(QChar(0xb0));
        // The micro sign and the semicolon occur once each, and the micro sign comes first. It
        // would win the tie if it were counted as a mark, so this row fails as soon as letters
        // outside ASCII become candidates.
        QTest::newRow("micro sign is a letter") << "date" + QString(QChar(0xb5)) + "time;"
                                                << ";";
    }

    void delimiterGuess()
    {
        QFETCH(QString, line);
        QTEST(TextRules::guessDelimiter(line), "delimiter");
    }

    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Blanks and tabs around a number are dropped. Blanks inside one are another matter:
        // cellWithoutNumber_data() expects those to give a missing value.
        QTest::newRow("number") << " 1.5\t" << 1.5;
        QTest::newRow("decimal comma") << "2,25" << 2.25;
        // One comma can stand for the decimal point, two cannot, so the cell is missing and is not
        // cut down to 1.2.
        QTest::newRow("two commas") << "1,2,3" << qQNaN();
        QTest::newRow("NaN") << "NaN" << qQNaN();
        QTest::newRow("nan inside") << "1nan" << qQNaN();
        QTest::newRow("empty") << "" << qQNaN();
        QTest::newRow("blanks") << " \t " << qQNaN();
        // The two words are logger states turned into numbers, 1 and 0, and a capital P makes no
        // difference. As "notpresent" contains "present", the test for one must not catch the
        // other.
        QTest::newRow("present") << "present" << 1.0;
        QTest::newRow("Present") << "Present" << 1.0;
        QTest::newRow("notpresent") << "notpresent" << 0.0;
        QTest::newRow("word") << "abc" << qQNaN();
        QTest::newRow("plain") << "-12.5" << -12.5;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        // Number parsers commonly accept "inf", but an infinite value would spoil sums and axis
        // ranges, so either sign is read as missing.
        QTest::newRow("infinity") << "-inf" << qQNaN();
        QTest::newRow("plus infinity") << "inf" << qQNaN();
    }

    void values()
    {
        QFETCH(QString, text);
        // QTEST compares a single double and lets NaN match NaN, which the rows with a missing
        // value rely on. Whole vectors have no such rule, hence std::isnan() and shown() further
        // down.
        QTEST(Sensor::valueOf(text), "value");
        // Fields read in place of the line give the same.
        QTEST(Sensor::valueOf(QStringView(text)), "value");
    }

    void combinedLayout()
    {
        // A sensor whose name holds a blank matches titles with and without it.
        const QString path = writeFile(dir, "Logger export\n"
                                            "date time;Soil T;Battery;SoilT;\n"
                                            "d/mm/yy h:mm;S (degC);B V;Moist (pct) extra;\n"
                                            "1/03/49 23:30;1,5;12;present;\n"
                                            "2/03/50 00:30;2.5;12;x;\n");
        // The prompt script has to exist, and hold what it expects, before load() runs, because
        // the warning is raised during the load.
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("Soil T", path, Sensor::CombinedDateTime);
        // These lists belong to the recorder and not to one load. They are emptied first so that
        // the comparisons below see the entries of this load alone.
        RecordingProgress::labels().clear();
        RecordingProgress::titles().clear();
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 QString("Line 5: No number in column 4: \"x\", read as a missing value\n"));
        QCOMPARE(RecordingProgress::labels(),
                 QStringList{"Loading data\nFile: " + path + "\nSensor: Soil T"});
        QCOMPARE(RecordingProgress::titles(), QStringList{"Loading data"});
        QCOMPARE(RecordingProgress::lastValue(), 5); // the line count
        // Columns 2 and 4 both match the sensor, and Battery between them is left out. The format
        // line names the first channel "S (degC)". The second cell, "Moist (pct) extra", has text
        // after its bracket and is listed as "Channel 1" instead.
        QCOMPARE(sensor.channelNames(), (QStringList{"S (degC)", "Channel 1"}));
        // Two-digit years split between 49 and 50: "1/03/49" is read as 2049 and "2/03/50" as
        // 1950. The second row therefore lies almost a century before the first.
        QCOMPARE(sensor.dateTimes(), (QVector<QDateTime>{at(2049, 3, 1, 23, 30), at(1950, 3, 2, 0, 30)}));
        QCOMPARE(sensor.channelData("S (degC)"), (QVector<double>{1.5, 2.5}));
        QCOMPARE(sensor.channelData("Channel 1").size(), 2);
        QCOMPARE(sensor.channelData("Channel 1")[0], 1.0);
        QVERIFY(std::isnan(sensor.channelData("Channel 1")[1]));
        // Channel names are matched by case, and an unknown name gives an empty series, not an
        // error.
        QCOMPARE(sensor.channelData("s (degC)"), QVector<double>());
        QCOMPARE(sensor.secondsTimeLine().size(), 2);
        QCOMPARE(sensor.secondsTimeLine().first(), 0.0);
        QVERIFY(sensor.secondsTimeLine().last() < 0); // out of order is accepted as it stands
        QCOMPARE(sensor.beginDateTime(), at(2049, 3, 1, 23, 30));
        QCOMPARE(sensor.endDateTime(), at(1950, 3, 2, 0, 30));
    }

    // The format line and the rows lose only the quotes that enclose a
    // whole field: a quote inside one is the format's or the text's own. A
    // run of blanks is one blank, in the format and in the rows. A date and
    // time name one zone: a format with two is refused (refusedFormatLine).
    void formatLineAsWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QVector<QDateTime>>("dateTimes"); // none: every row refused
        // In a Qt date format, text between apostrophes is literal, so 'um' must reach the parser
        // with its apostrophes. Stripped of them, the letter m would be read as minutes.
        QTest::newRow("quoted word in the format")
            << "dd.MM.yyyy 'um' HH:mm" << QStringList{"07.03.2021 um 13:04"}
            << QVector<QDateTime>{at(2021, 3, 7, 13, 4)};
        QTest::newRow("quoted fields") << "\"dd.MM.yyyy HH:mm\"" << QStringList{"\"07.03.2021 13:04\""}
                                       << QVector<QDateTime>{at(2021, 3, 7, 13, 4)};
        // Two apostrophes in a row stand for one literal apostrophe in a Qt format. The first
        // stamp begins with one and is read as 2021. The second lacks it and is refused, which is
        // why there are two stamps but only one date.
        QTest::newRow("apostrophe never closed")
            << "''yy-MM-dd HH:mm" << QStringList{"'21-03-07 13:04", "21-03-07 13:05"}
            << QVector<QDateTime>{at(2021, 3, 7, 13, 4)};
        // The format has a single blank before the day and before the hour. "Mar  7" and "2021
        // 13:04" match it only because a run of blanks is folded into one.
        QTest::newRow("a day padded with a blank")
            << "MMM d yyyy HH:mm" << QStringList{"Mar  7 2021 13:04", "Mar 17 2021  13:04"}
            << QVector<QDateTime>{at(2021, 3, 7, 13, 4), at(2021, 3, 17, 13, 4)};
    }

    void formatLineAsWritten()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, stamps);
        QFETCH(QVector<QDateTime>, dateTimes);
        // The separator also closes each row: stamps A and B become "A;1;" and "B;1;", so every
        // stamp carries the value 1 on a line of its own.
        const QString path =
            writeFile(dir, "date time;S1;\n" + format + ";S1 (u);\n" + stamps.join(";1;\n") + ";1;\n");
        ScriptedPrompts prompts;
        // The table does not state the refusals but implies them: two stamps with one expected
        // date make one refused row. Accepted stamps must be listed in row order for the
        // comparison below to hold.
        const int refused = stamps.size() - dateTimes.size();
        // A warning is expected only if a row is refused. In the other rows of the table any
        // prompt counts as unexpected.
        if (refused > 0)
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("S1", path, Sensor::CombinedDateTime);
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(sensor.channelNames(), QStringList{"S1 (u)"});
        // Milliseconds since the epoch compare the instants alone, whatever time specification the
        // format gave the loaded values.
        QVector<qint64> loaded, expected;
        for (const QDateTime& t : sensor.dateTimes())
            loaded << t.toMSecsSinceEpoch();
        for (const QDateTime& t : qAsConst(dateTimes))
            expected << t.toMSecsSinceEpoch();
        QCOMPARE(loaded, expected);
        // The record is looked at only when a warning was expected, since first() needs a list
        // that is not empty.
        if (refused > 0)
            QCOMPARE(prompts.records().first().details.count("does not contain a valid date and/or time"),
                     refused);
    }

    // A generic file whose titles are quoted, as loggers export them: the
    // quotes around the titles outnumber the delimiters between them.
    void quotedTitles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QVector<double>>("values"); // of each channel's one row
        // The title line has four quote characters and two semicolons, and the format line below
        // it has no quotes at all. One delimiter still has to serve both.
        QTest::newRow("quoted titles") << "\"Logger export\"\n\"date time\";\"S1\";\n"
                                          "yyyy-MM-dd HH:mm:ss;S1 (u);\n2021-03-07 10:00:00;1.5;\n"
                                       << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<double>{1.5};
        QTest::newRow("every field quoted")
            << "\"Logger export\"\n\"date time\";\"S1\";\n\"yyyy-MM-dd HH:mm:ss\";\"S1 (u)\";\n"
               "\"2021-03-07 10:00:00\";\"1.5\";\n"
            << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<double>{1.5};
        // Quoting is decided cell by cell: quoted titles, a plain format line and quoted rows may
        // follow each other in one file.
        QTest::newRow("quoted rows under a plain format line")
            << "\"date time\";\"S1\";\nyyyy-MM-dd HH:mm:ss;S1 (u);\n\"2021-03-07 10:00:00\";\"1.5\";\n"
            << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<double>{1.5};
        QTest::newRow("two sensors") << "\"Logger export\"\n\"date time\";\"S1\";\"S2\";\n"
                                        "yyyy-MM-dd HH:mm:ss;S1 (u);S2 (v);\n2021-03-07 10:00:00;1.5;2.5;\n"
                                     << QStringList{"S1", "S2"} << QStringList{"S1 (u)", "S2 (v)"}
                                     << QVector<double>{1.5, 2.5};
        QTest::newRow("titles in apostrophes")
            << "'date time';'S1';\nyyyy-MM-dd HH:mm:ss;S1 (u);\n"
               "2021-03-07 10:00:00;1.5;\n"
            << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<double>{1.5};
    }

    void quotedTitles()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sensors);
        QFETCH(QStringList, channels);
        QFETCH(QVector<double>, values);
        ScriptedPrompts prompts;
        File file(writeFile(dir, text));
        // If the load fails, the prompts nobody expected are printed as the reason, since they
        // usually hold the message that explains it.
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.nonSapFlowSensorNames, sensors);
        // The three lists run in parallel: entry i of channels and values belongs to sensor i.
        // Each sensor in the table has one channel with one value, and all rows share the stamp 7
        // March 2021, 10:00.
        for (int i = 0; i < sensors.size(); ++i) {
            const Sensor* sensor = file.nonSapFlowSensor(sensors[i]);
            QVERIFY(sensor);
            QCOMPARE(sensor->channelNames(), QStringList{channels[i]});
            QCOMPARE(sensor->dateTimes(), QVector<QDateTime>{at(2021, 3, 7, 10, 0)});
            QCOMPARE(sensor->channelData(channels[i]), QVector<double>{values[i]});
        }
    }

    // The delimiter guessed outside quotes serves every reader of the file:
    // a sap-flow sensor beside the channel group reads its rows too.
    void quotedTitlesBesideASapFlowSensor()
    {
        ScriptedPrompts prompts;
        File file(writeFile(dir, "\"date time\";\"HFD1\";\"HFD1\";\"S1\";\n"
                                 "dd/mm/yyyy hh:mm:ss;S C;A C;S1 (u);\n"
                                 "07/03/2021 10:00:00;0.1;0.2;1.5;\n07/03/2021 10:10:00;0.3;0.4;2.5;\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, QStringList{"HFD1"});
        QCOMPARE(file.sensorData("HFD1")->dateTimesAll,
                 (QVector<QDateTime>{at(2021, 3, 7, 10, 0), at(2021, 3, 7, 10, 10)}));
        // The outer list holds one series for each column of its kind, the inner one a value for
        // each row. The single "S C" column thus gives {{0.1, 0.3}}, while the "A C" column beside
        // it belongs to the asymmetric series.
        QCOMPARE(file.sensorData("HFD1")->symmetricDegreesAll, (DataContainer::Series{{0.1, 0.3}}));
        QCOMPARE(file.nonSapFlowSensorNames, QStringList{"S1"});
        QCOMPARE(file.nonSapFlowSensor("S1")->channelData("S1 (u)"), (QVector<double>{1.5, 2.5}));
    }

    // A quoted cell is one cell, in the header and the rows alike: the
    // delimiter inside it and a doubled quote are its text, a quote inside
    // a word is the title's own, and the delimiter is guessed from the text
    // outside quotes only.
    void quotedCellsAreOneCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QVector<QVector<double>>>("values"); // of each channel
        // The comma is both delimiter and decimal mark here. Inside quotes "1,5" stays one cell
        // and reads as 1.5, and the last row's "3.5" shows that a point is accepted in the same
        // column.
        QTest::newRow("decimal commas in quoted rows")
            << "\"date time\",\"S1\",\"S2\",\n\"dd/MM/yyyy HH:mm\",\"S1 (u)\",\"S2 (v)\",\n"
               "\"07/03/2021 10:00\",\"1,5\",\"7\",\n\"07/03/2021 10:10\",\"2,5\",\"8\",\n"
               "\"07/03/2021 10:20\",\"3.5\",\"9\",\n"
            << QStringList{"S1", "S2"} << QStringList{"S1 (u)", "S2 (v)"}
            << QVector<QVector<double>>{{1.5, 2.5, 3.5}, {7, 8, 9}};
        // The title line ends without a delimiter while the lines below end with one, and both
        // give three cells. The channel cell "x" has no unit in brackets and is kept as the name
        // as it stands.
        QTest::newRow("a comma inside a quoted title")
            << "\"date time\";\"S1\";\"Rain, mm\"\ndd.MM.yyyy HH:mm;S1 (u);x;\n"
               "07.03.2021 10:00;2;7;\n07.03.2021 10:10;3;8;\n07.03.2021 10:20;4;9;\n"
            << QStringList{"S1", "Rain, mm"} << QStringList{"S1 (u)", "x"}
            << QVector<QVector<double>>{{2, 3, 4}, {7, 8, 9}};
        QTest::newRow("the delimiter in a title")
            << "date time;\"S;1\";\ndd.MM.yyyy HH:mm;S1 (u);\n07.03.2021 10:00;2;\n"
               "07.03.2021 10:10;3;\n07.03.2021 10:20;4;\n"
            << QStringList{"S;1"} << QStringList{"S1 (u)"} << QVector<QVector<double>>{{2, 3, 4}};
        // The outer pair of quotes encloses the cell and goes, and each doubled quote inside
        // becomes one. The cell is therefore the seven characters S, blank, quote, 1, quote
        // without its enclosing marks, as the expected name shows.
        QTest::newRow("a doubled quote in a title")
            << "date time,\"S \"\"1\"\"\",\ndd.MM.yyyy HH:mm,S1 (u),\n07.03.2021 10:00,2,\n"
               "07.03.2021 10:10,3,\n07.03.2021 10:20,4,\n"
            << QStringList{"S \"1\""} << QStringList{"S1 (u)"} << QVector<QVector<double>>{{2, 3, 4}};
        QTest::newRow("an apostrophe in a title")
            << "date time;Tree's S1;\ndd.MM.yyyy HH:mm;S1 (u);\n07.03.2021 10:00;2;\n"
               "07.03.2021 10:10;3;\n07.03.2021 10:20;4;\n"
            << QStringList{"Tree's S1"} << QStringList{"S1 (u)"} << QVector<QVector<double>>{{2, 3, 4}};
        // Three apostrophes outnumber the two semicolons, so apostrophes inside words must be
        // neither counted as a delimiter nor taken as quotes.
        QTest::newRow("apostrophes in every title")
            << "Oak's date time;Oak's S1 (mV);Oak's S2 (mV)\ndd.MM.yyyy HH:mm;S1 (mV);S2 (mV);\n"
               "07.03.2021 10:00;2;7;\n07.03.2021 10:10;3;8;\n07.03.2021 10:20;4;9;\n"
            << QStringList{"Oak's S1 (mV)", "Oak's S2 (mV)"} << QStringList{"S1 (mV)", "S2 (mV)"}
            << QVector<QVector<double>>{{2, 3, 4}, {7, 8, 9}};
        // Apostrophe and semicolon occur twice each, with an apostrophe first both times, so it
        // would win a tie. Taken as a pair of quotes, the two would enclose the semicolon between
        // them.
        QTest::newRow("an apostrophe that opens nothing")
            << "Oak's date time;Oak's sap flow;\ndd.MM.yyyy HH:mm;F (l);\n07.03.2021 10:00;2;\n"
               "07.03.2021 10:10;3;\n07.03.2021 10:20;4;\n"
            << QStringList{"Oak's sap flow"} << QStringList{"F (l)"} << QVector<QVector<double>>{{2, 3, 4}};
        // The apostrophe in "Oak's" and the one after "Trees" would enclose both semicolons if
        // they made a pair. Neither stands at the start of a cell, so neither opens one.
        QTest::newRow("a quote after a letter opens nothing")
            << "Oak's date time;S1 (mV);Trees' (mV)\ndd.MM.yyyy HH:mm;S1 (mV);T (mV);\n"
               "07.03.2021 10:00;2;7;\n07.03.2021 10:10;3;8;\n07.03.2021 10:20;4;9;\n"
            << QStringList{"S1 (mV)", "Trees' (mV)"} << QStringList{"S1 (mV)", "T (mV)"}
            << QVector<QVector<double>>{{2, 3, 4}, {7, 8, 9}};
        // Two no-break spaces come before the first semicolon and would win the tie of two against
        // two if they were candidates. They must also count as blanks for the cell to be known as
        // the date and time column.
        QTest::newRow("no-break spaces in a title")
            << QString("date\u00a0and\u00a0time;S1;S2\ndd.MM.yyyy HH:mm;S1 (mV);S2 (mV);\n"
                       "07.03.2021 10:00;2;7;\n07.03.2021 10:10;3;8;\n07.03.2021 10:20;4;9;\n")
            << QStringList{"S1", "S2"} << QStringList{"S1 (mV)", "S2 (mV)"}
            << QVector<QVector<double>>{{2, 3, 4}, {7, 8, 9}};
        // The closing quote is followed by a blank, two blanks or a tab before the delimiter, and
        // the last row has a blank before its opening quote too. The semicolon inside the quotes
        // belongs to the stamp and must not split it.
        QTest::newRow("blanks after a closing quote")
            << "date time;S1;\n\"dd.MM.yyyy; HH:mm\" ;S1 (u);\n\"07.03.2021; 10:00\" ;2;\n"
               "\"07.03.2021; 10:10\"  ;3;\n \"07.03.2021; 10:20\"\t;4;\n"
            << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<QVector<double>>{{2, 3, 4}};
        // The apostrophe before the year is part of each stamp. The second row is also enclosed in
        // apostrophes, of which only the outer pair may go: cutting at the inner one would lose
        // the year.
        QTest::newRow("an apostrophe the format names")
            << "date time;S1;\ndd MMM ''yy HH:mm;S1 (u);\n07 Mar '21 10:00;2;\n'07 Mar '21 10:10';3;\n"
               "\"07 Mar '21 10:20\";4;\n"
            << QStringList{"S1"} << QStringList{"S1 (u)"} << QVector<QVector<double>>{{2, 3, 4}};
    }

    void quotedCellsAreOneCell()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sensors);
        QFETCH(QStringList, channels);
        QFETCH(QVector<QVector<double>>, values);
        ScriptedPrompts prompts;
        File file(writeFile(dir, text));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.nonSapFlowSensorNames, sensors);
        for (int i = 0; i < sensors.size(); ++i) {
            const Sensor* sensor = file.nonSapFlowSensor(sensors[i]);
            QVERIFY(sensor);
            QCOMPARE(sensor->channelNames(), QStringList{channels[i]});
            // These three stamps are fixed for the whole table. A new row of the table needs data
            // at 10:00, 10:10 and 10:20, with three values for each channel.
            QCOMPARE(sensor->dateTimes(), (QVector<QDateTime>{at(2021, 3, 7, 10, 0), at(2021, 3, 7, 10, 10),
                                                              at(2021, 3, 7, 10, 20)}));
            QCOMPARE(sensor->channelData(channels[i]), values[i]);
        }
    }

    // A row with more cells than its header holds a cell the header has no
    // title for: it is refused, naming its line, and no value comes from
    // another cell. Empty cells at its end are no cells.
    void rowLongerThanItsHeaderIsRefused()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeFile(dir,
                            "date time,S1,S2,\ndd/MM/yyyy HH:mm,S1 (u),S2 (v),\n"
                            "07/03/2021 10:00,1,7,\n07/03/2021 10:10,1,5,8,\n07/03/2021 10:20,3,9,,,\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const QString refused = "Line 4: 4 cell(s) on this line, the header on line 1 has 3, line will be "
                                "skipped\n";
        // Each sensor reads the file for itself, so the same line is reported once under each
        // name, yet all of it arrives in one prompt.
        QCOMPARE(prompts.records().first().details, "Sensor S1:\n" + refused + "Sensor S2:\n" + refused);
        for (const char* name : {"S1", "S2"}) {
            const Sensor* sensor = file.nonSapFlowSensor(name);
            QVERIFY(sensor);
            QCOMPARE(sensor->dateTimes(),
                     (QVector<QDateTime>{at(2021, 3, 7, 10, 0), at(2021, 3, 7, 10, 20)}));
        }
        QCOMPARE(file.nonSapFlowSensor("S1")->channelData("S1 (u)"), (QVector<double>{1, 3}));
        QCOMPARE(file.nonSapFlowSensor("S2")->channelData("S2 (v)"), (QVector<double>{7, 9}));
    }

    // An empty title at the header's end is no column, whatever name the
    // sensor has: a row that fits the header is never read past its end
    // (a sensor without a name once read a cell the row did not hold).
    void emptyTitleAtTheHeadersEndIsNoChannel()
    {
        Sensor sensor("", writeFile(dir, "date time,S1,\ndd/MM/yyyy HH:mm,S1 (u),\n"
                                         "07/03/2021 10:00,1\n07/03/2021 10:10,2,\n"),
                      Sensor::CombinedDateTime);
        // The comma at the end of the title line leaves an empty last title, which equals the
        // sensor's empty name. The rows may have only two cells, so taking it as a channel would
        // point to a third cell that is not there.
        QVERIFY(!sensor.load());
        QVERIFY(sensor.channelNames().isEmpty());
        QVERIFY(sensor.channelValues().isEmpty());
    }

    // The sap-flow sensor of a generic file reads its rows by the same
    // rule: a quoted decimal comma is one cell, and a row longer than the
    // header is refused, naming its line, in both readers of the file.
    void sapFlowRowsSplitAsTheHeader()
    {
        // The second row holds an unquoted "0,3", which makes five cells against the four titles,
        // while the quoted decimal commas above it stay whole.
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeFile(dir, "date time,HFD1,HFD1,S1,\ndd/mm/yyyy hh:mm:ss,S C,A C,S1 (u),\n"
                                 "07/03/2021 10:00:00,\"0,1\",\"0,2\",\"1,5\",\n"
                                 "07/03/2021 10:10:00,0,3,0.4,2.5,\n07/03/2021 10:20:00,0.5,0.6,3.5,\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const QStringList lines = prompts.records().first().details.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(i % 2 == 0 ? "Sensor " : "Line 4: "), qPrintable(lines[i]));
        // Both readers must drop the same row. If only one did, the sap-flow series and the
        // channel beside it would no longer share their times.
        const QVector<QDateTime> kept{at(2021, 3, 7, 10, 0), at(2021, 3, 7, 10, 20)};
        QCOMPARE(file.sensorData("HFD1")->dateTimesAll, kept);
        QCOMPARE(file.sensorData("HFD1")->symmetricDegreesAll, (DataContainer::Series{{0.1, 0.5}}));
        QCOMPARE(file.sensorData("HFD1")->asymmetricDegreesAll, (DataContainer::Series{{0.2, 0.6}}));
        QCOMPARE(file.nonSapFlowSensor("S1")->dateTimes(), kept);
        QCOMPARE(file.nonSapFlowSensor("S1")->channelData("S1 (u)"), (QVector<double>{1.5, 3.5}));
    }

    // The block layout's rows split by the same rule: a quoted cell holds
    // the delimiter, blanks around the date and time cells are none of
    // them, and a row longer than its title row is refused.
    void blockLayoutQuotedRows()
    {
        ScriptedPrompts prompts;
        File file(writeFile(dir, "Serial Number:,X-55\n\"Date\",\"Time\",\"A, B\",\"C\"\n"
                                 "\"1/3/2021\",\"23:00:00\",\"1,5\",\"2\"\n"
                                 " 2/3/2021 ,\t1:00:00 ,\"2,5\",3\n"
                                 "\" 2/3/2021\",\"2:00:00 \",3.5,4\n"
                                 "3/3/2021,3:00:00,1,5,2\n"));
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(
            prompts.records().first().details,
            QString("Line 6: 5 cell(s) on this line, the header on line 2 has 4, line will be skipped\n"));
        const Sensor* sensor = file.nonSapFlowSensor("X-55");
        QVERIFY(sensor);
        QCOMPARE(sensor->channelNames(), (QStringList{"A, B", "C"}));
        // Dates in this layout are day first, so "1/3/2021" is 1 March. The blanks and the tab
        // around the date and time cells are gone before they are parsed, whether they stood
        // inside or outside the quotes.
        QCOMPARE(sensor->dateTimes(),
                 (QVector<QDateTime>{at(2021, 3, 1, 23, 0), at(2021, 3, 2, 1, 0), at(2021, 3, 2, 2, 0)}));
        QCOMPARE(sensor->channelData("A, B"), (QVector<double>{1.5, 2.5, 3.5}));
        QCOMPARE(sensor->channelData("C"), (QVector<double>{2, 3, 4}));
    }

    // Blanks around a cell are none of its text, inside its quotes too, in
    // the channel group's rows as in another logger's.
    void blanksAroundCells()
    {
        ScriptedPrompts prompts;
        File file(writeFile(dir,
                            "date time;S1;\ndd.MM.yyyy HH:mm;S1 (u);\n07.03.2021 13:05  ;2;\n"
                            " 07.03.2021 13:06;3;\n\"07.03.2021 13:07 \";4;\n\t07.03.2021 13:08\t;5;\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const Sensor* sensor = file.nonSapFlowSensor("S1");
        QVERIFY(sensor);
        // The four rows place the blanks after the stamp, before it, inside its quotes, and as
        // tabs on both sides. No warning is expected, so none of them may be refused.
        QCOMPARE(sensor->dateTimes(), (QVector<QDateTime>{at(2021, 3, 7, 13, 5), at(2021, 3, 7, 13, 6),
                                                          at(2021, 3, 7, 13, 7), at(2021, 3, 7, 13, 8)}));
        QCOMPARE(sensor->channelData("S1 (u)"), (QVector<double>{2, 3, 4, 5}));
    }

    // A format line no row can be read in refuses the file where it is
    // read, naming the format as the import dialog and a project do.
    void refusedFormatLine_data()
    {
        QTest::addColumn<QString>("formatCell");
        QTest::addColumn<QString>("reason");
        // The shared middle of the message. Each row puts the quoted format and its line before it
        // and the reason after it.
        const QString words = "is no format a date or time is read in: ";
        QTest::newRow("empty") << ""
                               << "\"\" on line 2 " + words + "it is empty.";
        // The message shows the format after blanks and enclosing quotes are taken off. That is
        // why an empty cell, two blanks and a pair of quotes all appear as the same empty format.
        QTest::newRow("blanks only") << "  "
                                     << "\"\" on line 2 " + words + "it is empty.";
        QTest::newRow("empty quoted") << "\"\""
                                      << "\"\" on line 2 " + words + "it is empty.";
        QTest::newRow("quote never closed")
            << "dd.MM.yyyy 'um HH:mm"
            << "\"dd.MM.yyyy 'um HH:mm\" on line 2 " + words + "a quote in it is never closed.";
        // In a Qt date format t stands for the time zone. The first data row written below does
        // name a zone twice, so it is the format that is refused here and not the row.
        QTest::newRow("two zones") << "yyyy-MM-dd t HH:mm t"
                                   << "\"yyyy-MM-dd t HH:mm t\" on line 2 " + words +
                                          "a row names one time zone, and it holds more than one \"t\".";
    }

    void refusedFormatLine()
    {
        QFETCH(QString, formatCell);
        QFETCH(QString, reason);
        // The two data rows are stamps that suit the bad formats: one names a zone twice, the
        // other holds the word "um". A refusal thus cannot be put down to rows that fit nothing.
        const QString path =
            writeFile(dir, "date time;S1;\n" + formatCell +
                               ";S1 (u);\n2021-03-07 UTC 13:04 UTC;1;\n07.03.2021 um 13:04;2;\n");
        ScriptedPrompts prompts;
        // A refused file has another title than a load that merely leaves out lines, which prompts
        // with "Load data file" and still returns true.
        prompts.expect(Prompts::Kind::Warning, "Problem loading data file");
        File file(path);
        QVERIFY(!file.load());
        VERIFY_PROMPTS_DONE(prompts);
        // The whole text is compared: the path with the sensor in brackets, the reason from the
        // table, then the general advice. Changing the wording of any part means changing it here
        // too.
        QCOMPARE(
            prompts.records().first().text,
            "Unable to load data file: \n" + path + " (S1)\nThe date/time format " + reason +
                "\n\nFiles edited using Excel might not be readable in Corvane. Only use original data "
                "files.\n\nIf you want to load non-Qelt data files, please change their extension to .txt");
    }

    void failures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // 7 is outside the layouts used here, where 0 stands for a combined date and time column
        // and 1 for separate ones. The type is refused although the file itself has content.
        QTest::newRow("unknown type") << 7 << "x"
                                      << "Unknown Qelt file type";
        QTest::newRow("empty file") << 0 << ""
                                    << "Empty data file";
        QTest::newRow("H1") << 0 << "x\ntime,date,S1\n"
                            << "Header on line 2 does not contain a combined 'date' "
                               "and 'time' column.";
        QTest::newRow("H2") << 0 << "date time,S 2,X\n"
                            << "Didn't find sensor S1 in the header on line 1.";
        // The format is looked up in the column of the date title, the second one here. The line
        // below the header has a single cell, so there is nothing to read at that place.
        QTest::newRow("H3") << 0 << "a\nS1;date time;S1\nq\n"
                            << "Cannot extract the date/time format string from "
                               "the header on line 3.";
        QTest::newRow("H3 beyond the date column")
            << 0 << "x,date time,S1\nf\n"
            << "Cannot extract the date/time format string from the header on line 2.";
        // The format is found in column 1, but the sensor is titled in column 3 and the format
        // line ends after two cells, so no channel name can be taken.
        QTest::newRow("H4") << 0 << "date time,x,S1\nd/M/yyyy,a\n"
                            << "Not enough columns to extract the channel "
                               "names in the header on line 2.";
    }

    void failures()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        // No prompt is scripted: a Sensor loaded by itself reports a refusal only through its
        // return value and errorString(). The prompt in refusedFormatLine() appears when a File
        // does the loading.
        ScriptedPrompts prompts;
        Sensor sensor("S1", writeFile(dir, text), Sensor::FileType(type));
        QVERIFY(!sensor.load());
        QTEST(sensor.errorString(), "error");
        VERIFY_PROMPTS_DONE(prompts);
    }

    void missingFile()
    {
        Sensor sensor("S1", dir.filePath("nowhere.csv"), Sensor::SeparateDateTime);
        QVERIFY(!sensor.load());
        // Only the presence of a message is checked and not its words, which may differ between
        // systems.
        QVERIFY(!sensor.errorString().isEmpty());
    }

    void lineMessages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("accepted");
        QTest::newRow("L1 and L3")
            << 0
            << "date time,S1,S1\nd/M/yyyy h:m,a,b\n1/1/2020 0:0,1,2,\n1/1/2020 0:10,1\n"
               "1/1/2020 0:20,1,2\n13/13/2020 1:1,1,2,\n"
            << "Line 4: 2 cell(s) on this line, the header on line 1 has 3, line will be skipped\n"
               "Line 6 skipped: \"13/13/2020 1:1\" does not contain a valid date and/or time.\n"
            << 2;
        // The date-time is the last column: a line without the closing
        // delimiter holds it, one that stops after the channels does not.
        QTest::newRow("date-time last") << 0
                                        << "S1;x;date time\na;b;d/M/yyyy H:mm\n1;2;1/3/2021 10:00\n"
                                           "3;4\n5;6;1/3/2021 10:10;\n"
                                        << "Line 4: 2 cell(s) on this line, the header on line 1 has 3, "
                                           "line will be skipped\n"
                                        << 2;
        QTest::newRow("L2, L3 and a name given twice")
            << 1
            << "Serial Number:,X-1\nDate,Time,A,B, A "
               "\n1/1/2020,0:0:0,1,2,3\n1/1/2020,0:0\n1/1/2020,25:0:0,1,2,3\n"
            << "Line 2: Columns 3 and 5 have the same name \"A\", only column 3 is read\n"
               "Line 4: 2 cell(s) on this line, the header on line 2 has 5, line will be skipped\n"
               "Line 5 skipped: \"1/1/2020 25:0:0\" does not contain a valid date and/or time.\n"
            << 1;
    }

    void lineMessages()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        const QString path = writeFile(dir, text);
        Sensor sensor("S1", path, Sensor::FileType(type));
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text,
                 "Problem loading data file\n" + path +
                     "\nSome data lines could not be processed\n(see details for more information).");
        QTEST(prompts.records().first().details, "details");
        QTEST(sensor.dateTimes().size(), "accepted");
        // Every channel must hold exactly one entry for each accepted row. A refused line that
        // left a value in some channel would shift all later values against their times.
        for (const QVector<double>& values : sensor.channelValues())
            QCOMPARE(values.size(), sensor.dateTimes().size());
    }

    // A channel's cell that holds no number (text, a number with blanks or
    // group separators inside, a number followed by text) is missing, never
    // 0, and the load's message names its line and column; "present" and
    // "notpresent" keep their values.
    void cellWithoutNumber_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("cell");
        // The cell as the message prints it. Blanks that look like an ordinary one are spelled out
        // by code point, so the reader can tell why "1 234,5" was not taken as a number.
        QTest::addColumn<QString>("shown");
        const QString narrow(QChar(0x202F)), noBreak(QChar(0x00A0));
        // Each cell is tried in both layouts. The layout's name leads the row's name, which keeps
        // the rows apart in the test output.
        for (const int type : {int(Sensor::CombinedDateTime), int(Sensor::SeparateDateTime)}) {
            const QString layout = type == Sensor::CombinedDateTime ? "date time, " : "date, time, ";
            QTest::newRow(qPrintable(layout + "text")) << type << "abc"
                                                       << "abc";
            QTest::newRow(qPrintable(layout + "number and text")) << type << "12abc"
                                                                  << "12abc";
            QTest::newRow(qPrintable(layout + "blank between groups")) << type << "1 234,5"
                                                                       << "1 234,5";
            QTest::newRow(qPrintable(layout + "narrow no-break space between groups"))
                << type << "1" + narrow + "234,5"
                << "1<U+202F>234,5";
            QTest::newRow(qPrintable(layout + "no-break space between groups"))
                << type << "1" + noBreak + "234,5"
                << "1<U+00A0>234,5";
            // With a point and a comma the cell could mean 1234.5 or be cut to 1.234. Neither is
            // guessed.
            QTest::newRow(qPrintable(layout + "point and comma")) << type << "1.234,5"
                                                                  << "1.234,5";
        }
    }

    void cellWithoutNumber()
    {
        QFETCH(int, type);
        QFETCH(QString, cell);
        // Within this slot the name means the table's text and hides the helper function shown()
        // declared at the top.
        QFETCH(QString, shown);
        const bool combined = type == Sensor::CombinedDateTime;
        // Rows of the combined layout end with the delimiter.
        const QString header = combined ? "date time;S1;S1;\nyyyy-MM-dd HH:mm;S1 (u);S1 (v);\n"
                                        : "Serial Number:;S1\nDate;Time;S1 (u);S2 (v)\n";
        // The placeholder takes the minutes, 00, 10 and 20. The separate layout needs a cell of
        // its own for the time, which moves the first channel from column 2 to column 3.
        const QString stamp = combined ? "2021-03-07 10:%1" : "7/3/2021;10:%1:00";
        const QString end = combined ? ";\n" : "\n";
        const QString path = dir.filePath("numbers.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The cell under test stands in the middle row, between two good values and before a
        // "notpresent". This shows that it disturbs neither its neighbours in the column nor the
        // next cell of its row.
        file.write((header + stamp.arg("00") + ";1,5;present" + end + stamp.arg(10) + ";" + cell +
                    ";notpresent" + end + stamp.arg(20) + ";2,5;present" + end)
                       .toUtf8());
        // The QFile is still in scope during the load, so it has to be closed here for its
        // buffered text to reach the disk.
        file.close();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("S1", path, Sensor::FileType(type));
        QVERIFY2(sensor.load(), qPrintable(sensor.errorString()));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(sensor.dateTimes().size(), 3);
        const QVector<QVector<double>> channels = sensor.channelValues();
        QCOMPARE(channels.size(), 2);
        QCOMPARE(channels[0][0], 1.5);
        QVERIFY2(std::isnan(channels[0][1]), qPrintable(QString::number(channels[0][1])));
        QCOMPARE(channels[0][2], 2.5);
        // "notpresent" gives a true 0 in the very row where the other channel is missing, so a 0
        // in a series can be told from a cell that held no number.
        QCOMPARE(channels[1], (QVector<double>{1, 0, 1}));
        QCOMPARE(prompts.records().first().details,
                 QString("Line 4: No number in column %1: \"%2\", read as a missing value\n")
                     .arg(combined ? 2 : 3)
                     .arg(shown));
    }

    void clockReadings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<QDateTime>>("dateTimes");
        // A logger clock that was not put forward reads 02:30 on the day the
        // clocks skip that hour: kept at the offset before the change.
        QTest::newRow("generic, skipped hour")
            << 0 << "date time,S1,\ndd/mm/yyyy hh:mm,a,\n28/03/2021 01:30,1,\n28/03/2021 02:30,2,\n"
            << QVector<QDateTime>{at(2021, 3, 28, 1, 30), at(2021, 3, 28, 3, 30)};
        QTest::newRow("generic, two-digit year in the skipped hour")
            << 0 << "date time,S1,\ndd/mm/yy hh:mm,a,\n28/03/21 02:30,2,\n"
            << QVector<QDateTime>{at(2021, 3, 28, 3, 30)};
        // These rows need a local zone that skips 02:00 to 03:00 on 28 March 2021. There 02:30 at
        // the old offset is the same instant as 03:30 on the new one.
        QTest::newRow("block, skipped hour")
            << 1 << "Serial Number:,X\nDate,Time,A\n28/3/2021,1:30:00,1\n28/3/2021,2:30:00,2\n"
            << QVector<QDateTime>{at(2021, 3, 28, 1, 30), at(2021, 3, 28, 3, 30)};
    }

    void clockReadings()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        Sensor sensor("S1", writeFile(dir, text), Sensor::FileType(type));
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QTEST(sensor.dateTimes(), "dateTimes");
        // Rows are an hour apart, so the last of two lies at (2 - 1) * 3600 = 3600 seconds and a
        // single row at 0. Clock times of 01:30 and 03:30 thus still count as one hour.
        QCOMPARE(sensor.secondsTimeLine().last(), (sensor.dateTimes().size() - 1) * 3600.0);
    }

    // A file that starts in the hour the clock shows twice, on its second
    // pass: Brussels, 27 October 2024 from 02:00 CET every 10 minutes to 03:10.
    void repeatedHour_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("header");
        // The block layout's format contains the delimiter itself, so one call to toString()
        // writes both cells, for example "27/10/2024,2:00:00".
        QTest::addColumn<QString>("format"); // of a row's date and time
        QTest::addColumn<QString>("end");    // of a row, after its value
        QTest::newRow("generic") << 0 << "date time,S1,\ndd/mm/yyyy hh:mm,a,\n"
                                 << "dd/MM/yyyy HH:mm"
                                 << ",\n";
        QTest::newRow("block") << 1 << "Serial Number:,X\nDate,Time,A\n"
                               << "d/M/yyyy,H:mm:ss"
                               << "\n";
    }

    void repeatedHour()
    {
        QFETCH(int, type);
        QFETCH(QString, header);
        QFETCH(QString, format);
        QFETCH(QString, end);
        // The zone object is kept to the end of the slot, since the load and the later comparisons
        // both depend on local time being that of Brussels.
        const LocalZone brussels("Europe/Brussels");
        QString text = header;
        QVector<qint64> instants;
        QVector<double> seconds;
        // Minutes since midnight: 120 is 02:00 and 190 is 03:10, which makes eight rows. Only on
        // the second pass are they all ten minutes apart, as 02:50 on the first pass lies seventy
        // minutes before 03:00.
        for (int minute = 120; minute <= 190; minute += 10) {
            // UTC has no repeated hour, so this only serves to print the clock reading unchanged.
            // It is not the instant the row stands for.
            const QDateTime reading(QDate(2024, 10, 27), QTime(minute / 60, minute % 60), Qt::UTC);
            text += reading.toString(format) + "," + QString::number(minute) + end;
            // 02:00 CET is 01:00 UTC, so the last row is 01:00 plus 70 minutes, 02:10 UTC.
            // Readings taken for the first pass would come out an hour earlier.
            instants << QDateTime(QDate(2024, 10, 27), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch() +
                            (minute - 120) * 60000;
            seconds << (minute - 120) * 60.0;
        }
        ScriptedPrompts prompts;
        Sensor sensor("S1", writeFile(dir, text), Sensor::FileType(type));
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QVector<qint64> loaded;
        for (const QDateTime& t : sensor.dateTimes())
            loaded << t.toMSecsSinceEpoch();
        // The seconds below count from the first row and could be right even with every row an
        // hour off. Comparing the instants rules that out.
        QCOMPARE(loaded, instants);
        QCOMPARE(sensor.secondsTimeLine(), seconds);
        QCOMPARE(sensor.dates(), QList<QDate>{QDate(2024, 10, 27)});
    }

    void blockLayout()
    {
        // The second block adds channel C and drops B; its header's last
        // column, titled with a phrase holding "Time", becomes the time column.
        // A channel has no value in the rows of a block that does not bring it.
        const QString path = writeFile(dir, "Serial Number:,X-55\n"
                                            "CFMT_2E2C\n"
                                            "Date,Time,A,B,,Empty\n"
                                            "1/3/2021,23:00:00,1,2,3,4\n"
                                            "2/3/2021,1:0:0,5,6,7,8\n"
                                            "Serial Number:,X-55\n"
                                            "Date,Time,A,C,Log Time\n"
                                            "1/3/2021,x,9,10,2:0:0\n");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("X-55", path, Sensor::SeparateDateTime);
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        // The untitled column 5 is given the name "Empty", so the column 6 that really is titled
        // so becomes the duplicate. In the second block "Log Time" in column 5 is the time, which
        // leaves the plain "Time" in column 2 as a channel, and its "x" is no number.
        QCOMPARE(prompts.records().first().details,
                 QString("Line 3: Columns 5 and 6 have the same name \"Empty\", only column 5 is read\n"
                         "Line 8: No number in column 2: \"x\", read as a missing value\n"));
        // Channels are listed in the order they first appear: three from the first block, then the
        // two the second block adds. The repeated A joins the channel already there.
        QCOMPARE(sensor.channelNames(), (QStringList{"A", "B", "Empty", "Time", "C"}));
        // The third row takes its 02:00 from the last column and lies before the other two. Rows
        // stay in file order and are not sorted.
        QCOMPARE(sensor.dateTimes(),
                 (QVector<QDateTime>{at(2021, 3, 1, 23, 0), at(2021, 3, 2, 1, 0), at(2021, 3, 1, 2, 0)}));
        QCOMPARE(sensor.channelData("A"), (QVector<double>{1, 5, 9}));
        const double missing = qQNaN();
        QCOMPARE(shown(sensor.channelData("B")), shown({2, 6, missing}));
        QCOMPARE(shown(sensor.channelData("Empty")), shown({3, 7, missing}));
        // Missing throughout for two reasons: the first block has no such channel, and the only
        // cell in the second is "x".
        QCOMPARE(shown(sensor.channelData("Time")), shown({missing, missing, missing}));
        QCOMPARE(shown(sensor.channelData("C")), shown({missing, missing, 10}));
        // The time line leaves 1 March and comes back: each day listed once, in calendar order.
        QCOMPARE(sensor.dates(), (QList<QDate>{QDate(2021, 3, 1), QDate(2021, 3, 2)}));
    }

    void blockLineTooShortForTheTimeColumn()
    {
        // The second empty title is no channel, so the time column lies
        // beyond what the channel count asks of a line.
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        Sensor sensor("X-1",
                      writeFile(dir, "Serial Number:,X-1\n,,Date,Time\n5,6,1/3/2021\n7,8,1/3/2021,1:0:0\n"),
                      Sensor::SeparateDateTime);
        QVERIFY(sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(
            prompts.records().first().details,
            QString("Line 2: Columns 1 and 2 have the same name \"Empty\", only column 1 is read\n"
                    "Line 3: 3 cell(s) on this line, the header on line 2 has 4, line will be skipped\n"));
        QCOMPARE(sensor.channelNames(), QStringList{"Empty"});
        QCOMPARE(sensor.dateTimes(), QVector<QDateTime>{at(2021, 3, 1, 1, 0)});
        // The value comes from column 1, where the first empty title stands. The 8 in column 2
        // belongs to the title that was dropped.
        QCOMPARE(sensor.channelData("Empty"), QVector<double>{7});
    }

    // A channel group's header names it: a file without one is refused,
    // saying so, never loaded as a group without rows.
    void noHeaderIsRefused()
    {
        ScriptedPrompts prompts;
        Sensor sensor("S1", writeFile(dir, "just\nsome,lines\n"), Sensor::CombinedDateTime);
        QVERIFY(!sensor.load());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(
            sensor.errorString(),
            QString(
                "Did not find a header line with a combined 'date' and 'time' column and sensor S1 in it."));
        // After a refusal nothing half-read remains, and without rows the begin and end are
        // invalid date-times, which callers can test for.
        QVERIFY(sensor.channelNames().isEmpty());
        QVERIFY(sensor.dateTimes().isEmpty());
        QVERIFY(!sensor.beginDateTime().isValid());
        QVERIFY(!sensor.endDateTime().isValid());
    }

    void emptyGuessFindsNoChannel()
    {
        ScriptedPrompts prompts;
        // With no delimiter the whole line is a single cell. It contains the words date and time,
        // but no separate cell is titled S1, so the header is found and the sensor is not.
        Sensor generic("S1", writeFile(dir, "date time S1\n"), Sensor::CombinedDateTime);
        QVERIFY(!generic.load());
        QCOMPARE(generic.errorString(), QString("Didn't find sensor S1 in the header on line 1."));

        prompts.expect(Prompts::Kind::Warning);
        // The one cell serves as date column and as time column, so each row's text is taken twice
        // and joined with a blank, as the message shows. The load still succeeds, with its only
        // row refused. This write replaces the file read above, which is why that sensor had to be
        // loaded first.
        Sensor block("S1", writeFile(dir, "Date Time\n1/1/2020 0:0:0\n"), Sensor::SeparateDateTime);
        QVERIFY(block.load());
        QCOMPARE(prompts.records().last().details,
                 QString("Line 2 skipped: \"1/1/2020 0:0:0 1/1/2020 0:0:0\" does not contain a valid date "
                         "and/or time.\n"));
        VERIFY_PROMPTS_DONE(prompts);
    }

    void duplicateChannelNamesGiveTheFirst()
    {
        ScriptedPrompts prompts;
        Sensor sensor("S1", writeFile(dir, "date time,S1,S1\nd/M/yyyy h:m,T (C),T (C)\n1/1/2020 1:0,1,2,\n"),
                      Sensor::CombinedDateTime);
        QVERIFY(sensor.load());
        // Columns 2 and 3 both carry the name "T (C)" and hold 1 and 2. A lookup by name gives the
        // first of them.
        QCOMPARE(sensor.channelData("T (C)"), QVector<double>{1});
    }

    void elementAndParse()
    {
        // The sensor is never loaded, so its path need not exist: writing the element uses the
        // name alone, with the ampersand escaped for XML.
        Sensor sensor("A&B", "/x.csv", Sensor::CombinedDateTime);
        QCOMPARE(sensor.stream(), QString("<Sensor Name=\"A&amp;B\">\n</Sensor>\n"));
        QVERIFY(sensor.parseElement("Sensor", {}));
        // Any element name is accepted, even one the sensor does not write itself.
        QVERIFY(sensor.parseElement("Anything", {}));
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the moc file has to
// be included after it. Without that its meta-object, through which the slots are found and run,
// would be undefined.
CORVANE_TEST_MAIN(TestSensor)
#include "tst_sensor.moc"
