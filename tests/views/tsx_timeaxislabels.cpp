// The date labels of time axes as they are drawn: on a module page, the
// K-values evolution and a Visualise graph, on screen and in the exported
// image, from the size of the first start up to a large screen, for records
// of weeks and of half a year. Labels stand apart, each drawn whole, no
// more of them than any axis shows, after a resize while hidden too.
#include "FlowRateView.h"
#include "GraphImage.h"
#include "KValuesVisualizeView.h"
#include "MemorySensor.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "TestMain.h"
#include "Visualize.h"
#include "VisualizeGraph.h"
#include "VisualizePage.h"

#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <qwt_abstract_legend.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <functional>
#include <memory>

namespace
{
const int Tolerance = 1;

bool ink(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The columns one label takes when drawn alone the way a time axis draws
// it (across the axis), in the axis font: from its first to its last column
// with ink.
int loneLabelWidth(const QwtText& label, const QFont& font)
{
    QwtText text = label;
    text.setFont(font);
    const QSizeF size = text.textSize(font);
    QImage image(int(size.height()) + 20, int(size.width()) + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(10, image.height() - 10);
        painter.rotate(-90.0);
        text.draw(&painter, QRectF(QPointF(0, 0), size));
    }
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (ink(image.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// What the bottom axis shows in an image of the plot: the column spans of
// the labels, told apart by walking the columns with ink below the ticks
// (and above the axis title) a label's width at a time.
using Spans = QList<QPair<int, int>>;

Spans labelsIn(const QImage& image, const QRect& labelArea, int labelWidth)
{
    Spans found;
    QVector<bool> inked(image.width(), false);
    for (int x = labelArea.left(); x <= labelArea.right(); ++x)
        for (int y = labelArea.top(); y <= labelArea.bottom() && !inked[x]; ++y)
            inked[x] = ink(image.pixel(x, y));
    for (int x = labelArea.left(); x <= labelArea.right();) {
        if (!inked[x]) {
            ++x;
            continue;
        }
        int last = x;
        for (int c = x; c <= qMin(labelArea.right(), x + labelWidth + Tolerance); ++c)
            if (inked[c])
                last = c;
        found.append({x, last});
        x = last + 1;
    }
    return found;
}

// The label area of the bottom axis in plot coordinates: below the ticks
// (with a little room for the exported image, laid out without the widgets'
// frames), above the title, left of the legend.
QRect labelArea(Plot* plot)
{
    const QwtScaleWidget* scale = plot->axisWidget(QwtPlot::xBottom);
    const QRect axis = scale->geometry();
    QRect area(0, axis.top() + scale->margin() + int(scale->scaleDraw()->maxTickLength()) + 2, plot->width(),
               axis.height());
    area.setBottom(qMin(plot->height() - 1, axis.bottom()));
    if (!scale->title().isEmpty())
        area.setBottom(axis.bottom() - scale->titleHeightForWidth(axis.width()) - scale->spacing());
    if (plot->legend() && plot->legend()->isVisible())
        area.setRight(plot->legend()->geometry().left() - 1);
    return area;
}

// One page showing a time axis, drawn and laid out at the size given.
class Page
{
public:
    virtual ~Page() = default;
    virtual Plot* plot() const = 0;
    // Draws the page again with its time labels in that size, as its graph
    // properties do.
    virtual void setLabelFontSize(int pointSize) = 0;
    QWidget window;
};

// A module page (flow rate, K-values evolution) of a sensor held in memory.
template <typename View> class ModulePage : public Page
{
public:
    ModulePage(int days, int stepSeconds, PlotProperties Settings::*properties, PlotWidget* View::*plotWidget)
        : sensor(SensorKind::Hfd, 3, days, stepSeconds, QDate(2021, 6, 1).startOfDay()),
          properties(properties), plotWidget(plotWidget)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&view);
        view.setSettingsAndData(&sensor.settings, &sensor.data);
        view.requireRedraw();
        view.redraw();
    }
    ~ModulePage() override { view.setParent(nullptr); }
    Plot* plot() const override { return (view.*plotWidget)->plot; }
    void setLabelFontSize(int pointSize) override
    {
        (sensor.settings.*properties).xAxisLabelsFontSize = pointSize;
        view.requireRedraw();
        view.redraw();
    }

    SensorFixture sensor;
    View view;
    PlotProperties Settings::*properties;
    PlotWidget* View::*plotWidget;
};

// A Visualise graph of one curve whose long name takes much of the graph's
// width for its legend, as "Water potential" of sample 6 does.
class VisualisePage : public Page
{
public:
    explicit VisualisePage(int days) : fileName(QString("/memory/visualise-%1.csv").arg(days))
    {
        const QDateTime start = QDate(2021, 6, 1).startOfDay();
        addMemorySensor(
            fileName, "Stem water potential of the beech", start, days * 48, 1800, 0.0,
            [start](int r, int i) { return -0.2 - SensorFixture::flow(start.addSecs(1800 * i)) * (r + 1); });
        tabs = new QTabWidget(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tabs);
        page = std::make_unique<VisualizePage>(&window, &model, tabs, new QWidget(&window));
        page->isShown = [] { return true; };
        model.addGraph("Water potential");
        page->visualizeGraphAdded("Water potential");
        const QStringList sensor{fileName, "Stem water potential of the beech", "Temperature difference",
                                 "Symmetric"};
        page->visualizeCurveAdded(sensor + QStringList{"1.5 cm"});
        page->visualizeCurveAdded(sensor + QStringList{"2.5 cm"});
        // Titles and fonts as sample 6 gives that graph.
        VisualizeGraph* graph = model.graph("Water potential");
        graph->title = "Stem water potential and radiation";
        graph->xAxisLabel = "Date";
        graph->firstYAxisLabel = "Water potential (MPa)";
        graph->secondYAxisLabel = "Radiation (W/m2)";
        graph->curves[0].title = "Stem water potential";
        graph->curves[1].title = "Radiation";
        graph->curves[1].onSecondYAxis = true;
        setLabelFontSize(10);
    }
    ~VisualisePage() override { Files::instance()->remove(fileName); }
    Plot* plot() const override { return page->currentPlotWidget()->plot; }
    void setLabelFontSize(int pointSize) override
    {
        model.graph("Water potential")->xAxisLabelsFontSize = pointSize;
        page->visualizeGraphUpdate("Water potential");
    }

    QString fileName;
    Visualize model;
    QTabWidget* tabs = nullptr;
    std::unique_ptr<VisualizePage> page;
};

std::unique_ptr<Page> makePage(const QString& kind, int days)
{
    if (kind == "K-values")
        return std::make_unique<ModulePage<KValuesVisualizeView>>(
            days, 3600, &Settings::kValuesVisualizePlotProperties,
            &KValuesVisualizeView::kValuesVisualizePlotWidget);
    if (kind == "Visualise")
        return std::make_unique<VisualisePage>(days);
    return std::make_unique<ModulePage<FlowRateView>>(days, 1800, &Settings::flowRatePlotProperties,
                                                      &FlowRateView::flowRatePlotWidget);
}
} // namespace

class TestTimeAxisLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QLocale::system().name(), QString("en_GB")); }

    void labelsStandApartWhole_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("days");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fontSize"); // 0: the page's own
        QTest::addColumn<bool>("exported");
        // Page sizes as the window gives them: the first start on 1280 x 720
        // (and narrower), maximised on 1280 x 720 and on 1920 x 1080.
        const QSize firstStart(470, 370), narrow(400, 330), laptop(530, 640), large(1170, 960);
        QTest::newRow("flow rate, 4 weeks, first start") << "flow rate" << 28 << firstStart << 0 << false;
        QTest::newRow("flow rate, 3 weeks, first start") << "flow rate" << 21 << firstStart << 0 << false;
        QTest::newRow("flow rate, 3 weeks, narrow") << "flow rate" << 21 << narrow << 0 << false;
        QTest::newRow("flow rate, half a year, first start")
            << "flow rate" << 183 << firstStart << 0 << false;
        QTest::newRow("flow rate, half a year, 1280x720") << "flow rate" << 183 << laptop << 0 << false;
        QTest::newRow("flow rate, half a year, 1920x1080") << "flow rate" << 183 << large << 0 << false;
        QTest::newRow("flow rate, large labels") << "flow rate" << 28 << laptop << 16 << false;
        QTest::newRow("flow rate exported, first start") << "flow rate" << 28 << firstStart << 0 << true;
        QTest::newRow("K-values, half a year, large labels")
            << "K-values" << 183 << firstStart << 20 << false;
        QTest::newRow("Visualise, 3 weeks, first start") << "Visualise" << 21 << firstStart << 0 << false;
        QTest::newRow("Visualise, half a year, 1280x720") << "Visualise" << 183 << laptop << 0 << false;
        QTest::newRow("Visualise, large labels") << "Visualise" << 21 << laptop << 18 << false;
    }

    void labelsStandApartWhole()
    {
        QFETCH(QString, page);
        QFETCH(int, days);
        QFETCH(QSize, size);
        QFETCH(int, fontSize);
        QFETCH(bool, exported);
        std::unique_ptr<Page> shown = makePage(page, days);
        // The window grows to what the page needs, as the main window does.
        shown->window.resize(size.expandedTo(shown->window.minimumSizeHint()));
        shown->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        QApplication::processEvents();
        // Labels enlarged on a graph already shown.
        if (fontSize > 0) {
            shown->setLabelFontSize(fontSize);
            shown->window.resize(shown->window.size().expandedTo(shown->window.minimumSizeHint()));
            QApplication::processEvents();
        }
        verifyLabelsApartWhole(shown->plot(), exported);
    }

    // An axis with room for many more dates than any axis shows (a graph
    // 3,000 px wide, labels of 8 pt, a week of data) holds no more of them
    // than the toolkit puts on an axis by itself, not a date every two hours.
    void wideAxisHoldsUsualCount()
    {
        std::unique_ptr<Page> shown = makePage("flow rate", 7);
        shown->setLabelFontSize(8);
        shown->window.resize(QSize(3000, 370).expandedTo(shown->window.minimumSizeHint()));
        shown->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        QApplication::processEvents();
        Spans labels;
        verifyLabelsApartWhole(shown->plot(), false, &labels);
        const int usual = QwtPlot().axisMaxMajor(QwtPlot::xBottom);
        QVERIFY2(labels.size() <= usual + 1,
                 qPrintable(QString("%1 dates on the axis, where any axis shows %2 steps at most")
                                .arg(labels.size())
                                .arg(usual)));
    }

    // A graph whose window changed size while hidden shows, once shown
    // again, the dates a graph shown at that size from the start shows:
    // as many as fit, apart.
    void resizedWhileHidden_data()
    {
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("after");
        QTest::newRow("narrower") << QSize(1170, 370) << QSize(400, 370);
        QTest::newRow("wider") << QSize(400, 370) << QSize(1170, 370);
    }
    void resizedWhileHidden()
    {
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        const auto showAt = [](Page& page, const QSize& size) {
            page.window.resize(size.expandedTo(page.window.minimumSizeHint()));
            page.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page.window));
            QApplication::processEvents();
        };
        std::unique_ptr<Page> fresh = makePage("flow rate", 21);
        showAt(*fresh, after);
        Spans expected;
        verifyLabelsApartWhole(fresh->plot(), false, &expected);
        if (QTest::currentTestFailed())
            return;
        fresh->window.hide();

        std::unique_ptr<Page> shown = makePage("flow rate", 21);
        showAt(*shown, before);
        const int first = shown->plot()->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick).size();
        shown->window.hide();
        QApplication::processEvents();
        showAt(*shown, after);
        QCOMPARE(shown->plot()->size(), fresh->plot()->size());
        Spans labels;
        verifyLabelsApartWhole(shown->plot(), false, &labels);
        if (QTest::currentTestFailed())
            return;
        // The sizes give different counts, or the row shows nothing.
        QVERIFY(first != expected.size());
        QCOMPARE(labels.size(), expected.size());
    }

private:
    // The labels the bottom axis of a plot draws (on screen, or in the
    // exported image), each as wide as it is drawn alone and a clear gap
    // from its neighbour, one for each major tick; `drawn` gets them.
    static void verifyLabelsApartWhole(Plot* plot, bool exported, Spans* drawn = nullptr)
    {
        plot->replot();
        QApplication::processEvents();

        // The exported image is drawn at the page's size, as Save graph does.
        const QImage image = exported ? GraphImage::render(plot, plot->width(), plot->height())
                                      : plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QwtScaleWidget* scale = plot->axisWidget(QwtPlot::xBottom);
        const QList<double> ticks = plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        int labelWidth = 0;
        for (double tick : ticks)
            labelWidth = qMax(labelWidth, loneLabelWidth(scale->scaleDraw()->label(tick), scale->font()));
        QVERIFY(labelWidth > 0);
        // Neighbours read as two labels with at least a quarter of a line between them.
        const int minimumGap = QFontMetrics(scale->font()).height() / 4;
        const Spans labels = labelsIn(image, labelArea(plot), labelWidth);

        if (!qEnvironmentVariableIsEmpty("CORVANE_TEST_SHOTS"))
            image.save(QDir(qEnvironmentVariable("CORVANE_TEST_SHOTS"))
                           .filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".png"));
        if (drawn)
            *drawn = labels;
        QVERIFY2(labels.size() >= 2, qPrintable(QString("%1 labels").arg(labels.size())));
        QCOMPARE(labels.size(), ticks.size());
        for (int i = 0; i < labels.size(); ++i) {
            const auto span = labels.at(i);
            const int width = span.second - span.first + 1;
            // A label wider than one alone runs into its neighbour; a narrower one is cut.
            QVERIFY2(qAbs(width - labelWidth) <= Tolerance,
                     qPrintable(QString("label %1 of %2 is %3 columns wide, alone %4")
                                    .arg(i + 1)
                                    .arg(labels.size())
                                    .arg(width)
                                    .arg(labelWidth)));
            if (i > 0) {
                const int gap = span.first - labels.at(i - 1).second - 1;
                QVERIFY2(
                    gap >= minimumGap,
                    qPrintable(QString("labels %1 and %2 are %3 columns apart").arg(i).arg(i + 1).arg(gap)));
            }
        }
    }
};

CORVANE_TEST_MAIN(TestTimeAxisLabels)
#include "tsx_timeaxislabels.moc"
