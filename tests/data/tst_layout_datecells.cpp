/*
 * Checks that date and time cells are read alike across several data file layouts, whatever blanks
 * surround them, and that years of two digits fall in the right century. The data functions supply
 * text for small files; load() writes one to a temporary folder, loads it through File, and
 * rowsBySensor() gathers the row times under their sensor's name. The tests compare those times
 * with exact expected instants. The prompts object is created before the load and checked after
 * it, so that a message raised on the way is noticed.
 */
#include "DataContainer.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace
{
// The seconds are 0 and the time is local, so the instant depends on the time zone in force at the
// moment of the call.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// The rows of every sensor of a data file, by sensor, sap-flow sensors first.
QMap<QString, QVector<QDateTime>> rowsBySensor(const File& file)
{
    // Returned by value because load() destroys its File on return. Should a name come twice,
    // insert() keeps the later rows.
    QMap<QString, QVector<QDateTime>> rows;
    // The two lists run in parallel: index i of the names belongs to index i of the data.
    for (int i = 0; i < file.sensorNames.size(); ++i)
        rows.insert(file.sensorNames.at(i), file.sensorDataList.at(i)->dateTimesAll);
    for (const Sensor* sensor : file.nonSapFlowSensors)
        rows.insert(sensor->name(), sensor->dateTimes());
    return rows;
}
} // namespace

// How every layout of an instrument's data file reads the cells of a row's
// date and time.
class TestLayoutDateCells : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Loads the bytes as the program loads a data file the user adds.
    QMap<QString, QVector<QDateTime>> load(const QString& name, const QByteArray& content, bool* loaded)
    {
        const QString path = dir.filePath(name);
        // Test rows share one file name; opening with WriteOnly truncates what the row before has
        // left there.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        // Closing flushes the bytes to disk before File goes to the same path; otherwise it could
        // find the content cut short.
        out.close();
        File file(path);
        *loaded = file.load();
        // The map is built even after a failed load, so a caller has to check the flag before
        // trusting the rows.
        return rowsBySensor(file);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Each layout's file, its second row's date cell written as %1 and its
    // time cell as %2 (in one cell where the layout reads one).
    void blanksAroundDateAndTime_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");

        // The rows around the tested one are fixed at 10:00 and 11:00, so a middle row that is
        // dropped or misread shows up at once. Where a header carries an instrument name and a
        // serial number the sensor is known by both, as "Tree 7" and 12345 give "Tree 7 (12345)";
        // the generic files use the column title.
        const QList<QPair<QString, QStringList>> layouts{
            {"Device Serial #,1234\nInstrument Name:,Oak\nDate,Time,Uncorrected In,Uncorrected Out,Battery "
             "(V)\n"
             "1/6/2020,10:00:00,4.2,5.1,12.5\n%1,%2,4.4,5.3,12.4\n1/6/2020,11:00:00,4.6,5.5,12.3\n",
             {"Oak (WZK1234)"}},
            {"Serial #,HFD8-100\nInstrument Name:,Plot A\nDate,Time,Sym1,Asym1\n"
             "1/6/2020,10:00:00,0.5,0.4\n%1,%2,0.51,0.41\n1/6/2020,11:00:00,0.52,0.42\n",
             {"Plot A (HFD8-100)"}},
            {"#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n#DATA_START_416\n"
             "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr)\n"
             "1/6/2020,153,10:00:00,5.1,4.2\n%1,153,%2,5.3,4.4\n1/6/2020,153,11:00:00,5.5,4.6\n",
             {"Tree 7 (12345)"}},
            {"#TDP_R1\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Beech\n#DATA_START\n"
             "Date,DOY,Time,dT 1 (mV),dT 2 (mV)\n"
             "1/6/2020,153,10:00:00,8.1,9.1\n%1,153,%2,8.2,9.2\n1/6/2020,153,11:00:00,8.3,9.3\n",
             {"Beech (T9)"}},
            {"#DYN_R1\nCFMT_2E2C\nSerial Number:,D-7\nInstrument Name:,Vine 3\n#DATA_START\n"
             "Date,DOY,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V)\n"
             "01/06/2020,153,10:00:00,0.12,0.34,0.05,12.1\n%1,153,%2,0.13,0.35,0.06,12.2\n"
             "01/06/2020,153,11:00:00,0.14,0.36,0.07,12.3\n",
             {"Vine 3 (D-7)"}},
            {"Serial Number:,X-55\nInstrument Name:,Weather\nDate,Time,Air (C),RH (%)\n"
             "1/6/2020,10:00:00,18.5,60\n%1,%2,19.5,58\n1/6/2020,11:00:00,20.5,56\n",
             {"Weather (X-55)"}},
            {"date,time,HFD1,HFD1,\ndd/MM/yyyy,HH:mm:ss,S C,A C,\n"
             "01/06/2020,10:00:00,0.1,0.2,\n%1,%2,0.11,0.21,\n01/06/2020,11:00:00,0.12,0.22,\n",
             {"HFD1"}},
            {"date time,HFD1,HFD1,S1,\ndd/MM/yyyy HH:mm:ss,S C,A C,S1 (u),\n"
             "01/06/2020 10:00:00,0.1,0.2,1.5,\n%1 %2,0.11,0.21,2.5,\n01/06/2020 11:00:00,0.12,0.22,3.5,\n",
             {"HFD1", "S1"}},
        };
        // In the same order as the layouts above. The names also choose how the date is written
        // below, so renaming one can change its test data.
        const QStringList layoutNames{
            "device serial",    "hfd", "meter", "tdp", "dynagage", "other serial", "generic date, time",
            "generic date time"};
        const QList<QPair<QString, QString>> blanks{
            {"space", " "},
            {"no-break space", QString(QChar(0xa0))},
            {"narrow no-break space and tab", QString(QChar(0x202f)) + "\t"}};
        // Eight layouts, three kinds of blank and four places give 96 test rows.
        for (int l = 0; l < layouts.size(); ++l) {
            // The tested date is padded with zeros just where the other rows of that layout are.
            const QString date = layoutNames.at(l) == "dynagage" || layoutNames.at(l).startsWith("generic")
                                     ? "01/06/2020"
                                     : "1/6/2020";
            for (const auto& blank : blanks) {
                const QString b = blank.second;
                // In the layout with one cell for both, a blank after the date or before the time
                // merely widens the gap already there.
                const QList<QPair<QString, QPair<QString, QString>>> places{
                    {"before the date", {b + date, "10:30:00"}},
                    {"after the date", {date + b, "10:30:00"}},
                    {"before the time", {date, b + "10:30:00"}},
                    {"after the time", {date, "10:30:00" + b}},
                };
                for (const auto& place : places)
                    QTest::addRow("%s, %s %s", qPrintable(layoutNames.at(l)), qPrintable(blank.first),
                                  qPrintable(place.first))
                        << layouts.at(l).first << layouts.at(l).second << place.second.first
                        << place.second.second;
            }
        }
    }

    // Blanks around a date or a time are none of it: every row is read, at
    // its own instant, and no message is given.
    void blanksAroundDateAndTime()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, sensors);
        QFETCH(QString, date);
        QFETCH(QString, time);
        ScriptedPrompts prompts;
        bool loaded = false;
        // Both markers are filled in one pass, so inserted text is not searched for markers again.
        // The "%" in the "RH (%)" title stays, as no digit follows it.
        const auto rows = load("logger.csv", layout.arg(date, time).toUtf8(), &loaded);
        QVERIFY2(loaded, qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        // QMap gives its keys sorted, so the expected names have to be listed in that order too.
        QCOMPARE(QStringList(rows.keys()), sensors);
        // The day comes first in these layouts: 1/6/2020 is 1 June, which the day of year 153 in
        // some of them confirms.
        const QVector<QDateTime> expected{at(2020, 6, 1, 10, 0), at(2020, 6, 1, 10, 30),
                                          at(2020, 6, 1, 11, 0)};
        for (const QString& sensor : sensors)
            QCOMPARE(rows.value(sensor), expected);
    }

    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("full");
        // The rows stand on both sides of the turn: 50 to 99 belong to 19xx, 00 to 49 to 20xx.
        QTest::newRow("99") << "99" << 1999;
        QTest::newRow("50") << "50" << 1950;
        QTest::newRow("49") << "49" << 2049;
        QTest::newRow("00") << "00" << 2000;
    }

    // The sap-flow sensor and the other sensor of one generic file read the
    // same year from the same rows.
    void twoDigitYears()
    {
        QFETCH(QString, year);
        QFETCH(int, full);
        // Declared first so that it covers the load as well as the expected times, which at()
        // makes in local time.
        LocalZone zone("Europe/Berlin");
        ScriptedPrompts prompts;
        bool loaded = false;
        // The year goes into both rows, since arg() replaces each occurrence of its marker.
        const auto rows = load("generic.csv",
                               QString("date time,HFD1,HFD1,S1,\ndd/MM/yy hh:mm:ss,S C,A C,S1 (u),\n"
                                       "03/04/%1 10:15:00,0.1,0.2,1.5,\n03/04/%1 10:45:00,0.11,0.21,2.5,\n")
                                   .arg(year)
                                   .toUtf8(),
                               &loaded);
        QVERIFY2(loaded, qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const QVector<QDateTime> expected{at(full, 4, 3, 10, 15), at(full, 4, 3, 10, 45)};
        QCOMPARE(rows.value("HFD1"), expected);
        QCOMPARE(rows.value("S1"), expected);
    }
};

CORVANE_TEST_MAIN(TestLayoutDateCells)
#include "tst_layout_datecells.moc"
