// The daily flows report of a sensor whose record has a gap or from which
// remove-data filters took measurements: a day that a gap covers in part has
// empty fields, every other day its total.
#include "DailyFlowsReport.h"
#include "DataFilterRemoveData.h"
#include "ExportFixture.h"
#include "ExportText.h"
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

// 144 cm3 on each whole day at 6 cm3/h; 23 June holds only its midnight.
QVector<double> wholeDays()
{
    QVector<double> totals(Days, 24 * FlowPerHour);
    totals << 0.0;
    return totals;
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
    // Samples every 10 minutes at 6 cm3/h; spikes in the signal at the
    // given times, taken out by a threshold filter over the whole period;
    // spans taken out by "remove all" filters; spans the logger missed.
    // The flow follows the signal the filters leave, so a spike left in
    // would show in its day's total.
    void removalsAndGaps_data()
    {
        QTest::addColumn<QVector<QDateTime>>("spikes");
        QTest::addColumn<QVector<Span>>("removed");
        QTest::addColumn<QVector<Span>>("missed");
        QTest::addColumn<QVector<double>>("totals"); // cm3 from 1 June, NaN: empty fields
        QVector<QDateTime> noon;
        for (int day = 2; day <= 21; ++day)
            noon << at(day, 12);
        QVector<double> endCut = wholeDays().mid(0, Days);
        endCut.last() = (17 + 50.0 / 60) * FlowPerHour; // to the last sample before 18:00
        QVector<double> startCut = wholeDays();
        startCut.first() = 18 * FlowPerHour; // from 06:00

        QTest::addRow("one spike taken out by a threshold")
            << QVector<QDateTime>{at(3, 12)} << QVector<Span>{} << QVector<Span>{} << wholeDays();
        QTest::addRow("twenty spikes on twenty days")
            << noon << QVector<Span>{} << QVector<Span>{} << wholeDays();
        QTest::addRow("two neighbouring samples taken out")
            << QVector<QDateTime>{at(3, 12), at(3, 12, 10)} << QVector<Span>{} << QVector<Span>{}
            << wholeDays();
        QTest::addRow("90 minutes removed")
            << QVector<QDateTime>{} << QVector<Span>{{at(3, 10), at(3, 11, 30)}} << QVector<Span>{}
            << without(wholeDays(), {3});
        QTest::addRow("removed across midnight")
            << QVector<QDateTime>{} << QVector<Span>{{at(3, 23), at(4, 1)}} << QVector<Span>{}
            << without(wholeDays(), {3, 4});
        QTest::addRow("logger off for four hours")
            << QVector<QDateTime>{} << QVector<Span>{} << QVector<Span>{{at(3, 10), at(3, 14)}}
            << without(wholeDays(), {3});
        QTest::addRow("removed at the end of the period")
            << QVector<QDateTime>{} << QVector<Span>{{at(22, 18), at(23, 0)}} << QVector<Span>{} << endCut;
        QTest::addRow("removed at the start of the period")
            << QVector<QDateTime>{} << QVector<Span>{{at(1, 0), at(1, 5, 50)}} << QVector<Span>{} << startCut;
    }
    void removalsAndGaps()
    {
        QFETCH(QVector<QDateTime>, spikes);
        QFETCH(QVector<Span>, removed);
        QFETCH(QVector<Span>, missed);
        QFETCH(QVector<double>, totals);

        ExportPair pair(SensorKind::Hfd, "H", 1);
        pair.settings.fixedXylemRadius = 5;
        pair.settings.sapWoodDepth = 1;
        pair.settings.firstThermocoupleDepth = 0.5;
        pair.settings.thermocoupleDistance = 1;
        DataContainer& data = pair.data;
        data.m_symmetricDegrees = {{}};
        for (QDateTime t = at(1, 0); t <= at(Days + 1, 0); t = t.addSecs(600)) {
            auto inside = [&t](const Span& span) { return span.first <= t && t <= span.second; };
            if (std::any_of(missed.cbegin(), missed.cend(), inside))
                continue;
            data.m_secondsTimeLine << at(1, 0).secsTo(t);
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
        for (int k = 0; k < rows.size(); ++k) {
            const QString day = ExportText::shortDate(QDate(2024, 6, k + 1));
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
    }
};

CORVANE_TEST_MAIN(TestDailyFlowGaps)
#include "tst_dailyflowgaps.moc"
