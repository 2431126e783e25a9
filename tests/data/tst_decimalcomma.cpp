/*
 * Writes small semicolon-separated text files to a temporary folder, imports each through File
 * with the decimal point switched off, and compares the resulting columns with exact values. Each
 * test sets the import settings on the File before loading, since the load takes its delimiter and
 * decimal sign from them. A ScriptedPrompts object stands by during every load: warnings are
 * announced to it beforehand and settled afterwards, so both a missing and an unexpected prompt
 * count.
 */
#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cmath>

// Other loggers' text files imported with a decimal comma: a cell reads as
// the number it shows, whether or not points group its digits.
class TestDecimalComma : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Installed once, ahead of the first load, and left in place for all the tests of the class.
    void initTestCase() { RecordingProgress::install(); }

    void cellsReadAsTheirNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("value");
        QTest::newRow("a comma alone") << "2,5" << 2.5;
        QTest::newRow("a negative fraction") << "-0,75" << -0.75;
        QTest::newRow("a comma with blanks around") << " 12,125 " << 12.125;
        QTest::newRow("a grouping point and a comma") << "1.234,5" << 1234.5;
        QTest::newRow("grouping points alone") << "1.234.567" << 1234567.0;
        // The ambiguous case: a single point followed by exactly three digits groups, so this is
        // 1234 and not 1.234.
        QTest::newRow("one grouping point") << "1.234" << 1234.0;
        QTest::newRow("grouping points and a comma") << "-12.345.678,9" << -12345678.9;
        QTest::newRow("a whole number") << "7" << 7.0;
    }

    void cellsReadAsTheirNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(double, value);
        // The row's tag becomes the file name, so a tag must hold only characters that a file name
        // may have.
        const QString path = dir.filePath(QString("%1.txt").arg(QTest::currentDataTag()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(("Time;Temp\n1/1/2020 0:00:00;" + cell + "\n1/1/2020 0:10:00;1\n").toLatin1());
        out.close();
        ScriptedPrompts prompts;
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterSemicolon = true;
        file.nonQeltSettings.separatorPoint = false;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.columnTitles, QStringList{"Temp"});
        QCOMPARE(file.columns.size(), 1);
        // Compared without a tolerance; the plain 1 of the second row shows that the odd cell
        // leaves its neighbour alone.
        QCOMPARE(file.columns[0], (QVector<double>{value, 1.0}));
    }

    // A point that groups no digits by three is no number in a file with
    // decimal commas: read without it, 2.02 would be 202. The cell is
    // missing and named by its line and column.
    void pointsThatGroupNothing_data()
    {
        QTest::addColumn<QString>("cell");
        // Each breaks the grouping differently: 1.2345 has four digits after the point, 1234.567
        // four before it, 1.234,5.6 a point after the comma. 0.500 does have three digits after
        // its point, but only a zero before it.
        for (const char* cell : {"2.02", "12.5", "0.5", "1.5e3", "1.2345", "1234.567", ".5", "0.500",
                                 "1.234,5.6", "1,234.5", "1.23,4"})
            QTest::newRow(cell) << cell;
    }

    void pointsThatGroupNothing()
    {
        QFETCH(QString, cell);
        const QString path = dir.filePath("points.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(("Time;Temp;B\n1/1/2020 0:00:00;" + cell + ";7\n1/1/2020 0:10:00;1;8\n").toLatin1());
        out.close();
        ScriptedPrompts prompts;
        // Announced before the load, which still succeeds: a bad cell warns but does not stop the
        // import.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterSemicolon = true;
        file.nonQeltSettings.separatorPoint = false;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 "Line 2: No number in column 2: \"" + cell + "\", read as a missing value\n");
        QCOMPARE(file.columns.size(), 2);
        // NaN equals nothing, itself included, so this cell can't be part of a vector comparison
        // as column B is below.
        QVERIFY2(std::isnan(file.columns[0][0]), qPrintable(QString::number(file.columns[0][0])));
        QCOMPARE(file.columns[0][1], 1.0);
        QCOMPARE(file.columns[1], (QVector<double>{7, 8}));
    }

    // The decimal time column reads its numbers by the same rule.
    void decimalTimes()
    {
        const QString path = dir.filePath("decimal.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With seconds as the unit, 1.800 is 1800 and 2.700,5 is 2700.5, while 1.5 groups nothing.
        // The values 1 to 4 in A tell which rows are kept.
        out.write("T;A\n0;1\n1.5;2\n1.800;3\n2.700,5;4\n");
        out.close();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        FileNonQeltSettings& s = file.nonQeltSettings;
        s.delimiterTab = false;
        s.delimiterSemicolon = true;
        s.separatorPoint = false;
        s.timeFormat = NonQeltTimeFormat::DecimalTimes;
        s.decimalTimeTimeUnit = TimeUnit::Seconds;
        s.decimalTimeDateTime = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        // Unlike a bad data cell, a bad time costs the whole row, so the value 2 is absent from
        // the column too.
        QCOMPARE(prompts.records().first().details,
                 QString("Line 3: Could not convert the decimal time to a number, line will be skipped\n"));
        QCOMPARE(file.secondsTimeLine, (QVector<double>{0, 1800, 2700.5}));
        QCOMPARE(file.columns, (QVector<QVector<double>>{{1, 3, 4}}));
    }
};

CORVANE_TEST_MAIN(TestDecimalComma)
#include "tst_decimalcomma.moc"
