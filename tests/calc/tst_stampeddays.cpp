// Rows stamped with a zone of their own are summed into the days of that
// zone and drawn as steps that change at its midnights, whatever the system's
// zone, also where the stamp's offset is the system zone's winter offset.
#include "DailyTotals.h"
#include "LocalZone.h"
#include "SeriesByPath.h"
#include "TestMain.h"
#include "ZoneClock.h"

#include <QTimeZone>
#include <QtTest>
#include <cmath>

class TestStampedDays : public QObject
{
    Q_OBJECT

private slots:
    void daysOfTheStampsZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<int>("stampOffset");
        QTest::newRow("London, stamped UTC") << QByteArray("Europe/London") << 0;
        QTest::newRow("Berlin, stamped UTC+01:00") << QByteArray("Europe/Berlin") << 3600;
        QTest::newRow("Sydney, stamped UTC-05:00") << QByteArray("Australia/Sydney") << -5 * 3600;
    }

    void daysOfTheStampsZone()
    {
        QFETCH(QByteArray, system);
        QFETCH(int, stampOffset);
        const LocalZone local(system);
        // Three summer days of hourly rows; each interval of the n-th day on the
        // stamp's clock a volume of n.
        const QDate first(2021, 6, 1);
        const QTimeZone stamp = stampOffset == 0 ? QTimeZone::utc() : QTimeZone(stampOffset);
        QVector<QDateTime> times;
        QVector<double> seconds, volumes;
        for (int row = 0; row <= 72; ++row) {
            times << QDateTime(first, QTime(0, 0), stamp).addSecs(3600LL * row);
            volumes << (row == 0 ? 0.0 : 1.0 + (row - 1) / 24);
            if (row < 72)
                seconds << 3600.0;
        }
        QList<QDate> dates;
        QVector<double> daily, dailyPlus;
        const TimeLineClock clock = zoneClock(stamp);
        DailyTotals::split(clock, times, seconds, volumes, volumes, &dates, &daily, &dailyPlus);
        QCOMPARE(dates, (QList<QDate>{first, first.addDays(1), first.addDays(2)}));
        QCOMPARE(daily, (QVector<double>{24, 48, 72}));

        // The steps drawn: each day's from its midnight on the stamp's clock.
        QVector<QDateTime> stepTimes{times.first(), times.last()};
        QVector<double> stepSeconds{0.0, 72 * 3600.0}, values;
        QVERIFY(SeriesByPath::dailySteps(clock, dates, daily, &stepTimes, &values, &stepSeconds));
        QStringList changes;
        for (int i = 1; i < values.size(); ++i)
            if (values[i] != values[i - 1] || std::isnan(values[i]) != std::isnan(values[i - 1]))
                changes << stepTimes[i].toString("dd HH:mm");
        const QString expected = QStringList{"01 00:00", "02 00:00", "03 00:00", "04 00:00"}.join(", ");
        QCOMPARE(changes.join(", "), expected);
        for (int i = 1; i < stepSeconds.size(); ++i)
            if (stepTimes[i] != stepTimes[i - 1])
                QCOMPARE(times.first().secsTo(stepTimes[i]), qint64(stepSeconds[i]));
    }

    // Rows stamped with a named zone are summed into the days of that zone's
    // own clock, which start at the first instant that shows their date: at
    // the first pass where the zone shows midnight twice, at 01:00 where it
    // skips it, whatever the system's zone.
    void daysOfANamedZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QVector<double>>("daily"); // hours of each day
        QTest::addColumn<QString>("changes");       // of the steps drawn, on the stamp's clock
        const struct {
            const char* name;
            QByteArray stamp;
            QDate first;
            QVector<double> daily;
            QString changes;
        } cases[] = {
            {"Havana, midnight twice on 3 November 2019",
             "America/Havana",
             QDate(2019, 11, 2),
             {24, 25, 24},
             "02 00:00, 03 00:00, 04 00:00, 05 00:00"},
            {"Santiago, no midnight on 11 September 2022",
             "America/Santiago",
             QDate(2022, 9, 10),
             {24, 23, 24},
             "10 00:00, 11 01:00, 12 00:00, 13 00:00"},
            {"Berlin, over the autumn change of 2024",
             "Europe/Berlin",
             QDate(2024, 10, 26),
             {24, 25, 24},
             "26 00:00, 27 00:00, 28 00:00, 29 00:00"},
        };
        for (const auto& c : cases)
            for (const QByteArray& system : {QByteArray("UTC"), QByteArray("Asia/Tokyo"), c.stamp})
                QTest::addRow("%s, system %s", c.name, system.constData())
                    << system << c.stamp << c.first << c.daily << c.changes;
    }
    void daysOfANamedZone()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, stamp);
        QFETCH(QDate, first);
        QFETCH(QVector<double>, daily);
        QFETCH(QString, changes);
        const LocalZone local(system);
        // Hourly rows from the first day's midnight, held in the stamp's zone;
        // each interval a volume of 1.
        const QTimeZone zone(stamp);
        const qint64 start = QDateTime(first, QTime(0, 0), zone).toMSecsSinceEpoch();
        int hours = 0;
        for (double d : daily)
            hours += int(d);
        QVector<QDateTime> times;
        QVector<double> seconds, volumes;
        for (int row = 0; row <= hours; ++row) {
            times << QDateTime::fromMSecsSinceEpoch(start + 3600000LL * row, zone);
            volumes << (row == 0 ? 0.0 : 1.0);
            if (row < hours)
                seconds << 3600.0;
        }
        QList<QDate> dates;
        QVector<double> totals, totalsPlus;
        const TimeLineClock clock = zoneClock(zone);
        DailyTotals::split(clock, times, seconds, volumes, volumes, &dates, &totals, &totalsPlus);
        QCOMPARE(dates, (QList<QDate>{first, first.addDays(1), first.addDays(2)}));
        QCOMPARE(totals, daily);

        QVector<QDateTime> stepTimes{times.first(), times.last()};
        QVector<double> stepSeconds{0.0, hours * 3600.0}, values;
        QVERIFY(SeriesByPath::dailySteps(clock, dates, totals, &stepTimes, &values, &stepSeconds));
        QStringList drawn;
        for (int i = 1; i < values.size(); ++i)
            if (values[i] != values[i - 1] || std::isnan(values[i]) != std::isnan(values[i - 1]))
                drawn << stepTimes[i].toString("dd HH:mm");
        QCOMPARE(drawn.join(", "), changes);
    }
};

CORVANE_TEST_MAIN(TestStampedDays)
#include "tst_stampeddays.moc"
