/*
 * Drives the Files window through its slots, its buttons and the tree's drop signal, then compares
 * the project's file list, the tree and the signals sent. Answers to prompts are queued in a
 * ScriptedPrompts before a command runs, and the recorded titles and texts are read afterwards.
 * Real dialogs are handled by an onModal callback, registered first because the command blocks
 * while the dialog is open. The file list is one shared instance, so it is emptied after each
 * test. Tests that need content on disk work in a temporary folder; others put made-up /data paths
 * straight into the list with addFile.
 */
#include "BinFileWriter.h"
#include "FileNonQeltDialog.h"
#include "FileSplitBinaryDialog.h"
#include "FilesDockWidget.h"
#include "FilesFixture.h"
#include "FilesTreeWidget.h"
#include "Globals.h"
#include "ModalDriver.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "WatchedPipe.h"

#include <QBuffer>
#include <QCompleter>
#include <QDir>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>

#include <memory>

using namespace FilesFixture;

namespace
{
// QFile::copy does not overwrite, so `name` has to be new in `dir`. The caller chooses the name
// because its suffix decides how the window treats the file.
QString copyFixture(const QTemporaryDir& dir, const QString& fixture, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(testDataPath(fixture), path);
    return path;
}

// The local QFile closes when the function returns, so the content is on disk before the caller
// uses the path. It is opened without the Text flag: the bytes, line ends included, are written
// exactly as given.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// One header line and two data lines, so the number of date-times read shows how many header rows
// were skipped: 2 with one header row, 1 with two. The date is in column 1 and the time in column
// 2, hence the tests that set the time column to 2.
const QByteArray TextFile = "Date\tTime\tTemp\n1/6/2020\t10:0:0\t20.5\n1/6/2020\t11:0:0\t21\n";

// The start of a binary raw-temperature file: larger than one part, so splitting is offered.
QByteArray binaryHead()
{
    // The size is 4 + 2 * 1048576 = 2097156 bytes. The explicit length 4 takes just the leading
    // bytes, without the literal's closing null.
    return QByteArray("\xFF\xEF\xCD\xAB", 4) + QByteArray(2 * 1048576, '\0');
}
} // namespace

// The Files window's commands: adding files, remove, rename, open, import
// settings, up and down, Quick View and the filter.
class TestFileCommands : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;

private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so no
    // row inherits files. The windows are locals of the tests and are already destroyed when the
    // files go.
    void cleanup() { clearFiles(); }

    // Three passes through the Add button: cancelled, two new files, one file already listed. The
    // spies are never cleared, so their counts add up over the passes.
    void addByDialog()
    {
        QTemporaryDir dir;
        const QString hfd = copyFixture(dir, "files_hfd.csv", "hfd.csv");
        const QString tdp = copyFixture(dir, "files_tdp.csv", "tdp.csv");
        FilesDockWidget window(nullptr, Files::instance());
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        QSignalSpy visualise(&window, &FilesDockWidget::updateVisualizeRequired);
        ScriptedPrompts prompts;
        // Cancelled: nothing.
        prompts.expectFiles({});
        // The slot asks while it runs, so the answer has to be queued before this call. An empty
        // list of files stands for a cancelled dialog.
        window.addPushButtonClicked();
        QCOMPARE(saved.size() + visualise.size(), 0);
        QCOMPARE(prompts.records().first().title, QString("Add data files"));
        // For a file prompt the record's `text` holds the start folder. This is the folder used
        // before any file has been chosen.
        QCOMPARE(prompts.records().first().text, g_documentsFolder + "/Corvane");
        QCOMPARE(prompts.records().first().details, QString("Data files (*.csv *.txt *.bin)"));

        prompts.expectFiles({hfd, tdp});
        window.addPushButtonClicked();
        QCOMPARE(Files::instance()->fileNames(), (QStringList{hfd, tdp}));
        // Sensor names come from the content, so this shows that the file was loaded and not just
        // listed.
        QVERIFY(!Files::instance()->file(hfd)->sensorNames.isEmpty());
        QCOMPARE(window.m_treeWidget->topLevelItemCount(), 2);
        // After adding several files the current item is the first sensor of the first one, not of
        // the last one added.
        QCOMPARE(window.m_treeWidget->currentItem(), window.m_treeWidget->topLevelItem(0)->child(0));
        // Two files chosen together give one signal, not one per file.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(visualise.size(), 1);
        // The dialog opens where the user last chose files.
        prompts.expectFiles({hfd});
        window.addPushButtonClicked();
        QCOMPARE(prompts.records().last().text, dir.path());
        // Already in the project: passed over, and nothing changed to save.
        QCOMPARE(Files::instance()->files.size(), 2);
        // Still 1 from the pass before: the duplicate added no signal.
        QCOMPARE(saved.size(), 1);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Binary files ask first; a text file gets its import settings.
    void addQuestions()
    {
        QTemporaryDir dir;
        // The suffix is in capitals, so the question that follows also shows that a binary file is
        // recognised whatever the case of its suffix.
        const QString bin = writeFile(dir, "raw.BIN", binaryHead());
        const QString csv = copyFixture(dir, "files_tdp.csv", "tdp.csv");
        const QString txt = writeFile(dir, "logger.txt", TextFile);
        FilesDockWidget window(nullptr, Files::instance());
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        QSignalSpy visualise(&window, &FilesDockWidget::updateVisualizeRequired);
        ScriptedPrompts prompts;
        // Split: the splitter runs, the binary file is not added, the next file is.
        prompts.expect(Prompts::Kind::Question, "Add data file", Prompts::No);
        // Held by a shared pointer and captured by value, so the callback stays valid even if it
        // runs after a failed check has already left this function.
        const auto splitterShown = std::make_shared<bool>(false);
        onModal<FileSplitBinaryDialog>([splitterShown](FileSplitBinaryDialog* dialog) {
            *splitterShown = true;
            dialog->reject();
        });
        // Emitting the tree's signal stands for a drop. The window's handler runs inside the emit,
        // prompts and dialogs included, so the checks can follow at once.
        emit window.m_treeWidget->filesDropped({bin, csv});
        QVERIFY(*splitterShown);
        // Answering No turns away only the binary file; the loop over the dropped files goes on to
        // the next one.
        QCOMPARE(Files::instance()->fileNames(), QStringList{csv});
        QCOMPARE(prompts.records().first().text,
                 QString("You are about to load a binary raw temperatures file.\n\n"
                         "Do you want to load the entire file or split it in smaller pieces?"));
        QCOMPARE(prompts.records().first().buttons, Prompts::Yes | Prompts::No | Prompts::Cancel);
        // Yes loads the entire file and No opens the splitter, so Enter on the default button
        // loads it whole.
        QCOMPARE(prompts.records().first().defaultButton, Prompts::Yes);
        QCOMPARE(saved.size(), 1);
        // Dropped files are drawn in the graphs that hold their curves.
        QCOMPARE(visualise.size(), 1);

        // Cancel: nothing added.
        prompts.expect(Prompts::Kind::Question, "Add data file", Prompts::Cancel);
        emit window.m_treeWidget->filesDropped({bin});
        QCOMPARE(Files::instance()->fileNames(), QStringList{csv});

        // Import settings rejected: the file leaves no trace.
        onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) { dialog->reject(); });
        emit window.m_treeWidget->filesDropped({txt});
        QCOMPARE(Files::instance()->fileNames(), QStringList{csv});
        // The tree is checked besides the list, because an item could stay visible after its file
        // has gone.
        QVERIFY(!FilesFixture::find(window.m_treeWidget, {"logger"}));

        // Accepted with settings that read no row (the date and time of
        // two columns read from the first): said, and the file not kept.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        // The warning appears after this dialog is accepted, yet both are prepared beforehand: the
        // emit below returns only when the whole exchange is over.
        onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
            dialog->m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        });
        emit window.m_treeWidget->filesDropped({txt});
        QVERIFY(prompts.records().last().text.contains("No data line could be read"));
        QCOMPARE(Files::instance()->fileNames(), QStringList{csv});
        QVERIFY(!FilesFixture::find(window.m_treeWidget, {"logger"}));
        // Still the one signal from the first drop: the cancelled question, the rejected dialog
        // and the unreadable settings each left the project unmarked.
        QCOMPARE(saved.size(), 1);

        // Accepted with the time in column 2: read with those settings.
        onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
            dialog->m_dateTimeTimeColumnSpinBox->setValue(2);
            dialog->m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        });
        emit window.m_treeWidget->filesDropped({txt});
        File* file = Files::instance()->file(txt);
        QVERIFY(file);
        QCOMPARE(file->fileKind, int(DataFileKind::NonQelt));
        QCOMPARE(file->nonQeltSettings.dateTimeTimeColumn, 2);
        // Both data lines of TextFile were read, one date-time for each.
        QCOMPARE(file->dateTimes.size(), 2);
        QVERIFY(FilesFixture::find(window.m_treeWidget, {"logger", "Temp"}));
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Three passes over the same two files: the question answered No, answered Yes from an item
    // below the file, and the command given with no item selected.
    void removeFile()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        addFile("/data/b.csv", {{"T", 4}});
        // addFile changes the list behind the window's back, so the tree has to be rebuilt before
        // its items can be selected.
        window.updateGui();
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        QSignalSpy nothing(&window, &FilesDockWidget::noItemSelected);
        ScriptedPrompts prompts;
        window.selectItem({"/data/b.csv"});
        prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::No);
        // Called by name through the meta-object, which reaches a slot whatever its access level.
        // The call is direct, as the window lives in this thread, so the question has been
        // answered when it returns.
        QMetaObject::invokeMethod(&window, "removePushButtonClicked");
        QCOMPARE(Files::instance()->files.size(), 2);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(prompts.records().last().text,
                 QString("Are you sure you want to remove the selected file from your project?"));
        // With No as the default, pressing Enter keeps the file.
        QCOMPARE(prompts.records().last().defaultButton, Prompts::No);

        // A series of the file selected: the command acts on its file, and
        // the windows let go of it while it is out of the list, before it is freed.
        window.selectItem({"/data/b.csv", "T", "dTmax (mV)"});
        nothing.clear();
        // Copied into the callbacks: the window may still report as it goes.
        const auto order = std::make_shared<QStringList>();
        // The number of files is read at the moment of the signal, which is what shows whether the
        // file had already left the list.
        connect(&window, &FilesDockWidget::noItemSelected,
                [order] { *order << QString("none, files %1").arg(Files::instance()->files.size()); });
        connect(&window, &FilesDockWidget::updateVisualizeRequired, [order] { *order << "visualise"; });
        prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::Yes);
        QMetaObject::invokeMethod(&window, "removePushButtonClicked");
        // "files 1" means the file was out of the list when the windows were told to let go of it.
        // The graphs are updated after that, so they are not redrawn while something still points
        // at the file.
        QCOMPARE(*order, (QStringList{"none, files 1", "visualise"}));
        QCOMPARE(Files::instance()->fileNames(), QStringList{"/data/a.csv"});
        // The dump writes a file item as "name | path", so filtering on the bar keeps the file
        // lines and drops the sensor and group lines.
        QCOMPARE(dump(window.m_treeWidget).filter(" | "), QStringList{"a | /data/a.csv"});
        // The stored selection has to go too, or it would name a file that is no longer in the
        // project.
        QVERIFY(Files::instance()->selectedItemPath.isEmpty());
        QVERIFY(!window.m_removePushButton->isEnabled());
        // The position items of the removed file are gone with it.
        window.updatePositionItems();

        // No selected item: nothing, whatever item is current.
        window.m_treeWidget->clearSelection();
        // NoUpdate makes the item current without selecting it. No answer is queued for the
        // command that follows, so a question would count as an unexpected prompt.
        window.m_treeWidget->setCurrentItem(find(window.m_treeWidget, {"a"}), 0,
                                            QItemSelectionModel::NoUpdate);
        QMetaObject::invokeMethod(&window, "removePushButtonClicked");
        QCOMPARE(Files::instance()->fileNames(), QStringList{"/data/a.csv"});
        VERIFY_PROMPTS_DONE(prompts);
    }

    // With several files selected by extended selection, Ctrl and an arrow
    // move the current item without selecting it: Remove, Rename and Open
    // still act on the selected item's file, never on the current one.
    void commandsActOnTheSelectedItem_data()
    {
        // The column holds the slot's name. The same string calls the slot and selects the
        // preparations and checks that belong to it.
        QTest::addColumn<QString>("command");
        QTest::newRow("remove") << "removePushButtonClicked";
        QTest::newRow("rename") << "renamePushButtonClicked";
        QTest::newRow("open") << "dataFilePushButtonClicked";
    }

    // The selected item belongs to file a and the current one to file b, so a command that went by
    // the current item would visibly act on the wrong file.
    void commandsActOnTheSelectedItem()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        // Written to disk because the rename row moves a real file.
        const QString a = writeFile(dir, "a.csv", "x");
        const QString b = writeFile(dir, "b.csv", "y");
        FilesDockWidget window(nullptr, Files::instance());
        addFile(a, {{"H", 0}});
        addFile(b, {{"T", 4}});
        window.updateGui();
        window.selectItem({a, "H"});
        window.m_treeWidget->setCurrentItem(find(window.m_treeWidget, {"b", "T"}), 0,
                                            QItemSelectionModel::NoUpdate);
        // Checks the starting position itself: if setCurrentItem had moved the selection as well,
        // the rows would pass without testing anything.
        QCOMPARE(window.m_treeWidget->selectedItems(),
                 QList<QTreeWidgetItem*>{find(window.m_treeWidget, {"a", "H"})});
        ScriptedPrompts prompts;
        // The recording platform is a member and outlives each row, so paths recorded by earlier
        // tests have to be cleared first.
        m_platform.shownDataFiles.clear();
        // Opening asks nothing and gets no answer queued; one left over would fail the check that
        // all prompts were used.
        if (command == "removePushButtonClicked")
            prompts.expect(Prompts::Kind::Question, "Remove file", Prompts::Yes);
        if (command == "renamePushButtonClicked")
            prompts.expectText(Prompts::Kind::Text, "north", true);
        // invokeMethod returns false for a name it does not find, so a misspelt slot in the table
        // fails here and not in a later check.
        QVERIFY(QMetaObject::invokeMethod(&window, command.toLatin1()));
        VERIFY_PROMPTS_DONE(prompts);
        if (command == "removePushButtonClicked")
            QCOMPARE(Files::instance()->fileNames(), QStringList{b});
        if (command == "renamePushButtonClicked") {
            // The renamed file keeps its place in the list: first before, first after.
            QCOMPARE(Files::instance()->fileNames(), (QStringList{dir.filePath("north.csv"), b}));
            QVERIFY(QFile::exists(b));
        }
        if (command == "dataFilePushButtonClicked")
            QCOMPARE(m_platform.shownDataFiles, QStringList{a});
    }

    // A file the user adds that cannot be read leaves no entry behind, and
    // its message says only what is wrong with that file.
    void unreadableFileIsNotAdded_data()
    {
        // In `message`, %1 stands for the path, which is known only once the row's temporary
        // folder exists.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty csv")
            << "empty.csv" << QByteArray()
            << "Empty data file:\n%1\n\nFiles edited using Excel might not be readable "
               "in Corvane. Only use original data files.\n\nIf you want to load non-Qelt "
               "data files, please change their extension to .txt";
        QTest::newRow("empty bin") << "empty.bin" << QByteArray() << "Empty data file:\n%1";
        // This message has no %1; arg() then returns the text unchanged and only logs that the
        // argument is missing.
        QTest::newRow("bin without a valid block") << "run.bin" << QByteArray("\x01\x02\x03\x04\x05\x06", 6)
                                                   << "Unknown start token, new binary file format?";
        // The content is that of a binary file but the name has no suffix. The suffix alone
        // decides: the load is refused without the question that .bin files get.
        QTest::newRow("binary without extension")
            << "raw" << binaryHead() << "Not a data file:\n%1\nData files end in .csv, .bin or .txt.";
    }

    // A good file is dropped first, so that there is a highlighted sensor which the failing add
    // could disturb.
    void unreadableFileIsNotAdded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, content);
        const QString tdp = copyFixture(dir, "files_tdp.csv", "tdp.csv");
        FilesDockWidget window(nullptr, Files::instance());
        emit window.m_treeWidget->filesDropped({tdp});
        // Created after the good file was added, so it counts only what the failing add sends.
        QSignalSpy selected(&window, &FilesDockWidget::singleItemSelected);
        ScriptedPrompts prompts;
        // The question comes before the content is read, so even an empty .bin file gets it. Yes
        // goes on to the load, and that is what fails.
        if (name.endsWith(".bin"))
            prompts.expect(Prompts::Kind::Question, "Add data file", Prompts::Yes);
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        emit window.m_treeWidget->filesDropped({path});
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, message.arg(path));
        QCOMPARE(Files::instance()->fileNames(), QStringList{tdp});
        QCOMPARE(window.m_treeWidget->topLevelItemCount(), 1);
        // The sensor highlighted before stays what is highlighted and shown.
        QCOMPARE(selected.size(), 0);
        QCOMPARE(window.m_treeWidget->selectedItems().size(), 1);
        QCOMPARE(window.m_treeWidget->selectedItems().first(),
                 window.m_treeWidget->topLevelItem(0)->child(0));
    }

    // Something other than a regular file at a data file's path: a pipe
    // (no row may ever wait on it), a device, a folder.
    static void notRegularRows()
    {
        // `what` chooses the thing to create and `name` the way it is handled: a .bin name leads
        // to the split question, a .txt name to the import settings, and a .csv name to neither.
        // The refusal has to come before each of these.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::newRow("pipe named as text") << "pipe"
                                            << "logger.csv";
        QTest::newRow("pipe named as raw temperatures") << "pipe"
                                                        << "logger.bin";
        QTest::newRow("pipe named as another logger's text") << "pipe"
                                                             << "logger.txt";
        QTest::newRow("link to a device") << "device"
                                          << "zero.csv";
        QTest::newRow("folder named as raw temperatures") << "folder"
                                                          << "downloads.bin";
    }

    // The Data file button shows only a regular file: anything else gets the
    // load's message and never reaches a viewer (a pipe would hold it, a
    // device fill it for ever, a folder show nothing and say nothing).
    void dataFileShowsOnlyARegularFile_data() { notRegularRows(); }

    // The entry is put straight into the list, as adding the path in the usual way would already
    // refuse it.
    void dataFileShowsOnlyARegularFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QString path = dir.filePath(name);
        // The helper gets a pointer to the path and may change it, so `path` is read only after
        // this call. The returned pipe has to live to the end of the test, where it is asked
        // whether anyone opened it.
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path, true);
        // Shows that the thing really is there, so the message below is about its kind and not
        // about a missing file. For a link, exists() looks at the target.
        QVERIFY(QFileInfo::exists(path));
        FilesDockWidget window(nullptr, Files::instance());
        addFile(path, {{"H", 0}});
        window.updateGui();
        window.selectItem({path, "H"});
        m_platform.shownDataFiles.clear();
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        QMetaObject::invokeMethod(&window, "dataFilePushButtonClicked");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text,
                 "Unable to open:\n" + path +
                     "\nError: Not a regular file (a folder, a device, a pipe or a socket holds no data)");
        QCOMPARE(m_platform.shownDataFiles, QStringList());
        // Rows without a pipe have a null pointer here. Opening a pipe for reading normally waits
        // for a writer, so the refusal must come from looking at the path, not from trying to open
        // it.
        QVERIFY(!pipe || !pipe->opened());
    }

    // A file added by the button or a drop is refused the same way before
    // anything is asked about it or read from it, and leaves no entry.
    void addingTakesOnlyARegularFile_data() { notRegularRows(); }

    // Uses the same rows as the Data file button, but through a drop, where a question or a dialog
    // could come before the refusal.
    void addingTakesOnlyARegularFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QString path = dir.filePath(name);
        const std::unique_ptr<WatchedPipe> pipe = makeNotRegular(what, &path, true);
        FilesDockWidget window(nullptr, Files::instance());
        // Were the import dialog or the splitter shown, the row ends rather than waits.
        const auto alive = std::make_shared<bool>(true);
        const auto dialogShown = std::make_shared<bool>(false);
        // Registered for the base class, so the import dialog and the splitter are both caught.
        // When no dialog comes, the callback can outlast this step; `alive` then makes it leave
        // later dialogs alone.
        onModal<QDialog>([alive, dialogShown](QDialog* dialog) {
            if (!*alive)
                return;
            *dialogShown = true;
            dialog->reject();
        });
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        emit window.m_treeWidget->filesDropped({path});
        *alive = false;
        // `alive` is cleared before the first check because a failed check returns from the
        // function at once.
        VERIFY_PROMPTS_DONE(prompts);
        // Exactly one prompt: for the .bin rows this shows that the split question was not asked
        // before the refusal.
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().last().text,
                 "Unable to open:\n" + path +
                     "\nError: Not a regular file (a folder, a device, a pipe or a socket holds no data)");
        QVERIFY(!*dialogShown);
        QCOMPARE(Files::instance()->fileNames(), QStringList());
        QVERIFY(!pipe || !pipe->opened());
    }

    // `typed` is false when the name prompt is cancelled. An empty `message` means that no error
    // is shown, which holds for a successful rename as well as for a cancelled or empty name.
    void renameFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("renamed") << "north" << true << "";
        // The text is filled in although the prompt is cancelled, to show that it is then ignored.
        QTest::newRow("cancelled") << "north" << false << "";
        QTest::newRow("empty") << "" << true << "";
        // Collides with taken.2020.csv: the typed name replaces only the part before the first
        // dot, so "taken" leads to that very file.
        QTest::newRow("exists") << "taken" << true << "Could not rename the file, it already exists.";
        QTest::newRow("parent folder")
            << "../north" << true << "The new name cannot hold a folder separator or \"..\".";
        QTest::newRow("sub-folder") << "sub/north" << true
                                    << "The new name cannot hold a folder separator or \"..\".";
        QTest::newRow("dots") << ".." << true << "The new name cannot hold a folder separator or \"..\".";
    }

    // The row "renamed" goes through to the end; the others share the checks that nothing changed,
    // on disk or in the project, and return early.
    void renameFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The sub-folder exists, so moving the file to "sub/north" would succeed on disk. The
        // refusal must therefore come from the check of the name.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QString old = writeFile(dir, "site.2020.csv", "x");
        writeFile(dir, "taken.2020.csv", "y");
        FilesDockWidget window(nullptr, Files::instance());
        File* file = addFile(old, {{"H", 0}});
        // Gives the file's own sensor a stored path, so the test can see that the rename carries
        // it over.
        file->sensorSettingsList.first()->dataFileName = old;
        File* other = addFile("/data/o.csv", {{"O", 0}});
        // A sensor of another file takes its stem diameter from this one. The first entry of the
        // list is the file's path, the part that a rename has to replace.
        other->sensorSettingsList.first()->stemDiameterFromFilePath = QStringList{old, "H", "Column"};
        window.updateGui();
        // The selected sensor names the file to rename.
        window.selectItem({old, "H"});
        QSignalSpy renamed(&window, &FilesDockWidget::fileRenamed);
        QSignalSpy selected(&window, &FilesDockWidget::singleItemSelected);
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        ScriptedPrompts prompts;
        prompts.expectText(Prompts::Kind::Text, name, typed);
        // The error message comes after the name prompt, so it is queued second, and only for rows
        // that expect one.
        if (!message.isEmpty())
            prompts.expect(Prompts::Kind::Critical, "Problem renaming file");
        QMetaObject::invokeMethod(&window, "renamePushButtonClicked");
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().title, QString("New file name"));
        QCOMPARE(prompts.records().first().text, QString("New name (without extension):"));
        if (!message.isEmpty())
            QCOMPARE(prompts.records().last().text, message);
        // "site.2020.csv" with "north" typed becomes "north.2020.csv": the part from the first dot
        // on is kept.
        const QString expected = dir.filePath("north.2020.csv");
        // currentDataTag returns a plain char pointer; wrapping the literal in a QByteArray
        // compares the text and not the addresses.
        if (QTest::currentDataTag() != QByteArray("renamed")) {
            QVERIFY(QFile::exists(old));
            QCOMPARE(file->fileName, old);
            QCOMPARE(renamed.size(), 0);
            QCOMPARE(saved.size(), 0);
            // Still site.2020.csv and taken.2020.csv, nothing more. The next line makes sure that
            // nothing was moved into the sub-folder either.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
            QVERIFY(QDir(dir.filePath("sub")).isEmpty());
            return;
        }
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(expected));
        QCOMPARE(file->fileName, expected);
        QCOMPARE(file->sensorSettingsList.first()->dataFileName, expected);
        QCOMPARE(renamed.size(), 1);
        // The signal carries the old path first and the new one second.
        QCOMPARE(renamed.first(), (QVariantList{old, expected}));
        QCOMPARE(saved.size(), 1);
        // The tree's label stops at the first dot, so ".2020" is not part of it.
        QCOMPARE(window.m_treeWidget->topLevelItem(0)->text(0), QString("north"));
        // What named the old file names the new one.
        QCOMPARE(other->sensorSettingsList.first()->stemDiameterFromFilePath,
                 (QStringList{expected, "H", "Column"}));
        // The selection is stored by path, so it has to follow the rename or it would point at a
        // name that no longer exists.
        QCOMPARE(Files::instance()->selectedItemPath, (QStringList{expected, "H"}));
        // The renamed sensor stays highlighted, and the windows are told its new path.
        QCOMPARE(window.m_treeWidget->selectedItems(),
                 QList<QTreeWidgetItem*>{find(window.m_treeWidget, {"north", "H"})});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().toStringList(), (QStringList{expected, "H"}));
    }

    // Typing another data suffix as the new name keeps the file's own: the
    // renamed file still loads as what it is when the project is opened again.
    void renameTypingAnotherSuffixKeepsTheKind()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath("walnut.bin");
        QVERIFY(BinFileWriter::write(old, BinFileWriter::twoRecords()));
        ScriptedPrompts prompts;
        // Added through the list and not through the window, so the file is loaded without the
        // question about splitting.
        QVERIFY(Files::instance()->add(old)->load());
        FilesDockWidget window(nullptr, Files::instance());
        window.updateGui();
        window.selectItem({old, "Oak (SN42)"});
        prompts.expectText(Prompts::Kind::Text, "walnut.csv");
        QMetaObject::invokeMethod(&window, "renamePushButtonClicked");
        // Only "walnut" is replaced, by "walnut.csv"; the old ".bin" stays at the end and still
        // decides the kind.
        const QString renamed = dir.filePath("walnut.csv.bin");
        QVERIFY(QFile::exists(renamed));
        // The project is turned into text before the list is emptied, so whatever is found after
        // parse() can only have come from that text.
        QByteArray project = Files::instance()->stream().toUtf8();
        clearFiles();
        // QBuffer reads the byte array in place, so `project` must outlive it and stay unchanged
        // while it is read.
        QBuffer buffer(&project);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(Files::instance()->parse(&buffer));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(Files::instance()->fileNames(), QStringList{renamed});
        const File* file = Files::instance()->file(renamed);
        QCOMPARE(file->sensorNames, QStringList{"Oak (SN42)"});
        // Temperatures were read, so the file was taken as binary in spite of the ".csv" in its
        // name. value(0) gives an empty container when there is none, so a missing block fails the
        // comparison instead of crashing.
        QCOMPARE(file->sensorDataList.first()->rawTemperaturesDownstreamAll.value(0).size(), 40);
    }

    // Spaces and quotes in the path have to reach the platform as they are, neither escaped nor
    // split into several arguments.
    void openInTextEditor()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/my \"quoted\" file.csv", {{"H", 0}});
        window.updateGui();
        m_platform.shownDataFiles.clear();
        // Without a selection flag, setCurrentItem selects the item as well, which the command
        // needs since it acts on the selected item.
        window.m_treeWidget->setCurrentItem(window.m_treeWidget->topLevelItem(0));
        QMetaObject::invokeMethod(&window, "dataFilePushButtonClicked");
        QCOMPARE(m_platform.shownDataFiles, QStringList{"/data/my \"quoted\" file.csv"});
    }

    // Cancel puts every import setting back; OK re-reads the file.
    void importSettings()
    {
        QTemporaryDir dir;
        const QString txt = writeFile(dir, "logger.TXT", TextFile);
        FilesDockWidget window(nullptr, Files::instance());
        // Kind and time column are set by hand, so the file loads without the import dialog. With
        // the time left in column 1 no row could be read and the load below would fail.
        File* file = Files::instance()->add(txt);
        file->fileKind = DataFileKind::NonQelt;
        file->nonQeltSettings.dateTimeTimeColumn = 2;
        QVERIFY(file->loadNonQelt());
        window.updateGui();
        window.m_treeWidget->setCurrentItem(window.m_treeWidget->topLevelItem(0));
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        // The settings as one text serve as a snapshot: a single comparison covers every setting
        // that goes into it.
        const QString before = file->nonQeltSettings.stream();
        // Changes controls of different sorts before rejecting, since a setting written as soon as
        // it is edited would have to be put back on Cancel.
        onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
            dialog->m_delimiterSemicolonCheckBox->click();
            dialog->m_separatorCommaRadioButton->click();
            dialog->m_headerRowsSpinBox->setValue(5);
            dialog->m_timeFormatComboBox->setCurrentIndex(3);
            dialog->m_decimalTimeDateTimeEdit->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
            dialog->reject();
        });
        QMetaObject::invokeMethod(&window, "settingsPushButtonClicked");
        QCOMPARE(file->nonQeltSettings.stream(), before);
        // It was not set before the dialog, so it has to be invalid again and must not keep the
        // 2001 date.
        QVERIFY(!file->nonQeltSettings.decimalTimeDateTime.isValid());
        QCOMPARE(saved.size(), 0);

        onModal<FileNonQeltDialog>([](FileNonQeltDialog* dialog) {
            dialog->m_headerRowsSpinBox->setValue(2);
            dialog->m_dialogButtonBox->button(QDialogButtonBox::Ok)->click();
        });
        QMetaObject::invokeMethod(&window, "settingsPushButtonClicked");
        QCOMPARE(file->nonQeltSettings.numHeaderRows, 2);
        // Two header rows skip the header and the first data line, which leaves the 11:00 row. A
        // count of 2 would mean that OK stored the setting without reading the file again.
        QCOMPARE(file->dateTimes.size(), 1);
        QCOMPARE(saved.size(), 1);
    }

    // The counts of saveRequired add up: one for the move up, one for the attempt at the top, one
    // for the move down and none for the sensor item, which makes 3.
    void upAndDown()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        addFile("/data/b.csv", {{"T", 4}});
        window.updateGui();
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        window.m_treeWidget->setCurrentItem(find(window.m_treeWidget, {"b"}));
        QMetaObject::invokeMethod(&window, "upPushButtonClicked");
        QCOMPARE(Files::instance()->fileNames(), (QStringList{"/data/b.csv", "/data/a.csv"}));
        QCOMPARE(dump(window.m_treeWidget).filter(" | "),
                 (QStringList{"b | /data/b.csv", "a | /data/a.csv"}));
        QCOMPARE(window.m_treeWidget->currentItem(), window.m_treeWidget->topLevelItem(0));
        // At the top already: the order stays, the project is marked all the same.
        QMetaObject::invokeMethod(&window, "upPushButtonClicked");
        QCOMPARE(Files::instance()->fileNames(), (QStringList{"/data/b.csv", "/data/a.csv"}));
        QCOMPARE(saved.size(), 2);
        // Needs no new selection: the tree was rebuilt by each move and the moved file is still
        // the current item.
        QMetaObject::invokeMethod(&window, "downPushButtonClicked");
        QCOMPARE(Files::instance()->fileNames(), (QStringList{"/data/a.csv", "/data/b.csv"}));
        // A sensor item names no file to move.
        window.m_treeWidget->setCurrentItem(find(window.m_treeWidget, {"b", "T"}));
        QMetaObject::invokeMethod(&window, "upPushButtonClicked");
        QCOMPARE(Files::instance()->fileNames(), (QStringList{"/data/a.csv", "/data/b.csv"}));
        QCOMPARE(saved.size(), 3);
    }

    // The button and the graph can each end the Quick View, so both directions are tried.
    void quickView()
    {
        FilesDockWidget window(nullptr, Files::instance());
        QSignalSpy toggled(&window, &FilesDockWidget::quickViewToggled);
        window.m_quickViewPushButton->click();
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first().first().toBool(), true);
        QMetaObject::invokeMethod(&window, "quickViewGraphClosed");
        QVERIFY(!window.m_quickViewPushButton->isChecked());
        // Closing the graph unchecks the button without sending the signal again; a second one
        // would report to the window's listeners a change that came from the graph itself.
        QCOMPARE(toggled.size(), 1);
    }

    // `shown` is the dump of the visible items, indented by two spaces per level. An item appears
    // when it matches, when something below it matches, or when it lies below a match.
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QString t = QString::fromUtf8("Temperature difference (\u00b0C)");
        const QString k = QString::fromUtf8("K-values (\u00b0C)");
        // The match is on the file itself, so everything below it is shown.
        QTest::newRow("file name, any case") << "HFD" << QStringList{"hfd1 | /data/hfd1.csv",
                                                                     "  S",
                                                                     "    " + t,
                                                                     "      Symmetric",
                                                                     "        0.5 cm",
                                                                     "      Asymmetric",
                                                                     "        0.5 cm",
                                                                     "    " + k,
                                                                     "      0.5 cm"};
        // The question mark stands for one character, so "s?m" finds "sym" in both Symmetric and
        // Asymmetric. Nothing in the K-values group matches, so that group is missing.
        QTest::newRow("wildcard") << "s?m" << QStringList{"hfd1 | /data/hfd1.csv",
                                                          "  S",
                                                          "    " + t,
                                                          "      Symmetric",
                                                          "        0.5 cm",
                                                          "      Asymmetric",
                                                          "        0.5 cm"};
        // The match is on a group: its file and sensor stay visible above it and its leaf below
        // it, while the temperature group beside it is hidden.
        QTest::newRow("group and its leaves")
            << "k-VAL" << QStringList{"hfd1 | /data/hfd1.csv", "  S", "    " + k, "      0.5 cm"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/hfd1.csv", {{"S", 0}}, 1);
        addFile("/data/tdp.csv", {{"T", 4}}, 1);
        window.updateGui();
        // Only the first two groups of the first file, for a short dump.
        QTreeWidgetItem* sensor = find(window.m_treeWidget, {"hfd1", "S"});
        // takeChild detaches the item and hands over its ownership, so it has to be deleted here.
        // The index stays 2 because the remaining children move up after each removal.
        while (sensor->childCount() > 2)
            delete sensor->takeChild(2);
        window.m_filterLineEdit->setText(text);
        // This slot filters the items that are there; a rebuild would bring back the groups just
        // deleted and the dump would not match.
        QMetaObject::invokeMethod(&window, "filter");
        QCOMPARE(dump(window.m_treeWidget), shown);
        // An empty filter shows everything again, after the next rebuild.
        window.m_filterLineEdit->clear();
        QMetaObject::invokeMethod(&window, "filterTimeout");
        // Two file lines: tdp.csv, which each filter in the table hides, is visible again.
        QCOMPARE(dump(window.m_treeWidget).filter(" | ").size(), 2);
    }

    // Typing rebuilds once, a second after the last key; each text enters the history once.
    void filterTimerAndHistory()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        window.updateGui();
        window.show();
        // Kept only to compare addresses. A rebuild deletes the item, so the pointer must not be
        // followed after the timer has fired.
        QTreeWidgetItem* first = window.m_treeWidget->topLevelItem(0);
        QTest::keyClicks(window.m_filterLineEdit, "abcde");
        // Still the same item straight after five keys, so typing alone rebuilt nothing.
        QVERIFY(window.m_treeWidget->topLevelItem(0) == first);
        // Polls for up to 3 seconds, well over the one-second delay. The count is tested first so
        // that topLevelItem(0) is not null when it is used. The file stays in the tree and is
        // hidden, not removed.
        QTRY_VERIFY_WITH_TIMEOUT(window.m_treeWidget->topLevelItemCount() == 1 &&
                                     window.m_treeWidget->topLevelItem(0)->isHidden(),
                                 3000);
        // Calls the timer's slot directly to avoid the wait. "ABC" counts as a new text because
        // the history is case-sensitive; the second "abc" is already in it and is not added again.
        for (const char* text : {"abc", "ABC", "abc"}) {
            window.m_filterLineEdit->setText(text);
            QMetaObject::invokeMethod(&window, "filterTimeout");
        }
        // The history is kept in the model of the line edit's completer, so it is read from there.
        auto* model = qobject_cast<QStringListModel*>(window.m_filterLineEdit->completer()->model());
        QVERIFY(model);
        QCOMPARE(model->stringList(), (QStringList{"abcde", "abc", "ABC"}));
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included after the definition.
CORVANE_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
