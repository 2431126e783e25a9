#include "CalcFixture.h"
#include "DailyTotals.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ReadingPlacement.h"
#include "RecordingProgress.h"
#include "SeriesByPath.h"
#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "ZoneChanges.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>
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
    const qint64 first = ReadingPlacement().instantOf(date, time);
    for (int i = 0; i < count; ++i)
        times << LocalClock::at(first + qint64(i) * minutes * 60000);
    return times;
}

// Logged velocities of 10 cm/h at both positions over the rows, run to the
// daily totals.
struct Velocities : CalcFixture {
    explicit Velocities(const QVector<QDateTime>& times, QVector<double> velocities = {})
        : CalcFixture(SensorKind::HrmVelocities, 2)
    {
        setTimes(times);
        if (velocities.isEmpty())
            velocities.fill(10.0, times.size());
        data.rawVelocitiesAll = {velocities, velocities};
        // Over the whole record, which can run back as merged files do.
        const auto ends = std::minmax_element(times.begin(), times.end());
        setPeriod(*ends.first, *ends.second);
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

// The cumulated volume at an instant inside the record: between two rows it
// grows in proportion to time, as the volume of an interval is spread.
double cumulatedAt(const DataContainer& data, qint64 instant)
{
    const QVector<double>& cumulated = data.m_flowRate[data.m_flowRate.size() - 2];
    const QVector<QDateTime>& times = data.m_dateTimes;
    for (int i = 0; i + 1 < times.size(); ++i) {
        const qint64 from = times[i].toMSecsSinceEpoch(), to = times[i + 1].toMSecsSinceEpoch();
        if (from <= instant && instant <= to)
            return cumulated[i] + (cumulated[i + 1] - cumulated[i]) * (instant - from) / double(to - from);
    }
    return std::nan("");
}

QString listed(const QList<QDate>& dates)
{
    QStringList shown;
    for (const QDate& date : dates)
        shown << date.toString(Qt::ISODate);
    return shown.join(' ');
}

// A clock that changes once, at `at`, from `before` to `after` (offsets in
// milliseconds): the first instant at which it shows `date` or a later
// one, from what each side of the change shows.
qint64 firstShowing(const QDate& date, qint64 at, qint64 before, qint64 after)
{
    const qint64 midnight = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 onAfter = std::max(at, midnight - after);
    return midnight - before < at ? std::min(midnight - before, onAfter) : onAfter;
}

// A run of rows every `minutes` on the local clock from the instant of
// `first`, which shows the reading with its offset (the pass it is in).
struct Run {
    QDateTime first;
    int minutes, count;
};

QVector<QDateTime> rowsOf(const Run& run)
{
    QVector<QDateTime> times;
    for (int i = 0; i < run.count; ++i)
        times << LocalClock::at(run.first.toMSecsSinceEpoch() + qint64(i) * run.minutes * 60000);
    return times;
}

} // namespace

Q_DECLARE_METATYPE(QVector<Run>)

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

    // Days around a clock that goes back across a midnight, or skips a
    // whole date, in files loaded as a logger writes them, the flow changing
    // every half hour: each day holds the volume the record cumulates from
    // the first instant that shows its date to the first of the next day's
    // (or the record's ends), the readings shown a second time included, and
    // a date the clock never shows is not listed.
    void dailyTotalsFromDayStartToDayStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QStringList>("starts"); // of the days after the first, with their offsets
        const auto on = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); };
        // St John's: 30 October 2005 00:01 back to 29 October 23:01.
        QTest::newRow("St John's 2005, every 10 minutes")
            << QByteArray("America/St_Johns") << on(2005, 10, 28) << 10 << (12 + 24 + 25 + 12) * 6 + 1
            << QList<QDate>{QDate(2005, 10, 28), QDate(2005, 10, 29), QDate(2005, 10, 30),
                            QDate(2005, 10, 31)}
            << QStringList{"2005-10-29T00:00-02:30", "2005-10-30T00:00-02:30", "2005-10-31T00:00-03:30"};
        // 7 November 2010 00:01 back to 6 November 23:01, no row at midnight.
        QTest::newRow("St John's 2010, every 15 minutes from :11")
            << QByteArray("America/St_Johns") << QDateTime(QDate(2010, 11, 5), QTime(12, 11)) << 15
            << (12 + 24 + 25 + 12) * 4
            << QList<QDate>{QDate(2010, 11, 5), QDate(2010, 11, 6), QDate(2010, 11, 7), QDate(2010, 11, 8)}
            << QStringList{"2010-11-06T00:00-02:30", "2010-11-07T00:00-02:30", "2010-11-08T00:00-03:30"};
        // Casey: 5 March 2010 02:00 back to 4 March 23:00.
        QTest::newRow("Casey 2010, every 10 minutes")
            << QByteArray("Antarctica/Casey") << on(2010, 3, 3) << 10 << (12 + 24 + 27 + 12) * 6 + 1
            << QList<QDate>{QDate(2010, 3, 3), QDate(2010, 3, 4), QDate(2010, 3, 5), QDate(2010, 3, 6)}
            << QStringList{"2010-03-04T00:00+11:00", "2010-03-05T00:00+11:00", "2010-03-06T00:00+08:00"};
        // Apia: 29 December 2011 24:00 straight to 31 December 00:00.
        QTest::newRow("Apia 2011, every 10 minutes")
            << QByteArray("Pacific/Apia") << on(2011, 12, 28) << 10 << (12 + 24 + 24 + 12) * 6 + 1
            << QList<QDate>{QDate(2011, 12, 28), QDate(2011, 12, 29), QDate(2011, 12, 31), QDate(2012, 1, 1)}
            << QStringList{"2011-12-29T00:00-10:00", "2011-12-31T00:00+14:00", "2012-01-01T00:00+14:00"};
    }
    void dailyTotalsFromDayStartToDayStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(int, minutes);
        QFETCH(int, count);
        QFETCH(QList<QDate>, dates);
        QFETCH(QStringList, starts);
        const LocalZone local(zone);
        QVector<double> velocities;
        for (int i = 0; i < count; ++i)
            velocities << 10.0 + 5.0 * (i * minutes / 30 % 4);
        const Velocities f(loaded(rows(first.date(), first.time(), count, minutes)), velocities);
        QCOMPARE(f.data.m_dateTimes.size(), count);
        QCOMPARE(f.data.flowRateDailyDates, dates);
        QVector<qint64> bounds{f.data.m_dateTimes.first().toMSecsSinceEpoch()};
        for (const QString& start : starts)
            bounds << QDateTime::fromString(start, Qt::ISODate).toMSecsSinceEpoch();
        bounds << f.data.m_dateTimes.last().toMSecsSinceEpoch();
        for (int k = 0; k < dates.size(); ++k) {
            const double expected = cumulatedAt(f.data, bounds[k + 1]) - cumulatedAt(f.data, bounds[k]);
            QVERIFY2(std::fabs(f.data.m_flowRateDaily[k] - expected) < 1e-6 * expected,
                     qPrintable(QStringLiteral("%1: %2 cm3, not %3")
                                    .arg(dates[k].toString(Qt::ISODate))
                                    .arg(f.data.m_flowRateDaily[k], 0, 'f', 4)
                                    .arg(expected, 0, 'f', 4)));
        }
    }

    // Around every change of every zone from 1900 to 2200 that skips or
    // repeats readings at or within two hours of a midnight, loggers every
    // 10 and 15 minutes (on the hour, and from :11): each day the record
    // covers holds its time from the first instant that shows its date to
    // the next day's first, worked out here from the offsets on each side of
    // the change, under a flow that changes every few intervals; each date
    // is listed once, and a date never shown not at all.
    void dailyTotalsAroundEveryMidnightChange()
    {
        const QDateTime from(QDate(1900, 1, 3), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2199, 12, 29), QTime(0, 0), Qt::UTC);
        const qint64 minute = 60000, window = 40 * Hour;
        const struct {
            int minutes, phase;
        } loggers[] = {{10, 0}, {15, 0}, {15, 11}};
        int cases = 0, back = 0;
        // A change that zones share (links of one zone) is tried once.
        QSet<QPair<qint64, QPair<qint64, qint64>>> seen;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const QTimeZone::OffsetDataList changes = zoneChanges(QTimeZone(id), from, to);
            if (changes.isEmpty())
                continue;
            const LocalZone local(id);
            for (int c = 0; c < changes.size(); ++c) {
                const qint64 at = changes[c].atUtc.toMSecsSinceEpoch();
                const qint64 before = LocalClock::offsetAt(at - 1000), after = LocalClock::offsetAt(at);
                if (before == after || seen.contains(qMakePair(at, qMakePair(before, after))))
                    continue;
                seen.insert(qMakePair(at, qMakePair(before, after)));
                // The readings the change skips or repeats: a midnight among
                // them or less than an hour away.
                const qint64 low = at + std::min(before, after), high = at + std::max(before, after);
                const qint64 lastMidnight = low - ((low % Day) + Day) % Day;
                if (!(high > lastMidnight + Day - Hour || low < lastMidnight + Hour))
                    continue;
                // One change in the record: the others are days away.
                if ((c > 0 && changes[c - 1].atUtc.toMSecsSinceEpoch() > at - window - 3 * Day) ||
                    (c + 1 < changes.size() &&
                     changes[c + 1].atUtc.toMSecsSinceEpoch() < at + window + 3 * Day))
                    continue;
                ++cases;
                back += after < before ? 1 : 0;
                for (const auto& logger : loggers) {
                    const qint64 step = logger.minutes * minute;
                    // The first reading on the logger's minutes, a day and more before the change.
                    const qint64 reading = low - window;
                    const qint64 aligned = reading - ((reading % step) + step) % step + logger.phase * minute;
                    const qint64 t0 = aligned - before;
                    const int count = int(2 * window / step);
                    QVector<QDateTime> times;
                    // A flow that changes every few intervals: interval k runs
                    // at rate(k) a second.
                    const auto rate = [](int k) { return 1.0 + (k / 3) % 5; };
                    QVector<double> seconds, volumes{0.0};
                    for (int k = 0; k < count; ++k) {
                        times << LocalClock::held(t0 + k * step);
                        if (k > 0) {
                            seconds << step / 1000.0;
                            volumes << rate(k - 1) * step / 1000.0;
                        }
                    }
                    const qint64 t1 = t0 + (count - 1) * step;
                    QList<QDate> dates;
                    QVector<double> daily, dailyPlus;
                    DailyTotals::split(TimeLineClock(), times, seconds, volumes, volumes, &dates, &daily,
                                       &dailyPlus);
                    // The days the record covers, and its seconds in each.
                    QList<QDate> expected;
                    QVector<double> held;
                    const QDate firstDate =
                        QDateTime::fromMSecsSinceEpoch(t0 + before, Qt::UTC).date().addDays(-1);
                    const QDate lastDate =
                        QDateTime::fromMSecsSinceEpoch(t1 + after, Qt::UTC).date().addDays(1);
                    for (QDate date = firstDate; date <= lastDate; date = date.addDays(1)) {
                        const qint64 start = firstShowing(date, at, before, after);
                        const qint64 end = firstShowing(date.addDays(1), at, before, after);
                        if (!(end > start && std::min(end, t1) > std::max(start, t0)))
                            continue;
                        expected << date;
                        double volume = 0;
                        for (int k = 0; k + 1 < count; ++k) {
                            const qint64 from = std::max(start, t0 + k * step);
                            const qint64 until = std::min(end, t0 + (k + 1) * step);
                            volume += until > from ? rate(k) * (until - from) / 1000.0 : 0.0;
                        }
                        held << volume;
                    }
                    const auto where = [&] {
                        return QStringLiteral("%1, change at %2 from %3 to %4 min, every %5 min from :%6")
                            .arg(QString(id), changes[c].atUtc.toString(Qt::ISODate))
                            .arg(before / minute)
                            .arg(after / minute)
                            .arg(logger.minutes)
                            .arg(logger.phase);
                    };
                    if (dates != expected)
                        QFAIL(
                            qPrintable(where() + ": " + listed(dates) + " listed, not " + listed(expected)));
                    for (int k = 0; k < dates.size(); ++k)
                        if (!(std::fabs(daily[k] - held[k]) < 1e-6 * held[k]))
                            QFAIL(qPrintable(QStringLiteral("%1: %2 holds %3, not %4")
                                                 .arg(where(), dates[k].toString(Qt::ISODate))
                                                 .arg(daily[k], 0, 'f', 3)
                                                 .arg(held[k], 0, 'f', 3)));
                }
            }
        }
        qInfo("%d changes near a midnight, %d of them back", cases, back);
        QVERIFY(cases > 100 && back > 20);
    }

    // Records that start, come back or go on in the second pass of a
    // midnight the clock shows twice: those readings belong to the next day,
    // for the day a run of the record starts in, the day a long gap ends in
    // and the days a gap or a break leaves without a total. Each day listed
    // holds the hours given of the record, at its steady flow (none: no
    // total). St John's, back from 00:01 NDT (-02:30) to 23:01 NST (-03:30).
    void daysOfRowsShownAgain_data()
    {
        QTest::addColumn<QVector<Run>>("runs");
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QVector<double>>("hours");
        const double none = std::nan("");
        const auto reading = [](int y, int m, int d, int h, int min, double offsetHours) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::OffsetFromUTC, int(offsetHours * 3600));
        };
        QTest::newRow("2005, a gap of two months to the second 29 October 23:30")
            << QVector<Run>{{reading(2005, 9, 1, 0, 0, -2.5), 60, 48},
                            {reading(2005, 10, 29, 23, 30, -3.5), 60, 40}}
            << QList<QDate>{QDate(2005, 9, 1), QDate(2005, 9, 2), QDate(2005, 10, 30), QDate(2005, 10, 31)}
            << QVector<double>{24, none, none, 14.5};
        QTest::newRow("2005, from the second 29 October 23:10, back to 22:00 NDT")
            << QVector<Run>{{reading(2005, 10, 29, 23, 10, -3.5), 1, 40},
                            {reading(2005, 10, 29, 22, 0, -2.5), 1, 1}}
            << QList<QDate>{QDate(2005, 10, 30)} << QVector<double>{none};
        QTest::newRow("2005, a gap of 3 hours from the second 29 October 23:30")
            << QVector<Run>{{reading(2005, 10, 29, 12, 0, -2.5), 10, 76},
                            {reading(2005, 10, 30, 2, 30, -3.5), 10, 72}}
            << QList<QDate>{QDate(2005, 10, 29), QDate(2005, 10, 30)} << QVector<double>{12, none};
        // 7 November 2010 00:01 back to 6 November 23:01.
        QTest::newRow("2010, from the second 6 November 23:30")
            << QVector<Run>{{reading(2010, 11, 6, 23, 30, -3.5), 15, 96}} << QList<QDate>{QDate(2010, 11, 7)}
            << QVector<double>{23.75};
    }
    void daysOfRowsShownAgain()
    {
        QFETCH(QVector<Run>, runs);
        QFETCH(QList<QDate>, dates);
        QFETCH(QVector<double>, hours);
        const LocalZone local("America/St_Johns");
        // The runs merged in their order, each row at its instant: a file of
        // readings that all fall in the hour shown twice cannot tell its pass.
        QVector<QDateTime> times;
        for (const Run& run : runs)
            times += rowsOf(run);
        const Velocities f(times);
        QCOMPARE(listed(f.data.flowRateDailyDates), listed(dates));
        // The steady flow of the record's first interval, by the hour.
        const QVector<double>& cumulated = f.data.m_flowRate[f.data.m_flowRate.size() - 2];
        const double hourly = (cumulated[1] - cumulated[0]) * Hour / times[0].msecsTo(times[1]);
        for (int k = 0; k < dates.size(); ++k) {
            const double total = f.data.m_flowRateDaily[k];
            QVERIFY2(std::isnan(hours[k]) ? std::isnan(total)
                                          : std::fabs(total - hours[k] * hourly) < 1e-6 * total,
                     qPrintable(QStringLiteral("%1: %2 cm3, not %3")
                                    .arg(dates[k].toString(Qt::ISODate))
                                    .arg(total, 0, 'f', 4)
                                    .arg(hours[k] * hourly, 0, 'f', 4)));
        }
    }

    // The drawn daily steps: each day's step is as high as
    // its total and runs from where its day starts (or the first sample) to
    // where the next one starts (or the last sample).
    void dailyStepsChangeAtDayStarts_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first"); // a reading
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("minutes");
        const QDateTime september(QDate(2022, 9, 10), QTime(12, 0));
        QTest::newRow("Santiago, over 11 September 2022 without midnight")
            << QByteArray("America/Santiago") << september << 60 << 60;
        QTest::newRow("Santiago, from 11 September 2022")
            << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 11), QTime(10, 0)) << 50 << 60;
        QTest::newRow("Berlin, over the autumn change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 26), QTime(12, 0)) << 80 << 60;
        QTest::newRow("Berlin, over the spring change")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 3, 30), QTime(12, 0)) << 80 << 60;
        QTest::newRow("St John's, over the clock going back across midnight")
            << QByteArray("America/St_Johns") << QDateTime(QDate(2005, 10, 29), QTime(12, 0)) << 6 * 60 << 10;
        QTest::newRow("the same rows on UTC") << QByteArray("UTC") << september << 60 << 60;
    }
    void dailyStepsChangeAtDayStarts()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(int, minutes);
        const LocalZone local(zone);
        const Velocities f(rows(first.date(), first.time(), count, minutes));
        QVector<QDateTime> times = f.data.m_dateTimes;
        QVector<double> seconds = f.data.m_secondsTimeLine, values;
        const QList<QDate> days = f.data.flowRateDailyDates;
        QVERIFY(days.size() >= 3);
        QVERIFY(SeriesByPath::dailySteps(TimeLineClock(), days, f.data.m_flowRateDaily, &times, &values,
                                         &seconds));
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
        const QDateTime t0 = ReadingPlacement().dateTimeOf(first.date(), first.time());
        const QDateTime tL = ReadingPlacement().dateTimeOf(last.date(), last.time());
        QVector<QDateTime> times{t0, tL};
        QVector<double> seconds{0, t0.msecsTo(tL) / 1000.0}, values;
        const QVector<double> totals{10, 20, 30};
        QVERIFY(SeriesByPath::dailySteps(TimeLineClock(), days, totals, &times, &values, &seconds));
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
        const qint64 start = TimeLineClock().dayStart(held.date());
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
