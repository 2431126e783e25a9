#include "LocalClock.h"
#include "LocalZone.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "ZoneChanges.h"

#include <QSet>
#include <QTimeZone>
#include <QtTest>

// The start of a day, over every zone of the system's time-zone database:
// around each change that puts the clock forward, and each that skips or
// repeats a midnight, every day starts at the first instant showing its date.
// The years are all those the program reads (1900 to 2200).
class TestDayStart : public QObject
{
    Q_OBJECT

    static QDate dateAt(qint64 instant)
    {
        return QDateTime::fromMSecsSinceEpoch(instant + LocalClock::offsetAt(instant), Qt::UTC).date();
    }

    // What is wrong with the start given for `date`, found by looking at
    // every minute (and the second) before it over as long as the change
    // moves the clock: the start shows the date, and none of them does.
    static QString wrongStart(const QDate& date, qint64 reach)
    {
        const qint64 start = TimeLineClock().dayStart(date);
        const auto shown = [](qint64 instant) {
            return QDateTime::fromMSecsSinceEpoch(instant + LocalClock::offsetAt(instant), Qt::UTC)
                .toString("yyyy-MM-dd HH:mm:ss");
        };
        // A date the clock skips altogether starts where the next one does.
        if (dateAt(start) != date && !(dateAt(start) > date && dateAt(start - 1000) < date))
            return QStringLiteral("%1 starts at %2, which shows %3")
                .arg(date.toString(Qt::ISODate))
                .arg(start)
                .arg(shown(start));
        const qint64 minute = 60000;
        for (qint64 before = start - 1000; before >= start - reach - minute;
             before = before == start - 1000 ? start - minute : before - minute) {
            if (dateAt(before) >= date)
                return QStringLiteral("%1 starts at %2 (%3), but %4 before it shows %5")
                    .arg(date.toString(Qt::ISODate))
                    .arg(start)
                    .arg(shown(start))
                    .arg(start - before)
                    .arg(shown(before));
        }
        return QString();
    }

private slots:
    void everyZoneEveryChange()
    {
        const QDateTime from(QDate(1900, 1, 3), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2199, 12, 29), QTime(0, 0), Qt::UTC);
        const qint64 day = 86400000;
        int zones = 0, forward = 0, atMidnight = 0;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const QTimeZone zone(id);
            const QTimeZone::OffsetDataList changes = zoneChanges(zone, from, to);
            if (changes.isEmpty())
                continue;
            const LocalZone local(id);
            ++zones;
            // A change made alike by the zone before is tried once.
            QSet<QPair<qint64, qint64>> seen;
            for (const QTimeZone::OffsetData& change : changes) {
                const qint64 at = change.atUtc.toMSecsSinceEpoch();
                // The offsets as the clock has them: the C library's.
                const qint64 before = LocalClock::offsetAt(at - 1000);
                const qint64 after = LocalClock::offsetAt(at);
                if (before == after || seen.contains(qMakePair(at, before - after)))
                    continue;
                seen.insert(qMakePair(at, before - after));
                // The readings the change skips or repeats, and whether a
                // midnight is among them.
                const qint64 low = at + std::min(before, after), high = at + std::max(before, after);
                const bool midnight = QDateTime::fromMSecsSinceEpoch(low, Qt::UTC).date() !=
                                          QDateTime::fromMSecsSinceEpoch(high - 1, Qt::UTC).date() ||
                                      QDateTime::fromMSecsSinceEpoch(low, Qt::UTC).time() == QTime(0, 0);
                if (after < before && !midnight)
                    continue;
                forward += after > before ? 1 : 0;
                atMidnight += midnight ? 1 : 0;
                const QDate first = QDateTime::fromMSecsSinceEpoch(low - day, Qt::UTC).date();
                const QDate last = QDateTime::fromMSecsSinceEpoch(high + day, Qt::UTC).date();
                for (QDate date = first; date <= last; date = date.addDays(1)) {
                    const QString fault = wrongStart(date, std::abs(after - before));
                    if (!fault.isEmpty())
                        QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString(id), fault)));
                }
            }
        }
        qInfo("%d zones, %d changes forward, %d at a midnight", zones, forward, atMidnight);
        QVERIFY(zones > 100);
    }
};

CORVANE_TEST_MAIN(TestDayStart)
#include "tst_daystart.moc"
