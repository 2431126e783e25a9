#include "LocalClock.h"
#include "LocalDateTimeRun.h"
#include "LocalZone.h"
#include "ReadingPlacement.h"
#include "TestMain.h"
#include "TimeLineClock.h"

#include <QSet>
#include <QTimeZone>
#include <QtTest>

// A logger on local time read through the clock every reader uses, over every
// zone of the toolkit's time-zone database: each row lands on the instant at
// which the logger wrote it.
class TestLocalClock : public QObject
{
    Q_OBJECT

    struct Record {
        QVector<qint64> instants;
        QVector<QDateTime> readings; // as the logger writes them, on the zone's clock
    };

    // Rows every `step` on the UTC grid, from `from` to `to`, written on the
    // zone's clock.
    static Record record(const QTimeZone& zone, qint64 from, qint64 to, qint64 step)
    {
        Record r;
        for (qint64 t = from - ((from % step) + step) % step; t <= to; t += step) {
            r.instants << t;
            const qint64 reading =
                t + qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(t, Qt::UTC))) * 1000;
            r.readings << QDateTime::fromMSecsSinceEpoch(reading, Qt::UTC);
        }
        return r;
    }

    // Reads the rows as a text layout does, day by day after the row before,
    // and gives a description of the first row that misses its instant.
    static QString misread(const Record& r)
    {
        LocalDateTimeRun::Day day;
        qint64 last = TimeLineClock::NoInstant, step = 0;
        for (int i = 0; i < r.instants.size(); ++i) {
            const QDate date = r.readings[i].date();
            const QTime time = r.readings[i].time();
            if (day.date != date)
                day = LocalDateTimeRun::day(date);
            qint64 msecs = 0;
            const QDateTime stored = LocalDateTimeRun::onDay(day, time, &msecs, last, step);
            step = last == TimeLineClock::NoInstant ? 0 : msecs - last;
            last = msecs;
            // What the store holds gives the instant back and shows the reading.
            if (msecs != r.instants[i] || stored.toMSecsSinceEpoch() != r.instants[i] ||
                stored.date() != date || stored.time() != time)
                return QStringLiteral("row %1 (%2) read at %3, held as %4")
                    .arg(i)
                    .arg(r.readings[i].toString("yyyy-MM-dd HH:mm"))
                    .arg(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODate))
                    .arg(stored.toString(Qt::ISODate));
        }
        // Every instant is read back the same, after a conversion at the other pass too.
        for (int i = r.instants.size() - 1; i >= 0; --i) {
            if (LocalClock::at(r.instants[i]).toMSecsSinceEpoch() != r.instants[i])
                return QStringLiteral("instant %1 not given back").arg(r.instants[i]);
        }
        return QString();
    }

private slots:
    void everyZoneGoingBack()
    {
        const qint64 from = QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 to = QDateTime(QDate(2037, 12, 31), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 steps[] = {1, 5, 10, 15, 30, 60, 120};
        const qint64 minute = 60000, day = 86400000, week = 7 * day;
        int zones = 0, transitions = 0;
        // A change is read alike in every zone that makes it at the same
        // instant between the same offsets and flags: each is tried once.
        QSet<QString> seen;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const QTimeZone zone(id);
            const QTimeZone::OffsetDataList changes = zone.transitions(
                QDateTime::fromMSecsSinceEpoch(from, Qt::UTC), QDateTime::fromMSecsSinceEpoch(to, Qt::UTC));
            QVector<QPair<qint64, qint64>> backs; // instant and step back
            for (int i = 0; i < changes.size(); ++i) {
                const QTimeZone::OffsetData& change = changes[i];
                const qint64 at = change.atUtc.toMSecsSinceEpoch();
                const QDateTime justBefore = change.atUtc.addMSecs(-1);
                const qint64 before = zone.offsetFromUtc(justBefore);
                const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                                        .arg(at)
                                        .arg(before)
                                        .arg(change.offsetFromUtc)
                                        .arg(zone.isDaylightTime(justBefore))
                                        .arg(change.daylightTimeOffset != 0);
                if (change.offsetFromUtc < before && !seen.contains(key)) {
                    seen.insert(key);
                    backs << qMakePair(at, (before - change.offsetFromUtc) * 1000);
                }
            }
            if (backs.isEmpty())
                continue;
            const LocalZone local(id);
            ++zones;
            for (const auto& back : qAsConst(backs)) {
                ++transitions;
                for (const qint64 minutes : steps) {
                    const qint64 step = minutes * minute;
                    // Short steps around the change, longer ones over the whole of
                    // what the clock shows twice.
                    const qint64 reach = step < back.second / 2 ? 3 * step : back.second + 2 * step;
                    const QString fault = misread(record(zone, back.first - reach, back.first + reach, step));
                    if (!fault.isEmpty())
                        QFAIL(qPrintable(
                            QStringLiteral("%1, step %2 min: %3").arg(QString(id)).arg(minutes).arg(fault)));
                }
                // The clock's date-time of an instant a week after the change
                // goes on in local time: eight days before it, the clock showed
                // the same time of day at the offset it had then.
                const qint64 later = back.first + week;
                const QDateTime atLater = LocalClock::at(later);
                const qint64 sameReading =
                    ReadingPlacement().instantOf(atLater.date().addDays(-8), atLater.time());
                if (LocalClock::offsetAt(later - week - day) == LocalClock::offsetAt(later) + back.second &&
                    atLater.addDays(-8).toMSecsSinceEpoch() != sameReading)
                    QFAIL(qPrintable(QStringLiteral("%1: eight days before %2 is not on the local clock")
                                         .arg(QString(id))
                                         .arg(atLater.toString(Qt::ISODate))));
            }
        }
        qInfo("%d zones, %d changes back", zones, transitions);
        QVERIFY(zones > 100);
    }

    // A reading shown once stays where it is, even when it comes before the
    // row before: time ran back outside what the clock repeats.
    void steppingBackOutsideTheRepeatedHour()
    {
        const LocalZone local("Europe/Berlin");
        const QDate day(2021, 10, 31);
        const qint64 first = ReadingPlacement().instantOf(day, QTime(1, 50));
        const qint64 second = ReadingPlacement().instantOf(day, QTime(1, 20), first, 600000);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(second, Qt::UTC),
                 QDateTime(day.addDays(-1), QTime(23, 20), Qt::UTC));
        // Inside what it repeats, the same step back is the second pass.
        const qint64 late = ReadingPlacement().instantOf(day, QTime(2, 50));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(ReadingPlacement().instantOf(day, QTime(2, 20), late, 600000),
                                                Qt::UTC),
                 QDateTime(day, QTime(1, 20), Qt::UTC));
    }
};

CORVANE_TEST_MAIN(TestLocalClock)
#include "tst_localclock.moc"
