// The quick view: which selections it draws, the red styles of its line
// styles, its fixed axis ranges (never past the series), and how the central
// widget shows, hides, redraws and edits it.
#include "CentralWidget.h"
#include "CurveOnCanvas.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FixtureFile.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotMoveableMarker.h"
#include "PlotPropertiesDialog.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "QuickView.h"
#include "RecordingProgress.h"
#include "SensorFixture.h"
#include "SeriesPath.h"
#include "Settings.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeCurveAssembly.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>
#include <qwt_symbol.h>

#include <cmath>

namespace
{
bool attached(const QuickView& view)
{
    return view.curve->plot() == view.plotWidget->plot;
}

QPair<double, double> range(Plot* plot, QwtPlot::Axis axis)
{
    const QwtScaleDiv div = plot->axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// A sensor held in memory whose daily totals run over `days` days from
// `first`, NaN on the days `missing` holds.
void addDailyTotals(const QString& fileName, const QDate& first, int days, const QList<int>& missing)
{
    File* file = Files::instance()->add(fileName);
    auto* settings = new Settings;
    settings->sensorKind = SensorKind::Hfd;
    settings->sensorName = "Daily";
    auto* data = new DataContainer;
    data->settings = settings;
    data->numPositions = 3;
    const QDateTime start(first, QTime(0, 0));
    for (int day = 0; day <= days; ++day) {
        data->m_dateTimes << QDateTime(first.addDays(day), QTime(0, 0));
        data->m_secondsTimeLine << start.msecsTo(data->m_dateTimes.last()) / 1000.0;
    }
    for (int day = 0; day < days; ++day) {
        data->flowRateDailyDates << first.addDays(day);
        data->m_flowRateDailyPlus << (missing.contains(day) ? qQNaN() : 1000 + 300 * std::sin(day / 15.0));
    }
    file->sensorNames << settings->sensorName;
    file->sensorKinds << SensorKind::Hfd;
    file->sensorSettingsList << settings;
    file->sensorDataList << data;
}

// The value inspector's read-out of a curve: the second line of its legend entry.
QString inspected(Plot* plot, PlotCurve* curve)
{
    auto* legend = qobject_cast<QwtLegend*>(plot->legend());
    auto* label =
        legend ? qobject_cast<QwtLegendLabel*>(legend->legendWidget(plot->itemToInfo(curve))) : nullptr;
    return label ? label->data().title().text().section('\n', 1) : QString("no legend entry");
}
} // namespace

class TestQuickView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QStringList m_series; // one day, 10:00 to 16:00
    QStringList m_days;   // hourly from 3 April 00:00 to 5 April 23:00
    QStringList m_column; // a column of another logger's text file

    QVector<double> seconds(const QStringList& path)
    {
        VisualizeCurveSeries series;
        VisualizeCurveAssembly::fetch(path, &series);
        return series.seconds;
    }

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        m_series = QStringList{testDataPath("visualise_root.csv"), "Battery", "B (V)"};
        QVERIFY(Files::instance()->add(m_series.first())->load());

        const QString days = m_folder.filePath("days.csv");
        QFile file(days);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("date time,DOY,Battery,\ndd/mm/yyyy hh:mm:ss,DOY,B V,\n");
        for (int i = 0; i < 72; ++i)
            file.write(QString("%1/04/2021 %2:00:00,%3,%4,\n")
                           .arg(3 + i / 24, 2, 10, QChar('0'))
                           .arg(i % 24, 2, 10, QChar('0'))
                           .arg(93 + i / 24)
                           .arg(i)
                           .toLatin1());
        file.close();
        QVERIFY(Files::instance()->add(days)->load());
        m_days = QStringList{days, "Battery", "B (V)"};

        const QString logger = m_folder.filePath("LOGGER.TXT");
        QFile text(logger);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Time\tTemp\n3/4/2021 10:00:00\t1.5\n3/4/2021 10:10:00\t2.5\n3/4/2021 10:20:00\t2\n");
        text.close();
        File* other = Files::instance()->add(logger);
        other->fileKind = DataFileKind::NonQelt;
        QVERIFY(other->loadNonQelt());
        m_column = QStringList{logger, "Temp"};
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("nothing selected") << QStringList() << false;
        QTest::newRow("a data file") << QStringList(m_series.mid(0, 1)) << false;
        QTest::newRow("a data file and a sensor") << QStringList(m_series.mid(0, 2)) << false;
        QTest::newRow("a series") << m_series << true;
        QTest::newRow("a column of another logger's file") << m_column << true;
        QTest::newRow("a column of a file not in the project")
            << QStringList{m_folder.filePath("GONE.TXT"), "Temp"} << false;
        QTest::newRow("a series the file does not have")
            << QStringList{m_series.first(), "Battery", "Nothing"} << false;
    }

    // A selection that names no series empties the plot (axes 0 to 10) and
    // keeps the request for the next try.
    void paths()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, drawn);
        QuickView view;
        view.updateRequired = true;
        view.redraw(m_days);
        QVERIFY(attached(view));

        view.updateRequired = true;
        view.redraw(path);
        QCOMPARE(attached(view), drawn);
        QCOMPARE(view.updateRequired, !drawn);
        if (drawn) {
            QCOMPARE(view.curve->title().text(), path.last());
            QCOMPARE(static_cast<PlotData*>(view.curve->data())->xDataUnfiltered(), seconds(path));
        } else {
            const auto zeroToTen = qMakePair(0.0, 10.0);
            QCOMPARE(range(view.plotWidget->plot, QwtPlot::xBottom), zeroToTen);
            QCOMPARE(range(view.plotWidget->plot, QwtPlot::yLeft), zeroToTen);
            QVERIFY(!dynamic_cast<const QwtScaleDraw*>(view.plotWidget->plot->axisScaleDraw(QwtPlot::xBottom))
                         ->label(5.0)
                         .text()
                         .contains(':'));
        }
    }

    // The series' first sample sets the time axis: the tracker's origin and
    // offset, and the label at the offset reads the first time stamp.
    void timeAxis()
    {
        QuickView view;
        view.updateRequired = true;
        view.redraw(m_series);
        const double first = seconds(m_series).first();
        PlotTracker* tracker = view.plotWidget->plot->tracker;
        QCOMPARE(tracker->dateTimeOrigin, QDateTime(QDate(2021, 4, 3), QTime(10, 0)));
        QCOMPARE(tracker->offset, first);
        const QString label = view.plotWidget->plot->axisScaleDraw(QwtPlot::xBottom)->label(first).text();
        QVERIFY2(label.contains("10:00"), qPrintable(label));
        // Without a request nothing is drawn again.
        view.redraw(m_column);
        QCOMPARE(view.curve->title().text(), m_series.last());
    }

    void styles_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("penWidth");       // 0: no line
        QTest::addColumn<int>("symbolPenWidth"); // 0: no dots
        QTest::newRow("lines") << 0 << 2 << 0;
        QTest::newRow("dots") << 1 << 0 << 1;
        QTest::newRow("dots and lines") << 2 << 2 << 2;
        QTest::newRow("thin lines") << 3 << 1 << 0;
        QTest::newRow("an unknown style draws dots and lines") << 7 << 2 << 2;
    }

    void styles()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, penWidth);
        QFETCH(int, symbolPenWidth);
        QuickView view;
        view.plotProperties.lineStyle = lineStyle;
        view.plotProperties.enableGrid = false;
        view.updateRequired = true;
        view.redraw(m_series);
        const QPen pen = view.curve->pen();
        if (penWidth == 0) {
            QCOMPARE(pen.style(), Qt::NoPen);
        } else {
            QCOMPARE(pen.style(), Qt::SolidLine);
            QCOMPARE(pen.width(), penWidth);
            QCOMPARE(pen.color(), QColor(Qt::red));
            QCOMPARE(view.curve->style(), QwtPlotCurve::Lines);
        }
        const QwtSymbol* symbol = view.curve->symbol();
        QCOMPARE(symbol != nullptr, symbolPenWidth != 0);
        if (symbol) {
            QCOMPARE(symbol->style(), QwtSymbol::Ellipse);
            QCOMPARE(symbol->size(), QSize(5, 5));
            QCOMPARE(symbol->brush().color(), QColor(Qt::red));
            QCOMPARE(symbol->pen().color(), QColor(Qt::red));
            QCOMPARE(symbol->pen().width(), symbolPenWidth);
        }
        QVERIFY(!view.plotWidget->plot->grid->xEnabled());
        QVERIFY(!view.plotWidget->plot->grid->yEnabled());
    }

    void fixedRanges_data()
    {
        QTest::addColumn<QDate>("minimum");
        QTest::addColumn<QDate>("maximum");
        QTest::addColumn<int>("first"); // sample index; -1: autoscaled
        QTest::addColumn<int>("last");
        QTest::newRow("one day") << QDate(2021, 4, 4) << QDate(2021, 4, 4) << 24 << 47;
        QTest::newRow("a minimum day without samples starts at the first")
            << QDate(2021, 4, 1) << QDate(2021, 4, 4) << 0 << 47;
        QTest::newRow("a maximum day after the data ends at the last")
            << QDate(2021, 4, 4) << QDate(2021, 4, 30) << 24 << 71;
        QTest::newRow("a maximum day before the data") << QDate(2021, 4, 4) << QDate(2021, 4, 1) << -1 << -1;
        QTest::newRow("no maximum day") << QDate(2021, 4, 4) << QDate() << -1 << -1;
    }

    // The x range by days, the y range as given: never a sample outside the
    // series, and an empty range autoscales.
    void fixedRanges()
    {
        QFETCH(QDate, minimum);
        QFETCH(QDate, maximum);
        QFETCH(int, first);
        QFETCH(int, last);
        QuickView view;
        view.plotProperties.xAxisAutoscale = false;
        view.plotProperties.xAxisMinimum = minimum;
        view.plotProperties.xAxisMaximum = maximum;
        view.plotProperties.yAxisAutoscale = false;
        view.plotProperties.yAxisMinimum = -5;
        view.plotProperties.yAxisMaximum = 50;
        view.updateRequired = true;
        view.redraw(m_days);
        QVERIFY(attached(view));
        Plot* plot = view.plotWidget->plot;
        QCOMPARE(range(plot, QwtPlot::yLeft), qMakePair(-5.0, 50.0));
        QCOMPARE(plot->axisAutoScale(QwtPlot::xBottom), first < 0);
        const QVector<double> x = seconds(m_days);
        if (first >= 0)
            QCOMPARE(range(plot, QwtPlot::xBottom), qMakePair(x.at(first), x.at(last)));
    }

    // The Quick View button shows the dock with a fresh drawing; hiding keeps
    // the plot; a request draws also while the dock is hidden; a drawing
    // without a request does nothing; the close button tells the Files window.
    void dock()
    {
        Visualize visualize;
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        central.show();
        QuickView* view = central.quickView;
        QCOMPARE(central.quickViewDockWidget->widget(), view);
        QVERIFY(central.quickViewDockWidget->isFloating());
        QVERIFY(!central.quickViewDockWidget->isVisible());

        central.setFilesSelectionPath(m_series);
        central.visualizeQuickViewToggled(true);
        QVERIFY(central.quickViewDockWidget->isVisible());
        QVERIFY(attached(*view));
        central.visualizeQuickViewToggled(false);
        QVERIFY(!central.quickViewDockWidget->isVisible());
        QVERIFY(attached(*view));

        central.setFilesSelectionPath(m_column);
        central.setCurrentModule("visualize"); // shows the page, draws nothing new
        QCOMPARE(view->curve->title().text(), m_series.last());
        central.updateVisualizeQuickViewRequired();
        QCOMPARE(view->curve->title().text(), m_column.last());

        central.visualizeQuickViewToggled(true);
        QSignalSpy closed(&central, &CentralWidget::visualizeQuickViewGraphClosed);
        central.quickViewDockWidget->close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!central.quickViewDockWidget->isVisible());

        central.visualizeQuickViewClearGraph();
        QVERIFY(!attached(*view));
    }

    // A Daily+ series of 420 days whose days 200 to 213 have no total, in a
    // Quick view of its default size: more points than half-pixels, so the
    // curve is thinned. It still breaks over the missing days, the days
    // around them keep their steps, and the value inspector shows no number
    // over a missing day.
    void missingDaysStayBreaksWhenThinned()
    {
        const QString fileName = "/memory/daily.csv";
        const QDate first(2023, 1, 1);
        QList<int> missing;
        for (int day = 200; day < 214; ++day)
            missing << day;
        addDailyTotals(fileName, first, 420, missing);
        QuickView view;
        view.resize(600, 300); // the dock's first size
        view.show();
        view.updateRequired = true;
        const QString volume = "Sap flow volume (" + Preferences::instance()->volumeUnit() + ")";
        view.redraw({fileName, "Daily", volume, "Daily+"});
        Plot* plot = view.plotWidget->plot;
        QCOMPARE(view.curve->plot(), plot);
        const auto* points = static_cast<const PlotData*>(view.curve->data());
        QVERIFY2(points->xDataUnfiltered().size() > 2 * plot->width(), "fewer points than half-pixels");
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            view.grab().save(QDir(shots).filePath("quickview_missing_days.png"));

        const double origin = points->xDataUnfiltered().first();
        auto xAt = [&](double day) { return origin + day * 86400; };
        const QImage canvas = CurveOnCanvas::render(plot, view.curve, 0, 1500);
        const int overGap = CurveOnCanvas::drawnBetween(plot, canvas, xAt(200), xAt(214));
        QVERIFY2(overGap == 0, qPrintable(QString("%1 pixels drawn over the missing days").arg(overGap)));
        QVERIFY(CurveOnCanvas::drawnBetween(plot, canvas, xAt(180), xAt(200)) > 0);
        QVERIFY(CurveOnCanvas::drawnBetween(plot, canvas, xAt(214), xAt(234)) > 0);

        view.plotWidget->valueInspectorAction->setChecked(true);
        for (double day : {200.5, 207.5, 213.5, 100.5}) {
            plot->valueInspectorMarker->setXValue(xAt(day));
            plot->replot();
            const QString shown = inspected(plot, view.curve);
            if (day < 214 && day >= 200)
                QVERIFY2(shown.isEmpty(), qPrintable(QString("day %1 shows %2").arg(day).arg(shown)));
            else
                QVERIFY2(shown.toDouble() > 0, qPrintable(QString("day %1 shows '%2'").arg(day).arg(shown)));
        }
        Files::instance()->remove(fileName);
    }

    // Total+ of a record with two weeks missing, in a Quick view of its
    // first size: the curve breaks over them, thinned as it is, and the value
    // inspector shows nothing there.
    void gapIsDrawnAsGap()
    {
        SensorFixture sensor(SensorKind::Hfd, 2, 61);
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        const FixtureFile file("/memory/gap.csv", &sensor);
        QuickView view;
        view.resize(600, 300);
        view.show();
        view.updateRequired = true;
        const QString rate = "Sap flow rate (" + Preferences::instance()->flowRateUnit() + ")";
        view.redraw({"/memory/gap.csv", sensor.settings.sensorName, rate, "Total+"});
        Plot* plot = view.plotWidget->plot;
        QCOMPARE(view.curve->plot(), plot);
        QVERIFY2(int(view.curve->dataSize()) < sensor.samples() / 2, "the curve is thinned");
        const QString fault = CurveOnCanvas::brokenOver(plot, view.curve, sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void seriesOfOtherSamplesKeepTheirLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QDateTime>("at"); // where a series of measurements would have a gap
        // Steps of 2, 24 and 1 hours: the day's step is no gap.
        QTest::addRow("Daily+ of a short record")
            << int(SensorKind::Hfd) << "Daily+" << QDateTime(QDate(2024, 6, 2), QTime(12, 0));
        // Three samples a second apart every ten minutes: the ten minutes are no gap.
        QTest::addRow("raw temperatures") << int(SensorKind::HrmRawTemperatures) << "Downstream"
                                          << QDateTime(QDate(2024, 6, 2), QTime(12, 5));
    }
    // Series that are not one value per measurement keep their lines where
    // the record has none: the daily totals' steps (they break on days
    // without a total) and raw temperatures (they break between measurements).
    void seriesOfOtherSamplesKeepTheirLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, series);
        QFETCH(QDateTime, at);
        SensorFixture sensor(kind, 2, 3);
        sensor.leaveOut(QDate(2024, 5, 1).startOfDay(), QDateTime(QDate(2024, 6, 1), QTime(22, 0)));
        sensor.leaveOut(QDateTime(QDate(2024, 6, 3), QTime(1, 0)), QDate(2024, 7, 1).startOfDay());
        sensor.setRawSamplesPerMeasurement(3);
        const FixtureFile file("/memory/other.csv", &sensor);
        const QVector<SeriesGroup> groups = SeriesPath::groups(&sensor.settings, &sensor.data);
        QStringList path{"/memory/other.csv", sensor.settings.sensorName};
        if (series == "Daily+")
            path << "Sap flow volume (" + Preferences::instance()->volumeUnit() + ")" << series;
        else
            path << groups.first().label << series << groups.first().leaves.first().label;
        QuickView view;
        view.resize(600, 300);
        view.show();
        view.updateRequired = true;
        view.redraw(path);
        Plot* plot = view.plotWidget->plot;
        QCOMPARE(view.curve->plot(), plot);
        const QString shown = CurveOnCanvas::inspectedAt(plot, view.curve, sensor.x(at));
        QVERIFY2(!shown.isEmpty(), "the inspector shows nothing");
    }

    // Accepted properties redraw with the new style; the days offered are
    // those of the selected sensor.
    void properties()
    {
        Visualize visualize;
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        File* file = Files::instance()->file(m_days.first());
        central.setNonSapFlowSensor(file->nonSapFlowSensor("Battery"));
        central.setFilesSelectionPath(m_days);
        central.updateVisualizeQuickViewRequired();
        int offered = 0;
        QTimer::singleShot(0, [&offered] {
            auto* dialog = qobject_cast<PlotPropertiesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->m_xAxisMinimumComboBox->count();
            dialog->m_lineStyleDotsRadioButton->click();
            dialog->accept();
        });
        emit central.quickView->plotWidget->propertiesTriggered();
        QCOMPARE(offered, 3);
        QCOMPARE(central.quickView->plotProperties.lineStyle, int(LineStyle::Dots));
        QCOMPARE(central.quickView->curve->pen().style(), Qt::NoPen);
        QVERIFY(central.quickView->curve->symbol());
    }
};

CORVANE_TEST_MAIN(TestQuickView)
#include "tst_quickview.moc"
