/*
 * Checks three readers of DataFileHeader: one for the marker line and the lines after it, one for
 * a date and time header line, and one for the first block of a raw temperature file. The first
 * gets its text through a real file in a temporary directory, because it reads on from where a
 * TextLineReader stands; the other two take their input from memory. Names and kinds come back as
 * parallel lists, so a name and its kind share an index, while other sensors land in lists of
 * their own. The tests take their rows from the _data function of the same name.
 */
#include "BinFileWriter.h"
#include "DataFileHeader.h"
#include "Sensor.h"
#include "Settings.h"
#include "TestMain.h"
#include "TextLineReader.h"
#include "TextRules.h"

#include <QTemporaryDir>

// A test data column holds a type that Qt's meta-type system knows, and this declares the list of
// kinds as one.
Q_DECLARE_METATYPE(QList<int>)

// The sensors a header names, read from the marker line (the file's first
// line here) and the lines after it.
class TestFileHeader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Takes the marker off the reader first, so that DataFileHeader::instrument starts at the
    // second line of the text. The file is written anew on each call, so a row sees no lines left
    // by the one before.
    DataFileHeader::Sensors instrument(const QString& text)
    {
        const QString path = dir.filePath("header.csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toLatin1());
        // Closing flushes what QFile has buffered; the reader opens the same path and could
        // otherwise find the file empty or cut off.
        file.close();
        TextLineReader reader(path);
        reader.open();
        const QString marker = TextRules::joinedCells(reader.readLine(), QStringLiteral(","));
        return DataFileHeader::instrument(marker, &reader, QStringLiteral(","));
    }

private slots:
    void instrumentHeaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("others");
        const QStringList none;
        QTest::newRow("meter") << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n"
                               << QStringList{"Tree 7 (12345)"} << QList<int>{SensorKind::HrmVelocities}
                               << none;
        // The labels may come in either order and with an unrelated line, here x, between them.
        // The plain 1 is the kind of the row above, which has the same marker.
        QTest::newRow("meter, instrument later")
            << "#WZK_R1-3\nCFMT_2E2C\nInstrument Name:,Tree 7\nx\nSerial Number:,\"12345\"\n"
            << QStringList{"Tree 7 (12345)"} << QList<int>{1} << none;
        QTest::newRow("no instrument") << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\n"
                                       << QStringList{"12345"} << QList<int>{1} << none;
        // A known marker is enough for a sensor: the list holds one empty name, which is not the
        // same as the empty list in none.
        QTest::newRow("no name block") << "#WZK_R1-3\nCFMT_2E2C\n"
                                       << QStringList{""} << QList<int>{1} << none;
        QTest::newRow("blanks simplified")
            << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,1\nInstrument Name:,  Tree   7  \n"
            << QStringList{"Tree 7 (1)"} << QList<int>{1} << none;
        // CFMT_2E3B makes the semicolon the delimiter after the next row's marker, but here the
        // serial number is still found behind a comma.
        QTest::newRow("old meter reads no CFMT line") << "#WZK_R1-0\nCFMT_2E3B\nSerial Number:,5\n"
                                                      << QStringList{"5"} << QList<int>{1} << none;
        QTest::newRow("CFMT changes the delimiter")
            << "#TDP_R1\nCFMT_2E3B\nSerial Number:;T9\n"
            << QStringList{"T9"} << QList<int>{SensorKind::Tdp} << none;
        QTest::newRow("CFMT delimiter not met") << "#TDP_R1\nCFMT_2E3B\nSerial Number:,T9\n"
                                                << QStringList{""} << QList<int>{SensorKind::Tdp} << none;
        // ZZ gives no delimiter, and the comma passed in is not used instead, so the serial number
        // is missed and just the kind is known, from the marker.
        QTest::newRow("CFMT not hexadecimal") << "#DYN_R1\nCFMT_2EZZ\nSerial Number:,D\n"
                                              << QStringList{""} << QList<int>{SensorKind::Dynagage} << none;
        // The first line is marker and serial number in one here, and the number comes out with
        // WZK in front of it.
        QTest::newRow("device serial") << "Device Serial #,1234\nInstrument Name:,Oak\n"
                                       << QStringList{"Oak (WZK1234)"} << QList<int>{1} << none;
        QTest::newRow("device serial alone") << "Device Serial #,1234\nDate,Time\n"
                                             << QStringList{"WZK1234"} << QList<int>{1} << none;
        QTest::newRow("hfd serial") << "Serial #,HFD8-100\nInstrument Name:,Plot A\n"
                                    << QStringList{"Plot A (HFD8-100)"} << QList<int>{SensorKind::Hfd}
                                    << none;
        QTest::newRow("velocity serial") << "Serial Number:,VQJ-55\n"
                                         << QStringList{"VQJ-55"} << QList<int>{1} << none;
        // With no marker that tells the kind, the serial number decides: HFD and VQJ in the rows
        // above make it a sap flow sensor, X-55 makes it one of the others.
        QTest::newRow("other serial") << "Serial Number:,X-55\nInstrument Name:,Weather\n"
                                      << none << QList<int>() << QStringList{"Weather (X-55)"};
        QTest::newRow("serial without field 2") << "Serial #\n" << none << QList<int>() << QStringList{""};
        // The program quotes a name that holds the delimiter, a quote or a label.
        QTest::newRow("quoted values")
            << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,\"Serial Number:, 5\"\nInstrument Name:,"
               "\"Pine \"\"4\"\", north''s\"\n"
            << QStringList{"Pine \"4\", north's (Serial Number:, 5)"} << QList<int>{1} << none;
        QTest::newRow("a quoted label is a label")
            << "#WZK_R1-3\nCFMT_2E2C\n\"Serial Number:\",\"12345\"\n\"Instrument Name:\",\"Tree 7\"\n"
            << QStringList{"Tree 7 (12345)"} << QList<int>{1} << none;
        // Without quotes the name ends at the first delimiter, so "Pine 4, north" is read as "Pine
        // 4".
        QTest::newRow("unquoted, as earlier versions wrote it")
            << "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,3307\nInstrument Name:,Pine 4, north\n"
            << QStringList{"Pine 4 (3307)"} << QList<int>{1} << none;
    }

    void instrumentHeaders()
    {
        QFETCH(QString, text);
        const DataFileHeader::Sensors sensors = instrument(text);
        QTEST(sensors.sapFlowNames, "names");
        QTEST(sensors.sapFlowKinds, "kinds");
        QTEST(sensors.otherNames, "others");
        for (int type : sensors.otherTypes)
            QCOMPARE(type, int(Sensor::SeparateDateTime));
    }

    void dateTimeHeaders_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("error");
        const QString degrees = QString(QChar(0xb0)) + "C";
        // DOY is passed over, and the second HFD1 column adds nothing because a name is listed
        // once. Kind 0 goes with HFD and 1 with VQJ; Battery holds neither and is one of the
        // others.
        QTest::newRow("mixed") << "date time,DOY,HFD1 (" + degrees + "),VQJ2,Battery,HFD1 (" + degrees + ")"
                               << true << QStringList{"HFD1 (" + degrees + ")", "VQJ2"} << QList<int>{0, 1}
                               << QStringList{"Battery"} << QString();
        QTest::newRow("two columns") << "date,time,HFD1" << true << QStringList{"HFD1"} << QList<int>{0}
                                     << QStringList() << QString();
        QTest::newRow("one column") << "datetime,HFD1" << true << QStringList{"HFD1"} << QList<int>{0}
                                    << QStringList() << QString();
        // A name that holds both HFD and VQJ counts as HFD, kind 0, even with VQJ first.
        QTest::newRow("HFD and VQJ") << "date time,\tVQJ  HFD " << true << QStringList{"VQJ HFD"}
                                     << QList<int>{0} << QStringList() << QString();
        QTest::newRow("no sensor") << "date time,,DOY" << true << QStringList() << QList<int>()
                                   << QStringList() << QString();
        QTest::newRow("swapped") << "time,date,HFD1" << false << QStringList() << QList<int>()
                                 << QStringList()
                                 << "Date and time not in first two columns of header line for:\n/d/x.csv" +
                                        DataFileHeader::closingNote("/d/x.csv");
        QTest::newRow("quoted names")
            << "date time,DOY,\"HFD Pine, 4\",\"HFD Pine, 4\",\"VQJ \"\"5\"\"\"," << true
            << QStringList{"HFD Pine, 4", "VQJ \"5\""} << QList<int>{0, 1} << QStringList() << QString();
        QTest::newRow("one field") << "date time HFD1" << false << QStringList() << QList<int>()
                                   << QStringList() << "Expected at least two columns";
    }

    void dateTimeHeaders()
    {
        QFETCH(QString, marker);
        DataFileHeader::Sensors sensors;
        // A failed read has to leave the caller's sensors as they were, so a name is put in
        // beforehand. A successful one has to replace it, which the row without a sensor shows by
        // expecting an empty list.
        sensors.sapFlowNames = QStringList{"kept on failure"};
        QString error;
        // A marker without a comma is passed with an empty delimiter, which leads to the error
        // about two columns.
        const bool ok =
            DataFileHeader::dateTime(marker, marker.contains(',') ? "," : "", "/d/x.csv", &sensors, &error);
        QTEST(ok, "ok");
        QTEST(error, "error");
        if (ok) {
            QTEST(sensors.sapFlowNames, "names");
            QTEST(sensors.sapFlowKinds, "kinds");
            QTEST(sensors.otherNames, "others");
        } else {
            QCOMPARE(sensors.sapFlowNames, QStringList{"kept on failure"});
        }
    }

    // The result column holds the sensor's name where the read succeeds and the error text where
    // it fails.
    void rawTemperatureFirstBlock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("result");
        BinFileWriter::Block block;
        block.instrumentName = "  Oak   North ";
        block.serialNumber = "SN42";
        block.records = {{20.0f, 20.1f, 19.9f, 20.0f}, {20.2f, 20.3f, 19.8f, 19.9f}};
        const QByteArray sound = BinFileWriter::block(BinFileWriter::R1_5, block);
        // A second block after the first doesn't disturb the read, and blanks in the instrument
        // name are simplified.
        QTest::newRow("name and serial") << sound + sound << "Oak North (SN42)";
        BinFileWriter::Block unnamed = block;
        unnamed.instrumentName.clear();
        QTest::newRow("serial alone") << BinFileWriter::block(BinFileWriter::R1_0123, unnamed) << "SN42";
        QByteArray revision = sound;
        // One byte of a sound block is changed, so the start token still matches and the revision
        // is what gets refused.
        revision[4] = char(0x42);
        QTest::newRow("unknown revision") << revision << "Unknown revision number, new binary file format?";
        QTest::newRow("unknown token")
            << QByteArray("abcdefgh") << "Unknown start token, new binary file format?";
        QTest::newRow("cut short") << sound.left(30) << "Problem reading first data block";
        // The length stays right and just the last byte is wrong, so this row fails at the end
        // token and not for missing bytes.
        QTest::newRow("no end token")
            << sound.left(sound.size() - 1) + 'x' << "Problem reading first data block";
        BinFileWriter::Block empty = block;
        empty.records.clear();
        QTest::newRow("no records") << BinFileWriter::block(BinFileWriter::R1_5, empty)
                                    << "No data records in file";
        BinFileWriter::Block counted = block;
        // The block is given a count of three records but holds two, so its size is not the one
        // expected.
        counted.recordCount = 3;
        QTest::newRow("size mismatch") << BinFileWriter::block(BinFileWriter::R1_5, counted)
                                       << "First block size does not match the expected size";
    }

    void rawTemperatureFirstBlock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, result);
        DataFileHeader::Sensors sensors;
        QString error;
        // A row that takes the wrong branch still fails, since a name is then compared with an
        // error text or the other way round.
        if (DataFileHeader::rawTemperatures(bytes, &sensors, &error)) {
            QCOMPARE(sensors.sapFlowNames, QStringList{result});
            QCOMPARE(sensors.sapFlowKinds, QList<int>{SensorKind::HrmRawTemperatures});
        } else {
            QCOMPARE(error, result);
        }
    }
};

CORVANE_TEST_MAIN(TestFileHeader)
#include "tst_file_header.moc"
