#include "LocalClock.h"
#include "ReadingPlacement.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "VisualizeDataFilter.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A series on one day; seconds count from the first sample.
struct Series {
    QVector<QDateTime> t;
    QVector<double> x;
    QVector<double> y;
};

QDateTime at(const QString& hhmm, int day = 1)
{
    return QDateTime(QDate(2024, 6, day), QTime::fromString(hhmm, "hh:mm"));
}

Series series(const QStringList& times, const QVector<double>& values)
{
    Series s;
    for (const QString& time : times) {
        s.t << at(time);
        s.x << at(times.first()).secsTo(s.t.last());
    }
    s.y = values;
    return s;
}

Series bySeconds(const QVector<double>& seconds, const QVector<double>& values)
{
    Series s;
    for (double x : seconds)
        s.t << at("00:00").addMSecs(qint64(x * 1000));
    s.x = seconds;
    s.y = values;
    return s;
}

VisualizeDataFilter filter(int type, const QString& begin = "00:00", const QString& end = "23:59")
{
    VisualizeDataFilter f;
    f.type = type;
    f.beginDateTime = at(begin);
    f.endDateTime = at(end);
    f.curveIds = {1};
    return f;
}

QStringList hhmm(const QVector<QDateTime>& t)
{
    QStringList result;
    for (const QDateTime& d : t)
        result << d.toString("hh:mm");
    return result;
}

// The first sample whose mean differs from the one summed in another order
// beyond rounding, or that is not finite where the other is or not alike;
// empty when there is none.
QString firstUnequalMean(const QVector<double>& actual, const QVector<double>& expected)
{
    if (actual.size() != expected.size())
        return QString("%1 samples, %2 expected").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const double a = actual[i], r = expected[i];
        const bool same =
            std::isnan(r) ? std::isnan(a)
                          : (std::isinf(r) ? a == r : std::abs(a - r) <= 1e-9 * std::max(1.0, std::abs(r)));
        if (!same)
            return QString("sample %1: %2, expected %3").arg(i).arg(a, 0, 'g', 17).arg(r, 0, 'g', 17);
    }
    return QString();
}

VisualizeDataFilter read(const QString& element)
{
    VisualizeDataFilter f;
    QByteArray bytes = element.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    f.parse(&buffer);
    return f;
}

// The mean of each sample's window, found by walking out from the sample to
// the last ones at most `half` seconds away on each side; the values are
// summed scaled by 2^-scale.
QVector<double> walkedMeans(const QVector<double>& x, const QVector<double>& values, double half,
                            int scale = 0)
{
    QVector<double> means = values;
    for (int i = 0; i < values.size(); ++i) {
        int lo = i, hi = i;
        while (lo > 0 && x[i] - x[lo - 1] <= half)
            --lo;
        while (hi + 1 < values.size() && x[hi + 1] - x[i] <= half)
            ++hi;
        // A missing value (NaN) is left out, and stays missing.
        double sum = 0;
        int held = 0;
        for (int j = lo; j <= hi; ++j) {
            if (!std::isnan(values[j])) {
                sum += std::ldexp(values[j], -scale);
                ++held;
            }
        }
        means[i] = std::isnan(values[i]) ? values[i] : std::ldexp(sum / held, scale);
    }
    return means;
}
} // namespace

Q_DECLARE_METATYPE(VisualizeDataFilter)

class TestVisualiseDataFilter : public QObject
{
    Q_OBJECT

private slots:
    // The range holds the samples from its begin to its end, both included;
    // a range between two samples holds none, and no kind changes anything.
    void rangeBounds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QVector<double>>("expected");
        QTest::newRow("first two samples") << int(VisualizeDataFilterType::AbsoluteValue) << "10:00"
                                           << "10:30" << QVector<double>{1, 2, -3};
        for (int type = 0; type <= 8; ++type)
            QTest::newRow(qPrintable(QString("empty range, kind %1").arg(type)))
                << type << "10:10"
                << "10:20" << QVector<double>{-1, -2, -3};
    }

    void rangeBounds()
    {
        QFETCH(int, type);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QVector<double>, expected);
        Series s = series({"10:00", "10:30", "11:00"}, {-1, -2, -3});
        filter(type, begin, end).apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y, expected);
        QCOMPARE(hhmm(s.t), QStringList({"10:00", "10:30", "11:00"}));
    }

    // Every worked example of the filter kinds, with exact numbers.
    void kinds_data()
    {
        QTest::addColumn<VisualizeDataFilter>("filter");
        QTest::addColumn<QVector<double>>("seconds");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<double>>("expectedSeconds");
        QTest::addColumn<QVector<double>>("expectedValues");

        VisualizeDataFilter remove = filter(VisualizeDataFilterType::RemoveData, "00:00", "00:02");
        remove.removeType = ValueSelection::AboveOrEqual;
        remove.removeAboveValue = 5;
        QTest::newRow("remove at or above 5 in range")
            << remove << QVector<double>{0, 60, 120, 180} << QVector<double>{5, 4.9, 7, 7}
            << QVector<double>{60, 180} << QVector<double>{4.9, 7};
        remove.removeType = ValueSelection::BelowOrEqual;
        remove.removeBelowValue = 4.9;
        QTest::newRow("remove at or below 4.9")
            << remove << QVector<double>{0, 60, 120} << QVector<double>{5, 4.9, 1} << QVector<double>{0}
            << QVector<double>{5};
        remove.removeType = ValueSelection::All;
        QTest::newRow("remove all in range")
            << remove << QVector<double>{0, 60, 120, 180} << QVector<double>{1, 2, 3, 4}
            << QVector<double>{180} << QVector<double>{4};

        VisualizeDataFilter interpolate = filter(VisualizeDataFilterType::Interpolate);
        interpolate.interpolateType = ValueSelection::AboveOrEqual;
        interpolate.interpolateAboveValue = 9;
        QTest::newRow("interpolate run of 9s")
            << interpolate << QVector<double>{0, 1, 2, 3} << QVector<double>{1, 9, 9, 4}
            << QVector<double>{0, 1, 2, 3} << QVector<double>{1, 2, 3, 4};
        QTest::newRow("interpolate run at the start")
            << interpolate << QVector<double>{0, 1, 2} << QVector<double>{9, 9, 4} << QVector<double>{0, 1, 2}
            << QVector<double>{9, 6.5, 4};
        interpolate.interpolateType = ValueSelection::BelowOrEqual;
        interpolate.interpolateBelowValue = 0;
        QTest::newRow("interpolate two runs below 0")
            << interpolate << QVector<double>{0, 1, 2, 3, 4, 5} << QVector<double>{2, -1, 4, -5, -5, 10}
            << QVector<double>{0, 1, 2, 3, 4, 5} << QVector<double>{2, 3, 4, 6, 8, 10};
        VisualizeDataFilter whole = filter(VisualizeDataFilterType::Interpolate);
        whole.beginDateTime = at("00:00").addSecs(1);
        whole.endDateTime = at("00:00").addSecs(2);
        QTest::newRow("interpolate whole range")
            << whole << QVector<double>{0, 1, 2, 3} << QVector<double>{1, 5, 7, 4}
            << QVector<double>{0, 1, 2, 3} << QVector<double>{1, 2, 3, 4};

        VisualizeDataFilter linear = filter(VisualizeDataFilterType::LinearTransform);
        linear.linearTransformMultiplier = 2;
        linear.linearTransformOffset = -1;
        QTest::newRow("linear transform") << linear << QVector<double>{0, 60} << QVector<double>{1, 3}
                                          << QVector<double>{0, 60} << QVector<double>{1, 5};

        VisualizeDataFilter integrate = filter(VisualizeDataFilterType::Integrate);
        integrate.integrateTimeUnit = TimeUnit::Minutes;
        QTest::newRow("integrate, areas as absolute values")
            << integrate << QVector<double>{0, 60, 180} << QVector<double>{1, 3, -5}
            << QVector<double>{30, 120} << QVector<double>{2, 2};
        integrate.integrateAllowNegativeValues = true;
        QTest::newRow("integrate, negative areas allowed")
            << integrate << QVector<double>{0, 60, 180} << QVector<double>{1, 3, -5}
            << QVector<double>{30, 120} << QVector<double>{2, -2};
        integrate.integrateTimeUnit = 99;
        QTest::newRow("integrate, unknown unit counts seconds")
            << integrate << QVector<double>{0, 60} << QVector<double>{1, 3} << QVector<double>{30}
            << QVector<double>{120};

        QTest::newRow("cumulate") << filter(VisualizeDataFilterType::Cumulate) << QVector<double>{0, 60, 120}
                                  << QVector<double>{1, 2, 3} << QVector<double>{0, 60, 120}
                                  << QVector<double>{1, 3, 6};

        VisualizeDataFilter moving = filter(VisualizeDataFilterType::MovingAverage);
        moving.movingAverageTimeWindowSize = 20;
        moving.movingAverageTimeWindowUnit = WindowUnit::Minute;
        QTest::newRow("moving average of 20 minutes")
            << moving << QVector<double>{0, 600, 1200, 1800} << QVector<double>{1, 2, 3, 4}
            << QVector<double>{0, 600, 1200, 1800} << QVector<double>{1.5, 2, 3, 3.5};

        QTest::newRow("absolute value")
            << filter(VisualizeDataFilterType::AbsoluteValue) << QVector<double>{0, 60}
            << QVector<double>{-1.5, 2} << QVector<double>{0, 60} << QVector<double>{1.5, 2};
    }

    void kinds()
    {
        QFETCH(VisualizeDataFilter, filter);
        QFETCH(QVector<double>, seconds);
        QFETCH(QVector<double>, values);
        QFETCH(QVector<double>, expectedSeconds);
        QFETCH(QVector<double>, expectedValues);
        Series s = bySeconds(seconds, values);
        filter.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.x, expectedSeconds);
        QCOMPARE(s.y, expectedValues);
        QCOMPARE(s.t.size(), s.x.size());
        for (int i = 0; i < s.t.size(); ++i)
            QCOMPARE(at("00:00").msecsTo(s.t[i]), qint64(s.x[i] * 1000));
    }

    // Sum and Average: one step per calendar window, starting and ending at 0.
    void windows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QVector<double>>("values");
        for (int type : {int(VisualizeDataFilterType::Sum), int(VisualizeDataFilterType::Average)}) {
            const bool sum = type == VisualizeDataFilterType::Sum;
            QTest::newRow(sum ? "sum" : "average")
                << type << QStringList{"10:00", "10:00", "11:00", "11:00", "12:00", "12:00", "12:15", "12:15"}
                << (sum ? QVector<double>{0, 6, 6, 9, 9, 6, 6, 0}
                        : QVector<double>{0, 2, 2, 4.5, 4.5, 6, 6, 0});
        }
    }

    void windows()
    {
        QFETCH(int, type);
        QFETCH(QStringList, times);
        QFETCH(QVector<double>, values);
        VisualizeDataFilter f = filter(type);
        f.sumTimeWindowUnit = f.averageTimeWindowUnit = WindowUnit::Hour;
        Series s = series({"10:00", "10:30", "11:00", "11:30", "12:00", "12:15"}, {1, 2, 3, 4, 5, 6});
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(hhmm(s.t), times);
        QCOMPARE(s.y, values);
        for (int i = 0; i < s.t.size(); ++i)
            QCOMPARE(s.x[i], double(at("10:00").secsTo(s.t[i])));
    }

    // A window of two days starting in the afternoon ends at the next
    // midnight, the following ones every 48 hours after it; empty windows
    // make no points of their own.
    void sumOverDays()
    {
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Sum);
        f.beginDateTime = QDateTime();
        f.endDateTime = QDateTime();
        f.sumTimeWindowSize = 2;
        Series s;
        const QDateTime start(QDate(2024, 1, 10), QTime(15, 0));
        for (int hours : {0, 6, 30, 60, 200}) {
            s.t << start.addSecs(hours * 3600);
            s.x << hours * 3600.0;
            s.y << 1;
        }
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QStringList stamps;
        for (const QDateTime& d : s.t)
            stamps << d.toString("dd hh:mm");
        QCOMPARE(stamps, QStringList({"10 15:00", "10 15:00", "11 00:00", "11 00:00", "13 00:00", "13 00:00",
                                      "15 00:00", "15 00:00", "18 23:00", "18 23:00"}));
        QCOMPARE(s.y, QVector<double>({0, 2, 2, 1, 1, 1, 1, 1, 1, 0}));
    }

    // Windows are counted in elapsed time: across the night the clocks go
    // forward, the window after 01:00 ends at 03:00 on the wall clock.
    void sumOverTheSpringClockChange()
    {
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Sum);
        f.beginDateTime = f.endDateTime = QDateTime();
        f.sumTimeWindowUnit = WindowUnit::Hour;
        Series s;
        const QDateTime first(QDate(2024, 3, 31), QTime(0, 30));
        for (int i = 0; i < 3; ++i) {
            s.t << first.addSecs(3600 * i);
            s.x << 3600.0 * i;
            s.y << 1;
        }
        QCOMPARE(hhmm(s.t), QStringList({"00:30", "01:30", "03:30"}));
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(hhmm(s.t),
                 QStringList({"00:30", "00:30", "01:00", "01:00", "03:00", "03:00", "03:30", "03:30"}));
        QCOMPARE(s.y, QVector<double>({0, 1, 1, 1, 1, 1, 1, 0}));
        QCOMPARE(s.t[4], QDateTime(QDate(2024, 3, 31), QTime(3, 0)));
    }

    // Day and hour windows over a week around the autumn change, on rows
    // stored as the readers store them: every window end shows the wall
    // clock's reading at its instant, in the repeated hour too, and no sample
    // is lost or counted twice.
    void windowsOverTheAutumnWeek_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("day") << int(WindowUnit::Day);
        QTest::newRow("hour") << int(WindowUnit::Hour);
    }

    void windowsOverTheAutumnWeek()
    {
        QFETCH(int, unit);
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Sum);
        f.beginDateTime = f.endDateTime = QDateTime();
        f.sumTimeWindowUnit = unit;
        Series s;
        const qint64 first = QDateTime(QDate(2024, 10, 24), QTime(0, 20)).toMSecsSinceEpoch();
        const int samples = 7 * 24 * 3;
        for (int i = 0; i < samples; ++i) {
            s.t << LocalClock::held(first + qint64(i) * 1200000);
            s.x << 1200.0 * i;
            s.y << 1;
        }
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        // The first sample, then each window from its start to its end with
        // its sum; the last window closes at the last sample.
        double total = 0;
        for (int i = 1; i + 1 < s.t.size(); i += 2) {
            QCOMPARE(s.y[i + 1], s.y[i]);
            total += s.y[i];
        }
        QCOMPARE(total, double(samples));
        QDateTime before;
        for (int i = 2; i + 2 < s.t.size(); i += 2) {
            const QDateTime& end = s.t[i];
            QCOMPARE(s.t[i + 1], end);
            // Each end shows the wall clock's reading at its instant; hour
            // windows are elapsed time, day windows calendar days.
            const QDateTime onTheClock = LocalClock::at(end.toMSecsSinceEpoch());
            QCOMPARE(end.date(), onTheClock.date());
            QCOMPARE(end.time(), onTheClock.time());
            QCOMPARE(end.time().minute(), 0);
            if (before.isValid() && unit == WindowUnit::Hour)
                QCOMPARE(before.msecsTo(end), qint64(3600000));
            if (before.isValid() && unit == WindowUnit::Day) {
                QCOMPARE(end.date(), before.date().addDays(1));
                QCOMPARE(end.time(), QTime(0, 0));
            }
            before = end;
        }
        QVERIFY(before.date() >= QDate(2024, 10, 29));
    }

    // A one-sample range leaves the series as it is for the kinds that need two.
    void singleSampleRange_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {3, 4, 5, 6, 7})
            QTest::newRow(qPrintable(QString("kind %1").arg(type))) << type;
    }

    void singleSampleRange()
    {
        QFETCH(int, type);
        Series s = series({"10:00", "10:30", "11:00"}, {1, 2, 3});
        filter(type, "10:30", "10:30").apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y, QVector<double>({1, 2, 3}));
        QCOMPARE(s.x, QVector<double>({0, 1800, 3600}));
    }

    // The moving average of a sample is the mean of the range's samples
    // within half the window before and after it, whatever the window's length
    // against the record, the spacing of the samples or the size of their values.
    void movingAverageMatchesAPlainMean_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("unit");
        const struct {
            const char* name;
            double size;
            int unit;
        } windows[] = {{"5 minutes", 5, WindowUnit::Minute},
                       {"20 minutes", 20, WindowUnit::Minute},
                       {"1.5 hours", 1.5, WindowUnit::Hour},
                       {"1 day", 1, WindowUnit::Day},
                       {"3 days, the record is 2", 3, WindowUnit::Day},
                       {"a million days", 1e6, WindowUnit::Day},
                       {"0 days", 0, WindowUnit::Day}};
        for (const char* shape : {"ten-minute", "uneven", "spike", "not finite", "part of the series"})
            for (const auto& w : windows)
                QTest::newRow(qPrintable(QString("%1, %2").arg(shape, w.name))) << shape << w.size << w.unit;
    }

    void movingAverageMatchesAPlainMean()
    {
        QFETCH(QString, shape);
        QFETCH(double, size);
        QFETCH(int, unit);
        QVector<double> seconds, values;
        for (int i = 0; i < 288; ++i) {
            // Uneven: gaps of an hour and pairs of samples at one instant.
            seconds << (shape == "uneven" ? 600.0 * i + (i % 9 == 0 ? 3000 : 0) - (i % 5 == 1 ? 600 : 0)
                                          : 600.0 * i);
            values << 1 + std::sin(i * 0.1) + (i % 3) * 0.01;
        }
        if (shape == "uneven")
            std::sort(seconds.begin(), seconds.end());
        if (shape == "spike") // leaves rounding behind in a running sum that does not compensate
            values[40] = 1e12;
        if (shape == "not finite") {
            values[30] = qQNaN();
            values[100] = qInf();
            values[200] = -qInf();
        }
        Series s = bySeconds(seconds, values);
        VisualizeDataFilter f = filter(VisualizeDataFilterType::MovingAverage);
        f.beginDateTime = f.endDateTime = QDateTime();
        int b = 0, e = s.x.size() - 1;
        if (shape == "part of the series") {
            b = 50;
            e = 200;
            f.beginDateTime = s.t[b];
            f.endDateTime = s.t[e];
        }
        f.movingAverageTimeWindowSize = size;
        f.movingAverageTimeWindowUnit = unit;
        const double half = size *
                            (unit == WindowUnit::Day    ? 86400
                             : unit == WindowUnit::Hour ? 3600
                                                        : 60) /
                            2;
        QVector<double> expected = s.y;
        for (int i = b; i <= e; ++i) {
            double sum = 0;
            int count = 0;
            for (int j = b; j <= e; ++j) {
                if (std::abs(s.x[j] - s.x[i]) <= half && !std::isnan(s.y[j])) {
                    sum += s.y[j];
                    ++count;
                }
            }
            // A missing value (NaN) is left out of the windows, and stays missing.
            expected[i] = std::isnan(s.y[i]) ? s.y[i] : sum / count;
        }
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        const QString unequal = firstUnequalMean(s.y, expected);
        QVERIFY2(unequal.isEmpty(), qPrintable(unequal));
    }

    // Values near the largest number (a damaged or hand-made file) whose sum
    // overflows: every window holding them still has its mean, which no
    // finite value exceeds, and a window without them the mean of its own
    // values; in time order or where the clock steps back.
    void movingAverageOfValuesNearTheLargest_data()
    {
        QTest::addColumn<QVector<double>>("seconds");
        QTest::addColumn<double>("hours");
        QVector<double> ordered, setBack;
        for (int i = 0; i < 288; ++i) {
            ordered << 600.0 * i;
            setBack << 600.0 * (i < 18 ? i : i - 6);
        }
        for (double hours : {1.0, 24.0, 24e6}) {
            QTest::newRow(qPrintable(QString("in time order, %1 hours").arg(hours))) << ordered << hours;
            QTest::newRow(qPrintable(QString("clock set back, %1 hours").arg(hours))) << setBack << hours;
        }
    }

    void movingAverageOfValuesNearTheLargest()
    {
        QFETCH(QVector<double>, seconds);
        QFETCH(double, hours);
        QVector<double> values;
        for (int i = 0; i < seconds.size(); ++i)
            values << 1 + std::sin(i * 0.1) + (i % 3) * 0.01;
        values[14] = values[15] = 1e308;
        values[16] = std::numeric_limits<double>::max();
        values[100] = 1e300;
        Series s = bySeconds(seconds, values);
        VisualizeDataFilter f = filter(VisualizeDataFilterType::MovingAverage);
        f.beginDateTime = f.endDateTime = QDateTime();
        f.movingAverageTimeWindowSize = hours;
        f.movingAverageTimeWindowUnit = WindowUnit::Hour;
        const double half = hours * 3600 / 2;
        // Summed scaled down, where no sum of these values overflows.
        const QVector<double> expected = walkedMeans(s.x, values, half, 64);
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        const QString unequal = firstUnequalMean(s.y, expected);
        QVERIFY2(unequal.isEmpty(), qPrintable(unequal));
    }

    // A series that runs back on itself (two joined files overlapping) keeps
    // the walk out from each sample, which stops at the first one too far away.
    void movingAverageOverASeriesRunningBack()
    {
        Series s = bySeconds({0, 600, 1200, 300, 900}, {1, 2, 3, 4, 5});
        VisualizeDataFilter f = filter(VisualizeDataFilterType::MovingAverage);
        f.movingAverageTimeWindowSize = 20;
        f.movingAverageTimeWindowUnit = WindowUnit::Minute;
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y, QVector<double>({1.5, 3, 3.5, 3, 3.5}));
    }

    // Where a series runs back (a logger on local time reading its spring
    // hour an hour forward, or writing its autumn hour twice at one offset;
    // joined files overlapping) each window is still the walk out from its
    // sample, over windows long and short against the step back.
    void movingAverageAcrossAStepBack_data()
    {
        QTest::addColumn<QVector<double>>("seconds");
        QTest::addColumn<double>("hours");
        QVector<double> spring, autumn, overlapping, notANumber;
        for (int i = 0; i < 288; ++i) {
            // Rows 02:00 to 02:50 read as 03:00 to 03:50, then the real 03:00.
            spring << 600.0 * i + (i >= 12 && i < 18 ? 3600 : 0);
            // The hour from 02:00 written again after 02:50 at the same instants.
            autumn << 600.0 * (i < 18 ? i : i - 6);
            // A second file of a day that starts 20 minutes after the first.
            overlapping << 600.0 * (i < 144 ? i : i - 144 + 2);
            notANumber << (i == 150 ? qQNaN() : 600.0 * i);
        }
        for (double hours : {0.0, 1.0 / 3, 1.5, 24.0, 24e6}) {
            const QString window = QString(", %1 hours").arg(hours);
            QTest::newRow(qPrintable("spring" + window)) << spring << hours;
            QTest::newRow(qPrintable("autumn" + window)) << autumn << hours;
            QTest::newRow(qPrintable("overlapping files" + window)) << overlapping << hours;
            QTest::newRow(qPrintable("a position not a number" + window)) << notANumber << hours;
        }
    }

    void movingAverageAcrossAStepBack()
    {
        QFETCH(QVector<double>, seconds);
        QFETCH(double, hours);
        QVector<double> values;
        for (int i = 0; i < seconds.size(); ++i)
            values << 1 + std::sin(i * 0.1) + (i % 3) * 0.01;
        values[40] = 1e12;
        values[200] = qQNaN();
        QVector<double> stamped = seconds;
        std::replace_if(
            stamped.begin(), stamped.end(), [](double x) { return std::isnan(x); }, 0.0);
        Series s = bySeconds(stamped, values);
        s.x = seconds;
        VisualizeDataFilter f = filter(VisualizeDataFilterType::MovingAverage);
        f.beginDateTime = f.endDateTime = QDateTime();
        f.movingAverageTimeWindowSize = hours;
        f.movingAverageTimeWindowUnit = WindowUnit::Hour;
        const double half = hours * 3600 / 2;
        const QVector<double> expected = walkedMeans(s.x, values, half);
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        const QString unequal = firstUnequalMean(s.y, expected);
        QVERIFY2(unequal.isEmpty(), qPrintable(unequal));
    }

    void filtersRunInListOrder()
    {
        Series a = series({"10:00", "10:10", "10:20"}, {-1, 2, -3});
        Series b = a;
        VisualizeDataFilter absolute = filter(VisualizeDataFilterType::AbsoluteValue);
        VisualizeDataFilter cumulate = filter(VisualizeDataFilterType::Cumulate);
        absolute.apply(&a.t, &a.x, &a.y, TimeLineClock());
        cumulate.apply(&a.t, &a.x, &a.y, TimeLineClock());
        cumulate.apply(&b.t, &b.x, &b.y, TimeLineClock());
        absolute.apply(&b.t, &b.x, &b.y, TimeLineClock());
        QCOMPARE(a.y, QVector<double>({1, 3, 6}));
        QCOMPARE(b.y, QVector<double>({1, 1, 2}));
    }

    // Values from a hand-edited project file: each finishes and leaves the
    // series as it was where the kind has nothing sound to do.
    void hostileValuesChangeNothing_data()
    {
        QTest::addColumn<VisualizeDataFilter>("filter");
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Sum);
        f.sumTimeWindowSize = 0;
        QTest::newRow("sum window 0") << f;
        f.sumTimeWindowSize = -3;
        QTest::newRow("sum window -3") << f;
        f = filter(VisualizeDataFilterType::Average);
        f.averageTimeWindowSize = 0;
        QTest::newRow("average window 0") << f;
        f.averageTimeWindowSize = 1;
        f.averageTimeWindowUnit = 3;
        QTest::newRow("average unit 3") << f;
        f = filter(VisualizeDataFilterType::MovingAverage);
        f.movingAverageTimeWindowUnit = -1;
        QTest::newRow("moving average unit -1") << f;
        f = filter(VisualizeDataFilterType::Interpolate);
        f.interpolateType = 5;
        QTest::newRow("interpolate type 5") << f;
        QTest::newRow("kind 9") << filter(9);
        QTest::newRow("kind -1") << filter(-1);
        QTest::newRow("range before the series")
            << filter(VisualizeDataFilterType::AbsoluteValue, "08:00", "09:00");
        QTest::newRow("range after the series")
            << filter(VisualizeDataFilterType::AbsoluteValue, "12:00", "13:00");
    }

    void hostileValuesChangeNothing()
    {
        QFETCH(VisualizeDataFilter, filter);
        Series s = series({"10:00", "10:30", "11:00"}, {-1, -2, -3});
        const Series before = s;
        filter.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.t, before.t);
        QCOMPARE(s.x, before.x);
        QCOMPARE(s.y, before.y);
    }

    void unequalOrEmptyVectorsChangeNothing()
    {
        Series s = series({"10:00", "10:30"}, {-1, -2});
        s.x.removeLast();
        filter(VisualizeDataFilterType::RemoveData).apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y.size(), 2);
        Series empty;
        filter(VisualizeDataFilterType::Sum).apply(&empty.t, &empty.x, &empty.y, TimeLineClock());
        QVERIFY(empty.t.isEmpty());
    }

    // Anchors at one position (a joined series that overlaps itself) define no
    // line: the stretch keeps its values instead of becoming NaN.
    void interpolationOverEqualTimeStampsKeepsTheStretch()
    {
        VisualizeDataFilter f = filter(VisualizeDataFilterType::Interpolate);
        Series single = bySeconds({0}, {5});
        f.apply(&single.t, &single.x, &single.y, TimeLineClock());
        QCOMPARE(single.y, QVector<double>{5});

        f.interpolateType = ValueSelection::AboveOrEqual;
        f.interpolateAboveValue = 9;
        Series overlap = bySeconds({0, 60, 0, 60}, {1, 9, 4, 2});
        overlap.t[2] = overlap.t[0];
        f.apply(&overlap.t, &overlap.x, &overlap.y, TimeLineClock());
        QCOMPARE(overlap.y, QVector<double>({1, 9, 4, 2}));
    }

    // A range bound missing from the file leaves that side open.
    void nullBoundsAreOpenEnded_data()
    {
        QTest::addColumn<bool>("begin");
        QTest::addColumn<bool>("end");
        QTest::addColumn<QVector<double>>("expected");
        QTest::newRow("no begin") << false << true << QVector<double>{1, 2, -3};
        QTest::newRow("no end") << true << false << QVector<double>{-1, 2, 3};
        QTest::newRow("neither") << false << false << QVector<double>{1, 2, 3};
    }

    void nullBoundsAreOpenEnded()
    {
        QFETCH(bool, begin);
        QFETCH(bool, end);
        QFETCH(QVector<double>, expected);
        VisualizeDataFilter f = filter(VisualizeDataFilterType::AbsoluteValue, "10:30", "10:30");
        if (!begin)
            f.beginDateTime = QDateTime();
        if (!end)
            f.endDateTime = QDateTime();
        Series s = series({"10:00", "10:30", "11:00"}, {-1, -2, -3});
        f.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y, expected);
    }

    void titles()
    {
        const QStringList expected{
            "Remove data", "Interpolate",    "Linear transform", "Integrate", "Cumulate", "Sum",
            "Average",     "Moving average", "Absolute value",   "",          ""};
        QStringList actual;
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}) {
            VisualizeDataFilter f;
            f.type = type;
            actual << f.title();
        }
        QCOMPARE(actual, expected);
    }

    void writtenForm()
    {
        VisualizeDataFilter f;
        QCOMPARE(f.stream(),
                 QString("<VisualizeDataFilter Type=\"0\" BeginDateTime=\"\" EndDateTime=\"\" "
                         "CurveIds=\"\" RemoveType=\"0\" RemoveAboveValue=\"0\" RemoveBelowValue=\"0\" "
                         "InterpolateType=\"0\" InterpolateAboveValue=\"0\" "
                         "InterpolateBelowValue=\"0\" LinearTransformMultiplier=\"1\" "
                         "LinearTransformOffset=\"0\" IntegrateTimeUnit=\"0\" "
                         "IntegrateAllowNegativeValues=\"0\" SumTimeWindowSize=\"1\" "
                         "SumTimeWindowUnit=\"0\" AverageTimeWindowSize=\"1\" "
                         "AverageTimeWindowUnit=\"0\" MovingAverageTimeWindowSize=\"1\" "
                         "MovingAverageTimeWindowUnit=\"0\"/>\n"));
        f.type = 7;
        f.beginDateTime = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 750));
        f.endDateTime = QDateTime(QDate(2024, 12, 25), QTime(23, 0));
        f.curveIds = {3, 1, 12};
        f.removeAboveValue = 1234567;
        f.removeBelowValue = 0.00001;
        f.linearTransformMultiplier = 1.0 / 3;
        f.integrateAllowNegativeValues = true;
        f.movingAverageTimeWindowSize = 2.5;
        const QString text = f.stream();
        QVERIFY(text.contains(" Type=\"7\" BeginDateTime=\"05/03/2024 07:08:09\" "
                              "EndDateTime=\"25/12/2024 23:00:00\" CurveIds=\"3;1;12\" "));
        QVERIFY(text.contains(" RemoveAboveValue=\"1.23457e+06\" RemoveBelowValue=\"1e-05\" "));
        QVERIFY(text.contains(" LinearTransformMultiplier=\"0.333333\" "));
        QVERIFY(text.contains(" IntegrateAllowNegativeValues=\"1\" "));
        QVERIFY(text.contains(" MovingAverageTimeWindowSize=\"2.5\" "));

        const VisualizeDataFilter back = read(text);
        QCOMPARE(back.type, 7);
        QCOMPARE(back.curveIds, QList<int>({3, 1, 12}));
        QCOMPARE(back.beginDateTime, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        QCOMPARE(back.movingAverageTimeWindowSize, 2.5);
        QVERIFY(back.integrateAllowNegativeValues);
        VisualizeDataFilter again = back;
        QCOMPARE(again.stream(), text);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<int>("sumSize");
        QTest::newRow("two semicolons") << "CurveIds=\"3;;5\"" << QList<int>{3, 5} << QDateTime() << 1;
        QTest::newRow("empty ids") << "CurveIds=\"\"" << QList<int>{} << QDateTime() << 1;
        QTest::newRow("id no number") << "CurveIds=\"2;x\"" << QList<int>{2, 0} << QDateTime() << 1;
        // On the program's clock: Brussels kept UTC in the winter of 1930,
        // where the toolkit's local time gives today's standard time.
        QTest::newRow("year kept as written")
            << "BeginDateTime=\"01/02/1930 10:00:00\"" << QList<int>{7}
            << ReadingPlacement().dateTimeOf(QDate(1930, 2, 1), QTime(10, 0)) << 1;
        // Refused: no reading of the stored format.
        QTest::newRow("other date format")
            << "BeginDateTime=\"1930-02-01 10:00\"" << QList<int>{7} << QDateTime() << 1;
        QTest::newRow("size no number") << "SumTimeWindowSize=\"abc\"" << QList<int>{7} << QDateTime() << 0;
    }

    // Missing attributes keep what the filter held.
    void reading()
    {
        QFETCH(QString, attributes);
        QFETCH(QList<int>, ids);
        QFETCH(QDateTime, begin);
        QFETCH(int, sumSize);
        VisualizeDataFilter f;
        f.curveIds = {7};
        QByteArray bytes = ("<VisualizeDataFilter " + attributes + "/>").toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool refused = attributes.startsWith("BeginDateTime=") && !begin.isValid();
        QCOMPARE(f.parse(&buffer), !refused);
        if (refused)
            return;
        QCOMPARE(f.curveIds, ids);
        QCOMPARE(f.beginDateTime, begin);
        QCOMPARE(f.sumTimeWindowSize, sumSize);
        QCOMPARE(f.linearTransformMultiplier, 1.0);
    }

    // Fractions of a second in the range are cut off when stored: after
    // reading, a sample just before the begin falls inside and one just
    // before the end falls outside.
    void storedRangeDropsFractions()
    {
        VisualizeDataFilter f = filter(VisualizeDataFilterType::AbsoluteValue);
        f.beginDateTime = at("10:00").addMSecs(400);
        f.endDateTime = at("10:01").addMSecs(400);
        VisualizeDataFilter back = read(f.stream());
        Series s;
        s.t << at("10:00").addMSecs(200) << at("10:01").addMSecs(200);
        s.x << 0.2 << 60.2;
        s.y << -1 << -2;
        back.apply(&s.t, &s.x, &s.y, TimeLineClock());
        QCOMPARE(s.y, QVector<double>({1, -2}));
    }
};

CORVANE_TEST_MAIN(TestVisualiseDataFilter)
#include "tst_visualisedatafilter.moc"
