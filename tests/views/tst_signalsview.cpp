/*
 * Draws a SignalsView on its own and compares the Plot it produces with expected titles, curves,
 * pens, axis ranges and visibility. A test builds a SensorFixture, changes its settings or times,
 * and only then calls draw(), because the drawing reads them at that point. Qt Test runs a test
 * that has a matching `_data` slot once per row of that table. The date format and the velocity
 * unit are global state, so storedDay() and cleanup() put them back for whatever runs next.
 */
#include "CurveOnCanvas.h"
#include "Globals.h"
#include "LocalZone.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "ViewChecks.h"
#include "Xml.h"

#include <QSignalSpy>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

#include <memory>

using namespace ViewChecks;

// The Signals page drawn alone from an in-memory sensor of each kind.
class TestSignalsView : public QObject
{
    Q_OBJECT

    void draw(SignalsView& view, SensorFixture& sensor)
    {
        // The view receives pointers to the fixture's own members. A later change to
        // sensor.settings therefore reaches the view without another call, and a list stored by a
        // legend click can be read back from the same settings.
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
    }

    // A day as a project written with `format` stores it.
    static QDate storedDay(const QString& format, const QString& text)
    {
        // stringToDate() takes no format argument and reads the global one, so the format is
        // swapped in for this one call and put back before anything else parses a date.
        const QString projectFormat = g_fileDateFormat;
        g_fileDateFormat = format;
        const QDate day = Xml::stringToDate(text);
        g_fileDateFormat = projectFormat;
        return day;
    }

private slots:
    // Runs after each data row, even when a failed comparison has returned early from the test, so
    // the unit chosen in fixedAxes() can't leak into the next row or test.
    void cleanup() { Preferences::instance()->currentVelocityUnit = "cm.h^-1"; }

    void titlesPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("symmetric");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("leftTitle");
        QTest::addColumn<QStringList>("curveTitles"); // in the plot's item order
        QTest::addColumn<bool>("rightAxis");
        const QString deg = QString(QChar(0x00B0)) + "C";
        const QStringList positions{"2.5 cm (inner)", "1.5 cm", "0.5 cm (outer)"};
        QTest::addRow("HFD symmetric") << 0 << true << "Raw temperature differences (symmetric)"
                                       << "Temperature difference (" + deg + ")" << positions << false;
        QTest::addRow("HFD asymmetric") << 0 << false << "Raw temperature differences (asymmetric)"
                                        << "Temperature difference (" + deg + ")" << positions << false;
        // The exponent is an overline followed by a superscript one, not a superscript minus. The
        // unit named is the one cleanup() restores.
        QTest::addRow("HRM velocities")
            << 1 << true << "Raw heat pulse velocity" << QString("Velocity (cm h\u203e\u00b9)")
            << QStringList{"3.75 cm (inner)", "2.25 cm", "0.75 cm (outer)"} << false;
        QTest::addRow("Dynagage") << 3 << true << "Raw Dynagage measurements"
                                  << "Thermocouple signal (mV)" << QStringList{"Ah", "Bh", "Ch", "Vin"}
                                  << true;
        // In item order a position's dTmax curve directly follows its measured curve, so three
        // positions give six titles in pairs. The visibility list is ordered differently:
        // positions first, then the dTmax curves.
        QTest::addRow("TDP") << 4 << true << "Raw temperature differences (mV)"
                             << "Temperature difference (mV)"
                             << QStringList{"1.15 cm (inner)", "1.15 cm (inner) dTmax",
                                            "0.65 cm",         "0.65 cm dTmax",
                                            "0.15 cm (outer)", "0.15 cm (outer) dTmax"}
                             << false;
    }
    void titlesPerKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, symmetric);
        QFETCH(QString, title);
        QFETCH(QString, leftTitle);
        QFETCH(QStringList, curveTitles);
        QFETCH(bool, rightAxis);
        SignalsView view;
        SensorFixture sensor(kind, 3);
        // For HFD this flag only selects the wording of the title here; both rows expect the same
        // curves and axis.
        sensor.settings.symmetric = symmetric;
        draw(view, sensor);
        Plot* plot = view.signalsPlotWidget->plot;
        QCOMPARE(plot->title().text(), title);
        QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), leftTitle);
        QCOMPARE(titles(plot), curveTitles);
        QCOMPARE(plot->axisEnabled(QwtPlot::yRight), rightAxis);
        if (rightAxis) {
            QCOMPARE(plot->axisTitle(QwtPlot::yRight).text(), QString("Input voltage (V)"));
            // QCOMPARE needs both sides to have the same type, hence the cast of the axis enum.
            QCOMPARE(curve(plot, "Vin")->yAxis(), int(QwtPlot::yRight));
            QCOMPARE(curve(plot, "Bh")->pen().color(), QColor(0, 255, 0));
        } else {
            QCOMPARE(curves(plot).first()->pen().color(), QColor(0, 0, 255));
            // Qwt paints items in rising z order, so this value decides what the curve covers.
            QCOMPARE(curves(plot).first()->z(), 10.0);
        }
        // A completed redraw clears the flag; if it stayed set, the view would still count as
        // waiting to be drawn.
        QVERIFY(!view.dirty);
    }

    // The raw temperatures of an HRM sensor have a graph each; switching to
    // upstream draws that graph once, switching back only shows the drawn
    // downstream graph again, and a data-filter edit draws both anew.
    void rawTemperatureGraphs()
    {
        SignalsView view;
        SensorFixture sensor(2, 2);
        draw(view, sensor);
        const QString deg = QString(QChar(0x00B0)) + "C";
        Plot* down = view.signalsDownstreamPlotWidget->plot;
        Plot* up = view.signalsUpstreamPlotWidget->plot;
        QCOMPARE(down->title().text(), QString("Raw temperatures (downstream)"));
        QCOMPARE(down->axisTitle(QwtPlot::yLeft).text(), "Temperature (" + deg + ")");
        // isHidden() is used because the view itself is never shown in this test: isVisible()
        // would be false for every child, whichever graph is selected.
        QVERIFY(view.signalsPlotWidget->isHidden() && !view.signalsDownstreamPlotWidget->isHidden());
        QCOMPARE(curves(down).first()->dataSize() > 0 || curves(down).size() == 2, true);

        // For raw temperatures the symmetric flag selects the graph: true is downstream, false is
        // upstream.
        sensor.settings.symmetric = false;
        // The result tells whether the graph now selected still has to be drawn. True obliges the
        // caller to redraw; false means showing it was enough.
        QVERIFY(view.showTemperaturePlot());
        view.redraw();
        QCOMPARE(up->title().text(), QString("Raw temperatures (upstream)"));
        QVERIFY(view.signalsDownstreamPlotWidget->isHidden() && !view.signalsUpstreamPlotWidget->isHidden());
        // Kept to compare addresses after switching back: the same pointer means the downstream
        // curves were not rebuilt.
        PlotCurve* drawnDown = curves(down).first();

        sensor.settings.symmetric = true;
        QVERIFY(!view.showTemperaturePlot());
        QVERIFY(!view.dirty);
        QCOMPARE(curves(down).first(), drawnDown);

        view.requireRedrawNoZoomOut();
        // Both flags must drop, including that of the hidden graph, or switching to it later would
        // show curves from before the edit.
        QVERIFY(!view.signalsDownstreamDrawn && !view.signalsUpstreamDrawn);
        view.redraw();
        sensor.settings.symmetric = false;
        // The redraw above drew only the selected downstream graph, so upstream is still due and
        // the switch reports it.
        QVERIFY(view.showTemperaturePlot());

        // A TDP sensor next shows the main graph with its curves.
        SensorFixture tdp(4, 2);
        draw(view, tdp);
        QVERIFY(!view.signalsPlotWidget->isHidden());
        QVERIFY(view.signalsUpstreamPlotWidget->isHidden() && view.signalsDownstreamPlotWidget->isHidden());
        // Two positions, each with a measured and a dTmax curve.
        QCOMPARE(curves(view.signalsPlotWidget->plot).size(), 4);
    }

    void gapIsDrawnAsGap_data()
    {
        QTest::addColumn<int>("kind");
        // The cast is required: a value streamed into a row must have exactly the type its column
        // was declared with.
        QTest::addRow("HFD") << int(SensorKind::Hfd);
        QTest::addRow("HRM velocities") << int(SensorKind::HrmVelocities);
        QTest::addRow("HRM raw temperatures") << int(SensorKind::HrmRawTemperatures);
        QTest::addRow("Dynagage") << int(SensorKind::Dynagage);
        QTest::addRow("TDP") << int(SensorKind::Tdp);
    }
    // Two weeks without data in the record: the signals break over them
    // (raw temperatures between measurements only, never inside one), and
    // the value inspector shows nothing there.
    void gapIsDrawnAsGap()
    {
        QFETCH(int, kind);
        SignalsView view;
        // Unlike the other tests, this one gives the view a size and shows it, since the gap is
        // looked for on the plot's canvas.
        view.resize(900, 500);
        view.show();
        SensorFixture sensor(kind, 2, 61);
        // A gap of 14.5 days, with samples left on both sides for the curve to break between.
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        // With several raw samples in a measurement, the raw-temperature row can tell a break
        // between measurements from one inside a measurement.
        sensor.setRawSamplesPerMeasurement(3);
        draw(view, sensor);
        // Raw temperatures are drawn in a widget of their own, so the plot is taken from whichever
        // widget is shown.
        Plot* plot = view.shownPlotWidget()->plot;
        // Returns an empty string when the curve breaks as it should, otherwise the text used as
        // the failure message.
        const QString fault =
            CurveOnCanvas::brokenOver(plot, curves(plot).first(), sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void visibility_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<QList<bool>>("shown"); // positions by index, then TDP dTmax by index
        QTest::addRow("TDP, no list: dTmax hidden") << 4 << QList<bool>() << QList<bool>{1, 1, 1, 0, 0, 0};
        // Entries 0 to 2 are the positions and 3 to 5 their dTmax curves, so this list hides the
        // first position's measured curve and the second position's dTmax.
        QTest::addRow("TDP, full list")
            << 4 << QList<bool>{0, 1, 1, 1, 0, 1} << QList<bool>{0, 1, 1, 1, 0, 1};
        // Two entries for three curves: the list is ignored as a whole rather than applied to the
        // first two.
        QTest::addRow("HFD, list of another length") << 0 << QList<bool>{0, 0} << QList<bool>{1, 1, 1};
        QTest::addRow("HFD, full list") << 0 << QList<bool>{0, 1, 0} << QList<bool>{0, 1, 0};
        QTest::addRow("Dynagage, full list") << 3 << QList<bool>{1, 0, 1, 0} << QList<bool>{1, 0, 1, 0};
    }
    // The stored list applies when it has one entry per curve; the drawing
    // leaves it as it was, and a legend click stores the list and asks to save.
    void visibility()
    {
        QFETCH(int, kind);
        QFETCH(QList<bool>, stored);
        QFETCH(QList<bool>, shown);
        SignalsView view;
        // Connected before the drawing, so that a save requested by the drawing itself would be
        // counted too.
        QSignalSpy save(&view, &SignalsView::saveRequired);
        SensorFixture sensor(kind, 3);
        sensor.settings.signalsPlotProperties.curveVisibility = stored;
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), shown);
        QCOMPARE(sensor.settings.signalsPlotProperties.curveVisibility, stored);
        QCOMPARE(save.count(), 0);

        Plot* plot = view.signalsPlotWidget->plot;
        // Acts as a click on the first curve's legend entry, reversing its state. The whole list
        // is then stored, not just the changed entry: {0, 1, 0} becomes {1, 1, 0}, and the row
        // with no stored list gets all six entries.
        plot->legendChecked(plot->itemToInfo(view.curves.first()), !shown.first(), 0);
        shown[0] = !shown.first();
        QCOMPARE(sensor.settings.signalsPlotProperties.curveVisibility, shown);
        QCOMPARE(save.count(), 1);
        // Read back in the same order by the next drawing.
        draw(view, sensor);
        QCOMPARE(ModuleGraph::visibility(view.curves), shown);
    }

    void lineStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<Qt::PenStyle>("penStyle");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("dots");
        QTest::addRow("lines") << 0 << Qt::SolidLine << 2 << false;
        // The width is a filler: without a pen it isn't compared.
        QTest::addRow("dots") << 1 << Qt::NoPen << 0 << true;
        QTest::addRow("dots and lines") << 2 << Qt::SolidLine << 2 << true;
        QTest::addRow("thin lines") << 3 << Qt::SolidLine << 1 << false;
        // A value outside 0 to 3 is drawn like style 2, dots and lines.
        QTest::addRow("unknown style") << 7 << Qt::SolidLine << 2 << true;
    }
    void lineStyles()
    {
        QFETCH(int, style);
        QFETCH(Qt::PenStyle, penStyle);
        QFETCH(int, penWidth);
        QFETCH(bool, dots);
        SignalsView view;
        SensorFixture sensor(0, 2);
        sensor.settings.signalsPlotProperties.lineStyle = style;
        draw(view, sensor);
        const PlotCurve* c = view.curves.first();
        QCOMPARE(c->pen().style(), penStyle);
        if (penStyle != Qt::NoPen)
            QCOMPARE(c->pen().width(), penWidth);
        QCOMPARE(c->symbol() != nullptr, dots);
        if (dots) {
            QCOMPARE(c->symbol()->style(), QwtSymbol::Ellipse);
            QCOMPARE(c->symbol()->size(), QSize(5, 5));
            QCOMPARE(c->symbol()->brush().color(), QColor(0, 0, 255));
        }
    }

    void fixedAxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("minimumDay");
        QTest::addColumn<QDate>("maximumDay");
        QTest::addColumn<double>("xMinimum"); // seconds; -1: autoscaled
        QTest::addColumn<double>("xMaximum");
        QTest::addColumn<bool>("velocityUnit");
        QTest::addColumn<QByteArray>("zone"); // empty: the test's own
        // Three days from 1 June 2024 00:00 every 10 minutes.
        QTest::addRow("second day only")
            << 0 << QDate(2024, 6, 2) << QDate(2024, 6, 2) << 86400.0 << 172200.0 << false << QByteArray();
        // The data starts after 20 May, so X begins at the first sample, 0 s. It ends at 23:50 on
        // 1 June: 86400 - 600 = 85800 s.
        QTest::addRow("minimum day not in the data")
            << 0 << QDate(2024, 5, 20) << QDate(2024, 6, 1) << 0.0 << 85800.0 << false << QByteArray();
        // 3 June begins at 2 * 86400 = 172800 s, and the record's last sample is at 3 * 86400 -
        // 600 = 258600 s.
        QTest::addRow("maximum day after the data")
            << 4 << QDate(2024, 6, 3) << QDate(2024, 7, 1) << 172800.0 << 258600.0 << false << QByteArray();
        QTest::addRow("two-digit year before 1950")
            << 0 << storedDay("dd/MM/yy", "02/06/24") << storedDay("dd/MM/yy", "03/06/24") << 86400.0
            << 258600.0 << false << QByteArray();
        // A four-digit year is the year written: 1924 lies before the data.
        QTest::addRow("four-digit year before 1950: autoscaled")
            << 0 << storedDay("dd/MM/yyyy", "02/06/1924") << storedDay("dd/MM/yyyy", "03/06/1924") << -1.0
            << -1.0 << false << QByteArray();
        QTest::addRow("maximum day before the data: autoscaled")
            << 0 << QDate(2024, 6, 2) << QDate(2024, 5, 1) << -1.0 << -1.0 << false << QByteArray();
        QTest::addRow("velocity unit scales Y")
            << 1 << QDate(2024, 6, 1) << QDate(2024, 6, 3) << 0.0 << 258600.0 << true << QByteArray();
        // Hourly rows at :00Z in St John's from 1 November 2007 00:30: the
        // 03:00Z row of 4 November shows 23:30 on the 3rd again and is on
        // the 4th, the day that starts at 02:30Z.
        QTest::addRow("first day starts in the repeated hour")
            << 0 << QDate(2007, 11, 4) << QDate(2007, 11, 4) << 3 * 86400.0 << 4 * 86400.0 << false
            << QByteArray("America/St_Johns");
        // The last row of the 3rd is 02:00Z, 71 hours after the first: 255600 s. The row an hour
        // later also reads 23:30 on the 3rd but belongs to the 4th, so the displayed date alone
        // can't decide the day.
        QTest::addRow("last day ends before the repeated hour")
            << 0 << QDate(2007, 11, 1) << QDate(2007, 11, 3) << 0.0 << 3 * 86400.0 - 3600.0 << false
            << QByteArray("America/St_Johns");
    }

    // Fixed axes: X from the first sample on the minimum day to the last on
    // or before the maximum day; Y limits stored in internal units.
    void fixedAxes()
    {
        QFETCH(int, kind);
        QFETCH(QDate, minimumDay);
        QFETCH(QDate, maximumDay);
        QFETCH(double, xMinimum);
        QFETCH(double, xMaximum);
        QFETCH(bool, velocityUnit);
        QFETCH(QByteArray, zone);
        // Declared before the view and the fixture, so the zone is in place while they are built
        // and is released only after they are destroyed. A null pointer leaves the zone as it is.
        std::unique_ptr<LocalZone> local(zone.isEmpty() ? nullptr : new LocalZone(zone));
        // Factor from internal to displayed units. The unit has to be chosen before the drawing,
        // which scales the Y limits by it.
        const double m = velocityUnit ? chooseVelocityUnitOtherThanInternal() : 1.0;
        SignalsView view;
        SensorFixture sensor(kind, 2);
        if (local) {
            QVector<QDateTime> times;
            // 03:00Z is 00:30 in St John's, which is 2:30 behind UTC until the clocks change.
            const qint64 first = QDateTime(QDate(2007, 11, 1), QTime(3, 0), Qt::UTC).toMSecsSinceEpoch();
            // Stepping in elapsed milliseconds gives both passes through the repeated hour a row
            // of their own, which stepping the local clock could not do.
            for (int h = 0; h < 6 * 24; ++h)
                times << QDateTime::fromMSecsSinceEpoch(first + h * 3600000LL, Qt::LocalTime);
            sensor.setTimes(times);
        }
        PlotProperties& properties = sensor.settings.signalsPlotProperties;
        properties.xAxisAutoscale = false;
        properties.xAxisMinimum = minimumDay;
        properties.xAxisMaximum = maximumDay;
        properties.yAxisAutoscale = false;
        properties.yAxisMinimum = 0.0;
        properties.yAxisMaximum = 10.0;
        draw(view, sensor);
        Plot* plot = view.signalsPlotWidget->plot;
        // Checked in every row: Y stays fixed even where X falls back to autoscaling.
        QVERIFY(!plot->axisAutoScale(QwtPlot::yLeft));
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 10.0 * m);
        if (xMinimum < 0) {
            QVERIFY(plot->axisAutoScale(QwtPlot::xBottom));
        } else {
            QVERIFY(!plot->axisAutoScale(QwtPlot::xBottom));
            QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), xMinimum);
            QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), xMaximum);
        }
    }

    // A fixed X axis over a single sample has no width: it autoscales.
    void fixedAxisOfOneSample()
    {
        SignalsView view;
        SensorFixture sensor(0, 2);
        // The first and last sample coincide, so the lower and upper X limits would be equal.
        sensor.setTimes({QDateTime(QDate(2024, 6, 1), QTime(12, 0))});
        sensor.settings.signalsPlotProperties.xAxisAutoscale = false;
        sensor.settings.signalsPlotProperties.xAxisMinimum = QDate(2024, 6, 1);
        sensor.settings.signalsPlotProperties.xAxisMaximum = QDate(2024, 6, 1);
        draw(view, sensor);
        QVERIFY(view.signalsPlotWidget->plot->axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(curves(view.signalsPlotWidget->plot).size(), 2);
    }

    // A period without samples: the zero line only, nothing else, no crash.
    void noSamples()
    {
        SignalsView view;
        SensorFixture sensor(0, 2);
        sensor.setTimes({});
        draw(view, sensor);
        // The zero line isn't among the items curves() returns, so it doesn't count here.
        QCOMPARE(curves(view.signalsPlotWidget->plot).size(), 0);
        QVERIFY(!view.dirty);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file. Its
// meta-object code is what lets Qt Test find the private slots and pair them with their `_data`
// slots by name.
CORVANE_TEST_MAIN(TestSignalsView)
#include "tst_signalsview.moc"
