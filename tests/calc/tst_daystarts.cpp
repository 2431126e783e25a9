#include "CalcFixture.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "SeriesByPath.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QTimeZone>

#include <cmath>

namespace
{

const qint64 Hour = 3600000, Day = 24 * Hour;

// The date the local clock shows at an instant.
QDate shownDate(qint64 instant)
{
    return QDateTime::fromMSecsSinceEpoch(instant + LocalClock::offsetAt(instant), Qt::UTC).date();
}

// Whether the local clock first shows `date` at `instant`: it shows the date
// (or a later one, where it skips the date) then, and an earlier date a
// second before.
bool firstShows(qint64 instant, const QDate& date)
{
    return shownDate(instant) >= date && shownDate(instant - 1000) < date;
}

// Rows every `minutes` on the local clock from the reading `date` `time`,
// held as the readers hold them.
QVector<QDateTime> rows(const QDate& date, const QTime& time, int count, int minutes)
{
    QVector<QDateTime> times;
    const qint64 first = LocalClock::instantOf(date, time);
    for (int i = 0; i < count; ++i)
        times << LocalClock::at(first + qint64(i) * minutes * 60000);
    return times;
}

// Logged velocities of 10 cm/h at both positions over the rows, run to the
// daily totals.
struct Velocities : CalcFixture {
    explicit Velocities(const QVector<QDateTime>& times) : CalcFixture(SensorKind::HrmVelocities, 2)
    {
        setTimes(times);
        data.rawVelocitiesAll = {QVector<double>(times.size(), 10.0), QVector<double>(times.size(), 10.0)};
        setPeriodAll();
        data.extractCurrentPeriod();
        data.calculateCorrectedVelocities();
        data.calculateFlowRate();
    }
};

// The time line of a velocity logger's file holding the rows' readings,
// loaded on the local clock.
QVector<QDateTime> loaded(const QVector<QDateTime>& times)
{
    QByteArray text = "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Tree 7\n#DATA_START_416\n"
                      "Date,DOY,Time,Uncorrected Out (cm/hr),Uncorrected In (cm/hr),Battery,\n";
    for (const QDateTime& t : times)
        text += t.toString("d/M/yyyy").toLatin1() + "," + QByteArray::number(t.date().dayOfYear()) + "," +
                t.toString("HH:mm:ss").toLatin1() + ",10,10,1,\n";
    StoreFixture f(SensorKind::HrmVelocities);
    return f.load("velocities.csv", text) ? f.data.dateTimesAll : QVector<QDateTime>();
}

// A Dynagage gauge over the rows whose Ksh is the daily mean over 04:00 to
// 05:30 after the start of the first sample's day; samples `missing` lack
// their channels.
struct Gauge : CalcFixture {
    Gauge(const QVector<QDateTime>& times, int missing) : CalcFixture(SensorKind::Dynagage, 1)
    {
        setTimes(times);
        data.dynagageChannelsAll = DataContainer::Series(4);
        for (int i = 0; i < times.size(); ++i) {
            const QVector<double> sample{0.02, 0.03, 0.5 + 0.001 * i, 5.0};
            for (int r = 0; r < 4; ++r)
                data.dynagageChannelsAll[r] << (i < missing ? std::nan("") : sample[r]);
        }
        settings.dynagageR = 100;
        settings.dynagageKst = 0.42;
        settings.fixedStemDiameter = 2.0;
        settings.dynagageDx = 4;
        settings.dynagageKshFixed = false;
        settings.dynagageKshInitial = 0.1;
        settings.dynagageKshStartHour = 4;
        settings.dynagageKshStopHour = 5.5;
        setPeriodAll();
        data.extractCurrentPeriod();
        data.calculateDynagage();
    }

    // The first sample with a daily mean in use, and whether that mean is
    // the one of the samples from `from` to `to` (instants).
    int firstMean() const
    {
        for (int i = 0; i < data.m_kshInUse.size(); ++i)
            if (std::isfinite(data.m_kshInUse[i]) && data.m_kshInUse[i] != 0.1)
                return i;
        return -1;
    }
    bool meanOf(int i, qint64 from, qint64 to) const
    {
        double sum = 0;
        int count = 0;
        for (int k = 0; k < data.m_dateTimes.size(); ++k) {
            const qint64 t = data.m_dateTimes[k].toMSecsSinceEpoch();
            if (t >= from && t <= to && std::isfinite(data.m_ksh[k])) {
                sum += data.m_ksh[k];
                ++count;
            }
        }
        return count > 0 && std::fabs(data.m_kshInUse[i] - sum / count) < 1e-9;
    }
};

QString text(const QDateTime& t)
{
    return t.toString("yyyy-MM-dd HH:mm:ss t");
}

} // namespace

// Where a day starts, as the user meets it in the daily totals, the daily
// steps and the Dynagage Ksh intervals: at the first instant the local clock
// shows the date, where the clock skips midnight or shows it twice too.
class TestDayStarts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Rows from 4 March 2010 12:00 to 5 March 01:00 or later in Casey,
    // where the clock goes back from 5 March 02:00 to 4 March 23:00: the
    // record ends in the first pass of the midnight shown twice. Its days
    // hold 12 hours and the rest of the flow, as the same readings do on UTC.
    void dailyTotalsOfAMidnightShownTwice_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("count");
        QTest::newRow("hourly, to 01:00") << 60 << 14;
        QTest::newRow("every 10 minutes, to 01:50") << 10 << 84;
        QTest::newRow("every 30 minutes, to 00:00") << 30 << 25;
        QTest::newRow("every 10 minutes, to 00:10") << 10 << 74;
    }
    void dailyTotalsOfAMidnightShownTwice()
    {
        QFETCH(int, minutes);
        QFETCH(int, count);
        const auto totals = [&](const QByteArray& zone) {
            const LocalZone local(zone);
            const Velocities f(loaded(rows(QDate(2010, 3, 4), QTime(12, 0), count, minutes)));
            return qMakePair(f.data.flowRateDailyDates, f.data.m_flowRateDaily);
        };
        const auto onUtc = totals("UTC");
        const auto inCasey = totals("Antarctica/Casey");
        QCOMPARE(inCasey.first.first(), QDate(2010, 3, 4));
        QCOMPARE(inCasey.first, onUtc.first);
        for (int k = 0; k < onUtc.first.size(); ++k)
            QVERIFY2(std::fabs(inCasey.second[k] - onUtc.second[k]) < 1e-6 * onUtc.second[k],
                     qPrintable(QStringLiteral("%1: %2 cm3 in Casey, %3 on UTC")
                                    .arg(inCasey.first[k].toString(Qt::ISODate))
                                    .arg(inCasey.second[k])
                                    .arg(onUtc.second[k])));
    }

    // The drawn daily steps of hourly rows: each day's step is as high as
    // its total and runs from where its day starts (or the first sample) to
    // where the next one starts (or the last sample).
    void dailyStepsChangeAtDayStarts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<int>("count");
        const QDateTime september(QDate(2022, 9, 10), QTime(12, 0));
        QTest::newRow("Santiago, over 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << september << 60;
        QTest::newRow("Santiago, from 11 September 2022")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 11), QTime(10, 0)) << 50;
        QTest::newRow("Berlin, over the autumn change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 26), QTime(12, 0)) << 80;
        QTest::newRow("Berlin, over the spring change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 3, 30), QTime(12, 0)) << 80;
        QTest::newRow("the same rows on UTC") << QByteArray("UTC") << september << 60;
    }
    void dailyStepsChangeAtDayStarts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        const LocalZone local(zone);
        const Velocities f(rows(first.date(), first.time(), count, 60));
        QVector<QDateTime> times = f.data.m_dateTimes;
        QVector<double> seconds = f.data.m_secondsTimeLine, values;
        const QList<QDate> days = f.data.flowRateDailyDates;
        QVERIFY(days.size() >= 3);
        QVERIFY(SeriesByPath::dailySteps(days, f.data.m_flowRateDaily, &times, &values, &seconds));
        // Each day's step: two points at its total, from its start to its
        // end, in the order of the days.
        QVector<int> steps;
        for (int i = 0; i + 1 < times.size(); ++i)
            if (values[i] == values[i + 1] && values[i] > 0 && times[i] != times[i + 1])
                steps << i;
        QCOMPARE(steps.size(), days.size());
        for (int k = 0; k < days.size(); ++k) {
            const QDateTime& from = times[steps[k]];
            const QDateTime& to = times[steps[k] + 1];
            QCOMPARE(values[steps[k]], f.data.m_flowRateDaily[k]);
            QVERIFY2(k == 0 ? from == f.data.m_dateTimes.first()
                            : firstShows(from.toMSecsSinceEpoch(), days[k]),
                     qPrintable(days[k].toString(Qt::ISODate) + " starts at " + text(from)));
            QVERIFY2(k + 1 == days.size() ? to == f.data.m_dateTimes.last()
                                          : firstShows(to.toMSecsSinceEpoch(), days[k].addDays(1)),
                     qPrintable(days[k].toString(Qt::ISODate) + " ends at " + text(to)));
            // The step's place on the axis is its time stamp's.
            QCOMPARE(seconds[steps[k] + 1] - seconds[steps[k]], from.msecsTo(to) / 1000.0);
        }
    }

    // A gap in the record that ends where a day starts leaves that day
    // whole: its total is that of its hours at the record's rate, as the
    // next day's. The day the gap opens has none. On the local clock and on
    // rows stamped UTC whatever the system's zone, on days of 23, 24 and 25
    // hours.
    void gapEndingWhereADayStarts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("stampedUtc");
        QTest::addColumn<QDateTime>("gapFrom"); // UTC
        QTest::addColumn<QDateTime>("gapTo");   // UTC: where a day starts
        QTest::addColumn<int>("hours");         // of the day gapTo starts
        QTest::newRow("stamped UTC, read in Berlin")
            << QByteArray("Europe/Berlin") << true << QDateTime(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC)
            << QDateTime(QDate(2021, 6, 3), QTime(0, 0), Qt::UTC) << 24;
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << false
                                << QDateTime(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC)
                                << QDateTime(QDate(2021, 6, 2), QTime(22, 0), Qt::UTC) << 24;
        QTest::newRow("Santiago, to 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << false << QDateTime(QDate(2022, 9, 9), QTime(16, 0), Qt::UTC)
            << QDateTime(QDate(2022, 9, 11), QTime(4, 0), Qt::UTC) << 23;
        QTest::newRow("Amman, to the first midnight of 29 October 2021")
            << QByteArray("Asia/Amman") << false << QDateTime(QDate(2021, 10, 27), QTime(9, 0), Qt::UTC)
            << QDateTime(QDate(2021, 10, 28), QTime(21, 0), Qt::UTC) << 25;
    }
    void gapEndingWhereADayStarts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, stampedUtc);
        QFETCH(QDateTime, gapFrom);
        QFETCH(QDateTime, gapTo);
        QFETCH(int, hours);
        const LocalZone local(zone);
        const auto row = [&](qint64 instant) {
            return stampedUtc ? QDateTime::fromMSecsSinceEpoch(instant, QTimeZone::utc())
                              : LocalClock::at(instant);
        };
        QVector<QDateTime> times;
        for (qint64 t = gapFrom.toMSecsSinceEpoch() - 36 * Hour; t <= gapFrom.toMSecsSinceEpoch(); t += Hour)
            times << row(t);
        for (qint64 t = gapTo.toMSecsSinceEpoch(); t <= gapTo.toMSecsSinceEpoch() + 3 * Day; t += Hour)
            times << row(t);
        const Velocities f(times);
        const QList<QDate> days = f.data.flowRateDailyDates;
        const QDate opened = times[36].date(), started = row(gapTo.toMSecsSinceEpoch()).date();
        QVERIFY(days.contains(opened) && days.contains(started) && days.contains(started.addDays(1)));
        const QVector<double>& totals = f.data.m_flowRateDaily;
        QVERIFY2(std::isnan(totals[days.indexOf(opened)]), qPrintable(opened.toString(Qt::ISODate)));
        const double whole = totals[days.indexOf(started.addDays(1))];
        QVERIFY(whole > 0);
        const double total = totals[days.indexOf(started)];
        QVERIFY2(std::fabs(total - whole * hours / 24) < 1e-6 * whole,
                 qPrintable(QString("%1: %2 cm3, the day after %3")
                                .arg(started.toString(Qt::ISODate))
                                .arg(total)
                                .arg(whole)));
    }

    // Days the list leaves out (a long gap) are a break in the drawn steps:
    // the step of the day after them starts where that day starts, and the
    // step before them ends where its day does. Hours from the first sample.
    void dailyStepsAfterMissingDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<QDateTime>("last");  // a reading
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QVector<double>>("hours"); // each step's start and end
        QTest::newRow("Berlin, 3 and 4 June 2021 left out")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 6, 1), QTime(0, 0))
            << QDateTime(QDate(2021, 6, 5), QTime(12, 0))
            << QList<QDate>{QDate(2021, 6, 1), QDate(2021, 6, 2), QDate(2021, 6, 5)}
            << QVector<double>{0, 24, 24, 48, 96, 108};
        QTest::newRow("Santiago, 11 September 2022 without midnight left out")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 9), QTime(0, 0))
            << QDateTime(QDate(2022, 9, 12), QTime(12, 0))
            << QList<QDate>{QDate(2022, 9, 9), QDate(2022, 9, 10), QDate(2022, 9, 12)}
            << QVector<double>{0, 24, 24, 48, 71, 83};
    }
    void dailyStepsAfterMissingDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QList<QDate>, days);
        QFETCH(QVector<double>, hours);
        const LocalZone local(zone);
        const QDateTime t0 = LocalClock::dateTimeOf(first.date(), first.time());
        const QDateTime tL = LocalClock::dateTimeOf(last.date(), last.time());
        QVector<QDateTime> times{t0, tL};
        QVector<double> seconds{0, t0.msecsTo(tL) / 1000.0}, values;
        const QVector<double> totals{10, 20, 30};
        QVERIFY(SeriesByPath::dailySteps(days, totals, &times, &values, &seconds));
        // Each total's step: where it first and last stands.
        QVector<double> drawn;
        for (double total : totals) {
            const int from = values.indexOf(total), to = values.lastIndexOf(total);
            QVERIFY(from >= 0);
            drawn << seconds[from] / 3600 << seconds[to] / 3600;
            QCOMPARE(times[from].secsTo(times[to]), qint64(seconds[to] - seconds[from]));
        }
        QCOMPARE(drawn, hours);
        // Nothing is drawn over the days left out.
        const int gap = values.lastIndexOf(20) + 1;
        QVERIFY(std::isnan(values[gap]));
    }

    // Ksh is averaged over 04:00 to 05:30 after the start of the first
    // sample's day, then every 86,400 s: the first mean is in use 29 h 40
    // min after that start, as on UTC, before dawn however the clock changes.
    void kshIntervalFromTheDayStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<int>("missing");     // samples without channels at the start
        const QDateTime september(QDate(2022, 9, 11), QTime(10, 0));
        QTest::newRow("Santiago, from 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << september << 0;
        QTest::newRow("the same rows on UTC") << QByteArray("UTC") << september << 0;
        QTest::newRow("Berlin, over the spring change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 3, 27), QTime(10, 0)) << 0;
        // The record starts where the channels do: its first day counts.
        QTest::newRow("Berlin, the day of the spring change missing")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 3, 28), QTime(0, 0)) << 23 * 6;
        QTest::newRow("Santiago, the day before the change missing")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 10), QTime(0, 0)) << 24 * 6;
    }
    void kshIntervalFromTheDayStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(int, missing);
        const LocalZone local(zone);
        const Gauge f(rows(first.date(), first.time(), missing + 3 * 24 * 6, 10), missing);
        const QDateTime held = f.data.m_dateTimes[missing];
        const qint64 start = LocalClock::dayStart(held.date());
        QVERIFY(firstShows(start, held.date()));
        // The first interval after the first held sample.
        qint64 from = start + 4 * Hour;
        while (from < held.toMSecsSinceEpoch())
            from += Day;
        const int i = f.firstMean();
        QVERIFY(i > 0);
        const QDateTime inUse = f.data.m_dateTimes[i];
        QVERIFY2(inUse.toMSecsSinceEpoch() == from + 100 * 60000,
                 qPrintable("first mean in use at " + text(inUse) + ", not " +
                            text(LocalClock::at(from + 100 * 60000))));
        QVERIFY(f.meanOf(i, from, from + 90 * 60000));
    }
};

CORVANE_TEST_MAIN(TestDayStarts)
#include "tst_daystarts.moc"
