// The daily flows report of a sensor whose record has a gap, whose logger
// changed its interval, whose files overlap so that time runs back, or from
// which remove-data filters took measurements: a day that a gap or a break
// covers in part has empty fields, every other day its total, each date once.
// The calculations report's cumulated volume never falls and counts time the
// record covers twice once.
#include "CalculationsReport.h"
#include "DailyFlowsReport.h"
#include "DataFilterRemoveData.h"
#include "ExportFixture.h"
#include "ExportText.h"
#include "ReportColumn.h"
#include "TestMain.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{
using Span = QPair<QDateTime, QDateTime>;

const double Pi = 3.141592653589793;
const double FlowPerHour = 6.0; // cm3/h of the tree between spikes
const int Days = 22;            // 1 June 00:00 to 23 June 00:00

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute));
}

// Samples `minutes` apart from `from` to `to`.
QVector<QDateTime> every(int minutes, const QDateTime& from, const QDateTime& to)
{
    QVector<QDateTime> times;
    for (QDateTime t = from; t <= to; t = t.addSecs(60 * minutes))
        times << t;
    return times;
}

QVector<QDateTime> tenMinutes()
{
    return every(10, at(1, 0), at(Days + 1, 0));
}

// 144 cm3 on each whole day at 6 cm3/h; 23 June holds only the record's
// last instant, its midnight, and none of its water: it has no row.
QVector<double> wholeDays()
{
    return QVector<double>(Days, 24 * FlowPerHour);
}

QVector<double> without(QVector<double> totals, const QList<int>& days)
{
    for (int day : days)
        totals[day - 1] = qQNaN();
    return totals;
}

// The report's rows as date, DailyFlow and DailyFlowPlus fields.
QList<QStringList> reportRows(ExportPair& pair)
{
    DailyFlowsReport report(&pair.settings, &pair.data);
    const QStringList lines = writtenText(report).split('\n', Qt::SkipEmptyParts);
    QList<QStringList> rows;
    for (int i = 3; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(',');
        rows << QStringList{fields.value(0), fields.value(2), fields.value(3)};
    }
    return rows;
}

} // namespace

class TestDailyFlowGaps : public QObject
{
    Q_OBJECT

private slots:
    // Samples of the record in its order at 6 cm3/h; spikes in the signal
    // at the given times, taken out by a threshold filter over the whole
    // period; spans taken out by "remove all" filters; spans the logger
    // missed. The flow follows the signal the filters leave, so a spike left
    // in would show in its day's total. After time runs back the cumulated
    // volume grows again only past the latest time reached before.
    void removalsAndGaps_data()
    {
        QTest::addColumn<QVector<QDateTime>>("record");
        QTest::addColumn<QVector<QDateTime>>("spikes");
        QTest::addColumn<QVector<Span>>("removed");
        QTest::addColumn<QVector<Span>>("missed");
        QTest::addColumn<QVector<double>>("totals"); // cm3 from 1 June, NaN: empty fields
        QTest::addColumn<double>("hours");           // of flow in the last cumulated volume
        const QVector<QDateTime> none;
        QVector<QDateTime> noon;
        for (int day = 2; day <= 21; ++day)
            noon << at(day, 12);
        QVector<double> endCut = wholeDays().mid(0, Days);
        endCut.last() = (17 + 50.0 / 60) * FlowPerHour; // to the last sample before 18:00
        QVector<double> startCut = wholeDays();
        startCut.first() = 18 * FlowPerHour; // from 06:00

        QTest::addRow("one spike taken out by a threshold")
            << tenMinutes() << QVector<QDateTime>{at(3, 12)} << QVector<Span>{} << QVector<Span>{}
            << wholeDays() << 528.0;
        QTest::addRow("twenty spikes on twenty days")
            << tenMinutes() << noon << QVector<Span>{} << QVector<Span>{} << wholeDays() << 528.0;
        QTest::addRow("two neighbouring samples taken out")
            << tenMinutes() << QVector<QDateTime>{at(3, 12), at(3, 12, 10)} << QVector<Span>{}
            << QVector<Span>{} << wholeDays() << 528.0;
        QTest::addRow("90 minutes removed")
            << tenMinutes() << none << QVector<Span>{{at(3, 10), at(3, 11, 30)}} << QVector<Span>{}
            << without(wholeDays(), {3}) << 528.0;
        QTest::addRow("removed across midnight")
            << tenMinutes() << none << QVector<Span>{{at(3, 23), at(4, 1)}} << QVector<Span>{}
            << without(wholeDays(), {3, 4}) << 528.0;
        QTest::addRow("logger off for four hours")
            << tenMinutes() << none << QVector<Span>{} << QVector<Span>{{at(3, 10), at(3, 14)}}
            << without(wholeDays(), {3}) << 528.0;
        QTest::addRow("removed at the end of the period")
            << tenMinutes() << none << QVector<Span>{{at(22, 18), at(23, 0)}} << QVector<Span>{} << endCut
            << 21 * 24 + 17 + 50.0 / 60;
        QTest::addRow("removed at the start of the period")
            << tenMinutes() << none << QVector<Span>{{at(1, 0), at(1, 5, 50)}} << QVector<Span>{} << startCut
            << 522.0;

        // A logger whose interval changes keeps every total: 144 cm3 a day
        // whatever the interval.
        QTest::addRow("10-minute data, then hourly")
            << every(10, at(1, 0), at(12, 0)) + every(60, at(12, 1), at(23, 0)) << none << QVector<Span>{}
            << QVector<Span>{} << wholeDays() << 528.0;
        QTest::addRow("hourly data, then 10-minute")
            << every(60, at(1, 0), at(12, 0)) + every(10, at(12, 0, 10), at(23, 0)) << none << QVector<Span>{}
            << QVector<Span>{} << wholeDays() << 528.0;
        // Three days without a measurement after 10 minutes: a gap over
        // every day of the record, 1 June to 4 June.
        QTest::addRow("three measurements")
            << QVector<QDateTime>{at(1, 12), at(1, 12, 10), at(4, 12)} << none << QVector<Span>{}
            << QVector<Span>{} << QVector<double>(4, qQNaN()) << 72.0;
        // A second file from 10 June 06:00 after a first to 12 June 12:00:
        // 10 to 12 June come again (12 June is left and 10 June come back to
        // in part); 9 and 13 June are whole days of one run.
        QTest::addRow("a record that runs back two days and a half")
            << every(10, at(1, 0), at(12, 12)) + every(10, at(10, 6), at(23, 0)) << none << QVector<Span>{}
            << QVector<Span>{} << without(wholeDays(), {10, 11, 12}) << 528.0;
        QTest::addRow("a record that runs back three hours")
            << every(10, at(1, 0), at(12, 12)) + every(10, at(12, 9), at(23, 0)) << none << QVector<Span>{}
            << QVector<Span>{} << without(wholeDays(), {12}) << 528.0;
        // Every date comes again.
        QTest::addRow("a record merged with itself")
            << tenMinutes() + tenMinutes() << none << QVector<Span>{} << QVector<Span>{}
            << QVector<double>(Days, qQNaN()) << 528.0;
        // The second file starts at the first one's last time: that sample
        // again adds nothing and breaks nothing.
        QTest::addRow("a time repeated where two files meet")
            << every(10, at(1, 0), at(12, 12)) + every(10, at(12, 12), at(23, 0)) << none << QVector<Span>{}
            << QVector<Span>{} << wholeDays() << 528.0;
        // The second file passes the first one's last time (12 June 12:00)
        // between two samples: of that interval only the five minutes after
        // it count.
        QVector<double> fiveMinutesMore = without(wholeDays(), {12});
        fiveMinutesMore << FlowPerHour / 12;
        QTest::addRow("a record that runs back and passes its end between two samples")
            << every(10, at(1, 0), at(12, 12)) + every(10, at(12, 9, 5), at(23, 0, 5)) << none
            << QVector<Span>{} << QVector<Span>{} << fiveMinutesMore << 528.0 + 5.0 / 60;
        // A second file wholly before the first: the day the first run
        // leaves off and the day the second comes back to have no total,
        // the days between their own; the cumulated volume stays where the
        // first run left it, never back to the latest time it reached.
        QVector<double> before = wholeDays().mid(0, Days);
        before[10] = before[11] = 18 * FlowPerHour; // to 11 June 18:00, from 12 June 06:00
        QTest::addRow("a second file wholly before the first")
            << every(10, at(12, 6), at(22, 18)) + every(10, at(1, 6), at(11, 18)) << none << QVector<Span>{}
            << QVector<Span>{} << without(before, {1, 22}) << 10.5 * 24;
        // A second file from 1 September 2023, 274 days before the first,
        // to 2 June 12:00: its days come after the first file's, more than
        // 255 days earlier, and still stand once each in calendar order. 1
        // September is come back to in part, 1 and 2 June are met twice, 23
        // June is left at its midnight (none of its water); 29 October 2023
        // has 25 hours, 31 March 2024 has 23.
        const QDate autumn(2023, 9, 1);
        QVector<double> longBefore(autumn.daysTo(QDate(2024, 6, 1)), 24 * FlowPerHour);
        longBefore.first() = qQNaN();
        longBefore[autumn.daysTo(QDate(2023, 10, 29))] = 25 * FlowPerHour;
        longBefore[autumn.daysTo(QDate(2024, 3, 31))] = 23 * FlowPerHour;
        longBefore << without(wholeDays(), {1, 2});
        QTest::addRow("a second file more than 255 days before the first")
            << tenMinutes() + every(60, QDateTime(autumn, QTime(6, 0)), at(2, 12)) << none << QVector<Span>{}
            << QVector<Span>{} << longBefore << 528.0;
    }
    void removalsAndGaps()
    {
        QFETCH(QVector<QDateTime>, record);
        QFETCH(QVector<QDateTime>, spikes);
        QFETCH(QVector<Span>, removed);
        QFETCH(QVector<Span>, missed);
        QFETCH(QVector<double>, totals);
        QFETCH(double, hours);

        ExportPair pair(SensorKind::Hfd, "H", 1);
        pair.settings.fixedXylemRadius = 5;
        pair.settings.sapWoodDepth = 1;
        pair.settings.firstThermocoupleDepth = 0.5;
        pair.settings.thermocoupleDistance = 1;
        DataContainer& data = pair.data;
        data.m_symmetricDegrees = {{}};
        for (const QDateTime& t : record) {
            auto inside = [&t](const Span& span) { return span.first <= t && t <= span.second; };
            if (std::any_of(missed.cbegin(), missed.cend(), inside))
                continue;
            data.m_secondsTimeLine << record.first().secsTo(t);
            data.m_dateTimes << t;
            data.m_symmetricDegrees[0] << (spikes.contains(t) ? 50.0 : 1.0);
        }
        DataFilterRemoveData threshold(at(1, 0), at(Days + 1, 0), DataFilterRemoveData::AboveOrEqual);
        threshold.aboveValue = 10;
        data.filterDataRemoveData(&threshold);
        for (const Span& span : removed) {
            DataFilterRemoveData all(span.first, span.second, DataFilterRemoveData::All);
            data.filterDataRemoveData(&all);
        }
        // The one position's ring holds 9 pi cm2: the signal's 1 is 6 cm3/h.
        QVector<double> flux = data.m_symmetricDegrees[0];
        for (double& value : flux)
            value *= FlowPerHour / (9 * Pi);
        data.m_fluxDensity = {flux, flux};
        data.calculateFlowRate();

        const QList<QStringList> rows = reportRows(pair);
        QCOMPARE(rows.size(), totals.size());
        const QDate first = std::min_element(record.cbegin(), record.cend())->date();
        for (int k = 0; k < rows.size(); ++k) {
            const QString day = ExportText::shortDate(first.addDays(k));
            QCOMPARE(rows[k].first(), day);
            for (const QString& field : rows[k].mid(1)) {
                if (std::isnan(totals[k])) {
                    QVERIFY2(field.isEmpty(), qPrintable(day + ": " + field));
                } else {
                    bool number = false;
                    QVERIFY2(std::fabs(field.toDouble(&number) - totals[k]) < 1e-6 && number,
                             qPrintable(day + ": " + field));
                }
            }
        }
        // The cumulated volume of a tree that always drinks only grows,
        // however the time line runs.
        CalculationsReport calculations(&pair.settings, &pair.data);
        const QVector<double> cumulated = reportColumn(calculations, "Cumulated+");
        QCOMPARE(cumulated.size(), data.m_dateTimes.size());
        for (int i = 1; i < cumulated.size(); ++i)
            QVERIFY2(cumulated[i] >= cumulated[i - 1], qPrintable(data.m_dateTimes[i].toString(Qt::ISODate) +
                                                                  ": " + QString::number(cumulated[i])));
        QVERIFY2(std::fabs(cumulated.last() - hours * FlowPerHour) < 1e-6,
                 qPrintable(QString::number(cumulated.last())));
    }
};

CORVANE_TEST_MAIN(TestDailyFlowGaps)
#include "tst_dailyflowgaps.moc"
