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
    // `first`, row i stamped with zones[zoneOf(i)], every value 1.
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
            text.write((reading.toString("yyyy-MM-dd HH:mm:ss ") + zone.name + "\t1\n").toLatin1());
        }
        text.close();
        File* file = Files::instance()->add(path);
        file->fileKind = DataFileKind::NonQelt;
        file->nonQeltSettings.dateTimeDateFormat = "yyyy-MM-dd";
        file->nonQeltSettings.dateTimeTimeFormat = "HH:mm:ss t";
        return file->loadNonQelt() && file->dateTimes.size() == rows ? file : nullptr;
    }

    // The lines of the graph data of `path` with a day Sum, as written.
    QStringList writtenDaySums(const QStringList& path)
    {
        VisualizeGraph graph("Days");
        VisualizeGraphCurve* curve = graph.addCurve(path);
        curve->title = "Value";
        VisualizeDataFilter sum;
        sum.type = VisualizeDataFilterType::Sum;
        sum.sumTimeWindowSize = 1;
        sum.sumTimeWindowUnit = WindowUnit::Day;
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
        QStringList expected{shownAt(zone.reading(first)) + " 0"};
        QVector<QDateTime> stepEnds = ends;
        stepEnds.prepend(first);
        stepEnds.append(last);
        for (int k = 0; k < rows.size(); ++k)
            expected << shownAt(zone.reading(stepEnds[k])) + ' ' + QString::number(rows[k])
                     << shownAt(zone.reading(stepEnds[k + 1])) + ' ' + QString::number(rows[k]);
        expected << shownAt(lastShown) + " 0";
        QCOMPARE(writtenDaySums(path), expected);
        VERIFY_PROMPTS_DONE(prompts);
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
