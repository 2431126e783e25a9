// The proposed export file name under the C locale, whose short date format
// writes month names: the name still holds the period's days and no "/".
#include "ExportText.h"
#include "Period.h"
#include "TestMain.h"

#include <QtTest>

class TestExportNames : public QObject
{
    Q_OBJECT

private slots:
    void proposedNameUnderC()
    {
        ExportWords words;
        words.infix = "_Signals_";
        Period period(QDateTime(QDate(2021, 4, 3), QTime(10, 0)),
                      QDateTime(QDate(2021, 4, 20), QTime(18, 0)));
        QCOMPARE(ExportText::proposedPath("/home/u/Documents/Corvane", "Meter 12 (SN123)", words, &period),
                 QString("/home/u/Documents/Corvane/Meter 12 (SN123)_Signals_3 Apr 2021_20 Apr 2021.csv"));
    }
};

CORVANE_TEST_MAIN(TestExportNames)
#include "tst_exportnames.moc"
