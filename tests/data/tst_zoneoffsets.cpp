#include "File.h"
#include "LocalZone.h"
#include "ScriptedPrompts.h"
#include "StampColumn.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>

// Another logger's rows stamped with a zone's name are read at the instants
// the system's time-zone database gives, as the C library reads it: before
// the zone's first change too (its local mean time, or offset 0 where the
// database has "-00"), across that change in both directions, and after the
// last change it lists, where its yearly rule goes on (at a negative hour of
// the day too).
namespace
{
const qint64 Second = 1000;
const qint64 Minute = 60 * Second;
const qint64 Day = 86400 * Second;

// How far the process's local zone is ahead of UTC at an instant, in
// milliseconds, as the C library says.
qint64 cOffset(qint64 msecs)
{
    const time_t t = time_t(msecs >= 0 ? msecs / 1000 : -((999 - msecs) / 1000));
    tm local;
    return localtime_r(&t, &local) ? qint64(local.tm_gmtoff) * 1000 : 0;
}

qint64 utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

// The first instant after `from` at which the local zone's offset changes
// (whole seconds), or `from` where it keeps its offset until `until`.
qint64 firstChangeAfter(qint64 from, qint64 until)
{
    const qint64 offset = cOffset(from);
    qint64 after = from;
    while (after < until && cOffset(after) == offset)
        after += Day;
    if (after >= until)
        return from;
    qint64 before = after - Day;
    while (after - before > Second) {
        const qint64 middle = before + (after - before) / 2000 * 1000;
        (cOffset(middle) == offset ? before : after) = middle;
    }
    return after;
}

// What a logger on the zone's clock writes at each instant.
QStringList stampsAt(const QByteArray& zone, const QVector<qint64>& instants)
{
    const LocalZone local(zone);
    QStringList stamps;
    for (qint64 t : instants)
        stamps << QDateTime::fromMSecsSinceEpoch(t + cOffset(t), Qt::UTC).toString("yyyy-MM-dd HH:mm:ss ") +
                      zone;
    return stamps;
}

// Loads rows with these stamps as a user loads another logger's text file,
// with no prompt; false where the reader refuses the file or prompts.
bool load(StoreFixture& f, const QStringList& stamps, QVector<qint64>* instants, QStringList* shown)
{
    const QString path =
        f.write("stamped.txt", ("Time\tValue\n" + stamps.join("\t1\n") + "\t1\n").toLatin1());
    ScriptedPrompts prompts;
    File file(path);
    readStampsFromFirstColumn(file, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss t"));
    if (!file.loadNonQelt() || !prompts.unexpected().isEmpty())
        return false;
    instants->clear();
    shown->clear();
    for (const QDateTime& t : qAsConst(file.dateTimes)) {
        *instants << t.toMSecsSinceEpoch();
        *shown << t.toString("yyyy-MM-dd HH:mm:ss");
    }
    return true;
}

QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString("yyyy-MM-dd HH:mm:ssZ");
}
} // namespace

class TestZoneOffsets : public QObject
{
    Q_OBJECT

private slots:
    // A logger's rows every few minutes, from an instant or around the first
    // change of the zone's offset after it, loaded under two system zones:
    // each row at the instant the C library gives for its stamp, showing its
    // stamp.
    void rowsAtTheDatabaseInstants_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("aroundChange");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("rows");
        // 12:00:00 on 1 June 1925 in Kampala (+02:09:40) is 09:50:20Z.
        QTest::newRow("Kampala 1925")
            << QByteArray("Africa/Kampala") << utc(1925, 6, 1, 9, 0, 20) << false << 10 << 13;
        // Abidjan's local mean time is 16 min 8 s behind UTC.
        QTest::newRow("Abidjan 1905")
            << QByteArray("Africa/Abidjan") << utc(1905, 7, 1, 11, 0) << false << 10 << 13;
        // A station with no time before 1969: "-00", offset 0.
        QTest::newRow("Casey 1960") << QByteArray("Antarctica/Casey") << utc(1960, 1, 1) << false << 60 << 25;
        QTest::newRow("Kampala's first change (forward)")
            << QByteArray("Africa/Kampala") << utc(1900, 1, 1) << true << 10 << 25;
        QTest::newRow("Abidjan's first change (forward)")
            << QByteArray("Africa/Abidjan") << utc(1900, 1, 1) << true << 10 << 25;
        // Local mean time 11 min 16 s ahead of the first standard offset: a
        // 10-minute logger shows some readings twice.
        QTest::newRow("Kathmandu's first change (back)")
            << QByteArray("Asia/Kathmandu") << utc(1900, 1, 1) << true << 10 << 25;
        QTest::newRow("Casey's first change")
            << QByteArray("Antarctica/Casey") << utc(1900, 1, 1) << true << 30 << 25;
        // After the changes the database lists, its yearly rule: changes at
        // 26:00 on a Thursday and at 24:00 on a Saturday.
        QTest::newRow("Jerusalem 2150, into summer time")
            << QByteArray("Asia/Jerusalem") << utc(2150, 1, 1) << true << 30 << 25;
        QTest::newRow("Santiago 2150, out of summer time")
            << QByteArray("America/Santiago") << utc(2150, 1, 1) << true << 30 << 25;
        // Changes at a negative hour: 23:00 of the Saturday before the last
        // Sunday of March, and midnight of the last Sunday of October.
        QTest::newRow("Nuuk 2050, into summer time")
            << QByteArray("America/Nuuk") << utc(2050, 1, 1) << true << 30 << 25;
        QTest::newRow("Nuuk 2050, out of summer time")
            << QByteArray("America/Nuuk") << utc(2050, 7, 1) << true << 30 << 25;
        QTest::newRow("Scoresbysund 2199, into summer time")
            << QByteArray("America/Scoresbysund") << utc(2199, 1, 1) << true << 10 << 25;
        QTest::newRow("Scoresbysund 2199, out of summer time")
            << QByteArray("America/Scoresbysund") << utc(2199, 7, 1) << true << 10 << 25;
        // Most of the system's zone files are of version 2, Berlin's too: its
        // yearly rule gives the summer time after 2037 all the same.
        QTest::newRow("Berlin, July 2045")
            << QByteArray("Europe/Berlin") << utc(2045, 7, 14, 6, 0) << false << 60 << 13;
        QTest::newRow("Berlin 2045, out of summer time")
            << QByteArray("Europe/Berlin") << utc(2045, 7, 1) << true << 10 << 25;
    }

    void rowsAtTheDatabaseInstants()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, from);
        QFETCH(bool, aroundChange);
        QFETCH(int, minutes);
        QFETCH(int, rows);
        qint64 first = from;
        if (aroundChange) {
            const LocalZone local(zone);
            const qint64 change = firstChangeAfter(from, from + 150 * 366 * Day);
            QVERIFY2(change != from, "the zone keeps one offset");
            first = change - rows / 2 * minutes * Minute;
        }
        QVector<qint64> instants;
        for (int i = 0; i < rows; ++i)
            instants << first + i * minutes * Minute;
        const QStringList stamps = stampsAt(zone, instants);
        StoreFixture f(0);
        for (const QByteArray& system : {QByteArray("UTC"), QByteArray("Europe/Berlin")}) {
            const LocalZone other(system);
            QVector<qint64> read;
            QStringList shown;
            QVERIFY(load(f, stamps, &read, &shown));
            QCOMPARE(read.size(), rows);
            for (int i = 0; i < rows; ++i) {
                QCOMPARE(utcText(read[i]), utcText(instants[i]));
                QCOMPARE(shown[i], stamps[i].left(19));
            }
        }
    }

    // Every zone the system knows, the second before its first change and
    // the second of it (those after 1900 that the C library finds by 2100):
    // both rows at the C library's instants.
    void everyZoneAcrossItsFirstChange()
    {
        StoreFixture f(0);
        const LocalZone system("UTC");
        int zones = 0;
        for (const QByteArray& zone : QTimeZone::availableTimeZoneIds()) {
            qint64 change = 0;
            {
                const LocalZone local(zone);
                const qint64 from = utc(1900, 1, 1);
                change = firstChangeAfter(from, utc(2100, 1, 1));
                if (change == from)
                    continue;
            }
            const QVector<qint64> instants{change - Second, change};
            const QStringList stamps = stampsAt(zone, instants);
            QVector<qint64> read;
            QStringList shown;
            QVERIFY2(load(f, stamps, &read, &shown), zone.constData());
            QVERIFY2(read.size() == 2, zone.constData());
            for (int i = 0; i < 2; ++i)
                QVERIFY2(read[i] == instants[i], qPrintable(stamps[i] + " read at " + utcText(read[i]) +
                                                            ", not " + utcText(instants[i])));
            ++zones;
        }
        QVERIFY(zones > 300);
    }
};

CORVANE_TEST_MAIN(TestZoneOffsets)
#include "tst_zoneoffsets.moc"
