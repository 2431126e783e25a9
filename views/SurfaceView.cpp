#include "SurfaceView.h"

#include "DataContainer.h"
#include "Plot3DColor.h"
#include "Plot3DDateTimeScale.h"
#include "Preferences.h"
#include "Settings.h"
#include "SurfaceMath.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <qwt3d_openglhelper.h>
#include <qwt_plot.h>

// The settings members each surface keeps its view in.
struct SurfaceView::Fields {
    PlotProperties Settings::*properties;
    double Settings::*xScale;
    double Settings::*yScale;
    double Settings::*zScale;
    double Settings::*xAngle;
    double Settings::*yAngle;
    double Settings::*zAngle;
    double Settings::*zoom;
};

namespace
{
// The library's twelve axes (their numbers are not in order of direction).
const Qwt3D::AXIS TimeAxes[] = {Qwt3D::X1, Qwt3D::X2, Qwt3D::X3, Qwt3D::X4};
const Qwt3D::AXIS DepthAxes[] = {Qwt3D::Y1, Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4};
const Qwt3D::AXIS ValueAxes[] = {Qwt3D::Z1, Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4};

bool isFluxDensityKind(int kind)
{
    return kind == SensorKind::Hfd || kind == SensorKind::Tdp;
}

// The library draws a label only when its corner lies inside the widget: a
// title beside an axis near the widget's edge vanishes whole. Each axis keeps
// the matrices it was last drawn with, which place its ends on the screen.
struct DrawnMatrices : Qwt3D::Drawable {
    static constexpr GLdouble (Qwt3D::Drawable::*model)[16] = &DrawnMatrices::modelMatrix;
    static constexpr GLdouble (Qwt3D::Drawable::*projection)[16] = &DrawnMatrices::projMatrix;
    static constexpr GLint (Qwt3D::Drawable::*port)[4] = &DrawnMatrices::viewport;
};

// Where the colour legend goes, relative to the widget (y up): the library's
// own place, kept here so the surface can be fitted beside it.
const double LegendLeft = 0.94, LegendRight = 0.97, LegendBottom = 0.6, LegendTop = 0.96;
// The plot title's top, relative to the widget's height from its bottom.
const double TitleTop = 0.97;
// Pixels kept clear at the widget's edges and between the parts.
const double Margin = 8.0;
// Pixels between an axis and its numbers, and between the numbers and the
// axis' title.
const int NumberGap = 5;
const int LabelGap = 10;
// Paints in which a changed view is fitted again; a step or two suffices,
// the others catch the text the library moves to another axis.
const int FitRounds = 6;

// Window point (y down) of a point of the axis' world, by the matrices the
// axis was last drawn with.
QPointF screenPoint(const Qwt3D::Axis& axis, const Qwt3D::Triple& point, int height)
{
    const Qwt3D::Drawable& drawn = axis;
    double x = 0.0, y = 0.0, z = 0.0;
    gluProject(point.x, point.y, point.z, drawn.*DrawnMatrices::model, drawn.*DrawnMatrices::projection,
               drawn.*DrawnMatrices::port, &x, &y, &z);
    return QPointF(x, height - y);
}

// The point grid in the library's layout: one array of rows per column.
class TripleGrid
{
public:
    explicit TripleGrid(const SurfaceMath::Grid& grid)
        : columns(grid.columns), points(size_t(grid.columns) * grid.rows), pointers(grid.columns)
    {
        for (int j = 0; j < grid.columns; ++j) {
            pointers[j] = points.data() + size_t(j) * grid.rows;
            for (int r = 0; r < grid.rows; ++r)
                pointers[j][r] = Qwt3D::Triple(grid.x.at(j), grid.y.at(r), grid.zAt(j, r));
        }
    }
    Qwt3D::Triple** data() { return columns ? pointers.data() : &empty; }

private:
    int columns;
    std::vector<Qwt3D::Triple> points;
    std::vector<Qwt3D::Triple*> pointers;
    Qwt3D::Triple* empty = nullptr;
};
} // namespace

SurfaceView::SurfaceView(Quantity quantity, QWidget* parent) : Qwt3D::SurfacePlot(parent), quantity(quantity)
{
    // Without a GL context (a display without GL, the offscreen platform of
    // the tests) showing the widget would crash the library: it stays hidden.
    if (!canDraw())
        setVisible(false);
    setMinimumSize(1, 1);
    legend()->setRelPosition(Qwt3D::Tuple(LegendLeft, LegendBottom), Qwt3D::Tuple(LegendRight, LegendTop));
    setTitlePosition(TitleTop);
}

SurfaceView::~SurfaceView() = default;

bool SurfaceView::canDraw() const
{
    // The offscreen platform may find a GL context on an X display, but it
    // shows nothing: building a surface there is lost time.
    const QString platform = QGuiApplication::platformName();
    return isValid() && platform != "offscreen" && platform != "minimal";
}

const SurfaceView::Fields& SurfaceView::fields() const
{
    static const Fields flux{&Settings::fluxDensityPlotProperties,   &Settings::fluxDensityXScaleMultiplier,
                             &Settings::fluxDensityYScaleMultiplier, &Settings::fluxDensityZScaleMultiplier,
                             &Settings::fluxDensityXAngle,           &Settings::fluxDensityYAngle,
                             &Settings::fluxDensityZAngle,           &Settings::fluxDensityZoom};
    static const Fields flow{&Settings::flowRatePlotProperties,   &Settings::flowRateXScaleMultiplier,
                             &Settings::flowRateYScaleMultiplier, &Settings::flowRateZScaleMultiplier,
                             &Settings::flowRateXAngle,           &Settings::flowRateYAngle,
                             &Settings::flowRateZAngle,           &Settings::flowRateZoom};
    return quantity == FluxDensity ? flux : flow;
}

PlotProperties& SurfaceView::properties() const
{
    return settings->*(fields().properties);
}

void SurfaceView::setSettingsAndData(Settings* newSettings, DataContainer* newContainer)
{
    settings = newSettings;
    container = newContainer;
}

void SurfaceView::loadEmpty()
{
    loadPending = false;
    pendingGrid = SurfaceMath::Grid();
    if (!canDraw())
        return;
    Qwt3D::Triple* none = nullptr;
    loadFromData(&none, 0, 0, false, false);
    updateGL();
}

void SurfaceView::clearSurface()
{
    coordinates()->init();
    loadEmpty();
}

void SurfaceView::applyFonts(const QwtPlot* graph)
{
    const PlotProperties& p = properties();
    const QString text = QApplication::font().family();
    setTitleFont(text, p.titleFontSize, QFont::Normal, false);
    plotTitleFont = QFont(text, p.titleFontSize);
    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    const QString timeNumbers = graph ? graph->axisFont(QwtPlot::xBottom).family() : text;
    const QString valueNumbers = graph ? graph->axisFont(QwtPlot::yLeft).family() : text;
    for (Qwt3D::AXIS a : TimeAxes) {
        axes[a].setLabelFont(text, p.xAxisTitleFontSize, QFont::Normal, false);
        axes[a].setNumberFont(timeNumbers, p.xAxisLabelsFontSize, QFont::Normal, false);
    }
    for (const auto& list : {DepthAxes, ValueAxes})
        for (int i = 0; i < 4; ++i) {
            axes[list[i]].setLabelFont(text, p.yAxisTitleFontSize, QFont::Normal, false);
            axes[list[i]].setNumberFont(valueNumbers, p.yAxisLabelsFontSize, QFont::Normal, false);
        }
}

void SurfaceView::setAxes(const QDateTime& origin)
{
    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    for (Qwt3D::AXIS a : TimeAxes) {
        // The axis owns the scale.
        axes[a].setScale(new Plot3DDateTimeScale(origin));
        axes[a].setTicLength(0.1, 0.05);
    }
    for (Qwt3D::Axis& axis : axes) {
        axis.setMajors(5);
        axis.setMinors(5);
    }
    coordinates()->adjustNumbers(NumberGap);
    coordinates()->adjustLabels(LabelGap);
    const Preferences* preferences = Preferences::instance();
    QString value;
    if (quantity == FlowRate)
        value = tr("Rate (%1)").arg(preferences->flowRateUnit());
    else if (isFluxDensityKind(settings->sensorKind))
        value = tr("Flux (%1)").arg(preferences->fluxDensityUnit());
    else
        value = tr("Velocity (%1)").arg(preferences->velocityUnit());
    for (Qwt3D::AXIS a : DepthAxes)
        axes[a].setLabelString(depthTitle());
    // The value axis meets the depth axis at a corner where both write a
    // number on the same side: the value numbers stand further out, beyond
    // the widest depth number, so "0" and the last depth do not overlap.
    const QFontMetrics depthNumbers(axes[DepthAxes[0]].numberFont());
    const int widestDepth = depthNumbers.horizontalAdvance(QStringLiteral("00.00"));
    valueNumberGap = NumberGap + widestDepth;
    // The library puts the title beside the widest number, not beside
    // where the gap pushed the numbers: it goes out as far again.
    const int valueLabelGap = LabelGap + valueNumberGap;
    for (Qwt3D::AXIS a : ValueAxes) {
        axes[a].setLabelString(value);
        axes[a].adjustNumbers(valueNumberGap);
        axes[a].adjustLabel(valueLabelGap);
    }
    valueTitle = value;
}

void SurfaceView::drawnExtent(QRectF* box, QRectF* whole) const
{
    *box = *whole = QRectF();
    // The library offers its coordinate system to writers only.
    const std::vector<Qwt3D::Axis>& axes = const_cast<SurfaceView*>(this)->coordinates()->axes;
    const Qwt3D::Axis* reference = nullptr;
    for (const Qwt3D::Axis& axis : axes)
        if (axis.numbers())
            reference = &axis;
    if (!reference)
        return;
    const int h = height();
    // The box's corners: every axis' ends.
    QPolygonF ends;
    for (const Qwt3D::Axis& axis : axes)
        ends << screenPoint(*reference, axis.begin(), h) << screenPoint(*reference, axis.end(), h);
    const QRectF corners = ends.boundingRect();
    QRectF all = corners;
    // The library numbers one axis of each direction and writes numbers and
    // title outwards from it, away from the box: below or above an axis
    // that runs across the screen, beside one that runs up or down.
    for (int i = 0; i < int(axes.size()); ++i) {
        const Qwt3D::Axis& axis = axes[i];
        if (!axis.numbers())
            continue;
        const bool isTime = std::find(std::begin(TimeAxes), std::end(TimeAxes), i) != std::end(TimeAxes);
        const bool isValue = std::find(std::begin(ValueAxes), std::end(ValueAxes), i) != std::end(ValueAxes);
        const QPointF first = screenPoint(axis, axis.begin(), h);
        const QPointF direction = screenPoint(axis, axis.end(), h) - first;
        const bool across = std::abs(direction.y()) < 0.7071 * std::hypot(direction.x(), direction.y());
        const QPointF mid = first + direction / 2;
        const double side = across ? (mid.y() >= corners.center().y() ? 1.0 : -1.0)
                                   : (mid.x() >= corners.center().x() ? 1.0 : -1.0);
        // From `p`, `out` pixels away from the box and `half` either way along it.
        const auto outwardsFrom = [&](const QPointF& p, double out, double half) {
            return across ? QRectF(QPointF(p.x() - half, p.y()), QPointF(p.x() + half, p.y() + side * out))
                                .normalized()
                          : QRectF(QPointF(p.x(), p.y() - half), QPointF(p.x() + side * out, p.y() + half))
                                .normalized();
        };
        const QFontMetrics numbers(axis.numberFont());
        double major = 0.0, minor = 0.0;
        axis.ticLength(major, minor);
        const Qwt3D::Triple outwards = axis.ticOrientation() * major;
        const double gap = isValue ? valueNumberGap : NumberGap;
        double widest = 0.0;
        for (const Qwt3D::Triple& tic : axis.majorPositions()) {
            const double value = isTime ? tic.x : isValue ? tic.z : tic.y;
            const QString text =
                isTime ? SurfaceMath::timeLabel(origin, value) : QString::number(value, 'g', 6);
            const double w = numbers.horizontalAdvance(text);
            widest = std::max(widest, w);
            const QPointF end = screenPoint(axis, tic + outwards, h);
            // Along an axis across the screen a number may start, centre or end at its tic.
            all |= across ? outwardsFrom(end, numbers.height() + gap, w)
                          : outwardsFrom(end, w + gap, numbers.height());
        }
        const QString title = isTime ? QString() : isValue ? valueTitle : depthTitle();
        if (title.isEmpty())
            continue;
        const QFontMetrics titleFont(axis.labelFont());
        const QPointF middle =
            screenPoint(axis, axis.begin() + (axis.end() - axis.begin()) * 0.5 + outwards, h);
        const double labelGap = isValue ? LabelGap + valueNumberGap : LabelGap;
        const double titleWidth = titleFont.horizontalAdvance(title);
        all |= across ? outwardsFrom(middle, numbers.height() + gap + labelGap + titleFont.height(),
                                     titleWidth / 2)
                      : outwardsFrom(middle, widest + gap + labelGap + titleWidth, titleFont.height());
    }
    *box = corners;
    *whole = all;
}

QRectF SurfaceView::freeArea() const
{
    // The legend's numbers stand left of its bar; the widest of them is no
    // wider than the widest limit with a sign and a digit to spare.
    const QFontMetrics numbers(QApplication::font());
    const int legendNumbers = std::max(numbers.horizontalAdvance(QString::number(legendLow, 'g', 4) + "-0"),
                                       numbers.horizontalAdvance(QString::number(legendHigh, 'g', 4) + "-0"));
    const double right = LegendLeft * width() - legendNumbers - 2 * Margin;
    const QFontMetrics title(plotTitleFont);
    const double top = (1.0 - TitleTop) * height() + title.height() + Margin;
    return QRectF(QPointF(Margin, top), QPointF(right, height() - Margin));
}

void SurfaceView::fitStep()
{
    QRectF box, whole;
    drawnExtent(&box, &whole);
    const QRectF free = freeArea();
    // Nothing to measure before the library has numbered its axes.
    if (whole.isNull() || box.width() <= 0 || box.height() <= 0 || free.width() <= 0 || free.height() <= 0)
        return;
    // The box scales with the zoom about the point the view centres on;
    // the text beside it keeps its size.
    const double textWidth = whole.width() - box.width();
    const double textHeight = whole.height() - box.height();
    double step =
        std::min((free.width() - textWidth) / box.width(), (free.height() - textHeight) / box.height());
    step = std::max(step, 0.05);
    const double newFit = std::min(1.0, fitFactor * step);
    step = newFit / fitFactor;
    const QPointF centre(width() * (0.5 + xViewportShift()), height() * (0.5 - yViewportShift()));
    const QPointF fittedCentre = centre + (box.center() - centre) * step + (whole.center() - box.center());
    const QPointF move = free.center() - fittedCentre;
    if (std::abs(step - 1.0) < 0.005 && std::abs(move.x()) < 1.0 && std::abs(move.y()) < 1.0) {
        fitRounds = 0;
        return;
    }
    // Changing the view repaints it: not from within a paint. Paints until
    // then measure nothing.
    --fitRounds;
    fitPending = true;
    QTimer::singleShot(0, this, [this, newFit, move] {
        {
            // Fitting is no change of the stored view.
            const QSignalBlocker blocker(this);
            const double stored = zoom() / fitFactor;
            fitFactor = newFit;
            setZoom(stored * fitFactor);
            setViewportShift(xViewportShift() + move.x() / width(), yViewportShift() - move.y() / height());
        }
        fitPending = false;
        updateGL();
    });
}

void SurfaceView::resizeGL(int width, int height)
{
    Qwt3D::SurfacePlot::resizeGL(width, height);
    fitRounds = FitRounds;
}

void SurfaceView::paintGL()
{
    Qwt3D::SurfacePlot::paintGL();
    if (fitPending || fitRounds <= 0 || width() <= 0 || height() <= 0)
        return;
    fitStep();
}

void SurfaceView::colourSurface(double zMin, double zMax)
{
    auto* colour = new Plot3DColor(this, 100);
    legend()->setLimits(zMin, zMax);
    legendLow = zMin;
    legendHigh = zMax;
    Qwt3D::ColorVector vector;
    for (int i = 0; i < 200; ++i) {
        const SurfaceMath::Rgb c = SurfaceMath::colour(zMin + i * (zMax - zMin) / 200.0, zMin, zMax);
        vector.push_back(Qwt3D::RGBA(c.r, c.g, c.b, 1.0));
    }
    colour->setColorVector(vector);
    // The surface owns the colour and lets the previous one go.
    setDataColor(colour);
    updateData();
    showColorLegend(true);
}

void SurfaceView::rebuild(int widthPixels, const QwtPlot* graph, double baseScale[3])
{
    if (!settings || !container)
        return;
    applyFonts(graph);
    if (quantity == FlowRate)
        setTitle(tr("Sap flow rate"));
    else
        setTitle(isFluxDensityKind(settings->sensorKind) ? tr("Sap flux density") : tr("Sap velocity"));

    const QVector<QDateTime> times = container->dateTimes();
    const int n = container->numPositions;
    SurfaceMath::Grid grid;
    int depthCount = n;
    if (quantity == FluxDensity) {
        const DataContainer::Series series = isFluxDensityKind(settings->sensorKind)
                                                 ? container->fluxDensity()
                                                 : container->correctedVelocities();
        grid = SurfaceMath::fluxDensityGrid(times, container->positions(), series, n, widthPixels,
                                            container->secondsTimeLine());
    } else {
        SurfaceMath::Rings rings;
        rings.positions = n;
        switch (settings->sensorKind) {
        case SensorKind::Hfd:
            rings.distance = settings->thermocoupleDistance;
            rings.firstDepth = settings->firstThermocoupleDepth;
            break;
        case SensorKind::Tdp:
            rings.distance = settings->tdpThermocoupleDistance;
            rings.firstDepth = settings->tdpFirstThermocoupleDepth;
            break;
        default:
            rings.distance = settings->thermocoupleDistanceHrm;
            rings.firstDepth = settings->firstThermocoupleDepthHrm;
            break;
        }
        rings.sapWoodDepth = settings->sapWoodDepth;
        rings.holdBoundary = settings->beyondLastThermistor != BeyondLastThermistor::LinearDecrease ||
                             settings->sensorKind == SensorKind::Dynagage;
        grid = SurfaceMath::flowRateGrid(times, container->flowRate(), rings, widthPixels,
                                         container->secondsTimeLine());
        depthCount = n < 3 ? 3 * n : n;
    }
    if (grid.isEmpty()) {
        loadEmpty();
        return;
    }
    const double zMin = grid.zMin();
    const double zMax = grid.zMax();
    SurfaceMath::baseScale(grid.x.last() - grid.x.first(), depthCount, zMin, zMax, baseScale);
    // Without GL nothing is shown: the library's work would be lost time.
    if (!canDraw())
        return;

    pendingGrid = grid;
    pendingOrigin = times.first();
    std::copy(baseScale, baseScale + 3, pendingScale);
    // A surface on a page not shown is handed to the library when it shows.
    loadPending = true;
    if (isVisible())
        load();
}

void SurfaceView::showEvent(QShowEvent* event)
{
    if (loadPending)
        load();
    Qwt3D::SurfacePlot::showEvent(event);
}

void SurfaceView::load()
{
    loadPending = false;
    if (!settings || pendingGrid.isEmpty())
        return;
    const SurfaceMath::Grid& grid = pendingGrid;
    // One paint at the end instead of one for every setting below.
    setUpdatesEnabled(false);
    TripleGrid points(grid);
    loadFromData(points.data(), unsigned(grid.columns), unsigned(grid.rows), false, false);
    setPlotStyle(Qwt3D::FILLED);
    setFloorStyle(Qwt3D::FLOORISO);
    setShading(Qwt3D::GOURAUD);

    applyScale(pendingScale);
    setAxes(pendingOrigin);

    {
        // Restoring the stored view is no change to save.
        const QSignalBlocker blocker(this);
        fitFactor = 1.0;
        setZoom(settings->*(fields().zoom));
        setRotation(settings->*(fields().xAngle), settings->*(fields().yAngle), settings->*(fields().zAngle));
    }
    colourSurface(grid.zMin(), grid.zMax());
    pendingGrid = SurfaceMath::Grid();
    // A new surface starts centred at the stored zoom, then is shrunk and
    // centred as far as it needs to fit beside the legend.
    setViewportShift(0.0, 0.0);
    fitRounds = FitRounds;
    setUpdatesEnabled(true);
    update();
}

void SurfaceView::applyScale(const double baseScale[3])
{
    if (!settings)
        return;
    setScale(baseScale[0] * (settings->*(fields().xScale)), baseScale[1] * (settings->*(fields().yScale)),
             baseScale[2] * (settings->*(fields().zScale)));
    fitRounds = FitRounds;
    updateGL();
}

void SurfaceView::showDefaultView()
{
    fitRounds = FitRounds;
    fitFactor = 1.0;
    setRotation(45, 0, 15);
    setZoom(0.2);
    updateGL();
}

void SurfaceView::showTopView()
{
    fitRounds = FitRounds;
    setRotation(90, 0, 0);
    updateGL();
}

void SurfaceView::storeRotation(double xAngle, double yAngle, double zAngle)
{
    if (!settings)
        return;
    settings->*(fields().xAngle) = xAngle;
    settings->*(fields().yAngle) = yAngle;
    settings->*(fields().zAngle) = zAngle;
}

void SurfaceView::storeZoom(double zoom)
{
    // The view draws a share of the stored zoom where it has to shrink.
    if (settings)
        settings->*(fields().zoom) = zoom / fitFactor;
}

QImage SurfaceView::renderImage(int width, int height)
{
    if (!canDraw() || width <= 0 || height <= 0)
        return QImage();
    if (loadPending)
        load();
    // The picture is drawn as the view is fitted on screen.
    const bool pending = fitPending;
    fitPending = true;
    QImage image = renderPixmap(width, height).toImage();
    fitPending = pending;
    if (image.isNull())
        image = grabFrameBuffer().scaled(width, height);
    // Drawing off screen used a context of its own: the widget's display
    // lists are built again.
    updateData();
    updateGL();
    return image;
}
