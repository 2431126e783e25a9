#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <cmath>

namespace
{
const double Pi = 3.141592653589793;

// A meter's velocities every 10 minutes at the given instants, written on
// the clock of the zone in force (or on UTC), with a daily flow cycle.
QByteArray meterFile(const QVector<qint64>& instants, bool onUtc)
{
    QByteArray text = "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n#DATA_START_416\n"
                      "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),Battery\n";
    for (qint64 instant : instants) {
        const QDateTime clock = onUtc ? QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC)
                                      : QDateTime::fromMSecsSinceEpoch(instant);
        const double hour = (instant % 86400000) / 3600000.0;
        const double flow = std::max(0.0, std::sin(hour / 24 * 2 * Pi - Pi / 2));
        text += clock.toString("dd/MM/yyyy").toLatin1() + "," + QByteArray::number(clock.date().dayOfYear()) +
                "," + clock.toString("HH:mm:ss").toLatin1() + "," +
                QByteArray::number(1.0 + 14.0 * flow, 'f', 4) + "," +
                QByteArray::number(1.0 + 8.0 * flow, 'f', 4) + ",Present\n";
    }
    return text;
}

struct Record {
    QVector<qint64> instants;
    DataContainer::Series flowRate; // with the cumulated volume
    QList<QDate> days;
    QVector<double> dailyTotals;
};

Record loadAndRun(const QByteArray& zone, const QByteArray& file)
{
    const LocalZone local(zone);
    ScriptedPrompts prompts;
    StoreFixture f(SensorKind::HrmVelocities);
    Record record;
    if (!f.load("meter.csv", file) || !prompts.unexpected().isEmpty())
        return record;
    f.settings.numPositions = f.data.numPositions;
    f.settings.periods.setNumPositions(f.data.numPositions);
    Period* period = f.settings.periods.add(f.data.dateTimesAll.first(), f.data.dateTimesAll.last());
    f.settings.periods.currentIndex = f.settings.periods.periods.indexOf(period);
    f.data.extractCurrentPeriod();
    f.data.calculateCorrectedVelocities();
    f.data.calculateFlowRate();
    for (const QDateTime& t : qAsConst(f.data.dateTimesAll))
        record.instants << t.toMSecsSinceEpoch();
    record.flowRate = f.data.m_flowRate;
    record.days = f.data.flowRateDailyDates;
    record.dailyTotals = f.data.m_flowRateDaily;
    return record;
}
} // namespace

// A record that starts in the second pass of the hour the clock repeats (a
// logger started then, or a part cut there): its days and volumes are those
// of the same rows written on UTC.
class TestRepeatedStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void startInTheSecondPass()
    {
        // Berlin, from 31 October 2021 02:00 CET (01:00 UTC) to 2 November.
        QVector<qint64> instants;
        const qint64 start = QDateTime(QDate(2021, 10, 31), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 end = QDateTime(QDate(2021, 11, 1), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch();
        for (qint64 t = start; t < end; t += 600000)
            instants << t;
        QByteArray inBerlin;
        {
            const LocalZone local("Europe/Berlin");
            inBerlin = meterFile(instants, false);
        }
        QVERIFY(inBerlin.contains("31/10/2021,304,02:00:00"));
        const Record onUtc = loadAndRun("UTC", meterFile(instants, true));
        QCOMPARE(onUtc.instants, instants);
        const Record berlin = loadAndRun("Europe/Berlin", inBerlin);
        QCOMPARE(berlin.instants, instants);
        QCOMPARE(berlin.days, (QList<QDate>{QDate(2021, 10, 31), QDate(2021, 11, 1)}));
        QCOMPARE(berlin.dailyTotals.size(), 2);
        QVERIFY(std::isfinite(berlin.dailyTotals[0]) && berlin.dailyTotals[0] > 0);
        // The same water: the cumulated volume and the flow rate are the UTC rows'.
        QCOMPARE(berlin.flowRate, onUtc.flowRate);
        QVERIFY(!berlin.flowRate.isEmpty() && std::isfinite(berlin.flowRate.last().last()));
        double total = 0, totalOnUtc = 0;
        for (double d : berlin.dailyTotals)
            total += d;
        for (double d : onUtc.dailyTotals)
            totalOnUtc += d;
        QVERIFY2(std::fabs(total - totalOnUtc) < 1e-6 * totalOnUtc,
                 qPrintable(QString("%1 cm3 in Berlin, %2 on UTC").arg(total).arg(totalOnUtc)));
    }
};

CORVANE_TEST_MAIN(TestRepeatedStart)
#include "tst_repeatedstart.moc"
