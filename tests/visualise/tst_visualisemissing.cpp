#include "TestMain.h"
#include "VisualizeDataFilter.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace
{
struct Series {
    QVector<QDateTime> t;
    QVector<double> x;
    QVector<double> y;
};

// Three days of ten-minute samples from 1 June, with a few stretches the
// logger missed (up to three hours) and pairs of samples at one instant.
Series generated(quint32 seed)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2024, 6, 1), QTime(0, 0));
    Series s;
    double x = 0;
    while (x < 3 * 86400.0) {
        s.t << start.addMSecs(qint64(x * 1000));
        s.x << x;
        s.y << 2 + std::sin(x / 10000) + random.generateDouble() - (random.bounded(20) == 0 ? 5 : 0);
        const int step = random.bounded(60);
        x += step == 0 ? 0.0 : step == 1 ? 600.0 * random.bounded(2, 19) : 600.0;
    }
    return s;
}

// The samples whose index `marked` holds: with `remove`, left out; else
// their values NaN, as a reader gives a field marked missing.
Series withMarked(const Series& s, const QVector<bool>& marked, bool remove)
{
    Series result;
    for (int i = 0; i < s.x.size(); ++i) {
        if (marked[i] && remove)
            continue;
        result.t << s.t[i];
        result.x << s.x[i];
        result.y << (marked[i] ? qQNaN() : s.y[i]);
    }
    return result;
}

bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// Empty when `got` holds what `want` holds at each of its points, in order,
// and nothing (NaN) at the points only `got` has.
QString firstDifference(const Series& got, const Series& want)
{
    int i = 0, k = 0;
    while (i < want.x.size() || k < got.x.size()) {
        // A point without a value at the time of another (two samples at one
        // instant) is one only `got` has.
        const bool extra = k < got.x.size() && std::isnan(got.y[k]) &&
                           (i == want.x.size() || (got.x[k] == want.x[i] && !std::isnan(want.y[i])));
        if (extra || (k < got.x.size() && (i == want.x.size() || got.x[k] < want.x[i]))) {
            if (!std::isnan(got.y[k]))
                return QString("%1 at %2 s only with the missing samples").arg(got.y[k]).arg(got.x[k]);
            ++k;
        } else if (k == got.x.size() || want.x[i] < got.x[k]) {
            return QString("no %1 at %2 s").arg(want.y[i]).arg(want.x[i]);
        } else {
            if (got.t[k] != want.t[i] || !same(got.y[k], want.y[i]))
                return QString("%1 at %2 s (%3), without the samples %4 (%5)")
                    .arg(got.y[k], 0, 'g', 12)
                    .arg(got.x[k])
                    .arg(got.t[k].toString(Qt::ISODate))
                    .arg(want.y[i], 0, 'g', 12)
                    .arg(want.t[i].toString(Qt::ISODate));
            ++i;
            ++k;
        }
    }
    return QString();
}

// Which samples a case marks missing.
QVector<bool> marks(const Series& s, const QString& which, int rangeFirst, int rangeLast, quint32 seed)
{
    const int n = s.x.size();
    QVector<bool> marked(n, false);
    const auto span = [&](double from, double to) {
        for (int i = 0; i < n; ++i)
            marked[i] = marked[i] || (s.x[i] >= from && s.x[i] < to);
    };
    if (which == "first sample")
        marked[0] = true;
    else if (which == "last sample")
        marked[n - 1] = true;
    else if (which == "first day")
        span(0, 86400);
    else if (which == "last day")
        span(2 * 86400, 3 * 86400);
    else if (which == "a middle hour")
        span(86400 + 10 * 3600, 86400 + 11 * 3600);
    else if (which == "a middle sample")
        marked[n / 2] = true;
    else if (which == "range's first and last samples")
        marked[rangeFirst] = marked[rangeLast] = true;
    else if (which == "scattered") {
        QRandomGenerator random(seed * 7 + 1);
        for (int i = 0; i < n; ++i)
            marked[i] = random.bounded(8) == 0;
    }
    return marked;
}

VisualizeDataFilter filter(int type, int size, int unit)
{
    VisualizeDataFilter f;
    f.type = type;
    f.curveIds = {1};
    f.sumTimeWindowSize = f.averageTimeWindowSize = size;
    f.sumTimeWindowUnit = f.averageTimeWindowUnit = f.movingAverageTimeWindowUnit = unit;
    f.movingAverageTimeWindowSize = size;
    return f;
}

const char* const markings[] = {
    "first sample",  "last sample",     "first day", "last day",
    "a middle hour", "a middle sample", "scattered", "range's first and last samples"};
} // namespace

Q_DECLARE_METATYPE(VisualizeDataFilter)

// A sample without a value (a field its file marks missing) takes no part in
// the Visualise calculations: Sum, Average, Moving average and Cumulate give
// what the series without that sample gives, and the sample itself stays
// without a value, so the drawn curve breaks there. Integrate bridges the
// missing sample as the daily totals do. Checked over generated series and
// missing samples at the record's and the range's edges, in a whole window
// and scattered.
class TestVisualiseMissing : public QObject
{
    Q_OBJECT

private slots:
    void givesTheSeriesWithoutTheMissingSamples_data()
    {
        QTest::addColumn<VisualizeDataFilter>("filter");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("partRange");
        QTest::addColumn<QString>("marking");
        const struct {
            const char* name;
            VisualizeDataFilter filter;
        } kinds[] = {
            {"sum of hours", filter(VisualizeDataFilterType::Sum, 1, WindowUnit::Hour)},
            {"sum of days", filter(VisualizeDataFilterType::Sum, 1, WindowUnit::Day)},
            {"average of 2 hours", filter(VisualizeDataFilterType::Average, 2, WindowUnit::Hour)},
            {"average of days", filter(VisualizeDataFilterType::Average, 1, WindowUnit::Day)},
            {"moving average of 20 minutes",
             filter(VisualizeDataFilterType::MovingAverage, 20, WindowUnit::Minute)},
            {"moving average of 3 hours",
             filter(VisualizeDataFilterType::MovingAverage, 3, WindowUnit::Hour)},
            {"cumulate", filter(VisualizeDataFilterType::Cumulate, 1, WindowUnit::Day)},
        };
        for (const auto& kind : kinds)
            for (quint32 seed : {1u, 2u, 3u})
                for (bool part : {false, true})
                    for (const char* marking : markings)
                        QTest::newRow(qPrintable(QString("%1, series %2, %3, %4")
                                                     .arg(kind.name)
                                                     .arg(seed)
                                                     .arg(part ? "part of it" : "whole")
                                                     .arg(marking)))
                            << kind.filter << seed << part << QString(marking);
    }

    void givesTheSeriesWithoutTheMissingSamples()
    {
        QFETCH(VisualizeDataFilter, filter);
        QFETCH(quint32, seed);
        QFETCH(bool, partRange);
        QFETCH(QString, marking);
        const Series s = generated(seed);
        const int first = partRange ? s.x.size() / 4 : 0;
        const int last = partRange ? 3 * s.x.size() / 4 : s.x.size() - 1;
        if (partRange) {
            filter.beginDateTime = s.t[first];
            filter.endDateTime = s.t[last];
        }
        const QVector<bool> marked = marks(s, marking, first, last, seed);
        Series withMissing = withMarked(s, marked, false);
        Series without = withMarked(s, marked, true);
        filter.apply(&withMissing.t, &withMissing.x, &withMissing.y, TimeLineClock());
        filter.apply(&without.t, &without.x, &without.y, TimeLineClock());
        const QString difference = firstDifference(withMissing, without);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Sum and Average draw their windows in place of the range: a sample
    // missing at the range's edges keeps no point of its own in front of
    // them or after them, so the curve drawn is, point for point, that of
    // the series without it.
    void windowsKeepNoPointOfAMissingSample_data()
    {
        QTest::addColumn<VisualizeDataFilter>("filter");
        QTest::addColumn<bool>("partRange");
        QTest::addColumn<QString>("marking");
        const struct {
            const char* name;
            VisualizeDataFilter filter;
        } kinds[] = {
            {"sum of hours", filter(VisualizeDataFilterType::Sum, 1, WindowUnit::Hour)},
            {"sum of days", filter(VisualizeDataFilterType::Sum, 1, WindowUnit::Day)},
            {"average of 2 hours", filter(VisualizeDataFilterType::Average, 2, WindowUnit::Hour)},
        };
        const struct {
            bool partRange;
            const char* marking;
        } markings[] = {{false, "first sample"},
                        {false, "last sample"},
                        {false, "first day"},
                        {false, "last day"},
                        {true, "range's first and last samples"}};
        for (const auto& kind : kinds)
            for (const auto& m : markings)
                QTest::newRow(qPrintable(QString("%1, %2").arg(kind.name).arg(m.marking)))
                    << kind.filter << m.partRange << QString(m.marking);
    }

    void windowsKeepNoPointOfAMissingSample()
    {
        QFETCH(VisualizeDataFilter, filter);
        QFETCH(bool, partRange);
        QFETCH(QString, marking);
        const Series s = generated(4);
        const int first = partRange ? s.x.size() / 4 : 0;
        const int last = partRange ? 3 * s.x.size() / 4 : s.x.size() - 1;
        if (partRange) {
            filter.beginDateTime = s.t[first];
            filter.endDateTime = s.t[last];
        }
        const QVector<bool> marked = marks(s, marking, first, last, 4);
        Series withMissing = withMarked(s, marked, false);
        Series without = withMarked(s, marked, true);
        filter.apply(&withMissing.t, &withMissing.x, &withMissing.y, TimeLineClock());
        filter.apply(&without.t, &without.x, &without.y, TimeLineClock());
        for (int i = 0; i < std::min(withMissing.x.size(), without.x.size()); ++i)
            QVERIFY2(withMissing.t[i] == without.t[i] && withMissing.x[i] == without.x[i] &&
                         same(withMissing.y[i], without.y[i]),
                     qPrintable(QString("point %1: %2 at %3, without the samples %4 at %5")
                                    .arg(i)
                                    .arg(withMissing.y[i], 0, 'g', 12)
                                    .arg(withMissing.t[i].toString(Qt::ISODate))
                                    .arg(without.y[i], 0, 'g', 12)
                                    .arg(without.t[i].toString(Qt::ISODate))));
        QCOMPARE(withMissing.x.size(), without.x.size());
    }

    // Integrate: a missing stretch is bridged by the trapezoid between the
    // samples on either side, shared over its intervals by time, so the
    // area up to each sample that holds a value is that of the series
    // without the missing ones; before the first and after the last such
    // sample there is no area.
    void integrateBridgesTheMissingSamples_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("marking");
        for (quint32 seed : {1u, 2u, 3u})
            for (bool negative : {false, true})
                for (const char* marking : markings)
                    QTest::newRow(qPrintable(QString("series %1, %2, %3")
                                                 .arg(seed)
                                                 .arg(negative ? "negative areas" : "absolute areas")
                                                 .arg(marking)))
                        << seed << negative << QString(marking);
    }

    void integrateBridgesTheMissingSamples()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, negative);
        QFETCH(QString, marking);
        const Series s = generated(seed);
        const QVector<bool> marked = marks(s, marking, s.x.size() / 4, 3 * s.x.size() / 4, seed);
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Integrate, 1, 0);
        f.integrateTimeUnit = TimeUnit::Hours;
        f.integrateAllowNegativeValues = negative;
        Series withMissing = withMarked(s, marked, false);
        Series without = withMarked(s, marked, true);
        f.apply(&withMissing.t, &withMissing.x, &withMissing.y, TimeLineClock());
        f.apply(&without.t, &without.x, &without.y, TimeLineClock());
        QCOMPARE(withMissing.x.size(), s.x.size() - 1);
        QVector<int> held;
        for (int i = 0; i < s.x.size(); ++i)
            if (!marked[i])
                held << i;
        QCOMPARE(without.y.size(), held.size() - 1);
        for (int i = 0; i + 1 < s.x.size(); ++i) {
            QCOMPARE(withMissing.x[i], (s.x[i] + s.x[i + 1]) / 2);
            if (i < held.first() || i >= held.last())
                QVERIFY2(std::isnan(withMissing.y[i]),
                         qPrintable(QString("interval %1 of no record").arg(i)));
        }
        double area = 0, areaWithout = 0;
        for (int k = 1; k < held.size(); ++k) {
            for (int i = held[k - 1]; i < held[k]; ++i)
                area += withMissing.y[i];
            areaWithout += without.y[k - 1];
            QVERIFY2(same(area, areaWithout),
                     qPrintable(QString("up to sample %1: %2, without the missing samples %3")
                                    .arg(held[k])
                                    .arg(area, 0, 'g', 12)
                                    .arg(areaWithout, 0, 'g', 12)));
        }
    }
};

CORVANE_TEST_MAIN(TestVisualiseMissing)
#include "tst_visualisemissing.moc"
