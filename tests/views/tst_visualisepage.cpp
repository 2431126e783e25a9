/*
 * Drives the Visualise page without the main window: each test changes the graph model, tells the
 * page about it by calling its slots directly, and then reads back the tabs, plot items, signals
 * and model. Sensors are built in memory and kept in the shared Files list, which outlives the
 * single test, while the page, its model and its widgets are made anew for each one. A drawing
 * goes through visualizeGraphUpdate(), which must run before a test looks at a curve's plotCurve
 * or at the axes. Dialogs that block are answered by a timer set before the call that opens them.
 * Tests that change shared samples or add files of their own put the list back at their end.
 */
#include "CurveOnCanvas.h"
#include "CurvePalette.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FixtureFile.h"
#include "LocalZone.h"
#include "MemorySensor.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "PlotZoomer.h"
#include "Settings.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraphPropertiesDialog.h"
#include "VisualizePage.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

#include <functional>

namespace
{
// A key in the Files list, not a file on disk: the sensors under it are filled in by addSensor().
const QString FileName = "/memory/visualise.csv";
// Built without a time zone, so it is local time. On a plot whose first series is one of these
// sensors it stands at x = 3600, which makes 11:00 x = 7200.
const QDateTime Start(QDate(2024, 6, 1), QTime(10, 0));

// A sensor of hourly samples from `start` (10:00) whose own seconds start at
// 3600.
void addSensor(const QString& name, double level, const QString& fileName = FileName,
               const QDateTime& start = Start)
{
    // The level keeps the sensors apart and r shifts each row by 1, so a value tells where it came
    // from: sensor A (level 10) starts row 1 at 10 + 1 + 0 = 11 and peaks there at 13.3. With 48
    // samples the last one is at 3600 + 47 * 3600 = 172800.
    addMemorySensor(fileName, name, start, 48, 3600, 3600.0,
                    [level](int r, int i) { return level + r + (i % 24) * 0.1; });
}

// Relies on add() giving back the file already listed under the name. The sensor must have been
// added before: for an unknown name indexOf() gives -1, which at() cannot take.
DataContainer* sensorData(const QString& name)
{
    File* file = Files::instance()->add(FileName);
    return file->sensorDataList.at(file->sensorNames.indexOf(name));
}

// Ordered from the root to the leaf. The first two parts name the sensor, and "1.5 cm" is the row
// that m_symmetricDegrees holds at index 1.
QStringList pathOf(const QString& sensor)
{
    return {FileName, sensor, "Temperature difference", "Symmetric", "1.5 cm"};
}

// The Files window's drag text: leaf-first item paths joined by "@", one per line.
QString dragText(const QStringList& sensors)
{
    // For sensor A the line is "1.5 cm@Symmetric@Temperature difference@A@/memory/visualise.csv",
    // the reverse of what pathOf() gives and of what the curve's path must become again.
    QStringList lines;
    for (const QString& s : sensors) {
        QStringList leafFirst = pathOf(s);
        std::reverse(leafFirst.begin(), leafFirst.end());
        lines << leafFirst.join("@");
    }
    return lines.join("\n");
}

// Sends the enter event and then the drop, as a real drag would. Both are marked ignored first, so
// that an accepted event can only be the target's doing. sendEvent() returns after the handling,
// so the mime data may live on the stack. A failed check leaves only this helper; the calling test
// runs on.
void drop(PlotWidget* target, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(target, &event);
    QVERIFY(event.isAccepted());
}

// Runs `act` on the next modal dialog of type T once it is shown.
template <typename T> void onModal(std::function<void(T*)> act, int triesLeft = 300)
{
    // Must be called before the call that opens the dialog, because that call does not return
    // until the dialog closes; the timer fires inside the dialog's own event loop. It looks every
    // 10 ms, up to 301 times, so for about three seconds, and passes over a modal widget of
    // another type. If none of type T turns up, act never runs.
    QTimer::singleShot(10, [act, triesLeft] {
        if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(dialog);
        else if (triesLeft > 0)
            onModal<T>(act, triesLeft - 1);
    });
}

// The cast after the rtti filter drops plain Qwt curves, which carry the same rtti as PlotCurve.
QList<PlotCurve*> plotCurves(PlotWidget* w)
{
    QList<PlotCurve*> result;
    for (QwtPlotItem* item : w->plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (auto* curve = dynamic_cast<PlotCurve*>(item))
            result << curve;
    return result;
}

QPair<double, double> xInterval(PlotWidget* w)
{
    // Qwt turns limits that were set on an axis into a scale division only when the axes are
    // updated, so without this call the old interval could be read.
    w->plot->updateAxes();
    const QwtScaleDiv div = w->plot->axisScaleDiv(QwtPlot::xBottom);
    return {div.lowerBound(), div.upperBound()};
}
} // namespace

// The Visualise page driven alone: graph tabs, drawing, the axis caches, the
// reload of changed data, curves dropped and removed, and data filters made
// from a marked span and shaded.
class TestVisualisePage : public QObject
{
    Q_OBJECT

    QWidget* m_parent = nullptr;
    // Has no parent, so cleanup() deletes it by itself.
    Visualize* m_model = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_hint = nullptr;
    VisualizePage* m_page = nullptr;
    // What the page's isShown callback answers; a test sets it to false to play a hidden page.
    bool m_shown = true;

    // The model gets the graph first and the page is told afterwards, since the page is handed
    // only the name. The returned graph belongs to the model.
    VisualizeGraph* addGraph(const QString& name)
    {
        m_model->addGraph(name);
        m_page->visualizeGraphAdded(name);
        return m_model->graph(name);
    }

private slots:
    // Runs once for the whole class, so these three sensors are shared: a test that changes a
    // sample has to set it back.
    void initTestCase()
    {
        // Levels ten apart keep the curves of A, B and C from overlapping, as the daily rise adds
        // at most 2.3.
        for (const QString name : {"A", "B", "C"})
            addSensor(name, name == "A" ? 10 : name == "B" ? 20 : 30);
    }

    // Runs before each test and each data row, so no tab, graph or shaded area carries over from
    // the one before.
    void init()
    {
        m_parent = new QWidget;
        m_model = new Visualize;
        m_tabs = new QTabWidget(m_parent);
        m_hint = new QWidget(m_parent);
        m_page = new VisualizePage(m_parent, m_model, m_tabs, m_hint);
        m_shown = true;
        // The callback reads the member at each call, so a test can hide or show the page halfway
        // through.
        m_page->isShown = [this] { return m_shown; };
    }

    void cleanup()
    {
        // The widgets go before the model that the page was given, so the model is still there
        // while they are torn down. Qt Test calls this after a failed test too.
        delete m_parent;
        delete m_model;
    }

    void hintUntilTheFirstGraphAndAfterTheLast()
    {
        m_page->updateVisualizeGui();
        // isHidden() and not isVisible(), because the parent is never shown here and isVisible()
        // would be false for both widgets whatever the page did.
        QVERIFY(!m_hint->isHidden());
        QVERIFY(m_tabs->isHidden());
        QSignalSpy selected(m_page, &VisualizePage::visualizeTabSelected);
        addGraph("One");
        QVERIFY(m_hint->isHidden());
        QVERIFY(!m_tabs->isHidden());
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QString("One"));
        QCOMPARE(selected.count(), 1);
        // As in addGraph(), the model changes first and the page follows.
        m_model->removeGraph("One");
        m_page->visualizeGraphRemoved("One");
        QVERIFY(!m_hint->isHidden());
        QCOMPARE(m_tabs->count(), 0);
        // An entry left here would be a plot widget kept under the name of a graph that is gone.
        QVERIFY(m_page->visualizePlotWidgets.isEmpty());
    }

    void renamedGraphKeepsItsTab()
    {
        addGraph("One");
        addGraph("Two");
        PlotWidget* two = m_page->plotWidget("Two");
        // The model already has the new name when the page is told, so the page needs the old one
        // as an argument to find its widget.
        m_model->graph("Two")->name = "Three";
        m_page->visualizeGraphRenamed("Two", "Three");
        QCOMPARE(m_tabs->tabText(1), QString("Three"));
        // The same pointer: the plot widget is kept under the new name, not built again.
        QCOMPARE(m_page->plotWidget("Three"), two);
        m_page->visualizeGraphSelected("One");
        // Selecting by name moves both the tab bar and the model's current index, which have to
        // agree.
        QCOMPARE(m_tabs->currentIndex(), 0);
        QCOMPARE(m_model->currentGraphIndex, 0);
    }

    // Three dropped items become three curves in the palette's first colours,
    // each drop drawing the graph and asking for a save.
    void droppedItemsBecomeColouredCurves()
    {
        VisualizeGraph* graph = addGraph("Drops");
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        drop(m_page->currentPlotWidget(), dragText({"A", "B", "C"}));
        QCOMPARE(graph->curves.size(), 3);
        // One drop event carries three lines, and each line counts as a dropped item with a save
        // of its own.
        QCOMPARE(saves.count(), 3);
        for (int i = 0; i < 3; ++i) {
            VisualizeGraphCurve* curve = graph->curveWithIndex(i);
            // The path is back in root-first order, although the drag text had it leaf-first.
            QCOMPARE(curve->path, pathOf(QStringList{"A", "B", "C"}.at(i)));
            QCOMPARE(curve->lineColor, CurvePalette::lineColor(i));
            QVERIFY(curve->plotCurve);
            QCOMPARE(curve->plotCurve->pen().color(), curve->lineColor);
            QCOMPARE(int(curve->plotCurve->data()->size() > 0), 1);
        }
        // The loop compares with the palette itself and so would follow any change in it; this
        // pins its first colour to plain blue.
        QCOMPARE(graph->curveWithIndex(0)->lineColor, QColor(0, 0, 255));
        QCOMPARE(plotCurves(m_page->currentPlotWidget()).size(), 3);
    }

    // The first series sets the time axis: its first time stamp at its own first seconds value.
    void firstSeriesSetsTheTimeAxis()
    {
        VisualizeGraph* graph = addGraph("Axis");
        graph->addCurve(pathOf("A"));
        m_page->visualizeGraphUpdate("Axis");
        PlotTracker* tracker = m_page->currentPlotWidget()->plot->tracker;
        QCOMPARE(tracker->dateTimeOrigin, Start);
        QCOMPARE(tracker->offset, 3600.0);
        // Qwt hands the series out as its base class. The page puts a PlotData there, which is
        // what makes the static cast valid.
        const PlotData* data = static_cast<const PlotData*>(graph->curveWithIndex(0)->plotCurve->data());
        QCOMPARE(data->xDataUnfiltered().first(), 3600.0);
        // With the x axis on automatic the graph begins at its first sample, so x = 3600 turns
        // back into 10:00.
        QCOMPARE(graph->beginDateTime(), Start);
    }

    // A series with two weeks missing from its record, on a graph of its
    // own: the curve breaks over them and the value inspector shows nothing
    // there.
    void gapIsDrawnAsGap()
    {
        // Two positions over 61 days. The part left out, from 30 June 14:00 to 15 July 02:00, is
        // fourteen and a half days long.
        SensorFixture sensor(SensorKind::Hfd, 2, 61);
        const QDateTime from(QDate(2024, 6, 30), QTime(14, 0)), to(QDate(2024, 7, 15), QTime(2, 0));
        sensor.leaveOut(from, to);
        // Comes before the file and the curve are made, so the gap is already in the data when the
        // page first reads it.
        const FixtureFile file("/memory/gap.csv", &sensor);
        VisualizeGraph* graph = addGraph("Gap");
        const QStringList positions = sensor.data.positionsStringList();
        VisualizeGraphCurve* curve =
            graph->addCurve({"/memory/gap.csv", sensor.settings.sensorName, "Temperature difference",
                             "Symmetric", positions.first()});
        // The check looks at the canvas, which needs a real size and a shown window. The tab
        // widget sits in no layout, so it is resized by hand as well.
        m_parent->resize(900, 600);
        m_tabs->resize(900, 600);
        m_parent->show();
        m_page->visualizeGraphUpdate("Gap");
        Plot* plot = m_page->currentPlotWidget()->plot;
        QVERIFY(curve->plotCurve && curve->plotCurve->dataSize() > 0);
        // An empty text means that the curve breaks as it should; otherwise the text says what was
        // found.
        const QString fault = CurveOnCanvas::brokenOver(plot, curve->plotCurve, sensor.x(from), sensor.x(to));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A stretch another logger's file marks missing, drawn through a
    // Visualise calculation: the result is missing there too, so the curve
    // breaks over it instead of joining its two sides (or falling to 0).
    void missingStretchBreaksACalculatedCurve_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("cumulate") << int(VisualizeDataFilterType::Cumulate);
        QTest::newRow("moving average") << int(VisualizeDataFilterType::MovingAverage);
        // The samples lie between 15 and 24.4, so taking their absolute value leaves them as they
        // are, and this row shows the break without any arithmetic on it.
        QTest::newRow("no calculation") << int(VisualizeDataFilterType::AbsoluteValue);
    }

    void missingStretchBreaksACalculatedCurve()
    {
        QFETCH(int, type);
        // A name of its own keeps this file apart from the shared sensors, and it is taken off the
        // list again at the end.
        const QString fileName = "/memory/weather.txt";
        File* file = Files::instance()->add(fileName);
        file->fileKind = DataFileKind::NonQelt;
        file->columnTitles = QStringList{"Air temperature"};
        // One empty column for the one title; the loop fills it in step with the two time lists,
        // so all three end at 96 entries.
        file->columns = {QVector<double>()};
        for (int i = 0; i < 96; ++i) {
            file->dateTimes << Start.addSecs(1800 * i);
            file->secondsTimeLine << 1800.0 * i;
            // Samples 40 to 55 are missing, sixteen half hours: from 20 hours after the start,
            // 06:00 on 2 June, up to sample 56 at 14:00.
            file->columns[0] << (i >= 40 && i < 56 ? qQNaN() : 15 + (i % 48) * 0.2);
        }
        VisualizeGraph* graph = addGraph("Missing");
        // The path into such a file has two parts, the file and the column title, against five for
        // a sensor.
        VisualizeGraphCurve* curve = graph->addCurve({fileName, "Air temperature"});
        VisualizeDataFilter filter;
        filter.type = type;
        filter.curveIds = {curve->id};
        // Two hours are four sample steps, against the eight hours that are missing, so a window
        // in the middle of the stretch holds no value at all.
        filter.movingAverageTimeWindowSize = 2;
        filter.movingAverageTimeWindowUnit = WindowUnit::Hour;
        graph->dataFilters.append(filter);
        m_parent->resize(900, 600);
        m_tabs->resize(900, 600);
        m_parent->show();
        m_page->visualizeGraphUpdate("Missing");
        Plot* plot = m_page->currentPlotWidget()->plot;
        QVERIFY(curve->plotCurve && curve->plotCurve->dataSize() > 0);
        // From the last sample before the stretch to the first after it.
        const QString fault = CurveOnCanvas::brokenOver(plot, curve->plotCurve, 1800.0 * 39, 1800.0 * 56);
        // Done before the check, because a failing QVERIFY2 returns at once and would leave the
        // file in the shared list for the next row.
        Files::instance()->remove(fileName);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void styleAndSymbolShapes_data()
    {
        QTest::addColumn<int>("symbolType");
        QTest::addColumn<int>("style");
        QTest::addRow("circle") << 0 << int(QwtSymbol::Ellipse);
        QTest::addRow("square") << 1 << int(QwtSymbol::Rect);
        QTest::addRow("triangle") << 2 << int(QwtSymbol::UTriangle);
        QTest::addRow("diamond") << 3 << int(QwtSymbol::Diamond);
        // A type outside the four known ones falls back to the circle.
        QTest::addRow("unknown") << 9 << int(QwtSymbol::Ellipse);
    }
    void styleAndSymbolShapes()
    {
        QFETCH(int, symbolType);
        QFETCH(int, style);
        VisualizeGraph* graph = addGraph("Style");
        VisualizeGraphCurve* curve = graph->addCurve(pathOf("A"));
        // Each property gets a value of its own, and the line colour is half transparent, so a
        // mixed-up colour or a lost alpha shows in the comparisons below.
        curve->lineColor = QColor(10, 20, 30, 100);
        curve->lineWidth = 4;
        curve->lineFilled = true;
        curve->symbol = true;
        curve->symbolType = symbolType;
        curve->symbolSize = 7;
        curve->symbolColor = QColor(200, 0, 0);
        m_page->visualizeGraphUpdate("Style");
        PlotCurve* item = curve->plotCurve;
        QCOMPARE(item->pen().color(), QColor(10, 20, 30, 100));
        QCOMPARE(item->pen().width(), 4);
        // The area under the line is filled with the line's colour, alpha included.
        QCOMPARE(item->brush().color(), QColor(10, 20, 30, 100));
        QVERIFY(item->symbol());
        QCOMPARE(int(item->symbol()->style()), style);
        QCOMPARE(item->symbol()->size(), QSize(7, 7));
        QCOMPARE(item->symbol()->brush().color(), QColor(200, 0, 0));
        // lineFilled stays true: the filling goes away with the line, which is why the brush is
        // expected to be empty below.
        curve->line = false;
        curve->symbol = false;
        m_page->visualizeGraphUpdate("Style");
        // The pointer from the first drawing is still used here: a redraw changes the existing
        // plot item and does not replace it.
        QCOMPARE(item->pen().style(), Qt::NoPen);
        QCOMPARE(item->brush().style(), Qt::NoBrush);
        QVERIFY(!item->symbol());
    }

    void titlesFontsAndRightAxis()
    {
        VisualizeGraph* graph = addGraph("Axes");
        VisualizeGraphCurve* left = graph->addCurve(pathOf("A"));
        VisualizeGraphCurve* right = graph->addCurve(pathOf("B"));
        // This alone turns the right axis on; the label and font size set below would not show it
        // without a curve on it.
        right->onSecondYAxis = true;
        graph->title = "Title";
        graph->titleFontSize = 17;
        graph->secondYAxisLabel = "Right";
        graph->secondYAxisLabelsFontSize = 13;
        graph->firstYAxisLabelsFontSize = 9;
        m_page->visualizeGraphUpdate("Axes");
        Plot* plot = m_page->currentPlotWidget()->plot;
        QCOMPARE(plot->title().text(), QString("Title"));
        QCOMPARE(plot->title().font().pointSize(), 17);
        QVERIFY(plot->axisEnabled(QwtPlot::yRight));
        QCOMPARE(right->plotCurve->yAxis(), int(QwtPlot::yRight));
        QCOMPARE(left->plotCurve->yAxis(), int(QwtPlot::yLeft));
        QCOMPARE(plot->axisTitle(QwtPlot::yRight).text(), QString("Right"));
        QCOMPARE(plot->axisFont(QwtPlot::yRight).pointSize(), 13);
        // Only the size may differ between the two axes; the font family is shared.
        QCOMPARE(plot->axisFont(QwtPlot::yRight).family(), plot->axisFont(QwtPlot::yLeft).family());
        right->onSecondYAxis = false;
        m_page->visualizeGraphUpdate("Axes");
        // The axis goes with its last curve, although its label is still set in the graph.
        QVERIFY(!plot->axisEnabled(QwtPlot::yRight));
    }

    // A fixed x axis drawn again with the same limits keeps the user's zoom;
    // new limits are applied and zoom out to the base.
    void fixedXAxisKeepsTheZoom()
    {
        VisualizeGraph* graph = addGraph("Zoom");
        graph->addCurve(pathOf("A"));
        graph->xAxisAutoScale = false;
        // Limits are given as times and drawn as seconds: 11:00 is 3600 + 3600 = 7200, and 15:00
        // is 3600 + 5 * 3600 = 21600.
        graph->xAxisMinimum = Start.addSecs(3600);
        graph->xAxisMaximum = Start.addSecs(5 * 3600);
        m_page->visualizeGraphUpdate("Zoom");
        PlotWidget* w = m_page->currentPlotWidget();
        QCOMPARE(xInterval(w), qMakePair(7200.0, 21600.0));
        w->plot->zoomerBottomLeft->zoom(QRectF(10000, 0, 2000, 40));
        QCOMPARE(xInterval(w), qMakePair(10000.0, 12000.0));
        m_page->visualizeGraphUpdate("Zoom");
        QCOMPARE(xInterval(w), qMakePair(10000.0, 12000.0));
        graph->xAxisMaximum = Start.addSecs(9 * 3600);
        m_page->visualizeGraphUpdate("Zoom");
        // The new upper limit, 19:00, is 3600 + 9 * 3600 = 36000; the lower one has not changed
        // but is applied along with it.
        QCOMPARE(xInterval(w), qMakePair(7200.0, 36000.0));
        // Index 0 is the base of the zoom stack, so the earlier zoom is no longer in force.
        QCOMPARE(w->plot->zoomerBottomLeft->zoomRectIndex(), 0u);
    }

    // A null limit stands for the data's end and is applied at every drawing.
    void nullXLimitFollowsTheData()
    {
        VisualizeGraph* graph = addGraph("Open");
        graph->addCurve(pathOf("A"));
        graph->xAxisAutoScale = false;
        graph->xAxisMinimum = Start.addSecs(3600);
        m_page->visualizeGraphUpdate("Open");
        // The upper end is the last of the 48 samples, 3600 + 47 * 3600 = 3600 * 48.
        QCOMPARE(xInterval(m_page->currentPlotWidget()), qMakePair(7200.0, 3600.0 * 48));
        // The cache keeps the null and not the time it was resolved to; a stored time could pass
        // for a limit already applied and the axis would stop following the data.
        QVERIFY(graph->appliedXAxisMaximum.isNull());
    }

    void yAxisCache()
    {
        VisualizeGraph* graph = addGraph("Y");
        graph->addCurve(pathOf("A"));
        graph->firstYAxisAutoScale = false;
        graph->firstYAxisMinimum = 0;
        graph->firstYAxisMaximum = 10;
        m_page->visualizeGraphUpdate("Y");
        Plot* plot = m_page->currentPlotWidget()->plot;
        QVERIFY(!plot->axisAutoScale(QwtPlot::yLeft));
        // The curve runs from 11 to 13.3, so an upper end of 10 can only come from the fixed
        // limits.
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 10.0);
        graph->firstYAxisAutoScale = true;
        m_page->visualizeGraphUpdate("Y");
        QVERIFY(plot->axisAutoScale(QwtPlot::yLeft));
        QVERIFY(graph->appliedFirstYAxisAutoScale);
        // The cached limit is cleared while the graph still holds 10. That is what makes the same
        // limits count as new when the fixed scale comes back; otherwise they would be skipped and
        // the axis would stay automatic.
        QCOMPARE(graph->appliedFirstYAxisMaximum, 0.0);
        graph->firstYAxisAutoScale = false;
        m_page->visualizeGraphUpdate("Y");
        QVERIFY(!plot->axisAutoScale(QwtPlot::yLeft));
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 10.0);
    }

    // Drawing shows each curve as the model says, but a drawing is no change
    // to the project; a legend click is.
    void drawingAsksNoSaveButALegendClickDoes()
    {
        VisualizeGraph* graph = addGraph("Legend");
        VisualizeGraphCurve* curve = graph->addCurve(pathOf("A"));
        curve->visible = false;
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        m_page->updateVisualizeGui();
        // Looked up again after the update, so the test does not depend on the earlier pointer
        // still being the model's curve.
        curve = m_model->graph("Legend")->curveWithIndex(0);
        QVERIFY(!curve->plotCurve->isVisible());
        QCOMPARE(saves.count(), 0);
        // Takes the place of the legend click: the plot shows the curve, and the page carries that
        // into the model and asks for the save.
        m_page->currentPlotWidget()->plot->showCurve(curve->plotCurve, true);
        QVERIFY(curve->visible);
        QCOMPARE(saves.count(), 1);
    }

    // A span from x = 3600 to 7200 on a graph whose origin is 10:00 at offset
    // 3600 becomes a filter from 10:00 to 11:00, and shading that filter
    // covers the same span again.
    void markedSpanBecomesFilterAndShade()
    {
        VisualizeGraph* graph = addGraph("Span");
        graph->addCurve(pathOf("A"));
        m_page->visualizeGraphUpdate("Span");
        PlotWidget* w = m_page->currentPlotWidget();
        // Sets the marked area directly, in plot seconds, as if it had been dragged with the
        // mouse.
        w->plot->selector->area->setXInterval(3600, 7200);
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        QSignalSpy filtersNeedUpdate(m_page, &VisualizePage::visualizeDataFiltersNeedUpdate);
        // Filled inside the dialog and compared after it: a failing check in the lambda would only
        // leave the lambda, with the dialog still open. Neither "yes" nor "no" means that the
        // dialog never came.
        QString okEnabledAtFirst;
        onModal<VisualizeDataFilterDialog>([&](VisualizeDataFilterDialog* dialog) {
            okEnabledAtFirst = dialog->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled() ? "yes" : "no";
            // The type serves as the index, so the entries of the combo box have to stay in the
            // order of the type values.
            dialog->m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::Sum);
            dialog->curveCheckBoxes.first()->click();
            // A click on a disabled button does nothing, so this also shows that choosing a curve
            // has enabled Ok.
            dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        m_page->visualizeDataFilterRegionMarked();
        QCOMPARE(okEnabledAtFirst, QString("no"));
        QCOMPARE(graph->dataFilters.size(), 1);
        const VisualizeDataFilter* filter = graph->dataFilter(0);
        QCOMPARE(filter->type, int(VisualizeDataFilterType::Sum));
        QCOMPARE(filter->beginDateTime, Start);
        QCOMPARE(filter->endDateTime, Start.addSecs(3600));
        QCOMPARE(filter->curveIds, QList<int>{graph->curveWithIndex(0)->id});
        QCOMPARE(saves.count(), 1);
        QCOMPARE(filtersNeedUpdate.count(), 1);
        QVERIFY(!w->plot->selector->area->isVisible());
        // The graph was drawn again with the filter: the span holds a sum now.
        const PlotData* data = static_cast<const PlotData*>(graph->curveWithIndex(0)->plotCurve->data());
        // Without the filter the first value would still be 11. The sensor's own samples are not
        // touched, which is why they can serve as the comparison.
        QVERIFY(data->yDataUnfiltered().first() != sensorData("A")->m_symmetricDegrees[1][0]);

        // Index 0 is the filter just made; -1 further down stands for no filter and takes the
        // shade away.
        m_page->visualizeDataFilterClicked(0);
        PlotArea* area = m_page->visualizeDataFilterArea;
        QVERIFY(area);
        QCOMPARE(area->plot(), static_cast<QwtPlot*>(w->plot));
        QCOMPARE(area->xMinimum, 3600.0);
        QCOMPARE(area->xMaximum, 7200.0);
        m_page->visualizeDataFilterClicked(-1);
        QVERIFY(!m_page->visualizeDataFilterArea);
    }

    // A span marked across the autumn change keeps its order and covers
    // what was marked, no more: the dialog shows the clock's readings, each
    // end stays on the pass it was marked on, and the samples marked, no
    // others, leave the curve. Hourly samples from `start`; the
    // span is marked a fraction of a second inside its seconds, and times are
    // given in UTC.
    void spanMarkedAcrossTheAutumnChange_data()
    {
        // Each row marks 30 minutes that hold one sample. In Brussels the begin is x = 3600 + 9600
        // = 13200 and the end 3600 + 11400 = 15000; the sample at 01:00 UTC is x = 14400, its
        // neighbours 10800 and 18000. Were the end read as 02:10 of summer time, it would be x =
        // 11400, before the begin.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVector<QDateTime>>("removed");
        const auto utc = [](int year, int month, int day, int hour, int minute) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
        };
        // Summer time's 02:40 is the first, winter time's 02:10 the second.
        QTest::newRow("Brussels 2024, summer time's 02:40 to winter time's 02:10")
            << QByteArray("Europe/Brussels") << utc(2024, 10, 26, 22, 0) << utc(2024, 10, 27, 0, 40)
            << utc(2024, 10, 27, 1, 10) << "27 Oct 2024 02:40:00 - 27 Oct 2024 02:10:00"
            << QVector<QDateTime>{utc(2024, 10, 27, 1, 0)};
        // Without a summer-time flag 01:40 of the first pass and 01:10 of the
        // second are the same to the toolkit as those of the other pass.
        QTest::newRow("Moscow 2014, 01:40 of the first pass to 01:10 of the second")
            << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 18, 0) << utc(2014, 10, 25, 21, 40)
            << utc(2014, 10, 25, 22, 10) << "26 Oct 2014 01:40:00 - 26 Oct 2014 01:10:00"
            << QVector<QDateTime>{utc(2014, 10, 25, 22, 0)};
        // The clock goes back in December here, so this is no change from summer time. The
        // distances from the start are those of the Moscow row: 16800.4 to 18600.6 is marked and
        // the sample at 18000 leaves.
        QTest::newRow("Volgograd 2020, 01:40 of the first pass to 01:10 of the second")
            << QByteArray("Europe/Volgograd") << utc(2020, 12, 26, 18, 0) << utc(2020, 12, 26, 21, 40)
            << utc(2020, 12, 26, 22, 10) << "27 Dec 2020 01:40:00 - 27 Dec 2020 01:10:00"
            << QVector<QDateTime>{utc(2020, 12, 26, 22, 0)};
    }
    void spanMarkedAcrossTheAutumnChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, shown);
        QFETCH(QVector<QDateTime>, removed);
        // Has to stand before toLocalTime() below, which uses the zone in force at that moment.
        const LocalZone local(zone);
        const QString autumn = "/memory/autumn.csv";
        addSensor("E", 50, autumn, start.toLocalTime());
        VisualizeGraph* graph = addGraph("Autumn");
        graph->addCurve({autumn, "E", "Temperature difference", "Symmetric", "1.5 cm"});
        m_page->visualizeGraphUpdate("Autumn");
        PlotWidget* w = m_page->currentPlotWidget();
        // Counts real seconds between two instants, so x runs on evenly through the repeated hour
        // where the clock's reading jumps back.
        const auto xOf = [&start](const QDateTime& t) { return 3600.0 + start.secsTo(t); };
        // Copied out before the dialog, because the redraw that follows it gives the curve new
        // data.
        const QVector<double> before =
            static_cast<const PlotData*>(graph->curveWithIndex(0)->plotCurve->data())->xDataUnfiltered();
        // The end lies past the half second, so rounding it up would make the dialog show 02:10:01
        // in the Brussels row.
        w->plot->selector->area->setXInterval(xOf(begin) + 0.4, xOf(end) + 0.6);
        QString shownByDialog;
        onModal<VisualizeDataFilterDialog>([&](VisualizeDataFilterDialog* dialog) {
            shownByDialog = dialog->m_beginDateTimeEdit->text() + " - " + dialog->m_endDateTimeEdit->text();
            dialog->m_filterComboBox->setCurrentIndex(VisualizeDataFilterType::RemoveData);
            dialog->curveCheckBoxes.first()->click();
            dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        m_page->visualizeDataFilterRegionMarked();
        const QVector<double> after =
            static_cast<const PlotData*>(graph->curveWithIndex(0)->plotCurve->data())->xDataUnfiltered();
        // take() hands the file over to the caller, who deletes it. It stands before the
        // comparisons so that a failing one does not leave the file for the next row, which adds
        // the same name again.
        delete Files::instance()->take(autumn);
        QCOMPARE(shownByDialog, shown);
        QCOMPARE(graph->dataFilters.size(), 1);
        QVector<double> removedX, expectedX;
        for (double x : before)
            if (!after.contains(x))
                removedX << x;
        for (const QDateTime& t : removed)
            expectedX << xOf(t);
        // Compares the whole list, so a sample removed too many fails just as one left in does.
        QCOMPARE(removedX, expectedX);
    }

    void spanBeforeAnyDrawingIsDiscarded()
    {
        VisualizeGraph* graph = addGraph("Empty");
        PlotWidget* w = m_page->currentPlotWidget();
        w->plot->selector->area->setVisible(true);
        w->plot->selector->area->setXInterval(1, 2);
        // Nothing has been drawn, so there is no time origin to turn x = 1 and 2 into times. No
        // answer is prepared for a dialog, since none may open.
        m_page->visualizeDataFilterRegionMarked();
        QCOMPARE(graph->dataFilters.size(), 0);
        QVERIFY(!w->plot->selector->area->isVisible());
    }

    // After the page is cleared (a new or opened project) a click on a data
    // filter finds no shaded area left to free.
    void clearThenClickDoesNotTouchFreedArea()
    {
        VisualizeGraph* graph = addGraph("Shade");
        graph->addCurve(pathOf("A"));
        graph->addDataFilter()->curveIds = {1};
        m_page->visualizeGraphUpdate("Shade");
        m_page->visualizeDataFilterClicked(0);
        QVERIFY(m_page->visualizeDataFilterArea);
        m_page->visualizeClear();
        // The plots go with the clearing, so a pointer kept here would lead to an area that is
        // already gone.
        QVERIFY(!m_page->visualizeDataFilterArea);
        m_page->visualizeDataFilterClicked(-1);
        // Index 0 was the shaded filter; with no plot left to draw on, the click must not make a
        // new area either.
        m_page->visualizeDataFilterClicked(0);
        QVERIFY(!m_page->visualizeDataFilterArea);
    }

    // Removing another graph leaves the shade of the shown one in place.
    void removingAnotherGraphKeepsTheShade()
    {
        // Added first, so removing it later moves the shown graph from tab 1 to tab 0 while its
        // area stays on the plot.
        addGraph("Other");
        VisualizeGraph* graph = addGraph("Shown");
        graph->addCurve(pathOf("A"));
        graph->addDataFilter();
        m_page->visualizeGraphUpdate("Shown");
        m_page->visualizeDataFilterClicked(0);
        PlotArea* area = m_page->visualizeDataFilterArea;
        m_model->removeGraph("Other");
        m_page->visualizeGraphRemoved("Other");
        QCOMPARE(m_page->visualizeDataFilterArea, area);
        // An area taken off its plot would have no plot here, even if the pointer were unchanged.
        QVERIFY(area->plot());
        m_page->visualizeDataFilterClicked(-1);
        QVERIFY(!m_page->visualizeDataFilterArea);
    }

    // A data change reloads only the curves of the changed sensor, and only
    // once the page is shown; each key is handled once.
    void selectiveReload()
    {
        VisualizeGraph* first = addGraph("First");
        VisualizeGraphCurve* a = first->addCurve(pathOf("A"));
        VisualizeGraphCurve* b = first->addCurve(pathOf("B"));
        m_page->visualizeGraphUpdate("First");
        VisualizeGraph* second = addGraph("Second");
        VisualizeGraphCurve* a2 = second->addCurve(pathOf("A"));
        m_page->visualizeGraphUpdate("Second");
        // A reload gives a curve a new data object, so comparing these pointers tells a reloaded
        // curve from one left alone.
        const QwtSeriesData<QPointF>* bData = b->plotCurve->data();
        const QwtSeriesData<QPointF>* aData = a->plotCurve->data();

        DataContainer* data = sensorData("A");
        // Kept to be put back at the end, since the later tests read the same sensor.
        const double before = data->m_symmetricDegrees[1][0];
        data->m_symmetricDegrees[1][0] = 99;
        m_shown = false;
        // The selection goes down to the quantity, but the key noted for the reload is cut to file
        // and sensor, so each curve of sensor A matches it.
        m_page->filesSelectionPath = QStringList{FileName, "A", "Temperature difference"};
        m_page->updateVisualizeRequired();
        m_page->updateVisualizeRequired();
        // Two calls for the same sensor leave one entry.
        QCOMPARE(m_page->visualizeChangedPaths, (QList<QStringList>{QStringList{FileName, "A"}}));
        // While the page is hidden the change is only noted; the curve keeps its old data.
        QCOMPARE(a->plotCurve->data(), aData);

        m_shown = true;
        m_page->updateVisualize();
        QVERIFY(m_page->visualizeChangedPaths.isEmpty());
        QVERIFY(a->plotCurve->data() != aData);
        QCOMPARE(b->plotCurve->data(), bData);
        QCOMPARE(static_cast<const PlotData*>(a->plotCurve->data())->yDataUnfiltered().first(), 99.0);
        // The curve in the other graph is reloaded too, not just those of the graph on the current
        // tab.
        QCOMPARE(static_cast<const PlotData*>(a2->plotCurve->data())->yDataUnfiltered().first(), 99.0);
        data->m_symmetricDegrees[1][0] = before;
    }

    // A data file that leaves the project takes its curves' data with it, and
    // one that comes back fills them in again; other curves keep their drawing.
    void curvesFollowFilesLeavingAndComing()
    {
        const QString other = "/memory/other.csv";
        addSensor("D", 40, other);
        VisualizeGraph* graph = addGraph("Files");
        VisualizeGraphCurve* a = graph->addCurve(pathOf("A"));
        VisualizeGraphCurve* d =
            graph->addCurve({other, "D", "Temperature difference", "Symmetric", "1.5 cm"});
        m_page->visualizeGraphUpdate("Files");
        // Sets the list of files the page knows by hand, as the starting point from which the next
        // update can tell which files left or came.
        m_page->visualizeKnownFiles = Files::instance()->fileNames();
        QVERIFY(d->plotCurve->data()->size() > 0);
        const QwtSeriesData<QPointF>* aData = a->plotCurve->data();

        delete Files::instance()->take(other);
        m_page->updateVisualizeRequired();
        // The curve stays in the graph with no points, so it can be filled again when its file
        // returns.
        QCOMPARE(d->plotCurve->data()->size(), size_t(0));
        QCOMPARE(a->plotCurve->data(), aData);

        addSensor("D", 40, other);
        m_page->updateVisualizeRequired();
        QVERIFY(d->plotCurve->data()->size() > 0);
        QCOMPARE(a->plotCurve->data(), aData);
        // The file came back under the same name, so it has to be taken out a second time to leave
        // the shared list as it was.
        delete Files::instance()->take(other);
    }

    // Removing a curve from its legend also removes the curves merged into it;
    // the others keep their drawing.
    void legendRemovalTakesMergedCurves()
    {
        VisualizeGraph* graph = addGraph("Merge");
        VisualizeGraphCurve* root = graph->addCurve(pathOf("A"));
        VisualizeGraphCurve* merged = graph->addCurve(pathOf("B"));
        // The flag and the id go together: the flag says that the curve is merged, the id into
        // which one.
        merged->mergedWith = true;
        merged->mergedWithId = root->id;
        VisualizeGraphCurve* other = graph->addCurve(pathOf("C"));
        graph->addDataFilter()->curveIds = {root->id};
        m_page->visualizeGraphUpdate("Merge");
        PlotWidget* w = m_page->currentPlotWidget();
        // Three curves in the graph but two on the plot: a merged curve has no item of its own.
        QCOMPARE(plotCurves(w).size(), 2);
        PlotCurve* kept = other->plotCurve;
        // The id and the plot item are read before the removal, since the model's curve list
        // changes under the pointers taken from it.
        const int otherId = other->id;
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        QSignalSpy filtersNeedUpdate(m_page, &VisualizePage::visualizeDataFiltersNeedUpdate);
        m_page->visualizeCurveRemoveTriggered(root->plotCurve);
        QCOMPARE(graph->curves.size(), 1);
        QCOMPARE(graph->curveWithIndex(0)->id, otherId);
        // The filter named only the removed curve, so it goes as well, and that is why the filter
        // list is told to update.
        QCOMPARE(graph->dataFilters.size(), 0);
        QCOMPARE(plotCurves(w), QList<PlotCurve*>{kept});
        // One save for the whole removal, although two curves and a filter went.
        QCOMPARE(saves.count(), 1);
        QCOMPARE(filtersNeedUpdate.count(), 1);
    }

    // A curve removed in the properties dialog is gone from the plot and the
    // project is marked modified even when the dialog is closed with Escape.
    void rejectedPropertiesDialogStillFollowsTheGraph()
    {
        VisualizeGraph* graph = addGraph("Props");
        graph->addCurve(pathOf("A"));
        VisualizeGraphCurve* second = graph->addCurve(pathOf("B"));
        m_page->visualizeGraphUpdate("Props");
        PlotWidget* w = m_page->currentPlotWidget();
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        onModal<VisualizeGraphPropertiesDialog>([](VisualizeGraphPropertiesDialog* dialog) {
            // Acts on the graph at once, so rejecting the dialog does not bring the curve back.
            // The curve it was opened for, the second one, is the one removed.
            dialog->m_curveRemovePushButton->click();
            dialog->reject();
        });
        m_page->visualizeCurvePropertiesTriggered(second->plotCurve);
        QCOMPARE(graph->curves.size(), 1);
        QCOMPARE(plotCurves(w).size(), 1);
        QCOMPARE(plotCurves(w).first(), graph->curveWithIndex(0)->plotCurve);
        QCOMPARE(saves.count(), 1);

        // Nothing changed and rejected: nothing to do.
        onModal<VisualizeGraphPropertiesDialog>(
            [](VisualizeGraphPropertiesDialog* dialog) { dialog->reject(); });
        m_page->visualizeGraphPropertiesTriggered();
        // Still the one save from before: a rejected dialog counts as a change only if the graph
        // differs afterwards.
        QCOMPARE(saves.count(), 1);
    }

    // Accepting takes the title from the dialog into the graph, draws it on the plot and asks for
    // one save.
    void acceptedPropertiesRedraw()
    {
        VisualizeGraph* graph = addGraph("Accept");
        graph->addCurve(pathOf("A"));
        m_page->visualizeGraphUpdate("Accept");
        QSignalSpy saves(m_page, &VisualizePage::saveRequired);
        onModal<VisualizeGraphPropertiesDialog>([](VisualizeGraphPropertiesDialog* dialog) {
            dialog->m_titleLineEdit->setText("New title");
            dialog->accept();
        });
        m_page->visualizeGraphPropertiesTriggered();
        QCOMPARE(graph->title, QString("New title"));
        QCOMPARE(m_page->currentPlotWidget()->plot->title().text(), QString("New title"));
        QCOMPARE(saves.count(), 1);
    }
};

// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
CORVANE_TEST_MAIN(TestVisualisePage)
#include "tst_visualisepage.moc"
