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
                 const QString& timeFormat = "HH:mm:ss")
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
        s.dateTimeTimeColumn = 2;
        s.dateTimeDateFormat = dateFormat;
        s.dateTimeTimeFormat = timeFormat;
        file->loadNonQelt();
        return file;
    }

    static QString summary(const File& file, const QString& text)
    {
        return "Problem loading data file\n" + file.fileName + '\n' + text +
               "\n(see details for more information).";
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
