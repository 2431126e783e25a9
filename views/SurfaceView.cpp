#include "SurfaceView.h"

#include "DataContainer.h"
#include "Plot3DColor.h"
#include "Plot3DDateTimeScale.h"
#include "Plot3DNumberScale.h"
#include "Preferences.h"
#include "Settings.h"
#include "SurfaceLayout.h"
#include "SurfaceMath.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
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

// Where the colour legend goes, relative to the widget (y up): the library's
// own place, kept here so the surface can be fitted beside it.
const double LegendLeft = 0.94, LegendRight = 0.97, LegendBottom = 0.6, LegendTop = 0.96;
// The plot title's top, relative to the widget's height from its bottom.
const double TitleTop = 0.97;
// Pixels kept clear at the widget's edges and between the parts.
const double Margin = 8.0;
// Pixels between an axis and its numbers, and between the numbers and the
// axis' title; how far numbers may be pushed out of another axis' way.
const int NumberGap = 5;
const int LabelGap = 10;
const int MostPush = 200;
// The library's own value title is put this far out, where it never shows:
// the view draws it above the numbers instead.
const int OffScreen = 100000;
// Paints in which a changed view is fitted again; a step or two suffices
// for the zoom, the others catch the ticks respaced at the new size and the
// text the library moves to another axis.
const int FitRounds = 10;
// Rounds after those in which the text stands as last spaced and the view
// only shrinks and moves into place: each step is measured on what the
// paint before drew, so the fit ends on a view it saw fit, not on the
// last respaced step applied blind (on a busy machine, with a title past
// the widget's edge).
const int CheckRounds = 4;
// The smallest share of its room, across or up, that zooming out leaves the
// surface's box.
const double MinimumShare = 0.4;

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
    // A turn or zoom by the user is fitted again (the fit's own changes
    // send no signal).
    connect(this, &Qwt3D::Plot3D::zoomChanged, this, [this] {
        refit();
        update();
    });
    connect(this, &Qwt3D::Plot3D::rotationChanged, this, [this] {
        refit();
        update();
    });
}

void SurfaceView::wheelEvent(QWheelEvent* event)
{
    // The wheel changes the zoom the user sees, and that is stored: a step
    // out shrinks the surface at once even where the fit had shrunk it, and
    // a step in beyond what fits is taken back by the fit.
    const double before = zoom();
    fitFactor = 1.0;
    Qwt3D::SurfacePlot::wheelEvent(event);
    // Zooming out stops where the surface's box would be less than two
    // fifths of its room both ways (the box grows with the zoom): below
    // that its text would crowd a dot.
    if (zoom() < before && lastBox.isValid() && lastFree.isValid() && lastZoom > 0.0) {
        const double floor = lastZoom * std::min(MinimumShare * lastFree.width() / lastBox.width(),
                                                 MinimumShare * lastFree.height() / lastBox.height());
        if (zoom() < floor)
            setZoom(std::min(before, floor));
    }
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

void SurfaceView::setAxes()
{
    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    for (Qwt3D::AXIS a : TimeAxes)
        axes[a].setTicLength(0.1, 0.05);
    for (Qwt3D::Axis& axis : axes)
        axis.setMinors(5);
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
    for (Qwt3D::AXIS a : ValueAxes)
        axes[a].setLabelString(value);
    valueTitle = value;
    for (Plot3DTickRoom& room : rooms)
        room = Plot3DTickRoom();
    applyScales();
    resetGaps();
}

void SurfaceView::applyScales()
{
    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    // Each axis owns its scale.
    for (Qwt3D::AXIS a : TimeAxes)
        axes[a].setScale(new Plot3DDateTimeScale(origin, clock, rooms[SurfaceLayout::Time]));
    for (Qwt3D::AXIS a : DepthAxes)
        axes[a].setScale(new Plot3DNumberScale(rooms[SurfaceLayout::Depth]));
    for (Qwt3D::AXIS a : ValueAxes)
        axes[a].setScale(new Plot3DNumberScale(rooms[SurfaceLayout::Value]));
}

void SurfaceView::resetGaps()
{
    for (int d = 0; d < 3; ++d) {
        numberGaps[d] = NumberGap;
        // The library measures the title's place from the axis, not from
        // where the gap put the numbers: a first guess, set right once the
        // numbers are seen.
        labelGaps[d] = NumberGap + LabelGap;
    }
    // The depth title is the view's to draw until the axis is seen running
    // across the screen.
    labelGaps[SurfaceLayout::Depth] = OffScreen;
    applyGaps();
}

void SurfaceView::applyGaps()
{
    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    const Qwt3D::AXIS* lists[3] = {TimeAxes, DepthAxes, ValueAxes};
    for (int d = 0; d < 3; ++d)
        for (int i = 0; i < 4; ++i) {
            axes[lists[d][i]].adjustNumbers(numberGaps[d]);
            axes[lists[d][i]].adjustLabel(d == SurfaceLayout::Value ? OffScreen : labelGaps[d]);
        }
}

void SurfaceView::refit()
{
    ++fitGeneration;
    fitRounds = FitRounds + CheckRounds;
    if (hasData())
        resetGaps();
}

bool SurfaceView::spaceText(const SurfaceLayout& layout)
{
    bool changed = false;
    // Ticks as close as their numbers allow at the size now drawn.
    for (int d = 0; d < 3; ++d) {
        const Plot3DTickRoom room = layout.room(SurfaceLayout::Direction(d));
        if (room.isKnown() && !room.sameAs(rooms[d])) {
            rooms[d] = room;
            changed = true;
        }
    }
    if (changed)
        applyScales();
    // Where two axes meet at a corner their end numbers may fall on each
    // other: the value and time numbers give way, outwards, as far as they
    // would need to from where they stand without a push.
    const std::pair<SurfaceLayout::Direction, SurfaceLayout::Direction> meetings[] = {
        {SurfaceLayout::Value, SurfaceLayout::Depth},
        {SurfaceLayout::Time, SurfaceLayout::Depth},
        {SurfaceLayout::Value, SurfaceLayout::Time}};
    int gaps[3] = {NumberGap, NumberGap, NumberGap};
    for (const auto& [mover, other] : meetings) {
        const double push = layout.overlap(mover, other, paintedNumberGaps[mover] - NumberGap);
        if (push > 0.0)
            gaps[mover] = std::max(gaps[mover], std::min(MostPush, NumberGap + int(std::ceil(push)) + 1));
    }
    bool moved = false;
    for (int d = 0; d < 3; ++d)
        if (gaps[d] != numberGaps[d]) {
            numberGaps[d] = gaps[d];
            moved = true;
        }
    // The depth title a gap's width beyond its numbers where the library
    // draws it (under an axis across the screen); out of the picture where
    // the view draws it under the numbers of an axis up the screen.
    const SurfaceLayout::Axis& depth = layout.axes[SurfaceLayout::Depth];
    const int depthGap = labelGaps[SurfaceLayout::Depth];
    const double distance = layout.titleDistance(SurfaceLayout::Depth);
    if (depth.numbered && !depth.across && depthGap != OffScreen) {
        labelGaps[SurfaceLayout::Depth] = OffScreen;
        moved = true;
    } else if (depth.numbered && depth.across && depthGap == OffScreen) {
        labelGaps[SurfaceLayout::Depth] = NumberGap + LabelGap;
        moved = true;
    } else if (depthGap != OffScreen && std::isfinite(distance) && std::abs(distance - LabelGap) > 1.5) {
        const int gap = paintedLabelGaps[SurfaceLayout::Depth] + int(std::lround(LabelGap - distance));
        labelGaps[SurfaceLayout::Depth] = std::clamp(gap, 0, 2 * MostPush);
        moved = true;
    }
    if (moved)
        applyGaps();
    return changed || moved;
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

void SurfaceView::fitStep(const SurfaceLayout& layout)
{
    const QRectF free = freeArea();
    // Nothing to measure before the library has numbered its axes.
    if (!layout.isValid() || free.width() <= 0 || free.height() <= 0)
        return;
    const QRectF box = layout.box;
    const QRectF whole = layout.whole();
    // The box scales with the zoom about the point the view centres on;
    // the text beside it keeps its size.
    const double textWidth = whole.width() - box.width();
    const double textHeight = whole.height() - box.height();
    const QPointF centre(width() * (0.5 + xViewportShift()), height() * (0.5 - yViewportShift()));
    const double narrowStep = std::max(0.05, std::min((free.width() - textWidth) / box.width(),
                                                      (free.height() - textHeight) / box.height()));
    // The legend fills only the top of its column: below it the drawing may
    // take the widget's whole width.
    const QRectF full(free.topLeft(), QPointF(width() - Margin, free.bottom()));
    const QRectF legendBlock(QPointF(free.right(), 0.0),
                             QPointF(width(), (1.0 - LegendBottom) * height() + Margin));
    const double fullStep =
        std::min((full.width() - textWidth) / box.width(), (full.height() - textHeight) / box.height());
    // The largest step and its move that keep the drawing in the widget and
    // clear of the legend, from centred towards the bottom left corner.
    std::optional<QPointF> placed;
    const auto placement = [&](double s) -> std::optional<QPointF> {
        QVector<QRectF> texts;
        for (const SurfaceLayout::Axis& axis : layout.axes)
            texts += axis.numbers;
        texts << layout.valueTitlePlace() << layout.depthTitlePlace()
              << layout.axes[SurfaceLayout::Depth].title;
        const auto at = [&](const QPointF& p, const QPointF& m) { return centre + (p - centre) * s + m; };
        QRectF drawn(at(box.topLeft(), {}), at(box.bottomRight(), {}));
        for (const QRectF& t : texts)
            if (!t.isEmpty())
                drawn |= t.translated((t.center() - centre) * (s - 1.0));
        const auto clear = [&](const QPointF& m) {
            if (!full.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn.translated(m)))
                return false;
            for (const QRectF& t : texts)
                if (!t.isEmpty() &&
                    t.translated((t.center() - centre) * (s - 1.0) + m).intersects(legendBlock))
                    return false;
            for (const QLineF& edge : layout.edges)
                for (int i = 0; i <= 24; ++i)
                    if (legendBlock.contains(at(edge.pointAt(i / 24.0), m)))
                        return false;
            return true;
        };
        const QPointF centred = full.center() - drawn.center();
        if (clear(centred))
            return centred;
        const QPointF corner = full.bottomLeft() - drawn.bottomLeft();
        if (!clear(corner))
            return std::nullopt;
        double low = 0.0, high = 1.0;
        for (int i = 0; i < 8; ++i) {
            const double t = (low + high) / 2;
            (clear(corner + (centred - corner) * t) ? low : high) = t;
        }
        return corner + (centred - corner) * low;
    };
    double step = narrowStep;
    if (fullStep > narrowStep && placement(narrowStep)) {
        double low = narrowStep, high = fullStep;
        if (placement(high))
            low = high;
        for (int i = 0; i < 10 && high - low > 0.002; ++i) {
            const double s = (low + high) / 2;
            (placement(s) ? low : high) = s;
        }
        step = low;
    }
    // The ticks, and with them the text's width, change with the size: the
    // last rounds only shrink, so that the fit ends with everything inside
    // rather than swinging to and fro across the edge.
    if (fitRounds <= FitRounds / 2 + CheckRounds)
        step = std::min(step, 1.0);

    const double newFit = std::min(1.0, fitFactor * step);
    step = newFit / fitFactor;
    if (step > narrowStep)
        placed = placement(step);
    const QPointF fittedCentre = centre + (box.center() - centre) * step + (whole.center() - box.center());
    const QPointF move = placed ? *placed : free.center() - fittedCentre;
    // Changing the view or its text repaints it: not from within a paint.
    // Paints until then measure nothing.
    fitPending = true;
    QTimer::singleShot(0, this, [this, newFit, move, step, generation = fitGeneration] {
        // A view changed since is fitted from its own paints.
        if (generation != fitGeneration) {
            fitPending = false;
            return;
        }
        // The ticks and gaps are set for the text as last drawn; the zoom
        // is set after them, so the next paint measures both.
        const SurfaceLayout now(*this);
        const bool respaced = fitRounds > CheckRounds && now.isValid() && spaceText(now);
        const bool still =
            std::abs(step - 1.0) < 0.005 && std::abs(move.x()) < 1.0 && std::abs(move.y()) < 1.0;
        if (still && !respaced) {
            fitRounds = 0;
            fitPending = false;
            return;
        }
        --fitRounds;
        {
            // Fitting is no change of the stored view; the paints the
            // library makes on the way measure nothing.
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

void SurfaceView::settle()
{
    // Each round paints, measures and lets the fit's step run.
    for (int i = 0; i <= FitRounds + CheckRounds + 1 && (fitRounds > 0 || fitPending); ++i) {
        updateGL();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void SurfaceView::resizeGL(int width, int height)
{
    Qwt3D::SurfacePlot::resizeGL(width, height);
    // Drawing the picture off screen at the widget's size sets the same
    // size again: the fit holds.
    if (!rendering)
        refit();
}

void SurfaceView::paintGL()
{
    Qwt3D::SurfacePlot::paintGL();
    std::copy(std::begin(numberGaps), std::end(numberGaps), std::begin(paintedNumberGaps));
    std::copy(std::begin(labelGaps), std::end(labelGaps), std::begin(paintedLabelGaps));
    const SurfaceLayout layout(*this);
    drawTitles(layout);
    if (layout.isValid()) {
        lastBox = layout.box;
        lastFree = freeArea();
        lastZoom = zoom();
    }
    if (fitPending || fitRounds <= 0 || width() <= 0 || height() <= 0)
        return;
    fitStep(layout);
}

void SurfaceView::drawTitles(const SurfaceLayout& layout)
{
    if (layout.viewport.isEmpty())
        return;
    const std::pair<SurfaceLayout::Direction, Qwt3D::Label*> titles[] = {
        {SurfaceLayout::Value, &valueTitleLabel}, {SurfaceLayout::Depth, &depthTitleLabel}};
    for (const auto& [direction, label] : titles) {
        QRectF place =
            direction == SurfaceLayout::Value ? layout.valueTitlePlace() : layout.depthTitlePlace();
        if (place.isEmpty())
            continue;
        // A label whose corner lies a pixel outside the picture is not drawn
        // at all: a title the view is moved past an edge (by the user, or by
        // a fit that ended on a step it never measured) stands at that edge.
        const QSizeF room = layout.viewport - place.size() - QSizeF(1.0, 1.0);
        place.moveTopLeft(QPointF(std::clamp(place.left(), 1.0, std::max(1.0, room.width())),
                                  std::clamp(place.top(), 0.0, std::max(0.0, room.height()))));
        const SurfaceLayout::Axis& axis = layout.axes[direction];
        const QFont& font = axis.titleFont;
        label->setFont(font.family(), font.pointSize(), font.weight(), font.italic());
        label->setString(axis.titleText);
        // In front of the surface, at the place measured in the picture's pixels.
        const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
        glDisable(GL_DEPTH_TEST);
        label->setRelPosition(Qwt3D::Tuple(place.left() / layout.viewport.width(),
                                           1.0 - place.bottom() / layout.viewport.height()),
                              Qwt3D::BottomLeft);
        label->draw();
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
    }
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
    pendingClock = container->clock();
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
    // The page may have changed size while another was shown (the 2D
    // graph of the module, another module).
    refit();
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
    origin = pendingOrigin;
    clock = pendingClock;
    setAxes();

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
    refit();
    setUpdatesEnabled(true);
    update();
}

void SurfaceView::applyScale(const double baseScale[3])
{
    if (!settings)
        return;
    setScale(baseScale[0] * (settings->*(fields().xScale)), baseScale[1] * (settings->*(fields().yScale)),
             baseScale[2] * (settings->*(fields().zScale)));
    refit();
    updateGL();
}

void SurfaceView::showDefaultView()
{
    refit();
    fitFactor = 1.0;
    setRotation(45, 0, 15);
    setZoom(0.2);
    updateGL();
}

void SurfaceView::showTopView()
{
    refit();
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
    // The picture is the view as fitted on screen (a surface just rebuilt
    // is fitted first), drawn at the widget's size on a page of the size
    // asked for: the fit holds for the size it measured.
    settle();
    const bool pending = fitPending;
    fitPending = true;
    rendering = true;
    const QImage drawn = renderPixmap(this->width(), this->height()).toImage();
    // The widget's context is set up again at its own size: the display
    // lists are built anew, and the fit holds.
    updateData();
    updateGL();
    rendering = false;
    fitPending = pending;
    const QImage view = drawn.isNull() ? grabFrameBuffer() : drawn;
    QImage image(width, height, QImage::Format_RGB32);
    const Qwt3D::RGBA background = backgroundRGBAColor();
    image.fill(QColor::fromRgbF(background.r, background.g, background.b));
    {
        QPainter painter(&image);
        painter.drawImage((width - view.width()) / 2, (height - view.height()) / 2, view);
    }
    return image;
}
