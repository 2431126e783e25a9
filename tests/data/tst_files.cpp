/*
 * Exercises the shared list of data files: adding, ordering and removing entries, writing the list
 * as project text and reading it back, and looking up series by path. The list is a single object
 * for the whole program, and reading also depends on the global project folder, so cleanup resets
 * both after each test. The longer cases load files, take the text from stream(), empty the list
 * and parse that text. Parsing loads the data files again, so they must lie where the stored paths
 * lead once $(PROJECTFOLDER) is replaced. ScriptedPrompts is set up before anything is loaded, and
 * some tests finally check that no prompt is left over.
 */
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "Preferences.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace
{
// The buffer reads straight from the byte array, so both live until parse has returned. The result
// is passed on because one test expects it to be false.
bool parseText(Xml* xml, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return xml->parse(&buffer);
}

// init only takes the files off the list and keeps them alive, and releaseDropped then lets them
// go. In the opposite order the files just dropped would stay until a later release. The selection
// is cleared separately.
void clearList()
{
    Files::instance()->init();
    Files::instance()->releaseDropped();
    Files::instance()->selectedItemPath.clear();
}

// The file is closed when it goes out of scope, so the text is on disk by the time the caller
// loads it.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

// Three tab-separated measurements ten minutes apart under one title line. The Stem values 3.0,
// 3.2 and 3.4 later serve as stem diameters for a sensor in another file.
const QByteArray LoggerText =
    "Time\tStem\n1/6/2020 10:00:00\t3.0\n1/6/2020 10:10:00\t3.2\n1/6/2020 10:20:00\t3.4\n";
} // namespace

// The temporary folder lasts as long as the test object and is shared by its tests, so those that
// write into it use folder names of their own.
class TestFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

private slots:
    // Qt Test runs this once before the first test. The progress recorder stays installed for all
    // of them, and the documents folder points into the temporary folder instead of the user's
    // own.
    void initTestCase()
    {
        RecordingProgress::install();
        g_documentsFolder = root.filePath("Documents");
    }

    // Qt Test runs this after each test, also after a failed one, so files or a project folder
    // left behind cannot change how the next test resolves its paths.
    void cleanup()
    {
        clearList();
        g_projectFolder.clear();
        g_projectFileName.clear();
    }

    // The paths need not exist, because adding a file to the list does not load it.
    void listOperations()
    {
        Files* files = Files::instance();
        File* a = files->add("/d/a.csv");
        // Adding a path already in the list returns the existing file and makes no second entry.
        QCOMPARE(files->add("/d/a.csv"), a);
        // Paths that differ only in case are different files.
        File* upper = files->add("/d/A.csv");
        QVERIFY(upper != a);
        files->add("/d/b.csv");
        QCOMPARE(files->fileNames(), (QStringList{"/d/a.csv", "/d/A.csv", "/d/b.csv"}));
        QVERIFY(files->exists("/d/A.csv"));
        QVERIFY(!files->exists("/d/c.csv"));
        QCOMPARE(files->index("/d/b.csv"), 2);
        QCOMPARE(files->index("/d/c.csv"), -1);
        QCOMPARE(files->file("/d/a.csv"), a);
        QVERIFY(!files->file("/d/c.csv"));
        QCOMPARE(files->file(1), upper);
        QVERIFY(!files->file(3));

        // Three moves that must change nothing: the first entry up, the last entry down, and an
        // index past the end.
        files->moveUp(0);
        files->moveDown(2);
        files->moveDown(3);
        QCOMPARE(files->fileNames(), (QStringList{"/d/a.csv", "/d/A.csv", "/d/b.csv"}));
        // Swaps the entry with the one before it: a, A, b becomes a, b, A. Moving entry 0 down
        // then gives b, a, A.
        files->moveUp(2);
        QCOMPARE(files->fileNames(), (QStringList{"/d/a.csv", "/d/b.csv", "/d/A.csv"}));
        files->moveDown(0);
        QCOMPARE(files->fileNames(), (QStringList{"/d/b.csv", "/d/a.csv", "/d/A.csv"}));

        files->remove("/d/a.csv");
        // Removing a path that is not in the list is quietly ignored.
        files->remove("/d/none.csv");
        QCOMPARE(files->fileNames(), (QStringList{"/d/b.csv", "/d/A.csv"}));

        // Dropped files stay valid until they are released.
        File* kept = files->file(0);
        files->init();
        QVERIFY(files->fileNames().isEmpty());
        QCOMPARE(kept->fileName, QString("/d/b.csv"));
        // The pointer in kept must not be used from here on.
        files->releaseDropped();
    }

    void emptySelectionReadsBackAsOneEmptyItem()
    {
        QCOMPARE(Files::instance()->stream(), QString("<Files SelectedItemPath=\"\">\n</Files>\n"));
        Files::instance()->selectedItemPath = QStringList{"kept"};
        // A missing attribute leaves the selection as it was.
        QVERIFY(parseText(Files::instance(), "<Files/>"));
        QCOMPARE(Files::instance()->selectedItemPath, QStringList{"kept"});
        // An empty attribute does replace the selection, but with a list of one empty text, not
        // with an empty list. Code that tests for "nothing selected" has to allow for both.
        QVERIFY(parseText(Files::instance(), "<Files SelectedItemPath=\"\"/>"));
        QCOMPARE(Files::instance()->selectedItemPath, QStringList{""});
    }

    // A project of several kinds written in one folder and read back after
    // the folder moved with its data files: every file is found again.
    void roundTripAfterTheProjectMoved()
    {
        QDir(root.path()).mkpath("old/sub");
        const QString oldFolder = root.filePath("old");
        QFile::copy(testDataPath("files_hfd.csv"), oldFolder + "/hfd.csv");
        QFile::copy(testDataPath("files_tdp.csv"), oldFolder + "/sub/tdp.csv");
        writeText(oldFolder + "/logger.TXT", LoggerText);
        QFile::copy(testDataPath("files_generic.csv"), oldFolder + "/generic.csv");
        QFile::copy(testDataPath("files_dynagage.csv"), oldFolder + "/sub/dynagage.csv");
        QFile::copy(testDataPath("files_meter.csv"), oldFolder + "/meter.csv");
        QVERIFY(BinFileWriter::write(oldFolder + "/run.bin", BinFileWriter::twoRecords()));
        // Must be set before the list is written, since paths below this folder are stored
        // relative to it as $(PROJECTFOLDER).
        g_projectFolder = oldFolder;
        ScriptedPrompts prompts;
        Files* files = Files::instance();
        QVERIFY(files->add(oldFolder + "/hfd.csv")->load());
        File* tdp = files->add(oldFolder + "/sub/tdp.csv");
        QVERIFY(tdp->load());
        File* logger = files->add(oldFolder + "/logger.TXT");
        // Another logger's file is not loaded through load() here: its kind and number of header
        // rows are set first, then loadNonQelt() is called directly.
        logger->fileKind = DataFileKind::NonQelt;
        logger->nonQeltSettings.numHeaderRows = 1;
        QVERIFY(logger->loadNonQelt());
        for (const char* name : {"/generic.csv", "/sub/dynagage.csv", "/meter.csv", "/run.bin"})
            QVERIFY2(files->add(oldFolder + name)->load(), name);
        // Names are noted by position in the list, to be compared with the files at the same
        // positions after the read.
        QList<QStringList> sensorsBefore, othersBefore;
        for (const File* f : files->files) {
            sensorsBefore << f->sensorNames;
            othersBefore << f->nonSapFlowSensorNames;
        }
        // The TDP sensor's stem diameters come from the logger's column.
        Settings* tdpSettings = tdp->sensorSettingsList.first();
        tdpSettings->dimensionsType = DimensionsType::FromFile;
        // The path names a file and a column in it. The logger comes after the TDP file in the
        // list, so when the project is read the sensor depends on a file further down, and its
        // diameters can be complete only once that one is loaded too.
        tdpSettings->stemDiameterFromFilePath = QStringList{oldFolder + "/logger.TXT", "Stem"};
        files->selectedItemPath = QStringList{oldFolder + "/hfd.csv", "Plot A (HFD8-100)"};
        const QString text = files->stream();
        // The parts of a path are joined with @, and the project folder gives way to its
        // placeholder.
        QVERIFY(text.contains("SelectedItemPath=\"$(PROJECTFOLDER)/hfd.csv@Plot A (HFD8-100)\""));
        QVERIFY(text.contains("<File FileName=\"$(PROJECTFOLDER)/sub/tdp.csv\">"));
        // There are seven files but only one from another logger: the import settings are written
        // for each file, whatever its kind.
        QCOMPARE(text.count("<FileNonQeltSettings"), 7);

        // Emptied before the read, so that nothing loaded from the old folder can satisfy the
        // checks below.
        clearList();
        QVERIFY(QDir(root.path()).rename("old", "new"));
        const QString newFolder = root.filePath("new");
        // The placeholder is resolved against this folder during the parse. With the old value the
        // files would be looked for where they no longer are.
        g_projectFolder = newFolder;
        QVERIFY(parseText(files, text));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(files->fileNames(),
                 (QStringList{newFolder + "/hfd.csv", newFolder + "/sub/tdp.csv", newFolder + "/logger.TXT",
                              newFolder + "/generic.csv", newFolder + "/sub/dynagage.csv",
                              newFolder + "/meter.csv", newFolder + "/run.bin"}));
        QCOMPARE(files->selectedItemPath, (QStringList{newFolder + "/hfd.csv", "Plot A (HFD8-100)"}));
        QCOMPARE(files->file(0)->sensorNames, QStringList{"Plot A (HFD8-100)"});
        // The sensor's settings keep their own copy of the file's path, and it has to follow the
        // move as well.
        QCOMPARE(files->file(1)->sensorSettingsList.first()->dataFileName, newFolder + "/sub/tdp.csv");
        const File* readLogger = files->file(2);
        QCOMPARE(readLogger->fileKind, int(DataFileKind::NonQelt));
        QCOMPARE(readLogger->nonQeltSettings.numHeaderRows, 1);
        // The time column is not among the titles.
        QCOMPARE(readLogger->columnTitles, QStringList{"Stem"});
        QCOMPARE(readLogger->dateTimes.size(), 3);

        // Stem diameters were taken from the moved logger file, and every
        // sensor was calculated.
        const Settings* readTdp = files->file(1)->sensorSettingsList.first();
        QCOMPARE(readTdp->stemDiameterFromFilePath.first(), newFolder + "/logger.TXT");
        QCOMPARE(readTdp->stemDiameters, (QVector<double>{3.0, 3.2, 3.4}));
        const DataContainer* hfd = files->file(0)->sensorDataList.first();
        QCOMPARE(hfd->dateTimes().size(), 3);

        // Every sensor of every kind and every other channel is there again,
        // calculated and found by its path in the new folder.
        const QString rate = "Sap flow rate (" + Preferences::instance()->flowRateUnit() + ")";
        QList<int> kinds;
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        for (int i = 0; i < files->files.size(); ++i) {
            const File* f = files->file(i);
            QCOMPARE(f->sensorNames, sensorsBefore[i]);
            QCOMPARE(f->nonSapFlowSensorNames, othersBefore[i]);
            for (const QString& sensor : f->sensorNames) {
                kinds << f->sensorSettings(sensor)->sensorKind;
                // A path to a calculated series has four parts: file, sensor, quantity with its
                // unit, and series. The unit comes from the preferences, so the label must be
                // built from them too.
                QVERIFY2(
                    files->getDataForPath({f->fileName, sensor, rate, "Total"}, &dates, &values, &seconds),
                    qPrintable(sensor));
                // The lookup must return one value for each time the sensor holds.
                QCOMPARE(values.size(), f->sensorData(sensor)->dateTimes().size());
            }
        }
        // Sorted so that the order of files and sensors does not matter. The expected list must
        // therefore be in ascending order of the kinds' numeric values, with a kind repeated once
        // per sensor.
        std::sort(kinds.begin(), kinds.end());
        QCOMPARE(kinds, (QList<int>{SensorKind::Hfd, SensorKind::Hfd, SensorKind::HrmVelocities,
                                    SensorKind::HrmVelocities, SensorKind::HrmRawTemperatures,
                                    SensorKind::Dynagage, SensorKind::Tdp}));
        // A channel that is not a sap flow sensor is found by file, channel name and column.
        QVERIFY(files->getDataForPath({newFolder + "/generic.csv", "Battery", "B (V)"}, &dates, &values,
                                      &seconds));
        QCOMPARE(values, (QVector<double>{12.5, 12.4}));
        // Another logger's file has no level for sensors, so file and column title are enough.
        QVERIFY(files->getDataForPath({newFolder + "/logger.TXT", "Stem"}, &dates, &values, &seconds));
        QCOMPARE(values, (QVector<double>{3.0, 3.2, 3.4}));
    }

    // The lookup of calculated series on a file that went through its chain.
    void calculatedSeriesOfALoadedFile_data()
    {
        QTest::addColumn<QString>("fixture");
        // The part of the path below the sensor: the quantity with its unit, then the series. The
        // test puts the file and its first sensor in front.
        QTest::addColumn<QStringList>("tail");
        const QString flux = "Sap flux density (" + Preferences::instance()->fluxDensityUnit() + ")";
        const QString rate = "Sap flow rate (" + Preferences::instance()->flowRateUnit() + ")";
        const QString volume = "Sap flow volume (" + Preferences::instance()->volumeUnit() + ")";
        const QString velocity = "Sap velocity (" + Preferences::instance()->velocityUnit() + ")";
        QTest::newRow("hfd flux mean") << "files_hfd.csv" << QStringList{flux, "Mean"};
        QTest::newRow("hfd total") << "files_hfd.csv" << QStringList{rate, "Total"};
        QTest::newRow("hfd cumulated") << "files_hfd.csv" << QStringList{volume, "Cumulated+"};
        // The degree sign is given by its code, so the label does not depend on how this source
        // file is encoded.
        QTest::newRow("hfd K-values")
            << "files_hfd.csv" << QStringList{"K-values (" + QString(QChar(0xb0)) + "C)", "1.5 cm"};
        QTest::newRow("meter velocity") << "files_meter.csv" << QStringList{velocity, "0.75 cm (outer)"};
        QTest::newRow("meter total+") << "files_meter.csv" << QStringList{rate, "Total+"};
        // The HFD file's three measurements have a gap of a day after the
        // first two: it has no daily total to look up. The meter's are regular.
        QTest::newRow("meter daily") << "files_meter.csv" << QStringList{volume, "Daily"};
        QTest::newRow("meter mean velocity") << "files_meter.csv" << QStringList{velocity, "Mean"};
        QTest::newRow("tdp flux") << "files_tdp.csv" << QStringList{flux, "0.15 cm (outer)"};
        QTest::newRow("tdp dTmax") << "files_tdp.csv" << QStringList{"dTmax (mV)", "0.15 cm (outer)"};
        QTest::newRow("dynagage qf") << "files_dynagage.csv" << QStringList{"Calculations", "Qf (W)"};
        QTest::newRow("dynagage ksh in use")
            << "files_dynagage.csv" << QStringList{"Calculations", "Ksh in use (W.mV^-1)"};
        QTest::newRow("dynagage total") << "files_dynagage.csv" << QStringList{rate, "Total"};
    }

    void calculatedSeriesOfALoadedFile()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, tail);
        ScriptedPrompts prompts;
        File* file = Files::instance()->add(testDataPath(fixture));
        QVERIFY(file->load());
        // Called by hand because the file was loaded on its own. After a project has been read,
        // the series are there without this call, as the round trip above shows.
        file->calculate();
        QVector<QDateTime> dates;
        QVector<double> values, seconds;
        // For the row "meter total+" this gives the file's path, its first sensor, the flow rate
        // label and "Total+".
        const QStringList path = QStringList{file->fileName, file->sensorNames.first()} + tail;
        QVERIFY(Files::instance()->getDataForPath(path, &dates, &values, &seconds));
        QVERIFY(dates.size() >= 2);
        // Dates, values and seconds run in parallel, one entry per measurement, so their lengths
        // must agree.
        QCOMPARE(values.size(), dates.size());
        QCOMPARE(seconds.size(), dates.size());
    }

    void sameFileTwiceIsOneFile()
    {
        ScriptedPrompts prompts;
        const QString element = "<File FileName=\"" + testDataPath("files_meter.csv") + "\">\n</File>\n";
        // The same element stands twice in one list, as if the file had been saved twice.
        QVERIFY(parseText(Files::instance(), "<Files>\n" + element + element + "</Files>\n"));
        QCOMPARE(Files::instance()->fileNames(), QStringList{testDataPath("files_meter.csv")});
        // Reading the second element must not add the file's sensor again, which would make this
        // 2.
        QCOMPARE(Files::instance()->file(0)->sensorDataList.size(), 1);
    }

    void brokenFileElementFailsTheRead()
    {
        ScriptedPrompts prompts;
        // The text breaks off inside the sensor's element. The data file itself is there, so only
        // the unfinished XML can make the read fail.
        QVERIFY(!parseText(Files::instance(), "<Files>\n<File FileName=\"" + testDataPath("files_meter.csv") +
                                                  "\">\n<FileSensor Name=\"Tree 7 (12345)\">\n"));
    }

    // The data file's path is taken as text from the element; a folder name
    // with an XML entity in it is found all the same.
    void olderSingleSettingsProject_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("stored");
        // An empty folder puts the data file straight into the project folder. The other row's
        // folder ends in a slash, because the test simply appends the file name to it.
        QTest::newRow("plain") << "" << "$(PROJECTFOLDER)/tdp.csv";
        QTest::newRow("entity") << "R&D <1>/" << "$(PROJECTFOLDER)/R&amp;D &lt;1&gt;/tdp.csv";
    }

    void olderSingleSettingsProject()
    {
        QFETCH(QString, folder);
        QFETCH(QString, stored);
        // A new folder for each row, so a file copied for one row cannot be found by the other.
        QTemporaryDir project;
        QVERIFY(QDir().mkpath(project.filePath(folder)));
        QVERIFY(QFile::copy(testDataPath("files_tdp.csv"), project.filePath(folder + "tdp.csv")));
        g_projectFolder = project.path();
        ScriptedPrompts prompts;
        Files* files = Files::instance();
        // Here the root is Project with a single Settings element and no list of files. The data
        // file's path sits in an attribute of Data, and the list has to create its one file from
        // that.
        QVERIFY(parseText(files, "<Project>\n<Settings CurrentModuleName=\"flowRate\">\n"
                                 "<Data DataFileName=\"" + stored + "\"/>\n"
                                 "<Sensor SensorName=\"Beech\"/>\n</Settings>\n</Project>\n"));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(files->fileNames(), QStringList{project.filePath(folder + "tdp.csv")});
        // The stored name is contained in the file's sensor name.
        const Settings* settings = files->file(0)->sensorSettingsList.first();
        QCOMPARE(settings->currentModuleName, QString("flowRate"));
        // The project stores only "Beech". The sensor keeps the full name from its data file, and
        // the stored module name reaches it through the partial match.
        QCOMPARE(settings->sensorName, QString("Beech (T9)"));
        // This layout has no end of a Files element; its file is calculated all the same.
        QCOMPARE(files->file(0)->sensorDataList.first()->dateTimes().size(), 3);
    }

    void projectFileNameReachesEverySensor()
    {
        ScriptedPrompts prompts;
        File* a = Files::instance()->add(testDataPath("files_generic.csv"));
        QVERIFY(a->load());
        // Set after loading, so the name has to be handed on to settings that already exist.
        Files::instance()->setProjectFileName("/p/x.jxw");
        for (const Settings* settings : a->sensorSettingsList)
            QCOMPARE(settings->projectFileName, QString("/p/x.jxw"));
    }

    void pathsWithEntitiesReadBackUnchanged()
    {
        // The characters &, <, > and the quote all need escaping in an attribute. Unix file
        // systems allow such a folder name, Windows does not.
        const QString folder = root.filePath("a&b <\"c\">");
        QVERIFY(QDir().mkpath(folder));
        QFile::copy(testDataPath("files_tdp.csv"), folder + "/t&p.csv");
        ScriptedPrompts prompts;
        Files* files = Files::instance();
        QVERIFY(files->add(folder + "/t&p.csv")->load());
        files->selectedItemPath = QStringList{folder + "/t&p.csv", "Beech (T9)"};
        const QString text = files->stream();
        // Escaped exactly once: a second pass would turn &amp; into &amp;amp;, and the path read
        // back would name another folder.
        QVERIFY(text.contains("a&amp;b &lt;&quot;c&quot;&gt;/t&amp;p.csv"));
        clearList();
        QVERIFY(parseText(files, text));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(files->fileNames(), QStringList{folder + "/t&p.csv"});
        QCOMPARE(files->selectedItemPath, (QStringList{folder + "/t&p.csv", "Beech (T9)"}));
        QCOMPARE(files->file(0)->sensorNames, QStringList{"Beech (T9)"});
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
CORVANE_TEST_MAIN(TestFiles)
#include "tst_files.moc"
