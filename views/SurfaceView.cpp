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

// Window x of a point of the axis' world.
double screenX(const Qwt3D::Axis& axis, const Qwt3D::Triple& point)
{
    const Qwt3D::Drawable& drawn = axis;
    double x = 0.0, y = 0.0, z = 0.0;
    gluProject(point.x, point.y, point.z, drawn.*DrawnMatrices::model, drawn.*DrawnMatrices::projection,
               drawn.*DrawnMatrices::port, &x, &y, &z);
    return x;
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
    coordinates()->adjustNumbers(5);
    coordinates()->adjustLabels(10);
    const Preferences* preferences = Preferences::instance();
    QString value;
    if (quantity == FlowRate)
        value = tr("Rate (%1)").arg(preferences->flowRateUnit());
    else if (isFluxDensityKind(settings->sensorKind))
        value = tr("Flux (%1)").arg(preferences->fluxDensityUnit());
    else
        value = tr("Velocity (%1)").arg(preferences->velocityUnit());
    for (Qwt3D::AXIS a : DepthAxes)
        axes[a].setLabelString(tr("Depth (cm)"));
    // The value axis meets the depth axis at a corner where both write a
    // number on the same side: the value numbers stand further out, beyond
    // the widest depth number, so "0" and the last depth do not overlap.
    const QFontMetrics depthNumbers(axes[DepthAxes[0]].numberFont());
    const int widestDepth = depthNumbers.horizontalAdvance(QStringLiteral("00.00"));
    for (Qwt3D::AXIS a : ValueAxes) {
        axes[a].setLabelString(value);
        axes[a].adjustNumbers(5 + widestDepth);
    }
    valueTitle = value;
}

int SurfaceView::valueTitleOverhang() const
{
    // The library offers its coordinate system to writers only.
    const std::vector<Qwt3D::Axis>& axes = const_cast<SurfaceView*>(this)->coordinates()->axes;
    // The library numbers one value axis, the one it drew last with its
    // matrices; the others keep none to go by.
    const Qwt3D::Axis* drawn = nullptr;
    for (Qwt3D::AXIS a : ValueAxes)
        if (axes[a].numbers())
            drawn = &axes[a];
    if (!drawn || valueTitle.isEmpty())
        return 0;
    const Qwt3D::Axis& axis = *drawn;
    const double x = screenX(axis, axis.begin() + (axis.end() - axis.begin()) * 0.5);
    // Numbers and title go outwards: leftwards from an axis in the left half.
    const bool left = x < width() / 2.0;
    double low = 0.0, high = 0.0;
    axis.limits(low, high);
    const QFontMetrics numbers(axis.numberFont());
    const int numberWidth = std::max(numbers.horizontalAdvance(QString::number(low, 'g', 4)),
                                     numbers.horizontalAdvance(QString::number(high, 'g', 4)));
    const QFontMetrics title(axis.labelFont());
    // Numbers' gap, tics and title gap with some room to spare.
    const int reach =
        5 + QFontMetrics(axes[DepthAxes[0]].numberFont()).horizontalAdvance(QStringLiteral("00.00")) +
        numberWidth + title.horizontalAdvance(valueTitle) + 40;
    if (left && x - reach < 0)
        return int(std::ceil(reach - x));
    if (!left && x + reach > width())
        return -int(std::ceil(x + reach - width()));
    return 0;
}

void SurfaceView::resizeGL(int width, int height)
{
    Qwt3D::SurfacePlot::resizeGL(width, height);
    fitRounds = 4;
}

void SurfaceView::paintGL()
{
    Qwt3D::SurfacePlot::paintGL();
    if (fitRounds <= 0)
        return;
    --fitRounds;
    const int overhang = valueTitleOverhang();
    if (overhang == 0 || width() <= 0) {
        fitRounds = 0;
        return;
    }
    // Moving the view repaints it: not from within a paint.
    const double shift = xViewportShift() + double(overhang) / width();
    QTimer::singleShot(0, this, [this, shift] { setViewportShift(shift, yViewportShift()); });
}

void SurfaceView::colourSurface(double zMin, double zMax)
{
    auto* colour = new Plot3DColor(this, 100);
    legend()->setLimits(zMin, zMax);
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
        setZoom(settings->*(fields().zoom));
        setRotation(settings->*(fields().xAngle), settings->*(fields().yAngle), settings->*(fields().zAngle));
    }
    colourSurface(grid.zMin(), grid.zMax());
    pendingGrid = SurfaceMath::Grid();
    // A new surface starts centred and is moved only as far as its value
    // title needs.
    setViewportShift(0.0, 0.0);
    fitRounds = 4;
    setUpdatesEnabled(true);
    update();
}

void SurfaceView::applyScale(const double baseScale[3])
{
    if (!settings)
        return;
    setScale(baseScale[0] * (settings->*(fields().xScale)), baseScale[1] * (settings->*(fields().yScale)),
             baseScale[2] * (settings->*(fields().zScale)));
    updateGL();
}

void SurfaceView::showDefaultView()
{
    fitRounds = 4;
    setRotation(45, 0, 15);
    setZoom(0.2);
    updateGL();
}

void SurfaceView::showTopView()
{
    fitRounds = 4;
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
    if (settings)
        settings->*(fields().zoom) = zoom;
}

QImage SurfaceView::renderImage(int width, int height)
{
    if (!canDraw() || width <= 0 || height <= 0)
        return QImage();
    if (loadPending)
        load();
    QImage image = renderPixmap(width, height).toImage();
    if (image.isNull())
        image = grabFrameBuffer().scaled(width, height);
    // Drawing off screen used a context of its own: the widget's display
    // lists are built again.
    updateData();
    updateGL();
    return image;
}
