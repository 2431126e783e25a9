// Current graph data of a Visualise graph whose curves have time lines of
// their own go to a file per curve: the question before a file is replaced
// names the files written, never the name typed in the dialog, and No leaves
// every file as it was.
#include "CentralWidget.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
const QByteArray Earlier = "written before\n";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestGraphDataReplace : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        ScriptedPrompts prompts;
        m_window->openProject(g_documentsFolder + "/Corvane/samples/sample6.jxw");
        VERIFY_PROMPTS_DONE(prompts);
        auto* central = m_window->findChild<CentralWidget*>();
        central->setCurrentModule("visualize");
        central->visualizeGraphSelected("Sap flow and VPD");
    }

    void cleanupTestCase() { delete m_window; }

    void perCurveFiles_data()
    {
        QTest::addColumn<QStringList>("before");   // files in the folder before the export
        QTest::addColumn<int>("answer");           // to the question, when one is asked
        QTest::addColumn<QString>("question");     // empty: none
        QTest::addColumn<QStringList>("replaced"); // files the export wrote
        const QStringList both{"out_Sap flow.txt", "out_VPD.txt"};
        QTest::newRow("the name typed exists, no curve's file does")
            << QStringList{"out.txt"} << int(Prompts::NoButton) << QString() << both;
        QTest::newRow("a curve's file exists, replaced")
            << QStringList{"out_VPD.txt"} << int(Prompts::Yes)
            << "out_VPD.txt already exists.\nDo you want to replace it?" << both;
        QTest::newRow("a curve's file exists, kept")
            << QStringList{"out_VPD.txt"} << int(Prompts::No)
            << "out_VPD.txt already exists.\nDo you want to replace it?" << QStringList();
        QTest::newRow("every curve's file and the name typed exist, kept")
            << QStringList{"out.txt", "out_Sap flow.txt", "out_VPD.txt"} << int(Prompts::No)
            << "out_Sap flow.txt and out_VPD.txt already exist.\nDo you want to replace them?"
            << QStringList();
    }

    void perCurveFiles()
    {
        QFETCH(QStringList, before);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, replaced);
        QTemporaryDir out;
        for (const QString& name : before) {
            QFile file(out.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Earlier) == Earlier.size());
        }
        ScriptedPrompts prompts;
        prompts.expectFile(Prompts::Kind::SaveFile, out.filePath("out.txt"));
        if (!question.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Export current graph data", Prompts::Button(answer));
        if (!replaced.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Multiple files created");
        m_window->findChild<QAction*>("m_actionCurrentGraphData")->trigger();
        VERIFY_PROMPTS_DONE(prompts);

        // The dialog itself asks nothing: it does not know which files are written.
        QCOMPARE(prompts.records().first().kind, Prompts::Kind::SaveFile);
        QVERIFY(!prompts.records().first().asksBeforeReplacing);
        QStringList questions;
        for (const ScriptedPrompts::Record& record : prompts.records())
            if (record.buttons & Prompts::Yes)
                questions << record.text;
        QCOMPARE(questions, question.isEmpty() ? QStringList() : QStringList{question});

        // What is on disk: the files there before, each as it was unless the
        // export wrote it, and the files it wrote.
        QStringList expected = before + replaced;
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected) {
            const QByteArray text = contents(out.filePath(name));
            if (replaced.contains(name))
                QVERIFY2(text.startsWith("Date\tDOY\tTime\t"), qPrintable(name));
            else
                QCOMPARE(text, Earlier);
        }
    }
};

CORVANE_TEST_MAIN(TestGraphDataReplace)
#include "tst_graphdatareplace.moc"
