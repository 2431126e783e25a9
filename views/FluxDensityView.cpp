/*
 * Draws the time series of the positions and, from two positions on, a radial profile for the
 * moment a marker picks. draw() builds the time graph first and then calls buildRadialProfile(),
 * which takes the marker's place and the value scale from the finished axes. Dragging and the
 * animation timer both lead to fluxDensityTimeSelectMarkerMoved(), which finds the nearest sample
 * and refills the profile curve. The sample times, first date, clock and index it works with are
 * kept from the last drawing. Marker and profile curve are null while there is no profile, and the
 * slots test for that.
 */
#include "FluxDensityView.h"

#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotMoveableMarker.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "PlotZoomer.h"
#include "Preferences.h"
#include "Settings.h"
#include "TimeLineClock.h"
#include "TimeLineGaps.h"

#include <QAction>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

namespace
{
const char* const PlayIcon = ":/icons/32x32/play.png";
const char* const StopIcon = ":/icons/32x32/stop.png";
// Enough for the profile's title, its axis title "Flux (cm³ cm⁻² h⁻¹)" at the
// default font sizes and a plot area in which the curve can be read.
const int ProfileMinimumHeight = 220;

// Date and time go on two lines in the system's short format; the result serves as the profile
// curve's title.
QString shortDateTime(const QDateTime& dateTime)
{
    const QLocale locale = QLocale::system();
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + "\n" +
           locale.toString(dateTime.time(), QLocale::ShortFormat);
}

// The marker is returned unattached, so the caller has to attach it to a plot; by Qwt's default
// the plot then deletes it.
QwtPlotMarker* verticalLine(double x, const QColor& colour, int width)
{
    auto* marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::VLine);
    marker->setLinePen(QPen(colour, width, Qt::SolidLine));
    marker->setXValue(x);
    return marker;
}
} // namespace

FluxDensityView::FluxDensityView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The profile needs room for its title, both axis titles and a curve that
    // can be read; the user moves the share between the graphs with the
    // splitter handle.
    splitter = new QSplitter(Qt::Vertical, this);
    // Keeps either graph from being dragged down to nothing with the handle.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    fluxDensityPlotWidget = new PlotWidget(splitter);
    fluxDensityPlotWidget->enableSelect(false);
    fluxDensityPlotWidget->enableValueInspector(true);
    fluxDensityPlotWidget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0.0, TimeLineClock());
    fluxDensityPlotWidget->enableCustomOne(true);
    // The plot widget's spare custom action serves as the play button; being checkable, it carries
    // the running state.
    QAction* play = fluxDensityPlotWidget->customOneAction;
    play->setCheckable(true);
    play->setText(tr("Animate the radial profile"));
    play->setToolTip(tr("Animate the radial profile by automatically moving the marker line"));
    play->setIcon(QIcon(PlayIcon));
    splitter->addWidget(fluxDensityPlotWidget);

    radialProfilePlotWidget = new PlotWidget(splitter);
    // The profile is drawn with the time graph's properties and gets its scales from code, so its
    // own menu, properties, zoom and tool bar are switched off.
    radialProfilePlotWidget->contextMenuEnabled = false;
    radialProfilePlotWidget->enableProperties(false);
    radialProfilePlotWidget->enableSelect(false);
    radialProfilePlotWidget->enableZoom(false);
    radialProfilePlotWidget->enableToolBar(false);
    radialProfilePlotWidget->enableValueInspector(true);
    radialProfilePlotWidget->setMinimumHeight(ProfileMinimumHeight);
    splitter->addWidget(radialProfilePlotWidget);
    // Extra height is shared 3 to 2 between the time graph and the profile.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    connect(fluxDensityPlotWidget, &PlotWidget::propertiesTriggered, this,
            &FluxDensityView::fluxDensityPlotPropertiesTriggered);
    connect(fluxDensityPlotWidget->plot, &Plot::curveTriggered, this,
            &FluxDensityView::fluxDensityPlotCurveTriggered);
    // QAction emits triggered() on a user's click but not on setChecked(), so the code can uncheck
    // the button without calling the slot again.
    connect(play, &QAction::triggered, this, &FluxDensityView::fluxDensityPlayTriggered);
    connect(&radialProfileTimer, &QTimer::timeout, this, &FluxDensityView::fluxDensityPlayUpdate);
}

FluxDensityView::~FluxDensityView() = default;

// Only the time graph is reset, because buildRadialProfile() sets the profile's scales anew.
void FluxDensityView::requireRedraw()
{
    ModuleGraph::zoomOut(fluxDensityPlotWidget->plot);
    fluxDensityPlotWidget->plot->setAxisAutoScale(QwtPlot::xBottom, true);
    fluxDensityPlotWidget->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    dirty = true;
}

void FluxDensityView::clear()
{
    dirty = false;
    curves.clear();
    // Both point to items of the plots cleared below. The marker and timer slots test them, so a
    // late call finds null instead of an item that is gone.
    fluxDensityTimeSelectMarker = nullptr;
    radialProfileCurve = nullptr;
    fluxDensityPlotWidget->plot->clear();
    radialProfilePlotWidget->plot->clear();
    // Ends a running animation and puts the button back to its idle look, as
    // fluxDensityPlayTriggered(false) does.
    radialProfileTimer.stop();
    QAction* play = fluxDensityPlotWidget->customOneAction;
    play->setIcon(QIcon(PlayIcon));
    play->setText(tr("Animate the radial profile"));
    play->setChecked(false);
}

// Decides the series, titles and units together, so that they agree: flux density for HFD and TDP,
// corrected velocities for the other kinds. The settings must be set.
bool FluxDensityView::showsFluxDensity() const
{
    return settings->sensorKind == SensorKind::Hfd || settings->sensorKind == SensorKind::Tdp;
}

// Row i belongs to position i, and draw() takes row n, the one after the positions, as the mean.
QVector<QVector<double>> FluxDensityView::shownSeries() const
{
    return showsFluxDensity() ? container->fluxDensity() : container->correctedVelocities();
}

// The factor has to match the quantity shown by showsFluxDensity(), as the axes and the properties
// dialog both work with it. Kinds not listed are left unscaled.
double FluxDensityView::multiplier() const
{
    switch (settings->sensorKind) {
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        return Preferences::instance()->velocityMultiplier();
    case SensorKind::Hfd:
    case SensorKind::Tdp:
        return Preferences::instance()->fluxDensityMultiplier();
    default:
        return 1.0;
    }
}

void FluxDensityView::draw()
{
    // Keeps fluxDensityPlotCurveTriggered() from storing the switching done below; both the early
    // return and the normal end reset it.
    drawing = true;
    Plot* plot = fluxDensityPlotWidget->plot;
    Plot* profile = radialProfilePlotWidget->plot;
    curves.clear();
    plot->clear();
    plot->setAutoReplot(false);
    // These stay null if the method returns early or there are fewer than two positions, which
    // makes the marker and timer slots do nothing.
    fluxDensityTimeSelectMarker = nullptr;
    radialProfileCurve = nullptr;

    const PlotProperties& properties = settings->fluxDensityPlotProperties;
    const Preferences* preferences = Preferences::instance();
    const bool flux = showsFluxDensity();
    ModuleGraph::setTitle(plot, flux ? tr("Sap flux density") : tr("Sap velocity"), properties.titleFontSize);
    ModuleGraph::setAxisTitle(plot, QwtPlot::yLeft,
                              flux ? tr("Sap flux density (") + preferences->fluxDensityUnit() + ")"
                                   : tr("Sap velocity (") + preferences->velocityUnit() + ")",
                              properties.yAxisTitleFontSize);
    for (Plot* p : {plot, profile}) {
        ModuleGraph::setAxisFontSize(p, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
        ModuleGraph::setAxisFontSize(p, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
        ModuleGraph::setAxisFontSize(p, QwtPlot::yRight, properties.yAxisLabelsFontSize);
    }
    profile->clear();
    plot->grid->enableX(properties.enableGrid);
    plot->grid->enableY(properties.enableGrid);
    ModuleGraph::attachZeroLine(plot);

    const int n = container->numPositions;
    const QVector<QDateTime> times = container->dateTimes();
    const QVector<double> x = container->secondsTimeLine();
    const QVector<QVector<double>> series = shownSeries();
    // The calls of first() below need a sample. The profile was cleared above, so both graphs are
    // replotted empty of curves.
    if (times.isEmpty() || x.isEmpty()) {
        plot->setAutoReplot(true);
        plot->replot();
        profile->replot();
        drawing = false;
        return;
    }
    ModuleGraph::setDateTimeAxis(plot, times.first(), container->clock(), x.first(), properties.xAxisShowDOY);

    const QList<bool> stored = properties.curveVisibility;
    const QStringList names = container->positionsStringList();
    // One slot for each position and one for the mean, filled up front because the loop below
    // assigns by index from the last position down.
    for (int i = 0; i <= n; ++i)
        curves.append(nullptr);
    const TimeLineGaps line(x);
    for (int i = n - 1; i >= 0; --i) {
        PlotCurve* curve = ModuleGraph::makeCurve(names.value(i), color(i), properties.lineStyle, line,
                                                  series.value(i), 10 + i);
        curve->attach(plot);
        // A stored list is used only if it fits the present positions: 3 positions need 4 entries,
        // the mean included. Otherwise the position curves are left as they were made.
        if (stored.size() == n + 1)
            plot->showCurve(curve, stored.at(i));
        curves[i] = curve;
    }
    PlotCurve* mean =
        ModuleGraph::makeCurve(tr("Mean"), Qt::black, properties.lineStyle, line, series.value(n), 20);
    mean->attach(plot);
    // The mean starts out hidden in each drawing.
    plot->showCurve(mean, false);
    curves[n] = mean;

    fluxDensityUpdateAxes();
    ModuleGraph::thinCurves(plot);
    plot->setAutoReplot(true);
    // Has to come before buildRadialProfile(): Qwt brings the scale divisions up to date when it
    // replots, and the profile reads them.
    plot->replot();
    drawing = false;

    // A profile across the depth needs at least two positions, so for fewer the graph and its play
    // button are taken away.
    if (n < 2) {
        radialProfilePlotWidget->hide();
        plot->replot();
        fluxDensityPlotWidget->enableCustomOne(false);
    } else {
        buildRadialProfile();
    }
}

// Runs at the end of draw(), once the time graph's axes are final. The last steps depend on their
// order: curve, first date, clock, sample times and index must all be in place before the marker
// slot is called to fill the profile.
void FluxDensityView::buildRadialProfile()
{
    Plot* plot = fluxDensityPlotWidget->plot;
    Plot* profile = radialProfilePlotWidget->plot;
    const PlotProperties& properties = settings->fluxDensityPlotProperties;
    const Preferences* preferences = Preferences::instance();
    const bool flux = showsFluxDensity();
    radialProfilePlotWidget->show();
    fluxDensityPlotWidget->enableCustomOne(true);

    const QwtScaleDiv& range = plot->axisScaleDiv(QwtPlot::xBottom);
    fluxDensityTimeSelectMarker = new PlotMoveableMarker(PlotMoveableMarker::Horizontal);
    fluxDensityTimeSelectMarker->setLineStyle(QwtPlotMarker::VLine);
    fluxDensityTimeSelectMarker->setLinePen(QPen(Qt::red, 2, Qt::SolidLine));
    // Starts in the middle of the shown range: for a range of 0 to 86400 seconds, at 43200.
    fluxDensityTimeSelectMarker->setXValue(range.lowerBound() +
                                           (range.upperBound() - range.lowerBound()) * 0.5);
    fluxDensityTimeSelectMarker->attach(plot);
    // Each drawing makes a new marker, so the connection is made anew; Qt drops the old one
    // together with the old marker.
    connect(fluxDensityTimeSelectMarker, &PlotMoveableMarker::moved, this,
            &FluxDensityView::fluxDensityTimeSelectMarkerMoved);

    profile->setAutoReplot(false);
    ModuleGraph::setTitle(profile,
                          flux ? tr("Sap flux density radial profile") : tr("Sap velocity radial profile"),
                          properties.titleFontSize);
    ModuleGraph::setAxisTitle(profile, QwtPlot::yLeft,
                              flux ? tr("Flux (") + preferences->fluxDensityUnit() + ")"
                                   : tr("Velocity (") + preferences->velocityUnit() + ")",
                              properties.yAxisTitleFontSize);
    ModuleGraph::setAxisTitle(profile, QwtPlot::xBottom, tr("Depth (cm)"), properties.xAxisTitleFontSize);
    ModuleGraph::attachZeroLine(profile);

    radialProfileFirstDateTime = container->dateTimes().value(0);
    radialProfileClock = container->clock();
    radialProfileCurve = new PlotCurve(shortDateTime(radialProfileFirstDateTime));
    radialProfileCurve->setPen(QPen(Qt::blue, 2));
    radialProfileCurve->setSymbol(
        new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::blue), QPen(Qt::blue), QSize(5, 5)));
    radialProfileCurve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    radialProfileCurve->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    // Empty for now; the call of fluxDensityTimeSelectMarkerMoved() below puts in the values.
    radialProfileCurve->setData(new PlotData(QVector<double>(), QVector<double>(), 0.5));
    radialProfileCurve->attach(profile);

    // The profile takes over the value range of the time graph, so equal values can be compared
    // between the two and the scale stands still while the marker moves.
    const QwtScaleDiv& values = plot->axisScaleDiv(QwtPlot::yLeft);
    profile->setAxisScale(QwtPlot::yLeft, values.lowerBound(), values.upperBound());
    const double xylemRadius = settings->xylemRadius();
    // Without a positive radius there is no end for a fixed depth axis, so the scale follows the
    // data.
    if (xylemRadius > 0.0)
        profile->setAxisScale(QwtPlot::xBottom, 0.0, xylemRadius);
    else
        profile->setAxisAutoScale(QwtPlot::xBottom, true);
    verticalLine(xylemRadius, Qt::red, 1)->attach(profile);
    verticalLine(settings->sapWoodDepth, Qt::red, 1)->attach(profile);

    radialProfileSeconds = container->secondsTimeLine();
    // The first search starts at index 0; later ones go on from the index found last.
    radialProfileIndex = nearestSample(radialProfileSeconds, fluxDensityTimeSelectMarker->xValue(), 0);
    fluxDensityTimeSelectMarkerMoved();
    profile->setAutoReplot(true);
    profile->replot();
}

int FluxDensityView::nearestSample(const QVector<double>& t, double x, int k)
{
    const int size = t.size();
    if (size == 0)
        return 0;
    // The start index may come from a longer time line, so it is brought into range before at() is
    // used.
    k = qBound(0, k, size - 1);
    if (x > t.at(k)) {
        // With t = {0, 10, 20}, k = 0 and x = 14, the pair 10 and 20 encloses x; the distances are
        // 6 and 4, so index 1 is returned. For x = 15 both are 5 and the later index 2 wins.
        for (int i = k; i < size - 1; ++i)
            if (t.at(i) <= x && x <= t.at(i + 1))
                return t.at(i + 1) - x > x - t.at(i) ? i : i + 1;
        return k;
    }
    // The same search backward. The comparison is <= here because j is the later sample of the
    // pair, which has to win a tie: with t = {0, 10, 20}, k = 2 and x = 5, the result is 1.
    for (int j = k; j > 0; --j)
        if (t.at(j - 1) <= x && x <= t.at(j))
            return t.at(j) - x <= x - t.at(j - 1) ? j : j - 1;
    return 0;
}

// Falls evenly from 80 seconds at speed 1 to 5 at speed 10, by 25/3 for each step: speed 4 gives
// 80 - 3 * 25/3 = 55. Speeds outside 1 to 10 are taken as the nearer limit.
double FluxDensityView::crossingSeconds(int speed)
{
    return 80.0 - (qBound(1, speed, 10) - 1) * 25.0 / 3.0;
}

// The one place where the profile is filled, used by the drag signal, the animation and the first
// build. It changes neither the time graph's range nor its curves.
void FluxDensityView::fluxDensityTimeSelectMarkerMoved()
{
    if (!fluxDensityTimeSelectMarker || !radialProfileCurve || !settings || !container)
        return;
    const QwtScaleDiv& range = fluxDensityPlotWidget->plot->axisScaleDiv(QwtPlot::xBottom);
    // A marker beyond the shown range is set back to its edge.
    const double x = qBound(range.lowerBound(), fluxDensityTimeSelectMarker->xValue(), range.upperBound());
    if (x != fluxDensityTimeSelectMarker->xValue())
        fluxDensityTimeSelectMarker->setXValue(x);
    radialProfileIndex = nearestSample(radialProfileSeconds, x, radialProfileIndex);

    // The time line is the one of the last drawing; the series may have
    // changed since while the page was hidden, so no row is read past its end.
    const QVector<QVector<double>> series = shownSeries();
    const QList<double> positions = container->positions();
    QVector<double> depths, values;
    for (int p = 0; p < container->numPositions && p < positions.size(); ++p) {
        const QVector<double> row = series.value(p);
        // A position without a value at this sample is left out with its depth, so that both lists
        // keep the same length.
        if (radialProfileIndex < row.size()) {
            depths.append(positions.at(p));
            values.append(row.at(radialProfileIndex));
        }
    }
    // QwtPlotCurve owns its data and deletes the previous object here.
    radialProfileCurve->setData(new PlotData(depths, values, 0.5));
    if (radialProfileIndex < radialProfileSeconds.size() && !radialProfileSeconds.isEmpty()) {
        // Counted from the first sample, because the time line need not start at 0; the clock then
        // adds this, in milliseconds, to the first date.
        const double seconds = radialProfileSeconds.at(radialProfileIndex) - radialProfileSeconds.first();
        radialProfileCurve->setTitle(
            shortDateTime(radialProfileClock.after(radialProfileFirstDateTime, qRound64(seconds * 1000))));
    }
    radialProfilePlotWidget->plot->replot();
}

void FluxDensityView::fluxDensityPlayTriggered(bool flag)
{
    QAction* play = fluxDensityPlotWidget->customOneAction;
    if (flag) {
        play->setIcon(QIcon(StopIcon));
        play->setText(tr("Stop animating the radial profile"));
        // The interval of 100 ms is also a factor in the step of fluxDensityPlayUpdate(); changing
        // one without the other would falsify the crossing time.
        radialProfileTimer.start(100);
    } else {
        radialProfileTimer.stop();
        play->setIcon(QIcon(PlayIcon));
        play->setText(tr("Animate the radial profile"));
        // Needed when the animation stops by itself at the end of the graph, where no click has
        // unchecked the button.
        play->setChecked(false);
    }
}

void FluxDensityView::fluxDensityPlayUpdate()
{
    // The timer may still run after a redraw that left no marker.
    if (!fluxDensityTimeSelectMarker || !settings)
        return;
    Plot* plot = fluxDensityPlotWidget->plot;
    const double lower = plot->axisScaleDiv(QwtPlot::xBottom).lowerBound();
    const double upper = plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
    const double range = upper - lower;
    // The share of the range covered in one 100 ms tick: at speed 10 the crossing takes 5 s or 50
    // ticks, so each moves the marker by range / 50.
    const double step = range * 100.0 / (crossingSeconds(settings->radialProfileSpeed) * 1000.0);
    fluxDensityTimeSelectMarker->setXValue(fluxDensityTimeSelectMarker->xValue() + step);
    if (fluxDensityTimeSelectMarker->xValue() > upper) {
        // Pages on by half the shown range. From 0 to 100 the view goes to 50 to 150, and the
        // marker is put at 50 + 50 = 100, so it carries on from the middle.
        plot->zoomerBottomLeft->moveBy(range / 2.0, 0.0);
        const double newLower = plot->axisScaleDiv(QwtPlot::xBottom).lowerBound();
        const double newUpper = plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
        // An upper limit that did not change means the view could not move any further, so the
        // animation stops.
        if (newUpper == upper)
            fluxDensityPlayTriggered(false);
        else
            fluxDensityTimeSelectMarker->setXValue(newLower + range / 2.0);
    }
    // Refills the profile, and after a stop sets the marker back to the edge of the range.
    fluxDensityTimeSelectMarkerMoved();
}

void FluxDensityView::fluxDensityUpdateAxes()
{
    if (!settings || !container)
        return;
    ModuleGraph::applyAxes(fluxDensityPlotWidget->plot, settings->fluxDensityPlotProperties,
                           container->dateTimes(), container->clock(), container->secondsTimeLine(),
                           multiplier());
}

void FluxDensityView::fluxDensityPlotPropertiesTriggered()
{
    if (!settings || !container)
        return;
    // The dialog works on the stored properties through the pointer, so accepting it calls for a
    // redraw and a save.
    PlotPropertiesDialog dialog(this, &settings->fluxDensityPlotProperties, container->dates, multiplier());
    if (dialog.exec() != QDialog::Accepted)
        return;
    dirty = true;
    redraw();
    emit propertiesChanged();
    emit saveRequired();
}

void FluxDensityView::fluxDensityPlotCurveTriggered()
{
    if (drawing || !settings)
        return;
    // Stored in the order of the curve list, positions first and the mean last, which is how
    // draw() reads the entries back.
    settings->fluxDensityPlotProperties.setCurveVisibility(ModuleGraph::visibility(curves));
    emit saveRequired();
}
