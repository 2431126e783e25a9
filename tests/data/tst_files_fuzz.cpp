/*
 * Writes randomly damaged text to a temporary file, loads it through the Files singleton and
 * checks what came out, round after round. Instrument fixtures go through load() twice, with a
 * shared consistency check after each load. A small tab-separated text goes through loadNonQelt()
 * with randomly drawn settings, and then the preview. Each test reuses one path, so a round ends
 * by removing its file from Files before the next adds it again. The generators start from
 * repeatable seeds, so a rerun damages the files in the same way.
 */
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "Settings.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

// Damaged copies of the data files: whatever a load meets, the file's lists
// stay parallel and saving, calculating and every lookup run without fault.
class TestFilesFuzz : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Makes one to four edits, each on the result of the one before. It stops once the text is
    // empty, as there is then no position left to draw.
    static QByteArray damaged(QByteArray text, QRandomGenerator* random)
    {
        static const QByteArray pieces = ",;\t\"'/:.-x0 \n\xb0";
        const int edits = 1 + random->bounded(4);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = random->bounded(text.size());
            switch (random->bounded(5)) {
            case 0: // another character
                text[at] = pieces.at(random->bounded(pieces.size()));
                break;
            case 1: // a character less
                text.remove(at, 1);
                break;
            case 2: // cut off
                text.truncate(at);
                break;
            case 3: { // a line twice
                // On the first line lastIndexOf gives -1, so start is 0. In "ab\ncd\n" with at =
                // 4, start is 3 and end is 5, so "cd\n" is copied in at 3. With at = 2, on the
                // break itself, the length is 0 and nothing changes.
                const int start = text.lastIndexOf('\n', at) + 1;
                const int end = text.indexOf('\n', at);
                // Without a closing break the copy joins its own line: a final "cd" becomes
                // "cdcd".
                text.insert(start, text.mid(start, end < 0 ? -1 : end - start + 1));
                break;
            }
            default: // a line less
                const int start = text.lastIndexOf('\n', at) + 1;
                const int end = text.indexOf('\n', at);
                text.remove(start, end < 0 ? text.size() - start : end - start + 1);
                break;
            }
        }
        return text;
    }

    // The sizes are compared first because the loops below index the parallel lists by the count
    // of names. A failed QCOMPARE returns from this function only; the calling test carries on.
    static void checkConsistent(File* file)
    {
        QCOMPARE(file->sensorKinds.size(), file->sensorNames.size());
        QCOMPARE(file->sensorSettingsList.size(), file->sensorNames.size());
        QCOMPARE(file->sensorDataList.size(), file->sensorNames.size());
        QCOMPARE(file->nonSapFlowSensors.size(), file->nonSapFlowSensorNames.size());
        // Saving must write one element per sensor, none dropped or doubled.
        QCOMPARE(file->stream().count("<FileSensor"), file->sensorNames.size());
        file->calculate();
        file->beginDateTime();
        file->endDateTime();
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        for (int i = 0; i < file->sensorNames.size(); ++i) {
            for (const SeriesGroup& group :
                 SeriesPath::groups(file->sensorSettingsList[i], file->sensorDataList[i]))
                for (const SeriesLeaf& leaf : group.leaves) {
                    const QString sub = group.subGroups.isEmpty() ? QString() : group.subGroups.first().label;
                    QStringList path = {file->fileName, file->sensorNames[i], group.label};
                    if (!sub.isEmpty())
                        path << sub;
                    path << leaf.label;
                    // Damage may leave no series behind a path, so false or an empty result
                    // passes; values that do arrive need a date each.
                    if (Files::instance()->getDataForPath(path, &dates, &values, &seconds) &&
                        !values.isEmpty())
                        QCOMPARE(values.size(), dates.size());
                }
        }
        for (int i = 0; i < file->nonSapFlowSensors.size(); ++i)
            for (const QString& channel : file->nonSapFlowSensors[i]->channelNames())
                Files::instance()->getDataForPath({file->fileName, file->nonSapFlowSensorNames[i], channel},
                                                  &dates, &values, &seconds);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void damagedFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const char* name :
             {"files_meter.csv", "files_hfd.csv", "files_dynagage.csv", "files_tdp.csv", "files_generic.csv",
              "files_generic_bad_second.csv", "files_serial.csv", "files_other_serial.csv"})
            QTest::newRow(name) << name;
    }

    void damagedFiles()
    {
        QFETCH(QString, fixture);
        QFile source(testDataPath(fixture));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        // The seed comes from the fixture's name, so each fixture has its own sequence. The
        // generator runs on through the rounds, so a late round can't be replayed without the
        // earlier ones.
        QRandomGenerator random(qHash(fixture));
        ScriptedPrompts prompts; // answers every box, cancels every dialog
        const QString path = dir.filePath("damaged.csv");
        for (int round = 0; round < 60; ++round) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged(original, &random));
            // Closing flushes the buffered bytes; otherwise the load could read a shorter file.
            file.close();
            File* loaded = Files::instance()->add(path);
            loaded->load();
            checkConsistent(loaded);
            // A second load of the same file replaces everything.
            loaded->load();
            checkConsistent(loaded);
            Files::instance()->remove(path);
        }
    }

    void damagedTextFiles()
    {
        // Even undamaged, this has a line above the titles, a comma inside a number and a nan.
        const QByteArray original = "x\nTime\tA\tB\n1/1/2020 0:00:00\t1\t2\n1/1/2020 0:10:00\t3,5\tnan\n";
        QRandomGenerator random(7);
        ScriptedPrompts prompts;
        const QString path = dir.filePath("damaged.txt");
        for (int round = 0; round < 200; ++round) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged(original, &random));
            file.close();
            File* loaded = Files::instance()->add(path);
            loaded->fileKind = DataFileKind::NonQelt;
            // The settings are drawn without regard to the text, so they may not fit its layout.
            // They share the generator with the damage: adding or reordering a draw changes all
            // later rounds.
            loaded->nonQeltSettings.timeFormat = random.bounded(5);
            loaded->nonQeltSettings.columnTitlesOnRow = random.bounded(4);
            loaded->nonQeltSettings.numHeaderRows = random.bounded(3);
            loaded->nonQeltSettings.dateTimeTimeColumn = random.bounded(4);
            loaded->nonQeltSettings.separatorPoint = random.bounded(2);
            loaded->loadNonQelt();
            QCOMPARE(loaded->columnTitles.size(), loaded->columns.size());
            QCOMPARE(loaded->secondsTimeLine.size(), loaded->dateTimes.size());
            QVector<QDateTime> dates;
            QVector<double> values, seconds;
            for (const QVector<double>& column : loaded->columns)
                QCOMPARE(column.size(), loaded->dateTimes.size());
            for (const QString& title : loaded->columnTitles)
                Files::instance()->getDataForPath({path, title}, &dates, &values, &seconds);
            loaded->nonQeltLoadPreview();
            Files::instance()->remove(path);
        }
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its moc output must be included here or linking
// fails.
CORVANE_TEST_MAIN(TestFilesFuzz)
#include "tst_files_fuzz.moc"
