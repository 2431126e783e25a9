// Runs of samples a fixed step apart (raw-temperature blocks) written over a
// change of the local clock: each sample keeps its instant and shows the
// clock's reading then, in zones whose clocks go back without a summer-time
// flag too.
#include "Days.h"
#include "LocalDateTimeRun.h"
#include "LocalZone.h"
#include "TestMain.h"

#include <QtTest>

class TestLocalDateTimeRun : public QObject
{
    Q_OBJECT

private slots:
    void acrossAChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start"); // in UTC
        QTest::addColumn<int>("stepMinutes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("days");
        const auto utc = [](int y, int mo, int d, int h, int mi = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        // 26 October 2014: 02:00 (+04) back to 01:00 (+03), both standard time.
        QTest::newRow("Moscow 2014, hourly")
            << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 19) << 60
            << QStringList{"25 23:00", "26 00:00", "26 01:00", "26 01:00", "26 02:00"}
            << QStringList{"25", "26"};
        QTest::newRow("Moscow 2014, every 20 minutes")
            << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 21, 20) << 20
            << QStringList{"26 01:20", "26 01:40", "26 01:00", "26 01:20", "26 01:40", "26 02:00"}
            << QStringList{"26"};
        // The same with a summer-time flag on the first pass.
        QTest::newRow("Berlin 2021, hourly")
            << QByteArray("Europe/Berlin") << utc(2021, 10, 30, 23) << 60
            << QStringList{"31 01:00", "31 02:00", "31 02:00", "31 03:00"} << QStringList{"31"};
        QTest::newRow("Berlin 2021, spring")
            << QByteArray("Europe/Berlin") << utc(2021, 3, 27, 23, 30) << 30
            << QStringList{"28 00:30", "28 01:00", "28 01:30", "28 03:00", "28 03:30"} << QStringList{"28"};
    }

    void acrossAChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(int, stepMinutes);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, days);
        const LocalZone local(zone);
        const qint64 step = stepMinutes * 60000LL;
        const int count = shown.size();
        // The first sample as the raw-temperature reader holds a block's start.
        const QDateTime first = LocalClock::at(start.toMSecsSinceEpoch());
        QVERIFY(!LocalDateTimeRun::isDirect(first, step, count));
        QVector<QDateTime> times(count);
        LocalDateTimeRun::write(times.data(), first, step, count);
        QStringList got;
        for (int k = 0; k < count; ++k) {
            QCOMPARE(times[k].toMSecsSinceEpoch(), start.toMSecsSinceEpoch() + k * step);
            got << times[k].toString("dd HH:mm");
        }
        QCOMPARE(got, shown);
        // The days the run holds on the local clock.
        QStringList daysMet;
        for (const QDate& day : Days(TimeLineClock()).listOf(times))
            daysMet << day.toString("dd");
        QCOMPARE(daysMet, days);
    }
};

CORVANE_TEST_MAIN(TestLocalDateTimeRun)
#include "tst_localdatetimerun.moc"
