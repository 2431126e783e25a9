#include "DataContainer.h"
#include "File.h"
#include "Globals.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "Settings.h"
#include "TestMain.h"

#include <QTemporaryDir>

Q_DECLARE_METATYPE(QList<int>)

namespace
{
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The first value of row `row` of the sensor kind's main whole-file series.
double firstValue(const DataContainer* data, int row)
{
    const QVector<DataContainer::Series> byKind = {data->symmetricDegreesAll, data->rawVelocitiesAll,
                                                   data->rawTemperaturesDownstreamAll,
                                                   data->dynagageChannelsAll, data->tdpDeltaTAll};
    const DataContainer::Series& series = byKind.value(data->settings->sensorKind);
    return row < series.size() && !series[row].isEmpty() ? series[row].first() : -999;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

const QString Note =
    "\n\nFiles edited using Excel might not be readable in Corvane. Only use original data "
    "files.\n\nIf you want to load non-Qelt data files, please change their extension to .txt";
} // namespace

class TestFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        g_documentsFolder = dir.filePath("Documents");
    }

    void init()
    {
        g_projectFileName.clear();
        g_projectFolder.clear();
    }

    void loadsEveryKind_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("value");
        QTest::newRow("meter") << "files_meter.csv" << QStringList{"Tree 7 (12345)"} << QList<int>{1}
                               << QStringList() << QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}
                               << at(2020, 6, 1, 10, 0) << at(2020, 6, 1, 11, 0) << 1 << 5.1;
        QTest::newRow("hfd") << "files_hfd.csv" << QStringList{"Plot A (HFD8-100)"} << QList<int>{0}
                             << QStringList() << QStringList{"2.5 cm (inner)", "1.5 cm", "0.5 cm (outer)"}
                             << at(2020, 6, 1, 10, 0) << at(2020, 6, 2, 9, 0) << 2 << 0.5;
        QTest::newRow("dynagage") << "files_dynagage.csv" << QStringList{"Vine 3 (D-7)"} << QList<int>{3}
                                  << QStringList() << QStringList{"0.5 cm"} << at(2020, 6, 1, 10, 0)
                                  << at(2020, 6, 1, 10, 15) << 3 << 12.1;
        QTest::newRow("tdp") << "files_tdp.csv" << QStringList{"Beech (T9)"} << QList<int>{4} << QStringList()
                             << QStringList{"0.65 cm (inner)", "0.15 cm (outer)"} << at(2020, 6, 1, 10, 0)
                             << at(2020, 6, 1, 10, 20) << 1 << 8.1;
        QTest::newRow("generic") << "files_generic.csv" << QStringList{"HFD1", "VQJ2"} << QList<int>{0, 1}
                                 << QStringList{"Battery"} << QStringList{"1.5 cm (inner)", "0.5 cm (outer)"}
                                 << at(2021, 4, 3, 10, 15) << at(2021, 4, 3, 10, 45) << 1 << 0.3;
    }

    void loadsEveryKind()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, kinds);
        QFETCH(int, row);
        ScriptedPrompts prompts;
        File file(testDataPath(fixture));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, names);
        QCOMPARE(file.sensorKinds, kinds);
        QTEST(file.nonSapFlowSensorNames, "others");
        QCOMPARE(file.sensorSettingsList.size(), names.size());
        QCOMPARE(file.sensorDataList.size(), names.size());
        QCOMPARE(file.nonSapFlowSensors.size(), file.nonSapFlowSensorNames.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(file.sensorSettings(names[i])->sensorKind, kinds[i]);
            QCOMPARE(file.sensorSettings(names[i])->sensorName, names[i]);
            QCOMPARE(file.sensorSettings(names[i])->dataFileName, file.fileName);
            QCOMPARE(file.sensorData(names[i])->settings, file.sensorSettings(names[i]));
        }
        const DataContainer* data = file.sensorDataList.first();
        QTEST(data->positionsStringList(), "positions");
        QTEST(data->beginDateTimeAll(), "first");
        QTEST(data->endDateTimeAll(), "last");
        QTEST(file.beginDateTime(), "first");
        QTEST(file.endDateTime(), "last");
        QTEST(firstValue(data, row), "value");
    }

    void genericChannelGroup()
    {
        ScriptedPrompts prompts;
        File file(testDataPath("files_generic.csv"));
        QVERIFY2(file.load(), qPrintable(prompts.unexpected().join(" | ")));
        const Sensor* battery = file.nonSapFlowSensor("Battery");
        QVERIFY(battery);
        QCOMPARE(battery->fileType(), Sensor::CombinedDateTime);
        QCOMPARE(battery->channelNames(), QStringList{"B (V)"});
        QCOMPARE(battery->channelData("B (V)"), (QVector<double>{12.5, 12.4}));
        QVERIFY(!file.nonSapFlowSensor("battery"));
        QVERIFY(!file.sensorData("Battery"));
    }
};

CORVANE_TEST_MAIN(TestFile)
#include "tst_file.moc"
