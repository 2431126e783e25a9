#include "DataContainer.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"

#include <QTemporaryDir>

// The rows of other sensors' channels as the program reads them when a data
// file is added: measured against their header as the sap-flow rows of the
// same file are, with one reading of a year, and one warning for the file.
class TestSensorRows : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString& text)
    {
        const QString path = dir.filePath("data.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toLatin1());
        return path;
    }

    static QDateTime at(int y, int mo, int d, int h, int mi)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // A row is measured by its filled cells against the header widened by
    // the label line: a delimiter at the end of a line, or none, leaves the
    // row whole, and a label line may name a column its header leaves
    // without a title.
    void rowsReadAgainstTheirHeader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QVector<double>>("values");
        const QString header = "date time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)%1\n"
                               "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,A degC,B V%1\n";
        const QString rows = "01/06/2021 10:00:00,152,1.01,1.02,1.03,1.04,1.05%1\n"
                             "01/06/2021 10:30:00,152,2.01,2.02,2.03,2.04,2.05%1\n";
        const QVector<double> battery{1.05, 2.05};
        QTest::newRow("lines without a delimiter at their end")
            << header.arg("") + rows.arg("") << "Battery (V)"
            << "B (V)" << battery;
        QTest::newRow("lines with a delimiter at their end")
            << header.arg(",") + rows.arg(",") << "Battery (V)"
            << "B (V)" << battery;
        QTest::newRow("rows with a delimiter at their end, the header without")
            << header.arg("") + rows.arg(",") << "Battery (V)"
            << "B (V)" << battery;
        QTest::newRow("a label line wider than its header")
            << "date time,S1\ndd/MM/yyyy HH:mm,S1 (u),battery\n07/03/2021 10:00,1,12.5\n"
               "07/03/2021 10:10,2,12.4\n"
            << "S1"
            << "S1 (u)" << QVector<double>{1, 2};
    }

    void rowsReadAgainstTheirHeader()
    {
        QFETCH(QString, text);
        QFETCH(QString, sensor);
        QFETCH(QString, channel);
        ScriptedPrompts prompts;
        File file(writeFile(text));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const Sensor* read = file.nonSapFlowSensor(sensor);
        QVERIFY(read);
        QCOMPARE(read->dateTimes().size(), 2);
        QTEST(read->channelData(channel), "values");
    }

    // A year of two digits is the year it stands for and one of four digits
    // is read as written, whatever width the format line gives its year: the
    // sap-flow sensor and the other sensor of one file read one date.
    void oneYearForEverySensorOfAFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("zone");
        QTest::newRow("two-digit years under a four-digit format") << "dd/mm/yyyy"
                                                                   << "01/06/49"
                                                                   << "";
        QTest::newRow("four-digit years under a two-digit format") << "dd/mm/yy"
                                                                   << "01/06/2049"
                                                                   << "";
        // A format with a zone is read by the clock module's reader of stamps.
        QTest::newRow("two-digit years, stamped with a zone") << "dd/mm/yyyy"
                                                              << "01/06/49"
                                                              << " UTC";
        QTest::newRow("four-digit years, stamped with a zone") << "dd/mm/yy"
                                                               << "01/06/2049"
                                                               << " UTC";
    }

    void oneYearForEverySensorOfAFile()
    {
        QFETCH(QString, format);
        QFETCH(QString, date);
        QFETCH(QString, zone);
        // A machine whose clock is not the stamps': rows stamped with UTC
        // are at their UTC instants, rows without a zone on its clock.
        const LocalZone local("Europe/Berlin");
        ScriptedPrompts prompts;
        File file(writeFile("date time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n" + format + " hh:mm:ss" +
                            (zone.isEmpty() ? "" : " t") + ",doy,S degC,A degC,S degC,A degC,B V\n" + date +
                            " 10:00:00" + zone + ",152,1.01,1.02,1.03,1.04,1.05\n" + date + " 10:30:00" +
                            zone + ",152,2.01,2.02,2.03,2.04,2.05\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const QVector<QDateTime> expected =
            zone.isEmpty() ? QVector<QDateTime>{QDateTime(QDate(2049, 6, 1), QTime(10, 0)),
                                                QDateTime(QDate(2049, 6, 1), QTime(10, 30))}
                           : QVector<QDateTime>{at(2049, 6, 1, 10, 0), at(2049, 6, 1, 10, 30)};
        QVERIFY(file.sensorDataList.size() == 1);
        QCOMPARE(file.sensorDataList.first()->dateTimesAll, expected);
        QVERIFY(file.nonSapFlowSensor("Battery (V)"));
        QCOMPARE(file.nonSapFlowSensor("Battery (V)")->dateTimes(), expected);
        QCOMPARE(file.nonSapFlowSensor("Battery (V)")->channelData("B (V)"), (QVector<double>{1.05, 2.05}));
    }

    // A generic file's rows read by its format line, zone section included,
    // for every sensor of the file: the sap-flow rows and the battery at the
    // same instants, on the clock the stamps name (its days too), whatever
    // the machine's zone; rows without a zone on the machine's clock.
    void everySensorOnTheStampsClock_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QVector<QDateTime>>("instants");
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<bool>("localClock");
        QTest::addColumn<bool>("twoColumns");
        const QDate may31(2021, 5, 31), june1(2021, 6, 1);
        QTest::newRow("UTC stamps on a Berlin machine")
            << QByteArray("Europe/Berlin")
            << QStringList{"31/05/2021 23:50:00 UTC", "01/06/2021 00:10:00 UTC", "01/06/2021 10:00:00 UTC",
                           "01/06/2021 10:30:00 UTC"}
            << QVector<QDateTime>{at(2021, 5, 31, 23, 50), at(2021, 6, 1, 0, 10), at(2021, 6, 1, 10, 0),
                                  at(2021, 6, 1, 10, 30)}
            << QList<QDate>{may31, june1} << false << false;
        QTest::newRow("+02:00 stamps on a New York machine")
            << QByteArray("America/New_York")
            << QStringList{"31/05/2021 23:50:00 +02:00", "01/06/2021 00:10:00 +02:00",
                           "01/06/2021 10:00:00 +02:00", "01/06/2021 10:30:00 +02:00"}
            << QVector<QDateTime>{at(2021, 5, 31, 21, 50), at(2021, 5, 31, 22, 10), at(2021, 6, 1, 8, 0),
                                  at(2021, 6, 1, 8, 30)}
            << QList<QDate>{may31, june1} << false << false;
        // A date column and a time column, whose format holds the zone.
        QTest::newRow("+02:00 stamps in a time column, on a New York machine")
            << QByteArray("America/New_York")
            << QStringList{"31/05/2021 23:50:00 +02:00", "01/06/2021 00:10:00 +02:00",
                           "01/06/2021 10:00:00 +02:00"}
            << QVector<QDateTime>{at(2021, 5, 31, 21, 50), at(2021, 5, 31, 22, 10), at(2021, 6, 1, 8, 0)}
            << QList<QDate>{may31, june1} << false << true;
        QTest::newRow("stamps that change zone, in order, on a UTC machine")
            << QByteArray("UTC")
            << QStringList{"01/06/2021 12:00:00 +02:00", "01/06/2021 10:30:00 UTC", "01/06/2021 11:00:00 UTC"}
            << QVector<QDateTime>{at(2021, 6, 1, 10, 0), at(2021, 6, 1, 10, 30), at(2021, 6, 1, 11, 0)}
            << QList<QDate>{june1} << false << false;
        // 10:00 in Berlin's summer is 08:00 UTC.
        QTest::newRow("no zone, on a Berlin machine")
            << QByteArray("Europe/Berlin") << QStringList{"01/06/2021 10:00:00", "01/06/2021 10:30:00"}
            << QVector<QDateTime>{at(2021, 6, 1, 8, 0), at(2021, 6, 1, 8, 30)} << QList<QDate>{june1} << true
            << false;
        QTest::newRow("no zone, in two columns, on a Berlin machine")
            << QByteArray("Europe/Berlin") << QStringList{"01/06/2021 10:00:00", "01/06/2021 10:30:00"}
            << QVector<QDateTime>{at(2021, 6, 1, 8, 0), at(2021, 6, 1, 8, 30)} << QList<QDate>{june1} << true
            << true;
    }

    void everySensorOnTheStampsClock()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QStringList, stamps);
        QFETCH(QVector<QDateTime>, instants);
        QFETCH(QList<QDate>, days);
        QFETCH(bool, localClock);
        QFETCH(bool, twoColumns);
        const LocalZone local(machine);
        const bool zoned = stamps.first().count(' ') == 2;
        const QString apart = twoColumns ? "," : " ";
        QString text = "date" + apart + "time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n" + "dd/mm/yyyy" +
                       apart + "hh:mm:ss" + QString(zoned ? " t" : "") +
                       ",doy,S degC,A degC,S degC,A degC,B V\n";
        QVector<double> battery;
        for (int i = 0; i < stamps.size(); ++i) {
            text += QString(stamps.at(i)).replace(stamps.at(i).indexOf(' '), 1, apart) +
                    QString(",152,1.0%1,1.02,1.03,1.04,12.%1\n").arg(i);
            battery << 12.0 + i / 10.0;
        }
        ScriptedPrompts prompts;
        File file(writeFile(text));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorDataList.size(), 1);
        const DataContainer* sapFlow = file.sensorDataList.first();
        const Sensor* other = file.nonSapFlowSensor("Battery (V)");
        QVERIFY(other);
        QCOMPARE(sapFlow->dateTimesAll, instants);
        QCOMPARE(other->dateTimes(), instants);
        QCOMPARE(other->channelData("B (V)"), battery);
        QCOMPARE(sapFlow->symmetricDegreesAll.value(1).size(), instants.size());
        // The days are those of the record's clock, the same for both.
        QCOMPARE(sapFlow->clock(), other->clock());
        QCOMPARE(sapFlow->clock().isLocal(), localClock);
        QCOMPARE(sapFlow->datesAll, days);
        QCOMPARE(other->dates(), days);
        QCOMPARE(sapFlow->secondsTimeLineAll.last(), instants.first().secsTo(instants.last()) * 1.0);
    }

    // A year of three digits is no year, in every reader of a generic file:
    // the row is refused by each sensor, named, never read as 2021.
    void threeDigitYearIsNoYear()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeFile("date time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n"
                            "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,A degC,B V\n"
                            "03/04/2021 10:00:00,93,1.01,1.02,1.03,1.04,12.1\n"
                            "3/4/021 10:10:00,93,2.01,2.02,2.03,2.04,12.2\n"
                            "03/04/2021 10:20:00,93,3.01,3.02,3.03,3.04,12.3\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 QString("Sensor HFD8-1:\nLine 4: Invalid date\n"
                         "Sensor Battery (V):\nLine 4 skipped: \"3/4/021 10:10:00\" does not contain a valid "
                         "date and/or time.\n"));
        const QVector<QDateTime> expected{at(2021, 4, 3, 10, 0), at(2021, 4, 3, 10, 20)};
        QCOMPARE(file.sensorDataList.first()->dateTimesAll, expected);
        QCOMPARE(file.nonSapFlowSensor("Battery (V)")->dateTimes(), expected);
    }

    // The summary lines some loggers write among their rows are passed over
    // without a word by every sensor of the file.
    void summaryLinesPassedOver()
    {
        ScriptedPrompts prompts;
        File file(writeFile("date time,DOY,HFD8-1,HFD8-1,Battery (V)\n"
                            "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,B V\n"
                            "01/06/2021 10:00:00,152,1.01,1.02,12.1\n01/06/2021 Maximum,152,1.01,1.02,12.1\n"
                            "01/06/2021 10:30:00,152,2.01,2.02,12.2\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const QVector<QDateTime> expected{at(2021, 6, 1, 10, 0), at(2021, 6, 1, 10, 30)};
        QCOMPARE(file.sensorDataList.first()->dateTimesAll, expected);
        QCOMPARE(file.nonSapFlowSensor("Battery (V)")->dateTimes(), expected);
    }

    // A year touching the next field's digits is as wide as the format
    // writes it: "yyMMdd" reads 210603 as 3 June 2021.
    void yearTouchingTheMonth()
    {
        ScriptedPrompts prompts;
        File file(writeFile("date time,S1\nyyMMdd HH:mm,S1 (u)\n210603 10:00,1\n210603 10:10,2\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.nonSapFlowSensor("S1")->dateTimes(),
                 (QVector<QDateTime>{at(2021, 6, 3, 10, 0), at(2021, 6, 3, 10, 10)}));
    }

    // The block layout reads a year of two digits as every reader does.
    void blockLayoutTwoDigitYear()
    {
        ScriptedPrompts prompts;
        File file(writeFile("Serial Number:,X-55\nDate,Time,A,B\n01/06/21,10:00:00,1,2\n"
                            "01/06/21,10:30:00,3,4\n"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const Sensor* sensor = file.nonSapFlowSensor("X-55");
        QVERIFY(sensor);
        QCOMPARE(sensor->dateTimes(), (QVector<QDateTime>{at(2021, 6, 1, 10, 0), at(2021, 6, 1, 10, 30)}));
        QCOMPARE(sensor->channelData("B"), (QVector<double>{2, 4}));
    }

    // A file added with a sap-flow sensor and four other sensors, whose rows
    // each has a problem in: one warning, the lines of every sensor in it
    // under the sensor's name.
    void oneWarningPerFile()
    {
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        const QString path = writeFile("date time,HFD8-1,HFD8-1,HFD8-1,HFD8-1,S1,S2,S3,S4\n"
                                       "dd/mm/yyyy hh:mm:ss,S degC,A degC,S degC,A degC,a,b,c,d\n"
                                       "01/06/2021 10:00:00,1,2,3,4,5,6,7,8\n"
                                       "01/06/2021 10:30:00,1,2,3,4,5,6,7,8,9\n"
                                       "01/06/2021 11:00:00,1,2,3,4,x,6,7,y\n"
                                       "01/06/2021 11:30:00,1,2,3,4,5,6,7,8\n");
        File file(path);
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().first().text,
                 "Problem loading data file\n" + path +
                     "\nSome data lines could not be processed\n(see details for more information).");
        // The sap-flow sensor's lines, in its layout's words.
        const QString details = prompts.records().first().details;
        QVERIFY2(details.startsWith("Sensor HFD8-1:\nLine 4: "), qPrintable(details));
        const QString tooMany = "Line 4: 10 cell(s) on this line, the header on line 1 has 9, line will be "
                                "skipped\n";
        QString others;
        for (const QString& sensor : {"S1", "S2", "S3", "S4"}) {
            others += "Sensor " + sensor + ":\n" + tooMany;
            if (sensor == QLatin1String("S1"))
                others += "Line 5: No number in column 6: \"x\", read as a missing value\n";
            if (sensor == QLatin1String("S4"))
                others += "Line 5: No number in column 9: \"y\", read as a missing value\n";
        }
        QCOMPARE(details.mid(details.indexOf("Sensor S1:")), others);
    }
};

CORVANE_TEST_MAIN(TestSensorRows)
#include "tsx_sensorrows.moc"
