#include "DataContainer.h"
#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "TestMain.h"

#include <QTemporaryDir>

// The cells of one row are read by one number rule, value and extra columns
// alike: a decimal comma the layout reads in its values it reads in the
// battery beside them, so no column of a row loses what another keeps.
class TestRowNumbers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
        return path;
    }

    // Every number the program keeps of a file's first row: the sap-flow
    // sensor's series in the store's order, then its extra columns, then the
    // other sensors' channels, then the columns of another logger's file.
    static QVector<double> firstRow(const File& file)
    {
        QVector<double> numbers;
        const auto add = [&numbers](const QVector<double>& series) {
            if (!series.isEmpty())
                numbers << series.first();
        };
        for (const DataContainer* data : file.sensorDataList)
            for (const DataContainer::Series* series :
                 {&data->symmetricDegreesAll, &data->asymmetricDegreesAll, &data->rawVelocitiesAll,
                  &data->dynagageChannelsAll, &data->tdpDeltaTAll, &data->additionalDataAll})
                for (const QVector<double>& values : *series)
                    add(values);
        for (const Sensor* sensor : file.nonSapFlowSensors)
            for (const QString& channel : sensor->channelNames())
                add(sensor->channelData(channel));
        for (const QVector<double>& column : file.columns)
            add(column);
        return numbers;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Each layout whose values take a decimal comma, with one in a value
    // column and one in an extra column (a battery) of the same row.
    void decimalCommasInEveryColumn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("otherLogger");
        QTest::addColumn<QVector<double>>("numbers");
        const QByteArray tdpRows = "#DATA_START\nDate;DOY;Time;dT1 (mV);dT2 (mV);Battery (V)\n"
                                   "01/06/2021;152;00:00:00;0,5070;0,4853;12,69\n"
                                   "01/06/2021;152;00:15:00;0,5052;0,4851;12,71\n";
        // The file's own line names a point: its rows are written with commas all the same.
        QTest::newRow("TDP, a point on the CFMT line")
            << "#TDP_R1-2\nCFMT_2E3B\nSerial Number:;T-5521\n" + tdpRows << false
            << QVector<double>{0.4853, 0.5070, 152, 12.69};
        QTest::newRow("TDP, a comma on the CFMT line")
            << "#TDP_R1-2\nCFMT_2C3B\nSerial Number:;T-5521\n" + tdpRows << false
            << QVector<double>{0.4853, 0.5070, 152, 12.69};
        QTest::newRow("Dynagage") << QByteArray("#DYN_R1\nCFMT_2C3B\nSerial Number:;D-17\n#DATA_START\n"
                                                "Date;Time;Ah (mV);Bh (mV);Ch (mV);Vin (V);Battery (V)\n"
                                                "01/06/2020;10:00:00;0,12;0,34;0,05;12,1;11,5\n"
                                                "01/06/2020;10:15:00;0,13;0,35;0,06;12,2;11,6\n")
                                  << false << QVector<double>{0.12, 0.34, 0.05, 12.1, 11.5};
        QTest::newRow("meter") << QByteArray(
                                      "#WZK_R1-3\nCFMT_2C3B\nSerial Number:;12345\n#DATA_START_416\n"
                                      "Date;Time;Uncorrected Out (cm/hr);Uncorrected In (cm/hr);Battery\n"
                                      "1/6/2020;10:00:00;5,1;4,2;12,5\n1/6/2020;10:30:00;5,3;4,4;12,4\n")
                               << false << QVector<double>{4.2, 5.1, 12.5};
        QTest::newRow("Serial Number:") << QByteArray("Serial Number:;VQJ55\n"
                                                      "Date;Time;Uncorrected In;Uncorrected Out;Battery (V)\n"
                                                      "1/6/2020;10:00:00;4,2;5,1;12,5\n"
                                                      "1/6/2020;10:30:00;4,4;5,3;12,4\n")
                                        << false << QVector<double>{4.2, 5.1, 12.5};
        QTest::newRow("Device Serial #")
            << QByteArray("Device Serial #;1234\nInstrument Name:;Oak\n"
                          "Date;Time;Uncorrected In;Uncorrected Out;Battery (V)\n"
                          "1/6/2020;10:00:00;4,2;5,1;12,5\n"
                          "1/6/2020;10:30:00;4,4;5,3;12,4\n")
            << false << QVector<double>{4.2, 5.1, 12.5};
        QTest::newRow("HFD") << QByteArray("Serial #;HFD8-100\nInstrument Name:;Plot A\n"
                                           "Date;Time;Sym1;Asym1;Battery (V)\n"
                                           "1/6/2020;10:00:00;0,5;0,4;12,5\n1/6/2020;10:30:00;0,6;0,5;12,4\n")
                             << false << QVector<double>{0.5, 0.4, 12.5};
        // The battery is an other sensor of the file, read by its own reader.
        QTest::newRow("generic") << QByteArray("date time;HFD8-1;HFD8-1;HFD8-1;HFD8-1;Battery (V)\n"
                                               "dd/mm/yyyy hh:mm:ss;S degC;A degC;S degC;A degC;B V\n"
                                               "01/06/2021 10:00:00;1,01;1,02;1,03;1,04;12,5\n"
                                               "01/06/2021 10:30:00;2,01;2,02;2,03;2,04;12,4\n")
                                 << false << QVector<double>{1.01, 1.03, 1.02, 1.04, 12.5};
        // Every column an other sensor's channel.
        QTest::newRow("another serial instrument") << QByteArray("Serial Number:;X-55\n"
                                                                 "Date;Time;Psi (MPa);Battery (V)\n"
                                                                 "1/6/2020;10:00:00;-0,85;12,5\n"
                                                                 "1/6/2020;10:30:00;-0,9;12,4\n")
                                                   << false << QVector<double>{-0.85, 12.5};
        QTest::newRow("another logger's text")
            << QByteArray("Time;Temp;Battery (V)\n1/1/2020 0:00:00;2,5;12,5\n1/1/2020 0:10:00;1;12,4\n")
            << true << QVector<double>{2.5, 12.5};
    }

    void decimalCommasInEveryColumn()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, otherLogger);
        ScriptedPrompts prompts;
        File file(write(otherLogger ? "other.txt" : "layout.csv", content));
        if (otherLogger) {
            file.fileKind = DataFileKind::NonQelt;
            file.nonQeltSettings.delimiterTab = false;
            file.nonQeltSettings.delimiterSemicolon = true;
            file.nonQeltSettings.separatorPoint = false;
            QVERIFY2(file.loadNonQelt(), qPrintable(prompts.unexpected().join(" | ")));
        } else {
            QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        }
        VERIFY_PROMPTS_DONE(prompts);
        QTEST(firstRow(file), "numbers");
    }

    // The TDP sample as a spreadsheet with decimal commas saves it again:
    // its CFMT line still names a point, its cells hold commas. Every
    // number, the battery's included, reads as in the sample.
    void tdpSampleSavedWithDecimalCommas()
    {
        QFile sample(testDataPath("../../resources/samples/sample8_tdp.csv"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray asWritten = sample.readAll();
        QVERIFY(asWritten.startsWith("#TDP_R1-2\nCFMT_2E3B\n"));
        QByteArray resaved = asWritten;
        resaved.replace('.', ',');
        ScriptedPrompts prompts;
        File original(write("sample8_tdp.csv", asWritten));
        File commas(write("sample8_tdp_commas.csv", resaved));
        QVERIFY(original.load());
        QVERIFY2(commas.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        const DataContainer* read = original.sensorDataList.value(0);
        const DataContainer* reread = commas.sensorDataList.value(0);
        QVERIFY(read && reread);
        QCOMPARE(read->additionalDataNames, (QStringList{"DOY", "Battery (V)"}));
        QCOMPARE(reread->additionalDataNames, read->additionalDataNames);
        QCOMPARE(reread->dateTimesAll, read->dateTimesAll);
        QCOMPARE(reread->tdpDeltaTAll, read->tdpDeltaTAll);
        QCOMPARE(reread->additionalDataAll, read->additionalDataAll);
    }
};

CORVANE_TEST_MAIN(TestRowNumbers)
#include "tst_rownumbers.moc"
