// Rows stamped with a zone of their own are summed into the days of that
// zone and drawn as steps that change at its midnights, whatever the system's
// zone, also where the stamp's offset is the system zone's winter offset.
#include "DailyTotals.h"
#include "LocalZone.h"
#include "SeriesByPath.h"
#include "TestMain.h"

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
        DailyTotals::split(times, seconds, volumes, volumes, &dates, &daily, &dailyPlus);
        QCOMPARE(dates, (QList<QDate>{first, first.addDays(1), first.addDays(2)}));
        QCOMPARE(daily, (QVector<double>{24, 48, 72}));

        // The steps drawn: each day's from its midnight on the stamp's clock.
        QVector<QDateTime> stepTimes{times.first(), times.last()};
        QVector<double> stepSeconds{0.0, 72 * 3600.0}, values;
        QVERIFY(SeriesByPath::dailySteps(dates, daily, &stepTimes, &values, &stepSeconds));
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
};

CORVANE_TEST_MAIN(TestStampedDays)
#include "tst_stampeddays.moc"
