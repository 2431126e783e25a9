#include "DataContainer.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <cmath>

// A state word and a missing mark are whole cells: any other text in a
// value or extra column is no number, missing and named by line and column.
class TestWholeCells : public QObject
{
    Q_OBJECT

    // A heat-ratio meter's file whose second row holds `velocity` and
    // `battery`, loaded as the program loads it; the details of the warning
    // that is `warned`.
    static QString load(StoreFixture* f, const QString& velocity, const QString& battery, bool warned)
    {
        ScriptedPrompts prompts;
        if (warned)
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        const QString text = "Device Serial #,1234\nInstrument Name:,Oak\n"
                             "Date,Time,Uncorrected In,Uncorrected Out,Battery (V)\n"
                             "1/6/2020,10:00:00,4.2,5.1,12.5\n1/6/2020,10:30:00," +
                             velocity + ",5.3," + battery + "\n1/6/2020,11:00:00,4.6,5.5,12.3\n";
        f->load("meter.csv", text.toUtf8());
        if (!prompts.unexpected().isEmpty() || prompts.pending() > 0)
            return "prompts: " + prompts.unexpected().join(" | ");
        return warned ? prompts.records().first().details : QString();
    }

    static QString named(int column, const QString& cell)
    {
        return QString("Line 5: No number in column %1: \"%2\", read as a missing value\n")
            .arg(column)
            .arg(cell);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void stateWords_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("value"); // NaN: no number, named
        QTest::newRow("present") << "present" << 1.0;
        QTest::newRow("Present, blanks around") << " Present " << 1.0;
        QTest::newRow("USB") << "USB" << 2.0;
        QTest::newRow("usb, blanks inside") << "u s b" << 2.0;
        QTest::newRow("notpresent") << "NotPresent" << 0.0;
        QTest::newRow("not present") << "not present" << 0.0;
        QTest::newRow("not, no-break space, present") << QString("not") + QChar(0x00A0) + "present" << 0.0;
        QTest::newRow("absent") << "ABSENT" << 0.0;
        QTest::newRow("presentation") << "presentation" << qQNaN();
        QTest::newRow("no USB") << "no USB" << qQNaN();
        QTest::newRow("present1") << "present1" << qQNaN();
        QTest::newRow("absentee") << "absentee" << qQNaN();
    }

    // The battery column of a meter's file.
    void stateWords()
    {
        QFETCH(QString, cell);
        QFETCH(double, value);
        StoreFixture f(1);
        const QString details = load(&f, "4.4", cell, std::isnan(value));
        QCOMPARE(f.data.additionalDataNames, QStringList{"Battery (V)"});
        QCOMPARE(f.data.additionalDataAll.first().size(), 3);
        const double read = f.data.additionalDataAll.first().at(1);
        if (std::isnan(value)) {
            QVERIFY2(std::isnan(read), qPrintable(QString::number(read)));
            QCOMPARE(details, named(5, cell.trimmed()));
        } else {
            QCOMPARE(read, value);
            QCOMPARE(details, QString());
        }
    }

    void missingMarks_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("marked"); // missing without a word; else named
        for (const char* mark : {"nan", "NaN", "-nan", "+nan", "inf", "-inf", "+Inf", "INF", "infinity",
                                 "-Infinity", "+INFINITY", ""})
            QTest::newRow(mark) << mark << true;
        for (const char* text : {"banana", "12nan", "nano", "nan5", "infinit", "-nanx", "inf inity"})
            QTest::newRow(text) << text << false;
    }

    // A velocity column and the battery column of a meter's file.
    void missingMarks()
    {
        QFETCH(QString, cell);
        QFETCH(bool, marked);
        StoreFixture f(1);
        const QString details = load(&f, cell, cell, !marked);
        QCOMPARE(f.data.rawVelocitiesAll.first().size(), 3);
        QVERIFY(std::isnan(f.data.rawVelocitiesAll.first().at(1)));
        QCOMPARE(f.data.rawVelocitiesAll.first().at(2), 4.6);
        QVERIFY(std::isnan(f.data.additionalDataAll.first().at(1)));
        QCOMPARE(details, marked ? QString() : named(3, cell) + named(5, cell));
    }
};

CORVANE_TEST_MAIN(TestWholeCells)
#include "tst_wholecells.moc"
