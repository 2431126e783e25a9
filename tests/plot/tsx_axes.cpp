/*
 * Checks the scale engines that choose steps and ticks for calendar axes, and the scale draws that
 * turn tick values into dates. Values are seconds from an origin, so the tests follow them from
 * raw bounds through autoScale() and divideScale() to the label text. Nearly all tests are table
 * driven: a function ending in _data fills the rows that its namesake fetches. The expected texts
 * depend on the process locale and time zone, which initTestCase() verifies first.
 */
#include "LocalClock.h"
#include "LocalZone.h"
#include "PlotDateScale.h"
#include "PlotDateScaleEngine.h"
#include "PlotDateTimeScale.h"
#include "PlotDateTimeScaleEngine.h"
#include "TestMain.h"

#include <memory>
#include <qwt_scale_div.h>

using Doubles = QList<double>;

namespace
{

const double day = 86400.0;

// The tables name the engine by a short key: "day" gives whole-day steps, while other text selects
// the date-time engine.
std::unique_ptr<PlotCalendarScaleEngine> engine(const QString& kind)
{
    if (kind == "day")
        return std::make_unique<PlotDateScaleEngine>();
    return std::make_unique<PlotDateTimeScaleEngine>();
}

// Each value is computed from its index rather than by adding up steps, so rounding errors do not
// pile up along the list.
Doubles steps(double from, double step, int count)
{
    Doubles v;
    for (int i = 0; i < count; ++i)
        v << from + i * step;
    return v;
}

// Builds a date-time on the process's own clock, so its instant follows the summer-time rules of
// the zone checked in initTestCase().
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

} // namespace

class TestAxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void autoScale_data();
    void autoScale();
    void autoScaleHoldsTheStepCount_data();
    void autoScaleHoldsTheStepCount();
    void minorTicks_data();
    void minorTicks();
    void tickLabels_data();
    void tickLabels();
    void dayLabel_data();
    void dayLabel();
    void dateTimeLabel_data();
    void dateTimeLabel();
    void labelsAfterTheRepeatedHour_data();
    void labelsAfterTheRepeatedHour();
    void labelsReadUpwards();
};

// If either check fails, Qt Test runs none of the test functions, which is better than a page of
// wrong labels. The British locale gives day/month/year, and Brussels has the clock changes that
// the label rows rely on.
void TestAxes::initTestCase()
{
    QCOMPARE(QLocale::system().name(), QString("en_GB"));
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Brussels"));
}

// The rows assume room for 8 steps. The raw step, width / 8, is rounded up to a calendar step and
// the bounds then move outwards to whole steps: 30 days / 8 = 3.75 becomes 4 days, and the axis
// ends at 32 days.
void TestAxes::autoScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("10 days") << "day" << 0.0 << 10 * day << 2 * day << 0.0 << 10 * day;
    QTest::newRow("8 days") << "day" << 0.0 << 8 * day << day << 0.0 << 8 * day;
    // A day is the smallest step of this engine, so three hours still fill a whole day.
    QTest::newRow("3 hours") << "day" << 0.0 << 10800.0 << day << 0.0 << day;
    QTest::newRow("30 days") << "day" << 0.0 << 30 * day << 4 * day << 0.0 << 32 * day;
    QTest::newRow("365 days") << "day" << 0.0 << 365 * day << 46 * day << 0.0 << 368 * day;
    QTest::newRow("1 hour") << "dt" << 0.0 << 3600.0 << 600.0 << 0.0 << 3600.0;
    QTest::newRow("6 hours") << "dt" << 0.0 << 21600.0 << 3600.0 << 0.0 << 21600.0;
    // 86400 / 8 = 10800 s goes up to a step of 5 hours, and five of those end at 25 hours, or
    // 90000 s.
    QTest::newRow("1 day") << "dt" << 0.0 << day << 18000.0 << 0.0 << 90000.0;
    QTest::newRow("3 days") << "dt" << 0.0 << 3 * day << 36000.0 << 0.0 << 288000.0;
    // 7 days / 8 is 21 hours, which goes up to 30 hours; 168 / 30 = 5.6 then needs 6 steps, 648000
    // s.
    QTest::newRow("7 days") << "dt" << 0.0 << 7 * day << 108000.0 << 0.0 << 648000.0;
    QTest::newRow("30 days, date-time") << "dt" << 0.0 << 30 * day << 432000.0 << 0.0 << 2592000.0;
    QTest::newRow("bounds off the steps") << "dt" << 1000.0 << 90000.0 << 18000.0 << 0.0 << 90000.0;
    // Bounds given the wrong way round come back in ascending order.
    QTest::newRow("reversed bounds") << "dt" << 3600.0 << 0.0 << 600.0 << 0.0 << 3600.0;
    QTest::newRow("10 seconds") << "dt" << 0.0 << 10.0 << 2.0 << 0.0 << 10.0;
    // Below a second the step is a fraction: 1 / 8 = 0.125 goes up to 1/6, which divides the
    // second evenly.
    QTest::newRow("1 second") << "dt" << 0.0 << 1.0 << 1.0 / 6 << 0.0 << 1.0;
    // Here only x1 and x2 matter; autoScale() takes a branch of its own that does not compare the
    // other columns.
    QTest::newRow("width 0") << "dt" << 500.0 << 500.0 << 0.0 << 500.0 << 500.0;
}

void TestAxes::autoScale()
{
    QFETCH(QString, kind);
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, step);
    QFETCH(double, lower);
    QFETCH(double, upper);
    double stepSize = -1;
    auto e = engine(kind);
    if (x1 == x2) {
        // Qwt widens an empty interval around its value; only the step's
        // sign and the centre are ours to check.
        e->autoScale(8, x1, x2, stepSize);
        QVERIFY(x1 < 500 && x2 > 500);
        QVERIFY(stepSize > 0);
        return;
    }
    // x1, x2 and stepSize are passed by reference, so after the call they hold the aligned bounds
    // and the chosen step.
    e->autoScale(8, x1, x2, stepSize);
    QCOMPARE(stepSize, step);
    QCOMPARE(x1, lower);
    QCOMPARE(x2, upper);
}

// Bounds aligned to whole steps never hold more steps than the axis has room
// for, and still hold the data.
void TestAxes::autoScaleHoldsTheStepCount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<int>("steps");
    // The width of 8 days suggests a one-day step, but aligning 0.5 .. 8.5 to days gives 0 .. 9,
    // one step too many. The engine has to take a larger step.
    QTest::newRow("days off the steps") << "day" << 0.5 * day << 8.5 * day << 8;
    QTest::newRow("hours off the steps") << "dt" << 1800.0 << 30600.0 << 8;
    QTest::newRow("4 weeks in 3 steps") << "dt" << 0.0 << 27.98 * day << 3;
    QTest::newRow("3 weeks in 2 steps") << "dt" << 0.3 * day << 20.98 * day << 2;
    QTest::newRow("half a year in 4 steps") << "dt" << 0.0 << 182.98 * day << 4;
    // Both bounds sit two hours past midnight: one-day steps would align to 0 .. 2 days, which is
    // two steps where only one fits.
    QTest::newRow("a day in 1 step") << "dt" << 7200.0 << 93600.0 << 1;
    // 365 / 5 = 73 days, yet whole steps of 73 from 0 need 438 days to cover 368, which makes six.
    QTest::newRow("a year of days in 5 steps") << "day" << 3 * day << 368 * day << 5;
}

void TestAxes::autoScaleHoldsTheStepCount()
{
    QFETCH(QString, kind);
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(int, steps);
    // The fetched bounds are kept, because autoScale() overwrites its arguments and the result
    // must be compared with the data.
    double lower = x1, upper = x2, stepSize = 0;
    engine(kind)->autoScale(steps, lower, upper, stepSize);
    QVERIFY(stepSize > 0);
    QVERIFY2(lower <= x1 && upper >= x2, qPrintable(QString("%1 .. %2").arg(lower).arg(upper)));
    // The small slack absorbs the rounding of the division, so an exact fit is not rejected.
    QVERIFY2((upper - lower) / stepSize <= steps + 1e-9,
             qPrintable(QString("%1 steps of %2 s").arg((upper - lower) / stepSize).arg(stepSize)));
}

void TestAxes::minorTicks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("width");
    QTest::addColumn<Doubles>("majors");
    QTest::addColumn<Doubles>("mediums");
    QTest::addColumn<Doubles>("minors");
    // Halving a 2-day step leaves a single tick in the middle, which counts as medium and not as
    // minor.
    QTest::newRow("10 days: medium tick at 1 day")
        << "day" << 10 * day << steps(0, 2 * day, 6) << steps(day, 2 * day, 5) << Doubles{};
    QTest::newRow("8 days: no minor ticks") << "day" << 8 * day << steps(0, day, 9) << Doubles{} << Doubles{};
    // The width is 28 days, seven steps of 4 days. Day 2 of each step is its middle and becomes
    // medium, days 1 and 3 are minors.
    QTest::newRow("30 days: minors at 1 and 3 days, medium at 2")
        << "day" << 28 * day << steps(0, 4 * day, 8) << steps(2 * day, 4 * day, 7)
        << Doubles{day,      3 * day,  5 * day,  7 * day,  9 * day,  11 * day, 13 * day,
                   15 * day, 17 * day, 19 * day, 21 * day, 23 * day, 25 * day, 27 * day};
    // A 46-day step is no multiple of 10 days, so only its middle at 23 days is marked.
    QTest::newRow("365 days: 10-day minors do not fit, medium at 23 days")
        << "day" << 368 * day << steps(0, 46 * day, 9) << steps(23 * day, 46 * day, 8) << Doubles{};
    // A 5-hour step splits into five hours; with an odd number of parts no tick falls in the
    // middle, so there are no medium ones.
    QTest::newRow("1 day: four 1-hour minors")
        << "dt" << 90000.0 << steps(0, 18000, 6) << Doubles{}
        << Doubles{3600,  7200,  10800, 14400, 21600, 25200, 28800, 32400, 39600, 43200,
                   46800, 50400, 57600, 61200, 64800, 68400, 75600, 79200, 82800, 86400};
}

void TestAxes::minorTicks()
{
    QFETCH(QString, kind);
    QFETCH(double, width);
    QFETCH(Doubles, majors);
    QFETCH(Doubles, mediums);
    QFETCH(Doubles, minors);
    // A step size of 0 lets the engine choose the step itself, for at most 8 major and 5 minor
    // steps.
    const QwtScaleDiv div = engine(kind)->divideScale(0, width, 8, 5, 0);
    QCOMPARE(div.ticks(QwtScaleDiv::MajorTick), majors);
    QCOMPARE(div.ticks(QwtScaleDiv::MediumTick), mediums);
    QCOMPARE(div.ticks(QwtScaleDiv::MinorTick), minors);
}

void TestAxes::tickLabels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("origin");
    QTest::addColumn<bool>("showDOY");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<QStringList>("labels");
    const QDateTime noon = local(2019, 6, 1, 12);
    QTest::newRow("minutes") << "dt" << noon << false << 0.0 << 3600.0
                             << QStringList{"01/06/2019\n12:00", "01/06/2019\n12:10", "01/06/2019\n12:20",
                                            "01/06/2019\n12:30", "01/06/2019\n12:40", "01/06/2019\n12:50",
                                            "01/06/2019\n13:00"};
    QTest::newRow("hours") << "dt" << noon << false << 0.0 << 21600.0
                           << QStringList{"01/06/2019\n12:00", "01/06/2019\n13:00", "01/06/2019\n14:00",
                                          "01/06/2019\n15:00", "01/06/2019\n16:00", "01/06/2019\n17:00",
                                          "01/06/2019\n18:00"};
    // Elapsed seconds across the change to summer time: 30 hours after
    // midnight of the 30th is 07:00 on the 31st.
    QTest::newRow("days across daylight saving")
        << "dt" << local(2019, 3, 30) << false << 0.0 << 3 * day
        << QStringList{"30/03/2019\n00:00", "30/03/2019\n10:00", "30/03/2019\n20:00",
                       "31/03/2019\n07:00", "31/03/2019\n17:00", "01/04/2019\n03:00",
                       "01/04/2019\n13:00", "01/04/2019\n23:00", "02/04/2019\n09:00"};
    // The step is 46 days, not a calendar month, so the day of the month drifts: 1 January + 46
    // days is 16 February, + 92 days is 3 April.
    QTest::newRow("months") << "day" << local(2019, 1, 1) << false << 0.0 << 365 * day
                            << QStringList{"01/01/2019", "16/02/2019", "03/04/2019",
                                           "19/05/2019", "04/07/2019", "19/08/2019",
                                           "04/10/2019", "19/11/2019", "04/01/2020"};
    QTest::newRow("day of year") << "day" << local(2019, 1, 1) << true << 0.0 << 10 * day
                                 << QStringList{"1 (2019)", "3 (2019)", "5 (2019)",
                                                "7 (2019)", "9 (2019)", "11 (2019)"};
    // The day number starts again at 1 with the new year: 31 December 12:00 + 15 hours is 03:00 on
    // day 1 of 2020.
    QTest::newRow("day of year with time")
        << "dt" << local(2019, 12, 31, 12) << true << 0.0 << day
        << QStringList{"365 (2019)\n12:00", "365 (2019)\n17:00", "365 (2019)\n22:00",
                       "1 (2020)\n03:00",   "1 (2020)\n08:00",   "1 (2020)\n13:00"};
}

void TestAxes::tickLabels()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, origin);
    QFETCH(bool, showDOY);
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(QStringList, labels);
    auto e = engine(kind);
    double step = 0;
    // autoScale() widens x1 and x2 in place, and the widened bounds and the step then go to
    // divideScale(). Some last labels therefore lie past the fetched x2, such as 13:00 for a range
    // of one day from noon.
    e->autoScale(8, x1, x2, step);
    const QwtScaleDiv div = e->divideScale(x1, x2, 8, 5, step);
    std::unique_ptr<QwtScaleDraw> draw;
    if (kind == "day")
        draw = std::make_unique<PlotDateScale>(origin.date(), 0.0, showDOY);
    else
        draw = std::make_unique<PlotDateTimeScale>(origin, TimeLineClock(), 0.0, showDOY);
    QStringList texts;
    for (double tick : div.ticks(QwtScaleDiv::MajorTick))
        texts << draw->label(tick).text();
    QCOMPARE(texts, labels);
}

// The day is the whole number of days between offset and value, rounded down. With offset 5000,
// 4999.9 is 0.1 s short and already belongs to 31 May; rounding towards zero would keep it on 1
// June.
void TestAxes::dayLabel_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("start of the origin day") << 0.0 << 0.0 << "01/06/2019";
    QTest::newRow("end of the origin day") << 0.0 << 86399.9 << "01/06/2019";
    QTest::newRow("a second before") << 0.0 << -1.0 << "31/05/2019";
    QTest::newRow("offset start") << 5000.0 << 5000.0 << "01/06/2019";
    QTest::newRow("offset end") << 5000.0 << 5000.0 + 86399.9 << "01/06/2019";
    QTest::newRow("before the offset") << 5000.0 << 4999.9 << "31/05/2019";
    QTest::newRow("ten days later") << 0.0 << 10 * day << "11/06/2019";
}

void TestAxes::dayLabel()
{
    QFETCH(double, offset);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(PlotDateScale(QDate(2019, 6, 1), offset, false).label(value).text(), text);
    // 151 days after 1 January is 1 June, day 152, because the count starts at 1.
    QCOMPARE(PlotDateScale(QDate(2019, 1, 1), 0, true).label(151 * day).text(), QString("152 (2019)"));
}

void TestAxes::dateTimeLabel_data()
{
    QTest::addColumn<QDateTime>("origin");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("showDOY");
    QTest::addColumn<QString>("text");
    const QDateTime midnight = local(2019, 3, 31);
    QTest::newRow("whole seconds") << midnight << 0.0 << 3661.7 << false << "31/03/2019\n01:01";
    // Unlike the day scale, this one does not step back for a fraction: -0.5 s still reads 00:00,
    // and only a full second before reads 23:59.
    QTest::newRow("half a second before") << midnight << 0.0 << -0.5 << false << "31/03/2019\n00:00";
    QTest::newRow("a second before") << midnight << 0.0 << -1.0 << false << "30/03/2019\n23:59";
    // The clock skips from 02:00 to 03:00, so two elapsed hours after midnight read 03:00.
    QTest::newRow("over the spring change") << midnight << 0.0 << 7200.0 << false << "31/03/2019\n03:00";
    QTest::newRow("offset") << midnight << 1000.0 << 4600.0 << false << "31/03/2019\n01:00";
    QTest::newRow("day of year") << midnight << 0.0 << 3661.7 << true << "90 (2019)\n01:01";
    QTest::newRow("first of January") << local(2019, 1, 1) << 0.0 << 60.0 << true << "1 (2019)\n00:01";
    // The hour from 02:00 is shown twice, so three elapsed hours after midnight read 02:00 for the
    // second time.
    QTest::newRow("autumn change") << local(2019, 10, 27) << 0.0 << 3 * 3600.0 << false
                                   << "27/10/2019\n02:00";
}

void TestAxes::dateTimeLabel()
{
    QFETCH(QDateTime, origin);
    QFETCH(double, offset);
    QFETCH(double, value);
    QFETCH(bool, showDOY);
    QFETCH(QString, text);
    QCOMPARE(PlotDateTimeScale(origin, TimeLineClock(), offset, showDOY).label(value).text(), text);
}

// A record whose first sample a logger wrote in the first pass of the hour
// its clock shows twice: the labels after that hour read the clock as it
// then stood, in zones whose clocks go back without a summer-time flag too.
void TestAxes::labelsAfterTheRepeatedHour_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("first"); // the first sample, in UTC
    QTest::addColumn<QString>("text");    // the label three hours after it
    // 21:00 UTC is 01:00 at UTC+4. The clock goes back an hour at 22:00 UTC, so three hours later,
    // at 00:00 UTC, it reads 03:00 at UTC+3. Taking the origin for the second pass would give
    // 04:00.
    QTest::newRow("Moscow 2014, 01:00 of the first pass")
        << QByteArray("Europe/Moscow") << QDateTime(QDate(2014, 10, 25), QTime(21, 0), Qt::UTC)
        << "26/10/2014\n03:00";
    QTest::newRow("Volgograd 2020, 01:00 of the first pass")
        << QByteArray("Europe/Volgograd") << QDateTime(QDate(2020, 12, 26), QTime(21, 0), Qt::UTC)
        << "27/12/2020\n03:00";
    // 00:00 UTC is 02:00 summer time; three hours later it is 03:00 UTC, or 04:00 winter time.
    QTest::newRow("Berlin 2021, 02:00 of the first pass")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 10, 31), QTime(0, 0), Qt::UTC)
        << "31/10/2021\n04:00";
}

void TestAxes::labelsAfterTheRepeatedHour()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, first);
    QFETCH(QString, text);
    // The object is named so that it lives until the function ends, past the label that needs the
    // zone. Inside this function it hides the helper local().
    const LocalZone local(zone);
    // The first sample's date-time as a data file's reader gives it.
    const QDateTime origin = LocalClock::at(first.toMSecsSinceEpoch());
    // The origin must be the exact instant before its label is worth checking: a wall-clock time
    // in the repeated hour fits two instants an hour apart.
    QCOMPARE(origin.toMSecsSinceEpoch(), first.toMSecsSinceEpoch());
    QCOMPARE(PlotDateTimeScale(origin, TimeLineClock(), 0, false).label(3 * 3600.0).text(), text);
}

void TestAxes::labelsReadUpwards()
{
    PlotDateTimeScale draw(local(2019, 1, 1), TimeLineClock(), 0, false);
    // Qwt counts label rotation clockwise, so -90 makes the text run from bottom to top.
    QCOMPARE(draw.labelRotation(), -90.0);
    QCOMPARE(draw.labelAlignment(), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(PlotDateScale(QDate(2019, 1, 1), 0, false).labelRotation(), -90.0);
}

CORVANE_TEST_MAIN(TestAxes)
#include "tsx_axes.moc"
