#include "CalculationsView.h"
#include "CurveOnCanvas.h"
#include "CurvePalette.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotData.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "TestMain.h"
#include "ViewChecks.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_scale_div.h>

using namespace ViewChecks;

// The Dynagage calculations page drawn alone.
class TestCalculationsView : public QObject
{
    Q_OBJECT

    void draw(CalculationsView& view, SensorFixture& sensor)
    {
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
    }

    // Every sample the curve holds, before thinning for the screen.
    static int samplesHeld(PlotCurve* curve)
    {
        return static_cast<PlotData*>(curve->data())->yDataUnfiltered().size();
    }

    static QVector<double> heatBalanceRow(const SensorFixture& sensor, int term)
    {
        const QVector<QVector<double>> rows{
            sensor.data.pin(), sensor.data.qv(), sensor.data.ksh(), sensor.data.kshInUse(),
            sensor.data.qr(),  sensor.data.qf(), sensor.data.dT(),  sensor.data.errorCodes()};
        return rows.at(term);
    }

private slots:
    // Eight terms, each titled with its unit, in the palette's line colours;
    // input power and the three heat flows show at first, the others wait
    // unchecked in the legend. Drawing marks nothing modified.
    void defaultCurves()
    {
        CalculationsView view;
        QSignalSpy save(&view, &CalculationsView::saveRequired);
        SensorFixture sensor(SensorKind::Dynagage);
        draw(view, sensor);
        Plot* plot = view.calculationsPlotWidget->plot;
        QCOMPARE(plot->title().text(), QString("Dynagage calculations"));
        QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QString());
        QCOMPARE(plot->axisTitle(QwtPlot::xBottom).text(), QString());
        QCOMPARE(titles(plot), QStringList({"Pin (W)", "Qv (W)", "Ksh (W.mV^-1)", "Ksh in use (W.mV^-1)",
                                            "Qr (W)", "Qf (W)", "dT (K)", "Errors"}));
        QCOMPARE(ModuleGraph::visibility(view.curves), QList<bool>({1, 1, 0, 0, 1, 1, 0, 0}));
        for (int i = 0; i < view.curves.size(); ++i) {
            PlotCurve* curve = view.curves.at(i);
            QCOMPARE(curve->pen().color(), CurvePalette::lineColor(i));
            QCOMPARE(curve->z(), double(i + 10));
            QCOMPARE(samplesHeld(curve), sensor.samples());
            QCOMPARE(static_cast<PlotData*>(curve->data())->yDataUnfiltered(), heatBalanceRow(sensor, i));
            auto* label = qobject_cast<QwtLegendLabel*>(
                static_cast<QwtLegend*>(plot->legend())->legendWidget(plot->itemToInfo(curve)));
            QVERIFY(label);
            QCOMPARE(label->isChecked(), curve->isVisible());
        }
        QVERIFY(!view.dirty);
        QCOMPARE(save.count(), 0);
        QVERIFY(sensor.settings.calculationsPlotProperties.curveVisibility.isEmpty());
    }

    void storedVisibility_data()
    {
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<QList<bool>>("shown");
        const QList<bool> defaults{1, 1, 0, 0, 1, 1, 0, 0};
        QTest::addRow("eight entries")
            << QList<bool>{0, 0, 1, 1, 0, 0, 1, 1} << QList<bool>{0, 0, 1, 1, 0, 0, 1, 1};
        QTest::addRow("seven entries") << QList<bool>{0, 0, 1, 1, 0, 0, 1} << defaults;
        QTest::addRow("nine entries") << QList<bool>{0, 0, 1, 1, 0, 0, 1, 1, 1} << defaults;
    }
    void storedVisibility()
    {
        QFETCH(QList<bool>, stored);
        QFETCH(QList<bool>, shown);
        CalculationsView view;
        SensorFixture sensor(SensorKind::Dynagage);
        sensor.settings.calculationsPlotProperties.curveVisibility = stored;
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), shown);
        QCOMPARE(sensor.settings.calculationsPlotProperties.curveVisibility, stored);
    }

    // Unchecking "Qv (W)" in the legend stores all eight choices and marks
    // the project modified; the next drawing keeps the curve hidden.
    void legendChoiceIsStored()
    {
        CalculationsView view;
        QSignalSpy save(&view, &CalculationsView::saveRequired);
        SensorFixture sensor(SensorKind::Dynagage);
        draw(view, sensor);
        Plot* plot = view.calculationsPlotWidget->plot;
        auto* legend = static_cast<QwtLegend*>(plot->legend());
        auto* label =
            qobject_cast<QwtLegendLabel*>(legend->legendWidget(plot->itemToInfo(view.curves.at(1))));
        QVERIFY(label);
        label->setChecked(false);
        emit legend->checked(plot->itemToInfo(view.curves.at(1)), false, 0);
        const QList<bool> expected{1, 0, 0, 0, 1, 1, 0, 0};
        QCOMPARE(sensor.settings.calculationsPlotProperties.curveVisibility, expected);
        QCOMPARE(save.count(), 1);
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), expected);
        QCOMPARE(save.count(), 1);
    }

    void seriesLength_data()
    {
        QTest::addColumn<int>("change"); // samples added to (or taken from) the changed term
        QTest::addRow("shorter") << -5;
        QTest::addRow("longer") << 3;
        QTest::addRow("not computed") << -1000000;
    }
    // A term of another length than the time line belongs to other samples:
    // its curve stays in the legend, holds nothing and reads nothing.
    void seriesLength()
    {
        QFETCH(int, change);
        CalculationsView view;
        SensorFixture sensor(SensorKind::Dynagage);
        const int n = sensor.samples();
        sensor.data.m_qf.resize(qMax(0, n + change));
        sensor.data.m_errorCodes.resize(qMax(0, n + change));
        draw(view, sensor);
        QCOMPARE(view.curves.size(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(samplesHeld(view.curves.at(i)), i == 5 || i == 7 ? 0 : n);
    }

    // Two weeks without data in the record: the terms' curves (Qf here)
    // break over them, thinned for the graph's width as they are, and the
    // value inspector shows nothing there.
    void gapIsDrawnAsGap()
    {
        CalculationsView view;
        view.resize(600, 400);
        view.show();
        SensorFixture sensor(SensorKind::Dynagage, 1, 61);
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        draw(view, sensor);
        Plot* plot = view.calculationsPlotWidget->plot;
        PlotCurve* qf = curve(plot, "Qf (W)");
        QVERIFY(qf);
        QVERIFY2(int(qf->dataSize()) < sensor.samples() / 2, "the curve is thinned");
        const QString fault = CurveOnCanvas::brokenOver(plot, qf, sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // No time stamp in the period: the zero line alone, and the page is drawn.
    void noSamples()
    {
        CalculationsView view;
        SensorFixture sensor(SensorKind::Dynagage);
        sensor.setTimes({});
        draw(view, sensor);
        QCOMPARE(curves(view.calculationsPlotWidget->plot).size(), 0);
        QVERIFY(!view.dirty);
    }

    // Accepted properties with fixed axes on a period that starts a day
    // after the file: the X range runs on the curves' own seconds, from the
    // minimum day's first sample to the maximum day's last; the next refresh
    // autoscales again.
    void fixedAxesFromTheDialog()
    {
        CalculationsView view;
        QSignalSpy save(&view, &CalculationsView::saveRequired);
        SensorFixture sensor(SensorKind::Dynagage);
        DataContainer& data = sensor.data;
        const int day = 86400 / 600;
        data.m_dateTimes = data.m_dateTimes.mid(day);
        data.m_secondsTimeLine = data.m_secondsTimeLine.mid(day);
        data.dates = data.dates.mid(1);
        for (QVector<double>* term : {&data.m_pin, &data.m_qv, &data.m_ksh, &data.m_kshInUse, &data.m_qr,
                                      &data.m_qf, &data.m_dT, &data.m_errorCodes})
            *term = term->mid(day);
        QCOMPARE(data.m_secondsTimeLine.first(), 86400.0);
        draw(view, sensor);
        PlotProperties& properties = sensor.settings.calculationsPlotProperties;
        properties.xAxisAutoscale = false;
        properties.xAxisMinimum = QDate(2024, 6, 2);
        properties.xAxisMaximum = QDate(2024, 6, 2);
        properties.yAxisAutoscale = false;
        properties.yAxisMinimum = -0.5;
        properties.yAxisMaximum = 1.5;
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<PlotPropertiesDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        QMetaObject::invokeMethod(&view, "calculationsPlotPropertiesTriggered");
        Plot* plot = view.calculationsPlotWidget->plot;
        QCOMPARE(save.count(), 1);
        QVERIFY(!plot->axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 86400.0);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 2 * 86400.0 - 600);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.5);
        QCOMPARE(view.curves.first()->sample(0).x(), 86400.0);
        view.requireRedraw();
        view.redraw();
        QVERIFY(plot->axisAutoScale(QwtPlot::xBottom));
        QVERIFY(plot->axisAutoScale(QwtPlot::yLeft));
    }

    // Dots: symbols only, no line.
    void dotsStyle()
    {
        CalculationsView view;
        SensorFixture sensor(SensorKind::Dynagage);
        sensor.settings.calculationsPlotProperties.lineStyle = LineStyle::Dots;
        draw(view, sensor);
        for (PlotCurve* curve : view.curves) {
            QCOMPARE(curve->style(), QwtPlotCurve::NoCurve);
            QVERIFY(curve->symbol());
        }
    }
};

CORVANE_TEST_MAIN(TestCalculationsView)
#include "tst_calculationsview.moc"
