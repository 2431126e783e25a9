#include "TestMain.h"
#include "TextFileViewer.h"

#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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

    // A window narrower than a line (a narrow screen, or the user's own
    // resize) scrolls sideways and never breaks the line in two.
    void narrowWindowKeepsLinesWhole()
    {
        const QString longLine = "- " + QString(40, 'x') + " " + QString(40, 'y') + " " + QString(40, 'z');
        TextFileViewer viewer("Changelog.txt", "Version 1\n" + longLine + "\n- short\n");
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.resize(300, 300);
        QCoreApplication::processEvents();
        auto* edit = viewer.findChild<QPlainTextEdit*>();
        QVERIFY(QFontMetrics(edit->font()).horizontalAdvance(longLine) > edit->viewport()->width());
        QTextBlock block = edit->document()->findBlockByNumber(1);
        QCOMPARE(block.text(), longLine);
        QVERIFY(block.layout());
        QCOMPARE(block.layout()->lineCount(), 1);
        QVERIFY(edit->horizontalScrollBar()->isVisible());
    }
};

CORVANE_TEST_MAIN(TestTextFileViewer)
#include "tst_textfileviewer.moc"
