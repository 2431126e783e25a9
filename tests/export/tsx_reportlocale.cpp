// The reports under a locale whose dates, digits or AM/PM words leave ISO
// 8859-1 (run under fa_IR and ko_KR): read back as UTF-8, every date and time
// is what the locale writes.
#include "CalculationsReport.h"
#include "DailyFlowsReport.h"
#include "ExportFixture.h"
#include "ExportText.h"
#include "KValuesReport.h"
#include "Period.h"
#include "TestMain.h"

#include <QLocale>
#include <QtTest>

#include <memory>

namespace
{
// 14:03 makes a locale with a 12-hour clock write its afternoon word, and the date is day 93 of
// the year.
const QDateTime Afternoon(QDate(2021, 4, 3), QTime(14, 3));

// ISO 8859-1 ends at 0xFF, so "é" (U+00E9) does not count, while a Persian digit such as U+06F1
// does.
bool leavesLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}
} // namespace

class TestReportLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenAsTheLocaleFormats_data();
    void writtenAsTheLocaleFormats();
};

void TestReportLocale::initTestCase()
{
    // Without such a locale the test would prove nothing.
    QVERIFY2(leavesLatin1(QLocale::system().toString(Afternoon.time(), QLocale::ShortFormat)),
             qPrintable(QLocale::system().name()));
}

void TestReportLocale::writtenAsTheLocaleFormats_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("withTime");
    QTest::newRow("calculations") << "calculations" << true;
    QTest::newRow("K-values") << "K-values" << false;
    QTest::newRow("daily flows") << "daily flows" << false;
}

void TestReportLocale::writtenAsTheLocaleFormats()
{
    QFETCH(QString, report);
    QFETCH(bool, withTime);
    // One pair is filled with what all three reports read, so that each data row only has to
    // choose the report.
    ExportPair pair(SensorKind::Hfd, "T1", 1);
    pair.settings.periods.add(Afternoon, Afternoon.addDays(1));
    pair.settings.periods.setNumPositions(1);
    pair.data.m_dateTimes = {Afternoon};
    pair.data.m_fluxDensity = {{1}, {1}};
    // One position needs eight flow rate series: its own and the seven that follow the positions.
    pair.data.m_flowRate = DataContainer::Series(8, {2});
    pair.data.dates = {Afternoon.date()};
    pair.data.flowRateDailyDates = {Afternoon.date()};
    pair.data.m_flowRateDaily = {3};
    pair.data.m_flowRateDailyPlus = {4};
    std::unique_ptr<CsvExport> csv;
    if (report == "calculations")
        csv.reset(new CalculationsReport(&pair.settings, &pair.data));
    else if (report == "K-values")
        csv.reset(new KValuesReport(&pair.settings, &pair.data));
    else
        csv.reset(new DailyFlowsReport(&pair.settings, &pair.data));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(csv->write(&buffer));
    const QByteArray bytes = buffer.data();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF")); // no byte-order mark
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to U+FFFD, which encodes to other bytes, so the round
    // trip would not match.
    QCOMPARE(text.toUtf8(), bytes); // valid UTF-8 throughout
    // A question mark is what Qt's conversion to ISO 8859-1 puts in place of a character it lacks.
    QVERIFY(!text.contains('?'));

    const QLocale locale = QLocale::system();
    const QString date = locale.toString(Afternoon.date(), QLocale::ShortFormat);
    const QString time = locale.toString(Afternoon.time(), QLocale::ShortFormat);
    const QStringList lines = text.split('\n');
    // The program line gives today in the locale's words.
    QVERIFY2(lines.first().contains(" on " + locale.toString(QDate::currentDate(), QLocale::ShortFormat)),
             qPrintable(lines.first()));
    // The unit row begins with the locale's format pattern, not with a date, which makes it a
    // landmark just above the first data row.
    const QString pattern =
        withTime ? locale.dateFormat(QLocale::ShortFormat) + ' ' + locale.timeFormat(QLocale::ShortFormat)
                 : locale.dateFormat(QLocale::ShortFormat);
    // QString::number writes the day of the year as "93" in ASCII digits even where the locale's
    // dates use others.
    const QString row =
        (withTime ? date + ' ' + time : date) + ',' + QString::number(Afternoon.date().dayOfYear()) + ',';
    int unitRow = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(pattern + ",DOY,"))
            unitRow = i;
    // Index 0 is the program line, so a valid unit row lies above 0; -1 means that none was found.
    QVERIFY2(unitRow > 0, qPrintable(text));
    // value() gives an empty string past the end, so a missing data row fails this check instead
    // of stopping the program.
    QVERIFY2(lines.value(unitRow + 1).startsWith(row), qPrintable(lines.value(unitRow + 1) + " | " + row));
}

CORVANE_TEST_MAIN(TestReportLocale)
#include "tsx_reportlocale.moc"
