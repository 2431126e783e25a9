/*
 * Draws the K-values graph for made-up sensors and checks its curves, axis ranges and day labels.
 * A test fills in a sensor fixture, draws the view from it and reads the plot back; the days in
 * the visible range are compared with labels built from plain dates. The x axis counts seconds
 * from the first day's midnight in days of 86400, whatever length a day had on the clock, and a
 * day's point lies one second into it. Tests of fixed days go through the real properties dialog,
 * and tests of time zones set the zone before they make the sensor's times.
 */
#include "KValuesVisualizeView.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ModalDriver.h"
#include "OneRowLastDay.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "TestMain.h"

#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qwt_scale_draw.h>
#include <qwt_symbol.h>

// The K-values evolution graph: the K-value in use of every position on
// each day of the period.
class TestKValuesEvolution : public QObject
{
    Q_OBJECT

    static QVector<double> ys(const PlotCurve* curve)
    {
        // Reads back the y values in day order. A day without a fit comes as NaN and keeps its
        // place, so an index into the days also fits the result.
        QVector<double> values;
        for (size_t i = 0; i < curve->dataSize(); ++i)
            values << curve->sample(i).y();
        return values;
    }
    static void draw(KValuesVisualizeView* view, SensorFixture* sensor)
    {
        view->setSettingsAndData(&sensor->settings, &sensor->data);
        view->requireRedraw();
        view->redraw();
    }

    // Opens the graph's properties and presses OK, after choosing fixed days
    // where `minimum` and `maximum` are valid (the stored ones are kept where not).
    static bool pressOk(KValuesVisualizeView* view, const QDate& minimum, const QDate& maximum)
    {
        // Shared because the handler holds a copy that can outlive this call when no dialog
        // appears. The value then stays false, so false means "not shown" as well as "not
        // accepted".
        const auto accepted = std::make_shared<bool>(false);
        onModal<PlotPropertiesDialog>([=](PlotPropertiesDialog* dialog) {
            if (dialog->m_xAxisAutoscaleCheckBox->isChecked())
                dialog->m_xAxisAutoscaleCheckBox->click();
            for (auto [combo, day] : {std::make_pair(dialog->m_xAxisMaximumComboBox, maximum),
                                      std::make_pair(dialog->m_xAxisMinimumComboBox, minimum)}) {
                if (!day.isValid())
                    continue;
                // setCurrentIndex does not emit activated, which Qt keeps for a choice by the
                // user, so the signal is sent by hand. A day the box does not offer gives index
                // -1, which clears the choice.
                combo->setCurrentIndex(combo->findData(day));
                emit combo->activated(combo->currentIndex());
            }
            // A disabled OK ignores the click and the dialog stays open. It is then rejected, as
            // the modal call would not return otherwise, and the result goes back to false.
            QPushButton* ok = dialog->m_buttonBox->button(QDialogButtonBox::Ok);
            *accepted = ok->isEnabled();
            ok->click();
            if (dialog->isVisible()) {
                *accepted = false;
                dialog->reject();
            }
        });
        // Invoked by name, so the slot need not be public. View and test share a thread, so the
        // call runs directly and returns after the dialog has closed, when the result is set.
        QMetaObject::invokeMethod(view, "kValuesVisualizePlotPropertiesTriggered");
        return *accepted;
    }
    // The labels of the days of the points inside the drawn range, and of
    // the range's ends: the first day's at its left end, the last day's just
    // before its right end.
    static QStringList shownDays(const KValuesVisualizeView& view)
    {
        const Plot* plot = view.kValuesVisualizePlotWidget->plot;
        const QwtScaleDiv& range = plot->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDraw* scale = plot->axisScaleDraw(QwtPlot::xBottom);
        QStringList shown;
        // The range holds both its ends, yet the day after it stays out, because points lie one
        // second past midnight. For the second and third day the range runs from 86400 to 259200:
        // the points at 86401 and 172801 are inside, the next at 259201 is not.
        for (size_t i = 0; i < view.curves[0]->dataSize(); ++i) {
            const double x = view.curves[0]->sample(i).x();
            if (range.contains(x))
                shown << scale->label(x).text();
        }
        // The upper bound is already midnight of the next day, so one second is taken off to get
        // the last day's label. The word "ends" keeps the two parts of the list apart.
        return shown << "ends" << scale->label(range.lowerBound()).text()
                     << scale->label(range.upperBound() - 1.0).text();
    }
    static QStringList labels(const QDate& first, const QDate& last)
    {
        // Builds what shownDays should return, from dates alone. `last` must not be before
        // `first`, since an empty list has no first element. For 4 to 5 June it gives both days,
        // "ends", and the two again.
        QStringList days;
        for (QDate day = first; day <= last; day = day.addDays(1))
            days << QLocale::system().toString(day, QLocale::ShortFormat);
        const QString firstLabel = days.first(), lastLabel = days.last();
        return days << "ends" << firstLabel << lastLabel;
    }
    // A sensor of six days from 1 June 2024 whose current period starts on
    // the third.
    static void startPeriodOnTheThird(SensorFixture* sensor)
    {
        Settings& settings = sensor->settings;
        Period* period =
            settings.periods.add(QDateTime(QDate(2024, 6, 3), QTime(0, 0)), sensor->data.dateTimesAll.last());
        // The index is looked up from the pointer, so it does not matter where add placed the
        // period. It has to be set before the extraction, which takes the data of the current
        // period; data.dates then begins on 3 June.
        settings.periods.currentIndex = settings.periods.periods.indexOf(period);
        sensor->data.extractCurrentPeriod();
    }

private slots:
    void entirePeriodCurvesAreFlat()
    {
        SensorFixture sensor(SensorKind::Hfd, 3, 4);
        Period* period = sensor.settings.periods.current();
        for (int p = 0; p < 3; ++p) {
            period->kValue(p)->type = KValueType::Manual;
            period->kValue(p)->manualValue = p + 1.5;
        }
        // The third position keeps its manual value of 3.5 but changes type, so its curve has to
        // show the regression's 0.7; a view that ignored the type would draw 3.5.
        period->kValue(2)->type = KValueType::FromRegression;
        period->kValue(2)->regression.kValueAverage = 0.7;
        KValuesVisualizeView view;
        QSignalSpy save(&view, &KValuesVisualizeView::saveRequired);
        draw(&view, &sensor);
        QCOMPARE(view.curves.size(), 3);
        QCOMPARE(ys(view.curves[0]), QVector<double>(4, 1.5));
        QCOMPARE(ys(view.curves[1]), QVector<double>(4, 2.5));
        QCOMPARE(ys(view.curves[2]), QVector<double>(4, 0.7));
        QCOMPARE(view.curves[1]->sample(0).x(), 1.0);
        QCOMPARE(view.curves[1]->sample(3).x(), 3 * 86400.0 + 1.0);
        QCOMPARE(view.kValuesVisualizePlotWidget->plot->title().text(), QString("K-values visualisation"));
        // The spy was attached before the drawing: showing the graph must not ask for a save.
        QCOMPARE(save.count(), 0);
    }

    void aMovingWindowStepsDayByDay()
    {
        SensorFixture sensor(SensorKind::Hfd, 2, 3);
        Period* period = sensor.settings.periods.current();
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        const QDate first = period->beginDateTime.date();
        // A moving window keeps K-values per day. The three days get 0.1, 0.2 and 0.1 * 3, which
        // in double precision is 0.30000000000000004, hence the odd number expected below.
        for (int d = 0; d < 3; ++d)
            period->kValuePeriod(first.addDays(d))->kValue(0)->automatic.kValueAverage = 0.1 * (d + 1);
        // A manual value set for the second day counts for that day alone; the days before and
        // after are left as created and give 0.
        KValue* manual = period->kValuePeriod(first.addDays(1))->kValue(1);
        manual->type = KValueType::Manual;
        manual->manualValue = 0.9;
        KValuesVisualizeView view;
        draw(&view, &sensor);
        QCOMPARE(ys(view.curves[0]), QVector<double>({0.1, 0.2, 0.30000000000000004}));
        QCOMPARE(ys(view.curves[1]), QVector<double>({0.0, 0.9, 0.0}));
    }

    // A day whose rows give no fit of its K-value type (one row, no row
    // that holds a value, a = 0 on every row or on one of a few) has no
    // point, never one at 0, where 1 June has one.
    void aDayWithoutAFitHasNoPoint_data()
    {
        addDaysWithoutFit();
    }
    void aDayWithoutAFitHasNoPoint()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        SensorFixture sensor(SensorKind::Hfd, 2, 1);
        const QDate odd = fitWithADayWithoutFit(&sensor, type, DayWithoutFit(kind));
        const int oddIndex = int(sensor.data.dates.indexOf(odd));
        KValuesVisualizeView view;
        draw(&view, &sensor);
        for (const PlotCurve* curve : view.curves) {
            const QVector<double> values = ys(curve);
            // There are as many points as days: the day without a fit is kept as NaN, not dropped,
            // which would shift the days after it.
            QCOMPARE(values.size(), sensor.data.dates.size());
            QVERIFY(std::isfinite(values[0]) && values[0] > 0.0);
            QVERIFY2(std::isnan(values[oddIndex]), qPrintable(QString::number(values[oddIndex])));
        }
    }

    // A window size whose days were never built has no K-values to show.
    void daysWithoutEntriesAreLeftOut()
    {
        SensorFixture sensor(SensorKind::Hfd, 2, 3);
        Period* period = sensor.settings.periods.current();
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        // The size is changed without building the days that go with it. The curves are still
        // made, one per position, but the first is checked to hold no points.
        period->kValuesWindowSize = 4;
        KValuesVisualizeView view;
        draw(&view, &sensor);
        QCOMPARE(view.curves.size(), 2);
        QCOMPARE(int(view.curves[0]->dataSize()), 0);
    }

    // Round K-values at the ends of the autoscaled axis: each line is drawn
    // inside the plot, not on its bottom or top edge.
    void linesStayOffTheEdges_data()
    {
        QTest::addColumn<QVector<double>>("manual");
        // The case to watch is a value that falls on a round axis limit: with 1.0 as the highest,
        // an axis ending at 1.0 would put the line on the edge.
        QTest::newRow("lowest is round") << QVector<double>({0.8, 1.1, 1.3});
        QTest::newRow("highest is round") << QVector<double>({0.2, 0.35, 1.0});
        QTest::newRow("all equal") << QVector<double>({0.5, 0.5});
        QTest::newRow("negative") << QVector<double>({-1.0, -0.4});
    }
    void linesStayOffTheEdges()
    {
        QFETCH(QVector<double>, manual);
        SensorFixture sensor(SensorKind::Hfd, manual.size(), 3);
        Period* period = sensor.settings.periods.current();
        for (int p = 0; p < manual.size(); ++p) {
            period->kValue(p)->type = KValueType::Manual;
            period->kValue(p)->manualValue = manual.at(p);
        }
        KValuesVisualizeView view;
        view.resize(600, 400);
        draw(&view, &sensor);
        const QwtScaleDiv& axis = view.kValuesVisualizePlotWidget->plot->axisScaleDiv(QwtPlot::yLeft);
        // Both comparisons are strict. With 0.5 twice, lowest and highest are the same, and the
        // axis still has to open up on both sides.
        const auto [low, high] = std::minmax_element(manual.begin(), manual.end());
        QVERIFY2(axis.lowerBound() < *low, qPrintable(QString::number(axis.lowerBound())));
        QVERIFY2(axis.upperBound() > *high, qPrintable(QString::number(axis.upperBound())));
    }

    void lineStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("symbol");
        QTest::newRow("lines") << int(LineStyle::Lines) << 2 << false;
        // Width -1 stands for no line at all: the pen is then checked for its style, not its
        // width.
        QTest::newRow("dots") << int(LineStyle::Dots) << -1 << true;
        QTest::newRow("dots and lines") << int(LineStyle::DotsAndLines) << 2 << true;
        QTest::newRow("thin lines") << int(LineStyle::ThinLines) << 1 << false;
    }
    void lineStyles()
    {
        QFETCH(int, style);
        QFETCH(int, penWidth);
        QFETCH(bool, symbol);
        SensorFixture sensor(SensorKind::Hfd, 2, 3);
        sensor.settings.kValuesVisualizePlotProperties.lineStyle = style;
        KValuesVisualizeView view;
        draw(&view, &sensor);
        const PlotCurve* curve = view.curves[0];
        if (penWidth < 0)
            QCOMPARE(curve->pen().style(), Qt::NoPen);
        else
            QCOMPARE(curve->pen().width(), penWidth);
        QCOMPARE(curve->symbol() != nullptr, symbol);
    }

    void storedVisibilityOfTheRightLengthOnly_data()
    {
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<bool>("secondShown");
        QTest::newRow("one per position") << QList<bool>({true, false, true}) << false;
        // Two entries do not match three positions, so the list is ignored as a whole: the second
        // curve shows although its entry says false.
        QTest::newRow("other length") << QList<bool>({true, false}) << true;
    }
    void storedVisibilityOfTheRightLengthOnly()
    {
        QFETCH(QList<bool>, stored);
        QFETCH(bool, secondShown);
        SensorFixture sensor(SensorKind::Hfd, 3, 3);
        sensor.settings.kValuesVisualizePlotProperties.curveVisibility = stored;
        KValuesVisualizeView view;
        draw(&view, &sensor);
        QCOMPARE(view.curves[1]->isVisible(), secondShown);
        QCOMPARE(sensor.settings.kValuesVisualizePlotProperties.curveVisibility, stored);
    }

    // Days chosen in the graph's properties are the days the axis shows,
    // after a day of 25 hours (Guam went back 59 minutes at midnight of 26
    // January 1969) and before one of 23 (22 June 1969) too, with rows that
    // start at any time of day.
    void chosenDaysAreTheDaysShown_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("firstRow");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("minimum");
        QTest::addColumn<QDate>("maximum");
        // Rows are given in UTC because the data function runs before the test sets its zone; a
        // local time would be read in the machine's own zone.
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        QTest::newRow("Guam 1969, after the 25-hour day")
            << QByteArray("Pacific/Guam") << utc(1969, 1, 23, 13, 5) << 7 << QDate(1969, 1, 27)
            << QDate(1969, 1, 28);
        QTest::newRow("Guam 1969, the 25-hour day and the first")
            << QByteArray("Pacific/Guam") << utc(1969, 1, 23, 13, 5) << 7 << QDate(1969, 1, 24)
            << QDate(1969, 1, 26);
        QTest::newRow("Guam 1969, around the 23-hour day")
            << QByteArray("Pacific/Guam") << utc(1969, 6, 19, 21, 30) << 6 << QDate(1969, 6, 21)
            << QDate(1969, 6, 23);
        // Six days of rows from 05:40 UTC end at 05:30 UTC on 30 October. The clock has gone back
        // by then, so the last row is at 06:30 in Brussels, on the last day chosen.
        QTest::newRow("Brussels 2024, rows from 07:40, the last day")
            << QByteArray("Europe/Brussels") << utc(2024, 10, 24, 5, 40) << 6 << QDate(2024, 10, 27)
            << QDate(2024, 10, 30);
    }
    void chosenDaysAreTheDaysShown()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, firstRow);
        QFETCH(int, days);
        QFETCH(QDate, minimum);
        QFETCH(QDate, maximum);
        // The zone comes first because the times and the labels depend on it. Being declared
        // first, it also lasts longer than the sensor and the view.
        LocalZone local(zone);
        SensorFixture sensor(SensorKind::Hfd, 2, 1);
        QVector<QDateTime> times;
        // The steps are ten minutes of real time, 144 to 24 hours. A day of 25 hours thus holds
        // 150 rows and one of 23 hours 138, with no gap or repeat between the instants.
        for (qint64 k = 0; k < days * 144; ++k)
            times << LocalClock::at(firstRow.toMSecsSinceEpoch() + k * 600000LL);
        sensor.setTimes(times);
        KValuesVisualizeView view;
        view.resize(800, 400);
        draw(&view, &sensor);
        QVERIFY2(pressOk(&view, minimum, maximum), "the dialog was not shown, or not accepted");
        // The days of the points inside the drawn range, as the axis labels
        // them; the range ends where the days do.
        QCOMPARE(shownDays(view), labels(minimum, maximum));
    }

    // Kiritimati skipped 31 December 1994 (from 23:59:59 on the 30th at -10
    // to 1 January at +14): the K-values graph writes that date on no tick
    // of its time axis, and the days around it as they are.
    void noTickLabelsADateNeverShown()
    {
        const LocalZone local("Pacific/Kiritimati");
        SensorFixture sensor(SensorKind::Hfd, 2, 1);
        QVector<QDateTime> times;
        // 10:00 UTC is midnight at ten hours behind, so the rows start with 28 December. After
        // three days of 144 rows comes 1 January: the six days are 28, 29 and 30 December and 1, 2
        // and 3 January.
        const qint64 first = QDateTime(QDate(1994, 12, 28), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
        for (qint64 k = 0; k < 6 * 144; ++k)
            times << LocalClock::at(first + k * 600000LL);
        sensor.setTimes(times);
        KValuesVisualizeView view;
        view.resize(1400, 400);
        draw(&view, &sensor);
        const Plot* plot = view.kValuesVisualizePlotWidget->plot;
        const QwtScaleDraw* scale = plot->axisScaleDraw(QwtPlot::xBottom);
        const QString skipped = QLocale::system().toString(QDate(1994, 12, 31), QLocale::ShortFormat);
        QStringList labels;
        bool tickOnTheSkippedDate = false;
        for (double tick : plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick)) {
            labels << scale->label(tick).text();
            // The axis counts calendar days from 28 December.
            tickOnTheSkippedDate |= tick >= 3 * 86400.0 && tick < 4 * 86400.0;
        }
        // Without a tick from 259200 to below 345600, where 31 December would lie, the missing
        // label would prove nothing.
        QVERIFY2(tickOnTheSkippedDate, qPrintable(labels.join(", ")));
        QVERIFY2(!labels.contains(skipped), qPrintable(labels.join(", ")));
        for (const QDate& day : {QDate(1994, 12, 30), QDate(1995, 1, 1)})
            QVERIFY2(labels.contains(QLocale::system().toString(day, QLocale::ShortFormat)),
                     qPrintable(labels.join(", ")));
    }

    void dayLabels_data()
    {
        QTest::addColumn<bool>("doy");
        QTest::addColumn<QString>("label");
        // 2024 is a leap year: 31 + 29 + 31 + 30 + 31 makes 152 days before June, so 1 June is day
        // 153.
        QTest::newRow("day of year") << true << "153 (2024)";
        QTest::newRow("date") << false << QLocale::system().toString(QDate(2024, 6, 1), QLocale::ShortFormat);
    }
    void dayLabels()
    {
        QFETCH(bool, doy);
        QFETCH(QString, label);
        SensorFixture sensor(SensorKind::Hfd, 2, 3);
        sensor.settings.kValuesVisualizePlotProperties.xAxisShowDOY = doy;
        KValuesVisualizeView view;
        draw(&view, &sensor);
        const QwtScaleDraw* scale = view.kValuesVisualizePlotWidget->plot->axisScaleDraw(QwtPlot::xBottom);
        QCOMPARE(scale->label(1.0).text(), label);
    }

    // Fixed days of a period that starts after the record's first day: the
    // range is counted from the period's first day, one day is a day wide,
    // and a stored first day before the period's is pulled in to it.
    void fixedDaysOfALaterPeriod_data()
    {
        QTest::addColumn<QDate>("stored");  // a first day the project keeps; null: autoscaled
        QTest::addColumn<QDate>("minimum"); // chosen in the dialog; null: kept
        QTest::addColumn<QDate>("maximum");
        QTest::addColumn<QDate>("firstShown");
        QTest::addColumn<QDate>("lastShown");
        const QDate none;
        QTest::newRow("two days") << none << QDate(2024, 6, 4) << QDate(2024, 6, 5) << QDate(2024, 6, 4)
                                  << QDate(2024, 6, 5);
        QTest::newRow("the period's first day")
            << none << QDate(2024, 6, 3) << QDate(2024, 6, 3) << QDate(2024, 6, 3) << QDate(2024, 6, 3);
        QTest::newRow("one day") << none << QDate(2024, 6, 5) << QDate(2024, 6, 5) << QDate(2024, 6, 5)
                                 << QDate(2024, 6, 5);
        // The minimum is left alone in the dialog, so 1 June has to be moved up to 3 June without
        // the user's help; with 4 June as the maximum, two days show.
        QTest::newRow("stored first day before the period's")
            << QDate(2024, 6, 1) << none << QDate(2024, 6, 4) << QDate(2024, 6, 3) << QDate(2024, 6, 4);
        QTest::newRow("stored first day before the record's")
            << QDate(2024, 5, 20) << none << QDate(2024, 6, 5) << QDate(2024, 6, 3) << QDate(2024, 6, 5);
    }
    void fixedDaysOfALaterPeriod()
    {
        QFETCH(QDate, stored);
        QFETCH(QDate, minimum);
        QFETCH(QDate, maximum);
        QFETCH(QDate, firstShown);
        QFETCH(QDate, lastShown);
        SensorFixture sensor(SensorKind::Hfd, 2, 6);
        startPeriodOnTheThird(&sensor);
        QCOMPARE(sensor.data.dates.first(), QDate(2024, 6, 3));
        if (stored.isValid()) {
            PlotProperties& properties = sensor.settings.kValuesVisualizePlotProperties;
            properties.xAxisAutoscale = false;
            properties.xAxisMinimum = stored;
            properties.xAxisMaximum = QDate(2024, 6, 6);
        }
        KValuesVisualizeView view;
        view.resize(800, 400);
        draw(&view, &sensor);
        QVERIFY2(pressOk(&view, minimum, maximum), "the dialog was not shown, or not accepted");
        QCOMPARE(shownDays(view), labels(firstShown, lastShown));
        const QwtScaleDiv& range = view.kValuesVisualizePlotWidget->plot->axisScaleDiv(QwtPlot::xBottom);
        // Both end days are shown whole, hence the + 1: 4 to 5 June gives 172800 seconds and a
        // single day 86400. Without it a single day would have no width.
        QCOMPARE(range.upperBound() - range.lowerBound(), 86400.0 * (firstShown.daysTo(lastShown) + 1));
    }
};

CORVANE_TEST_MAIN(TestKValuesEvolution)
#include "tst_kvaluesevolution.moc"
