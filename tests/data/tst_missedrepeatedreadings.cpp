// A logger that misses readings in the hour its clock shows twice: the rows
// it did write keep the instants they were written at, whichever reader loads
// them. A reading that shows the clock reading of the row before it is a row
// written twice only where it holds that row's values too.
#include "BinFileWriter.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "StampColumn.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QTimeZone>
#include <QtTest>

namespace
{
const qint64 Minute = 60000;

QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// What a logger's clock on the machine's zone (TZ) shows at an instant.
QDateTime shownAt(qint64 instant)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
    return at.addSecs(QTimeZone(qgetenv("TZ")).offsetFromUtc(at));
}

// A logger's rows: the instants it wrote them at and the value each holds
// (Missing: an empty cell, NaN in a binary file).
const int Missing = -1;
struct Rows {
    QVector<qint64> instants;
    QVector<int> values;
};

// Rows every `step` minutes from `first` to `last`, each holding its number,
// without those at `missed` (indices of the full grid).
Rows grid(const QDateTime& first, const QDateTime& last, int step, const QVector<int>& missed = {})
{
    Rows rows;
    int k = 0;
    for (qint64 t = first.toMSecsSinceEpoch(); t <= last.toMSecsSinceEpoch(); t += step * Minute, ++k)
        if (!missed.contains(k)) {
            rows.instants << t;
            rows.values << rows.values.size();
        }
    return rows;
}

// The row at `index` written once more right after it: `same` with its
// values, else with values of its own.
Rows writtenTwice(Rows rows, int index, bool same)
{
    rows.instants.insert(index + 1, rows.instants.at(index));
    rows.values.insert(index + 1, same ? rows.values.at(index) : 1000 + index);
    return rows;
}

enum class Reader { OtherLogger, Generic, Hfd, RawTemperatures, SensorCombined, SensorBlocks };

// The rows written as the reader's file; `fileName` gets the name its reader
// knows it by.
QByteArray fileOf(Reader reader, const Rows& rows, QString* fileName)
{
    QByteArray text;
    const auto each = [&rows](const char* format, const char* line) {
        QByteArray lines;
        for (int i = 0; i < rows.instants.size(); ++i)
            lines += shownAt(rows.instants[i]).toString(QLatin1String(format)).toLatin1() +
                     QByteArray(line).replace(
                         "%", rows.values[i] == Missing ? QByteArray() : QByteArray::number(rows.values[i]));
        return lines;
    };
    switch (reader) {
    case Reader::OtherLogger:
        *fileName = "other.txt";
        return "Time\tRow\n" + each("yyyy-MM-dd HH:mm:ss", "\t%\n");
    case Reader::Generic:
        *fileName = "generic.csv";
        return "date,time,HFD1,HFD1\ndd/mm/yyyy,t,S C,A C\n" + each("dd/MM/yyyy,HH:mm:ss", ",%,1\n");
    case Reader::Hfd:
        *fileName = "hfd.csv";
        return "Serial #,HFD8-100\nDate,Time,Sym1,Asym1\n" + each("d/M/yyyy,HH:mm:ss", ",1,%\n");
    case Reader::SensorCombined:
        *fileName = "sensor.csv";
        return "date time,S1,\ndd/mm/yyyy hh:mm:ss,a,\n" + each("dd/MM/yyyy HH:mm:ss", ",%,\n");
    case Reader::SensorBlocks:
        *fileName = "blocks.csv";
        return "Serial Number:,X\nDate,Time,A\n" + each("d/M/yyyy,H:mm:ss", ",%\n");
    case Reader::RawTemperatures:
        *fileName = "logger.bin";
        for (int i = 0; i < rows.instants.size(); ++i) {
            const QDateTime t = shownAt(rows.instants[i]);
            BinFileWriter::Block b;
            b.year = t.date().year();
            b.month = t.date().month();
            b.day = t.date().day();
            b.hour = t.time().hour();
            b.minute = t.time().minute();
            b.second = t.time().second();
            const float value = rows.values[i] == Missing ? qQNaN() : 20.0f + 0.01f * float(rows.values[i]);
            for (int k = 0; k < 10; ++k)
                b.records.append({20.0f, value, 19.9f, 20.0f});
            text += BinFileWriter::block(BinFileWriter::R1_5, b);
        }
        return text;
    }
    return text;
}

// The instants of the rows `reader` loads from the file, as the program loads
// it; empty when the load fails or asks anything.
QVector<qint64> loaded(Reader reader, const Rows& rows)
{
    ScriptedPrompts prompts;
    StoreFixture f(0, "HFD1");
    QString name;
    const QByteArray content = fileOf(reader, rows, &name);
    QVector<QDateTime> times;
    if (reader == Reader::OtherLogger) {
        File file(f.write(name, content));
        readStampsFromFirstColumn(file, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));
        if (!file.loadNonQelt())
            return {};
        times = file.dateTimes;
    } else if (reader == Reader::SensorCombined || reader == Reader::SensorBlocks) {
        Sensor sensor("S1", f.write(name, content),
                      reader == Reader::SensorCombined ? Sensor::CombinedDateTime : Sensor::SeparateDateTime);
        if (!sensor.load())
            return {};
        times = sensor.dateTimes();
    } else {
        if (!f.load(name, content))
            return {};
        times = f.data.dateTimesAll;
    }
    if (!prompts.unexpected().isEmpty())
        return {};
    QVector<qint64> instants;
    for (const QDateTime& t : qAsConst(times))
        instants << t.toMSecsSinceEpoch();
    return instants;
}

QString describe(const Rows& rows, const QVector<qint64>& read)
{
    QStringList shown;
    for (int i = 0; i < rows.instants.size(); ++i)
        shown << QStringLiteral("%1 (%2) at %3 read %4")
                     .arg(shownAt(rows.instants[i]).toString("HH:mm"))
                     .arg(rows.values[i])
                     .arg(QDateTime::fromMSecsSinceEpoch(rows.instants[i], Qt::UTC).toString("HH:mm"))
                     .arg(i < read.size() ? QDateTime::fromMSecsSinceEpoch(read[i], Qt::UTC).toString("HH:mm")
                                          : QStringLiteral("-"));
    return shown.join(QStringLiteral("; "));
}

// A clock put back: the zone, the instant and how far.
struct Change {
    QByteArray zone;
    QDateTime at;
    int back; // minutes
};

// Whether `read` is a time line the logger could have written the same file
// on: every row on its grid of `step` minutes through `origin`, showing the
// clock reading of its row, in order, missing no more readings than `rows`
// did. Such a file cannot tell the two apart.
bool alsoFits(const Rows& rows, const QVector<qint64>& read, qint64 origin, int step)
{
    if (read.size() != rows.instants.size())
        return false;
    const auto missed = [step](const QVector<qint64>& instants) {
        int distinct = 1;
        for (int i = 1; i < instants.size(); ++i)
            distinct += instants[i] != instants[i - 1];
        return (instants.last() - instants.first()) / (step * Minute) + 1 - distinct;
    };
    for (int i = 0; i < read.size(); ++i)
        if ((read[i] - origin) % (step * Minute) != 0 || shownAt(read[i]) != shownAt(rows.instants[i]) ||
            (i > 0 && read[i] < read[i - 1]))
            return false;
    return missed(read) <= missed(rows.instants);
}
} // namespace

Q_DECLARE_METATYPE(Rows)

class TestMissedRepeatedReadings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    // Half-hourly rows, each holding its number, from 26 October 2024 12:00
    // to 27 October 11:30 as the clock shows them, with one reading of the
    // hour shown twice missed: the rows the logger wrote stay at their
    // instants.
    void berlinHalfHourly_data()
    {
        QTest::addColumn<int>("missed");    // index of the grid of 30 minutes from 10:00Z
        QTest::addColumn<QString>("shown"); // rows 27 to 31 as the file shows them
        // 02:30 CEST, 00:30Z.
        QTest::newRow("first pass's 02:30 missed") << 29 << "01:30 02:00 02:00 02:30 03:00";
        // 02:00 CET, 01:00Z.
        QTest::newRow("second pass's 02:00 missed") << 30 << "01:30 02:00 02:30 02:30 03:00";
    }

    void berlinHalfHourly()
    {
        QFETCH(int, missed);
        QFETCH(QString, shown);
        const LocalZone berlin("Europe/Berlin");
        const Rows rows = grid(utc(2024, 10, 26, 10), utc(2024, 10, 27, 10, 30), 30, {missed});
        QCOMPARE(shownAt(rows.instants.first()).toString("dd HH:mm"), QStringLiteral("26 12:00"));
        QCOMPARE(shownAt(rows.instants.last()).toString("dd HH:mm"), QStringLiteral("27 11:30"));
        QStringList around;
        for (int i = 27; i <= 31; ++i)
            around << shownAt(rows.instants[i]).toString("HH:mm");
        QCOMPARE(around.join(' '), shown);
        StoreFixture f;
        QString name;
        File file(f.write("other.txt", fileOf(Reader::OtherLogger, rows, &name)));
        readStampsFromFirstColumn(file, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));
        ScriptedPrompts prompts;
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QVector<qint64> instants;
        QVector<double> seconds;
        for (int i = 0; i < file.dateTimes.size(); ++i) {
            instants << file.dateTimes[i].toMSecsSinceEpoch();
            seconds << (rows.instants[i] - rows.instants.first()) / 1000.0;
        }
        QVERIFY2(instants == rows.instants, qPrintable(describe(rows, instants)));
        QCOMPARE(file.secondsTimeLine, seconds);
        QCOMPARE(file.columns.value(0).mid(26, 5), (QVector<double>{26, 27, 28, 29, 30}));
    }

    // The rows a user meets around the hour shown twice, through every
    // reader: a reading equal to the row before is a row written twice
    // where it holds that row's values, and where the logger's interval is
    // shorter than the step back; otherwise the way that misses fewer
    // readings decides.
    void everyReader_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<Rows>("rows");
        const QDateTime berlinFrom = utc(2024, 10, 26, 22), berlinTo = utc(2024, 10, 27, 3);
        // 00:00 CEST to 05:00 CET, 02:30 CEST (00:30Z) missed.
        QTest::newRow("Berlin every 30 minutes, first pass's 02:30 missed")
            << QByteArray("Europe/Berlin") << grid(berlinFrom, berlinTo, 30, {5});
        QTest::newRow("Berlin every 30 minutes, second pass's 02:00 missed")
            << QByteArray("Europe/Berlin") << grid(berlinFrom, berlinTo, 30, {6});
        // 02:30 CEST written twice and 02:00 CET and 02:30 CET missed: with
        // its values, a row written twice, though the other pass would miss
        // fewer readings; with values of its own, the other pass.
        const Rows offAfterHalfPast = grid(berlinFrom, berlinTo, 30, {6, 7});
        QTest::newRow("Berlin every 30 minutes, 02:30 CEST written twice, 02:00 and 02:30 CET missed")
            << QByteArray("Europe/Berlin") << writtenTwice(offAfterHalfPast, 5, true);
        // A value missing from both rows is the same value.
        Rows missingTwice = writtenTwice(offAfterHalfPast, 5, true);
        missingTwice.values[5] = missingTwice.values[6] = Missing;
        QTest::newRow("Berlin every 30 minutes, 02:30 CEST written twice without its value")
            << QByteArray("Europe/Berlin") << missingTwice;
        // A 15-minute logger's file ending with 02:45 CEST and the same
        // reading with values of its own: a row written twice at 00:45Z
        // misses no reading, the other pass's 02:45 (01:45Z) would miss three.
        const Rows quarterHourly = grid(berlinFrom, utc(2024, 10, 27, 0, 45), 15);
        QTest::newRow("Berlin every 15 minutes, ending with 02:45 CEST twice, other values")
            << QByteArray("Europe/Berlin")
            << writtenTwice(quarterHourly, quarterHourly.instants.size() - 1, false);
        QTest::newRow("Berlin every 30 minutes, 02:30 CEST then 02:30 CET, 02:00 CET missed")
            << QByteArray("Europe/Berlin") << grid(berlinFrom, berlinTo, 30, {6});
        // A 1-minute logger's stray second row at 01:59 EDT with values of
        // its own: as the other pass's 01:59 it would miss 59 readings and
        // put the next rows back in time.
        const Rows everyMinute = grid(utc(2024, 11, 3, 5, 40), utc(2024, 11, 3, 6, 20), 1);
        QTest::newRow("New York every minute, a stray second 01:59 EDT")
            << QByteArray("America/New_York") << writtenTwice(everyMinute, 19, false);
        QTest::newRow("New York every minute, 01:59 EDT written twice")
            << QByteArray("America/New_York") << writtenTwice(everyMinute, 19, true);
        // An hourly logger's 02:00 after 02:00 is the second pass, whatever it holds.
        Rows hourly = grid(utc(2024, 10, 26, 22), utc(2024, 10, 27, 3), 60);
        QTest::newRow("Berlin hourly") << QByteArray("Europe/Berlin") << hourly;
        hourly.values[3] = hourly.values[2];
        QTest::newRow("Berlin hourly, the second 02:00 holding the first's values")
            << QByteArray("Europe/Berlin") << hourly;
    }

    void everyReader()
    {
        QFETCH(QByteArray, zone);
        QFETCH(Rows, rows);
        const LocalZone local(zone);
        for (Reader reader : {Reader::OtherLogger, Reader::Generic, Reader::Hfd, Reader::RawTemperatures,
                              Reader::SensorCombined, Reader::SensorBlocks}) {
            const QVector<qint64> read = loaded(reader, rows);
            QVERIFY2(read == rows.instants,
                     qPrintable(QStringLiteral("reader %1: %2").arg(int(reader)).arg(describe(rows, read))));
        }
    }

    // Loggers of 15, 20 and 30 minutes missing one or two readings at every
    // place of what the clock shows twice (a step back of 60 or 30 minutes),
    // and those that also wrote the row before a missed reading twice: each
    // row at the instant it was written at. A file that another logger, one
    // missing no more readings, could have written as well cannot tell the
    // two apart: such cases are counted and must stay few.
    void missedAnywhere_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("change");
        QTest::addColumn<int>("back"); // minutes
        QTest::addColumn<int>("step"); // minutes
        // Files read on another time line that misses as many readings (the
        // readings of one pass missed where the other fits as well: read on
        // the first pass, as a tie keeps it): at most, over both grids.
        QTest::addColumn<int>("ambiguous");
        const Change changes[] = {{"Europe/Berlin", utc(2024, 10, 27, 1), 60},
                                  {"America/New_York", utc(2024, 11, 3, 6), 60},
                                  {"Australia/Lord_Howe", utc(2024, 4, 6, 15), 30}};
        for (const Change& c : changes)
            for (int step : {15, 20, 30})
                QTest::addRow("%s every %d minutes", c.zone.constData(), step)
                    << c.zone << c.at << c.back << step
                    << (step == 20 || (step == 15 && c.back == 60) ? 0 : 4);
    }

    void missedAnywhere()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(int, back);
        QFETCH(int, step);
        QFETCH(int, ambiguous);
        const LocalZone local(zone);
        const qint64 at = change.toMSecsSinceEpoch();
        const QTimeZone clock(zone);
        QCOMPARE(clock.offsetFromUtc(change.addSecs(-1)) - clock.offsetFromUtc(change), back * 60);
        // Two hours either side, on the hour and 5 minutes past; the readings
        // shown twice lie from `at - back` to `at + back`.
        QVector<Rows> cases;
        QVector<qint64> origins;
        for (int phase : {0, 5}) {
            const QDateTime first = change.addSecs((phase - back - 120) * 60);
            const QDateTime last = change.addSecs((back + 120) * 60);
            const Rows full = grid(first, last, step);
            QVector<int> shownTwice;
            for (int k = 0; k < full.instants.size(); ++k)
                if (full.instants[k] >= at - back * Minute && full.instants[k] < at + back * Minute)
                    shownTwice << k;
            for (int a = 0; a < shownTwice.size(); ++a) {
                const Rows one = grid(first, last, step, {shownTwice[a]});
                cases << one;
                // A logger of an interval as long as the step back writes no row twice.
                if (step < back)
                    cases << writtenTwice(one, shownTwice[a] - 1, true);
                for (int b = a + 1; b < shownTwice.size(); ++b)
                    cases << grid(first, last, step, {shownTwice[a], shownTwice[b]});
            }
            while (origins.size() < cases.size())
                origins << first.toMSecsSinceEpoch();
        }
        int tied = 0;
        for (int c = 0; c < cases.size(); ++c) {
            const Rows& rows = cases[c];
            const QVector<qint64> read = loaded(Reader::OtherLogger, rows);
            if (read == rows.instants)
                continue;
            // A row written twice is always read as one.
            for (int i = 1; i < rows.instants.size() && i < read.size(); ++i)
                if (rows.instants[i] == rows.instants[i - 1])
                    QVERIFY2(read[i] == read[i - 1], qPrintable(describe(rows, read)));
            QVERIFY2(alsoFits(rows, read, origins[c], step), qPrintable(describe(rows, read)));
            ++tied;
            qInfo("tied: %s", qPrintable(describe(rows, read)));
        }
        qInfo("%d files, %d tied", int(cases.size()), tied);
        QVERIFY(tied <= ambiguous);
    }
};

CORVANE_TEST_MAIN(TestMissedRepeatedReadings)
#include "tst_missedrepeatedreadings.moc"
