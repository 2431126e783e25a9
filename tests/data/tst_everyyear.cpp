// A logger on local time in any year the program reads (1900 to 2200): every
// row lands on the instant at which the logger wrote it and shows the
// reading it wrote, as the C library's zone rules have it for that year.
#include "DateTimeFormatReader.h"
#include "File.h"
#include "LocalZone.h"
#include "LoggerDateRange.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeLineClock.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

namespace
{
const qint64 Second = 1000, Minute = 60 * Second, Hour = 60 * Minute, Day = 24 * Hour;

// The zone's own clock, as the C library keeps it: the reference.
tm clockAt(qint64 msecs)
{
    const time_t seconds = time_t(msecs >= 0 ? msecs / 1000 : -((999 - msecs) / 1000));
    tm local{};
    localtime_r(&seconds, &local);
    return local;
}

qint64 offsetAt(qint64 msecs)
{
    return qint64(clockAt(msecs).tm_gmtoff) * Second;
}

QDateTime readingAt(qint64 msecs)
{
    const tm c = clockAt(msecs);
    return QDateTime(QDate(c.tm_year + 1900, c.tm_mon + 1, c.tm_mday), QTime(c.tm_hour, c.tm_min, c.tm_sec),
                     Qt::UTC);
}

qint64 utc(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The first instant after `from` (whole seconds) at which the clock's offset is not `offset`,
// given that it is not at `to`.
qint64 changeBetween(qint64 from, qint64 to, qint64 offset)
{
    while (to - from > Second) {
        const qint64 middle = from + ((to - from) / 2 / Second) * Second;
        (offsetAt(middle) == offset ? from : to) = middle;
    }
    return to;
}

struct Change {
    qint64 at;
    qint64 before;
    qint64 after;
};

// The changes of the process's zone in a year, found every two days and
// pinned to the second.
QVector<Change> changesIn(int year)
{
    QVector<Change> changes;
    const qint64 end = utc(year + 1, 1, 1);
    qint64 at = utc(year, 1, 1);
    qint64 offset = offsetAt(at);
    for (qint64 next = at + 2 * Day; at < end; at = next, next += 2 * Day) {
        const qint64 nextOffset = offsetAt(next);
        if (nextOffset != offset) {
            const qint64 change = changeBetween(at, next, offset);
            changes.append({change, offset, offsetAt(change)});
            next = change;
        }
        offset = offsetAt(next);
    }
    return changes;
}
} // namespace

class TestEveryYear : public QObject
{
    Q_OBJECT

    // Rows every `step` on the UTC grid within `reach` of the change, read
    // through a date-time reader as a logger's file is, and then shown as
    // the axis labels show them, from the first row on: the first that
    // misses its instant or its reading, described.
    static QString misread(const Change& change, qint64 step, qint64 reach)
    {
        const qint64 from = change.at - reach - ((change.at - reach) % step + step) % step;
        DateTimeFormatReader reader(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QDateTime origin;
        for (qint64 instant = from; instant <= change.at + reach; instant += step) {
            const QDateTime reading = readingAt(instant);
            if (!LoggerDateRange::holds(reading.date()))
                return QString();
            qint64 msecs = 0;
            const QDateTime row = reader.clockReading(reading.date(), reading.time(), &msecs);
            if (!origin.isValid())
                origin = row;
            const QDateTime label = reader.lastClock().after(origin, instant - origin.toMSecsSinceEpoch());
            if (msecs != instant || row.toMSecsSinceEpoch() != instant || row.date() != reading.date() ||
                row.time() != reading.time() || label.date() != reading.date() ||
                label.time() != reading.time())
                return QStringLiteral("%1 (at %2) read at %3, held as %4, labelled %5")
                    .arg(reading.toString("yyyy-MM-dd HH:mm:ss"),
                         QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC).toString(Qt::ISODate),
                         QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODate),
                         row.toString(Qt::ISODate), label.toString(Qt::ISODate));
        }
        return QString();
    }

private slots:
    // Every zone of the system's database, in years spread over the whole
    // range (each zone its own), and the years past 2037 and before 1970
    // where the zones' rules were first seen misread.
    void everyZoneEveryYear()
    {
        const QList<int> always{1965, 2038, 2040, 2045, 2050, 2100, 2199};
        QSet<QString> seen; // a change made alike by several zones is tried once
        int zones = 0, changes = 0;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const LocalZone local(id);
            QList<int> years = always;
            for (int k = 0; k < 24; ++k)
                years << 1900 + int((qHash(id) + 13u * unsigned(k)) % 301u);
            bool changing = false;
            for (const int year : qAsConst(years)) {
                for (const Change& change : changesIn(year)) {
                    const QString key =
                        QStringLiteral("%1 %2 %3").arg(change.at).arg(change.before).arg(change.after);
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                    changing = true;
                    ++changes;
                    const qint64 size = qAbs(change.after - change.before);
                    for (const qint64 step : {60 * Minute, 30 * Minute, 10 * Minute}) {
                        const QString fault = misread(change, step, size + 2 * step);
                        if (!fault.isEmpty())
                            QFAIL(qPrintable(QStringLiteral("%1, %2 min steps: %3")
                                                 .arg(QString(id))
                                                 .arg(step / Minute)
                                                 .arg(fault)));
                    }
                }
            }
            zones += changing;
        }
        qInfo("%d zones, %d changes", zones, changes);
        QVERIFY(zones > 100);
    }

    // Hourly rows of a generic-layout file over a change outside 1970 to
    // 2037, loaded: each row at its own instant, an hour from the next,
    // showing the reading written.
    void loadedTimeLine_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("from"); // the first row's instant
        QTest::newRow("Paris, autumn 2050") << QByteArray("Europe/Paris") << utc(2050, 10, 29, 22);
        QTest::newRow("Paris, spring 2050") << QByteArray("Europe/Paris") << utc(2050, 3, 26, 22);
        QTest::newRow("New York, autumn 1965") << QByteArray("America/New_York") << utc(1965, 10, 31, 3);
        QTest::newRow("New York, spring 1965") << QByteArray("America/New_York") << utc(1965, 4, 25, 3);
        QTest::newRow("Berlin, spring 2041") << QByteArray("Europe/Berlin") << utc(2041, 3, 30, 22);
    }

    void loadedTimeLine()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, from);
        const LocalZone local(zone);
        const int rows = 8;
        QByteArray content = "date,time,HFD1,HFD1\ndd/mm/yyyy,hh:mm:ss,S C,A C\n";
        for (int i = 0; i < rows; ++i)
            content += readingAt(from + i * Hour).toString("dd/MM/yyyy,HH:mm:ss").toLatin1() + ",1,1\n";
        ScriptedPrompts prompts;
        StoreFixture f(0, "HFD1");
        QVERIFY(f.load("g.csv", content));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(f.data.dateTimesAll.size(), rows);
        for (int i = 0; i < rows; ++i) {
            const QDateTime row = f.data.dateTimesAll.at(i);
            const QDateTime reading = readingAt(from + i * Hour);
            QCOMPARE(row.toMSecsSinceEpoch(), from + i * Hour);
            QCOMPARE(row.toString("yyyy-MM-dd HH:mm"), reading.toString("yyyy-MM-dd HH:mm"));
        }
    }

    // Another logger's decimal hours from a start set on the local clock:
    // each row an hour after the one before, showing the clock's reading.
    void decimalHoursFromAStart()
    {
        const LocalZone local("Europe/Paris");
        RecordingProgress::install();
        QTemporaryDir dir;
        const QString path = dir.filePath("hours.txt");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Hours\tTemp\n0\t1\n1\t1\n2\t1\n3\t1\n4\t1\n");
        text.close();
        ScriptedPrompts prompts;
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        file.nonQeltSettings.timeFormat = NonQeltTimeFormat::DecimalTimes;
        file.nonQeltSettings.decimalTimeTimeUnit = TimeUnit::Hours;
        file.nonQeltSettings.decimalTimeDateTime = QDateTime(QDate(2050, 10, 30), QTime(0, 0));
        QVERIFY(file.loadNonQelt());
        RecordingProgress::uninstall();
        VERIFY_PROMPTS_DONE(prompts);
        const qint64 start = utc(2050, 10, 29, 22); // midnight, summer time
        QStringList shown;
        for (int i = 0; i < file.dateTimes.size(); ++i) {
            QCOMPARE(file.dateTimes[i].toMSecsSinceEpoch(), start + i * Hour);
            shown << file.dateTimes[i].toString("HH:mm");
        }
        QCOMPARE(shown, (QStringList{"00:00", "01:00", "02:00", "02:00", "03:00"}));
    }
};

CORVANE_TEST_MAIN(TestEveryYear)
#include "tst_everyyear.moc"
