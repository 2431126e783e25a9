#include "LocalClock.h"
#include "LocalZone.h"
#include "Plot3DDateTimeScale.h"
#include "Plot3DNumberScale.h"
#include "ReadingPlacement.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "ZoneClock.h"

#include <QThread>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <memory>
#include <qwt3d_axis.h>

namespace
{
// A room of so many pixels across the screen per unit of the axis' values
// (none measured yet for 0).
Plot3DTickRoom roomOf(double pixelsPerUnit)
{
    return pixelsPerUnit > 0.0 ? Plot3DTickRoom(pixelsPerUnit, 0.0, QFont("DejaVu Sans", 9))
                               : Plot3DTickRoom();
}

// Runs a tick computation on a worker thread and gives back its result. One
// that does not return (as a nearly flat surface once made the program do)
// ends the test process within seconds instead of at CTest's timeout, after
// it has eaten the machine's memory: the thread is not stopped, the process
// is.
const int HangSeconds = 5;
template <typename Compute> auto withinSeconds(Compute compute) -> decltype(compute())
{
    decltype(compute()) result{};
    const std::unique_ptr<QThread> worker(QThread::create([&] { result = compute(); }));
    worker->start();
    if (!worker->wait(HangSeconds * 1000))
        qFatal("%s: the ticks were not computed within %d s", QTest::currentDataTag(), HangSeconds);
    return result;
}
} // namespace

// The ticks of the 3D surfaces' depth, value and time axes as plain
// numbers and texts: a handful at once for any finite range, never two
// texts alike, and time ticks named by the whole time they stand at.
class TestPlot3DTicks : public QObject
{
    Q_OBJECT

private slots:
    void numberTicks_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        // Pixels per unit across the screen; 0 for a room not measured yet.
        QTest::addColumn<double>("room");
        QTest::addColumn<QStringList>("labels");
        const double most = std::numeric_limits<double>::max();
        QTest::addRow("0 to 10") << 0.0 << 10.0 << 0.0 << QStringList{"0", "2", "4", "6", "8", "10"};
        QTest::addRow("10 to 0") << 10.0 << 0.0 << 0.0 << QStringList{"0", "2", "4", "6", "8", "10"};
        QTest::addRow("0 to 10, room for each unit")
            << 0.0 << 10.0 << 50.0 << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        QTest::addRow("0 to 10, little room") << 0.0 << 10.0 << 6.0 << QStringList{"0", "5", "10"};
        QTest::addRow("tenths") << 0.1 << 0.4 << 0.0 << QStringList{"0.1", "0.2", "0.3", "0.4"};
        QTest::addRow("one value") << 5.0 << 5.0 << 0.0 << QStringList{"5"};
        QTest::addRow("last digits") << 1.0 << 1.0000000000000004 << 0.0 << QStringList{"1"};
        QTest::addRow("last digits, room known") << 1.0 << 1.0000000000000004 << 100.0 << QStringList{"1"};
        QTest::addRow("far from zero") << 1e14 << 1e14 + 1.0 << 100.0 << QStringList{"1e+14"};
        QTest::addRow("a thousandth of a million")
            << 1e6 << 1e6 + 1e-3 << 0.0 << QStringList{"1000000", "1000000.001"};
        QTest::addRow("widest") << -most << most << 0.0 << QStringList{"-1e+308", "0", "1e+308"};
        QTest::addRow("infinite") << 0.0 << double(INFINITY) << 0.0 << QStringList();
    }
    void numberTicks()
    {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(double, room);
        QFETCH(QStringList, labels);
        const QStringList drawn = withinSeconds([&] {
            double step = 0.0;
            const QVector<double> ticks = Plot3DNumberScale::ticks(start, stop, roomOf(room), &step);
            QStringList texts;
            for (double tick : ticks)
                texts.append(Plot3DNumberScale::label(tick, step));
            return texts;
        });
        QCOMPARE(drawn.join(" "), labels.join(" "));
    }

    // The library's axis asks the scale for its major and minor ticks: a
    // range of the last digits gives a few of each at once.
    void axisTicks_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<double>("room");
        QTest::addColumn<int>("majors");
        QTest::addColumn<int>("minors");
        QTest::addRow("0 to 10") << 0.0 << 10.0 << 0.0 << 6 << 15;
        QTest::addRow("last digits") << 1.0 << 1.0000000000000004 << 0.0 << 1 << 0;
        QTest::addRow("last digits, room known") << 1.0 << 1.0000000000000004 << 1e3 << 1 << 0;
        QTest::addRow("far from zero, room known") << 3e15 << 3e15 + 1.0 << 1e3 << 1 << 0;
    }
    void axisTicks()
    {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(double, room);
        QFETCH(int, majors);
        QFETCH(int, minors);
        const auto [majorCount, minorCount] = withinSeconds([&] {
            Qwt3D::Axis axis(Qwt3D::Triple(0, 0, 0), Qwt3D::Triple(1, 0, 0));
            axis.setScale(new Plot3DNumberScale(roomOf(room)));
            axis.setMinors(5);
            axis.setLimits(start, stop);
            axis.recalculateTics();
            return std::make_pair(int(axis.majorPositions().size()), int(axis.minorPositions().size()));
        });
        QCOMPARE(majorCount, majors);
        QCOMPARE(minorCount, minors);
    }

    void timeTicks_data()
    {
        QTest::addColumn<QByteArray>("zone");  // empty: the test's own
        QTest::addColumn<QByteArray>("stamp"); // the rows' zone; empty: the local clock
        QTest::addColumn<QDateTime>("origin");
        QTest::addColumn<double>("stop");
        QTest::addColumn<QStringList>("labels");
        const QDate day(2021, 6, 1);
        QTest::addRow("a day") << QByteArray() << QByteArray() << QDateTime(day, QTime(0, 0)) << 86400.0
                               << QStringList{"01/06/2021 00:00", "01/06/2021 06:00", "01/06/2021 12:00",
                                              "01/06/2021 18:00", "02/06/2021 00:00"};
        QTest::addRow("a day from a time with milliseconds")
            << QByteArray() << QByteArray() << QDateTime(day, QTime(0, 0, 0, 250)) << 86400.0
            << QStringList{"01/06/2021 06:00", "01/06/2021 12:00", "01/06/2021 18:00", "02/06/2021 00:00"};
        QTest::addRow("three weeks") << QByteArray() << QByteArray() << QDateTime(day, QTime(0, 0))
                                     << 21 * 86400.0
                                     << QStringList{"04/06/2021", "09/06/2021", "14/06/2021", "19/06/2021"};
        QTest::addRow("three weeks from a time with milliseconds")
            << QByteArray() << QByteArray() << QDateTime(day, QTime(0, 0, 0, 999)) << 21 * 86400.0
            << QStringList{"04/06/2021", "09/06/2021", "14/06/2021", "19/06/2021"};
        // 11 September starts at 01:00: the clock has no midnight that day.
        QTest::addRow("Santiago, six days over 11 September 2022")
            << QByteArray("America/Santiago") << QByteArray() << QDateTime(QDate(2022, 9, 9), QTime(0, 0))
            << 6 * 86400.0
            << QStringList{"09/09/2022 00:00", "11/09/2022 01:00", "13/09/2022 00:00", "15/09/2022 00:00"};
        // Hour ticks fall on the full hours of the time line's clock, not
        // the machine's: a zone half an hour off Brussels, and Amsterdam's
        // offset of 0:19:32 in 1930 on the local clock.
        QTest::addRow("stamped Asia/Kolkata, on a Brussels machine")
            << QByteArray("Europe/Brussels") << QByteArray("Asia/Kolkata") << QDateTime(day, QTime(10, 15))
            << 4 * 3600.0
            << QStringList{"01/06/2021 11:00", "01/06/2021 12:00", "01/06/2021 13:00", "01/06/2021 14:00"};
        QTest::addRow("Amsterdam 1930, on the local clock")
            << QByteArray("Europe/Amsterdam") << QByteArray() << QDateTime(QDate(1930, 6, 1), QTime(10, 15))
            << 4 * 3600.0
            << QStringList{"01/06/1930 11:00", "01/06/1930 12:00", "01/06/1930 13:00", "01/06/1930 14:00"};
    }
    void timeTicks()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, origin);
        QFETCH(double, stop);
        QFETCH(QStringList, labels);
        std::unique_ptr<LocalZone> local(zone.isEmpty() ? nullptr : new LocalZone(zone));
        // On the stamp's clock, or the local clock as the readers hold a row.
        origin = stamp.isEmpty()
                     ? LocalClock::held(ReadingPlacement().instantOf(origin.date(), origin.time()))
                     : QDateTime(origin.date(), origin.time(), QTimeZone(stamp));
        // The clock the reader hands the record.
        const TimeLineClock clock = stamp.isEmpty() ? TimeLineClock() : zoneClock(QTimeZone(stamp));
        const Plot3DDateTimeScale::Ticks ticks = withinSeconds(
            [&] { return Plot3DDateTimeScale::ticks(origin, 0.0, stop, Plot3DTickRoom(), clock); });
        QCOMPARE(ticks.labels.join(" "), labels.join(" "));
        // Each text names the instant its tick stands at.
        for (int i = 0; i < ticks.majors.size(); ++i)
            QCOMPARE(origin.addMSecs(qint64(std::llround(ticks.majors[i] * 1000))).time().msec(), 0);
    }

    // Where the clock goes back, an hour shown twice has its tick at its
    // first pass; where it goes forward, a skipped hour has none. On the
    // local clock and on a zone the rows are stamped with: each tick's text
    // and the instant it stands at (UTC).
    void hourTicksAcrossAClockChange_data()
    {
        QTest::addColumn<QByteArray>("stamp"); // the rows' zone; empty: the local clock
        QTest::addColumn<QDateTime>("origin");
        QTest::addColumn<QStringList>("ticks");
        QTest::addRow("Brussels back, local clock")
            << QByteArray() << QDateTime(QDate(2021, 10, 31), QTime(1, 0))
            << QStringList{"31/10/2021 01:00 at 23:00", "31/10/2021 02:00 at 00:00",
                           "31/10/2021 03:00 at 02:00", "31/10/2021 04:00 at 03:00"};
        QTest::addRow("Brussels forward, local clock")
            << QByteArray() << QDateTime(QDate(2021, 3, 28), QTime(0, 0))
            << QStringList{"28/03/2021 00:00 at 23:00", "28/03/2021 01:00 at 00:00",
                           "28/03/2021 03:00 at 01:00", "28/03/2021 04:00 at 02:00",
                           "28/03/2021 05:00 at 03:00"};
        QTest::addRow("stamped America/New_York back, on a Brussels machine")
            << QByteArray("America/New_York") << QDateTime(QDate(2021, 11, 7), QTime(0, 0))
            << QStringList{"07/11/2021 00:00 at 04:00", "07/11/2021 01:00 at 05:00",
                           "07/11/2021 02:00 at 07:00", "07/11/2021 03:00 at 08:00"};
        QTest::addRow("stamped America/New_York forward, on a Brussels machine")
            << QByteArray("America/New_York") << QDateTime(QDate(2021, 3, 14), QTime(0, 0))
            << QStringList{"14/03/2021 00:00 at 05:00", "14/03/2021 01:00 at 06:00",
                           "14/03/2021 03:00 at 07:00", "14/03/2021 04:00 at 08:00",
                           "14/03/2021 05:00 at 09:00"};
    }
    void hourTicksAcrossAClockChange()
    {
        QFETCH(QByteArray, stamp);
        QFETCH(QDateTime, origin);
        QFETCH(QStringList, ticks);
        const LocalZone local("Europe/Brussels");
        origin = stamp.isEmpty()
                     ? LocalClock::held(ReadingPlacement().instantOf(origin.date(), origin.time()))
                     : QDateTime(origin.date(), origin.time(), QTimeZone(stamp));
        // The clock the reader hands the record.
        const TimeLineClock clock = stamp.isEmpty() ? TimeLineClock() : zoneClock(QTimeZone(stamp));
        const Plot3DDateTimeScale::Ticks drawn = withinSeconds(
            [&] { return Plot3DDateTimeScale::ticks(origin, 0.0, 4 * 3600.0, Plot3DTickRoom(), clock); });
        QStringList texts;
        for (int i = 0; i < drawn.majors.size(); ++i)
            texts << drawn.labels.value(i) + " at " +
                         origin.addMSecs(qint64(std::llround(drawn.majors[i] * 1000)))
                             .toUTC()
                             .toString("HH:mm");
        QCOMPARE(texts.join(", "), ticks.join(", "));
    }
};

CORVANE_TEST_MAIN(TestPlot3DTicks)
#include "tsx_plot3dticks.moc"
