// K-values by day where the clock goes back across midnight: a day holds the
// rows from the first instant that shows its date to the next day's, so the
// rows that show the day before again take the new day's K-value, the day's
// fit uses them, and each day is listed once, in calendar order.
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "File.h"
#include "LocalZone.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesByPath.h"
#include "Settings.h"
#include "StoreFixture.h"
#include "TestMain.h"
#include "ZoneClock.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

const qint64 Minute = 60000;
const double Usual = 0.80, Changed = 0.95;

// What `zone`'s clock shows at an instant, as a UTC date-time: the offset is
// asked of the zone at the instant, which the toolkit has right at every change.
QDateTime shownAt(const QTimeZone& zone, qint64 instant)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
    return utc.addSecs(zone.offsetFromUtc(utc));
}

// The instant of midnight starting `date` on `zone`'s clock, far from its changes.
qint64 midnight(const QTimeZone& zone, const QDate& date)
{
    const QDateTime utc(date, QTime(0, 0), Qt::UTC);
    return utc.toMSecsSinceEpoch() - zone.offsetFromUtc(utc) * 1000LL;
}

// A logger on local time from three days before `change` to three days after,
// a row every `step` minutes from `start` minutes after midnight, up to the
// first row of the last day.
QVector<qint64> loggerInstants(const QTimeZone& zone, const QDate& change, int step, int start = 0)
{
    QVector<qint64> instants;
    const qint64 end = midnight(zone, change.addDays(3)) + step * Minute;
    for (qint64 t = midnight(zone, change.addDays(-3)) + start * Minute; t < end; t += step * Minute)
        instants << t;
    return instants;
}

// The logger's rows in the HFD instrument layout, two positions; s - a of
// row i is i / 1000 at each position, which tells the rows apart.
QByteArray hfdFile(const QTimeZone& zone, const QVector<qint64>& instants)
{
    QByteArray text = "Serial #,HFD8-100\nInstrument Name:,Oak\nDate,Time,Sym1,Asym1,Sym2,Asym2\n";
    for (int i = 0; i < instants.size(); ++i)
        text += shownAt(zone, instants[i]).toString("d/M/yyyy,HH:mm:ss").toLatin1() + "," +
                QByteArray::number(1.0 + i / 1000.0, 'f', 3) + ",1," +
                QByteArray::number(1.2 + i / 1000.0, 'f', 3) + ",1.2\n";
    return text;
}

// The days that hold the rows: `change` from its first instant to the next
// day's, the date a row shows elsewhere. Found by instant, not from the
// dates the rows show: a logger may write no row in the minutes that show
// the new date before the clock goes back.
QList<QDate> heldDays(const QTimeZone& zone, const QVector<qint64>& instants, const QDate& change,
                      const QDateTime& dayStart, const QDateTime& dayEnd)
{
    QList<QDate> days;
    for (qint64 t : instants)
        days << (dayStart.toMSecsSinceEpoch() <= t && t < dayEnd.toMSecsSinceEpoch()
                     ? change
                     : shownAt(zone, t).date());
    return days;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    out.close();
    return out.error() == QFile::NoError;
}

// The sensor of an HFD file as the program loads it, its current period over
// the whole record with K-values on a moving window of a day: `Usual` on
// every day and position, `Changed` on the days given.
struct LoadedHfd {
    std::unique_ptr<File> file;
    Settings* settings = nullptr;
    DataContainer* data = nullptr;
    Period* period = nullptr;

    bool load(const QString& path)
    {
        file.reset(new File(path));
        if (!file->load() || file->sensorDataList.size() != 1)
            return false;
        settings = file->sensorSettingsList.first();
        data = file->sensorDataList.first();
        settings->periods.currentIndex = 0;
        period = settings->periods.current();
        return period != nullptr;
    }
    // The record of a file written at `path` with `bytes`.
    bool loadWritten(const QString& path, const QByteArray& bytes)
    {
        return writeFile(path, bytes) && load(path);
    }
    // A period of the record from `begin` to `end`, made current.
    void setPeriod(const QDateTime& begin, const QDateTime& end)
    {
        period = settings->periods.add(begin, end);
        settings->periods.currentIndex = settings->periods.periods.indexOf(period);
    }
    void setKValues(const QList<QDate>& changed)
    {
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        period->setKValuesWindowSize(1);
        for (KValuePeriod& entry : period->kValuePeriods[1])
            for (int p = 0; p < data->numPositions; ++p) {
                entry.kValue(p)->type = KValueType::Manual;
                entry.kValue(p)->manualValue = changed.contains(entry.endDate) ? Changed : Usual;
            }
    }
    void run()
    {
        data->extractCurrentPeriod();
        data->calculateKValues();
        data->calculateSMinusAPlusK_AMinusK();
        data->calculateFluxDensity();
        data->calculateFlowRate();
    }
    // The K-value a row of the current period was corrected with.
    double kOfRow(int p, int j) const { return data->sMinusAPlusK[p][j] - data->m_sMinusA[p][j]; }
    double dailyTotal(const QDate& day) const
    {
        const int d = data->flowRateDailyDates.indexOf(day);
        return d < 0 ? std::nan("") : data->m_flowRateDaily.at(d);
    }
};

// A logger on Apia's clock every 30 minutes from 28 December 2011 to the
// end of 2 January 2012, across the date the zone skipped.
QVector<qint64> apiaInstants(const QTimeZone& zone)
{
    QVector<qint64> instants;
    for (qint64 t = midnight(zone, QDate(2011, 12, 28)); t < midnight(zone, QDate(2012, 1, 3));
         t += 30 * Minute)
        instants << t;
    return instants;
}

// The days of that record: every date but 30 December.
QList<QDate> apiaDays()
{
    return {QDate(2011, 12, 28), QDate(2011, 12, 29), QDate(2011, 12, 31), QDate(2012, 1, 1),
            QDate(2012, 1, 2)};
}

QList<QDate> daysFrom(const QDate& first, int count)
{
    QList<QDate> days;
    for (int d = 0; d < count; ++d)
        days << first.addDays(d);
    return days;
}

// How the rows of one day of a record behave, where every other day gives
// a fit of its own.
enum class DayRows {
    Fitted,     // as the other days
    Missing,    // every field "nan"
    TwiceA,     // s = 2 a exactly on every row: s/a is 2 on every row
    OneReading, // the same s and a on every row: one s/a, sums that round
    ZeroA,      // a = 0 on every row: s/a is infinite on every row
};

// An HFD logger every `minutes` from `first` (UTC), `count` rows, two
// positions, whose relation of a to s/a gives each day a K-value of its
// own; the rows of `odd` are as `rows` says.
QByteArray fittedDaysFile(const QDateTime& first, int count, int minutes = 30, const QDate& odd = QDate(),
                          DayRows rows = DayRows::Fitted)
{
    QByteArray text = "Serial #,HFD8-100\nInstrument Name:,Oak\nDate,Time,Sym1,Asym1,Sym2,Asym2\n";
    const int perDay = 24 * 60 / minutes;
    for (int i = 0; i < count; ++i) {
        const QDateTime t = first.addSecs(60LL * minutes * i);
        const double k = 0.3 + 0.2 * (t.date().day() % 3), r = 1.1 + 0.02 * (i % perDay) * minutes / 30.0;
        text += t.toString("d/M/yyyy,HH:mm:ss").toLatin1();
        for (int p = 0; p < 2; ++p) {
            const QByteArray a = QByteArray::number(k + 0.1 * r + 0.05 * p, 'f', 6);
            QByteArray fields = QByteArray::number(r * a.toDouble(), 'f', 6) + "," + a;
            if (t.date() == odd) {
                switch (rows) {
                case DayRows::Fitted:
                    break;
                case DayRows::Missing:
                    fields = "nan,nan";
                    break;
                case DayRows::TwiceA:
                    fields = QByteArray::number(2 * a.toDouble(), 'f', 6) + "," + a;
                    break;
                case DayRows::OneReading:
                    fields = p == 0 ? "1.3,0.7" : "1.7,0.3";
                    break;
                case DayRows::ZeroA:
                    fields = QByteArray::number(r, 'f', 6) + ",0";
                    break;
                }
            }
            text += "," + fields;
        }
        text += "\n";
    }
    return text;
}

} // namespace

class TestKValueDays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void theDayThatHoldsARowGivesItsKValue_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("change");    // the day the clock goes back into the day before
        QTest::addColumn<int>("step");        // minutes
        QTest::addColumn<int>("start");       // minutes after midnight of the first row
        QTest::addColumn<int>("shownBefore"); // rows after the change that show the day before
        QTest::addColumn<QDateTime>("dayStart");
        QTest::addColumn<QDateTime>("dayEnd");
        const auto utc = [](int y, int m, int d, int h, int min) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
        };
        // 00:01 NDT on 4 November back to 23:01 NST on 3 November.
        QTest::newRow("St John's 2007, 5-minute logger")
            << QByteArray("America/St_Johns") << QDate(2007, 11, 4) << 5 << 0 << 11 << utc(2007, 11, 4, 2, 30)
            << utc(2007, 11, 5, 3, 30);
        QTest::newRow("St John's 2007, 30-minute logger")
            << QByteArray("America/St_Johns") << QDate(2007, 11, 4) << 30 << 0 << 1 << utc(2007, 11, 4, 2, 30)
            << utc(2007, 11, 5, 3, 30);
        // Rows at :00Z: the 03:00Z row shows 23:30 on 3 November, as the
        // row an hour before it does, and is on 4 November.
        QTest::newRow("St John's 2007, hourly logger at 30 minutes past")
            << QByteArray("America/St_Johns") << QDate(2007, 11, 4) << 60 << 30 << 1
            << utc(2007, 11, 4, 2, 30) << utc(2007, 11, 5, 3, 30);
        QTest::newRow("Goose Bay 2007") << QByteArray("America/Goose_Bay") << QDate(2007, 11, 4) << 5 << 0
                                        << 11 << utc(2007, 11, 4, 3, 0) << utc(2007, 11, 5, 4, 0);
        QTest::newRow("Moncton 1995") << QByteArray("America/Moncton") << QDate(1995, 10, 29) << 5 << 0 << 11
                                      << utc(1995, 10, 29, 3, 0) << utc(1995, 10, 30, 4, 0);
        // 02:00 (+11) on 5 March back to 23:00 (+08) on 4 March.
        QTest::newRow("Casey 2010") << QByteArray("Antarctica/Casey") << QDate(2010, 3, 5) << 5 << 0 << 12
                                    << utc(2010, 3, 4, 13, 0) << utc(2010, 3, 5, 16, 0);
        // Loggers that write no row in the minute that shows the new date
        // before the clock goes back: the rows after it are on the new day
        // all the same. 00:01 (+11) on 26 January back to 23:01 (+10).
        QTest::newRow("Guam 1969, 7-minute logger")
            << QByteArray("Pacific/Guam") << QDate(1969, 1, 26) << 7 << 0 << 8 << utc(1969, 1, 25, 13, 0)
            << utc(1969, 1, 26, 14, 0);
        // 00:01 (-02) on 30 October back to 22:01 (-04) on 29 October.
        QTest::newRow("Goose Bay 1988, 13-minute logger")
            << QByteArray("America/Goose_Bay") << QDate(1988, 10, 30) << 13 << 0 << 9
            << utc(1988, 10, 30, 2, 0) << utc(1988, 10, 31, 4, 0);
    }
    void theDayThatHoldsARowGivesItsKValue()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, change);
        QFETCH(int, step);
        QFETCH(int, start);
        QFETCH(int, shownBefore);
        QFETCH(QDateTime, dayStart);
        QFETCH(QDateTime, dayEnd);
        const LocalZone local(zone);
        const QTimeZone clock(zone);
        const QVector<qint64> instants = loggerInstants(clock, change, step, start);
        const QList<QDate> held = heldDays(clock, instants, change, dayStart, dayEnd);
        QTemporaryDir dir;
        const QString path = dir.filePath("hfd.csv");
        ScriptedPrompts prompts;
        LoadedHfd record;
        QVERIFY(record.loadWritten(path, hfdFile(clock, instants)));
        record.setKValues({change});
        record.run();
        const DataContainer& data = *record.data;
        QCOMPARE(data.m_dateTimes.size(), instants.size());
        for (int j = 0; j < instants.size(); ++j)
            QCOMPARE(data.m_dateTimes[j].toMSecsSinceEpoch(), instants[j]);

        // Each day listed once, in calendar order: 7 days, where the dates
        // the rows show come 9 times.
        const QList<QDate> days = daysFrom(change.addDays(-3), 7);
        QCOMPARE(data.datesAll, days);
        QCOMPARE(data.dates, days);
        QCOMPARE(record.settings->numDates, 7);

        // Every row corrected with its day's K-value.
        int movedRows = 0;
        for (int j = 0; j < instants.size(); ++j) {
            const QDateTime shown = shownAt(clock, instants[j]);
            movedRows += shown.date() == change.addDays(-1) && held[j] == change;
            for (int p = 0; p < 2; ++p) {
                const double k = record.kOfRow(p, j);
                const double expected = held[j] == change ? Changed : Usual;
                QVERIFY2(
                    std::fabs(k - expected) < 1e-9,
                    qPrintable(
                        QString("row shown %1 (%2Z) at position %3 takes %4, its day %5")
                            .arg(shown.toString("dd/MM HH:mm"),
                                 QDateTime::fromMSecsSinceEpoch(instants[j], Qt::UTC).toString("dd/MM HH:mm"))
                            .arg(p)
                            .arg(k)
                            .arg(expected)));
            }
        }
        QCOMPARE(movedRows, shownBefore);

        // The K-value series of the Files tree and Visualise: a point at
        // noon of each day on the logger's clock, never back in time.
        QVector<QDateTime> times;
        QVector<double> values, seconds;
        const QString kValues = "K-values (" + QString(QChar(0xb0)) + "C)";
        QVERIFY(SeriesByPath::get(
            record.file.get(),
            {path, record.file->sensorNames.first(), kValues, data.positionsStringList().first()}, &times,
            &values, &seconds));
        QCOMPARE(times.size(), days.size());
        for (int d = 0; d < days.size(); ++d) {
            QCOMPARE(shownAt(clock, times[d].toMSecsSinceEpoch()).toString("yyyy-MM-dd HH:mm"),
                     days[d].toString("yyyy-MM-dd") + " 12:00");
            QCOMPARE(values[d], days[d] == change ? Changed : Usual);
            if (d > 0)
                QVERIFY(seconds[d] > seconds[d - 1]);
        }

        // The day's fit takes the rows of its day, by instant: the first at
        // or after its start, the last before its end.
        record.settings->kValueDay = change;
        const QVector<double> window = data.sMinusAMovingWindow().first();
        const int dayFirst =
            int(std::lower_bound(instants.cbegin(), instants.cend(), dayStart.toMSecsSinceEpoch()) -
                instants.cbegin());
        const int dayLast =
            int(std::lower_bound(instants.cbegin(), instants.cend(), dayEnd.toMSecsSinceEpoch()) -
                instants.cbegin()) -
            1;
        QVERIFY(instants[dayFirst] - dayStart.toMSecsSinceEpoch() < step * Minute);
        QCOMPARE(window.size(), dayLast - dayFirst + 1);
        QCOMPARE(qRound(window.first() * 1000), dayFirst);
        QCOMPARE(qRound(window.last() * 1000), dayLast);

        // The day's total, as that of a record whose rows that show the day
        // before also take the changed K-value: where a row stands at the
        // day's start, only the rows of the day before the change differ
        // between the two (elsewhere the interval into the day starts at a
        // row of the day before).
        LoadedHfd both;
        QVERIFY(both.load(path));
        both.setKValues({change.addDays(-1), change});
        both.run();
        const double total = record.dailyTotal(change), expected = both.dailyTotal(change);
        QVERIFY(std::isfinite(expected));
        if (instants[dayFirst] == dayStart.toMSecsSinceEpoch())
            QVERIFY2(std::fabs(total - expected) < 1e-9 * std::fabs(expected),
                     qPrintable(QString("%1 instead of %2").arg(total, 0, 'f', 6).arg(expected, 0, 'f', 6)));

        // The other channels of a file list their days the same way.
        QString channels = "date time,Soil\nd/M/yyyy H:mm,T (C)\n";
        for (qint64 t : instants)
            channels += shownAt(clock, t).toString("d/M/yyyy H:mm") + ",1,\n";
        const QString sensorPath = dir.filePath("soil.csv");
        {
            QFile out(sensorPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(channels.toLatin1());
        }
        Sensor sensor("Soil", sensorPath, Sensor::CombinedDateTime);
        QVERIFY(sensor.load());
        QCOMPARE(sensor.dates(), days);
        // And a raw-temperature logger's blocks of two samples.
        QByteArray bin;
        for (qint64 t : instants) {
            const QDateTime shown = shownAt(clock, t);
            BinFileWriter::Block block;
            block.year = shown.date().year();
            block.month = shown.date().month();
            block.day = shown.date().day();
            block.hour = shown.time().hour();
            block.minute = shown.time().minute();
            block.records = {{20.0f, 20.1f, 19.9f, 20.0f}, {20.0f, 20.1f, 19.9f, 20.0f}};
            bin += BinFileWriter::block(BinFileWriter::R1_5, block);
        }
        StoreFixture raw(0);
        QVERIFY(raw.load("logger.bin", bin));
        QCOMPARE(raw.data.dateTimesAll.size(), instants.size());
        QCOMPARE(raw.data.datesAll, days);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A period that begins or ends on a row the clock shows on the day
    // before, after it went back, is a period of the new day: its K-value
    // days start or end there, and those rows take that day's K-value.
    void aPeriodInTheSecondPassHasTheNewDay()
    {
        const LocalZone local("America/St_Johns");
        const QTimeZone clock("America/St_Johns");
        const QDate change(2007, 11, 4);
        const QVector<qint64> instants = loggerInstants(clock, change, 5);
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        LoadedHfd record;
        QVERIFY(record.loadWritten(dir.filePath("hfd.csv"), hfdFile(clock, instants)));
        const QVector<QDateTime>& rows = record.data->dateTimesAll;
        // The second 23:10 of 3 November, 02:40Z on 4 November, and the second 23:50.
        const auto rowAt = [&](int hour, int minute) {
            const QDateTime at(QDate(2007, 11, 4), QTime(hour, minute), Qt::UTC);
            return int(instants.indexOf(at.toMSecsSinceEpoch()));
        };
        const int secondTen = rowAt(2, 40), secondFifty = rowAt(3, 20);
        QCOMPARE(shownAt(clock, instants[secondTen]).toString("dd/MM HH:mm"), QString("03/11 23:10"));

        record.setPeriod(rows[secondTen], rows.last());
        record.setKValues({change});
        record.run();
        QCOMPARE(record.data->dates, daysFrom(change, 4));
        QCOMPARE(record.period->kValuePeriods[1].first().endDate, change);
        QCOMPARE(record.period->kValuePeriodStrings().size(), 4);
        QCOMPARE(record.kOfRow(0, 0), Changed);

        record.setPeriod(rows.first(), rows[secondFifty]);
        record.setKValues({change});
        record.run();
        QCOMPARE(record.data->dates, daysFrom(change.addDays(-3), 4));
        QCOMPARE(record.period->kValuePeriods[1].last().endDate, change);
        QCOMPARE(record.kOfRow(0, record.data->m_dateTimes.size() - 1), Changed);

        // A period of the second pass alone: every row shows 3 November and
        // is on the 4th, whose K-value the Files tree and Visualise draw.
        record.setPeriod(rows[secondTen], rows[secondFifty]);
        record.setKValues({change});
        record.run();
        QCOMPARE(record.data->dates, QList<QDate>{change});
        QVector<QDateTime> times;
        QVector<double> values, seconds;
        QVERIFY(SeriesByPath::get(record.file.get(),
                                  {record.file->fileName, record.file->sensorNames.first(),
                                   "K-values (" + QString(QChar(0xb0)) + "C)",
                                   record.data->positionsStringList().first()},
                                  &times, &values, &seconds));
        QCOMPARE(values, QVector<double>{Changed});
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Apia's clock went from 29 December 2011 straight to 31 December: 30
    // December is no K-value day, and a window of w days holds w days the
    // clock shows, so the two days ending on the 31st are the 29th and 31st.
    void aDateTheClockNeverShowsIsNoKValueDay_data()
    {
        QTest::addColumn<int>("windowSize");
        QTest::addColumn<QList<QDate>>("begins"); // the first day of each listed day's window
        const QList<QDate> days = apiaDays();
        QTest::newRow("1 day") << 1 << days;
        QTest::newRow("2 days") << 2 << QList<QDate>{days[0], days[0], days[1], days[2], days[3]};
    }
    void aDateTheClockNeverShowsIsNoKValueDay()
    {
        QFETCH(int, windowSize);
        QFETCH(QList<QDate>, begins);
        const LocalZone local("Pacific/Apia");
        const QTimeZone clock("Pacific/Apia");
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        LoadedHfd record;
        QVERIFY(record.loadWritten(dir.filePath("apia.csv"), hfdFile(clock, apiaInstants(clock))));
        QCOMPARE(record.data->datesAll, apiaDays());
        record.period->kValuesBasedOn = KValuesBasis::MovingWindow;
        record.period->setKValuesWindowSize(windowSize);
        record.run();

        const QList<QDate> days = apiaDays();
        QList<QDate> listed;
        for (const KValuePeriod& entry : record.period->kValuePeriods.value(windowSize))
            listed << entry.endDate;
        QCOMPARE(listed, days);
        QCOMPARE(record.period->kValuePeriodStrings().size(), days.size());
        QVERIFY(!record.period->kValuePeriod(QDate(2011, 12, 30)));

        // Each day's fit takes the rows of its window's days: row i holds
        // s - a = i / 1000, and a day has 48 rows.
        for (int d = 0; d < days.size(); ++d) {
            record.settings->kValueDay = days[d];
            const QVector<double> window = record.data->sMinusAMovingWindow().first();
            const int firstRow = 48 * days.indexOf(begins[d]);
            QVERIFY2(window.size() == 48 * (d + 1) - firstRow,
                     qPrintable(QString("%1 rows in the window ending %2")
                                    .arg(window.size())
                                    .arg(days[d].toString(Qt::ISODate))));
            QCOMPARE(qRound(window.first() * 1000), firstRow);
            QCOMPARE(qRound(window.last() * 1000), 48 * (d + 1) - 1);
            // The automatic K-values come from those rows: a fit, not nothing.
            const KValue* kValue = record.period->kValuePeriod(days[d])->kValue(0);
            QVERIFY(kValue->automatic.kValueAverage != 0.0);
        }
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A project written where 30 December 2011 had K-value entries of its
    // own opens without a word; those entries apply to no row and are
    // written again as they were stored, and an entry of the 31st keeps its
    // K-value.
    void aStoredEntryOfADateTheClockNeverShowsAppliesToNoRow_data()
    {
        QTest::addColumn<int>("windowSize");
        QTest::addColumn<double>("kOf31st");
        QTest::newRow("1 day") << 1 << 0.5;
        QTest::newRow("2 days") << 2 << 0.25;
    }
    void aStoredEntryOfADateTheClockNeverShowsAppliesToNoRow()
    {
        QFETCH(int, windowSize);
        QFETCH(double, kOf31st);
        const LocalZone local("Pacific/Apia");
        const QTimeZone clock("Pacific/Apia");
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        LoadedHfd record;
        const QVector<qint64> instants = apiaInstants(clock);
        QVERIFY(record.loadWritten(dir.filePath("apia.csv"), hfdFile(clock, instants)));
        const QDate skipped(2011, 12, 30), next(2011, 12, 31);
        // The entries as a project stored them, each day's window counted in
        // calendar dates; the 31st's window of two days began on the 30th.
        const auto stored = [](int w, const QDate& begin, const QDate& end, double k) {
            KValuePeriod entry(w, begin, end);
            entry.setNumPositions(2);
            for (int p = 0; p < 2; ++p) {
                entry.kValue(p)->type = KValueType::Manual;
                entry.kValue(p)->manualValue = k;
            }
            return entry.stream();
        };
        const double kOfSkipped = 9.0;
        QString period = record.period->stream();
        period.replace("KValuesBasedOn=\"0\"", "KValuesBasedOn=\"1\"");
        period.replace("KValuesWindowSize=\"1\"", QString("KValuesWindowSize=\"%1\"").arg(windowSize));
        period.replace("</Period>", stored(1, skipped, skipped, kOfSkipped) + stored(1, next, next, 0.5) +
                                        stored(2, skipped.addDays(-1), skipped, kOfSkipped) +
                                        stored(2, skipped, next, 0.25) + "</Period>");
        QBuffer project;
        project.setData(("<Periods CurrentIndex=\"0\">" + period + "</Periods>").toUtf8());
        QVERIFY(project.open(QIODevice::ReadOnly));
        QVERIFY2(record.settings->periods.parse(&project),
                 qPrintable(record.settings->periods.errorString()));
        QCOMPARE(record.settings->periods.periods.size(), 1);
        QCOMPARE(record.period->kValuesWindowSize, windowSize);
        record.run();

        for (int j = 0; j < instants.size(); ++j) {
            const bool on31st = shownAt(clock, instants[j]).date() == next;
            for (int p = 0; p < 2; ++p) {
                const double k = record.kOfRow(p, j);
                QVERIFY2(
                    on31st ? k == kOf31st : std::fabs(k - kOfSkipped) > 1e-9,
                    qPrintable(
                        QString("row %1 (%2Z) takes %3")
                            .arg(j)
                            .arg(QDateTime::fromMSecsSinceEpoch(instants[j], Qt::UTC).toString("dd/MM HH:mm"))
                            .arg(k)));
            }
        }

        // Written again, the project holds the entries of the 30th as stored.
        const QString written = record.period->stream();
        for (const QString& entry :
             {stored(1, skipped, skipped, kOfSkipped), stored(2, skipped.addDays(-1), skipped, kOfSkipped)}) {
            QString indented;
            for (const QString& line : entry.split('\n', Qt::SkipEmptyParts))
                indented += "  " + line + '\n';
            QVERIFY2(written.contains(indented), qPrintable(written));
        }
        QCOMPARE(written.count("<KValuePeriod "), 4);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // Rows held on a zone of their own, loaded on a machine elsewhere: a
    // day's K-value is drawn at noon of that day on the rows' clock.
    void kValuePointsAtNoonOfTheRowsClock()
    {
        const LocalZone local("America/Los_Angeles");
        const QTimeZone auckland("Pacific/Auckland");
        auto* settings = new Settings;
        settings->sensorKind = SensorKind::Hfd;
        settings->sensorName = "S1";
        settings->numPositions = 1;
        settings->periods.setNumPositions(1);
        auto* data = new DataContainer;
        data->settings = settings;
        data->numPositions = 1;
        data->symmetricDegreesAll = data->asymmetricDegreesAll = DataContainer::Series(1);
        const QDateTime first(QDate(2021, 5, 31), QTime(0, 0), auckland);
        for (int h = 0; h < 72; ++h) {
            const QDateTime t = first.addSecs(3600 * h);
            data->dateTimesAll << t;
            data->secondsTimeLineAll << 3600.0 * h;
            data->symmetricDegreesAll[0] << 1.5;
            data->asymmetricDegreesAll[0] << 1.0;
        }
        data->datesAll = daysFrom(first.date(), 3);
        // The reader hands the record the clock of its rows.
        data->setClock(zoneClock(auckland));
        settings->periods.setClock(data->clock());
        Period* period = settings->periods.add(data->dateTimesAll.first(), data->dateTimesAll.last());
        settings->periods.currentIndex = 0;
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        for (KValuePeriod& entry : period->kValuePeriods[1]) {
            entry.kValue(0)->type = KValueType::Manual;
            entry.kValue(0)->manualValue = entry.endDate.day() / 10.0;
        }
        data->extractCurrentPeriod();
        File file("/d/auckland.csv");
        file.sensorNames << "S1";
        file.sensorKinds << SensorKind::Hfd;
        file.sensorSettingsList << settings;
        file.sensorDataList << data;

        QVector<QDateTime> times;
        QVector<double> values, seconds;
        QVERIFY(SeriesByPath::get(&file,
                                  {"/d/auckland.csv", "S1", "K-values (" + QString(QChar(0xb0)) + "C)",
                                   data->positionsStringList().first()},
                                  &times, &values, &seconds));
        QCOMPARE(values, (QVector<double>{3.1, 0.1, 0.2}));
        for (int d = 0; d < 3; ++d)
            QCOMPARE(times[d].toMSecsSinceEpoch(),
                     QDateTime(first.date().addDays(d), QTime(12, 0), auckland).toMSecsSinceEpoch());
        // 1 June at noon in Auckland: midnight UTC, not 19:00.
        QCOMPARE(times[1].toUTC(), QDateTime(QDate(2021, 6, 1), QTime(0, 0), Qt::UTC));

        // A period that begins at midnight of 1 June in Auckland, read back
        // from a project on the machine's clock (05:00 on 31 May): its days
        // are those of the rows' clock.
        const QDateTime june = first.addDays(1);
        Period* fromJune = settings->periods.add(june.toLocalTime(), data->dateTimesAll.last());
        QCOMPARE(fromJune->beginDateTime.date(), QDate(2021, 5, 31));
        settings->periods.currentIndex = settings->periods.periods.indexOf(fromJune);
        data->extractCurrentPeriod();
        QCOMPARE(data->dates, daysFrom(june.date(), 2));
        QCOMPARE(data->m_dateTimes.first(), june);
        QVERIFY(SeriesByPath::get(&file,
                                  {"/d/auckland.csv", "S1", "K-values (" + QString(QChar(0xb0)) + "C)",
                                   data->positionsStringList().first()},
                                  &times, &values, &seconds));
        QCOMPARE(times.size(), 2);
        QCOMPARE(times.first().toUTC(), QDateTime(QDate(2021, 6, 1), QTime(0, 0), Qt::UTC));
    }

    // A day whose rows cannot give a fit of its K-value type (one row,
    // markers that take in no row, no row that holds a value, rows that all
    // share one s/a) has no K-value of its own: the K-values series shows
    // none for it, and its rows are corrected with the
    // K-value of the nearest earlier day that has one, or at the record's
    // start of the nearest later, as if that K-value had been typed for it.
    // Where no day has one, no row has a flux density and no day a total.
    void aDayWithoutAFitTakesTheNearestFittedDaysKValue_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");           // DayRows of `odd`
        QTest::addColumn<QDate>("odd");          // the day without a fit
        QTest::addColumn<QList<QDate>>("empty"); // days whose markers take in no row
        QTest::addColumn<QDate>("lender");       // the day whose K-value its rows take; none: no day
        const int automatic = KValueType::Automatic, regression = KValueType::FromRegression;
        const int fitted = int(DayRows::Fitted);
        const QDateTime start(QDate(1995, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("last row at midnight") << start << 30 << 3 * 48 + 1 << automatic << fitted
                                              << QDate(1995, 1, 4) << QList<QDate>() << QDate(1995, 1, 3);
        QTest::newRow("first row half an hour before midnight")
            << start.addSecs(-1800) << 30 << 3 * 48 + 1 << automatic << fitted << QDate(1994, 12, 31)
            << QList<QDate>() << QDate(1995, 1, 1);

        // Rows every 10 minutes from 1 June 2021 to the midnight of the 4th.
        const QDateTime june(QDate(2021, 6, 1), QTime(0, 0), Qt::UTC);
        const int rows = 3 * 144 + 1;
        const QDate first(2021, 6, 1), second(2021, 6, 2), third(2021, 6, 3), fourth(2021, 6, 4);
        const QList<QDate> none;
        QTest::newRow("one row, from regression")
            << june << 10 << rows << regression << fitted << fourth << none << third;
        QTest::newRow("markers that take in no row")
            << june << 10 << rows << regression << fitted << second << QList<QDate>{second} << first;
        QTest::newRow("markers that take in no row on the first day")
            << june << 10 << rows << regression << fitted << first << QList<QDate>{first} << second;
        // A whole last day: it borrows from the day before it, or lends to
        // every day before it.
        QTest::newRow("last day of all s/a equal")
            << june << 10 << 4 * 144 << automatic << int(DayRows::TwiceA) << fourth << none << third;
        QTest::newRow("markers that take in no row before the last day")
            << june << 10 << 4 * 144 << regression << fitted << third << QList<QDate>{first, second, third}
            << fourth;
        QTest::newRow("markers that take in no row on any day")
            << june << 10 << rows << regression << fitted << second
            << QList<QDate>{first, second, third, fourth} << QDate();
        // a = 0 gives a flux density of 0 with any K-value, none without one.
        QTest::newRow("a = 0 where markers take in no row on any day")
            << june << 10 << rows << regression << int(DayRows::ZeroA) << second
            << QList<QDate>{first, second, third, fourth} << QDate();
        const QList<QPair<const char*, DayRows>> odd = {{"a day of nan", DayRows::Missing},
                                                        {"all s/a equal", DayRows::TwiceA},
                                                        {"one s/a whose sums round", DayRows::OneReading},
                                                        {"a = 0", DayRows::ZeroA}};
        for (const auto& [name, kind] : odd)
            for (int type : {automatic, regression})
                QTest::addRow("%s, %s", name, type == automatic ? "automatic" : "from regression")
                    << june << 10 << rows << type << int(kind) << second << none << first;
    }
    void aDayWithoutAFitTakesTheNearestFittedDaysKValue()
    {
        QFETCH(QDateTime, first);
        QFETCH(int, minutes);
        QFETCH(int, count);
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(QDate, odd);
        QFETCH(QList<QDate>, empty);
        QFETCH(QDate, lender);
        const LocalZone local("UTC");
        QTemporaryDir dir;
        const QString path = dir.filePath("hfd.csv");
        ScriptedPrompts prompts;
        QVERIFY(writeFile(path, fittedDaysFile(first, count, minutes, odd, DayRows(rows))));
        // Every day of the record of `type`, markers as the page leaves them
        // where they take in rows; `typed` K-values set as Manual.
        const auto run = [&](LoadedHfd* record, const QMap<QDate, QVector<double>>& typed) {
            if (!record->load(path))
                return false;
            record->period->kValuesBasedOn = KValuesBasis::MovingWindow;
            record->period->setKValuesWindowSize(1);
            for (KValuePeriod& entry : record->period->kValuePeriods[1])
                for (int p = 0; p < 2; ++p) {
                    KValue* kValue = entry.kValue(p);
                    kValue->type = type;
                    if (empty.contains(entry.endDate)) {
                        kValue->regressionLeftMarkerValue = 1e6;
                        kValue->regressionRightMarkerValue = 2e6;
                    }
                    if (typed.contains(entry.endDate)) {
                        kValue->type = KValueType::Manual;
                        kValue->manualValue = typed[entry.endDate][p];
                    }
                }
            record->run();
            return true;
        };
        LoadedHfd record;
        QVERIFY(run(&record, {}));
        QCOMPARE(record.data->dates.size(), 4);
        QVERIFY(record.data->dates.contains(odd));

        // The K-values the series of the Files tree and Visualise show: none
        // on the day without a fit (never 0), the lender's own.
        QVector<QDateTime> times;
        QVector<double> values, seconds;
        const QString kValues = "K-values (" + QString(QChar(0xb0)) + "C)";
        QVERIFY(SeriesByPath::get(
            record.file.get(),
            {path, record.file->sensorNames.first(), kValues, record.data->positionsStringList().first()},
            &times, &values, &seconds));
        QCOMPARE(values.size(), 4);
        const int oddIndex = int(record.data->dates.indexOf(odd));
        QVERIFY2(std::isnan(values.at(oddIndex)), qPrintable(QString::number(values.at(oddIndex))));
        QMap<QDate, QVector<double>> typed;
        if (lender.isValid()) {
            QVERIFY(values.at(record.data->dates.indexOf(lender)) > 0.1);
            QVector<double> lent;
            for (int p = 0; p < 2; ++p)
                lent << record.period->kValuePeriod(lender)->kValue(p)->kValueInUse();
            // Every day without a fit borrows from the same lender.
            for (const QDate& day : empty + QList<QDate>{odd})
                typed[day] = lent;
        }

        // The same record with the lender's K-values typed for that day.
        LoadedHfd same;
        QVERIFY(run(&same, typed));

        // Every row's flux density, and every day's total, the interval to
        // or from the day's rows included; where no day has a K-value none.
        const DataContainer& data = *record.data;
        QCOMPARE(data.m_fluxDensity.size(), same.data->m_fluxDensity.size());
        const auto equal = [&](double shown, double expected) {
            if (!lender.isValid())
                return std::isnan(shown);
            return std::isnan(expected) ? std::isnan(shown)
                                        : std::fabs(shown - expected) <= 1e-9 * std::fabs(expected);
        };
        int defined = 0;
        for (int p = 0; p < 3; ++p)
            for (int j = 0; j < data.m_dateTimes.size(); ++j) {
                const double shown = data.m_fluxDensity[p][j], expected = same.data->m_fluxDensity[p][j];
                defined += std::isfinite(expected);
                QVERIFY2(equal(shown, expected),
                         qPrintable(QString("row %1 at position %2: %3 instead of %4")
                                        .arg(data.m_dateTimes[j].toString(Qt::ISODate))
                                        .arg(p)
                                        .arg(shown)
                                        .arg(lender.isValid() ? QString::number(expected) : "no value")));
            }
        QVERIFY(!lender.isValid() || defined > 3 * 3 * 24 * 60 / minutes / 2);
        QCOMPARE(data.flowRateDailyDates, same.data->flowRateDailyDates);
        for (const QDate& day : data.flowRateDailyDates) {
            const double total = record.dailyTotal(day), expected = same.dailyTotal(day);
            QVERIFY2(
                equal(total, expected),
                qPrintable(
                    QString("%1: %2 instead of %3").arg(day.toString(Qt::ISODate)).arg(total).arg(expected)));
        }
        if (lender.isValid())
            QVERIFY(std::any_of(data.flowRateDailyDates.cbegin(), data.flowRateDailyDates.cend(),
                                [&](const QDate& day) { return std::isfinite(record.dailyTotal(day)); }));
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestKValueDays)
#include "tst_kvaluedays.moc"
