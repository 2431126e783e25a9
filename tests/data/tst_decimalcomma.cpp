#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cmath>

// Other loggers' text files imported with a decimal comma: a cell reads as
// the number it shows, whether or not points group its digits.
class TestDecimalComma : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void cellsReadAsTheirNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("value");
        QTest::newRow("a comma alone") << "2,5" << 2.5;
        QTest::newRow("a negative fraction") << "-0,75" << -0.75;
        QTest::newRow("a comma with blanks around") << " 12,125 " << 12.125;
        QTest::newRow("a grouping point and a comma") << "1.234,5" << 1234.5;
        QTest::newRow("grouping points alone") << "1.234.567" << 1234567.0;
        QTest::newRow("a whole number") << "7" << 7.0;
    }

    void cellsReadAsTheirNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(double, value);
        const QString path = dir.filePath(QString("%1.txt").arg(QTest::currentDataTag()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(("Time;Temp\n1/1/2020 0:00:00;" + cell + "\n1/1/2020 0:10:00;1\n").toLatin1());
        out.close();
        ScriptedPrompts prompts;
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterSemicolon = true;
        file.nonQeltSettings.separatorPoint = false;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.columnTitles, QStringList{"Temp"});
        QCOMPARE(file.columns.size(), 1);
        QCOMPARE(file.columns[0], (QVector<double>{value, 1.0}));
    }
};

CORVANE_TEST_MAIN(TestDecimalComma)
#include "tst_decimalcomma.moc"
