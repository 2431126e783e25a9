#include "BinFileWriter.h"
#include "File.h"
#include "LocalClock.h"
#include "LocalDateTimeRun.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "RepeatedReadings.h"
#include "ScriptedPrompts.h"
#include "StampColumn.h"
#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "ZoneChanges.h"

#include <QTimeZone>
#include <QtTest>

#include <algorithm>

namespace
{
const qint64 Minute = 60000;
const qint64 Day = 86400000;

QDateTime utc(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// A logger's rows: the instants it wrote them at, on a grid of its interval
// that misses some, and what its clock showed.
struct Logger {
    qint64 origin = 0; // an instant of the grid
    qint64 step = 0;
    QVector<qint64> instants;
    QVector<qint64> readings; // TimeLineClock::reading of each

    // Readings missed on the grid; a duplicate row fills none.
    int missed() const
    {
        if (instants.isEmpty())
            return 0;
        int rows = 1;
        for (int i = 1; i < instants.size(); ++i)
            rows += instants[i] != instants[i - 1];
        return int((instants.last() - instants.first()) / step) + 1 - rows;
    }
};

Logger logger(qint64 origin, qint64 step, const QVector<qint64>& instants)
{
    Logger l;
    l.origin = origin;
    l.step = step;
    l.instants = instants;
    for (qint64 t : instants)
        l.readings << t + LocalClock::offsetAt(t);
    return l;
}

// What a logger writes in each row: a number of its own per instant, so a
// row written twice holds the values of the row it repeats and no other
// row does.
QVector<int> valuesOf(const QVector<qint64>& instants)
{
    QVector<int> values;
    for (int i = 0; i < instants.size(); ++i)
        values << (i > 0 && instants[i] == instants[i - 1] ? values.last() : i + 1);
    return values;
}

// The logger's rows read as a reader reads them: each placed from the rows
// before it as it comes, then the rows the clock shows twice moved once all
// are read.
QVector<qint64> readRowByRow(const Logger& l)
{
    const QVector<qint64>& readings = l.readings;
    const QVector<int> values = valuesOf(l.instants);
    RepeatedReadings repeats;
    LocalDateTimeRun::Day day;
    QVector<qint64> instants;
    for (int i = 0; i < readings.size(); ++i) {
        const QDateTime reading = QDateTime::fromMSecsSinceEpoch(readings[i], Qt::UTC);
        if (day.date != reading.date())
            day = LocalDateTimeRun::day(reading.date());
        qint64 msecs = 0;
        bool twice = false;
        LocalDateTimeRun::onDay(day, reading.time(), &msecs,
                                i == 0 ? TimeLineClock::NoInstant : instants.last(),
                                i == 0 || day.plain ? 0 : repeats.recentStep(), &twice);
        repeats.add(i, readings[i], msecs, twice);
        instants << msecs;
    }
    const auto sameValues = [&values](int i) { return values[i] == values[i - 1]; };
    for (const RepeatedReadings::Move& move : repeats.moves(sameValues))
        instants[move.index] = move.instant;
    return instants;
}

// The rows in the generic text layout, two HFD columns.
QByteArray genericFile(const QVector<qint64>& readings, const QVector<int>& values)
{
    QByteArray text = "date,time,HFD1,HFD1\ndd/mm/yyyy,t,S C,A C\n";
    for (int i = 0; i < readings.size(); ++i)
        text +=
            QDateTime::fromMSecsSinceEpoch(readings[i], Qt::UTC).toString("dd/MM/yyyy,HH:mm:ss").toLatin1() +
            "," + QByteArray::number(values[i]) + ",1\n";
    return text;
}

// The rows in the HFD logger's own layout, one position.
QByteArray hfdFile(const QVector<qint64>& readings, const QVector<int>& values)
{
    QByteArray text = "Serial #,HFD8-100\nDate,Time,Sym1,Asym1\n";
    for (int i = 0; i < readings.size(); ++i)
        text +=
            QDateTime::fromMSecsSinceEpoch(readings[i], Qt::UTC).toString("d/M/yyyy,HH:mm:ss").toLatin1() +
            "," + QByteArray::number(values[i]) + ",1\n";
    return text;
}

enum class Layout { Generic, Hfd };

// What a text layout loads from the rows, without a message: the instants of
// the time line, its days and its seconds from the first row.
struct Loaded {
    QVector<qint64> instants;
    QList<QDate> days;
    QVector<double> seconds;
};

Loaded loadText(const QVector<qint64>& readings, const QVector<int>& values, Layout layout = Layout::Generic)
{
    ScriptedPrompts prompts;
    StoreFixture f(0, "HFD1");
    Loaded loaded;
    const bool generic = layout == Layout::Generic;
    if (!f.load(generic ? "logger.csv" : "hfd.csv",
                generic ? genericFile(readings, values) : hfdFile(readings, values)) ||
        !prompts.unexpected().isEmpty())
        return loaded;
    for (const QDateTime& t : qAsConst(f.data.dateTimesAll))
        loaded.instants << t.toMSecsSinceEpoch();
    loaded.days = f.data.datesAll;
    loaded.seconds = f.data.secondsTimeLineAll;
    return loaded;
}

QVector<qint64> loadedTimeLine(const Logger& l)
{
    return loadText(l.readings, valuesOf(l.instants)).instants;
}

// Whether `read` is a time line of the logger's rows: on its grid, in order,
// showing each row's reading, missing no more readings than the true one
// (where two time lines give the very same rows, either is the logger's).
bool isTrueTimeLine(const Logger& l, const QVector<qint64>& read)
{
    if (read == l.instants)
        return true;
    if (read.size() != l.instants.size())
        return false;
    for (int i = 0; i < read.size(); ++i) {
        if (((read[i] - l.origin) % l.step + l.step) % l.step != 0 ||
            read[i] + LocalClock::offsetAt(read[i]) != l.readings[i])
            return false;
        // A row written twice shares its instant with the row before. So may
        // one written once that shows the reading of the row before, where
        // that implies no more missed readings: a tie keeps it a duplicate.
        if (i > 0 &&
            (read[i] < read[i - 1] || (l.instants[i] == l.instants[i - 1] && read[i] != read[i - 1])))
            return false;
    }
    Logger placed = l;
    placed.instants = read;
    return placed.missed() <= l.missed();
}

QString describe(const Logger& l, const QVector<qint64>& read)
{
    QStringList rows;
    for (int i = 0; i < l.readings.size(); ++i)
        rows << QStringLiteral("%1 at %2 read %3")
                    .arg(QDateTime::fromMSecsSinceEpoch(l.readings[i], Qt::UTC).toString("dd HH:mm"))
                    .arg(QDateTime::fromMSecsSinceEpoch(l.instants[i], Qt::UTC).toString("HH:mm"))
                    .arg(i < read.size() ? QDateTime::fromMSecsSinceEpoch(read[i], Qt::UTC).toString("HH:mm")
                                         : QStringLiteral("-"));
    return rows.join(QStringLiteral("; "));
}

// The changes back of every zone of the system's database from 1900 to 2200,
// each kind once: zones that go back between the same offsets at the same
// time of day read alike, unless another change comes within days.
struct Change {
    QByteArray zone;
    qint64 at = 0;   // instant of the change
    qint64 back = 0; // how far the clock goes back
};

QVector<Change> changesBack()
{
    const QDateTime from = utc(QDate(1900, 1, 2), QTime(0, 0));
    const QDateTime to = utc(QDate(2199, 12, 31), QTime(0, 0));
    QVector<Change> changes;
    QSet<QString> seen;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        const QTimeZone zone(id);
        const QTimeZone::OffsetDataList list = zoneChanges(zone, from, to);
        for (int i = 0; i < list.size(); ++i) {
            const qint64 at = list[i].atUtc.toMSecsSinceEpoch();
            const qint64 before = qint64(zone.offsetFromUtc(list[i].atUtc.addMSecs(-1))) * 1000;
            const qint64 after = qint64(list[i].offsetFromUtc) * 1000;
            if (after >= before)
                continue;
            const bool crowded = (i > 0 && list[i - 1].atUtc.msecsTo(list[i].atUtc) < 4 * Day) ||
                                 (i + 1 < list.size() && list[i].atUtc.msecsTo(list[i + 1].atUtc) < 4 * Day);
            const QString key = QStringLiteral("%1 %2 %3")
                                    .arg(before)
                                    .arg(after)
                                    .arg(crowded ? QString(id) + QString::number(at)
                                                 : QString::number((at % Day + Day) % Day));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            changes.append({id, at, before - after});
        }
    }
    return changes;
}

// The loggers of one interval around one change: on a grid of that interval,
// some missing 1 to 6 readings just before, inside or just after what the
// clock shows twice, and files that start at a row of its second pass.
QVector<Logger> loggersAround(const Change& c, qint64 step, qint64 phase)
{
    const qint64 origin = c.at + phase;
    QVector<qint64> grid;
    for (qint64 t = origin - ((origin - (c.at - c.back - 14 * step)) / step) * step;
         t <= c.at + c.back + 14 * step; t += step)
        grid << t;
    auto firstAtOrAfter = [&](qint64 t) {
        return int(std::lower_bound(grid.cbegin(), grid.cend(), t) - grid.cbegin());
    };
    const int repeatFrom = firstAtOrAfter(c.at - c.back); // the first pass
    const int secondFrom = firstAtOrAfter(c.at);
    const int repeatTo = firstAtOrAfter(c.at + c.back); // past the second pass
    QVector<Logger> loggers;
    loggers << logger(origin, step, grid);
    auto without = [&](int from, int count) {
        QVector<qint64> kept;
        for (int i = 0; i < grid.size(); ++i)
            if (i < from || i >= from + count)
                kept << grid[i];
        return logger(origin, step, kept);
    };
    for (int count = 1; count <= 6; ++count) {
        loggers << without(repeatFrom - count, count) << without(repeatTo, count);
        // Inside: at the start of each pass, and where the passes meet.
        for (int from : {repeatFrom, secondFrom, secondFrom - count / 2})
            if (from >= repeatFrom && from < repeatTo)
                loggers << without(from, count);
    }
    // Files that start in the second pass: at most eight starts of it, and
    // at most four that then miss one or two readings inside it.
    const int starts = repeatTo - secondFrom;
    for (int k = 0; k < std::min(starts, 8); ++k)
        loggers << logger(origin, step, grid.mid(secondFrom + k * starts / std::min(starts, 8)));
    for (int k = 0; k < std::min(starts, 4); ++k) {
        const int from = secondFrom + k * starts / std::min(starts, 4);
        const int gap = 1 + k % 2; // readings missed after the first row
        if (from + gap >= repeatTo)
            continue;
        QVector<qint64> rows = grid.mid(from);
        rows.remove(1, gap);
        loggers << logger(origin, step, rows);
    }
    // A logger whose interval is shorter than the step back writes a row
    // twice: at the start of each pass, where they meet, and in the middle.
    if (step < c.back)
        for (int at : {repeatFrom, secondFrom - 1, secondFrom, (secondFrom + repeatTo) / 2}) {
            if (at < repeatFrom || at >= repeatTo)
                continue;
            QVector<qint64> rows = grid;
            rows.insert(at, grid[at]);
            loggers << logger(origin, step, rows);
        }
    // And one that writes a row twice and is off for the rest of what the
    // clock shows twice, or until it: the duplicate is at its row's instant
    // even where the other pass would count a reading fewer missed.
    if (step < c.back && repeatFrom < secondFrom && secondFrom < repeatTo) {
        const int onFirst = (repeatFrom + secondFrom) / 2, onSecond = (secondFrom + repeatTo) / 2;
        loggers << logger(origin, step,
                          grid.mid(0, onFirst + 1) + grid.mid(onFirst, 1) + grid.mid(repeatTo + 1));
        loggers << logger(origin, step,
                          grid.mid(0, repeatFrom - 1) + grid.mid(onSecond, 1) + grid.mid(onSecond));
    }
    return loggers;
}

// Instants from the first one, `minutes` after it each.
QVector<qint64> after(const QDateTime& first, const QList<int>& minutes)
{
    QVector<qint64> instants;
    for (int m : minutes)
        instants << first.toMSecsSinceEpoch() + m * Minute;
    return instants;
}

// Minutes from `from` to `to`, `every` apart.
QList<int> minutesFrom(int from, int to, int every = 1)
{
    QList<int> minutes;
    for (int m = from; m <= to; m += every)
        minutes << m;
    return minutes;
}

// What the local clock shows at each instant.
QVector<QDateTime> clockAt(const QVector<qint64>& instants)
{
    QVector<QDateTime> shown;
    for (qint64 t : instants)
        shown << QDateTime::fromMSecsSinceEpoch(t + LocalClock::offsetAt(t), Qt::UTC);
    return shown;
}

QVector<qint64> instantsOf(const QVector<QDateTime>& times)
{
    QVector<qint64> instants;
    for (const QDateTime& t : times)
        instants << t.toMSecsSinceEpoch();
    return instants;
}

// The days of a time line: the dates the local clock shows at its instants,
// each once where it follows another.
// The days that hold the instants, each once, in calendar order: a day runs
// from the first instant that shows its date to the next day's, so a reading
// that shows the day before again after the clock went back across midnight
// is on the new day.
QList<QDate> daysOf(const QVector<qint64>& instants)
{
    QList<QDate> days;
    for (qint64 t : instants) {
        const QDate shown = clockAt({t}).first().date();
        const QDate day = TimeLineClock().dayStart(shown.addDays(1)) <= t ? shown.addDays(1) : shown;
        if (!days.contains(day))
            days << day;
    }
    std::sort(days.begin(), days.end());
    return days;
}

// Rows stamped with a zone's name: what the zone shows at each instant, its
// date in `dateFormat`, followed by its name.
QStringList stampsOf(const QByteArray& zone, const QVector<qint64>& instants,
                     const QString& dateFormat = QStringLiteral("yyyy-MM-dd"))
{
    const QTimeZone named(zone);
    QStringList stamps;
    for (qint64 t : instants) {
        const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(t, Qt::UTC);
        stamps << asUtc.addSecs(named.offsetFromUtc(asUtc)).toString(dateFormat + " HH:mm:ss ") + zone;
    }
    return stamps;
}

// The stamps of a logger that writes its zone's abbreviation of each instant
// ("AEDT", "AEST").
QStringList abbreviatedStampsOf(const QByteArray& zone, const QVector<qint64>& instants)
{
    const QTimeZone named(zone);
    QStringList stamps;
    for (qint64 t : instants) {
        const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(t, Qt::UTC);
        stamps << asUtc.addSecs(named.offsetFromUtc(asUtc)).toString("yyyy-MM-dd HH:mm:ss ") +
                      named.abbreviation(asUtc);
    }
    return stamps;
}

// Instants every `minutes` from `first` to `last`.
QVector<qint64> every(int minutes, const QDateTime& first, const QDateTime& last)
{
    QVector<qint64> instants;
    for (qint64 t = first.toMSecsSinceEpoch(); t <= last.toMSecsSinceEpoch(); t += minutes * Minute)
        instants << t;
    return instants;
}

// Seconds from the first instant, as the time lines hold them.
QVector<double> secondsOf(const QVector<qint64>& instants)
{
    QVector<double> seconds;
    for (qint64 t : instants)
        seconds << (t - instants.first()) / 1000.0;
    return seconds;
}
} // namespace

// A logger's readings the local clock shows twice, each placed at the
// instant at which the logger wrote it, from the rows before and after it.
class TestRepeatedReadings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    // Every zone's changes back and intervals of 1 to 120 minutes, with
    // missed readings and files that start late: every row sits at its own
    // instant. One case in 40 goes through the text layouts' load too.
    void everyZoneEveryInterval()
    {
        const QVector<Change> changes = changesBack();
        QVERIFY(changes.size() > 100);
        int cases = 0, loaded = 0;
        for (int c = 0; c < changes.size(); ++c) {
            const Change& change = changes[c];
            const LocalZone local(change.zone);
            // Intervals of 1 to 120 minutes, each met over the changes.
            QVector<int> minutes{1, 10, 60, 120};
            for (int k = 0; k < 3; ++k)
                minutes << 1 + (c * 37 + k * 41) % 120;
            for (int m : qAsConst(minutes)) {
                const qint64 step = m * Minute;
                const qint64 phase = ((c * 7 + m * 13) % m) * Minute;
                for (const Logger& l : loggersAround(change, step, phase)) {
                    const QVector<qint64> read = readRowByRow(l);
                    if (!isTrueTimeLine(l, read))
                        QFAIL(qPrintable(QStringLiteral("%1, %2 min: %3")
                                             .arg(QString(change.zone))
                                             .arg(m)
                                             .arg(describe(l, read))));
                    if (++cases % 40 == 0 && m >= 10) {
                        ++loaded;
                        const QVector<qint64> timeLine = loadedTimeLine(l);
                        if (!isTrueTimeLine(l, timeLine))
                            QFAIL(qPrintable(QStringLiteral("loaded, %1, %2 min: %3")
                                                 .arg(QString(change.zone))
                                                 .arg(m)
                                                 .arg(describe(l, timeLine))));
                    }
                }
            }
        }
        qInfo("%d changes back, %d loggers, %d loaded", int(changes.size()), cases, loaded);
    }

    // The loggers a user meets, loaded through the text layouts, the
    // raw-temperature reader and the other loggers' text files (with a date
    // format the program reads itself and one with month names, which the
    // toolkit reads): each row of the time line sits at its own instant.
    void loggersOnTheTimeLine_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QVector<qint64>>("instants");                   // the logger's rows
        const QDateTime berlin = utc(QDate(2021, 10, 30), QTime(22, 0)); // 31 Oct 2021 00:00 CEST
        // Berlin hourly, 00:00 missed: 23:00, 01:00, 02:00, 02:00, 03:00.
        QTest::newRow("Berlin hourly, midnight missed")
            << QByteArray("Europe/Berlin") << after(berlin, {-60, 60, 120, 180, 240, 300});
        // Six readings missed before the change: a step of 70 minutes.
        QList<int> missedSix{0, 10, 20, 30, 40, 50};
        for (int m = 120; m <= 330; m += 10)
            missedSix << m;
        QTest::newRow("Berlin every 10 minutes, six missed before the change")
            << QByteArray("Europe/Berlin") << after(berlin, missedSix);
        // The hour written three times: the clock goes back once.
        QTest::newRow("Berlin hourly, 02:00 three times")
            << QByteArray("Europe/Berlin") << after(berlin, {60, 120, 180, 180, 240});
        QList<int> fromSecondPass;
        for (int m = 180; m <= 330; m += 10)
            fromSecondPass << m;
        QTest::newRow("Berlin every 10 minutes, from 02:00 CET")
            << QByteArray("Europe/Berlin") << after(berlin, fromSecondPass);
        QTest::newRow("Berlin hourly, from 02:00 CET")
            << QByteArray("Europe/Berlin") << after(berlin, {180, 240, 300, 360, 420});
        // A logger whose interval is longer than the step back writes no
        // reading twice; its 02:00 after 01:30 is the second pass.
        QTest::newRow("Berlin every 90 minutes")
            << QByteArray("Europe/Berlin") << after(berlin, {-90, 0, 90, 180, 270, 360});
        // Raw-temperature blocks every 30 minutes: 02:00, 02:30, 02:00, 02:30.
        QTest::newRow("Berlin every 30 minutes, the repeated hour twice")
            << QByteArray("Europe/Berlin") << after(berlin, {90, 120, 150, 180, 210, 240});
        // A part cut by the program's Split, its first block at 02:30 CET.
        QTest::newRow("Berlin every 30 minutes, from 02:30 CET")
            << QByteArray("Europe/Berlin") << after(berlin, {210, 240, 270, 300});
        // 27 October 2024 00:00 CEST, every 30 minutes: the first 02:30 is
        // the summer one, with and without the second pass's 02:00.
        const QDateTime berlin2024 = utc(QDate(2024, 10, 26), QTime(22, 0));
        QTest::newRow("Berlin 2024 every 30 minutes")
            << QByteArray("Europe/Berlin") << after(berlin2024, {60, 90, 120, 150, 180, 210, 240, 270});
        // Without 02:00 CET the file shows 02:30 twice in a row: with values
        // of its own, the second is 02:30 CET, one reading missed. With the
        // values of the first, a logger of a shorter interval than the step
        // back wrote that row twice, though the other pass would miss fewer.
        QTest::newRow("Berlin 2024 every 30 minutes, 02:00 CET missed")
            << QByteArray("Europe/Berlin") << after(berlin2024, {60, 90, 120, 150, 210, 240, 270});
        QTest::newRow("Berlin 2024 every 30 minutes, 02:30 CEST twice, 02:00 and 02:30 CET missed")
            << QByteArray("Europe/Berlin") << after(berlin2024, {60, 90, 120, 150, 150, 240, 270});
        QTest::newRow("Havana 2019 every 20 minutes, midnight twice, the first missed")
            << QByteArray("America/Havana")
            << after(utc(QDate(2019, 11, 3), QTime(3, 0)), {0, 20, 40, 80, 100, 120, 140, 160, 180});
        QTest::newRow("Mauritius 2009, hourly, midnight missed")
            << QByteArray("Indian/Mauritius")
            << after(utc(QDate(2009, 3, 28), QTime(18, 0)), {0, 120, 180, 240, 300});
        // The file ends at 02:00 CET, 90 minutes after 01:30 CEST.
        QTest::newRow("Berlin every 90 minutes, ending at 02:00 CET")
            << QByteArray("Europe/Berlin") << after(berlin, {-90, 0, 90, 180});
        QTest::newRow("Berlin every 10 minutes, from 02:31 CEST, readings missed")
            << QByteArray("Europe/Berlin")
            << after(berlin, {151, 171, 181, 191, 201, 221, 241, 271, 281, 301, 311});
        QTest::newRow("Berlin every minute, ending at 02:08 CEST, 02:05 missed")
            << QByteArray("Europe/Berlin") << after(berlin, {119, 120, 121, 122, 123, 124, 126, 127, 128});
        QTest::newRow("Berlin every 90 minutes, most readings missed")
            << QByteArray("Europe/Berlin") << after(berlin, {-624, -444, -174, 186, 276, 456});
        // Either pass of 02:00 misses one reading: a tie keeps the first.
        QTest::newRow("Berlin hourly, the second 02:00 missed")
            << QByteArray("Europe/Berlin") << after(berlin, {0, 60, 120, 240, 300});
        // From 00:00 of the second pass with 00:50 missed: on the first pass
        // the logger would have missed seven readings, on the second one.
        QList<int> havana{0, 10, 20, 30, 40};
        for (int m = 60; m <= 180; m += 10)
            havana << m;
        QTest::newRow("Havana every 10 minutes, from 00:00 CST, 00:50 missed")
            << QByteArray("America/Havana") << after(utc(QDate(2019, 11, 3), QTime(5, 0)), havana);
        // Off from 01:50 CEST to 02:30 CET: either pass of 02:30 misses nine
        // readings, in one stretch on the second and in two on the first.
        QTest::newRow("Berlin every 10 minutes, off from 01:50 CEST to 02:30 CET")
            << QByteArray("Europe/Berlin") << after(berlin, {100, 110, 210, 220, 230, 240, 250});
        // 02:20 CEST written twice: the duplicate stays with it.
        QList<int> duplicate;
        for (int m = 90; m <= 330; m += 10) {
            duplicate << m;
            if (m == 140)
                duplicate << m;
        }
        QTest::newRow("Berlin every 10 minutes, 02:20 CEST written twice")
            << QByteArray("Europe/Berlin") << after(berlin, duplicate);
        // 23:55 CEST, 01:55, 02:55 CEST, 02:25 CET, 03:55, 04:25, 05:55, 06:25.
        QTest::newRow("Berlin every 30 minutes, readings missed around the change")
            << QByteArray("Europe/Berlin") << after(berlin, {-5, 115, 175, 205, 295, 325, 415, 445});
        // 02:30 CEST and 03:00 CET missed: the file shows 02:00 twice in a
        // row, a row written twice, and 02:30 then on its first pass misses
        // as many readings as on its second and breaks the step less often.
        QTest::newRow("Berlin every 30 minutes, 02:30 CEST and 03:00 CET missed, read as 02:00 CEST twice")
            << QByteArray("Europe/Berlin") << after(berlin, {60, 90, 120, 120, 150, 270, 300});
        // A duplicate costs no step: 02:10 CEST twice, the file ending at 02:20 CEST.
        QTest::newRow("Berlin every 10 minutes, 02:10 CEST written twice, ending at 02:20 CEST")
            << QByteArray("Europe/Berlin") << after(berlin, {60, 70, 80, 90, 100, 110, 120, 130, 130, 140});
        // A logger of a shorter interval than the step back that writes a row
        // twice: the duplicate is at its row's instant and nothing else
        // moves, even where putting it on the other pass would count one
        // reading fewer missed. Volgograd goes back from 02:00 +04 to 01:00
        // +03 on 27 December 2020.
        const QDateTime volgograd = utc(QDate(2020, 12, 26), QTime(21, 0)); // 01:00 +04
        QTest::newRow("Volgograd every minute, 01:03 +04 twice, off after 01:55 until 04:19")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-10, 3) + minutesFrom(3, 55) + minutesFrom(259, 265));
        QTest::newRow("Volgograd every minute, 01:00 +04 twice, off after 01:30 until 04:00")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-10, 0) + minutesFrom(0, 30) + minutesFrom(240, 250));
        QTest::newRow("Volgograd every minute, 01:59 +04 twice, off after it until 04:00")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-10, 59) + minutesFrom(59, 59) + minutesFrom(240, 250));
        QTest::newRow("Volgograd every minute, off after 23:10 until 01:40 +03, 01:45 twice")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-120, -110) + minutesFrom(100, 105) + minutesFrom(105, 130));
        QTest::newRow("Volgograd every minute, off after 23:10 until 01:30 +03, 01:59 twice")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-120, -110) + minutesFrom(90, 119) + minutesFrom(119, 130));
        QTest::newRow("Volgograd every minute, 01:10 +04 twice, off after 01:20 +04 until 01:40 +03")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(-10, 10) + minutesFrom(10, 20) + minutesFrom(100, 130));
        // A file that starts with a row written twice: both on the pass by
        // which the logger missed the fewest readings.
        QTest::newRow("Volgograd every minute, from 01:03 +03 twice, off after 01:55 until 04:19")
            << QByteArray("Europe/Volgograd")
            << after(volgograd, minutesFrom(63, 63) + minutesFrom(63, 115) + minutesFrom(259, 265));
        // Lord Howe goes back half an hour, from 02:00 to 01:30, on 5 April 2020.
        const QDateTime lordHowe = utc(QDate(2020, 4, 4), QTime(14, 30)); // 01:30 +11
        QTest::newRow("Lord Howe every 5 minutes, 01:40 +11 twice, off after 01:55 until 03:00")
            << QByteArray("Australia/Lord_Howe")
            << after(lordHowe, minutesFrom(-30, 10, 5) + minutesFrom(10, 25, 5) + minutesFrom(120, 150, 5));
        QTest::newRow("Lord Howe every 5 minutes, off after 00:00 until 01:35 +10:30, 01:50 twice")
            << QByteArray("Australia/Lord_Howe")
            << after(lordHowe, minutesFrom(-120, -90, 5) + minutesFrom(35, 50, 5) + minutesFrom(50, 90, 5));
        // Havana shows midnight to 00:59 twice on 3 November 2019.
        const QDateTime havanaMidnight = utc(QDate(2019, 11, 3), QTime(4, 0)); // 00:00 CDT
        QTest::newRow("Havana every 10 minutes, off after 22:30 until 00:20 CST, 00:30 twice")
            << QByteArray("America/Havana")
            << after(havanaMidnight,
                     minutesFrom(-120, -90, 10) + minutesFrom(80, 90, 10) + minutesFrom(90, 180, 10));
        QTest::newRow("Havana every 10 minutes, 00:00 CDT twice, off after 00:40 CDT until 02:00")
            << QByteArray("America/Havana")
            << after(havanaMidnight,
                     minutesFrom(-60, 0, 10) + minutesFrom(0, 40, 10) + minutesFrom(180, 240, 10));
        // An hourly logger's reading written twice is the second pass, with
        // the logger off after it too.
        QTest::newRow("Volgograd hourly, 01:00 twice, off until 05:00")
            << QByteArray("Europe/Volgograd") << after(volgograd, {-120, -60, 0, 60, 300, 360});
        // The clock goes back from 02:00 to 23:00 the day before: blocks of
        // the first pass would run into 4 March.
        const QDateTime casey = utc(QDate(2010, 3, 4), QTime(17, 59, 59));
        QTest::newRow("Casey 2010, blocks at 01:59:59 and 02:00:30")
            << QByteArray("Antarctica/Casey")
            << QVector<qint64>{casey.toMSecsSinceEpoch(), casey.toMSecsSinceEpoch() + 31000};
    }

    void loggersOnTheTimeLine()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QVector<qint64>, instants);
        const LocalZone local(zone);
        const QVector<QDateTime> shown = clockAt(instants);
        QVector<qint64> readings;
        for (const QDateTime& t : shown)
            readings << t.toMSecsSinceEpoch();
        const QVector<int> values = valuesOf(instants);
        for (const Layout layout : {Layout::Generic, Layout::Hfd}) {
            const Loaded text = loadText(readings, values, layout);
            QCOMPARE(text.instants, instants);
            QCOMPARE(text.seconds, secondsOf(instants));
            QCOMPARE(text.days, daysOf(instants));
        }

        // Raw-temperature blocks of 20 samples, a tenth of a second apart.
        QByteArray bin;
        for (int k = 0; k < shown.size(); ++k) {
            const QDateTime& t = shown[k];
            BinFileWriter::Block b;
            b.year = t.date().year();
            b.month = t.date().month();
            b.day = t.date().day();
            b.hour = t.time().hour();
            b.minute = t.time().minute();
            b.second = t.time().second();
            const float v = 20.0f + 0.01f * float(values[k]);
            for (int i = 0; i < 20; ++i)
                b.records.append({v, 20.1f, 19.9f, 20.0f});
            bin += BinFileWriter::block(BinFileWriter::R1_5, b);
        }
        ScriptedPrompts prompts;
        StoreFixture f(0);
        QVERIFY(f.load("logger.bin", bin));
        QCOMPARE(instantsOf(f.data.dateTimesAll), instants);
        QCOMPARE(f.data.secondsTimeLineAll, secondsOf(instants));
        QVector<qint64> samples;
        for (qint64 t : instants)
            for (int i = 0; i < 20; ++i)
                samples << t + i * 100;
        QCOMPARE(instantsOf(f.data.rawTemperaturesDateTimesAll), samples);
        QCOMPARE(f.data.rawTemperaturesSecondsTimeLineAll, secondsOf(samples));
        QCOMPARE(f.data.datesAll, daysOf(samples));
        VERIFY_PROMPTS_DONE(prompts);

        // The other loggers' text files.
        for (const QString& format :
             {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd MMM yyyy HH:mm:ss")}) {
            QString text = QStringLiteral("Time\tValue\n");
            for (int i = 0; i < shown.size(); ++i)
                text += shown[i].toString(format) + QStringLiteral("\t%1\n").arg(values[i]);
            File file(f.write("other.txt", text.toLatin1()));
            readStampsFromFirstColumn(file, format.left(format.indexOf(QLatin1Char('H')) - 1),
                                      QStringLiteral("HH:mm:ss"));
            QVERIFY(file.loadNonQelt());
            QCOMPARE(instantsOf(file.dateTimes), instants);
            QCOMPARE(file.secondsTimeLine, secondsOf(instants));
        }

        // The same rows stamped with the zone's name, whatever the system's
        // zone: each at its own instant, showing its stamp.
        QString stamped = QStringLiteral("Time\tValue\n");
        for (int i = 0; i < shown.size(); ++i)
            stamped +=
                shown[i].toString("yyyy-MM-dd HH:mm:ss ") + zone + QStringLiteral("\t%1\n").arg(values[i]);
        const QString path = f.write("stamped.txt", stamped.toLatin1());
        for (const QByteArray& system : {QByteArray("UTC"), QByteArray("America/New_York"), zone}) {
            const LocalZone other(system);
            File file(path);
            readStampsFromFirstColumn(file, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss t"));
            QVERIFY(file.loadNonQelt());
            QCOMPARE(instantsOf(file.dateTimes), instants);
            QCOMPARE(file.secondsTimeLine, secondsOf(instants));
            for (int i = 0; i < shown.size(); ++i)
                QCOMPARE(file.dateTimes[i].toString("yyyy-MM-dd HH:mm:ss"),
                         shown[i].toString("yyyy-MM-dd HH:mm:ss"));
        }
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Another logger's rows stamped with a zone's name are read on that
    // zone's clock whatever the system's zone, where the zone's standard
    // offset changes without a summer-time flag too, and with each stamp's
    // zone where a logger is reset to another zone part-way: every row is
    // read, at its own instant, showing its stamp.
    void stampedWithTheirZone_data()
    {
        QTest::addColumn<QVector<qint64>>("instants");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QString>("dateFormat");
        // The machines' zones the file is loaded under.
        QTest::addColumn<QByteArrayList>("systems");
        const QByteArrayList utcAndBerlin{"UTC", "Europe/Berlin"};
        const QString iso = QStringLiteral("yyyy-MM-dd");
        // Casey goes back from 02:00 on 5 March 2010 to 23:00 the day before.
        const QVector<qint64> casey =
            every(10, utc(QDate(2010, 3, 4), QTime(6, 0)), utc(QDate(2010, 3, 5), QTime(4, 0)));
        QTest::newRow("Casey 2010, every 10 minutes")
            << casey << stampsOf("Antarctica/Casey", casey) << iso << utcAndBerlin;
        // Caracas goes back from 03:00 on 9 December 2007 to 02:30.
        const QVector<qint64> caracas =
            every(10, utc(QDate(2007, 12, 8), QTime(20, 0)), utc(QDate(2007, 12, 9), QTime(10, 0)));
        QTest::newRow("Caracas 2007, every 10 minutes")
            << caracas << stampsOf("America/Caracas", caracas) << iso << utcAndBerlin;
        // Moscow shows 01:30 twice on 26 October 2014, both in standard time.
        const QVector<qint64> moscow =
            every(60, utc(QDate(2014, 10, 25), QTime(20, 30)), utc(QDate(2014, 10, 26), QTime(0, 30)));
        QTest::newRow("Moscow 2014, hourly from 00:30")
            << moscow << stampsOf("Europe/Moscow", moscow) << iso << utcAndBerlin;
        // A logger reset from one zone to the other on 31 October 2021, when
        // Berlin shows 02:00 to 02:59 twice and London 01:00 to 01:59: each
        // zone's repeated readings are on its own clock. From 01:30 to 02:30
        // CEST, then 01:00 to 02:30 GMT.
        const QVector<qint64> berlin =
            every(30, utc(QDate(2021, 10, 30), QTime(23, 30)), utc(QDate(2021, 10, 31), QTime(0, 30)));
        const QVector<qint64> london =
            every(30, utc(QDate(2021, 10, 31), QTime(1, 0)), utc(QDate(2021, 10, 31), QTime(2, 30)));
        QTest::newRow("Berlin every 30 minutes, reset to London")
            << berlin + london << stampsOf("Europe/Berlin", berlin) + stampsOf("Europe/London", london) << iso
            << utcAndBerlin;
        // From 00:30 to 01:30 BST, then 02:00 to 03:00 CET.
        const QVector<qint64> fromLondon =
            every(30, utc(QDate(2021, 10, 30), QTime(23, 30)), utc(QDate(2021, 10, 31), QTime(0, 30)));
        const QVector<qint64> toBerlin =
            every(30, utc(QDate(2021, 10, 31), QTime(1, 0)), utc(QDate(2021, 10, 31), QTime(2, 0)));
        QTest::newRow("London every 30 minutes, reset to Berlin")
            << fromLondon + toBerlin
            << stampsOf("Europe/London", fromLondon) + stampsOf("Europe/Berlin", toBerlin) << iso
            << utcAndBerlin;
        // A two-digit year: 24 is 2024, on the zone's clock as on the local one.
        const QVector<qint64> june =
            every(60, utc(QDate(2024, 5, 31), QTime(20, 0)), utc(QDate(2024, 6, 1), QTime(4, 0)));
        QTest::newRow("Berlin 2024, two-digit year") << june << stampsOf("Europe/Berlin", june, "dd/MM/yy")
                                                     << QStringLiteral("dd/MM/yy") << utcAndBerlin;
        // A file that starts in Berlin's second pass (02:00 to 03:00 CET),
        // then a reset to London (02:30 to 03:30 GMT): the Berlin rows move
        // to that pass and still show Berlin's clock.
        const QVector<qint64> secondPass =
            every(30, utc(QDate(2021, 10, 31), QTime(1, 0)), utc(QDate(2021, 10, 31), QTime(2, 0)));
        const QVector<qint64> laterLondon =
            every(30, utc(QDate(2021, 10, 31), QTime(2, 30)), utc(QDate(2021, 10, 31), QTime(3, 30)));
        QTest::newRow("Berlin from its second pass, reset to London")
            << secondPass + laterLondon
            << stampsOf("Europe/Berlin", secondPass) + stampsOf("Europe/London", laterLondon) << iso
            << utcAndBerlin;
        // The same Berlin rows from its second pass, then a reset to New York
        // across the hour it shows twice on 7 November 2021 (01:00 to 01:59,
        // EDT then EST): both zones have readings shown twice, and the Berlin
        // rows moved to their pass keep Berlin's clock, the record's.
        const QVector<qint64> berlinDays =
            every(30, utc(QDate(2021, 10, 31), QTime(1, 0)), utc(QDate(2021, 11, 3), QTime(12, 0)));
        const QVector<qint64> newYork =
            every(30, utc(QDate(2021, 11, 3), QTime(12, 30)), utc(QDate(2021, 11, 7), QTime(8, 0)));
        QTest::newRow("Berlin from its second pass, reset to New York over its repeated hour")
            << berlinDays + newYork
            << stampsOf("Europe/Berlin", berlinDays) + stampsOf("America/New_York", newYork) << iso
            << utcAndBerlin;
        // Sydney shows 02:00 to 02:59 twice on 4 April 2021, first as AEDT,
        // then as AEST. On a Sydney machine these are the local clock's names:
        // its rows through the repeated hour are read on the local clock.
        const QVector<qint64> sydney =
            every(30, utc(QDate(2021, 4, 3), QTime(14, 0)), utc(QDate(2021, 4, 3), QTime(17, 30)));
        QTest::newRow("Sydney 2021 AEDT and AEST, every 30 minutes")
            << sydney << abbreviatedStampsOf("Australia/Sydney", sydney) << iso
            << QByteArrayList{"Australia/Sydney"};
    }

    void stampedWithTheirZone()
    {
        QFETCH(QVector<qint64>, instants);
        QFETCH(QStringList, stamps);
        QFETCH(QString, dateFormat);
        QFETCH(QByteArrayList, systems);
        StoreFixture f(0);
        const QString path =
            f.write("stamped.txt", ("Time\tValue\n" + stamps.join("\t1\n") + "\t1\n").toLatin1());
        for (const QByteArray& system : qAsConst(systems)) {
            const LocalZone other(system);
            ScriptedPrompts prompts;
            File file(path);
            readStampsFromFirstColumn(file, dateFormat, QStringLiteral("HH:mm:ss t"));
            QVERIFY(file.loadNonQelt());
            VERIFY_PROMPTS_DONE(prompts);
            QCOMPARE(instantsOf(file.dateTimes), instants);
            QCOMPARE(file.secondsTimeLine, secondsOf(instants));
            for (int i = 0; i < stamps.size(); ++i)
                QCOMPARE(file.dateTimes[i].toString(dateFormat + " HH:mm:ss"),
                         stamps[i].left(stamps[i].lastIndexOf(' ')));
        }
    }
};

CORVANE_TEST_MAIN(TestRepeatedReadings)
#include "tst_repeatedreadings.moc"
