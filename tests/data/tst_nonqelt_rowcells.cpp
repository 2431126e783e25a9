#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QTemporaryDir>

// Another logger's text file: each row measured against its header, and
// what the warning says where no row could be read.
class TestNonQeltRowCells : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A file with the titles on its first row, the date in its first cell
    // and the time in its second, loaded as the program loads it.
    File* loaded(const QString& text, const QString& delimiter, const QString& dateFormat = "dd.MM.yyyy",
                 const QString& timeFormat = "HH:mm:ss", bool titlesFromFile = true, int timeColumn = 2)
    {
        const QString name = QString("%1 %2").arg(QTest::currentTestFunction(), QTest::currentDataTag());
        const QString path = dir.filePath(name.simplified().replace(' ', '_') + ".txt");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        out.write(text.toLatin1());
        out.close();
        auto* file = new File(path);
        file->fileKind = DataFileKind::NonQelt;
        FileNonQeltSettings& s = file->nonQeltSettings;
        s.delimiterTab = delimiter == "\t";
        s.delimiterSemicolon = delimiter == ";";
        s.delimiterComma = delimiter == ",";
        s.dateTimeDateColumn = 1;
        s.dateTimeTimeColumn = timeColumn;
        s.dateTimeDateFormat = dateFormat;
        s.dateTimeTimeFormat = timeFormat;
        s.columnTitlesFromFile = titlesFromFile;
        file->loadNonQelt();
        return file;
    }

    static QString summary(const File& file, const QString& text)
    {
        return "Problem loading data file\n" + file.fileName + '\n' + text +
               "\n(see details for more information).";
    }

    // As text, where a missing value ("nan") equals itself.
    static QVector<QStringList> shown(const QVector<QVector<double>>& columns)
    {
        QVector<QStringList> texts;
        for (const QVector<double>& column : columns) {
            texts.append(QStringList());
            for (double v : column)
                texts.last() << QString::number(v);
        }
        return texts;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Empty cells at the end of a row or of the titles are no cells: every
    // row is read, with its values under their titles, without a word.
    void delimiterAtTheEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("rows end with it")
            << "Date;Time;A;B\n07.03.2021;10:00:00;1;2;\n07.03.2021;11:00:00;3;4;\n"
            << ";";
        QTest::newRow("titles end with it")
            << "Date;Time;A;B;\n07.03.2021;10:00:00;1;2\n07.03.2021;11:00:00;3;4\n"
            << ";";
        QTest::newRow("both, tabs") << "Date\tTime\tA\tB\t\n07.03.2021\t10:00:00\t1\t2\t\t\n"
                                       "07.03.2021\t11:00:00\t3\t4\t\n"
                                    << "\t";
    }

    void delimiterAtTheEnd()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        ScriptedPrompts prompts;
        QScopedPointer<File> file(loaded(text, delimiter));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file->dateTimes.size(), 2);
        QCOMPARE(file->columnTitles, (QStringList{"A", "B"}));
        QCOMPARE(file->columns, (QVector<QVector<double>>{{1, 3}, {2, 4}}));
    }

    // A row whose cells are not its header's is refused, naming its line and
    // both counts; where every row is, the warning says so rather than
    // blaming the formats, which read every row's date and time.
    void everyRowRefusedForItsCells()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(
            loaded("Date;Time;A\n07.03.2021;10:00:00;1;2\n07.03.2021;11:00:00;3;4\n", ";"));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file->dateTimes.isEmpty());
        QCOMPARE(prompts.records().first().text,
                 summary(*file, "No data line could be read: no line has the cells of the header on line 1"));
        QCOMPARE(
            prompts.records().first().details,
            QString("Line 2: 4 cell(s) on this line, the header on line 1 has 3, line will be skipped\n"
                    "Line 3: 4 cell(s) on this line, the header on line 1 has 3, line will be skipped\n"));
    }

    // A title with a line break in it, as spreadsheets write one, leaves a
    // quote open at the end of the titles' line: the warning says so.
    void lineBreakInAQuotedTitle()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(loaded("Date,Time,\"Rain\nmm\",B\n07.03.2021,10:00:00,1,2\n"
                                         "07.03.2021,11:00:00,3,4\n",
                                         ","));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file->dateTimes.isEmpty());
        QCOMPARE(prompts.records().first().text,
                 summary(*file, "No data line could be read: line 1 opens a quote it does not close (a cell "
                                "holds no line break)"));
    }

    // Without titles from the file the first row is a row, not a header:
    // its cells, empty ones included, are the file's columns, and its empty
    // cells are missing values. The rows below it fill them.
    void firstRowWithoutTitles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QVector<QStringList>>("columns");
        const QString rows = "07.03.2021;10:00:00;1;%1\n07.03.2021;11:00:00;3;4\n07.03.2021;12:00:00;5;6\n";
        const QVector<QStringList> two{{"1", "3", "5"}, {"nan", "4", "6"}};
        const QVector<QStringList> three{{"1", "3", "5"}, {"nan", "4", "6"}, {"nan", "nan", "nan"}};
        QTest::newRow("one empty last cell") << rows.arg("") << ";" << two;
        QTest::newRow("one empty last cell, tabs") << rows.arg("").replace(';', '\t') << "\t" << two;
        QTest::newRow("two empty last cells") << rows.arg(";") << ";" << three;
        QTest::newRow("two empty last cells, tabs") << rows.arg(";").replace(';', '\t') << "\t" << three;
    }

    void firstRowWithoutTitles()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QVector<QStringList>, columns);
        ScriptedPrompts prompts;
        QScopedPointer<File> file(loaded(text, delimiter, "dd.MM.yyyy", "HH:mm:ss", false));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file->dateTimes, (QVector<QDateTime>{QDateTime(QDate(2021, 3, 7), QTime(10, 0)),
                                                      QDateTime(QDate(2021, 3, 7), QTime(11, 0)),
                                                      QDateTime(QDate(2021, 3, 7), QTime(12, 0))}));
        QCOMPARE(shown(file->columns), columns);
        QCOMPARE(file->columnTitles.size(), columns.size());
    }

    // A row with more cells than the first row, or fewer than it fills, is
    // refused, naming the first row: no data row is called a header.
    void rowAgainstTheFirstRow()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(loaded("07.03.2021;10:00:00;1;\n07.03.2021;11:00:00;3;4;5\n"
                                         "07.03.2021;12:00:00\n07.03.2021;13:00:00;7\n",
                                         ";", "dd.MM.yyyy", "HH:mm:ss", false));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text, summary(*file, "Some data lines could not be processed"));
        QCOMPARE(
            prompts.records().first().details,
            QString("Line 2: 5 cell(s) on this line, the first row on line 1 has 4, line will be skipped\n"
                    "Line 3: 2 cell(s) on this line, the first row on line 1 has 3, line will be "
                    "skipped\n"));
        QCOMPARE(shown(file->columns), (QVector<QStringList>{{"1", "7"}, {"nan", "nan"}}));
    }

    // A row is measured against its header before its date is read: a cell
    // too many or too few at its start is named by the counts, as anywhere
    // else in the row. A note typed between the rows, which holds no date
    // or time, is named by its text.
    void rowMeasuredBeforeItsDate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        const QString counts =
            "Line 3: %1 cell(s) on this line, the header on line 1 has 4, line will be skipped\n";
        QTest::newRow("a cell too many at the start") << "x;07.03.2021;11:00:00;3;4" << counts.arg(5);
        QTest::newRow("a cell too many in the middle") << "07.03.2021;11:00:00;3;x;4" << counts.arg(5);
        QTest::newRow("a cell too few at the start") << "11:00:00;3;4" << counts.arg(3);
        QTest::newRow("a cell too few at the end") << "07.03.2021;11:00:00;3" << counts.arg(3);
        QTest::newRow("a note of two cells")
            << "Battery changed;sensor moved"
            << "Line 3: Invalid date and/or time \"Battery changed sensor moved\", line will be skipped\n";
        QTest::newRow("a note of five cells")
            << "Battery changed;sensor moved;a;b;c"
            << "Line 3: Invalid date and/or time \"Battery changed sensor moved\", line will be skipped\n";
    }

    void rowMeasuredBeforeItsDate()
    {
        QFETCH(QString, row);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(
            loaded("Date;Time;A;B\n07.03.2021;10:00:00;1;2\n" + row + "\n07.03.2021;12:00:00;5;6\n", ";"));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QTEST(prompts.records().first().details, "message");
        QCOMPARE(file->columns, (QVector<QVector<double>>{{1, 5}, {2, 6}}));
    }

    // The same where the date, the time and a zone share one cell, read by
    // the clock module's reader of zones.
    void rowStampedWithAZoneMeasuredBeforeItsDate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("a cell too many at the start")
            << "x;2021-03-07 11:00:00 UTC;3;4"
            << "Line 3: 4 cell(s) on this line, the header on line 1 has 3, line will be skipped\n";
        QTest::newRow("a note")
            << "Battery changed;sensor moved;a;b"
            << "Line 3: Invalid date and/or time \"Battery changed\", line will be skipped\n";
    }

    void rowStampedWithAZoneMeasuredBeforeItsDate()
    {
        QFETCH(QString, row);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(
            loaded("Time;A;B\n2021-03-07 10:00:00 UTC;1;2\n" + row + "\n2021-03-07 12:00:00 UTC;5;6\n", ";",
                   "yyyy-MM-dd", "HH:mm:ss t", true, 1));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QTEST(prompts.records().first().details, "message");
        QCOMPARE(file->columns, (QVector<QVector<double>>{{1, 5}, {2, 6}}));
    }

    // Only a quote that never closes on its line opens a quote: a title in
    // quotes that holds quotes of its own, or a quoted word inside a title,
    // leaves the formats as the likely reason no row reads.
    void quotesClosedInTheTitles_data()
    {
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("cause");
        const QString formats = "the date and time formats may not fit the file";
        QTest::newRow("a quoted title with doubled quotes")
            << "Date;Time;\"\"\"North\"\" probe\";B" << formats;
        QTest::newRow("a title that starts with a quoted word") << "Date;Time;\"North\" probe;B" << formats;
        QTest::newRow("a quote never closed")
            << "Date;Time;\"North probe;B"
            << "line 1 opens a quote it does not close (a cell holds no line break)";
    }

    void quotesClosedInTheTitles()
    {
        QFETCH(QString, titles);
        QFETCH(QString, cause);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(
            loaded(titles + "\n2021-03-07;10:00:00;1;2\n2021-03-07;11:00:00;3;4\n", ";"));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file->dateTimes.isEmpty());
        QCOMPARE(prompts.records().first().text, summary(*file, "No data line could be read: " + cause));
    }

    // Lines refused for an unknown zone beside lines refused for their
    // cells: the zone is no reason for every line.
    void zoneAndCellsRefused()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QScopedPointer<File> file(loaded("Date;Time;A\n07.03.2021;10:00 JST;1\n07.03.2021;10:10 UTC;1;2\n"
                                         "07.03.2021;10:20 UTC;1;2\n",
                                         ";", "dd.MM.yyyy", "HH:mm t"));
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(file->dateTimes.isEmpty());
        const QString text = prompts.records().first().text;
        QVERIFY2(!text.contains("JST"), qPrintable(text));
        QCOMPARE(text, summary(*file,
                               "No data line could be read: the date and time formats may not fit the file"));
    }
};

CORVANE_TEST_MAIN(TestNonQeltRowCells)
#include "tst_nonqelt_rowcells.moc"
