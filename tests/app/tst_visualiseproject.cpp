#include "Globals.h"
#include "MainWindow.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeDataFilter.h"

#include <QFile>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// The Visualise graphs inside a project: what a project holds comes back
// unchanged through opening and saving, merged curves and every filter kind
// included.
class TestVisualiseProject : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QString m_samples;

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_samples = g_documentsFolder + "/Corvane/samples";
        QVERIFY(QFile::exists(m_samples + "/sample6.jxw"));
    }

    void cleanupTestCase() { delete m_window; }

    void everyCurveAndFilterKindSavesBack()
    {
        QByteArray text = readAll(m_samples + "/sample6.jxw");
        const QByteArray curveEnd = "          </VisualizeGraphCurve>\n";
        const int at = text.indexOf(curveEnd);
        QVERIFY(at > 0);
        text.insert(
            at + curveEnd.size(),
            "          <VisualizeGraphCurve Id=\"4\" Path=\"$(PROJECTFOLDER)/sample6_nonqelt.txt@VPD (kPa)\" "
            "Title=\"VPD &amp; &lt;more&gt;\" Visible=\"0\" MergedWith=\"1\" MergedWithId=\"1\" Line=\"0\" "
            "LineWidth=\"3\" LineColor=\"#ff8000\" LineColorAlpha=\"128\" LineFilled=\"1\" Symbol=\"1\" "
            "SymbolType=\"2\" SymbolSize=\"9\" SymbolColor=\"#000000\" SymbolColorAlpha=\"0\" "
            "OnSecondYAxis=\"1\">\n" +
                curveEnd);
        QByteArray filters;
        for (int type = 0; type <= 8; ++type) {
            VisualizeDataFilter filter;
            filter.type = type;
            filter.curveIds = {1, 4};
            filter.beginDateTime = QDateTime(QDate(2023, 6, 2), QTime(6, 0, 30));
            filter.endDateTime = QDateTime(QDate(2023, 6, 3 + type), QTime(18, 15));
            filter.linearTransformMultiplier = 0.001 * type;
            filter.movingAverageTimeWindowSize = 2.5;
            filters += filter.streamIndented("          ").toUtf8();
        }
        const QByteArray emptyFilters = "        <VisualizeDataFilters>\n";
        text.insert(text.indexOf(emptyFilters) + emptyFilters.size(), filters);

        const QString project = m_samples + "/visualise.jxw", again = m_samples + "/visualise_again.jxw";
        QVERIFY(writeAll(project, text));
        ScriptedPrompts prompts;
        m_window->openProject(project);
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(m_window->saveProject(again));
        const QList<QByteArray> expected = text.split('\n'), actual = readAll(again).split('\n');
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QVERIFY2(expected.at(i) == actual.at(i),
                     qPrintable(QString("line %1:\n%2\n%3").arg(i + 1).arg(expected.at(i), actual.at(i))));
        QCOMPARE(actual.size(), expected.size());

        m_window->clearProject();
        QVERIFY(!m_window->stream().contains("<VisualizeGraph "));
        m_window->openProject(again);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(m_window->stream().count("<VisualizeDataFilter "), 9);
        QFile::remove(project);
        QFile::remove(again);
    }
};

CORVANE_TEST_MAIN(TestVisualiseProject)
#include "tst_visualiseproject.moc"
