#include "DataContainer.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <cmath>
#include <limits>

// The Dynagage and TDP tagged layouts.
class TestLayoutTagged : public QObject
{
    Q_OBJECT

    static QByteArray section(const QByteArray& tag, const QByteArray& titles, const QByteArray& rows,
                              const QByteArray& cfmt = "CFMT_2E2C", const QByteArray& serial = "S1")
    {
        // The header lines keep their commas even when titles and rows use semicolons. The rows
        // have to bring their own final line break, because tdpSections() puts a second section
        // directly behind the first.
        return tag + "\n" + cfmt + "\nSerial Number:," + serial + "\nInstrument Name:,Gauge\n#DATA_START\n" +
               titles + "\n" + rows;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void dynagageFixture()
    {
        ScriptedPrompts prompts;
        StoreFixture f(3);
        QVERIFY(f.loadPath(testDataPath("store_dynagage.csv")));
        // The four channel series belong to one gauge, so they count as one position and not as
        // four.
        QCOMPARE(f.data.numPositions, 1);
        QCOMPARE(f.data.dynagageChannelsAll,
                 (DataContainer::Series{
                     {0.12, 0.13, 0.14}, {0.34, 0.35, 0.36}, {0.05, 0.06, 0.07}, {12.1, 12.2, 12.3}}));
        QCOMPARE(f.data.additionalDataNames, QStringList{"DOY"});
        QCOMPARE(f.data.positionsStringList(), QStringList{"0.5 cm"});
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Rows are always Ah, Bh, Ch, Vin; "Charge" right of "Ch" takes that column.
    void dynagageColumnOrder()
    {
        ScriptedPrompts prompts;
        StoreFixture f(3);
        // In the first row Vin is 12,1, Ch 1, Bh 2, Ah 3 and Charge 9. The stored order is
        // therefore 3, 2, 9, 12.1, and the Ch column that lost its place is kept as an extra
        // column.
        QVERIFY(f.load("d.csv", section("#DYN", "Date;Time;Vin;Ch;Bh;Ah;Charge",
                                        "1/6/2020;10:00:00;12,1;1;2;3;9\n1/6/2020;10:10:00;12;1;2;3;8\n",
                                        "CFMT_2C3B")));
        QCOMPARE(f.data.dynagageChannelsAll, (DataContainer::Series{{3, 3}, {2, 2}, {9, 8}, {12.1, 12}}));
        QCOMPARE(f.data.additionalDataNames, QStringList{"Ch"});
        VERIFY_PROMPTS_DONE(prompts);
    }

    void dynagageMessages_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rows");
        QTest::newRow("no Vin")
            << section("#DYN", "Date,Time,Ah,Bh,Ch", "1/6/2020,10:00:00,1,2,3\n")
            << QStringList{"Line 6: Could not find 'Ah', 'Bh', 'Ch' and 'Vin' in header line"} << 0;
        QTest::newRow("bad Bh")
            << section("#DYN", "Date,Time,Ah,Bh,Ch,Vin",
                       "1/6/2020,10:00:00,1,x,3,4\n1/6/2020,10:10:00,1,2,y,z\n")
            << QStringList{"Line 7: No number in column 4: \"x\", read as a missing value",
                           "Line 8: No number in column 5: \"y\", read as a missing value",
                           "Line 8: No number in column 6: \"z\", read as a missing value"}
            << 2;
    }

    void dynagageMessages()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(int, rows);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(3);
        // The same number decides the result of the load and the length of the channels: no row
        // makes it fail, two make it succeed.
        QCOMPARE(f.load("d.csv", content), rows >= 2);
        QCOMPARE(prompts.records().first().details, messages.join("\n") + "\n");
        for (const QVector<double>& row : f.data.dynagageChannelsAll)
            QCOMPARE(row.size(), rows);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void tdpFixture()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(4);
        // The list gets an entry before the load and still has to end with one entry per position,
        // three here, with type 0 in the first.
        f.settings.tdpDeltaTMaxList.append(TdpDeltaTMax());
        QVERIFY(f.loadPath(testDataPath("store_tdp.csv")));
        QCOMPARE(f.data.numPositions, 3);
        // The first dT column is the last (shallowest) position; a field
        // that is no number is missing. A single comma is a decimal point in
        // the extra column too, though the CFMT line names a point.
        QCOMPARE(prompts.records().value(0).details,
                 QString("Line 7: No number in column 5: \"abc\", read as a missing value\n"));
        QCOMPARE(f.data.tdpDeltaTAll.size(), 3);
        QCOMPARE(f.data.tdpDeltaTAll[0], (QVector<double>{6.3, 6.4}));
        QCOMPARE(f.data.tdpDeltaTAll[1].value(0), 5.2);
        // NaN is unequal to itself, so this position can't be compared as a whole list like the
        // other two.
        QVERIFY(std::isnan(f.data.tdpDeltaTAll[1].value(1)));
        QCOMPARE(f.data.tdpDeltaTAll[2], (QVector<double>{4.1, 4.25}));
        QCOMPARE(f.data.additionalDataNames, (QStringList{"DOY", "Bat"}));
        QCOMPARE(f.data.additionalDataAll.size(), 2);
        QCOMPARE(f.data.additionalDataAll[0], (QVector<double>{153, 153}));
        QCOMPARE(f.data.additionalDataAll[1], (QVector<double>{12.5, 1.5}));
        QCOMPARE(f.settings.tdpDeltaTMaxList.size(), 3);
        QCOMPARE(f.settings.tdpDeltaTMaxList.at(0).type, 0);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void tdpWithoutDeltaT()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(4);
        // Temp is no dT column, so no row can be stored and the load fails. The warning explains
        // the title row, while errorString gives the reason for the failure as a whole.
        QVERIFY(!f.load("t.csv", section("#TDP", "Date,Time,Temp", "1/6/2020,10:00:00,1\n")));
        QCOMPARE(prompts.records().first().details, QString("Line 6: Unable to find dT columns\n"));
        QCOMPARE(f.data.errorString, QString("Less than two lines of valid data found"));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Data rows of the TDP layout: what is skipped (with the line's number)
    // and what is stored; every series stays as long as the time line.
    void tdpRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVector<double>>("stored"); // position 1, position 0, Bat
        QTest::newRow("sound") << QByteArray("1/6/2020,10:40:00,4.5,5.5,11") << QString()
                               << QVector<double>{4.5, 5.5, 11};
        QTest::newRow("extra column empty")
            << QByteArray("1/6/2020,10:40:00,4.5,5.5,") << QString() << QVector<double>{4.5, 5.5, qQNaN()};
        // The spaces around 4.5 do no harm. The word Present in the Bat column is stored as 1
        // without a message, unlike "abc" in a dT column.
        QTest::newRow("no number") << QByteArray("1/6/2020,10:40:00, 4.5 ,abc,Present")
                                   << "Line 9: No number in column 4: \"abc\", read as a missing value"
                                   << QVector<double>{4.5, std::numeric_limits<double>::quiet_NaN(), 1};
        QTest::newRow("too few fields")
            << QByteArray("1/6/2020,10:40:00,4.5")
            << "Line 9: 3 cell(s) on this line, the header on line 6 has 5, line will be skipped"
            << QVector<double>();
        // Dates are read day first, so 1/13/2020 has month 13 and is refused instead of being
        // turned round to 13 January.
        QTest::newRow("invalid date")
            << QByteArray("1/13/2020,10:40:00,4.5,5.5,11")
            << "Line 9: This line doesn't contain a valid date, line will be skipped" << QVector<double>();
        // The hours end at 23; 24:00:00 is not taken as midnight of the next day.
        QTest::newRow("invalid time")
            << QByteArray("1/6/2020,24:00:00,4.5,5.5,11")
            << "Line 9: This line doesn't contain a valid time, line will be skipped" << QVector<double>();
    }

    void tdpRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, message);
        QFETCH(QVector<double>, stored);
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(4);
        QVERIFY(
            f.load("t.csv", section("#TDP", "Date,Time,dT1,dT2,Bat",
                                    "1/6/2020,10:00:00,1,2,12\n1/6/2020,10:30:00,1,2,12\n" + row + "\n")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().isEmpty() ? QString() : prompts.records().first().details,
                 message.isEmpty() ? QString() : message + "\n");
        const int rows = f.data.dateTimesAll.size();
        QCOMPARE(rows, stored.isEmpty() ? 2 : 3);
        for (const DataContainer::Series* series : {&f.data.tdpDeltaTAll, &f.data.additionalDataAll})
            for (const QVector<double>& values : *series)
                QCOMPARE(values.size(), rows);
        if (!stored.isEmpty()) {
            // The first dT column goes to the last position, so with two columns dT1 is read at
            // index 1 and dT2 at index 0.
            QCOMPARE(f.data.tdpDeltaTAll.at(1).last(), stored.at(0));
            QCOMPARE(f.data.tdpDeltaTAll.at(0).last(), stored.at(1));
            QCOMPARE(f.data.additionalDataAll.at(0).last(), stored.at(2));
        }
    }

    // A later section with another number of dT columns would shift depths
    // against the earlier rows: it is skipped, and every row stays as long as
    // the time line. One with the same columns continues the series.
    void tdpSections_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("same columns")
            << section("#TDP", "Date,Time,dT1,dT2", "2/6/2020,10:00:00,3,4\n") << 3 << QStringList();
        QTest::newRow("more columns")
            << section("#TDP", "Date,Time,dT1,dT2,dT3", "2/6/2020,10:00:00,3,4,5\n") << 2
            << QStringList{
                   "Line 14: Different number of dT columns than in the sections before, section skipped"};
        QTest::newRow("fewer columns")
            << section("#TDP", "Date,Time,dT1", "2/6/2020,10:00:00,3\n") << 2
            << QStringList{
                   "Line 14: Different number of dT columns than in the sections before, section skipped"};
        // The same instrument named by another of its lines.
        QTest::newRow("no serial line, same instrument name")
            << QByteArray("#TDP\nCFMT_2E2C\nInstrument Name:,Gauge\n#DATA_START\nDate,Time,dT1,dT2\n"
                          "2/6/2020,10:00:00,3,4\n")
            << 3 << QStringList();
        // Both sections name the instrument Gauge, yet the differing serial is enough to skip the
        // second one.
        QTest::newRow("another instrument")
            << section("#TDP", "Date,Time,dT1,dT2", "2/6/2020,10:00:00,3,4\n", "CFMT_2E2C", "S2") << 2
            << QStringList{"Line 14: Section of another instrument (S2), its lines are skipped"};
    }

    void tdpSections()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, rows);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning);
        StoreFixture f(4);
        QVERIFY(f.load(
            "t.csv",
            section("#TDP", "Date,Time,dT1,dT2", "1/6/2020,10:00:00,1,2\n1/6/2020,11:00:00,1,2\n") + second));
        QCOMPARE(f.data.numPositions, 2);
        QCOMPARE(f.data.dateTimesAll.size(), rows);
        for (const QVector<double>& row : f.data.tdpDeltaTAll)
            QCOMPARE(row.size(), rows);
        // Position 0 holds dT2: 4 when the second section is read, otherwise the 2 of the 11:00
        // row.
        QCOMPARE(f.data.tdpDeltaTAll.at(0).last(), rows == 3 ? 4.0 : 2.0);
        // The list follows the positions of the first section, so a skipped section with three dT
        // columns adds no entry.
        QCOMPARE(f.settings.tdpDeltaTMaxList.size(), 2);
        // Without a message there is no prompt, and first() may not be called on an empty list.
        if (!messages.isEmpty())
            QCOMPARE(prompts.records().first().details, messages.join("\n") + "\n");
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestLayoutTagged)
#include "tst_layout_tagged.moc"
