#include "DataContainer.h"
#include "File.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <cmath>
#include <limits>

namespace
{

const double Nan = std::numeric_limits<double>::quiet_NaN();

// The values as text, a missing one as "nan", for comparisons that show
// where two series part.
QString written(const DataContainer::Series& series)
{
    QStringList positions;
    for (const QVector<double>& values : series) {
        QStringList texts;
        for (double v : values)
            texts << (std::isnan(v) ? QStringLiteral("nan") : QString::number(v));
        positions << texts.join(' ');
    }
    return positions.join(" | ");
}

QVector<QDateTime> everyTenMinutes(int count)
{
    QVector<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times << QDateTime(QDate(2021, 6, 1), QTime(10, 0)).addSecs(600 * i);
    return times;
}

} // namespace

// Rows of the generic date-time layout whose fields the logger marked
// missing ("nan", "inf", empty) are read as missing values, without a
// message; a row of zeros or a field that is no number is still reported.
class TestLayoutGenericMissing : public QObject
{
    Q_OBJECT

    static QStringList details(const ScriptedPrompts& prompts)
    {
        return prompts.records().isEmpty()
                   ? QStringList()
                   : prompts.records().first().details.split("\n", Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // The file as the user adds it: every sensor loads without a message, and
    // each keeps every row, the missing fields as missing values.
    void fileWithMissingRowsLoadsSilently_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<DataContainer::Series>("symmetric");
        QTest::addColumn<DataContainer::Series>("asymmetric");
        // The last column of a sensor is its position 0.
        QTest::newRow("two positions, rows of nothing but missing values")
            << "HFD1" << DataContainer::Series{{0.1, Nan, Nan, Nan, 0.11}, {0.3, Nan, Nan, Nan, 0.31}}
            << DataContainer::Series{{0.2, Nan, Nan, Nan, 0.21}, {0.4, Nan, Nan, Nan, 0.41}};
        QTest::newRow("one position, a row whose fields hold blanks")
            << "HFD2" << DataContainer::Series{{1.1, Nan, Nan, 1.3, Nan}}
            << DataContainer::Series{{1.2, Nan, Nan, 1.4, Nan}};
    }

    void fileWithMissingRowsLoadsSilently()
    {
        QFETCH(QString, sensor);
        QFETCH(DataContainer::Series, symmetric);
        QFETCH(DataContainer::Series, asymmetric);
        ScriptedPrompts prompts;
        File file(testDataPath("generic_missing_rows.csv"));
        QVERIFY(file.load());
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY2(prompts.records().isEmpty(), qPrintable(prompts.records().value(0).text));
        QCOMPARE(file.sensorNames, (QStringList{"HFD1", "HFD2"}));
        const DataContainer* data = file.sensorData(sensor);
        QVERIFY(data);
        QCOMPARE(data->dateTimesAll, everyTenMinutes(5));
        QCOMPARE(written(data->symmetricDegreesAll), written(symmetric));
        QCOMPARE(written(data->asymmetricDegreesAll), written(asymmetric));
    }

    // One row after two good ones: missing fields alone are read silently
    // and kept; zeros the logger wrote for nothing measured, or a field that
    // is no number, still say which line could not be processed.
    void oneRow_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rows");
        const QByteArray four = "date,time,HFD1,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C,A C\n";
        // An odd column count: the file lacks the last column, whose values are missing.
        const QByteArray three = "date,time,HFD1,HFD1,HFD1\nd/m/yyyy,t,S C,A C,S C\n";
        const QString lacking = "Last sensor column is missing. Its values will be missing.";
        QTest::newRow("nan") << four << QByteArray("1/6/2021,10:20,nan,nan,nan,nan") << QStringList() << 3;
        QTest::newRow("empty fields") << four << QByteArray("1/6/2021,10:20,,,,") << QStringList() << 3;
        QTest::newRow("infinities and nan in any case")
            << four << QByteArray("1/6/2021,10:20,inf,-INF,NaN,-nan") << QStringList() << 3;
        QTest::newRow("missing, in a file that lacks a column")
            << three << QByteArray("1/6/2021,10:20,nan,,inf") << QStringList{lacking} << 3;
        QTest::newRow("zeros and missing values")
            << four << QByteArray("1/6/2021,10:20,0,nan,0,") << QStringList{"Line 5: No sensor data"} << 2;
        QTest::newRow("a field that is no number among missing ones")
            << four << QByteArray("1/6/2021,10:20,nan,nan,1.5a,nan")
            << QStringList{"Line 5: No number in column 5: \"1.5a\", read as a missing value"} << 3;
        QTest::newRow("too few fields")
            << four << QByteArray("1/6/2021,10:20,nan,nan")
            << QStringList{"Line 5: 4 cell(s) on this line, the header on line 1 has 6, line will be skipped"}
            << 2;
    }

    void oneRow()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, row);
        QFETCH(QStringList, messages);
        QFETCH(int, rows);
        ScriptedPrompts prompts;
        if (!messages.isEmpty())
            prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(0, "HFD1");
        // Good rows hold as many values as the header has titles.
        const int titles = header.left(header.indexOf('\n')).count(',') - 1;
        const QByteArray good = QByteArray("1,2,3,4").left(2 * titles - 1);
        QVERIFY(f.load("g.csv",
                       header + "1/6/2021,10:00," + good + "\n1/6/2021,10:10," + good + "\n" + row + "\n"));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(details(prompts), messages);
        QCOMPARE(f.data.dateTimesAll, everyTenMinutes(rows));
        for (const QVector<double>& values : f.data.symmetricDegreesAll + f.data.asymmetricDegreesAll)
            QCOMPARE(values.size(), rows);
        // A row read is missing in every column the file holds.
        if (rows == 3)
            for (const QVector<double>& values : f.data.symmetricDegreesAll)
                QVERIFY(std::isnan(values.last()));
    }
};

CORVANE_TEST_MAIN(TestLayoutGenericMissing)
#include "tst_layout_generic_missing.moc"
