// The Visualise graph's data as tab-separated text, under a locale whose
// short formats are "dd/MM/yyyy" and "HH:mm": the one-file and per-curve
// forms compared with their expected text, the per-curve names, and the
// failures that must not pass for a written file.
#include "File.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "GraphDataExport.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeGraph.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// A missing or unreadable file gives an empty array, the same as an empty file, so a caller that
// has to tell these apart also checks whether the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 3 April 2021 is day 31 + 28 + 31 + 3 = 93 of its year, the DOY in the expected rows below.
QDateTime at(int h, int m = 0)
{
    return QDateTime(QDate(2021, 4, 3), QTime(h, m));
}
} // namespace

// The series are loaded once into Files::instance() and stay there for the whole class; the tests
// that export build their own graphs over them. A test scripts the prompts it expects before it
// calls write() and checks afterwards that they came.
class TestGraphData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    // Shared by several tests, which keep apart by using different file names. Tests that list a
    // whole folder use a fresh one instead.
    QTemporaryDir m_out;

    // A copy of a fixture series in the project, so that no test can touch
    // the fixture itself.
    QStringList pathOf(const QString& name) const
    {
        // The last element also serves as the column heading of a curve without a title, which
        // oneCurveDigits relies on.
        return {m_data.filePath("visualise_" + name + ".csv"), "Battery", "B (V)"};
    }

    // The series must have been loaded by initTestCase under the same name. One series may be
    // added to a graph more than once, as oneFile does with "root", and the titles then tell the
    // curves apart.
    VisualizeGraphCurve* add(VisualizeGraph* graph, const QString& name, const QString& title)
    {
        VisualizeGraphCurve* curve = graph->addCurve(pathOf(name));
        curve->title = title;
        return curve;
    }

    // Both fields make the link, and it holds the id of the other curve, not a pointer. Nothing
    // here refuses a cycle, which noCurves makes use of.
    static void merge(VisualizeGraphCurve* curve, const VisualizeGraphCurve* into)
    {
        curve->mergedWith = true;
        curve->mergedWithId = into->id;
    }

private slots:
    void initTestCase()
    {
        for (const char* name : {"root", "inner", "late"}) {
            const QString copy = m_data.filePath(QString("visualise_%1.csv").arg(name));
            QVERIFY(QFile::copy(testDataPath(QString("visualise_%1.csv").arg(name)), copy));
            File* file = Files::instance()->add(copy);
            QVERIFY2(file && file->load(), name);
        }
        // Values that need the ten significant digits and the exponent.
        const QString digits = m_data.filePath("visualise_digits.csv");
        QFile file(digits);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("date time,DOY,Battery,\ndd/mm/yyyy hh:mm:ss,DOY,B V,\n"
                   "03/04/2021 10:00:00,93,3.14159265358979,\n03/04/2021 11:00:00,93,1234567890123,\n"
                   "03/04/2021 12:00:00,93,0.0000123,\n03/04/2021 13:00:00,93,-0.5,\n");
        // Closing writes out what QFile still buffers; without it the loader on the next line
        // could read a short file.
        file.close();
        QVERIFY(Files::instance()->add(digits)->load());
        // A series whose text runs far past the toolkit's write buffer.
        QFile longer(m_data.filePath("visualise_long.csv"));
        QVERIFY(longer.open(QIODevice::WriteOnly));
        longer.write("date time,DOY,Battery,\ndd/mm/yyyy hh:mm:ss,DOY,B V,\n");
        // 3000 rows one minute apart, with values from 12.25 to 15.249. An exported row such as
        // 03/04/2021, 93, 00:00, 12.25 takes about 26 bytes, so the text comes to nearly 80,000
        // bytes, well above the 30,000 that the "partway" case of failures() allows.
        for (int i = 0; i < 3000; ++i)
            longer.write(at(0).addSecs(60 * i).toString("dd/MM/yyyy hh:mm:ss").toLatin1() + ",93," +
                         QByteArray::number(12.25 + i * 0.001) + ",\n");
        longer.close();
        QVERIFY(Files::instance()->add(longer.fileName())->load());
        // Installed after the loads, so that the titles, labels and values the tests read back
        // cannot come from loading the series.
        RecordingProgress::install();
    }

    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Two curves on one time line: one file, a column each in list order; a
    // hidden curve is written, a merged one lies inside its root's column
    // (out of time order where it overlaps), and the graph's offset of 3600
    // at 10:00 gives the sample at 3600 the time 10:00.
    void oneFile()
    {
        VisualizeGraph graph("g");
        VisualizeGraphCurve* first = add(&graph, "root", "First");
        merge(add(&graph, "inner", "Inner"), first);
        VisualizeGraphCurve* second = add(&graph, "root", "Second");
        second->visible = false;
        merge(add(&graph, "inner", "Inner again"), second);

        GraphDataExport data(&graph, at(10), 3600, TimeLineClock());
        // Both roots merge the same two series, so their time lines agree sample for sample and
        // the columns can share one set of Date, DOY and Time.
        QVERIFY(data.sameTimeLines());
        QCOMPARE(data.columns().first().x.first(), 3600.0);
        const QString path = m_out.filePath("graph.txt");
        // No prompt is scripted, since a single file that was written needs no notice.
        ScriptedPrompts prompts;
        QCOMPARE(data.write(path), QStringList{path});
        VERIFY_PROMPTS_DONE(prompts);
        // The root's seven samples run from 10:00 to 16:00, the inner's three from 12:00 to 14:00.
        // The column takes the root up to 11:00, then the inner's 112 to 114, then the rest of the
        // root, so 12:00 to 14:00 occur twice among the ten rows.
        QCOMPARE(contents(path), QByteArray("Date\tDOY\tTime\tFirst\tSecond\n"
                                            "03/04/2021\t93\t10:00\t10\t10\n"
                                            "03/04/2021\t93\t11:00\t11\t11\n"
                                            "03/04/2021\t93\t12:00\t112\t112\n"
                                            "03/04/2021\t93\t13:00\t113\t113\n"
                                            "03/04/2021\t93\t14:00\t114\t114\n"
                                            "03/04/2021\t93\t12:00\t12\t12\n"
                                            "03/04/2021\t93\t13:00\t13\t13\n"
                                            "03/04/2021\t93\t14:00\t14\t14\n"
                                            "03/04/2021\t93\t15:00\t15\t15\n"
                                            "03/04/2021\t93\t16:00\t16\t16\n"));
        // Fewer than a hundred rows: the progress follows every row.
        QCOMPARE(RecordingProgress::titles().last(), QString("Exporting current graph data"));
        QCOMPARE(RecordingProgress::labels().last(), QString("Export progress"));
        // Rows are counted from 0, so the tenth and last one reports 9.
        QCOMPARE(RecordingProgress::lastValue(), 9);
    }

    // One curve is always one file; values keep ten significant digits.
    void oneCurveDigits()
    {
        VisualizeGraph graph("g");
        graph.addCurve({m_data.filePath("visualise_digits.csv"), "Battery", "B (V)"});
        const QString path = m_out.filePath("digits.txt");
        ScriptedPrompts prompts;
        // With no reference time and an offset of 0 the samples keep the times of the file, as
        // 10:00 in the first row shows.
        GraphDataExport(&graph, QDateTime(), 0, TimeLineClock()).write(path);
        VERIFY_PROMPTS_DONE(prompts);
        // Ten digits round 3.14159265358979 to 3.141592654. For 1234567890123 they give
        // 1.234567890e+12, whose trailing zero is dropped, and 0.0000123 is small enough for the
        // exponent form.
        QCOMPARE(contents(path), QByteArray("Date\tDOY\tTime\tB (V)\n"
                                            "03/04/2021\t93\t10:00\t3.141592654\n"
                                            "03/04/2021\t93\t11:00\t1.23456789e+12\n"
                                            "03/04/2021\t93\t12:00\t1.23e-05\n"
                                            "03/04/2021\t93\t13:00\t-0.5\n"));
    }

    // Time lines that differ: a file per curve beside the chosen name, which
    // is itself not written, and the notice. Only the chosen file name's own
    // ".txt", in any case, gives way to the curve's title.
    void filePerCurve_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("base");
        QTest::newRow("text suffix") << "curves.txt"
                                     << "curves";
        QTest::newRow("text suffix in capitals") << "CURVES.TXT"
                                                 << "CURVES";
        // The ".txt" belongs to the folder and the file name has no suffix, so nothing is cut: the
        // results are "curves_Root.txt" and "curves_Late.txt" inside "my.txt.folder".
        QTest::newRow("no suffix in a folder named like text") << "my.txt.folder/curves"
                                                               << "my.txt.folder/curves";
        // The last suffix decides, and it is ".csv", so the whole name stays and the first file is
        // "x.txt.csv_Root.txt".
        QTest::newRow("another suffix after a text one") << "x.txt.csv"
                                                         << "x.txt.csv";
    }

    void filePerCurve()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, base);
        VisualizeGraph graph("g");
        add(&graph, "root", "Root");
        // "late" starts at 10:30 and "root" at 10:00, so the time lines differ and the form with a
        // file per curve is chosen.
        add(&graph, "late", "Late");
        // A fresh folder for each data row, because the listing below has to account for every
        // file in it.
        QTemporaryDir out;
        // For "my.txt.folder/curves" this creates the folder before the export runs. In the other
        // rows the path is the temporary folder itself, and mkpath also succeeds on a folder that
        // exists.
        QDir(out.path()).mkpath(QFileInfo(out.filePath(chosen)).path());
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Multiple files created");
        const QStringList written =
            GraphDataExport(&graph, QDateTime(), 0, TimeLineClock()).write(out.filePath(chosen));
        VERIFY_PROMPTS_DONE(prompts);
        const QStringList expected{base + "_Root.txt", base + "_Late.txt"};
        QCOMPARE(written, QStringList({out.filePath(expected.at(0)), out.filePath(expected.at(1))}));
        // What is on disk: those two files and nothing else, in the chosen file's folder.
        QDirIterator files(out.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList onDisk;
        while (files.hasNext())
            onDisk << QDir(out.path()).relativeFilePath(files.next());
        // QDirIterator promises no order, so both lists are sorted here. The order of the returned
        // paths, which follows the curves in the graph, was already compared above.
        onDisk.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(onDisk, sortedExpected);
        const QString chosenPath = out.filePath(chosen);
        QCOMPARE(prompts.records().first().text,
                 QString("Since not all timelines were identical, separate files were created for each "
                         "curve.\n\nFiles were named: [base file name]_[curve name].txt"));
        QVERIFY(!QFile::exists(chosenPath));
        QCOMPARE(contents(written.at(1)), QByteArray("Date\tDOY\tTime\tLate\n"
                                                     "03/04/2021\t93\t10:30\t-1\n"
                                                     "03/04/2021\t93\t10:31\t-2\n"
                                                     "03/04/2021\t93\t10:32\t-3\n"));
        QVERIFY(contents(written.at(0)).startsWith("Date\tDOY\tTime\tRoot\n03/04/2021\t93\t10:00\t10\n"));
        // With rows counted from 0 as in oneFile, 2 is the last of Late's three rows: the count
        // starts anew for each file.
        QCOMPARE(RecordingProgress::lastValue(), 2);
    }

    void curveFileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("names");
        // One suffix is cut, not two: "a.txt.txt" leaves "a.txt", and "_x.txt" is added to that.
        QTest::newRow("cut before the last .txt")
            << "/d/a.txt.txt" << QStringList{"x", "y"} << QStringList{"/d/a.txt_x.txt", "/d/a.txt_y.txt"};
        QTest::newRow("a suffix in capitals is a suffix")
            << "/d/a.TXT" << QStringList{"x"} << QStringList{"/d/a_x.txt"};
        // Slash, backslash and tab each become "-", so "../../etc/x" turns into "..-..-etc-x" and
        // still names a file in "/d".
        QTest::newRow("separators stay in the folder")
            << "/d/a.txt" << QStringList{"../../etc/x", "T\\in", "tab\there"}
            << QStringList{"/d/a_..-..-etc-x.txt", "/d/a_T-in.txt", "/d/a_tab-here.txt"};
        // The first of the equal titles keeps its plain name and the numbers begin at 2; "C" is
        // unique and gets none.
        QTest::newRow("the same title twice")
            << "/d/a.txt" << QStringList{"B (V)", "B (V)", "B (V)", "C"}
            << QStringList{"/d/a_B (V).txt", "/d/a_B (V)_2.txt", "/d/a_B (V)_3.txt", "/d/a_C.txt"};
        // Repeats are looked for after the replacement. "x/y" has become "x-y" by then, so the
        // second title takes "_2"; compared as typed, the two would share one file.
        QTest::newRow("titles made equal by the separators")
            << "/d/a.txt" << QStringList{"x/y", "x-y"} << QStringList{"/d/a_x-y.txt", "/d/a_x-y_2.txt"};
    }

    void curveFileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, names);
        // This works on the names alone and needs neither a graph nor a folder "/d".
        QCOMPARE(GraphDataExport::curveFileNames(chosen, titles), names);
    }

    // A graph without curves to draw writes nothing and says nothing: none
    // at all, or only curves merged round in a cycle.
    void noCurves()
    {
        VisualizeGraph empty("e");
        VisualizeGraph cycle("c");
        VisualizeGraphCurve* a = add(&cycle, "root", "A");
        VisualizeGraphCurve* b = add(&cycle, "inner", "B");
        // With each curve merged into the other neither is a root, so no column is left to write,
        // and following the links must still come to an end.
        merge(a, b);
        merge(b, a);
        const QString path = m_out.filePath("empty.txt");
        for (VisualizeGraph* graph : {&empty, &cycle}) {
            ScriptedPrompts prompts;
            // An empty list is also what a failed write returns. That no prompt is scripted is
            // what separates "nothing to write" from a failure here.
            QVERIFY(GraphDataExport(graph, QDateTime(), 0, TimeLineClock()).write(path).isEmpty());
            VERIFY_PROMPTS_DONE(prompts);
            QVERIFY(!QFile::exists(path));
        }
    }

    void failures_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("reason");
        const QString notRegular =
            "Not a regular file (a folder, a device, a pipe or a socket holds no data)";
        // The text before the last colon names the situation that failures() sets up, and the text
        // after it is the file name.
        QTest::newRow("a project data file") << "data:visualise_root.csv"
                                             << "It is a data file of the project";
        // Without a colon the kind is empty and nothing is prepared: the folder "missing" is
        // simply not there.
        QTest::newRow("a folder that does not exist") << "missing/out.txt"
                                                      << "No such file or directory";
        QTest::newRow("a full disk") << "full:full.txt" << FileSizeLimit::reason();
        QTest::newRow("a full disk over an earlier file") << "earlier:earlier.txt" << FileSizeLimit::reason();
        QTest::newRow("a full disk part-way past the buffer, over an earlier file")
            << "partway:partway.txt" << FileSizeLimit::reason();
        QTest::newRow("a pipe") << "pipe:pipe.txt" << notRegular;
        QTest::newRow("a device") << "device:device.txt" << notRegular;
        QTest::newRow("a folder") << "folder:folder.txt" << notRegular;
    }

    // The one-file form: every failure is reported, a data file is never
    // replaced, and nothing waits for a reader of a pipe.
    void failures()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, reason);
        const QString kind = chosen.section(':', 0, -2);
        QString path = m_out.filePath(chosen.section(':', -1));
        if (kind == "data")
            path = m_data.filePath(chosen.section(':', -1));
        // makeNotRegular receives the address of path and may change it, so it has to run before
        // path is used for the export and in the expected message. For the other kinds the result
        // stays null, which the opened() check below allows for.
        const std::unique_ptr<WatchedPipe> pipe = kind == "pipe" || kind == "device" || kind == "folder"
                                                      ? makeNotRegular(kind, &path, true)
                                                      : nullptr;
        const QByteArray before = contents(m_data.filePath("visualise_root.csv"));
        const bool overEarlier = kind == "earlier" || kind == "partway";
        // The earlier file has to be placed before the size limit exists: its 300000 bytes would
        // not fit under the 30000 of the "partway" case.
        const QByteArray earlier =
            overEarlier ? placeEarlierFile(path, kind == "partway" ? 300000 : 10000) : QByteArray();
        // An empty earlier file would make the later comparison with it prove nothing, so the test
        // stops here in that case.
        QCOMPARE(earlier.isEmpty(), !overEarlier);
        VisualizeGraph graph("g");
        add(&graph, kind == "partway" ? "long" : "root", "A");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Export current graph data");
        {
            // Limit 0 leaves no room for any data, while 30000 lets part of the long series
            // through before the write fails. The inner braces lift the limit before the checks
            // begin.
            std::unique_ptr<FileSizeLimit> limit(kind == "full" || kind == "earlier" ? new FileSizeLimit(0)
                                                 : kind == "partway" ? new FileSizeLimit(30000)
                                                                     : nullptr);
            QVERIFY(GraphDataExport(&graph, QDateTime(), 0, TimeLineClock()).write(path).isEmpty());
        }
        VERIFY_PROMPTS_DONE(prompts);
        const QString text = prompts.records().last().text;
        QVERIFY2(text.startsWith("Cannot write file: \n\"" + path + "\"\n"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(!pipe || !pipe->opened(), "the export waited for a reader");
        QCOMPARE(contents(m_data.filePath("visualise_root.csv")), before);
        if (overEarlier) {
            // Byte for byte the old content, so the export must not truncate or overwrite the file
            // before it knows that the new text is complete.
            QVERIFY(contents(path) == earlier);
            // Nothing of the failed write beside it.
            const QString name = QFileInfo(path).fileName();
            // The pattern also catches temporary files whose names continue that of the output, as
            // those of QSaveFile do.
            QCOMPARE(QDir(m_out.path()).entryList({name + "*"}, QDir::Files), QStringList{name});
        }
        if (kind == "full")
            QVERIFY(!QFileInfo::exists(path));
        // QFile::remove does not delete folders, so the one made for this data row has to go this
        // way.
        if (kind == "folder")
            QVERIFY(QDir(path).removeRecursively());
        QFile::remove(path);
    }

    // A pipe that takes the output's place while the data is written is left
    // as it is: nothing waits for a reader, nothing replaces it, and the user
    // is told the file was not written.
    void pipeTakingTheOutputsPlace()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("taken.txt");
        std::unique_ptr<WatchedPipe> pipe;
        // Called with progress values while the rows are written, which puts the swap in the
        // middle of an export. The lambda holds references to pipe and path, so both must outlive
        // it.
        RecordingProgress::onValue() = [&](int) {
            // The swap happens at the first value only; later calls would otherwise remove the
            // pipe and make a new one.
            if (pipe)
                return;
            QFile::remove(path);
            pipe.reset(new WatchedPipe(path));
        };
        VisualizeGraph graph("g");
        add(&graph, "root", "A");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Export current graph data");
        const QStringList written = GraphDataExport(&graph, QDateTime(), 0, TimeLineClock()).write(path);
        // Reset before the checks, because a failing check returns from the test at once and would
        // leave a callback with references to locals that are gone.
        RecordingProgress::onValue() = nullptr;
        VERIFY_PROMPTS_DONE(prompts);
        // Shows that the progress callback ran and the pipe was made; otherwise the test would
        // have covered an ordinary write.
        QVERIFY(pipe && pipe->made());
        QCOMPARE(written, QStringList());
        QCOMPARE(prompts.records().last().text,
                 "Cannot write file: \n\"" + path +
                     "\"\nNot a regular file (a folder, a device, a pipe or a socket holds no data).");
        QVERIFY2(!pipe->opened(), "the export waited for a reader");
        QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
        // QDir::Files alone does not list pipes, so an empty list means that no regular file,
        // finished or temporary, was left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // A per-curve file that cannot be opened ends the export there: the files
    // before it stay, no notice follows.
    void perCurveFailureKeepsEarlierFiles()
    {
        // A folder that already has the second curve's file name makes that file impossible to
        // open, while the first one can still be written.
        QVERIFY(QDir(m_out.path()).mkpath("stop_Late.txt"));
        VisualizeGraph graph("g");
        add(&graph, "root", "Root");
        add(&graph, "late", "Late");
        add(&graph, "inner", "Inner");
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Export current graph data");
        const QStringList written =
            GraphDataExport(&graph, QDateTime(), 0, TimeLineClock()).write(m_out.filePath("stop.txt"));
        VERIFY_PROMPTS_DONE(prompts);
        // The returned list holds what was finished before the failure, so a caller cannot take a
        // non-empty list as a sign that the whole export succeeded.
        QCOMPARE(written, QStringList{m_out.filePath("stop_Root.txt")});
        QVERIFY(prompts.records().last().text.startsWith("Cannot write file: \n\"" +
                                                         m_out.filePath("stop_Late.txt") + "\"\n"));
        QVERIFY(QFile::exists(m_out.filePath("stop_Root.txt")));
        // Inner comes after Late in the graph, so its absence shows that the export stopped and
        // did not skip to the next curve.
        QVERIFY(!QFile::exists(m_out.filePath("stop_Inner.txt")));
    }
};

CORVANE_TEST_MAIN(TestGraphData)
#include "tsx_graphdata.moc"
