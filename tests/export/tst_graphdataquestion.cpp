// The question before the graph data export replaces a file: it names the
// files the export writes, one file or a file per curve, and nothing that
// is not written over (a folder, a data file of the project).
#include "File.h"
#include "Files.h"
#include "GraphDataExport.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeGraph.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Differs from the header an export begins with, so the checks can tell a file left alone from one
// written over.
const QByteArray Earlier = "written before\n";

// A file that can't be opened reads as empty, so a missing export fails the header check in
// question() instead of needing a check of its own.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Rows share only m_data and the files loaded from it; each row makes its own output folder, graph
// and prompts, so what one row writes there can't change the next row's file count.
class TestGraphDataQuestion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    // Runs once before the rows. The series are copied first, so a row that aims the export at a
    // project data file points at the copy and not at the test data itself.
    void initTestCase()
    {
        for (const char* name : {"root", "late"}) {
            const QString copy = m_data.filePath(QString("visualise_%1.csv").arg(name));
            QVERIFY(QFile::copy(testDataPath(QString("visualise_%1.csv").arg(name)), copy));
            File* file = Files::instance()->add(copy);
            QVERIFY2(file && file->load(), name);
        }
        RecordingProgress::install();
    }

    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void question_data()
    {
        QTest::addColumn<QStringList>("curves"); // fixture series, one curve each
        QTest::addColumn<QString>("chosen");     // "data:" a data file of the project
        QTest::addColumn<QStringList>("files");  // standing before; a trailing "/" a folder
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("shown"); // every box, in order
        QTest::addColumn<QStringList>("written");
        // Compared word for word, and expected only after an export that wrote a file per curve; a
        // declined question must not bring it up.
        const QString notice = "Since not all timelines were identical, separate files were created for each "
                               "curve.\n\nFiles were named: [base file name]_[curve name].txt";
        QTest::newRow("one file, replaced")
            << QStringList{"root"} << "out.txt" << QStringList{"out.txt"} << int(Prompts::Yes)
            << QStringList{"out.txt already exists.\nDo you want to replace it?"} << QStringList{"out.txt"};
        // Both curves use the same series and so one time line, which keeps the export to the
        // single chosen file.
        QTest::newRow("one file, kept")
            << QStringList{"root", "root"} << "out.txt" << QStringList{"out.txt"} << int(Prompts::No)
            << QStringList{"out.txt already exists.\nDo you want to replace it?"} << QStringList();
        // Two time lines turn out.txt into out_root.txt and out_late.txt. Only the second stands,
        // so only it is named, yet a No must also keep the first from being created.
        QTest::newRow("a file per curve, one of them kept")
            << QStringList{"root", "late"} << "out.txt" << QStringList{"out_late.txt"} << int(Prompts::No)
            << QStringList{"out_late.txt already exists.\nDo you want to replace it?"} << QStringList();
        // The repeated title gets "_2" so that the third curve has its own file. The standing
        // out.txt is not among the files written, so the question leaves it out and its content
        // must survive.
        QTest::newRow("a file per curve, three replaced")
            << QStringList{"root", "late", "root"} << "out.txt"
            << QStringList{"out.txt", "out_root.txt", "out_late.txt", "out_root_2.txt"} << int(Prompts::Yes)
            << QStringList{"out_root.txt, out_late.txt and out_root_2.txt already exist.\nDo you want to "
                           "replace them?",
                           notice}
            << QStringList{"out_root.txt", "out_late.txt", "out_root_2.txt"};
        QTest::newRow("a folder where a curve's file goes is not asked about")
            << QStringList{"root", "late"} << "out.txt" << QStringList{"out_root.txt/"}
            << int(Prompts::NoButton) << QStringList{"Cannot write file"} << QStringList();
        QTest::newRow("a data file of the project is not asked about")
            << QStringList{"root"} << "data:visualise_late.csv" << QStringList() << int(Prompts::NoButton)
            << QStringList{"Cannot write file"} << QStringList();
    }

    // The question and what the export then writes, as the Export menu runs them.
    void question()
    {
        QFETCH(QStringList, curves);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, written);
        QTemporaryDir out;
        for (const QString& name : files) {
            if (name.endsWith('/')) {
                QVERIFY(QDir(out.path()).mkpath(name));
                continue;
            }
            QFile file(out.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Earlier) == Earlier.size());
        }
        // Cutting the five characters of "data:" leaves the name of a copy in m_data, a file
        // already loaded into the project.
        const bool dataFile = chosen.startsWith("data:");
        const QString path = dataFile ? m_data.filePath(chosen.mid(5)) : out.filePath(chosen);
        const QByteArray dataBefore = contents(m_data.filePath("visualise_late.csv"));
        VisualizeGraph graph("g");
        for (const QString& name : curves)
            graph.addCurve({m_data.filePath("visualise_" + name + ".csv"), "Battery", "B (V)"})->title = name;

        ScriptedPrompts prompts;
        // Answers must be queued before the export runs. The row's answer goes to the first box
        // and Ok to later ones: three replaced files take Yes, then Ok for the notice. A zero
        // answer means the first box is no question and gets Ok too.
        for (int i = 0; i < shown.size(); ++i)
            prompts.expect(Prompts::Kind::Warning, QString(),
                           i == 0 && answer ? Prompts::Button(answer) : Prompts::Ok);
        GraphDataExport data(&graph, QDateTime(), 0, TimeLineClock());
        if (data.mayReplace(path))
            data.write(path);
        VERIFY_PROMPTS_DONE(prompts);
        QStringList texts;
        // Only the opening of a failure message is compared; questions and notices must match in
        // full.
        for (const ScriptedPrompts::Record& record : prompts.records())
            texts << (record.text.startsWith("Cannot write file") ? QString("Cannot write file")
                                                                  : record.text);
        QCOMPARE(texts, shown);

        for (const QString& name : files) {
            if (!name.endsWith('/') && !written.contains(name))
                QCOMPARE(contents(out.filePath(name)), Earlier);
        }
        for (const QString& name : written)
            QVERIFY2(contents(out.filePath(name)).startsWith("Date\tDOY\tTime\t"), qPrintable(name));
        QCOMPARE(contents(m_data.filePath("visualise_late.csv")), dataBefore);
        // Catches files under names the row doesn't list, such as out_root.txt after a No. The
        // folder row is left out because QDir::Files doesn't count folders, so its one entry would
        // never match.
        if (written.isEmpty() && !files.contains("out_root.txt/"))
            QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name).size(), files.size());
    }
};

CORVANE_TEST_MAIN(TestGraphDataQuestion)
#include "tst_graphdataquestion.moc"
