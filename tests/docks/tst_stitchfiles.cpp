// The stitch tool: its outputs byte for byte in both modes, the files it
// passes over or refuses, the suffix rule and the list buttons.
#include "FailingRead.h"
#include "FileSizeLimit.h"
#include "FileStitcher.h"
#include "Globals.h"
#include "LockedFolder.h"
#include "ScriptedPrompts.h"
#include "StitchFilesDialog.h"
#include "TestMain.h"
#include "UserWithoutRoot.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace
{
// Answers as ScriptedPrompts does, after doing what a test asks at each
// warning: something the user's disk does while a notice is read.
class CuttingPrompts : public ScriptedPrompts
{
public:
    // Runs at the next warning only. Set it after the dialog is filled and before the click on
    // Stitch, so that it fires on the first notice of that stitch.
    std::function<void()> onWarning;
    Button warning(const QString& title, const QString& text, const QString& details, Buttons buttons,
                   Button defaultButton) override
    {
        // The member is emptied before the hook is called, so a second warning in the same stitch
        // does not repeat the change to the disk, and a hook that led to another warning would not
        // call itself.
        if (onWarning)
            std::exchange(onWarning, nullptr)();
        // The hook has finished by now, so when the stitch gets its answer and goes on, it meets
        // the changed disk.
        return ScriptedPrompts::warning(title, text, details, buttons, defaultButton);
    }
};

// A file that cannot be opened gives "<missing>" instead of an empty array, so a comparison can
// tell an absent output from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The answers that fill the dialog's list with `inputs` and name `output`.
void fill(StitchFilesDialog& dialog, ScriptedPrompts& prompts, const QStringList& inputs,
          const QString& output)
{
    // Each answer is queued before its click, because the click asks for the file at once and the
    // script must already hold the reply.
    for (const QString& input : inputs) {
        prompts.expectFile(Prompts::Kind::OpenFile, input);
        dialog.m_addInputFilePushButton->click();
    }
    // The output is named after the inputs are in the list: the dialog picks the suffix from its
    // first entry, so naming it earlier would leave the name without one.
    prompts.expectFile(Prompts::Kind::SaveFile, output);
    dialog.m_selectOutputFilePushButton->click();
}
} // namespace

// Most slots are pairs, where a `_data` function fills a table and the slot of the same name runs
// once for each row. Tests drive the real dialog through its buttons, with scripted prompts
// standing in for the user. Rows that leave damage behind, or that list a whole folder, use a
// temporary folder of their own; the others share m_dir.
class TestStitchFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // `name` is taken in the test's folder unless it is a whole path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        // QDir::filePath returns an absolute path unchanged, which is how callers with a folder of
        // their own get past m_dir.
        const QString path = QDir(m_dir.path()).filePath(name);
        // Names such as "raw.bin/a.csv" need their folder made first, as opening a file for
        // writing does not create it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // Truncating matters because rows in m_dir reuse names like a.csv, and a shorter content
        // must not keep the tail of a longer one. Failure gives a null string, which callers can
        // check for.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(bytes);
        // The bytes may still sit in QFile's buffer here; the file object closes as the function
        // returns, so the caller sees them on disk.
        return file.fileName();
    }

private slots:
    void joinsBytes_data()
    {
        // Names and inputs run in parallel, one content for each name. Expected is the whole
        // output, so an extra or lost byte at a join fails the row.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("inputs");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two headers, both kept in order")
            << QStringList{"a.csv", "b.csv"} << QList<QByteArray>{"head\n1,2\n3,4\n", "head\n5,6\n7,8\n"}
            << QByteArray("head\n1,2\n3,4\nhead\n5,6\n7,8\n");
        // CRLF becomes LF and the empty line stays. The first input ends in "2" with no newline,
        // so one is added; otherwise the second header would join it as "2h".
        QTest::newRow("CRLF and a missing final newline")
            << QStringList{"a.csv", "b.csv"} << QList<QByteArray>{"h\r\n1\r\n\r\n2", "h\r\n3\r\n"}
            << QByteArray("h\n1\n\n2\nh\n3\n");
        // The byte B0 and the pair C2 B0 both come through as they are, so text is not converted
        // between encodings; only the leading EF BB BF is dropped. The literals are broken before
        // "C" because C is a hex digit and would be read as part of the \xB0 escape.
        QTest::newRow("Latin-1 bytes and a UTF-8 mark") << QStringList{"a.txt", "b.txt"}
                                                        << QList<QByteArray>{"T (\xB0"
                                                                             "C)\n21\n",
                                                                             "\xEF\xBB\xBFT (\xC2\xB0"
                                                                             "C)\n22\n"}
                                                        << QByteArray("T (\xB0"
                                                                      "C)\n21\nT (\xC2\xB0"
                                                                      "C)\n22\n");
        // A CR is removed only as part of a CRLF. "x\ry\r" does not end in LF, so one is added
        // after its last CR, and "z" gets one too. The empty file must not add a blank line
        // between them.
        QTest::newRow("a lone CR stays, an empty file adds nothing")
            << QStringList{"a.txt", "empty.txt", "b.txt"} << QList<QByteArray>{"x\ry\r", "", "z"}
            << QByteArray("x\ry\r\nz\n");
        // Raw joining keeps the CRLF and the EF BB BF mark, and adds no newline after "last". The
        // lengths are given because the data starts with a zero byte, where a plain literal would
        // end: 4 + 4 + 4 = 12 bytes.
        QTest::newRow("binary: every entry whole, a .csv entry too")
            << QStringList{"a.BIN", "b.bin", "c.csv"}
            << QList<QByteArray>{QByteArray("\x00\r\n\x01", 4), QByteArray("\xEF\xBB\xBF\xFF"), "last"}
            << QByteArray("\x00\r\n\x01\xEF\xBB\xBF\xFFlast", 12);
        // The mode must come from the file name alone. Searching the whole path for ".bin" would
        // join these two raw, leaving the CRLFs in and the last newline out.
        QTest::newRow("text in a folder named like raw: joined as text")
            << QStringList{"raw.bin/a.csv", "raw.bin/b.csv"} << QList<QByteArray>{"h\r\n1\r\n", "h\r\n2"}
            << QByteArray("h\n1\nh\n2\n");
        // Both names lead to one file on disk, written twice with the same bytes. The list must
        // not drop the repeated entry.
        QTest::newRow("the same file twice is joined twice")
            << QStringList{"a.csv", "a.csv"} << QList<QByteArray>{"1\n", "1\n"} << QByteArray("1\n1\n");
    }

    void joinsBytes()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, inputs);
        QFETCH(QByteArray, expected);
        QStringList paths;
        // Written in list order, so the order of paths is the order of the join.
        for (int i = 0; i < names.size(); ++i)
            paths << write(names.at(i), inputs.at(i));
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, paths, m_dir.filePath("joined.out"));
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        // The name is read back from the dialog because it may have gained a suffix: "joined.out"
        // becomes "joined.out.csv" when the first input is a.csv.
        const QString output = dialog.m_outputFileLineEdit->text();
        QCOMPARE(contents(output), expected);
        // A second stitch replaces the output and writes the same bytes.
        dialog.m_stitchPushButton->click();
        QCOMPARE(contents(output), expected);
        // The rows share m_dir, so the output is removed to let the next row start without an
        // earlier one. The check also proves that the output was there under the name the dialog
        // shows.
        QVERIFY(QFile::remove(output));
    }

    // Chunk edges: a CRLF split across two reads still becomes one LF.
    void longFilesCrossChunks()
    {
        // With a chunk of N bytes, the N - 1 letters fill places 0 to N - 2, the CR takes place N
        // - 1 as the last byte of the first read, and the LF opens the second read. A CR passed on
        // before the next byte is known would stay in the output.
        QByteArray line(int(FileStitcher::ChunkSize) - 1, 'a');
        const QString path = write("long.csv", line + "\r\nb\r\n");
        // The file is listed twice so that anything carried over from the end of the first copy,
        // such as a held CR, would show at the start of the second.
        FileStitcher stitcher({path, path}, m_dir.filePath("long.out"));
        QCOMPARE(stitcher.stitch(), FileStitcher::Status::Done);
        const QByteArray one = line + "\nb\n";
        QVERIFY(contents(m_dir.filePath("long.out")) == one + one);
    }

    // An entry that is gone, or that is no regular file (a pipe would hold
    // the open, a device give bytes for ever), is passed over unopened.
    void unreadableInputIsSkipped_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("error");
        // The reason is the system's own text for a missing file, while the rows below expect the
        // stitcher's wording.
        QTest::newRow("gone") << "gone"
                              << "No such file or directory";
        QTest::newRow("a folder")
            << "folder"
            << "Not a regular file (a folder, a device, a pipe or a socket holds no data)";
        QTest::newRow("a pipe")
            << "pipe"
            << "Not a regular file (a folder, a device, a pipe or a socket holds no data)";
    }

    void unreadableInputIsSkipped()
    {
        QFETCH(QString, what);
        QFETCH(QString, error);
        // A folder of the row's own: what a failing row leaves behind in
        // place of "gone.csv" cannot reach the rows after it.
        QTemporaryDir rowDir;
        // The file to be lost stands between two good ones, so the result shows both that the
        // stitch goes on after a skip and that the order holds.
        const QString first = write(rowDir.filePath("first.csv"), "1\n");
        const QString gone = write(rowDir.filePath("gone.csv"), "2\n");
        const QString last = write(rowDir.filePath("last.csv"), "3\n");
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, {first, gone, last}, rowDir.filePath("out.csv"));
        // The entry is made unreadable only after it is in the list, so the stitch itself has to
        // find out. The folder and the pipe then take over the same path.
        QVERIFY(QFile::remove(gone));
        if (what == "folder")
            QVERIFY(QDir(rowDir.path()).mkdir("gone.csv"));
        std::unique_ptr<WatchedPipe> pipe;
        if (what == "pipe") {
            pipe.reset(new WatchedPipe(gone));
            // If the pipe could not be made the path would simply be missing, and the row would
            // test the "gone" case under another name.
            QVERIFY(pipe->made());
        }
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        // The whole text is compared, so the notice must name the skipped path and give the reason
        // for this row.
        QCOMPARE(prompts.records().last().text,
                 "Cannot open input file " + gone + ":\n" + error + "\nThis file will be skipped.");
        QCOMPARE(contents(rowDir.filePath("out.csv")), QByteArray("1\n3\n"));
        // Opening a pipe for reading blocks until something writes to it, so the file's kind has
        // to be checked before the open and not after.
        if (pipe)
            QVERIFY2(!pipe->opened(), "the stitch waited on the pipe");
    }

    void refusals_data()
    {
        // The form is "kind:name", or a plain path when no special target is needed. "%1" in a
        // message stands for the final output path.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // The path has to be resolved before it is compared: as plain strings "sub/../in.bin" and
        // "in.bin" differ, and the stitch would write over its own input.
        QTest::newRow("output equal to an input, by another spelling") << "sub/../in.bin"
                                                                       << "is also one of the input files";
        QTest::newRow("output folder missing") << "missing/out.csv"
                                               << "Cannot open output file";
        QTest::newRow("a full disk") << "full:out.bin"
                                     << "Cannot write file: \n\"%1\"\nFile too large.";
        // Refused before anything is written: a pipe would hold the program
        // until another program read it.
        for (const char* what : {"pipe", "device", "folder"})
            QTest::addRow("a %s", what) << QString(what) + ":out.bin"
                                        << "Cannot open output file %1:\nNot a regular file (a folder, a "
                                           "device, a pipe or a socket holds no data)";
    }

    void refusals()
    {
        QFETCH(QString, output);
        QFETCH(QString, message);
        QTemporaryDir rowDir;
        // "sub" must exist for "sub/../in.bin" to lead to in.bin on disk. The folder "missing" is
        // left out on purpose of its row.
        QDir(rowDir.path()).mkpath("sub");
        // A ".bin" entry adds no suffix to the output's name.
        const QString input = rowDir.filePath("in.bin");
        QVERIFY(!write(input, "keep\n").isEmpty());
        // The part before the last colon is the kind: "full:out.bin" gives "full" and "out.bin",
        // while "sub/../in.bin" has no colon and gives an empty kind and the whole path.
        const QString kind = output.section(':', 0, -2);
        QString path = rowDir.filePath(output.section(':', -1));
        // Only pipe, device and folder rows build a special target. The call is handed the address
        // of path, so path is used for the dialog and the expected text only after it.
        const std::unique_ptr<WatchedPipe> pipe =
            kind == "full" || kind.isEmpty() ? nullptr : makeNotRegular(kind, &path, true);
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, {input}, path);
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        {
            // The limit of 0 bytes makes the first write to disk fail. It is held for the click
            // alone, so that it cannot disturb the test's own work with files.
            std::unique_ptr<FileSizeLimit> limit(kind == "full" ? new FileSizeLimit(0) : nullptr);
            dialog.m_stitchPushButton->click();
        }
        VERIFY_PROMPTS_DONE(prompts);
        // QString::arg complains when the string has no place marker, so it is called only for
        // messages that have one.
        const QString expected = message.contains("%1") ? message.arg(path) : message;
        QVERIFY2(prompts.records().last().text.contains(expected), qPrintable(prompts.records().last().text));
        QVERIFY2(!pipe || !pipe->opened(), "the stitch waited for a reader");
        // Holds for each kind of refusal, but matters most where the output is the input itself:
        // opening it for writing would already have emptied it.
        QCOMPARE(contents(input), QByteArray("keep\n"));
    }

    // A stitch that fails part-way over an earlier output leaves it byte for
    // byte, and nothing of the failed one beside it. Past the toolkit's
    // buffer a write goes straight to the disk, which takes part of it and
    // names no error: the output still fails with its own reason, and no
    // input is called skipped.
    void fullDiskKeepsEarlierOutput_data()
    {
        // The most bytes a file may hold during the stitch, not the free space for all files
        // together.
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("inputBytes"); // of each of two inputs
        QTest::addColumn<int>("earlierBytes");
        // The joined output is at least 12000 bytes here and in the next row, so limits of 0 and
        // 4096 both stop it.
        QTest::newRow("no room at all") << 0 << ".csv" << 6000 << 10000;
        QTest::newRow("room for a part") << 4096 << ".csv" << 6000 << 10000;
        // Two inputs of 60000 make 120000 bytes against a limit of 100000, so the first input fits
        // whole and the failure comes within the second. The earlier file is larger than the
        // limit, so it could not be written again while the limit holds.
        QTest::newRow("past the buffer, text") << 100000 << ".csv" << 60000 << 300000;
        QTest::newRow("past the buffer, raw") << 100000 << ".bin" << 60000 << 300000;
    }

    void fullDiskKeepsEarlierOutput()
    {
        QFETCH(int, room);
        QFETCH(QString, suffix);
        QFETCH(int, inputBytes);
        QFETCH(int, earlierBytes);
        QTemporaryDir rowDir;
        QByteArray lines;
        // Whole lines are added until the size is reached, so an input may be a few bytes longer
        // than asked.
        for (int i = 0; lines.size() < inputBytes; ++i)
            lines += "01/04/2021," + QByteArray::number(i) + ",1.5\n";
        const QStringList inputs{write(rowDir.filePath("in1" + suffix), lines),
                                 write(rowDir.filePath("in2" + suffix), lines)};
        const QString output = rowDir.filePath("out" + suffix);
        const QByteArray earlier = placeEarlierFile(output, earlierBytes);
        // write gives a null string on failure and the earlier content must not be empty, or the
        // comparison at the end would prove nothing.
        QVERIFY(!inputs.contains(QString()) && !earlier.isEmpty());
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, inputs, output);
        // Exactly one warning is scripted: a skip notice for an input, on top of the output's
        // failure, would break the script.
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        {
            const FileSizeLimit limit{rlim_t(room)};
            dialog.m_stitchPushButton->click();
        }
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, "Cannot write file: \n\"" + output + "\"\nFile too large.");
        QVERIFY(contents(output) == earlier);
        // The listing is in name order and must hold just these three, so a partly written file
        // left under another visible name fails the test.
        QCOMPARE(QDir(rowDir.path()).entryList(QDir::Files),
                 (QStringList{"in1" + suffix, "in2" + suffix, "out" + suffix}));
    }

    // A stitch that can join nothing is a failure of the output, and the
    // file at its path stays as it was.
    void nothingJoinedKeepsEarlierOutput_data()
    {
        QTest::addColumn<QStringList>("inputs"); // "gone" or "folder", in the list's order
        QTest::addColumn<QStringList>("reasons");
        const QString notRegular =
            "Not a regular file (a folder, a device, a pipe or a socket holds no data)";
        // Two missing inputs still need two reasons, one for each path.
        QTest::newRow("every input gone")
            << QStringList{"gone", "gone"}
            << QStringList{"No such file or directory", "No such file or directory"};
        QTest::newRow("gone and a folder")
            << QStringList{"gone", "folder"} << QStringList{"No such file or directory", notRegular};
    }

    void nothingJoinedKeepsEarlierOutput()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, reasons);
        QTemporaryDir rowDir;
        QStringList paths;
        // The index in the name keeps the paths apart, so the expected text can tie each reason to
        // its own entry.
        for (int i = 0; i < inputs.size(); ++i)
            paths << write(rowDir.filePath(QString("in%1.csv").arg(i)), "1\n");
        const QString output = rowDir.filePath("out.csv");
        const QByteArray earlier = placeEarlierFile(output);
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, paths, output);
        // The text is built up in list order. For the second row it ends with in0.csv and the
        // missing-file reason, then in1.csv and the reason for a folder.
        QString expected = "Cannot write file: \n\"" + output + "\"\nNone of the input files can be read:";
        for (int i = 0; i < inputs.size(); ++i) {
            QVERIFY(QFile::remove(paths.at(i)));
            if (inputs.at(i) == "folder")
                QVERIFY(QDir().mkdir(paths.at(i)));
            expected += "\n" + paths.at(i) + ": " + reasons.at(i);
        }
        // One warning covers all the inputs. When none can be read at the start, the user is not
        // led through a skip notice for each before hearing that the stitch failed.
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text, expected + ".");
        QVERIFY(contents(output) == earlier);
        // Only files are listed, so the folder made in place of an input does not appear here.
        QCOMPARE(QDir(rowDir.path()).entryList(QDir::Files), QStringList{"out.csv"});
    }

    // An input cut short once part of it may be in the output cannot be
    // passed over: the stitch fails and the earlier output stays. The input
    // is cut while the user reads of another one that is gone.
    void inputCutShortKeepsEarlierOutput_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("text") << ".csv";
        QTest::newRow("raw") << ".bin";
    }

    void inputCutShortKeepsEarlierOutput()
    {
        QFETCH(QString, suffix);
        QTemporaryDir rowDir;
        QByteArray lines;
        // The input must be long enough to lose a real part: it is cut to about 30000 of its 60000
        // bytes.
        for (int i = 0; lines.size() < 60000; ++i)
            lines += "01/04/2021," + QByteArray::number(i) + ",1.5\n";
        const QString cut = write(rowDir.filePath("cut" + suffix), lines);
        const QString gone = write(rowDir.filePath("gone" + suffix), "1\n");
        const QString output = rowDir.filePath("out" + suffix);
        const QByteArray earlier = placeEarlierFile(output);
        StitchFilesDialog dialog(nullptr);
        CuttingPrompts prompts;
        fill(dialog, prompts, {cut, gone}, output);
        QVERIFY(QFile::remove(gone));
        // Reading a shortened file gives no error, only an earlier end. The stitch has to notice
        // for itself that fewer bytes came than the file held before the notice.
        prompts.onWarning = [&] { QFile::resize(cut, lines.size() / 2); };
        // Two warnings in this order: the skip notice for the missing input, which sets off the
        // cut, and then the failure of the output.
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        const QStringList warnings = prompts.texts(Prompts::Kind::Warning);
        QCOMPARE(warnings.first(), "Cannot open input file " + gone +
                                       ":\nNo such file or directory\nThis file will be skipped.");
        QCOMPARE(warnings.last(), "Cannot write file: \n\"" + output + "\"\nReading " + cut +
                                      " failed part-way: The file was cut short while it was read.");
        QVERIFY(contents(output) == earlier);
        // The missing input is not in the listing, and neither is anything left over from the
        // failed stitch.
        QCOMPARE(QDir(rowDir.path()).entryList(QDir::Files), (QStringList{"cut" + suffix, "out" + suffix}));
    }

    // Inputs that are gone when the stitch starts, or while the user reads
    // that one is: a stitch that joins nothing is a failure, and the earlier
    // output stays.
    void everyInputGoneWhileSkippedKeepsEarlierOutput()
    {
        QTemporaryDir rowDir;
        const QString gone = write(rowDir.filePath("gone.csv"), "1\n");
        const QString other = write(rowDir.filePath("other.csv"), "2\n");
        const QString output = rowDir.filePath("out.csv");
        const QByteArray earlier = placeEarlierFile(output);
        StitchFilesDialog dialog(nullptr);
        CuttingPrompts prompts;
        fill(dialog, prompts, {gone, other}, output);
        QVERIFY(QFile::remove(gone));
        // The second input is still there when the stitch starts and vanishes during the first
        // notice, so a check made once at the start is not enough.
        prompts.onWarning = [&] { QFile::remove(other); };
        // The three are a skip notice for gone, another for other, and the failure of the output.
        for (int i = 0; i < 3; ++i)
            prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        const QStringList warnings = prompts.texts(Prompts::Kind::Warning);
        QCOMPARE(warnings.at(1), "Cannot open input file " + other +
                                     ":\nNo such file or directory\nThis file will be skipped.");
        // No reasons are listed this time, unlike when all inputs are unreadable from the start:
        // the user has already read one for each file.
        QCOMPARE(warnings.last(),
                 "Cannot write file: \n\"" + output + "\"\nNone of the input files can be read.");
        QVERIFY(contents(output) == earlier);
    }

    // A folder that takes no new file, over a file the user may write: the
    // output is written in place, as it always could be. A stitch that fails
    // there writes the earlier file back byte for byte, and where it cannot
    // (the disk takes less than it held) says that the file is now
    // incomplete. Run as a user without root, who cannot make a file in the
    // folder.
    void readOnlyFolderWrittenInPlace_data()
    {
        // Names what goes wrong during the stitch; the slot turns it into a hook, a failing read
        // or a size limit.
        QTest::addColumn<QString>("failure"); // "", "cut", "fail" (a read fails) or "full"
        QTest::addColumn<int>("room");        // the bytes a file may hold, -1 for no limit
        QTest::addColumn<int>("earlierBytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written whole") << "" << -1 << 10000 << "";
        QTest::newRow("an input cut short")
            << "cut" << -1 << 10000
            << "Reading %1 failed part-way: The file was cut short while it was read.";
        // Its first chunk is in the output when the second read fails.
        QTest::newRow("an input failing part-way")
            << "fail" << -1 << 10000 << "Reading %1 failed part-way: Input/output error.";
        // Each input shrinks to about 57000 bytes as CRLF becomes LF, so the two need about 114000
        // and pass the limit of 100000. The earlier 10000 bytes fit under it and can be written
        // back.
        QTest::newRow("past the room on the disk") << "full" << 100000 << 10000 << "File too large.";
        // Here the 10000 bytes to be restored do not fit under 4096 either, so the message has to
        // admit the loss.
        QTest::newRow("no room for the earlier file")
            << "full" << 4096 << 10000
            << "File too large.\nThe file is now incomplete: what it held before could not be written back.";
    }

    void readOnlyFolderWrittenInPlace()
    {
        // Root is not held back by a folder's permissions and could create a new file there, so
        // the writing in place would not be reached.
        RUN_AS_USER_WITHOUT_ROOT();
        QFETCH(QString, failure);
        QFETCH(int, room);
        QFETCH(int, earlierBytes);
        QFETCH(QString, reason);
        QTemporaryDir rowDir;
        QByteArray lines;
        // One and a half chunks make sure that the input needs a second read. With less than one
        // chunk nothing of it would be in the output before the failure.
        const int inputBytes = failure == "fail" ? int(FileStitcher::ChunkSize) * 3 / 2 : 60000;
        // The running number makes the lines differ, so a chunk that is lost, doubled or out of
        // place changes the joined bytes.
        for (int i = 0; lines.size() < inputBytes; ++i)
            lines += "01/04/2021," + QByteArray::number(i) + ",1.5\r\n";
        const QString first = write(rowDir.filePath("first.csv"), lines);
        const QString second = write(rowDir.filePath("second.csv"), lines);
        const QString gone = write(rowDir.filePath("gone.csv"), "1\n");
        const QString folder = rowDir.filePath("locked");
        // Only the output lives in the locked folder. The inputs stay outside it, where they can
        // still be removed and cut.
        const LockedFolder locked(folder, "out.csv", earlierBytes);
        QVERIFY(locked.ready());
        const QString output = locked.filePath();
        const QByteArray earlier = locked.earlier();

        StitchFilesDialog dialog(nullptr);
        CuttingPrompts prompts;
        fill(dialog, prompts, {first, gone, second}, output);
        QVERIFY(QFile::remove(gone));
        // The second input is cut while the user reads that one is gone.
        if (failure == "cut")
            prompts.onWarning = [&] { QFile::resize(second, lines.size() / 2); };
        // The missing input in the middle brings this notice in every row, which gives the hook
        // its moment before the second input is cut. A row with a failure adds one warning for the
        // output.
        prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        if (!failure.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Stitch data files");
        {
            // The limit also covers the attempt to write the earlier file back, which is what
            // makes the 4096 row end incomplete.
            std::unique_ptr<FileSizeLimit> limit(room >= 0 ? new FileSizeLimit(rlim_t(room)) : nullptr);
            std::unique_ptr<FailingRead> failing(
                failure == "fail" ? new FailingRead(second, FileStitcher::ChunkSize) : nullptr);
            dialog.m_stitchPushButton->click();
        }
        VERIFY_PROMPTS_DONE(prompts);
        // Checked for success and failure alike: no second file may appear in the locked folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"out.csv"});
        if (failure.isEmpty()) {
            // replace changes joined itself and returns it, so the comparison is with the LF form
            // of both inputs, without the missing one.
            QByteArray joined = lines + lines;
            QVERIFY(contents(output) == joined.replace("\r\n", "\n"));
            return;
        }
        QCOMPARE(prompts.records().last().text, "Cannot write file: \n\"" + output + "\"\n" +
                                                    (reason.contains("%1") ? reason.arg(second) : reason));
        // The file is filled right up to the limit, 4096 bytes in that row. In the other failing
        // rows the earlier bytes must be back in full.
        if (reason.contains("incomplete"))
            QCOMPARE(QFileInfo(output).size(), qint64(room));
        else
            QVERIFY(contents(output) == earlier);
    }

    void emptyListDoesNothing()
    {
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts, {}, m_dir.filePath("nothing"));
        // Naming an output enables the button even with no inputs, so the click does reach the
        // stitch, which must then return without a prompt or a file.
        QVERIFY(dialog.m_stitchPushButton->isEnabled());
        dialog.m_stitchPushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(!QFile::exists(m_dir.filePath("nothing")));
        QCOMPARE(dialog.m_outputFileLineEdit->text(), m_dir.filePath("nothing"));
    }

    void suffix_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The added suffix is in lower case although the input's is ".CSV".
        QTest::newRow("csv added") << "/data/day1.CSV"
                                   << "/o/merged"
                                   << "/o/merged.csv";
        QTest::newRow("csv kept in any case") << "/data/day1.CSV"
                                              << "/o/merged.CSV"
                                              << "/o/merged.CSV";
        // A different text suffix is not replaced but followed by the right one, so the name the
        // user typed stays readable in the result.
        QTest::newRow("txt after another suffix") << "/data/day1.txt"
                                                  << "/o/out.csv"
                                                  << "/o/out.csv.txt";
        QTest::newRow("bin never") << "/data/day1.bin"
                                   << "/o/merged"
                                   << "/o/merged";
        // Only the part after the last slash counts. Looking for ".csv" anywhere in the path would
        // add a suffix to raw output.
        QTest::newRow("bin in a folder named like text") << "/data.csv/day1.bin"
                                                         << "/o/merged"
                                                         << "/o/merged";
        QTest::newRow("txt in a folder with a text suffix inside") << "/site.CSV.backup/day1.txt"
                                                                   << "/o/merged"
                                                                   << "/o/merged.txt";
        QTest::newRow("csv in a folder named like raw") << "/raw.bin/day1.csv"
                                                        << "/o/merged"
                                                        << "/o/merged.csv";
    }

    void suffix()
    {
        QFETCH(QString, first);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The rule works on the names alone, so the paths in the table need not exist.
        QCOMPARE(FileStitcher::withSuffix(name, first), expected);
    }

    // The dialog applies the rule to its first entry; an empty list keeps the name.
    void dialogNamesOutput()
    {
        StitchFilesDialog dialog(nullptr);
        QCOMPARE(dialog.lastFolder, g_documentsFolder + "/Corvane");
        ScriptedPrompts prompts;
        fill(dialog, prompts, {}, m_dir.filePath("empty"));
        QCOMPARE(dialog.m_outputFileLineEdit->text(), m_dir.filePath("empty"));
        QCOMPARE(prompts.records().last().title, QString("Select output file"));
        QCOMPARE(prompts.records().last().details, QString("All files (*)"));
        fill(dialog, prompts, {"/data/day1.txt"}, "/o/out.csv");
        // Records pile up over both calls of fill: 0 is the first output prompt, 1 the input
        // prompt, and 2 the second output prompt.
        QCOMPARE(prompts.records().first().title, QString("Select output file"));
        QCOMPARE(prompts.records().at(1).title, QString("Add data file"));
        QCOMPARE(prompts.records().at(1).details, QString("Data files (*.csv *.txt *.bin)"));
        // For a file prompt the record's text is the folder it opens in.
        QCOMPARE(prompts.records().at(1).text, m_dir.path()); // follows the chosen output's folder
        QCOMPARE(dialog.m_outputFileLineEdit->text(), QString("/o/out.csv.txt"));
        QCOMPARE(dialog.lastFolder, QString("/o"));
        // Cancelling changes nothing.
        prompts.expectFile(Prompts::Kind::SaveFile, QString());
        // An empty path is the answer of a cancelled prompt. It must neither clear the output's
        // name nor, below, add an empty entry to the list.
        dialog.m_selectOutputFilePushButton->click();
        prompts.expectFile(Prompts::Kind::OpenFile, QString());
        dialog.m_addInputFilePushButton->click();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(dialog.m_outputFileLineEdit->text(), QString("/o/out.csv.txt"));
        QCOMPARE(dialog.m_inputFilesListWidget->count(), 1);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("action"); // then a click on "remove", "up", "down" or row "r<n>"
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("order");
        // One digit for each button, 1 for enabled: "101" means that Remove and Move down work and
        // Move up does not, as on the first of several rows.
        QTest::addColumn<QString>("enabled"); // Remove, Move up, Move down
        QTest::newRow("one entry") << 1 << "" << 0 << "a"
                                   << "100";
        // Each added entry becomes the current one, so after three the selection is on row 2,
        // which can move up but not down.
        QTest::newRow("last of three added") << 3 << "" << 2 << "abc"
                                             << "110";
        // With "c" gone the selection falls back to the new last row, 1, and not to none.
        QTest::newRow("remove the last") << 3 << "remove" << 1 << "ab"
                                         << "110";
        QTest::newRow("click the first") << 3 << "r0" << 0 << "abc"
                                         << "101";
        QTest::newRow("click the middle") << 3 << "r1" << 1 << "abc"
                                          << "111";
        // The selection follows the moved entry: "c" goes from row 2 to row 1 and stays current,
        // so another click would move it on.
        QTest::newRow("move the last up") << 3 << "up" << 1 << "acb"
                                          << "111";
        QTest::newRow("move the first down") << 3 << "r0,down" << 1 << "bac"
                                             << "111";
        // With no entry left the current row is -1 and all three buttons must be off, as there is
        // nothing for them to act on.
        QTest::newRow("remove the only one") << 1 << "remove" << -1 << ""
                                             << "000";
        QTest::newRow("remove the first") << 3 << "r0,remove" << 0 << "bc"
                                          << "101";
    }

    void buttons()
    {
        QFETCH(int, entries);
        QFETCH(QString, action);
        QFETCH(int, current);
        QFETCH(QString, order);
        QFETCH(QString, enabled);
        StitchFilesDialog dialog(nullptr);
        QCOMPARE(dialog.m_removeInputFilePushButton->isEnabled(), false);
        QCOMPARE(dialog.m_stitchPushButton->isEnabled(), false);
        ScriptedPrompts prompts;
        for (int i = 0; i < entries; ++i) {
            // The entries are "/d/a.csv", "/d/b.csv" and so on, which puts the letter at index 3,
            // where the order is read back below.
            prompts.expectFile(Prompts::Kind::OpenFile, QString("/d/") + QChar('a' + i) + ".csv");
            dialog.m_addInputFilePushButton->click();
        }
        QListWidget* list = dialog.m_inputFilesListWidget;
        // Empty parts are skipped, so a row without an action runs no step instead of one with an
        // empty name.
        for (const QString& step : action.split(',', Qt::SkipEmptyParts)) {
            if (step == "remove")
                dialog.m_removeInputFilePushButton->click();
            else if (step == "up")
                dialog.m_moveInputFileUpPushButton->click();
            else if (step == "down")
                dialog.m_moveInputFileDownPushButton->click();
            else {
                QListWidgetItem* item = list->item(step.mid(1).toInt());
                // The click goes to the viewport because that is the widget that takes a list's
                // mouse events, and visualItemRect is measured in its coordinates.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            }
        }
        QString names;
        for (int row = 0; row < list->count(); ++row)
            names += list->item(row)->text().at(3);
        QCOMPARE(names, order);
        QCOMPARE(list->currentRow(), current);
        // Each bool turns into "1" or "0", in the order the table uses: Remove, Move up, Move
        // down.
        const QString state = QString::number(dialog.m_removeInputFilePushButton->isEnabled()) +
                              QString::number(dialog.m_moveInputFileUpPushButton->isEnabled()) +
                              QString::number(dialog.m_moveInputFileDownPushButton->isEnabled());
        QCOMPARE(state, enabled);
    }

    // Every widget fits in the dialog at its first size; with
    // CORVANE_SCREENSHOT_DIR set the dialog leaves a picture.
    void screenshot()
    {
        StitchFilesDialog dialog(nullptr);
        ScriptedPrompts prompts;
        fill(dialog, prompts,
             {"/home/ana/Documents/Corvane/Oak 3 (SN1204) 2021-04.csv",
              "/home/ana/Documents/Corvane/Oak 3 (SN1204) 2021-05.csv",
              "/home/ana/Documents/Corvane/Oak 3 (SN1204) 2021-06.csv"},
             "/home/ana/Documents/Corvane/Oak 3 (SN1204) 2021");
        dialog.show();
        // Sizes are settled only once the window is shown, so measuring before this could check
        // positions the user never sees.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A widget's geometry is in its parent's coordinates, so it is compared with the parent's
        // own rect. Nested widgets are checked too, each against its direct parent, and hidden
        // ones are left out.
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget())
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(dialog.m_selectOutputFilePushButton->width() <= 25);
        // Without the variable the string is empty and no picture is written, so an ordinary run
        // leaves no file behind.
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog.grab().save(QDir(folder).filePath("stitchfilesdialog.png"));
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled where the full definition is visible.
CORVANE_TEST_MAIN(TestStitchFiles)
#include "tst_stitchfiles.moc"
