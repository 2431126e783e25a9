/*
 * Builds small data files for the layouts from Hfd to Tdp, loads them through StoreFixture and
 * compares the stored times, the first value column and the battery column. The data functions
 * choose layout and cells, and the tests of the same name add the layout's prefix and title row.
 * An expected warning has to be given to ScriptedPrompts before the load, and its text is read
 * from the records afterwards. Values are numbered by row before the point and by value column
 * after it, so 2.04 in the battery column would show a shifted cell.
 */
#include "DataContainer.h"
#include "InstrumentLayouts.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

using namespace InstrumentLayouts;

// A data row is measured against its title row in every layout: a row with
// a cell too many (a decimal comma typed into a comma file) or too few (a
// logger that lost power while writing) is refused and named, never read
// with another cell's value; an empty last cell is a missing value.
class TestLayoutRowCells : public QObject
{
    Q_OBJECT

    // The series the first value column goes to.
    static QVector<double> firstColumn(const DataContainer& data, int layout)
    {
        // Hfd and Tdp store their first value column at the last position, index 1 of two; the
        // others compared here use index 0. value() gives an empty list for an index that does not
        // exist, so the comparison fails instead of the test program stopping.
        switch (layout) {
        case Hfd:
            return data.symmetricDegreesAll.value(1); // the first pair feeds the last position
        case Dynagage:
            return data.dynagageChannelsAll.value(0);
        case Tdp:
            return data.tdpDeltaTAll.value(1);
        default:
            return data.rawVelocitiesAll.value(0);
        }
    }
    static QVector<double> battery(const DataContainer& data)
    {
        const int at = data.additionalDataNames.indexOf("Battery (V)");
        return at < 0 ? QVector<double>() : data.additionalDataAll.at(at);
    }
    static QStringList details(const ScriptedPrompts& prompts)
    {
        return prompts.records().isEmpty()
                   ? QStringList()
                   : prompts.records().first().details.split("\n", Qt::SkipEmptyParts);
    }
    // As text, where a missing value ("nan") equals itself.
    static QStringList text(const QVector<double>& values)
    {
        QStringList texts;
        for (double v : values)
            texts << QString::number(v);
        return texts;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void rowAgainstTitleRow_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("delimiter");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("cells"); // of a refused row; 0 where the row is kept
        // Indexed by the layout number, so the names have to stand in the order of the layouts
        // from Hfd to Tdp.
        static const char* const names[] = {"HFD", "Device Serial #", "Serial Number:", "#WZK", "#DYN",
                                            "#TDP"};
        for (int layout = Hfd; layout <= Tdp; ++layout) {
            for (const char* delimiter : {",", ";"}) {
                const QByteArray name = QByteArray(names[layout]) + " " + delimiter + " ";
                // Date, time and six values make 8 cells against 7 titles; read by place, the
                // battery would become 2.04 instead of 2.05.
                QTest::newRow(name + "cell too many")
                    << layout << QByteArray(delimiter)
                    << QByteArray("01/06/2021,10:30:00,2.01,2.02,77,2.03,2.04,2.05") << 8;
                QTest::newRow(name + "cell too few")
                    << layout << QByteArray(delimiter)
                    << QByteArray("01/06/2021,10:30:00,2.01,2.02,2.03,2.04") << 6;
                // The trailing comma makes a seventh, empty cell, so the count agrees and the
                // battery is stored as NaN.
                QTest::newRow(name + "empty last cell")
                    << layout << QByteArray(delimiter)
                    << QByteArray("01/06/2021,10:30:00,2.01,2.02,2.03,2.04,") << 0;
            }
        }
    }

    void rowAgainstTitleRow()
    {
        QFETCH(int, layout);
        QFETCH(QByteArray, delimiter);
        QFETCH(QByteArray, row);
        QFETCH(int, cells);
        QByteArray content = prefix(layout) + titles(layout) +
                             "\n01/06/2021,10:00:00,1.01,1.02,1.03,1.04,1.05\n" + row +
                             "\n01/06/2021,11:00:00,3.01,3.02,3.03,3.04,3.05\n";
        // Everything is written with commas and changed as a whole, so no cell above may hold a
        // comma of its own. The CFMT tag has to change along with the delimiter; where a prefix
        // has no such tag, the second replacement does nothing.
        content.replace(",", delimiter).replace("CFMT_2E2C", delimiter == ";" ? "CFMT_2E3B" : "CFMT_2E2C");
        // The replacement leaves line breaks alone, so the plain prefix still gives the right
        // line; the tested row stands two lines below the title row, after the sound 10:00 row.
        const int titleLine = prefix(layout).count('\n') + 1;

        ScriptedPrompts prompts;
        if (cells > 0)
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(kind(layout));
        QVERIFY(f.load("rows.csv", content));
        VERIFY_PROMPTS_DONE(prompts);
        if (cells > 0) {
            QCOMPARE(details(prompts),
                     QStringList{QString("Line %1: %2 cell(s) on this line, the header on line %3 "
                                         "has 7, line will be skipped")
                                     .arg(titleLine + 2)
                                     .arg(cells)
                                     .arg(titleLine)});
            // The refused 10:30 row leaves no time behind, and the 11:00 row follows directly.
            QCOMPARE(f.data.dateTimesAll, (QVector<QDateTime>{QDateTime(QDate(2021, 6, 1), QTime(10, 0)),
                                                              QDateTime(QDate(2021, 6, 1), QTime(11, 0))}));
            QCOMPARE(text(firstColumn(f.data, layout)), text({1.01, 3.01}));
            QCOMPARE(text(battery(f.data)), text({1.05, 3.05}));
        } else {
            QCOMPARE(f.data.dateTimesAll.size(), 3);
            QCOMPARE(text(firstColumn(f.data, layout)), text({1.01, 2.01, 3.01}));
            QCOMPARE(text(battery(f.data)), text({1.05, qQNaN(), 3.05}));
        }
    }

    // A year of one or two digits is the year it stands for, as in every
    // reader (a generic file's rows too): 00-49 20yy, 50-99 19yy.
    void twoDigitYear_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("year");
        QTest::addColumn<int>("full");
        const QList<QPair<QByteArray, int>> years{{"21", 2021}, {"99", 1999}, {"7", 2007}};
        for (const auto& year : years) {
            // The layout column is declared as int and QtTest checks the type of each cell, hence
            // the cast from the enum.
            QTest::addRow("HFD, %s", year.first.constData()) << int(Hfd) << year.first << year.second;
            QTest::addRow("Device Serial #, %s", year.first.constData())
                << int(DeviceSerial) << year.first << year.second;
        }
    }

    void twoDigitYear()
    {
        QFETCH(int, layout);
        QFETCH(QByteArray, year);
        QFETCH(int, full);
        ScriptedPrompts prompts;
        StoreFixture f(kind(layout));
        // 31/12 has only one reading as day and month, so the check rests on how the year is read.
        QVERIFY(f.load("year.csv", prefix(layout) + titles(layout) + "\n31/12/" + year +
                                       ",10:00:00,1.01,1.02,1.03,1.04,1.05\n31/12/" + year +
                                       ",11:00:00,3.01,3.02,3.03,3.04,3.05\n"));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(f.data.dateTimesAll, (QVector<QDateTime>{QDateTime(QDate(full, 12, 31), QTime(10, 0)),
                                                          QDateTime(QDate(full, 12, 31), QTime(11, 0))}));
        QCOMPARE(text(firstColumn(f.data, layout)), text({1.01, 3.01}));
    }
};

CORVANE_TEST_MAIN(TestLayoutRowCells)
#include "tst_layout_rowcells.moc"
