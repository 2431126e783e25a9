// Rows stamped with a zone of their own are summed into the days of that
// zone and drawn as steps that change at its midnights, whatever the system's
// zone, also where the stamp's offset is the system zone's winter offset. A
// local logger's rows, stamped with the system zone's own abbreviations, are
// summed into the system's local days.
#include "DailyTotals.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesByPath.h"
#include "StampColumn.h"
#include "TestMain.h"
#include "ZoneClock.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <cmath>

namespace
{
// A record as loaded: its rows and the clock its reader gave it.
struct Loaded {
    TimeLineClock clock;
    QVector<QDateTime> times;
    QVector<double> seconds;
    QString warnings;
};

QString shownWarnings(const ScriptedPrompts& prompts)
{
    QString shown;
    for (const ScriptedPrompts::Record& record : prompts.records())
        shown += record.text + record.details;
    return shown;
}

// Hourly rows, each day's "yyyy-MM-dd ABBR" from its midnight to the next,
// every row stamped with that abbreviation.
QStringList hourlyStamps(const QStringList& days)
{
    QStringList stamps;
    for (const QString& day : days) {
        const QDate date(day.mid(0, 4).toInt(), day.mid(5, 2).toInt(), day.mid(8, 2).toInt());
        for (int hour = 0; hour <= 24; ++hour)
            stamps << QString("%1 %2:00:00 %3")
                          .arg(date.addDays(hour / 24).toString("yyyy-MM-dd"))
                          .arg(hour % 24, 2, 10, QLatin1Char('0'))
                          .arg(day.section(' ', 1));
    }
    return stamps;
}

// The stamps in another logger's text file, formats "yyyy-MM-dd" and
// `timeFormat`, loaded as the user loads it.
Loaded loadOtherLogger(const QTemporaryDir& dir, const QStringList& stamps,
                       const QString& timeFormat = "HH:mm:ss t")
{
    const QString path = dir.filePath("logger.txt");
    writeStampRows(path, stamps);
    ScriptedPrompts prompts;
    File file(path);
    readStampsFromFirstColumn(file, "yyyy-MM-dd", timeFormat);
    Loaded loaded;
    if (file.loadNonQelt()) {
        loaded.clock = file.clock;
        loaded.times = file.dateTimes;
        loaded.seconds = file.secondsTimeLine;
    }
    loaded.warnings = shownWarnings(prompts);
    return loaded;
}

// The same stamps in a generic file of other channels.
Loaded loadSensor(const QTemporaryDir& dir, const QStringList& stamps)
{
    const QString path = dir.filePath("sensor.csv");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(
        ("Logger export\ndate time;S1;\nyyyy-MM-dd HH:mm:ss t;S1 (u);\n" + stamps.join(";1;\n") + ";1;\n")
            .toLatin1());
    out.close();
    ScriptedPrompts prompts;
    Sensor sensor("S1", path, Sensor::CombinedDateTime);
    Loaded loaded;
    if (sensor.load()) {
        loaded.clock = sensor.clock();
        loaded.times = sensor.dateTimes();
        loaded.seconds = sensor.secondsTimeLine();
    }
    loaded.warnings = shownWarnings(prompts);
    return loaded;
}

// The record's days and their daily totals, a volume of 1 an hour: each as
// "date: start (UTC), total".
QStringList daysOf(const Loaded& loaded)
{
    QVector<double> intervals, volumes{0};
    for (int i = 1; i < loaded.seconds.size(); ++i) {
        intervals << loaded.seconds[i] - loaded.seconds[i - 1];
        // The months between the runs hold no measure of water.
        volumes << (intervals.last() > 86400 ? qQNaN() : intervals.last() / 3600);
    }
    QList<QDate> dates;
    QVector<double> daily, dailyPlus;
    DailyTotals::split(loaded.clock, loaded.times, intervals, volumes, volumes, &dates, &daily, &dailyPlus);
    QStringList days;
    for (int i = 0; i < dates.size(); ++i)
        days << QString("%1: %2, %3")
                    .arg(dates[i].toString(Qt::ISODate),
                         QDateTime::fromMSecsSinceEpoch(loaded.clock.dayStart(dates[i]), Qt::UTC)
                             .toString("yyyy-MM-dd HH:mm'Z'"),
                         std::isnan(daily[i]) ? QString("none") : QString::number(daily[i]));
    return days;
}
} // namespace

class TestStampedDays : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // A local logger stamps its rows with its zone's own abbreviations: a
    // record whose every stamp names the machine's zone at the offset its
    // clock has then has the machine's local days, in summer and in winter,
    // whichever season it starts in. A logger kept on standard time all year
    // ("CET" in July too) keeps the fixed offset of its stamps.
    void localLoggersDays_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QStringList>("stamped"); // days of hourly rows, "yyyy-MM-dd ABBR"
        QTest::addColumn<QStringList>("days"); // "date: start, daily total"; a run's last midnight has none
        QTest::newRow("Berlin, CET and CEST")
            << QByteArray("Europe/Berlin") << QStringList{"2021-01-15 CET", "2021-07-15 CEST"}
            << QStringList{"2021-01-15: 2021-01-14 23:00Z, 24", "2021-01-16: 2021-01-15 23:00Z, none",
                           "2021-07-15: 2021-07-14 22:00Z, 24"};
        QTest::newRow("Berlin, CEST first")
            << QByteArray("Europe/Berlin") << QStringList{"2021-07-15 CEST", "2022-01-15 CET"}
            << QStringList{"2021-07-15: 2021-07-14 22:00Z, 24", "2021-07-16: 2021-07-15 22:00Z, none",
                           "2022-01-15: 2022-01-14 23:00Z, 24"};
        QTest::newRow("Berlin, CET all year")
            << QByteArray("Europe/Berlin") << QStringList{"2021-01-15 CET", "2021-07-15 CET"}
            << QStringList{"2021-01-15: 2021-01-14 23:00Z, 24", "2021-01-16: 2021-01-15 23:00Z, none",
                           "2021-07-15: 2021-07-14 23:00Z, 24"};
        QTest::newRow("New York, EST and EDT")
            << QByteArray("America/New_York") << QStringList{"2021-01-15 EST", "2021-07-15 EDT"}
            << QStringList{"2021-01-15: 2021-01-15 05:00Z, 24", "2021-01-16: 2021-01-16 05:00Z, none",
                           "2021-07-15: 2021-07-15 04:00Z, 24"};
        // The rows next to a change: one more hour on either side of it, and
        // the stamp no longer names the clock's offset.
        QTest::newRow("Berlin, CET and CEST up to a change")
            << QByteArray("Europe/Berlin") << QStringList{"2021-03-27 CET", "2021-10-30 CEST"}
            << QStringList{"2021-03-27: 2021-03-26 23:00Z, 24", "2021-03-28: 2021-03-27 23:00Z, none",
                           "2021-10-30: 2021-10-29 22:00Z, 24"};
        // A logger may name its clock's offset instead of its abbreviation.
        QTest::newRow("Berlin, +01:00 and +02:00")
            << QByteArray("Europe/Berlin") << QStringList{"2021-01-15 +01:00", "2021-07-15 +02:00"}
            << QStringList{"2021-01-15: 2021-01-14 23:00Z, 24", "2021-01-16: 2021-01-15 23:00Z, none",
                           "2021-07-15: 2021-07-14 22:00Z, 24"};
        QTest::newRow("Berlin, +01:00 all year")
            << QByteArray("Europe/Berlin") << QStringList{"2021-01-15 +01:00", "2021-07-15 +01:00"}
            << QStringList{"2021-01-15: 2021-01-14 23:00Z, 24", "2021-01-16: 2021-01-15 23:00Z, none",
                           "2021-07-15: 2021-07-14 23:00Z, 24"};
        QTest::newRow("New York, -05:00 and -04:00")
            << QByteArray("America/New_York") << QStringList{"2021-01-15 -05:00", "2021-07-15 -04:00"}
            << QStringList{"2021-01-15: 2021-01-15 05:00Z, 24", "2021-01-16: 2021-01-16 05:00Z, none",
                           "2021-07-15: 2021-07-15 04:00Z, 24"};
        // Santiago's own abbreviations are its offsets, as the C library
        // writes them: summer in January.
        QTest::newRow("Santiago, -03 and -04")
            << QByteArray("America/Santiago") << QStringList{"2021-01-15 -03", "2021-07-15 -04"}
            << QStringList{"2021-01-15: 2021-01-15 03:00Z, 24", "2021-01-16: 2021-01-16 03:00Z, none",
                           "2021-07-15: 2021-07-15 04:00Z, 24"};
        // UTC names no machine's clock, not even a UTC machine's.
        QTest::newRow("London, UTC all year")
            << QByteArray("Europe/London") << QStringList{"2021-01-15 UTC", "2021-07-15 UTC"}
            << QStringList{"2021-01-15: 2021-01-15 00:00Z, 24", "2021-01-16: 2021-01-16 00:00Z, none",
                           "2021-07-15: 2021-07-15 00:00Z, 24"};
    }
    void localLoggersDays()
    {
        QFETCH(QByteArray, system);
        QFETCH(QStringList, stamped);
        QFETCH(QStringList, days);
        const LocalZone local(system);
        const QStringList stamps = hourlyStamps(stamped);
        const Loaded text = loadOtherLogger(m_dir, stamps);
        QVERIFY2(text.warnings.isEmpty(), qPrintable(text.warnings));
        QCOMPARE(text.times.size(), stamps.size());
        QCOMPARE(daysOf(text).join("; "), days.join("; "));
        const Loaded generic = loadSensor(m_dir, stamps);
        QVERIFY2(generic.warnings.isEmpty(), qPrintable(generic.warnings));
        QCOMPARE(generic.times.size(), stamps.size());
        QCOMPARE(daysOf(generic).join("; "), days.join("; "));
    }

    // A zone that goes by one abbreviation on both sides of a change back
    // (MSK in Moscow on 26 October 2014, KST in Pyongyang at the midnight of
    // 15 August 2015) stamps the repeated readings alike: they are placed as
    // a local logger's are, from the rows around them, a missed reading and
    // a file that starts in the second pass included, and the day of the
    // change holds its 25 (24.5) hours.
    void abbreviationKeptAcrossAChange_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QDateTime>("change"); // of the zone's offset, from `before` to `after` seconds
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("abbreviation"); // empty: a logger that writes no zone
        QTest::addColumn<QDateTime>("from");       // the first row's instant
        QTest::addColumn<int>("rows");             // every 10 minutes
        QTest::addColumn<QVector<int>>("missed");  // rows the logger did not write
        QTest::addColumn<QStringList>("days");
        const QDateTime moscow(QDate(2014, 10, 24), QTime(20, 0), Qt::UTC);
        const QDateTime moscowChange(QDate(2014, 10, 25), QTime(22, 0), Qt::UTC);
        const QStringList moscowDays{"2014-10-25: 2014-10-24 20:00Z, 24",
                                     "2014-10-26: 2014-10-25 20:00Z, 25"};
        const int moscowRows = 49 * 6 + 1;
        for (const QString& abbreviation : {QString("MSK"), QString()}) {
            const QByteArray stamp = abbreviation.isEmpty() ? "no zone" : "MSK";
            QTest::addRow("Moscow, %s", stamp.constData())
                << QByteArray("Europe/Moscow") << moscowChange << 4 * 3600 << 3 * 3600 << abbreviation
                << moscow << moscowRows << QVector<int>{} << moscowDays;
            // 01:30 of the first pass (21:30Z), then of the second (22:30Z).
            QTest::addRow("Moscow, %s, a first pass reading missed", stamp.constData())
                << QByteArray("Europe/Moscow") << moscowChange << 4 * 3600 << 3 * 3600 << abbreviation
                << moscow << moscowRows << QVector<int>{153} << moscowDays;
            QTest::addRow("Moscow, %s, a second pass reading missed", stamp.constData())
                << QByteArray("Europe/Moscow") << moscowChange << 4 * 3600 << 3 * 3600 << abbreviation
                << moscow << moscowRows << QVector<int>{159} << moscowDays;
        }
        // From 01:20 of the second pass.
        QTest::newRow("Moscow, MSK, starting in the second pass")
            << QByteArray("Europe/Moscow") << moscowChange << 4 * 3600 << 3 * 3600 << QString("MSK")
            << QDateTime(QDate(2014, 10, 25), QTime(22, 20), Qt::UTC) << 12 << QVector<int>{}
            << QStringList{"2014-10-26: 2014-10-25 20:00Z, 1.83333"};
        QTest::newRow("Pyongyang, KST at midnight")
            << QByteArray("Asia/Pyongyang") << QDateTime(QDate(2015, 8, 14), QTime(15, 0), Qt::UTC)
            << 9 * 3600 << 8 * 3600 + 1800 << QString("KST")
            << QDateTime(QDate(2015, 8, 13), QTime(15, 0), Qt::UTC) << 48 * 6 + 3 + 1 << QVector<int>{145}
            << QStringList{"2015-08-14: 2015-08-13 15:00Z, 24.5", "2015-08-15: 2015-08-14 15:30Z, 24"};
    }
    void abbreviationKeptAcrossAChange()
    {
        QFETCH(QByteArray, system);
        QFETCH(QDateTime, change);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, abbreviation);
        QFETCH(QDateTime, from);
        QFETCH(int, rows);
        QFETCH(QVector<int>, missed);
        QFETCH(QStringList, days);
        const LocalZone local(system);
        QStringList stamps, instants;
        for (int row = 0; row < rows; ++row) {
            if (missed.contains(row))
                continue;
            const QDateTime instant = from.addSecs(600LL * row);
            stamps << instant.addSecs(instant < change ? before : after).toString("yyyy-MM-dd HH:mm:ss") +
                          (abbreviation.isEmpty() ? QString() : ' ' + abbreviation);
            instants << instant.toString("yyyy-MM-dd HH:mm'Z'");
        }
        const Loaded loaded =
            loadOtherLogger(m_dir, stamps, abbreviation.isEmpty() ? "HH:mm:ss" : "HH:mm:ss t");
        QVERIFY2(loaded.warnings.isEmpty(), qPrintable(loaded.warnings));
        QVERIFY(loaded.clock.isLocal());
        QStringList read;
        for (const QDateTime& time : loaded.times)
            read << time.toUTC().toString("yyyy-MM-dd HH:mm'Z'");
        QCOMPARE(read, instants);
        QCOMPARE(daysOf(loaded).join("; "), days.join("; "));
    }

    // Stamps next to a change back: an abbreviation the zone went by on one
    // side of it tells the pass; the stamps it went by on both sides of it
    // are placed from the rows after them; a name every machine reads at its
    // standard offset keeps it, on a machine whose zone, set by a rule,
    // calls both its offsets by that name too.
    void stampsNextToAChangeBack_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        QTest::addColumn<QStringList>("days"); // none compared where empty
        // Moscow went from MSD to MSK at 03:00 of 31 October 2010: 02:30 MSK
        // is the second pass, with no row after the repeated hour too.
        QTest::newRow("Moscow 2010, from 02:30 MSK")
            << QByteArray("Europe/Moscow")
            << QStringList{"2010-10-31 02:30:00 MSK", "2010-10-31 02:40:00 MSK", "2010-10-31 03:00:00 MSK"}
            << QStringList{"2010-10-30 23:30Z", "2010-10-30 23:40Z", "2010-10-31 00:00Z"} << QStringList{};
        QTest::newRow("Moscow 2010, 02:30 to 02:50 MSK")
            << QByteArray("Europe/Moscow")
            << QStringList{"2010-10-31 02:30:00 MSK", "2010-10-31 02:40:00 MSK", "2010-10-31 02:50:00 MSK"}
            << QStringList{"2010-10-30 23:30Z", "2010-10-30 23:40Z", "2010-10-30 23:50Z"} << QStringList{};
        // MSK both sides of 02:00 of 26 October 2014: 01:50 is the second
        // pass, ten minutes before 02:00, which the clock shows once.
        QTest::newRow("Moscow 2014, 01:50 and 02:00 MSK")
            << QByteArray("Europe/Moscow") << QStringList{"2014-10-26 01:50:00 MSK", "2014-10-26 02:00:00 MSK"}
            << QStringList{"2014-10-25 22:50Z", "2014-10-25 23:00Z"}
            << QStringList{"2014-10-26: 2014-10-25 20:00Z, 0.166667"};
        // Summer time "EST" too, +11:00 until 03:00 of 4 April 2021.
        QTest::newRow("EST by a rule, 02:30 EST")
            << QByteArray("EST-10EST,M10.1.0,M4.1.0/3")
            << QStringList{"2021-04-04 02:30:00 EST", "2021-04-04 02:40:00 EST"}
            << QStringList{"2021-04-04 07:30Z", "2021-04-04 07:40Z"} << QStringList{};
    }
    void stampsNextToAChangeBack()
    {
        QFETCH(QByteArray, system);
        QFETCH(QStringList, stamps);
        QFETCH(QStringList, instants);
        QFETCH(QStringList, days);
        const LocalZone local(system);
        const Loaded loaded = loadOtherLogger(m_dir, stamps);
        QVERIFY2(loaded.warnings.isEmpty(), qPrintable(loaded.warnings));
        QStringList read;
        for (const QDateTime& time : loaded.times)
            read << time.toUTC().toString("yyyy-MM-dd HH:mm'Z'");
        QCOMPARE(read, instants);
        if (!days.isEmpty())
            QCOMPARE(daysOf(loaded).join("; "), days.join("; "));
    }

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
