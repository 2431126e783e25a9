/*
 * Draws one position's points against s / a and lets the user set its K-value by dragging markers.
 * draw() rebuilds the plot from the container's series, then adds markers or fitted lines by the
 * type of the current K-value. A marker's moved signal leads to applyRegression() or
 * updateKValuesManual(), which write into the KValue taken from the settings and emit a change
 * signal; its released signal leads to the signals that ask for recalculation. These methods share
 * the marker pointers, which are null outside a drawing that made them. Markers are limited by the
 * axis scales, so the plot has to be scaled before they are placed.
 */
#include "KValuesView.h"

#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotMoveableMarker.h"
#include "PlotWidget.h"
#include "Settings.h"
#include "TimeSpan.h"

#include <QVBoxLayout>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

#include <cmath>

namespace
{
// With limits 0 and 2, a value of 2.5 gives 2 and a value of -1 gives 0.
double clamp(double value, double lower, double upper)
{
    return qMin(qMax(value, lower), upper);
}

// NaN never equals itself, so two missing results would otherwise count as a change each time they
// are compared.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The comparison is exact, without a tolerance: a refit of the same rows should give the same
// numbers, and applyRegression() reports a difference in any of the seven.
bool sameFit(const KValueRegression& a, const KValueRegression& b)
{
    return same(a.kValueA, b.kValueA) && same(a.slopeA, b.slopeA) && same(a.interceptA, b.interceptA) &&
           same(a.kValueSMinusA, b.kValueSMinusA) && same(a.slopeSMinusA, b.slopeSMinusA) &&
           same(a.interceptSMinusA, b.interceptSMinusA) && same(a.kValueAverage, b.kValueAverage);
}

// NoCurve leaves out the joining line, so the samples show as separate dots; the legend takes the
// dot as its icon.
PlotCurve* pointCurve(const QString& title, const QColor& colour, const QVector<double>& x,
                      const QVector<double>& y)
{
    auto* curve = new PlotCurve(title);
    curve->setStyle(QwtPlotCurve::NoCurve);
    curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(colour), QPen(colour), QSize(5, 5)));
    curve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    curve->setData(new PlotData(x, y, 0.0));
    return curve;
}

// The line starts without points, so nothing is drawn until setLine() gives it two ends. It stays
// that way for a manual K-value and where there is no fit.
PlotCurve* lineCurve(const QString& title)
{
    auto* curve = new PlotCurve(title);
    curve->setPen(QPen(Qt::gray, 2, Qt::SolidLine));
    curve->setData(new PlotData(QVector<double>(), QVector<double>(), 0.0));
    return curve;
}

// The fitted line y = slope * x + intercept across [lower, upper].
void setLine(PlotCurve* curve, double lower, double upper, double slope, double intercept)
{
    // Two points are enough for a straight line. With slope 2, intercept -1 and a range of 0 to 3
    // it runs from (0, -1) to (3, 5).
    curve->setData(new PlotData(QVector<double>{lower, upper},
                                QVector<double>{lower * slope + intercept, upper * slope + intercept}, 0.0));
}

QwtPlotMarker* kDot(Plot* plot)
{
    auto* marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::NoLine);
    marker->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::red), QSize(6, 6)));
    marker->setValue(0.0, 0.0);
    marker->attach(plot);
    return marker;
}
} // namespace

KValuesView::KValuesView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kValuesPlotWidget = new PlotWidget(this);
    kValuesPlotWidget->enableSelect(false);
    kValuesPlotWidget->enableProperties(false);
    kValuesPlotWidget->enableValueInspector(true);
    kValuesPlotWidget->setAxisLinear(QwtPlot::xBottom);
    layout->addWidget(kValuesPlotWidget);
}

KValuesView::~KValuesView() = default;

// Drops the user's zoom and gives all four axes back to autoscaling, so that the next drawing fits
// its own data. Nothing is drawn here; the view is only marked dirty.
void KValuesView::requireRedraw()
{
    Plot* plot = kValuesPlotWidget->plot;
    ModuleGraph::zoomOut(plot);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::xTop, QwtPlot::yRight})
        plot->setAxisAutoScale(axis, true);
    dirty = true;
}

// The pointers are reset together with the emptying of the plot, since they refer to items
// attached to it. The null checks in applyRegression() and updateKValuesManual() then turn any
// later call into a no-op until draw() has made new markers.
void KValuesView::clear()
{
    dirty = false;
    kValuesPlotWidget->plot->clear();
    kValuesRegressionLeftMarker = kValuesRegressionRightMarker = nullptr;
    kValuesManualLowerMarker = kValuesManualUpperMarker = nullptr;
    kValuesLowerKMarker = kValuesUpperKMarker = nullptr;
    kValuesRegressionACurve = kValuesRegressionSMinusACurve = nullptr;
}

// The marker kind names the direction of movement, not the look of the line: a vertical line is
// dragged horizontally and has an x value, a horizontal line is dragged vertically and has a y
// value. The marker is attached to the plot before its value is set.
PlotMoveableMarker* KValuesView::makeMarker(bool vertical, double value)
{
    auto* marker =
        new PlotMoveableMarker(vertical ? PlotMoveableMarker::Horizontal : PlotMoveableMarker::Vertical);
    marker->setTitle(vertical ? QStringLiteral("moveableX") : QStringLiteral("moveableY"));
    marker->setLineStyle(vertical ? QwtPlotMarker::VLine : QwtPlotMarker::HLine);
    marker->setLinePen(QPen(Qt::red, 2));
    marker->attach(kValuesPlotWidget->plot);
    if (vertical)
        marker->setXValue(value);
    else
        marker->setYValue(value);
    return marker;
}

// Works in a fixed order: empty the plot, attach points and empty lines, replot to get the scales,
// then place the markers for the K-value's type. A missing period, position or K-value ends the
// drawing early with whatever has been attached so far.
void KValuesView::draw()
{
    Plot* plot = kValuesPlotWidget->plot;
    clear();
    // Without this, each attached item could trigger a replot of its own. Every way out of the
    // method from here on has to call finish(), or the plot would stay without automatic replots.
    plot->setAutoReplot(false);
    const auto finish = [plot] {
        plot->setAutoReplot(true);
        plot->replot();
    };
    Period* period = settings->periods.current();
    if (!period) {
        finish();
        return;
    }
    // These are the properties of the K-values evolution graph; this graph has no set of its own
    // and takes its font sizes from there.
    const PlotProperties& properties = settings->kValuesVisualizePlotProperties;
    ModuleGraph::setTitle(plot, tr("K-values analysis"), properties.titleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::xBottom, tr("Symmetric / Asymmetric (-)"),
                              properties.xAxisTitleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft,
                              tr("Symmetric - Asymmetric or Asymmetric (") + QChar(0x00B0) + "C)",
                              properties.yAxisTitleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yRight, properties.yAxisLabelsFontSize);

    // All three series have to come from the same basis, because they are combined below sample by
    // sample.
    const bool movingWindow = period->kValuesBasedOn == KValuesBasis::MovingWindow;
    const DataContainer::Series sMinusA =
        movingWindow ? container->sMinusAMovingWindow() : container->sMinusA();
    const DataContainer::Series sOverA = movingWindow ? container->sOverAMovingWindow() : container->sOverA();
    const DataContainer::Series a =
        movingWindow ? container->asymmetricDegreesMovingWindow() : container->asymmetricDegrees();
    const int position = settings->kValuePosition;
    // The position indexes all three series, so it must lie inside each of them. The graph then
    // keeps its titles but has no points.
    if (position < 0 || position >= sMinusA.size() || position >= sOverA.size() || position >= a.size()) {
        finish();
        return;
    }
    // Samples that a filter emptied have no place on the graph and no order by s / a.
    QVector<double> x, y, d;
    // The shortest row sets the count, so rows of 100, 100 and 98 samples are read up to index 97.
    const int count = qMin(sOverA[position].size(), qMin(sMinusA[position].size(), a[position].size()));
    x.reserve(count);
    y.reserve(count);
    d.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double ratio = sOverA[position][i], value = a[position][i], difference = sMinusA[position][i];
        // One value that is not finite drops the whole sample, which keeps x, y and d the same
        // length and index i in each of them the same moment.
        if (std::isfinite(ratio) && std::isfinite(value) && std::isfinite(difference)) {
            x.append(ratio);
            y.append(value);
            d.append(difference);
        }
    }
    // The last index is passed inclusively, so an empty vector would hand over -1. The three
    // vectors go in together because x must keep its matching y and d.
    if (!x.isEmpty())
        container->sortDataForKValueCalculation(&x, &d, &y, 0, x.size() - 1);

    // Both clouds share the same x; y holds a and d holds s - a.
    for (PlotCurve* curve : {pointCurve("A", QColor(255, 178, 0), x, y), pointCurve("S-A", Qt::blue, x, d)}) {
        curve->attach(plot);
        plot->showCurve(curve, true);
    }
    // These curves are attached empty for every K-value type; the switch below decides whether
    // they get a line.
    kValuesRegressionACurve = lineCurve("Regression A");
    kValuesRegressionSMinusACurve = lineCurve("Regression S-A");
    for (PlotCurve* curve : {kValuesRegressionACurve, kValuesRegressionSMinusACurve}) {
        curve->attach(plot);
        plot->showCurve(curve, true);
    }
    auto* zeroX = new QwtPlotMarker;
    zeroX->setLineStyle(QwtPlotMarker::VLine);
    zeroX->setLinePen(QPen(Qt::black, 1));
    zeroX->setValue(0.0, 0.0);
    // The origin stays in view.
    zeroX->setItemAttribute(QwtPlotItem::AutoScale, true);
    zeroX->attach(plot);
    ModuleGraph::attachZeroLine(plot);
    // Both dots have to exist before the switch, since each of its branches sets them and
    // applyRegression() relies on them. Without a current K-value they stay at zero.
    kValuesLowerKMarker = kDot(plot);
    kValuesUpperKMarker = kDot(plot);
    // Automatic replots are off, so the autoscaled axes are brought up to date here. Without this
    // step the bounds read below would still be those of the previous data, and the markers would
    // be clamped to the wrong range.
    plot->replot();

    KValue* kValue = settings->currentKValueObject();
    if (!kValue) {
        finish();
        return;
    }
    const QwtScaleDiv& bottom = plot->axisScaleDiv(QwtPlot::xBottom);
    const double lower = bottom.lowerBound(), upper = bottom.upperBound();
    switch (kValue->type) {
    case KValueType::FromRegression:
        // A stored limit outside the shown range is brought to its edge, where the marker can
        // still be grasped: with an axis from 0 to 2, a stored 2.5 is placed at 2.
        kValuesRegressionLeftMarker =
            makeMarker(true, clamp(kValue->regressionLeftMarkerValue, lower, upper));
        connect(kValuesRegressionLeftMarker, &PlotMoveableMarker::moved, this,
                &KValuesView::kValuesRegressionLeftMarkerMoved);
        connect(kValuesRegressionLeftMarker, &PlotMoveableMarker::released, this,
                &KValuesView::kValuesRegressionLeftMarkerReleased);
        kValuesRegressionRightMarker =
            makeMarker(true, clamp(kValue->regressionRightMarkerValue, lower, upper));
        connect(kValuesRegressionRightMarker, &PlotMoveableMarker::moved, this,
                &KValuesView::kValuesRegressionRightMarkerMoved);
        connect(kValuesRegressionRightMarker, &PlotMoveableMarker::released, this,
                &KValuesView::kValuesRegressionRightMarkerReleased);
        // Both markers must be in place, as their positions are read back as the window to fit.
        // Passing false keeps a plain redraw from reporting a change when the result is the one
        // already stored.
        applyRegression(false);
        break;
    case KValueType::Automatic: {
        // Rows that gave no fit have no K-value to mark and no line to draw.
        const KValueRegression& fit = kValue->automatic;
        kValuesLowerKMarker->setVisible(fit.isFit());
        kValuesUpperKMarker->setVisible(fit.isFit());
        // The dots mirror the average of the fit around zero: an average of 1.2 puts them at -1.2
        // and 1.2.
        kValuesLowerKMarker->setValue(0.0, -fit.kValueAverage);
        kValuesUpperKMarker->setValue(0.0, fit.kValueAverage);
        if (fit.isFit() && kValue->automaticZeroCrossing != 1) {
            setLine(kValuesRegressionACurve, lower, upper, fit.slopeA, fit.interceptA);
            setLine(kValuesRegressionSMinusACurve, lower, upper, fit.slopeSMinusA, fit.interceptSMinusA);
        }
        break;
    }
    // Every type other than the two above is handled as a manual value, with one marker at -K and
    // the other at +K. They are not clamped here, only while being dragged.
    default:
        kValuesManualLowerMarker = makeMarker(false, -kValue->manualValue);
        kValuesManualUpperMarker = makeMarker(false, kValue->manualValue);
        connect(kValuesManualLowerMarker, &PlotMoveableMarker::moved, this,
                &KValuesView::kValuesManualLowerMarkerMoved);
        connect(kValuesManualLowerMarker, &PlotMoveableMarker::released, this,
                &KValuesView::kValuesManualLowerMarkerReleased);
        connect(kValuesManualUpperMarker, &PlotMoveableMarker::moved, this,
                &KValuesView::kValuesManualUpperMarkerMoved);
        connect(kValuesManualUpperMarker, &PlotMoveableMarker::released, this,
                &KValuesView::kValuesManualUpperMarkerReleased);
        kValuesLowerKMarker->setValue(0.0, -kValue->manualValue);
        kValuesUpperKMarker->setValue(0.0, kValue->manualValue);
        break;
    }
    // This comes after the switch because the regression branch may just have refitted the
    // K-value. The early returns above do not reach it.
    container->calculateSMinusAPlusK_AMinusK();
    finish();
}

// The entry for a user's drag: it always reports the change, even when the fit comes out the same.
void KValuesView::updateKValuesRegression()
{
    applyRegression(true);
}

// Takes the window from the two markers, stores it in the current K-value, refits and redraws the
// lines and dots. Without both markers, settings, container or a current K-value it does nothing.
// It reads the bottom axis, so the scale must be up to date when it is called.
void KValuesView::applyRegression(bool report)
{
    if (!kValuesRegressionLeftMarker || !kValuesRegressionRightMarker || !settings || !container)
        return;
    KValue* kValue = settings->currentKValueObject();
    if (!kValue)
        return;
    Plot* plot = kValuesPlotWidget->plot;
    const QwtScaleDiv& bottom = plot->axisScaleDiv(QwtPlot::xBottom);
    const double lower = bottom.lowerBound(), upper = bottom.upperBound();
    // The markers themselves are moved back as well, so what is shown agrees with the window that
    // is stored.
    kValuesRegressionLeftMarker->setXValue(clamp(kValuesRegressionLeftMarker->xValue(), lower, upper));
    kValuesRegressionRightMarker->setXValue(clamp(kValuesRegressionRightMarker->xValue(), lower, upper));
    const double left = kValuesRegressionLeftMarker->xValue(), right = kValuesRegressionRightMarker->xValue();
    const double oldLeft = kValue->regressionLeftMarkerValue, oldRight = kValue->regressionRightMarkerValue;
    // A copy is needed, because the calculation below writes its result into the same object and
    // the old fit would be lost for the comparison.
    const KValueRegression oldFit = kValue->regression;
    // The markers may be dragged past each other. A left marker at 1.4 and a right one at 0.9 are
    // stored as the window 0.9 to 1.4, while both stay where they were dropped.
    kValue->regressionLeftMarkerValue = qMin(left, right);
    kValue->regressionRightMarkerValue = qMax(left, right);

    Period* period = settings->periods.current();
    if (!period)
        return;
    // By default the rows of the whole period are fitted. With a moving window they are narrowed
    // to the days from the window's first date to the chosen K-value day.
    QDateTime begin = period->beginDateTime, end = period->endDateTime;
    if (period->kValuesBasedOn == KValuesBasis::MovingWindow) {
        const KValuePeriod* window = period->kValuePeriod(settings->kValueDay);
        if (!window)
            return;
        const TimeSpan days = TimeSpan::days(window->beginDate, settings->kValueDay, container->clock());
        begin = days.begin();
        end = days.end();
    }
    container->calculateKValueRegression(kValue, begin, end, settings->kValuePosition);
    const KValueRegression& fit = kValue->regression;
    // Markers that take in too few rows, or rows of one s/a, give no fit:
    // no line and no K-value to mark.
    if (fit.isFit()) {
        // The lines cross the whole visible axis, not just the fitted window, so that they can be
        // followed to s / a = 0.
        setLine(kValuesRegressionSMinusACurve, lower, upper, fit.slopeSMinusA, fit.interceptSMinusA);
        setLine(kValuesRegressionACurve, lower, upper, fit.slopeA, fit.interceptA);
    } else {
        // The previous fit's lines would otherwise stay on the graph.
        for (PlotCurve* curve : {kValuesRegressionSMinusACurve, kValuesRegressionACurve})
            curve->setData(new PlotData(QVector<double>(), QVector<double>(), 0.0));
    }
    kValuesLowerKMarker->setVisible(fit.isFit());
    kValuesUpperKMarker->setVisible(fit.isFit());
    // At s / a = 0 each line passes through its intercept, so the dots sit where the two lines
    // cross the zero line. They need not mirror each other, unlike the dots of an automatic
    // K-value.
    kValuesLowerKMarker->setValue(0.0, fit.interceptSMinusA);
    kValuesUpperKMarker->setValue(0.0, fit.interceptA);
    // A redraw that found the window and fit as stored changed nothing worth saving.
    if (report || kValue->regressionLeftMarkerValue != oldLeft ||
        kValue->regressionRightMarkerValue != oldRight || !sameFit(oldFit, fit))
        emit kValuesKValueRegressionChanged();
    plot->replot();
}

void KValuesView::updateKValuesManual(PlotMoveableMarker* marker)
{
    if (!marker || !kValuesManualLowerMarker || !kValuesManualUpperMarker || !settings)
        return;
    KValue* kValue = settings->currentKValueObject();
    if (!kValue)
        return;
    Plot* plot = kValuesPlotWidget->plot;
    const QwtScaleDiv& left = plot->axisScaleDiv(QwtPlot::yLeft);
    const double value = clamp(marker->yValue(), left.lowerBound(), left.upperBound());
    PlotMoveableMarker* other =
        marker == kValuesManualLowerMarker ? kValuesManualUpperMarker : kValuesManualLowerMarker;
    other->setYValue(-value);
    // When the lower marker is the one dragged, value is usually negative and the two dots change
    // places. They look alike, so the picture is the same.
    kValuesLowerKMarker->setYValue(-value);
    kValuesUpperKMarker->setYValue(value);
    // The value is stored before the signal goes out, so a receiver reads the new K-value.
    kValue->manualValue = std::fabs(value);
    emit kValuesKValueManualChanged();
    plot->replot();
}

// No refit happens here, as each move has already stored one. The recalculation is requested
// before markerReleased() announces the end of the drag, so directly connected receivers of the
// second signal run after it.
void KValuesView::updateKValuesRegressionReleased()
{
    emit recalculateFromKValues();
    emit markerReleased();
}

// Follows the same order as the regression release: first the signal about the K-value, then the
// general one.
void KValuesView::updateKValuesManualReleased()
{
    emit kValuesKValueManualReleased();
    emit markerReleased();
}

// Both regression markers share one update, because applyRegression() reads the two positions
// itself and does not need to know which one moved.
void KValuesView::kValuesRegressionLeftMarkerMoved()
{
    updateKValuesRegression();
}

void KValuesView::kValuesRegressionRightMarkerMoved()
{
    updateKValuesRegression();
}

void KValuesView::kValuesRegressionLeftMarkerReleased()
{
    updateKValuesRegressionReleased();
}

void KValuesView::kValuesRegressionRightMarkerReleased()
{
    updateKValuesRegressionReleased();
}

// The manual markers pass themselves on, since updateKValuesManual() has to know which one leads
// and which one mirrors.
void KValuesView::kValuesManualLowerMarkerMoved()
{
    updateKValuesManual(kValuesManualLowerMarker);
}

void KValuesView::kValuesManualUpperMarkerMoved()
{
    updateKValuesManual(kValuesManualUpperMarker);
}

void KValuesView::kValuesManualLowerMarkerReleased()
{
    updateKValuesManualReleased();
}

void KValuesView::kValuesManualUpperMarkerReleased()
{
    updateKValuesManualReleased();
}
