// A record keeps the clock its rows were read on. Another logger's rows
// stamped with a zone that changes its standard offset near the first row
// (Casey 2010, Pyongyang 2015) keep that zone's days, labels and written
// dates, whatever the system's zone; a file whose stamps change zone takes
// its days from the zone of its first stamp.
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "GraphDataExport.h"
#include "LocalZone.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "QuickView.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeDataFilter.h"
#include "VisualizeGraph.h"
#include "VisualizeGraphCurve.h"

#include <QTemporaryDir>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

namespace
{
const qint64 Hour = 3600;

// A zone's offset (seconds) before and after one change at `change`.
struct Zone {
    QString name;
    QDateTime change;
    qint64 before;
    qint64 after;

    qint64 offsetAt(const QDateTime& instant) const { return instant < change ? before : after; }
    // What the zone's clock shows at an instant, held as UTC.
    QDateTime reading(const QDateTime& instant) const { return instant.addSecs(offsetAt(instant)); }
};

QDateTime utc(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

QString shownAt(const QDateTime& reading)
{
    return ExportText::shortDate(reading.date()) + ' ' + ExportText::shortTime(reading.time());
}
} // namespace

Q_DECLARE_METATYPE(Zone)

class TestRecordClock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Another logger's file of `rows` rows `step` seconds apart from
    // `first`, row i stamped with zones[zoneOf(i)], every value 1. Rows of a
    // zone without a name are on the local clock, without a stamp.
    template <typename ZoneOf>
    File* load(const QString& name, const QDateTime& first, qint64 step, int rows, const QVector<Zone>& zones,
               ZoneOf zoneOf)
    {
        const QString path = m_folder.filePath(name + ".txt");
        QFile text(path);
        if (!text.open(QIODevice::WriteOnly))
            return nullptr;
        text.write("Time\tValue\n");
        for (int row = 0; row < rows; ++row) {
            const Zone& zone = zones[zoneOf(row)];
            const QDateTime reading = zone.reading(first.addSecs(step * row));
            const QString stamp = zone.name.isEmpty() ? QString() : ' ' + zone.name;
            text.write((reading.toString("yyyy-MM-dd HH:mm:ss") + stamp + "\t1\n").toLatin1());
        }
        text.close();
        File* file = Files::instance()->add(path);
        file->fileKind = DataFileKind::NonQelt;
        file->nonQeltSettings.dateTimeDateFormat = "yyyy-MM-dd";
        file->nonQeltSettings.dateTimeTimeFormat = zones.first().name.isEmpty() ? "HH:mm:ss" : "HH:mm:ss t";
        return file->loadNonQelt() && file->dateTimes.size() == rows ? file : nullptr;
    }

    // The lines of the graph data of `path` with a Sum (or an Average) over
    // windows of `days` days, as written.
    QStringList writtenDaySums(const QStringList& path, int days = 1, bool average = false)
    {
        VisualizeGraph graph("Days");
        VisualizeGraphCurve* curve = graph.addCurve(path);
        curve->title = "Value";
        VisualizeDataFilter sum;
        sum.type = average ? VisualizeDataFilterType::Average : VisualizeDataFilterType::Sum;
        sum.sumTimeWindowSize = sum.averageTimeWindowSize = days;
        sum.sumTimeWindowUnit = sum.averageTimeWindowUnit = WindowUnit::Day;
        sum.curveIds << curve->id;
        graph.dataFilters.append(sum);
        const QString written = m_folder.filePath("sums.txt");
        if (GraphDataExport(&graph, QDateTime(), 0.0, TimeLineClock()).write(written) != QStringList{written})
            return {};
        QFile out(written);
        if (!out.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        const QList<QByteArray> all = out.readAll().split('\n');
        for (int i = 1; i < all.size(); ++i) {
            const QList<QByteArray> fields = all[i].split('\t');
            if (fields.size() >= 4)
                lines << QString(fields[0] + ' ' + fields[2] + ' ' + fields[3]);
        }
        return lines;
    }

    // Those lines as they should be: steps from the first row, one per
    // window, each ending at ends[k] (the last at the last row) at values[k],
    // shown on the zone's clock.
    static QStringList steps(const Zone& zone, const QDateTime& first, const QDateTime& last,
                             const QVector<QDateTime>& ends, const QVector<int>& values)
    {
        QStringList expected{shownAt(zone.reading(first)) + " 0"};
        QVector<QDateTime> stepEnds = ends;
        stepEnds.prepend(first);
        stepEnds.append(last);
        for (int k = 0; k < values.size(); ++k)
            expected << shownAt(zone.reading(stepEnds[k])) + ' ' + QString::number(values[k])
                     << shownAt(zone.reading(stepEnds[k + 1])) + ' ' + QString::number(values[k]);
        expected << shownAt(zone.reading(last)) + " 0";
        return expected;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void daysOfTheStampsZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<QDateTime>("first");
        // Where each day window ends (UTC) and the rows each window holds.
        QTest::addColumn<QVector<QDateTime>>("ends");
        QTest::addColumn<QVector<int>>("rows");
        // Casey put its clock back from 02:00 +11 to 23:00 +08 on 5 March
        // 2010: 5 March lasts 27 hours. Pyongyang went from +09 to +08:30 at
        // midnight of 15 August 2015: 14 August lasts 24 and a half.
        const Zone casey{"Antarctica/Casey", utc(2010, 3, 4, 15), 11 * Hour, 8 * Hour};
        const Zone pyongyang{"Asia/Pyongyang", utc(2015, 8, 14, 15), 9 * Hour, 8 * Hour + 1800};
        const QVector<QDateTime> caseyEnds{utc(2010, 3, 4, 13), utc(2010, 3, 5, 16), utc(2010, 3, 6, 16)};
        const QVector<QDateTime> pyongyangEnds{utc(2015, 8, 14, 15, 30), utc(2015, 8, 15, 15, 30),
                                               utc(2015, 8, 16, 15, 30)};
        for (const QByteArray& system : {QByteArray("UTC"), QByteArray("Europe/Berlin")}) {
            QTest::newRow(("Casey 2010, " + system).constData())
                << system << casey << utc(2010, 3, 4, 6) << caseyEnds << QVector<int>{43, 162, 144, 51};
            QTest::newRow(("Pyongyang 2015, " + system).constData())
                << system << pyongyang << utc(2015, 8, 14, 10) << pyongyangEnds
                << QVector<int>{34, 144, 144, 78};
        }
    }

    void daysOfTheStampsZone()
    {
        QFETCH(QByteArray, system);
        QFETCH(Zone, zone);
        QFETCH(QDateTime, first);
        QFETCH(QVector<QDateTime>, ends);
        QFETCH(QVector<int>, rows);
        const LocalZone local(system);
        ScriptedPrompts prompts;
        const int count = 400;
        const qint64 step = 600;
        File* file = load(QString(zone.name).replace('/', '_') + '_' + QString(system).replace('/', '_'),
                          first, step, count, {zone}, [](int) { return 0; });
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        const QStringList path{file->fileName, "Value"};
        const QDateTime last = first.addSecs(step * (count - 1));

        // The Quick View labels the last row with its stamp.
        QuickView view;
        view.updateRequired = true;
        view.redraw(path);
        const QwtScaleDraw* axis = view.plotWidget->plot->axisScaleDraw(QwtPlot::xBottom);
        const QLocale locale = QLocale::system();
        const QDateTime lastShown = zone.reading(last);
        QCOMPARE(axis->label(file->secondsTimeLine.last()).text(),
                 locale.toString(lastShown.date(), QLocale::ShortFormat) + "\n" +
                     locale.toString(lastShown.time(), QLocale::ShortFormat));

        // Visualise's day Sum, as its graph data is written: steps from the
        // first row, one per day of the zone, each ending at the zone's
        // midnight, the last at the last row.
        QCOMPARE(writtenDaySums(path), steps(zone, first, last, ends, rows));
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->remove(file->fileName);
    }

    // Visualise's windows of several days hold that many days the clock
    // shows: Apia skipped 30 December 2011 (from 23:59:59 on the 29th at
    // -10 to the 31st at +14), so a window of 2 days from the 28th holds the
    // 28th and 29th, the next the 31st and 1 January, one of 7 days from the
    // 28th ends where 4 January ends. Rows on the local clock and rows
    // stamped with the zone, read on another machine; hourly from noon on
    // 27 December, so the first window ends at the next midnight with 13.
    // The written graph data show where each window ends and, for Sum, the
    // rows it holds (every Average is 1).
    void windowsOfShownDays_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("average");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<QDateTime>>("ends");
        QTest::addColumn<QVector<int>>("rows");
        const QDateTime change = utc(2011, 12, 30, 10);
        const Zone local{QString(), change, -10 * Hour, 14 * Hour};
        const Zone stamped{"Pacific/Apia", change, -10 * Hour, 14 * Hour};
        const QVector<QDateTime> twoDays{utc(2011, 12, 28, 10), change, utc(2012, 1, 1, 10),
                                         utc(2012, 1, 3, 10)};
        const QVector<QDateTime> sevenDays{utc(2011, 12, 28, 10), utc(2012, 1, 4, 10)};
        for (bool average : {false, true}) {
            const char* filter = average ? "Average" : "Sum";
            for (const auto& [system, zone] : {std::make_pair(QByteArray("Pacific/Apia"), local),
                                               std::make_pair(QByteArray("UTC"), stamped)}) {
                const char* rows = zone.name.isEmpty() ? "local clock" : "stamped, system UTC";
                QTest::addRow("%s of 2 days, %s", filter, rows)
                    << system << zone << 2 << average << 167 << twoDays
                    << (average ? QVector<int>(5, 1) : QVector<int>{13, 48, 48, 48, 10});
                QTest::addRow("%s of 7 days, %s", filter, rows)
                    << system << zone << 7 << average << 186 << sevenDays
                    << (average ? QVector<int>(3, 1) : QVector<int>{13, 168, 5});
            }
        }
    }

    void windowsOfShownDays()
    {
        QFETCH(QByteArray, system);
        QFETCH(Zone, zone);
        QFETCH(int, days);
        QFETCH(bool, average);
        QFETCH(int, count);
        QFETCH(QVector<QDateTime>, ends);
        QFETCH(QVector<int>, rows);
        const LocalZone local(system);
        ScriptedPrompts prompts;
        const QDateTime first = utc(2011, 12, 27, 22);
        File* file =
            load(QStringLiteral("apia_%1_%2").arg(days).arg(zone.name.isEmpty() ? "local" : "stamped"), first,
                 Hour, count, {zone}, [](int) { return 0; });
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        const QDateTime last = first.addSecs(Hour * (count - 1));
        QCOMPARE(writtenDaySums({file->fileName, "Value"}, days, average),
                 steps(zone, first, last, ends, rows));
        Files::instance()->remove(file->fileName);
    }

    // UTC-stamped rows from 20:00Z, read on a Tokyo machine, where 20:00Z is
    // 05:00 the next day: the first day window is the rest of the rows' own
    // day, four hours and the row at its end, not that and the next day.
    void firstDayOfTheRowsClock()
    {
        const LocalZone local("Asia/Tokyo");
        ScriptedPrompts prompts;
        const QDateTime first = utc(2021, 6, 1, 20);
        const Zone zone{"UTC", first, 0, 0};
        File* file = load("utc_in_tokyo", first, Hour, 34, {zone}, [](int) { return 0; });
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(writtenDaySums({file->fileName, "Value"}),
                 steps(zone, first, first.addSecs(33 * Hour), {utc(2021, 6, 2, 0), utc(2021, 6, 3, 0)},
                       {5, 24, 5}));
        Files::instance()->remove(file->fileName);
    }

    // A logger reset from London's clock to Berlin's: the Berlin rows take
    // London's days. Day 3 June of a fixed x range runs from the row London
    // shows at 00:00 (Berlin's 01:00) to the one it shows at 23:00.
    void daysOfTheFirstStampsZone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    }

    void daysOfTheFirstStampsZone()
    {
        QFETCH(QByteArray, system);
        const LocalZone local(system);
        ScriptedPrompts prompts;
        const QDateTime first = utc(2021, 6, 1, 0);
        const Zone london{"Europe/London", first, Hour, Hour};
        const Zone berlin{"Europe/Berlin", first, 2 * Hour, 2 * Hour};
        File* file = load("reset_" + QString(system).replace('/', '_'), first, Hour, 5 * 24, {london, berlin},
                          [](int row) { return row < 36 ? 0 : 1; });
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);

        QuickView view;
        view.plotProperties.xAxisAutoscale = false;
        view.plotProperties.xAxisMinimum = QDate(2021, 6, 3);
        view.plotProperties.xAxisMaximum = QDate(2021, 6, 3);
        view.updateRequired = true;
        view.redraw({file->fileName, "Value"});
        Plot* plot = view.plotWidget->plot;
        plot->updateAxes();
        const QwtScaleDiv& range = plot->axisScaleDiv(QwtPlot::xBottom);
        const auto xOf = [&](const QDateTime& instant) {
            return file->secondsTimeLine.first() + first.secsTo(instant);
        };
        QCOMPARE(range.lowerBound(), xOf(utc(2021, 6, 2, 23)));
        QCOMPARE(range.upperBound(), xOf(utc(2021, 6, 3, 22)));
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->remove(file->fileName);
    }
};

CORVANE_TEST_MAIN(TestRecordClock)
#include "tst_recordclock.moc"
