#include "LocalClock.h"
#include "LocalZone.h"
#include "ReadingPlacement.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "VisualizeDataFilter.h"
#include "ZoneClock.h"

#include <QTimeZone>
#include <QtTest>

namespace
{
// Hourly samples of 1 from a reading on the local clock, held as the readers
// hold their rows; seconds count from the first.
struct Series {
    QVector<QDateTime> t;
    QVector<double> x;
    QVector<double> y;
};

Series hourly(const QDateTime& first, int count)
{
    Series s;
    const qint64 start = ReadingPlacement().instantOf(first.date(), first.time());
    for (int i = 0; i < count; ++i) {
        s.t << LocalClock::held(start + qint64(i) * 3600000);
        s.x << 3600.0 * i;
        s.y << 1;
    }
    return s;
}

// The same rows stamped with the zone `stamp`, held in it as the readers
// hold them; the first is the reading's first pass.
Series stampedHourly(const QByteArray& stamp, const QDateTime& first, int count)
{
    const QTimeZone zone(stamp);
    const qint64 asUtc = QDateTime(first.date(), first.time(), Qt::UTC).toMSecsSinceEpoch();
    qint64 start =
        asUtc - zone.offsetFromUtc(QDateTime(first.date().addDays(-1), first.time(), Qt::UTC)) * 1000LL;
    for (qint64 later = asUtc - 14 * 3600000LL; later <= asUtc + 14 * 3600000LL; later += 15 * 60000)
        if (later + zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(later, Qt::UTC)) * 1000LL == asUtc) {
            start = later;
            break;
        }
    Series s;
    for (int i = 0; i < count; ++i) {
        s.t << QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 3600000, zone);
        s.x << 3600.0 * i;
        s.y << 1;
    }
    return s;
}

// A case of daySums on the local clock in `zone`, and the same rows stamped
// with that zone under the system zones UTC, one with changes of its own on
// other dates, and the zone itself.
void addRows(const char* name, const QByteArray& zone, const QDateTime& first, int count, int days,
             const QVector<double>& sums)
{
    QTest::newRow(name) << zone << QByteArray() << first << count << days << sums;
    if (zone == "UTC")
        return;
    for (const QByteArray& system : {QByteArray("UTC"), QByteArray("America/New_York"), zone})
        QTest::addRow("%s, stamped, system %s", name, system.constData())
            << system << zone << first << count << days << sums;
}

// The clock the reader hands a record of rows stamped `stamp`: that zone's,
// or the local clock for none.
TimeLineClock clockOf(const QByteArray& stamp)
{
    return stamp.isEmpty() ? TimeLineClock() : zoneClock(QTimeZone(stamp));
}

// The reading of the stamp's zone, or of the local clock, at an instant.
QDateTime shownAt(const QByteArray& stamp, qint64 instant)
{
    const qint64 offset =
        stamp.isEmpty()
            ? LocalClock::offsetAt(instant)
            : QTimeZone(stamp).offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC)) * 1000LL;
    return QDateTime::fromMSecsSinceEpoch(instant + offset, Qt::UTC);
}
} // namespace

// Sum's day and week windows are calendar days of the time line's clock, the
// local clock or the named zone the rows are stamped with, whatever the
// system's zone: each ends where a day starts, the first instant that shows
// its date, where the clock skips midnight or shows it twice, and after any
// change.
class TestVisualiseDays : public QObject
{
    Q_OBJECT

private slots:
    void daySums_data()
    {
        QTest::addColumn<QByteArray>("zone");  // the system's
        QTest::addColumn<QByteArray>("stamp"); // the rows' zone; none for the local clock
        QTest::addColumn<QDateTime>("first");  // a reading
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("days"); // the window's size
        QTest::addColumn<QVector<double>>("sums");
        const QDateTime santiago(QDate(2022, 9, 10), QTime(12, 0));
        // A sample at the end of a window is in it: 13 Sep 00:00 and 01:00
        // on 11 September, where the clock has no 00:00.
        addRows("Santiago, over 11 September 2022 without midnight", "America/Santiago", santiago, 61, 1,
                {13, 23, 24, 1});
        addRows("the same on UTC", "UTC", santiago, 61, 1, {13, 24, 24});
        addRows("Tehran, over 22 March 2022 without midnight", "Asia/Tehran",
                QDateTime(QDate(2022, 3, 21), QTime(12, 30)), 60, 1, {12, 23, 24, 1});
        addRows("Havana, over 10 March 2019 without midnight", "America/Havana",
                QDateTime(QDate(2019, 3, 9), QTime(12, 30)), 60, 1, {12, 23, 24, 1});
        // 02:30 on the summer clock: the first pass of what the clock shows twice.
        addRows("Berlin, from 27 October 2024 02:30 in summer time", "Europe/Berlin",
                QDateTime(QDate(2024, 10, 27), QTime(2, 30)), 72, 1, {23, 24, 24, 1});
        addRows("Berlin, days after the autumn change", "Europe/Berlin",
                QDateTime(QDate(2024, 10, 26), QTime(12, 30)), 85, 1, {12, 25, 24, 24});
        addRows("Tehran, days after the autumn change", "Asia/Tehran",
                QDateTime(QDate(2022, 9, 20), QTime(12, 30)), 85, 1, {12, 25, 24, 24});
        addRows("Santiago, 23:00 twice at the end of 2 April 2022", "America/Santiago",
                QDateTime(QDate(2022, 4, 1), QTime(12, 30)), 85, 1, {12, 25, 24, 24});
        // Midnight twice: 3 November starts at its first pass.
        addRows("Havana, midnight twice on 3 November 2019", "America/Havana",
                QDateTime(QDate(2019, 11, 2), QTime(12, 30)), 85, 1, {12, 25, 24, 24});
        // Kiritimati never showed 31 December 1994: a window of two days
        // from the 30th holds the 1st of January and the 2nd.
        addRows("Kiritimati, two days over 31 December 1994 it never shows", "Pacific/Kiritimati",
                QDateTime(QDate(1994, 12, 30), QTime(12, 0)), 96, 2, {13, 48, 35});
        addRows("Berlin, weeks over the autumn change", "Europe/Berlin",
                QDateTime(QDate(2024, 10, 21), QTime(12, 30)), 350, 7, {12, 169, 168, 1});
        addRows("Havana, weeks over the spring change", "America/Havana",
                QDateTime(QDate(2019, 3, 4), QTime(12, 30)), 350, 7, {12, 167, 168, 3});
    }
    void daySums()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(int, days);
        QFETCH(QVector<double>, sums);
        const LocalZone local(stamp.isEmpty() ? zone : stamp);
        Series s = stamp.isEmpty() ? hourly(first, count) : stampedHourly(stamp, first, count);
        const LocalZone system(zone);
        VisualizeDataFilter f;
        f.type = VisualizeDataFilterType::Sum;
        f.curveIds = {1};
        f.sumTimeWindowSize = days;
        f.sumTimeWindowUnit = WindowUnit::Day;
        f.apply(&s.t, &s.x, &s.y, clockOf(stamp));
        // The first sample, each window from its start to its end at its
        // sum, the last sample.
        QCOMPARE(s.t.size(), 2 * sums.size() + 2);
        QVector<double> drawn;
        for (int i = 1; i + 1 < s.t.size(); i += 2)
            drawn << s.y[i];
        QCOMPARE(drawn, sums);
        QDate before;
        for (int i = 2; i + 2 < s.t.size(); i += 2) {
            const QDateTime& end = s.t[i];
            QVERIFY(end.isValid());
            // Each end is the first instant that shows its date, and shows it.
            const qint64 instant = end.toMSecsSinceEpoch();
            QVERIFY2(shownAt(stamp, instant).date() == end.date() &&
                         shownAt(stamp, instant - 1000).date() < end.date(),
                     qPrintable(end.toString(Qt::ISODate) + " does not start its day"));
            QCOMPARE(end.time(), shownAt(stamp, instant).time());
            QCOMPARE(s.x[i], s.x[0] + (instant - s.t[0].toMSecsSinceEpoch()) / 1000.0);
            if (before.isValid())
                QCOMPARE(before.daysTo(end.date()), qint64(days));
            before = end.date();
        }
    }

    // Sum's windows over samples at given instants, on the local clock of a
    // zone or stamped with one: the sum of each window and the instant each ends
    // (the last ends at the last sample). A sample at the end of a window is
    // in it; windows without a sample are stepped over.
    void sumWindows_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("stamp");     // the rows' zone; empty: the local clock
        QTest::addColumn<QDateTime>("first");      // UTC
        QTest::addColumn<QVector<int>>("minutes"); // each sample's, after first
        QTest::addColumn<int>("unit");
        QTest::addColumn<QVector<double>>("sums");
        QTest::addColumn<QStringList>("ends"); // UTC
        const auto hours = [](int from, int to) {
            QVector<int> minutes;
            for (int h = from; h <= to; ++h)
                minutes << 60 * h;
            return minutes;
        };
        // Casey's clock goes back from 5 March 02:00 to 4 March 23:00: the
        // first sample shows 4 March 23:30 again, after 5 March started.
        QTest::newRow("Casey, from the first repeated 23:30 of 4 March 2010")
            << QByteArray("Antarctica/Casey") << QByteArray()
            << QDateTime(QDate(2010, 3, 4), QTime(15, 30), Qt::UTC) << hours(0, 29) << int(WindowUnit::Day)
            << QVector<double>{25, 5} << QStringList{"2010-03-05T16:00:00Z"};
        // The gap runs over the day of 25 hours.
        QTest::newRow("Berlin, a gap over 27 October 2024")
            << QByteArray("Europe/Berlin") << QByteArray()
            << QDateTime(QDate(2024, 10, 26), QTime(10, 30), Qt::UTC) << hours(0, 11) + hours(36, 61)
            << int(WindowUnit::Day) << QVector<double>{12, 1, 24, 1}
            << QStringList{"2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z", "2024-10-28T23:00:00Z"};
        QTest::newRow("Berlin, a sample at each midnight")
            << QByteArray("Europe/Berlin") << QByteArray()
            << QDateTime(QDate(2024, 5, 31), QTime(22, 0), Qt::UTC)
            << QVector<int>{0, 1440, 2880, 4320, 5760, 7200} << int(WindowUnit::Day)
            << QVector<double>{2, 1, 1, 1, 1}
            << QStringList{"2024-06-01T22:00:00Z", "2024-06-02T22:00:00Z", "2024-06-03T22:00:00Z",
                           "2024-06-04T22:00:00Z"};
        QTest::newRow("stamped UTC, read in Berlin")
            << QByteArray("Europe/Berlin") << QByteArray("UTC")
            << QDateTime(QDate(2021, 6, 1), QTime(12, 30), Qt::UTC) << hours(0, 47) << int(WindowUnit::Day)
            << QVector<double>{12, 24, 12} << QStringList{"2021-06-02T00:00:00Z", "2021-06-03T00:00:00Z"};
        QTest::newRow("hours, three without a sample")
            << QByteArray("UTC") << QByteArray() << QDateTime(QDate(2021, 6, 1), QTime(0, 30), Qt::UTC)
            << QVector<int>{0, 60, 300, 360, 420} << int(WindowUnit::Hour) << QVector<double>{1, 1, 1, 1, 1}
            << QStringList{"2021-06-01T01:00:00Z", "2021-06-01T02:00:00Z", "2021-06-01T06:00:00Z",
                           "2021-06-01T07:00:00Z"};
        // Hour windows end at the full hours of the rows' clock, half an
        // hour off UTC in Kolkata, whatever the system's zone.
        const QDateTime kolkata(QDate(2021, 6, 1), QTime(4, 45), Qt::UTC);
        const QStringList kolkataEnds{"2021-06-01T05:30:00Z", "2021-06-01T06:30:00Z", "2021-06-01T07:30:00Z"};
        QTest::newRow("Kolkata hours, local clock")
            << QByteArray("Asia/Kolkata") << QByteArray() << kolkata << QVector<int>{0, 60, 120, 180}
            << int(WindowUnit::Hour) << QVector<double>{1, 1, 1, 1} << kolkataEnds;
        QTest::newRow("Kolkata hours, stamped, read in Berlin")
            << QByteArray("Europe/Berlin") << QByteArray("Asia/Kolkata") << kolkata
            << QVector<int>{0, 60, 120, 180} << int(WindowUnit::Hour) << QVector<double>{1, 1, 1, 1}
            << kolkataEnds;
        // Before 1970 the instants count back from it.
        QTest::newRow("hours of 1969")
            << QByteArray("UTC") << QByteArray() << QDateTime(QDate(1969, 6, 1), QTime(0, 30), Qt::UTC)
            << QVector<int>{0, 60, 120} << int(WindowUnit::Hour) << QVector<double>{1, 1, 1}
            << QStringList{"1969-06-01T01:00:00Z", "1969-06-01T02:00:00Z"};
    }
    void sumWindows()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, first);
        QFETCH(QVector<int>, minutes);
        QFETCH(int, unit);
        QFETCH(QVector<double>, sums);
        QFETCH(QStringList, ends);
        const LocalZone local(zone);
        Series s;
        for (int m : qAsConst(minutes)) {
            const qint64 instant = first.toMSecsSinceEpoch() + m * 60000LL;
            s.t << (stamp.isEmpty() ? LocalClock::held(instant)
                                    : QDateTime::fromMSecsSinceEpoch(instant, QTimeZone(stamp)));
            s.x << 60.0 * m;
            s.y << 1;
        }
        VisualizeDataFilter f;
        f.type = VisualizeDataFilterType::Sum;
        f.curveIds = {1};
        f.sumTimeWindowSize = 1;
        f.sumTimeWindowUnit = unit;
        f.apply(&s.t, &s.x, &s.y, clockOf(stamp));
        // The first sample, each window from its start to its end at its
        // sum, the last sample.
        QVector<double> drawn;
        QStringList drawnEnds;
        for (int i = 1; i + 1 < s.t.size(); i += 2) {
            drawn << s.y[i];
            if (i + 3 < s.t.size()) {
                drawnEnds << s.t[i + 1].toUTC().toString(Qt::ISODate);
                QCOMPARE(s.x[i + 1], (s.t[i + 1].toMSecsSinceEpoch() - first.toMSecsSinceEpoch()) / 1000.0);
            }
        }
        QCOMPARE(drawn, sums);
        QCOMPARE(drawnEnds, ends);
    }

    // Hour windows are elapsed time from the next full hour the clock shows
    // after the first sample, in the hour the clock shows twice too: samples
    // every 20 minutes from 01:30 or 02:30 in summer time on 27 October 2024
    // in Berlin, on the local clock and stamped with the zone.
    void hourSumsOverTheRepeatedHour_data()
    {
        QTest::addColumn<QByteArray>("zone");  // the system's
        QTest::addColumn<QByteArray>("stamp"); // the rows' zone; none for the local clock
        QTest::addColumn<QDateTime>("first");  // a reading, its first pass
        for (const QTime& time : {QTime(1, 30), QTime(2, 30)}) {
            const QDateTime first(QDate(2024, 10, 27), time);
            const QByteArray at = time.toString("HH:mm").toLatin1();
            QTest::addRow("from %s, local clock", at.constData())
                << QByteArray("Europe/Berlin") << QByteArray() << first;
            for (const QByteArray& system : {QByteArray("UTC"), QByteArray("Europe/Berlin")})
                QTest::addRow("from %s, stamped, system %s", at.constData(), system.constData())
                    << system << QByteArray("Europe/Berlin") << first;
        }
    }
    void hourSumsOverTheRepeatedHour()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, first);
        const LocalZone local(zone);
        Series s = stamp.isEmpty() ? hourly(first, 9) : stampedHourly(stamp, first, 9);
        const qint64 start = s.t.first().toMSecsSinceEpoch();
        for (int i = 0; i < s.t.size(); ++i) {
            if (!stamp.isEmpty())
                s.t[i] = QDateTime::fromMSecsSinceEpoch(start + i * 1200000LL, QTimeZone(stamp));
            else
                s.t[i] = LocalClock::held(start + i * 1200000LL);
            s.x[i] = 1200.0 * i;
        }
        VisualizeDataFilter f;
        f.type = VisualizeDataFilterType::Sum;
        f.curveIds = {1};
        f.sumTimeWindowUnit = WindowUnit::Hour;
        f.apply(&s.t, &s.x, &s.y, clockOf(stamp));
        // Samples at :30, :50 and :10 past the hour in UTC: each window ends
        // at a full hour, the first 30 minutes after the first sample.
        QStringList windows;
        for (int i = 1; i + 1 < s.t.size(); i += 2)
            windows << QStringLiteral("%1 to %2: %3")
                           .arg((s.t[i].toMSecsSinceEpoch() - start) / 60000)
                           .arg((s.t[i + 1].toMSecsSinceEpoch() - start) / 60000)
                           .arg(s.y[i]);
        QCOMPARE(windows.join(", "), QStringLiteral("0 to 30: 2, 30 to 90: 3, 90 to 150: 3, 150 to 160: 1"));
    }

    // Filters run in list order: one that puts points between the samples
    // (Integrate, at the middle of each interval) goes on from the time
    // stamps before it on the local clock, from a sample in the first pass
    // of the repeated hour and from a day window's end on a day with a
    // change too. Every point shows the clock's reading at its instant.
    void laterFiltersGoOnOnTheLocalClock_data()
    {
        QTest::addColumn<QDateTime>("first"); // a reading in Berlin
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("daySums"); // Sum by the day before Integrate
        QTest::newRow("from 27 October 2024 02:30 in summer time")
            << QDateTime(QDate(2024, 10, 27), QTime(2, 30)) << 6 << false;
        QTest::newRow("day sums over 27 October 2024")
            << QDateTime(QDate(2024, 10, 26), QTime(12, 30)) << 60 << true;
    }
    void laterFiltersGoOnOnTheLocalClock()
    {
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(bool, daySums);
        const LocalZone local("Europe/Berlin");
        Series s = hourly(first, count);
        VisualizeDataFilter sum;
        sum.type = VisualizeDataFilterType::Sum;
        sum.curveIds = {1};
        sum.sumTimeWindowUnit = WindowUnit::Day;
        if (daySums)
            sum.apply(&s.t, &s.x, &s.y, TimeLineClock());
        VisualizeDataFilter integrate;
        integrate.type = VisualizeDataFilterType::Integrate;
        integrate.curveIds = {1};
        integrate.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QVERIFY(s.t.size() >= 5);
        for (const QDateTime& t : qAsConst(s.t)) {
            const QDateTime onTheClock = LocalClock::at(t.toMSecsSinceEpoch());
            QVERIFY2(t.date() == onTheClock.date() && t.time() == onTheClock.time(),
                     qPrintable(t.toString("yyyy-MM-dd HH:mm t") + " shown at " +
                                onTheClock.toString("yyyy-MM-dd HH:mm t")));
        }
    }
};

CORVANE_TEST_MAIN(TestVisualiseDays)
#include "tst_visualisedays.moc"
