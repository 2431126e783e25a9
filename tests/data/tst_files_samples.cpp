#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesLeaves.h"
#include "Settings.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>

// The sample projects read through the project's file list, each file taken
// through its whole chain: every leaf the Files window offers for every
// sensor, every channel of the other sensors and every column of the other
// loggers' files is a series whose time stamps, values and seconds match.
class TestFilesSamples : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    static void checkSeries(const QStringList& path)
    {
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        const QString where = SeriesPath::displayFromSelection(path);
        QVERIFY2(Files::instance()->getDataForPath(path, &dates, &values, &seconds), qPrintable(where));
        QVERIFY2(dates.size() >= 2, qPrintable(where));
        QVERIFY2(values.size() == dates.size(), qPrintable(where));
        QVERIFY2(seconds.size() == dates.size(), qPrintable(where));
    }

    // Paths near a real one (cut short, one item longer, an item emptied or
    // clipped, two items swapped) lead to a series of matching lengths or
    // to nothing, never past the end of one.
    static void checkNeighbours(const QStringList& path)
    {
        QVector<QStringList> near;
        for (int k = 0; k < path.size(); ++k)
            near << path.mid(0, k);
        near << path + QStringList{path.last()};
        for (int i = 1; i < path.size(); ++i) {
            QStringList emptied = path, clipped = path, swapped = path;
            emptied[i].clear();
            clipped[i].chop(1);
            swapped.swapItemsAt(i - 1, i);
            near << emptied << clipped << swapped;
        }
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        for (const QStringList& other : near) {
            if (Files::instance()->getDataForPath(other, &dates, &values, &seconds)) {
                const QString where = SeriesPath::displayFromSelection(other);
                QVERIFY2(dates.size() >= 2, qPrintable(where));
                QVERIFY2(values.size() == dates.size() && seconds.size() == dates.size(), qPrintable(where));
            }
        }
    }

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        const QDir samples(testDataPath("../../resources/samples"));
        for (const QString& name : samples.entryList(QDir::Files))
            QVERIFY(QFile::copy(samples.filePath(name), m_folder.filePath(name)));
        g_projectFolder = m_folder.path();
        // What the project element sets before the file list is read.
        g_fileDateFormat = "dd/MM/yyyy";
        g_fileTimeFormat = "HH:mm:ss";
    }

    void cleanup()
    {
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    void everySeriesOfASampleProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QList<int>>("kinds"); // of its sap-flow sensors, in file order
        QTest::newRow("HFD") << "sample1.jxw" << QList<int>{SensorKind::Hfd};
        QTest::newRow("two HFD") << "sample2.jxw" << QList<int>{SensorKind::Hfd, SensorKind::Hfd};
        QTest::newRow("meter") << "sample3.jxw" << QList<int>{SensorKind::HrmVelocities};
        QTest::newRow("serial header") << "sample4.jxw" << QList<int>{SensorKind::HrmVelocities};
        QTest::newRow("raw heat pulses and velocities")
            << "sample5.jxw"
            << QList<int>{SensorKind::HrmRawTemperatures, SensorKind::HrmVelocities,
                          SensorKind::HrmVelocities};
        QTest::newRow("field site with other channels and a text file")
            << "sample6.jxw" << QList<int>{SensorKind::Hfd};
        QTest::newRow("Dynagage") << "sample7_dynagage.jxw" << QList<int>{SensorKind::Dynagage};
        QTest::newRow("TDP") << "sample8_tdp.jxw" << QList<int>{SensorKind::Tdp};
    }

    void everySeriesOfASampleProject()
    {
        QFETCH(QString, project);
        g_projectFileName = m_folder.filePath(project);
        QFile file(g_projectFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ScriptedPrompts prompts;
        QVERIFY(Files::instance()->parse(&file));
        VERIFY_PROMPTS_DONE(prompts);
        const Files* files = Files::instance();
        QVERIFY(!files->files.isEmpty());
        QList<int> kinds;
        for (const File* f : files->files) {
            for (int i = 0; i < f->sensorNames.size(); ++i) {
                kinds << f->sensorSettingsList[i]->sensorKind;
                const QVector<QStringList> paths = seriesLeafPaths(f, i);
                QVERIFY(paths.size() > 8);
                for (const QStringList& path : paths) {
                    checkSeries(path);
                    checkNeighbours(path);
                }
            }
            for (int s = 0; s < f->nonSapFlowSensors.size(); ++s)
                for (const QString& channel : f->nonSapFlowSensors[s]->channelNames()) {
                    checkSeries({f->fileName, f->nonSapFlowSensorNames[s], channel});
                    checkNeighbours({f->fileName, f->nonSapFlowSensorNames[s], channel});
                }
            for (const QString& title : f->columnTitles) {
                checkSeries({f->fileName, title});
                checkNeighbours({f->fileName, title});
            }
        }
        QTEST(kinds, "kinds");
    }
};

CORVANE_TEST_MAIN(TestFilesSamples)
#include "tst_files_samples.moc"
