#include "TestMain.h"
#include "TextFileViewer.h"

#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

// The program's own viewer of the change log and the licence.
class TestTextFileViewer : public QObject
{
    Q_OBJECT

private slots:
    // Each line of the change log fits the viewer's width when it opens, so
    // no line of a list item is wrapped once more. (The test screen is too
    // narrow for the licence's capitals: the viewer stops at its width.)
    void linesShowWhole()
    {
        const QString path = qEnvironmentVariable("CORVANE_RESOURCE_DIR") + "/Changelog.txt";
        TextFileViewer* viewer = TextFileViewer::showFile(path);
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        auto* edit = viewer->findChild<QPlainTextEdit*>();
        const QFontMetrics metrics(edit->font());
        const int room = edit->viewport()->width() - 2 * int(edit->document()->documentMargin());
        for (const QString& line : viewer->text().split('\n'))
            QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        viewer->close();
    }
};

CORVANE_TEST_MAIN(TestTextFileViewer)
#include "tst_textfileviewer.moc"
