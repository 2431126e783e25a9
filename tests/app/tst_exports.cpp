// The Export menu's single-sensor commands through the main window: the
// reload question, the proposed names and the folder memory, the refusals
// and write failures, and the reload of a written file into the project.
#include "DataContainer.h"
#include "DataFilterRemoveData.h"
#include "File.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "LockedFolder.h"
#include "MainWindow.h"
#include "Period.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TestMain.h"
#include "UserWithoutRoot.h"
#include "WatchedPipe.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{
// The name the program gives the sensor of meterFile(): the instrument name, then the serial in
// brackets. With the instrument line taken out, as in signalsNotReloadable(), the same sensor is
// called just "SN123".
const char* const SensorName = "Meter 12 (SN123)";

// A small instrument file with one sensor: readings every six hours on 3, 4 and 5 April 2021,
// twelve rows in all. The tests rely on these dates, both for the filter and for the rows they
// look for in the outputs.
QByteArray meterFile()
{
    QByteArray text =
        "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,SN123\nInstrument Name:,Meter 12\n#DATA_START_416\n"
        "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr)\n";
    // The day of the year is the day plus 90, as 3 April is day 93 in 2021. The first velocity
    // varies only with the hour and the second only with the day: 3 April at 18:00 gives
    // "03/04/2021,93,18:00:00,12.222222202,7.962962963".
    for (int day = 3; day <= 5; ++day)
        for (int hour = 0; hour < 24; hour += 6)
            text += QString("%1/04/2021,%2,%3:00:00,%4,%5\n")
                        .arg(day, 2, 10, QChar('0'))
                        .arg(day + 90)
                        .arg(hour, 2, 10, QChar('0'))
                        .arg(10 + hour * 0.123456789, 0, 'g', 12)
                        .arg(5 + day * 0.987654321, 0, 'g', 12)
                        .toLatin1();
    return text;
}

// Gives an empty array for a file that cannot be opened, so an absent file and an empty one look
// the same here. Tests that need to tell them apart ask QFileInfo as well.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test starts from a new window and a new folder holding one loaded and selected data file.
// The list behind Files::instance() outlives the window, so cleanup() has to empty it, or the file
// counts checked at the end of the tests would include files of an earlier one.
class TestExports : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // Holds the data file and the outputs of the current test. The folder and what is in it are
    // deleted when init() puts the next one in its place, or with the test object.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_dataPath;
    MainWindow* m_window = nullptr;

    // Finds a menu command by its object name. An unknown name gives null, and the trigger() that
    // follows would crash instead of failing a check.
    QAction* action(const char* name) { return m_window->findChild<QAction*>(name); }
    FilesDockWidget* files() { return m_window->findChild<FilesDockWidget*>(); }
    // Looked up anew at each call and not checked for null, so it can be used only while the data
    // file is in the project.
    Settings* source() { return Files::instance()->file(m_dataPath)->sensorSettings(SensorName); }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the outputs of another.
    void init()
    {
        m_window = new MainWindow;
        m_folder.reset(new QTemporaryDir);
        m_dataPath = m_folder->filePath("meter.csv");
        QFile data(m_dataPath);
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(meterFile());
        // Closed before loading, so that the buffered bytes are on disk when the file is read.
        data.close();
        File* file = Files::instance()->add(m_dataPath);
        QVERIFY(file->load());
        file->calculate();
        files()->updateGui();
        files()->selectItem({m_dataPath, SensorName});
        // The export commands work on the selected sensor. Checked here, a failed selection shows
        // up at once and not as dialogs that never came.
        QCOMPARE(files()->selectedItemCount(), 1);
    }

    // Empties the project while the window is still there to do it, then deletes the window.
    void cleanup()
    {
        m_window->clearProject();
        delete m_window;
        m_window = nullptr;
    }

    // Gives the source a property and a filter, exports with reloading, and compares the two
    // sensors. The property has to be carried over; the filter must not be, because its effect is
    // already in the written rows. A second export then tries to write over the reloaded file.
    void reloadCopiesPropertiesNotFilters()
    {
        Settings* exported = source();
        exported->sapWoodDepth = 2.5;
        // Covers all of 4 April, from 00:00 to 23:59, which takes out four of the twelve rows and
        // leaves a day on either side.
        auto* filter =
            new DataFilterRemoveData(QDateTime(QDate(2021, 4, 4), QTime(0, 0)),
                                     QDateTime(QDate(2021, 4, 4), QTime(23, 59)), DataFilterRemoveData::All);
        exported->dataFilters << filter;
        const QString out = m_folder->filePath("out.csv");

        ScriptedPrompts prompts;
        // The answers are queued before the command is triggered, because the dialogs open and
        // close within trigger(). Their order matters: the reload question comes first, then the
        // file dialog, and records() keeps the same order.
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectFile(Prompts::Kind::SaveFile, out);
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().at(0).defaultButton, Prompts::Yes);
        QVERIFY(
            prompts.records().at(0).text.startsWith("You are about to export sensor signals to a file.\n\n"));
        QCOMPARE(prompts.records().at(1).title, QString("Export signals as"));
        QCOMPARE(prompts.records().at(1).details, QString("Text files( *.csv )"));
        // Nothing has been exported from this window yet, so the proposal is in the documents
        // folder. Only the start of the name is compared; what follows "_Signals_" is left open.
        QVERIFY(prompts.records().at(1).text.startsWith(g_documentsFolder +
                                                        "/Corvane/Meter 12 (SN123)_Signals_"));

        // The instrument layout, without the filtered day.
        const QByteArray written = contents(out);
        QVERIFY(written.startsWith("#WZK_R1-3\n"));
        // The last reading before the filtered day, so the filter did not reach too far back.
        QVERIFY(written.contains("\n03/04/2021,93,18:00:00,"));
        QVERIFY(!written.contains("04/04/2021"));

        File* reloaded = Files::instance()->file(out);
        QVERIFY(reloaded);
        Settings* target = reloaded->sensorSettings(SensorName);
        QVERIFY(target);
        QCOMPARE(target->sensorKind, int(SensorKind::HrmVelocities));
        QCOMPARE(target->sapWoodDepth, 2.5);
        QCOMPARE(target->dataFileName, out); // its own file, not the source's
        QVERIFY(target->dataFilters.isEmpty());
        // The export leaves the filter on the source sensor.
        QCOMPARE(exported->dataFilters.size(), 1);
        QCOMPARE(target->periods.periods.size(), exported->periods.periods.size());
        QCOMPARE(target->periods.current()->beginDateTime, exported->periods.current()->beginDateTime);
        QCOMPARE(target->periods.current()->endDateTime, exported->periods.current()->endDateTime);
        // The dates are equal but the objects must differ: with a shared period, a change made to
        // one sensor would show up in the other.
        QVERIFY(target->periods.current() != exported->periods.current());
        QVERIFY(m_window->isWindowModified());
        // The new file's sensor is selected.
        const QList<QTreeWidgetItem*> selected = files()->findChild<QTreeWidget*>()->selectedItems();
        QCOMPARE(selected.size(), 1);
        // A sensor's item sits under the item of its file, which shows the file name without the
        // extension.
        QCOMPARE(selected.first()->parent()->text(0), QString("out"));

        // The next export proposes the folder just used; the reloaded file is
        // now a data file of the project and is not overwritten.
        files()->selectItem({m_dataPath, SensorName});
        // Drops the records of the first export, so that the indexes below count from the second
        // one: 0 the question, 1 the file dialog, 2 the warning.
        prompts.clear();
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectFile(Prompts::Kind::SaveFile, out)
            .expect(Prompts::Kind::Warning, "Export signals");
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().at(1).text.startsWith(m_folder->path() + "/Meter 12 (SN123)_Signals_"));
        QVERIFY(prompts.records().at(2).text.startsWith("Cannot write file: \n\"" + out + "\"\n"));
        QCOMPARE(Files::instance()->files.size(), 2);
    }

    // A sensor whose generic file would not load back as it (a serial
    // without "VQJ") is not offered for reloading: the box says why before
    // the file dialog; OK writes the file alone, Cancel writes nothing.
    void signalsNotReloadable()
    {
        const QString serialOnly = m_folder->filePath("serial.csv");
        QFile data(serialOnly);
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Without the instrument name only the serial is left to name the sensor, which is the
        // case that cannot be reloaded.
        data.write(meterFile().replace("Instrument Name:,Meter 12\n", ""));
        data.close();
        File* file = Files::instance()->add(serialOnly);
        QVERIFY(file->load());
        files()->updateGui();
        files()->selectItem({serialOnly, "SN123"});
        const QString out = m_folder->filePath("generic.csv");
        ScriptedPrompts prompts;
        // No file dialog is scripted after Cancel, as the command has to end at this box.
        prompts.expect(Prompts::Kind::Information, "Export signals", Prompts::Cancel);
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        prompts.expect(Prompts::Kind::Information, "Export signals", Prompts::Ok)
            .expectFile(Prompts::Kind::SaveFile, out);
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().first().text;
        QVERIFY2(text.startsWith("You are about to export sensor signals to a file.\n\nCannot reload"),
                 qPrintable(text));
        QVERIFY(text.contains("\"VQJ\""));
        QVERIFY(contents(out).startsWith("Exported from Corvane ("));
        // The data file from init() and serial.csv; the generic file was written but not added.
        QCOMPARE(Files::instance()->files.size(), 2);
    }

    // Backs out at each point where the user can: at the reload question, at the file dialog after
    // it, and at the file dialog of a command that asks no question.
    void cancelWritesNothing()
    {
        // Clears any mark left by the setup, so that the check at the end sees only what the
        // exports did.
        m_window->setWindowModified(false);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Cancel);
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);

        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::No)
            .expectFile(Prompts::Kind::SaveFile, QString());
        action("m_actionSignals")->trigger();
        VERIFY_PROMPTS_DONE(prompts);

        // The folder did not follow a cancelled dialog.
        prompts.expectFile(Prompts::Kind::SaveFile, QString());
        action("m_actionCalculations")->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().last().text.startsWith(g_documentsFolder + "/Corvane/"));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"meter.csv"});
        QVERIFY(!m_window->isWindowModified());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("room");     // the bytes a file may hold, -1 for no limit
        QTest::addColumn<bool>("earlier"); // an earlier output stands at the path
        QTest::newRow("the data file of the sensor") << "meter.csv"
                                                     << "It is a data file of the project" << -1 << false;
        QTest::newRow("a folder that does not exist") << "missing/out.csv"
                                                      << "No such file or directory" << -1 << false;
        QTest::newRow("a full disk") << "out.csv" << FileSizeLimit::reason() << 0 << false;
        QTest::newRow("a full disk over an earlier output")
            << "out.csv" << FileSizeLimit::reason() << 0 << true;
        QTest::newRow("a full disk part-way over an earlier output")
            << "out.csv" << FileSizeLimit::reason() << 200 << true;
    }

    // Reloading is accepted in every row, so a failed write must also leave the project with its
    // one file. The refusal comes after the file dialog, as a warning that names the path and the
    // reason.
    void refusals()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, reason);
        QFETCH(int, room);
        QFETCH(bool, earlier);
        const QString path = m_folder->filePath(chosen);
        const QByteArray before = contents(m_dataPath);
        const QByteArray earlierBytes = earlier ? placeEarlierFile(path) : QByteArray();
        // Makes sure the earlier file really holds something. If it were empty, the comparison
        // below would also pass for a file that had been emptied or deleted.
        QCOMPARE(earlierBytes.isEmpty(), !earlier);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectFile(Prompts::Kind::SaveFile, path)
            .expect(Prompts::Kind::Warning, "Export signals");
        {
            // The limit exists only around the export, and not at all where the row gives -1. With
            // 0 the first byte already fails; with 200 the write begins and breaks off part-way.
            std::unique_ptr<FileSizeLimit> limit(room >= 0 ? new FileSizeLimit(room) : nullptr);
            action("m_actionSignals")->trigger();
        }
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().last().text;
        QVERIFY2(text.startsWith("Cannot write file: \n\"" + path + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(contents(m_dataPath), before);
        // What stood at the path is left whole, and nothing is left of the failed write.
        if (earlier)
            QCOMPARE(contents(path), earlierBytes);
        else if (path != m_dataPath)
            QVERIFY(!QFileInfo::exists(path));
        // The data file, plus the earlier output where there is one. A partly written file left
        // beside them would raise the count.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), earlier ? 2 : 1);
        QCOMPARE(Files::instance()->files.size(), 1);
    }

    // A folder that takes no new file, over a file the user may write: the
    // export is written in place. Past the room on the disk it writes the
    // earlier file back byte for byte, and where it cannot (the disk takes
    // less than it held) says that the file is now incomplete. Run as a
    // user without root, who cannot make a file in the folder.
    void readOnlyFolderWrittenInPlace_data()
    {
        QTest::addColumn<int>("earlierBytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("past the room on the disk") << 200 << "File too large.";
        QTest::newRow("no room for the earlier file")
            << 1000
            << "File too large.\nThe file is now incomplete: what it held before could not be written back.";
    }

    // The room is 400 bytes in both rows. An earlier file of 200 bytes fits back after the failed
    // write and is restored whole; one of 1000 bytes does not, so the file ends up exactly 400
    // bytes long and the message says so.
    void readOnlyFolderWrittenInPlace()
    {
        // Root is not held back by folder permissions and could make a new file, so the writing in
        // place would not be reached.
        RUN_AS_USER_WITHOUT_ROOT();
        QFETCH(int, earlierBytes);
        QFETCH(QString, reason);
        const int room = 400;
        const LockedFolder locked(m_folder->filePath("locked"), "out.csv", earlierBytes);
        QVERIFY(locked.ready());
        const QString path = locked.filePath();
        const QByteArray earlier = locked.earlier();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Question, "Export signals", Prompts::Yes)
            .expectFile(Prompts::Kind::SaveFile, path)
            .expect(Prompts::Kind::Warning, "Export signals");
        {
            const FileSizeLimit limit{rlim_t(room)};
            action("m_actionSignals")->trigger();
        }
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, "Cannot write file: \n\"" + path + "\"\n" + reason);
        if (reason.contains("incomplete"))
            QCOMPARE(QFileInfo(path).size(), qint64(room));
        else
            QCOMPARE(contents(path), earlier);
        QCOMPARE(QDir(m_folder->filePath("locked")).entryList(QDir::Files), QStringList{"out.csv"});
        QCOMPARE(Files::instance()->files.size(), 1);
    }

    // An output that is there and is no regular file is refused before
    // anything is written to it: a pipe would hold the program until another
    // program read it.
    void specialOutputsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        for (const char* what : {"pipe", "device", "folder"}) {
            QTest::addRow("signals, %s", what) << "m_actionSignals" << what;
            QTest::addRow("daily flows, %s", what) << "m_actionDailyFlows" << what;
        }
    }

    void specialOutputsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, what);
        QString path = m_folder->filePath("out.csv");
        // Takes the address of the path and may change it, so the path is used only after this
        // call. The pointer can be null where no pipe was asked for, hence the test for it below.
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path, true);
        const QString title = command == "m_actionSignals" ? "Export signals" : "Export daily flows";
        ScriptedPrompts prompts;
        // The daily flows command has no reload question; scripting one for it would leave an
        // answer unused.
        if (command == "m_actionSignals")
            prompts.expect(Prompts::Kind::Question, title, Prompts::Yes);
        prompts.expectFile(Prompts::Kind::SaveFile, path).expect(Prompts::Kind::Warning, title);
        action(qPrintable(command))->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text,
                 "Cannot write file: \n\"" + path +
                     "\"\nNot a regular file (a folder, a device, a pipe or a socket holds no data).");
        QVERIFY2(!pipe || !pipe->opened(), "the export waited for a reader");
        // Whatever stood at the path was not replaced by an ordinary file either.
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(Files::instance()->files.size(), 1);
    }

    void reports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("nameStart");
        QTest::addColumn<QByteArray>("titleRow");
        QTest::newRow("calculations") << "m_actionCalculations"
                                      << "Export calculations as"
                                      << "Meter 12 (SN123)_Calculations_" << QByteArray("Wood properties:\n");
        QTest::newRow("daily flows") << "m_actionDailyFlows"
                                     << "Export daily flows as"
                                     << "Meter 12 (SN123)_DailyFlows_"
                                     << QByteArray("\nDate,DOY,DailyFlow,DailyFlowPlus,\n");
        // The expected text runs from the end of the title row into the first reading of
        // meterFile(), so it also shows that the data follow directly and start at the first row.
        QTest::newRow("uncorrected velocities")
            << "m_actionUncorrectedVelocities"
            << "Export uncorrected velocities as"
            << "Meter 12 (SN123)_UncorrectedVelocities_"
            << QByteArray("Uncorrected In (cm/hr),\n03/04/2021,93,00:00:00,");
    }

    void reports()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, nameStart);
        QFETCH(QByteArray, titleRow);
        const QString out = m_folder->filePath("report.csv");
        ScriptedPrompts prompts;
        // Of these three commands only this one asks about reloading. The answer is No, so the
        // project still has one file at the end.
        if (command == "m_actionUncorrectedVelocities")
            prompts.expect(Prompts::Kind::Question, "Export uncorrected velocities", Prompts::No);
        prompts.expectFile(Prompts::Kind::SaveFile, out);
        action(qPrintable(command))->trigger();
        VERIFY_PROMPTS_DONE(prompts);
        // The file dialog is the last record whether or not a question came before it, so last()
        // fits all the rows.
        QCOMPARE(prompts.records().last().title, title);
        QVERIFY(prompts.records().last().text.startsWith(g_documentsFolder + "/Corvane/" + nameStart));
        QVERIFY2(contents(out).contains(titleRow), contents(out).constData());
        QCOMPARE(Files::instance()->files.size(), 1);
    }
};

CORVANE_TEST_MAIN(TestExports)
#include "tst_exports.moc"
