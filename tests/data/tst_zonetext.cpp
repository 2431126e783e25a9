#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "StampColumn.h"
#include "TestMain.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// The zone a data file's stamp names ("t" in its format) is read wherever the
// format places it, from the system's time-zone database and nothing else: a
// name the database does not list refuses its line with a message naming
// it, and no file is opened from the text.
namespace
{
const qint64 Minute = 60000;

qint64 utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString("yyyy-MM-dd HH:mm:ssZ");
}

// What a loaded record holds, as the user meets it.
struct Loaded {
    bool ok = false;
    QStringList instants; // each row's instant, in UTC
    QStringList shown;    // each row's date-time as shown
    QList<QDate> days;    // the record's days (a sensor's)
    QString details;      // of the warnings shown while loading
};

QString warnings(const ScriptedPrompts& prompts)
{
    QString details;
    for (const ScriptedPrompts::Record& record : prompts.records())
        if (record.kind == Prompts::Kind::Warning)
            details += record.details;
    return details;
}

void addRows(const QVector<QDateTime>& dateTimes, Loaded* loaded)
{
    for (const QDateTime& t : dateTimes) {
        loaded->instants << utcText(t.toMSecsSinceEpoch());
        loaded->shown << t.toString("yyyy-MM-dd HH:mm:ss");
    }
}

// Another logger's text file, one stamp and value a row, loaded as the user
// loads it with these date and time formats.
Loaded loadOtherLogger(const QTemporaryDir& dir, const QStringList& stamps, const QString& dateFormat,
                       const QString& timeFormat)
{
    const QString path = dir.filePath("stamped.txt");
    writeStampRows(path, stamps);
    ScriptedPrompts prompts;
    File file(path);
    readStampsFromFirstColumn(file, dateFormat, timeFormat);
    Loaded loaded;
    loaded.ok = file.loadNonQelt();
    addRows(file.dateTimes, &loaded);
    loaded.details = warnings(prompts);
    return loaded;
}

// A generic file of another sensor's channels whose combined date-time
// column has this format.
Loaded loadSensor(const QTemporaryDir& dir, const QStringList& stamps, const QString& format)
{
    const QString path = dir.filePath("sensor.csv");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(("Logger export\ndate time;S1;\n" + format + ";S1 (u);\n" + stamps.join(";1;\n") + ";1;\n")
                  .toLatin1());
    out.close();
    ScriptedPrompts prompts;
    Sensor sensor("S1", path, Sensor::CombinedDateTime);
    Loaded loaded;
    loaded.ok = sensor.load();
    addRows(sensor.dateTimes(), &loaded);
    loaded.days = sensor.dates();
    loaded.details = warnings(prompts);
    return loaded;
}

// Standard input replaced by a pipe whose write end stays open, as a
// terminal holds it: whatever opens /dev/stdin waits for input. A thread
// watches the process's open files; when one more of them reads the pipe,
// it records that and closes the write end, so that the reader gets its end
// of file and the test goes on.
class HeldStandardInput
{
public:
    HeldStandardInput()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_saved = ::dup(0);
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        m_write = fds[1];
        struct stat info;
        ::fstat(0, &info);
        m_pipe = QStringLiteral("pipe:[%1]").arg(qulonglong(info.st_ino));
        m_thread = std::thread(&HeldStandardInput::watch, this);
    }
    ~HeldStandardInput()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        release();
        if (m_saved >= 0) {
            ::dup2(m_saved, 0);
            ::close(m_saved);
        }
    }
    bool held() const { return m_saved >= 0; }
    bool opened() const { return m_opened; }

private:
    void release()
    {
        const int fd = m_write.exchange(-1);
        if (fd >= 0)
            ::close(fd);
    }
    void watch()
    {
        while (!m_stop) {
            int ends = 0;
            if (DIR* fds = ::opendir("/proc/self/fd")) {
                while (const dirent* entry = ::readdir(fds)) {
                    char target[64] = {};
                    const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
                    if (::readlink(link.constData(), target, sizeof target - 1) > 0 && m_pipe == target)
                        ++ends;
                }
                ::closedir(fds);
            }
            // Standard input and the write end, while nothing else reads.
            if (ends > 2 - (m_write < 0 ? 1 : 0)) {
                m_opened = true;
                release();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int m_saved = -1;
    std::atomic<int> m_write{-1};
    QString m_pipe;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};
} // namespace

class TestZoneText : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A zone text refused in another logger's text file and in a generic
    // file of other channels: the warning names the text, and the rows
    // around it load.
    enum Place { After, Touching, First, FirstTouching };
    void refusedWhereTheUserMeetsIt(const QString& zone, Place place = After)
    {
        const LocalZone system("UTC");
        // Abidjan kept local mean time in 1905: 12:00 was 12:16:08Z.
        const auto stamp = [place](const QString& reading, const QString& zone) {
            return place == First           ? zone + ' ' + reading
                   : place == FirstTouching ? zone + reading
                                            : reading + (place == After ? " " : "") + zone;
        };
        const QStringList stamps{stamp("1905-06-01 11:00:00", "Africa/Abidjan"),
                                 stamp("1905-06-01 12:00:00", zone),
                                 stamp("1905-06-01 13:00:00", "Africa/Abidjan")};
        const QStringList around{"1905-06-01 11:16:08Z", "1905-06-01 13:16:08Z"};
        // A zone before the date that touches it is named whole, and no more.
        const QString named = '"' + zone.left(80) + (place == FirstTouching ? "\"" : "");
        const QString format = place == First           ? "t yyyy-MM-dd HH:mm:ss"
                               : place == FirstTouching ? "tyyyy-MM-dd HH:mm:ss"
                               : place == After         ? "yyyy-MM-dd HH:mm:ss t"
                                                        : "yyyy-MM-dd HH:mm:sst";
        const Loaded text = loadOtherLogger(dir, stamps, format.section(' ', 0, place == First ? 1 : 0),
                                            format.section(' ', place == First ? 2 : 1));
        QVERIFY(text.ok);
        QCOMPARE(text.instants, around);
        QVERIFY2(text.details.startsWith("Line 3: " + named), qPrintable(text.details.left(200)));
        const Loaded generic = loadSensor(dir, stamps, format);
        QVERIFY(generic.ok);
        QCOMPARE(generic.instants, around);
        QVERIFY2(generic.details.startsWith("Line 5: " + named), qPrintable(generic.details.left(200)));
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Where the format places the zone, and how the stamp writes it, the row
    // is at the instant the database or the offset gives, and shows its
    // stamp's reading, on a machine in another zone.
    void zoneAnywhereInTheFormat_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("shown");
        // New York kept summer time in 1950: 12:00 is 16:00Z.
        const QString ny = "1950-06-01 16:00:00Z";
        QTest::newRow("name last") << "yyyy-MM-dd"
                                   << "HH:mm:ss t"
                                   << "1950-06-01 12:00:00 America/New_York" << ny << "1950-06-01 12:00:00";
        QTest::newRow("name first") << "t yyyy-MM-dd"
                                    << "HH:mm:ss"
                                    << "America/New_York 1950-06-01 12:00:00" << ny << "1950-06-01 12:00:00";
        QTest::newRow("name between date and time")
            << "yyyy-MM-dd t"
            << "HH:mm:ss"
            << "1950-06-01 America/New_York 12:00:00" << ny << "1950-06-01 12:00:00";
        QTest::newRow("link first") << "t yyyy-MM-dd"
                                    << "HH:mm:ss"
                                    << "US/Eastern 1950-06-01 12:00:00" << ny << "1950-06-01 12:00:00";
        // Casey went from +11 to +08 on 5 March 2010 without summer time.
        QTest::newRow("name first across a change of standard offset")
            << "t yyyy-MM-dd"
            << "HH:mm:ss"
            << "Antarctica/Casey 2010-03-05 03:00:00"
            << "2010-03-04 19:00:00Z"
            << "2010-03-05 03:00:00";
        const QString seven = "2021-06-01 07:00:00Z";
        const QString eight = "2021-06-01 08:00:00";
        for (const char* offset : {"+01:00", "+1:00", "+0100", "+01", "UTC+01:00", "UTC+0100", "UTC+1"}) {
            QTest::addRow("offset %s last", offset) << "yyyy-MM-dd"
                                                    << "HH:mm:ss t" << eight + " " + offset << seven << eight;
            QTest::addRow("offset %s first", offset)
                << "t yyyy-MM-dd"
                << "HH:mm:ss" << offset + (" " + eight) << seven << eight;
        }
        QTest::newRow("offset touching the time") << "yyyy-MM-dd"
                                                  << "HH:mm:sst" << eight + "-05:30"
                                                  << "2021-06-01 13:30:00Z" << eight;
        QTest::newRow("UTC first") << "t yyyy-MM-dd"
                                   << "HH:mm:ss"
                                   << "UTC " + eight << "2021-06-01 08:00:00Z" << eight;
        QTest::newRow("Z last") << "yyyy-MM-dd"
                                << "HH:mm:ss t" << eight + " Z"
                                << "2021-06-01 08:00:00Z" << eight;
    }

    void zoneAnywhereInTheFormat()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, stamp);
        const LocalZone system("America/Los_Angeles");
        const Loaded loaded = loadOtherLogger(dir, {stamp}, dateFormat, timeFormat);
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.details, QString());
        QFETCH(QString, instant);
        QFETCH(QString, shown);
        QCOMPARE(loaded.instants, QStringList{instant});
        QCOMPARE(loaded.shown, QStringList{shown});
    }

    // A Casey logger every 10 minutes across the change of its standard
    // offset: with the zone before the date, every row where the zone after
    // the time places it, at the instants the C library gives.
    void zoneBeforeTheDateGivesTheSameRows()
    {
        QVector<qint64> instants;
        QStringList last, first;
        {
            const LocalZone casey("Antarctica/Casey");
            for (int i = 0; i < 400; ++i) {
                // 17:00 on 4 March 2010 at +11 is 06:00Z.
                const qint64 t = utc(2010, 3, 4, 6) + i * 10 * Minute;
                const time_t seconds = time_t(t / 1000);
                tm local;
                localtime_r(&seconds, &local);
                const QString reading =
                    QDateTime::fromMSecsSinceEpoch(t + qint64(local.tm_gmtoff) * 1000, Qt::UTC)
                        .toString("yyyy-MM-dd HH:mm:ss");
                instants << t;
                last << reading + " Antarctica/Casey";
                first << "Antarctica/Casey " + reading;
            }
        }
        QStringList expected;
        for (qint64 t : qAsConst(instants))
            expected << utcText(t);
        const LocalZone system("Europe/Berlin");
        const Loaded zoneLast = loadOtherLogger(dir, last, "yyyy-MM-dd", "HH:mm:ss t");
        const Loaded zoneFirst = loadOtherLogger(dir, first, "t yyyy-MM-dd", "HH:mm:ss");
        QVERIFY(zoneLast.ok);
        QVERIFY(zoneFirst.ok);
        QCOMPARE(zoneLast.details, QString());
        QCOMPARE(zoneFirst.details, QString());
        QCOMPARE(zoneFirst.instants.size(), 400);
        QCOMPARE(zoneFirst.instants, expected);
        QCOMPARE(zoneLast.instants, expected);
        QCOMPARE(zoneFirst.shown, zoneLast.shown);
    }

    // A zone text the database does not list refuses its line, in another
    // logger's text file and in a generic file of other channels: the
    // warning names the text, and the rows around it load.
    void unlistedZoneRefused_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("path to the password file") << "../../../etc/passwd";
        QTest::newRow("unknown name") << "Mars/Olympus_Mons";
        QTest::newRow("lower case") << "europe/berlin";
        // Files of the database's folder outside its list: the toolkit
        // would read them with offsets of its own.
        QTest::newRow("posix copy") << "posix/Africa/Abidjan";
        QTest::newRow("right copy") << "right/Africa/Abidjan";
        QTest::newRow("dot folder") << "./Africa/Abidjan";
        QTest::newRow("folder and back") << "Africa/../Africa/Abidjan";
        QTest::newRow("Factory") << "Factory";
        QTest::newRow("POSIX rule") << "ABC-3";
        QTest::newRow("offset past 14 hours") << "+15:00";
        // Not a zone of the database, though its folder holds a link of
        // that name to the machine's own zone file.
        QTest::newRow("localtime") << "localtime";
        // Characters no zone's name or offset is written with.
        QTest::newRow("accented letter") << "Europe/Berlín";
        QTest::newRow("blank inside") << "UTC +01:00";
        QTest::newRow("ampersands") << "Europe/Berlin&&rm";
    }

    void unlistedZoneRefused()
    {
        QFETCH(QString, zone);
        refusedWhereTheUserMeetsIt(zone);
    }

    // A path that leads out of the database's folder to a file is not
    // opened: a pipe placed there sees no reader.
    void noFileOpenedFromAZoneText()
    {
        // The toolkit takes a path only of short parts.
        QTemporaryDir folder(QDir::tempPath() + "/zt-XXXXXX");
        QVERIFY(folder.isValid());
        const WatchedPipe pipe(folder.filePath("zone"));
        QVERIFY(pipe.made());
        const QString path = "../../.." + QDir::cleanPath(folder.filePath("zone"));
        const LocalZone system("UTC");
        const Loaded loaded = loadOtherLogger(dir, {"2021-06-01 07:00:00 UTC", "2021-06-01 08:00:00 " + path},
                                              "yyyy-MM-dd", "HH:mm:ss t");
        QVERIFY(!pipe.opened());
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.instants, QStringList{"2021-06-01 07:00:00Z"});
        QVERIFY2(loaded.details.startsWith("Line 3: \"" + path + '"'), qPrintable(loaded.details));
    }

    // Stray text after a row's reading, naming a pipe where "../../.." from
    // the zone database's folder reaches it, is no zone for any parser: the
    // row is refused with a message, the rows around it load, and the pipe
    // is never opened (the toolkit's zone section would wait on it for ever).
    void strayTextOpensNothing_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("zone");
        QTest::newRow("other logger, no zone") << "text"
                                               << "HH:mm:ss"
                                               << "";
        QTest::newRow("other logger, after its zone") << "text"
                                                      << "HH:mm:ss t"
                                                      << " UTC";
        QTest::newRow("generic, no zone") << "generic"
                                          << "HH:mm:ss"
                                          << "";
        QTest::newRow("generic, after its zone") << "generic"
                                                 << "HH:mm:ss t"
                                                 << " UTC";
    }

    void strayTextOpensNothing()
    {
        QFETCH(QString, layout);
        QFETCH(QString, format);
        QFETCH(QString, zone);
        QTemporaryDir folder(QDir::tempPath() + "/zt-XXXXXX");
        QVERIFY(folder.isValid());
        const WatchedPipe pipe(folder.filePath("z"));
        QVERIFY(pipe.made());
        const QString path = "../../.." + QDir::cleanPath(folder.filePath("z"));
        const LocalZone system("Europe/Berlin");
        const QStringList stamps{"2021-06-01 07:00:00" + zone, "2021-06-01 08:00:00" + zone + ' ' + path,
                                 "2021-06-01 09:00:00" + zone};
        const Loaded loaded = layout == "text" ? loadOtherLogger(dir, stamps, "yyyy-MM-dd", format)
                                               : loadSensor(dir, stamps, "yyyy-MM-dd " + format);
        QVERIFY(!pipe.opened());
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.instants.size(), 2);
        QCOMPARE(loaded.instants.last(), zone.isEmpty() ? "2021-06-01 07:00:00Z" : "2021-06-01 09:00:00Z");
        QVERIFY2(loaded.details.startsWith(layout == "text" ? "Line 3: " : "Line 5"),
                 qPrintable(loaded.details));
    }

    // Every format of the toolkit's language is read by the program itself:
    // a reading in the hour the machine's clock skips, which a logger kept
    // on standard time writes, is read as under UTC (at the offset before
    // the change), whatever the format holds.
    void skippedHourInEveryFormat_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        QTest::newRow("day names") << "ddd dd MMM yyyy"
                                   << "HH:mm"
                                   << QStringList{"Sun 29 Mar 2020 01:30", "Sun 29 Mar 2020 02:30",
                                                  "Sun 29 Mar 2020 03:30"}
                                   << QStringList{"2020-03-29 00:30:00Z", "2020-03-29 01:30:00Z",
                                                  "2020-03-29 01:30:00Z"};
        QTest::newRow("fraction of a second")
            << "dd.MM.yyyy"
            << "HH:mm:ss.z"
            << QStringList{"29.03.2020 01:30:00.5", "29.03.2020 02:30:00.5", "29.03.2020 03:30:00.5"}
            << QStringList{"2020-03-29 00:30:00Z", "2020-03-29 01:30:00Z", "2020-03-29 01:30:00Z"};
        QTest::newRow("month name in lower case")
            << "d MMM yyyy"
            << "HH:mm" << QStringList{"28 mar 2021 01:30", "28 mar 2021 02:30", "28 mar 2021 03:30"}
            << QStringList{"2021-03-28 00:30:00Z", "2021-03-28 01:30:00Z", "2021-03-28 01:30:00Z"};
    }

    void skippedHourInEveryFormat()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QStringList, stamps);
        QFETCH(QStringList, instants);
        const LocalZone system("Europe/Berlin");
        const Loaded loaded = loadOtherLogger(dir, stamps, dateFormat, timeFormat);
        QVERIFY2(loaded.ok, qPrintable(loaded.details));
        QVERIFY2(loaded.details.isEmpty(), qPrintable(loaded.details));
        QCOMPARE(loaded.instants, instants);
    }

    // Standard input held open, as a terminal holds it, is never read: the
    // stamp naming it is refused and the load does not wait.
    void standardInputNotRead()
    {
        const HeldStandardInput input;
        QVERIFY(input.held());
        const LocalZone system("UTC");
        const Loaded loaded =
            loadOtherLogger(dir, {"2021-06-01 07:00:00 UTC", "2021-06-01 08:00:00 ../../../dev/stdin"},
                            "yyyy-MM-dd", "HH:mm:ss t");
        QVERIFY(!input.opened());
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.instants, QStringList{"2021-06-01 07:00:00Z"});
        QVERIFY2(loaded.details.startsWith("Line 3: \"../../../dev/stdin\""), qPrintable(loaded.details));
    }

    // A generic file stamped with a zone is on that zone's clock, not the
    // machine's: its rows show the stamps and its days are the zone's.
    // Where the stamps change zone, the days are those of the first row's.
    void sensorOnItsStampsClock_data()
    {
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("one zone") << QStringList{"2021-06-01 23:30:00 Asia/Tokyo",
                                                 "2021-06-02 00:30:00 Asia/Tokyo"}
                                  << QStringList{"2021-06-01 14:30:00Z", "2021-06-01 15:30:00Z"}
                                  << QStringList{"2021-06-01", "2021-06-02"};
        // 16:30 in London is 00:30 on 2 June in Tokyo.
        QTest::newRow("Tokyo, then London")
            << QStringList{"2021-06-01 23:30:00 Asia/Tokyo", "2021-06-01 16:30:00 Europe/London"}
            << QStringList{"2021-06-01 14:30:00Z", "2021-06-01 15:30:00Z"}
            << QStringList{"2021-06-01", "2021-06-02"};
        QTest::newRow("London, then Tokyo")
            << QStringList{"2021-06-01 15:30:00 Europe/London", "2021-06-02 00:30:00 Asia/Tokyo"}
            << QStringList{"2021-06-01 14:30:00Z", "2021-06-01 15:30:00Z"} << QStringList{"2021-06-01"};
    }

    void sensorOnItsStampsClock()
    {
        QFETCH(QStringList, stamps);
        const LocalZone system("Europe/Berlin");
        const Loaded loaded = loadSensor(dir, stamps, "yyyy-MM-dd HH:mm:ss t");
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.details, QString());
        QTEST(loaded.instants, "instants");
        // The first row shows its stamp's reading.
        QCOMPARE(loaded.shown.value(0), stamps.first().left(19));
        QStringList days;
        for (const QDate& day : loaded.days)
            days << day.toString("yyyy-MM-dd");
        QTEST(days, "days");
    }

    // A zone's abbreviation names the offset that zone gave it in its use
    // nearest to the reading, whatever the season, on the machine whose zone
    // has used it since 1970; GMT, WET, CET, MET, EET, EST, MST and HST are
    // their standard offsets on every machine; an abbreviation of another
    // zone, or one the machine's zone last used before 1970, refuses its
    // line.
    // Each row at the instant `date -u -d '<stamp>'` gives, on the day its
    // stamp shows; an empty instant is a row refused with a message naming
    // its zone text.
    void abbreviationNamesItsOffset_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        const auto add = [](const char* name, const QList<QByteArray>& machines, const QStringList& stamps,
                            const QStringList& own, const QStringList& elsewhere) {
            for (const QByteArray& machine : machines)
                QTest::addRow("%s under %s", name, machine.constData())
                    << machine << stamps << (machine == machines.first() ? own : elsewhere);
        };
        add("GMT in summer", {"Europe/London", "UTC", "Asia/Tokyo"}, {"2024-07-01 12:00:00 GMT"},
            {"2024-07-01 12:00:00Z"}, {"2024-07-01 12:00:00Z"});
        add("BST in winter", {"Europe/London", "UTC", "Asia/Tokyo"}, {"2024-01-15 12:00:00 BST"},
            {"2024-01-15 11:00:00Z"}, {""});
        add("EST in summer", {"America/New_York", "UTC", "Asia/Tokyo"}, {"2024-07-01 12:00:00 EST"},
            {"2024-07-01 17:00:00Z"}, {"2024-07-01 17:00:00Z"});
        add("EDT in winter", {"America/New_York", "UTC", "Asia/Tokyo"}, {"2024-01-15 12:00:00 EDT"},
            {"2024-01-15 16:00:00Z"}, {""});
        add("CEST in winter", {"Europe/Berlin", "UTC", "Asia/Tokyo"}, {"2024-01-15 12:00:00 CEST"},
            {"2024-01-15 10:00:00Z"}, {""});
        add("CET in summer, across midnight", {"Europe/Berlin", "UTC", "Asia/Tokyo"},
            {"2024-07-01 23:30:00 CET", "2024-07-02 00:30:00 CET"},
            {"2024-07-01 22:30:00Z", "2024-07-01 23:30:00Z"},
            {"2024-07-01 22:30:00Z", "2024-07-01 23:30:00Z"});
        // Berlin's repeated hour, the rows of its first pass after 02:00
        // missing: the stamp picks the pass.
        add("Berlin's repeated hour", {"Europe/Berlin", "UTC", "Asia/Tokyo"},
            {"2024-10-27 02:00:00 CEST", "2024-10-27 02:30:00 CET"},
            {"2024-10-27 00:00:00Z", "2024-10-27 01:30:00Z"}, {"", "2024-10-27 01:30:00Z"});
        add("JST", {"Asia/Tokyo", "Europe/Berlin"}, {"2024-07-01 12:00:00 JST"}, {"2024-07-01 03:00:00Z"},
            {""});
        // Moscow's MSK was +04:00 from March 2011 to October 2014 (python's
        // zoneinfo); its first and its latest use since 1970 are +03:00.
        add("MSK in 2012", {"Europe/Moscow", "UTC"}, {"2012-07-01 12:00:00 MSK"}, {"2012-07-01 08:00:00Z"},
            {""});
        add("MSK in 2020", {"Europe/Moscow", "UTC"}, {"2020-07-01 12:00:00 MSK"}, {"2020-07-01 09:00:00Z"},
            {""});
        // The evening before Moscow went back from +04:00 to +03:00 for good
        // (02:00 local on 26 October 2014).
        add("MSK the day before its change of 2014", {"Europe/Moscow", "UTC"}, {"2014-10-25 20:00:00 MSK"},
            {"2014-10-25 16:00:00Z"}, {""});
        // Dublin goes by IST (+01:00) in summer and GMT in winter; its IST
        // of 1916 was +00:34:39. IST names +01:00 in winter too.
        add("IST in summer", {"Europe/Dublin", "UTC"}, {"2024-07-15 12:00:00 IST"}, {"2024-07-15 11:00:00Z"},
            {""});
        add("IST in winter", {"Europe/Dublin", "UTC"}, {"2024-01-15 12:00:00 IST"}, {"2024-01-15 11:00:00Z"},
            {""});
        add("SAST", {"Africa/Johannesburg", "UTC"}, {"2021-07-15 12:00:00 SAST"}, {"2021-07-15 10:00:00Z"},
            {""});
        // Abbreviations these zones last went by before 1970.
        add("WET", {"Europe/Luxembourg", "UTC"}, {"2021-07-15 12:00:00 WET"}, {"2021-07-15 12:00:00Z"},
            {"2021-07-15 12:00:00Z"});
        add("HDT", {"Pacific/Honolulu", "UTC"}, {"2021-07-15 12:00:00 HDT"}, {""}, {""});
        add("BST of 1918", {"Atlantic/Bermuda", "UTC"}, {"2021-07-15 12:00:00 BST"}, {""}, {""});
        add("BST of 1931", {"America/La_Paz", "UTC"}, {"2021-07-15 12:00:00 BST"}, {""}, {""});
        add("SAST before 1903", {"Africa/Gaborone", "UTC"}, {"2021-07-15 12:00:00 SAST"}, {""}, {""});
        // A machine whose TZ is a rule goes by the rule's own names.
        add("a TZ rule's names", {"CET-1CEST,M3.5.0,M10.5.0/3", "UTC"},
            {"2024-01-15 12:00:00 CEST", "2024-10-27 02:30:00 CEST", "2024-10-27 02:30:00 CET"},
            {"2024-01-15 10:00:00Z", "2024-10-27 00:30:00Z", "2024-10-27 01:30:00Z"},
            {"", "", "2024-10-27 01:30:00Z"});
        add("a southern TZ rule's names", {"NZST-12NZDT,M9.5.0,M4.1.0/3", "UTC"},
            {"2024-07-15 12:00:00 NZST", "2024-07-15 12:00:00 NZDT"},
            {"2024-07-15 00:00:00Z", "2024-07-14 23:00:00Z"}, {"", ""});
        // The names of old zones that are abbreviations too, in summer and
        // in 1900 (before the zones their names stand for kept one offset),
        // as `date -u -d` reads them on every machine.
        const struct {
            const char* name;
            int hoursAhead;
        } standard[] = {{"GMT", 0}, {"WET", 0},  {"CET", 1},  {"MET", 1},
                        {"EET", 2}, {"EST", -5}, {"MST", -7}, {"HST", -10}};
        for (const char* machine : {"Europe/Moscow", "UTC", "Asia/Tokyo"})
            for (const auto& zone : standard)
                for (const int year : {1900, 2021})
                    QTest::addRow("%s in summer %d under %s", zone.name, year, machine)
                        << QByteArray(machine)
                        << QStringList{QStringLiteral("%1-07-15 12:00:00 %2").arg(year).arg(zone.name)}
                        << QStringList{utcText(utc(year, 7, 15, 12) - zone.hoursAhead * 60 * Minute)};
    }

    void abbreviationNamesItsOffset()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QStringList, stamps);
        QFETCH(QStringList, instants);
        const LocalZone system(machine);
        QStringList read, shown, refusedText, refusedGeneric;
        QList<QDate> days;
        for (int i = 0; i < stamps.size(); ++i) {
            const int blank = stamps[i].lastIndexOf(' ');
            if (instants[i].isEmpty()) {
                refusedText << QString("Line %1: \"%2\"").arg(i + 2).arg(stamps[i].mid(blank + 1));
                refusedGeneric << QString("Line %1: \"%2\"").arg(i + 4).arg(stamps[i].mid(blank + 1));
                continue;
            }
            read << instants[i];
            shown << stamps[i].left(blank);
            const QDate day = QDate::fromString(stamps[i].left(10), "yyyy-MM-dd");
            if (!days.contains(day))
                days << day;
        }
        const Loaded text = loadOtherLogger(dir, stamps, "yyyy-MM-dd", "HH:mm:ss t");
        // A file that reads no row says so, and the user's Add keeps it not.
        QCOMPARE(text.ok, !read.isEmpty());
        QCOMPARE(text.instants, read);
        QCOMPARE(text.shown, shown);
        const Loaded generic = loadSensor(dir, stamps, "yyyy-MM-dd HH:mm:ss t");
        QVERIFY(generic.ok);
        QCOMPARE(generic.instants, read);
        QCOMPARE(generic.shown, shown);
        QCOMPARE(generic.days, days);
        for (const QString& refused : qAsConst(refusedText))
            QVERIFY2(text.details.contains(refused), qPrintable(text.details));
        for (const QString& refused : qAsConst(refusedGeneric))
            QVERIFY2(generic.details.contains(refused), qPrintable(generic.details));
        if (refusedText.isEmpty()) {
            QCOMPARE(text.details, QString());
            QCOMPARE(generic.details, QString());
        }
    }

    // A machine whose TZ names the time-zone database's posix/ or right/
    // copy of a zone is read as the zone it copies: its abbreviations name
    // their offsets, and a local logger's repeated hour lies on its passes
    // (right/'s copy counts leap seconds, which no logger's clock does).
    void copiedMachineZone_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        for (const char* machine : {"posix/Europe/Berlin", "right/Europe/Berlin", ":right/Europe/Berlin"}) {
            QTest::addRow("CET and CEST under %s", machine)
                << QByteArray(machine) << "HH:mm:ss t"
                << QStringList{"2024-07-01 12:00:00 CEST", "2024-10-27 02:30:00 CEST",
                               "2024-10-27 02:30:00 CET"}
                << QStringList{"2024-07-01 10:00:00Z", "2024-10-27 00:30:00Z", "2024-10-27 01:30:00Z"};
            QTest::addRow("the repeated hour on the local clock under %s", machine)
                << QByteArray(machine) << "HH:mm:ss"
                << QStringList{"2024-10-27 01:30:00", "2024-10-27 02:00:00", "2024-10-27 02:30:00",
                               "2024-10-27 02:00:00", "2024-10-27 02:30:00", "2024-10-27 03:00:00"}
                << QStringList{"2024-10-26 23:30:00Z", "2024-10-27 00:00:00Z", "2024-10-27 00:30:00Z",
                               "2024-10-27 01:00:00Z", "2024-10-27 01:30:00Z", "2024-10-27 02:00:00Z"};
        }
    }
    void copiedMachineZone()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QString, timeFormat);
        QFETCH(QStringList, stamps);
        QFETCH(QStringList, instants);
        const LocalZone system(machine);
        QStringList shown;
        for (const QString& stamp : stamps)
            shown << stamp.left(19);
        const Loaded text = loadOtherLogger(dir, stamps, "yyyy-MM-dd", timeFormat);
        QVERIFY(text.ok);
        QCOMPARE(text.details, QString());
        QCOMPARE(text.instants, instants);
        QCOMPARE(text.shown, shown);
        const Loaded generic = loadSensor(dir, stamps, "yyyy-MM-dd " + timeFormat);
        QVERIFY(generic.ok);
        QCOMPARE(generic.details, QString());
        QCOMPARE(generic.instants, instants);
        QCOMPARE(generic.shown, shown);
    }

    // A stamp's abbreviation that a machine set to such a copy does not go
    // by is refused naming the machine's zone as the zone it copies: so too
    // where TZ is set so while the program runs, after it started.
    void copiedMachineZoneNamedAsTheZoneItCopies_data()
    {
        QTest::addColumn<QByteArray>("machine");
        for (const char* machine : {"posix/Europe/Berlin", "right/Europe/Berlin", ":right/Europe/Berlin"})
            QTest::newRow(machine) << QByteArray(machine);
    }
    void copiedMachineZoneNamedAsTheZoneItCopies()
    {
        QFETCH(QByteArray, machine);
        const LocalZone system(machine);
        qputenv("TZ", machine);
        tzset();
        const Loaded refused = loadSensor(dir, {"2020-07-01 12:00:00 MSK"}, "yyyy-MM-dd HH:mm:ss t");
        QVERIFY(refused.instants.isEmpty());
        QVERIFY2(refused.details.contains("this computer's time zone (Europe/Berlin) uses"),
                 qPrintable(refused.details));
    }

    // A zone text refused on one machine zone is read once the machine's
    // zone goes by it, in the same run of the program.
    void refusedTextReadOnAnotherMachineZone()
    {
        const QStringList stamps{"2020-07-01 12:00:00 MSK", "2020-07-01 13:00:00 MSK"};
        {
            const LocalZone system("UTC");
            const Loaded refused = loadSensor(dir, stamps, "yyyy-MM-dd HH:mm:ss t");
            QVERIFY(refused.instants.isEmpty());
            QVERIFY2(refused.details.contains("Line 4: \"MSK\""), qPrintable(refused.details));
        }
        const LocalZone system("Europe/Moscow");
        const Loaded read = loadSensor(dir, stamps, "yyyy-MM-dd HH:mm:ss t");
        QVERIFY(read.ok);
        QCOMPARE(read.details, QString());
        QCOMPARE(read.instants, (QStringList{"2020-07-01 09:00:00Z", "2020-07-01 10:00:00Z"}));
    }

    // Offsets are read up to 14 hours, in the spellings a stamp has always
    // had; what only looks like one refuses its line. The longest name the
    // database lists is read.
    void offsetSpellingsAtTheirEdges_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("instant");
        QTest::newRow("+14:00") << "+14:00"
                                << "2021-05-31 18:00:00Z";
        QTest::newRow("-14:00") << "-14:00"
                                << "2021-06-01 22:00:00Z";
        QTest::newRow("UTC+14") << "UTC+14"
                                << "2021-05-31 18:00:00Z";
        QTest::newRow("+1400") << "+1400"
                               << "2021-05-31 18:00:00Z";
        QTest::newRow("+05:59") << "+05:59"
                                << "2021-06-01 02:01:00Z";
        QTest::newRow("UTC+5") << "UTC+5"
                               << "2021-06-01 03:00:00Z";
        QTest::newRow("+14:01") << "+14:01" << QString();
        QTest::newRow("+14:30") << "+14:30" << QString();
        QTest::newRow("+15:00") << "+15:00" << QString();
        QTest::newRow("+15") << "+15" << QString();
        QTest::newRow("+5") << "+5" << QString();
        QTest::newRow("+05:75") << "+05:75" << QString();
        QTest::newRow("+05:60") << "+05:60" << QString();
        QTest::newRow("+0575") << "+0575" << QString();
        QTest::newRow("+05:5") << "+05:5" << QString();
        QTest::newRow("+005:00") << "+005:00" << QString();
        QTest::newRow("UTC+14:30") << "UTC+14:30" << QString();
        QTest::newRow("UTC+05:75") << "UTC+05:75" << QString();
        QTest::newRow("UTC+15") << "UTC+15" << QString();
        QTest::newRow("UTC+005") << "UTC+005" << QString();
        // Argentina kept -03:00 in 2021.
        QTest::newRow("the longest listed name") << "America/Argentina/ComodRivadavia"
                                                 << "2021-06-01 11:00:00Z";
        QTest::newRow("a character past the longest name")
            << "America/Argentina/ComodRivadaviaX" << QString();
    }

    void offsetSpellingsAtTheirEdges()
    {
        QFETCH(QString, zone);
        QFETCH(QString, instant);
        if (instant.isEmpty()) {
            refusedWhereTheUserMeetsIt(zone);
            // An offset may touch the time it follows.
            if (!zone.startsWith("America")) {
                refusedWhereTheUserMeetsIt(zone, Touching);
                refusedWhereTheUserMeetsIt(zone, FirstTouching);
            }
            refusedWhereTheUserMeetsIt(zone, First);
            return;
        }
        const LocalZone system("Europe/Berlin");
        // After the time, touching it, and before the date.
        const QStringList stamps[] = {
            {"2021-06-01 08:00:00 " + zone}, {"2021-06-01 08:00:00" + zone}, {zone + " 2021-06-01 08:00:00"}};
        const QString formats[] = {"yyyy-MM-dd HH:mm:ss t", "yyyy-MM-dd HH:mm:sst", "t yyyy-MM-dd HH:mm:ss"};
        for (int i = 0; i < 3; ++i) {
            const QString date = formats[i].section(' ', 0, i == 2 ? 1 : 0);
            const QString time = formats[i].section(' ', i == 2 ? 2 : 1);
            const Loaded text = loadOtherLogger(dir, stamps[i], date, time);
            QVERIFY(text.ok);
            QCOMPARE(text.details, QString());
            QCOMPARE(text.instants, QStringList{instant});
            const Loaded generic = loadSensor(dir, stamps[i], formats[i]);
            QVERIFY(generic.ok);
            QCOMPARE(generic.details, QString());
            QCOMPARE(generic.instants, QStringList{instant});
        }
    }

    // A run of name characters longer than any listed name is refused at
    // once, however long it is.
    void longRunRefused() { refusedWhereTheUserMeetsIt(QString(100000, QLatin1Char('A'))); }
};

CORVANE_TEST_MAIN(TestZoneText)
#include "tst_zonetext.moc"
