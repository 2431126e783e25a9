#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "StampColumn.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QTemporaryDir>

// The "Load data file" warning a user gets after loading a file with lines
// the readers refuse: what its box says and what its details list.
class TestLoadMessages : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A sap-flow data file of the generic layout: a title line, the header
    // and the format line, then data from line 4.
    static QByteArray genericFile(const QByteArray& rows)
    {
        return "x\ndate,time,HFD1,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C,A C\n" + rows;
    }

    // The warning's details of a load of three stamped rows whose second
    // row's zone is `zone`; -1 rows read where the load itself fails.
    QString detailsOfZoneRow(const QString& zone, const QString& lastZone, int* rows)
    {
        *rows = -1;
        const QString path = dir.filePath("zones.txt");
        if (!writeStampRows(path, {"2021-06-01 11:00:00 UTC", "2021-06-01 12:00:00 " + zone,
                                   "2021-06-01 13:00:00 " + lastZone}))
            return QString();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        readStampsFromFirstColumn(file, "yyyy-MM-dd", "HH:mm:ss t");
        if (!file.loadNonQelt() || !prompts.unexpected().isEmpty() || prompts.pending() != 0)
            return QString();
        *rows = file.dateTimes.size();
        return prompts.records().first().details;
    }

    QString write(const QByteArray& bytes, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        RecordingProgress::install();
    }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // The details list the first 100 lines with a problem, then count the
    // rest; a row found out of order once every row is read, after the list
    // is full, is counted too and takes no listed line's place.
    void listedAndCountedLines_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("lateRowOutOfOrder");
        QTest::addColumn<QString>("countLine");
        QTest::newRow("100") << 100 << false << QString();
        QTest::newRow("101") << 101 << false << "1 more line with a problem is not listed.";
        QTest::newRow("102") << 102 << false << "2 more lines with a problem are not listed.";
        QTest::newRow("100, then a row out of order")
            << 100 << true << "1 more line with a problem is not listed.";
    }

    void listedAndCountedLines()
    {
        QFETCH(int, refused);
        QFETCH(bool, lateRowOutOfOrder);
        QFETCH(QString, countLine);
        QByteArray rows = "1/6/2020,10:00,1,2,3,4\n1/6/2020,10:10,1,2,3,4\n";
        for (int i = 0; i < refused; ++i)
            rows += "x/6/2020,10:20,1,2,3,4\n";
        if (lateRowOutOfOrder)
            rows += "1/6/2020,10:05,1,2,3,4\n";
        rows += "1/6/2020,10:20,1,2,3,4\n";
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", genericFile(rows)));
        VERIFY_PROMPTS_DONE(prompts);
        QString details;
        for (int line = 6; line < 6 + qMin(refused, 100); ++line)
            details += QString("Line %1: Problem converting day in date\n").arg(line);
        if (!countLine.isEmpty())
            details += countLine + '\n';
        QCOMPARE(prompts.records().first().details, details);
        QCOMPARE(f.data.dateTimesAll.size(), 3);
        QCOMPARE(f.data.dateTimesAll.last().time(), QTime(10, 20));
    }

    // A stamp's zone text that names no zone is named in the refused line's
    // message, cut where it runs past 80 characters.
    void unknownZoneTextCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cut");
        QTest::newRow("79 characters") << 79 << false;
        QTest::newRow("80 characters") << 80 << false;
        QTest::newRow("81 characters") << 81 << true;
    }

    void unknownZoneTextCut()
    {
        QFETCH(int, length);
        QFETCH(bool, cut);
        // The last character tells whether the text was cut.
        const QString zone = QString(length - 1, QLatin1Char('x')) + 'Q';
        const QString shown = cut ? zone.left(80) + "..." : zone;
        int rows = 0;
        QCOMPARE(detailsOfZoneRow(zone, "UTC", &rows),
                 "Line 3: \"" + shown +
                     "\" names no time zone of the system's time-zone database, line will be skipped\n");
        QCOMPARE(rows, 2);
    }

    // A row whose date and time cannot be read is quoted in its line's
    // message as written, cut where it runs past 80 characters (never
    // between the halves of a character), and each character that shows no
    // mark is written as its code, so a user sees what kept it from being read.
    void refusedTextQuoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString x79(79, QLatin1Char('x'));
        const QString face = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("80 characters") << x79 + 'Q' << x79 + 'Q';
        QTest::newRow("81 characters") << x79 + "xQ" << x79 + "x...";
        QTest::newRow("a character of two halves at the cut") << x79 + face << x79 + "...";
        QTest::newRow("a code past the cut") << x79 + QChar(0x202f) + 'Q' << x79 + "<U+202F>...";
        QTest::newRow("a narrow no-break space") << "2021-06-01 12:00:00" + QString(QChar(0x202f)) + "h"
                                                 << "2021-06-01 12:00:00<U+202F>h";
        QTest::newRow("a tab") << "2021-06-01\t12:00:0x"
                               << "2021-06-01<U+0009>12:00:0x";
        QTest::newRow("a zero-width space and a byte-order mark")
            << "2021-06-01" + QString(QChar(0x200b)) + "12:00:00" + QChar(0xfeff)
            << "2021-06-01<U+200B>12:00:00<U+FEFF>";
        QTest::newRow("letters, signs and plain spaces as written")
            << "1 M\u00e4rz 2021 12:00 \"" + face + "\""
            << "1 M\u00e4rz 2021 12:00 \"" + face + "\"";
    }

    void refusedTextQuoted()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const QString path = dir.filePath("quoted.txt");
        QVERIFY(writeStampRows(path, {"2021-06-01 11:00:00", text, "2021-06-01 13:00:00"}, ';'));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(path);
        readStampsFromFirstColumn(file, "yyyy-MM-dd", "HH:mm:ss");
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterSemicolon = true;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 "Line 3: Invalid date and/or time \"" + shown + "\", line will be skipped\n");
        QCOMPARE(file.dateTimes.size(), 2);
    }

    // A row stamped with an abbreviation the computer's zone does not go by
    // is refused naming that zone, saying that offsets read everywhere; any
    // other zone text as no zone of the database.
    void zoneTextOfNoZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("message");
        const QString abbreviation =
            "\"%1\" is not an abbreviation this computer's time zone (%2) uses: a stamp with a zone's "
            "abbreviation is read only on a computer in that zone, one with an offset (such as +02:00) on every "
            "computer";
        QTest::newRow("CEST in New York") << QByteArray("America/New_York") << "CEST"
                                          << abbreviation.arg("CEST", "America/New_York");
        QTest::newRow("EDT in Berlin") << QByteArray("Europe/Berlin") << "EDT"
                                       << abbreviation.arg("EDT", "Europe/Berlin");
        QTest::newRow("MSK in Berlin, a copy of the zone")
            << QByteArray("right/Europe/Berlin") << "MSK" << abbreviation.arg("MSK", "Europe/Berlin");
        QTest::newRow("a misspelt name") << QByteArray("America/New_York") << "Europe/Berlim"
                                         << "\"Europe/Berlim\" names no time zone of the system's time-zone "
                                            "database";
    }

    void zoneTextOfNoZone()
    {
        QFETCH(QByteArray, system);
        QFETCH(QString, zone);
        QFETCH(QString, message);
        const LocalZone local(system);
        int rows = 0;
        QCOMPARE(detailsOfZoneRow(zone, "+01:00", &rows), "Line 3: " + message + ", line will be skipped\n");
        QCOMPARE(rows, 2);
    }

    // Where not one row could be read, the warning says so; where one was,
    // that some lines could not be processed. (Another logger's file, whose
    // formats the user gives, is tested with its reader.)
    void summaryOfTheWarning_data()
    {
        QTest::addColumn<bool>("sapFlow");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("summary");
        const QString some = "Some data lines could not be processed\n(see details for more information).";
        const QString none = "No data line could be read\n(see details for more information).";
        const QByteArray channels = "date time,S1,\nd/M/yyyy h:m,a,\n13/13/2020 1:1,1,\n";
        QTest::newRow("a file of other channels, no row read") << false << channels + "x,2,\n" << none;
        QTest::newRow("a file of other channels, one row read") << false << channels + "1/1/2020 0:10,2,\n"
                                                                << some;
        const QByteArray refused = "x/6/2020,10:00,1,2,3,4\n";
        QTest::newRow("a sap-flow data file, no row read")
            << true << genericFile(refused + "x/6/2020,10:10,1,2,3,4\n") << none;
        QTest::newRow("a sap-flow data file, one row read")
            << true << genericFile(refused + "1/6/2020,10:10,1,2,3,4\n") << some;
    }

    void summaryOfTheWarning()
    {
        QFETCH(bool, sapFlow);
        QFETCH(QByteArray, content);
        QFETCH(QString, summary);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        const QString path = write(content, "data.csv");
        QVERIFY(!path.isEmpty());
        if (sapFlow) {
            StoreFixture f(0, "HFD1");
            // Fewer than two rows make no record: the load fails after the warning.
            QVERIFY(!f.loadPath(path));
        } else {
            Sensor sensor("S1", path, Sensor::CombinedDateTime);
            QVERIFY(sensor.load());
        }
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text, "Problem loading data file\n" + path + '\n' + summary);
    }
};

CORVANE_TEST_MAIN(TestLoadMessages)
#include "tst_loadmessages.moc"
