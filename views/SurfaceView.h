#pragma once

#include "TimeLineClock.h"

#include "Plot3DTickRoom.h"
#include "SurfaceMath.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <qwt3d_surfaceplot.h>

class DataContainer;
class PlotProperties;
class QwtPlot;
class Settings;
class SurfaceLayout;

// The 3D page of the flux density (or sap velocity) module and of the flow
// rate module: the module's values as a shaded surface over time and depth,
// coloured from green (reverse flow) to white, with iso-lines on the floor,
// a colour legend and dates on the time axis. The user turns it with the
// mouse; its orientation, zoom and axis scale factors live in the sensor's
// settings, so a rebuild brings back the stored view without asking for a
// save. The arithmetic is SurfaceMath's.
class SurfaceView : public Qwt3D::SurfacePlot
{
    Q_OBJECT

public:
    enum Quantity { FluxDensity, FlowRate };

    explicit SurfaceView(Quantity quantity, QWidget* parent = nullptr);
    ~SurfaceView() override;

    // Borrows the pair; the view never deletes it.
    void setSettingsAndData(Settings* settings, DataContainer* container);

    // Rebuilds the surface from the current pair with at most about two
    // time columns per pixel of `widthPixels`, numbers in the fonts of the
    // module's 2D graph, and writes the default axis scale factors it found
    // into `baseScale`.
    void rebuild(int widthPixels, const QwtPlot* graph, double baseScale[3]);
    // An empty surface and coordinate system.
    void clearSurface();

    // The orientations the Context window offers; both are stored (through
    // rotationChanged and zoomChanged).
    void showDefaultView();
    void showTopView();
    // Base factors times the stored multipliers.
    void applyScale(const double baseScale[3]);
    // A changed view, by mouse or button, into the settings.
    void storeRotation(double xAngle, double yAngle, double zAngle);
    void storeZoom(double zoom);

    // The view drawn off screen into an image of the given size; the
    // surface then reloads and redraws on screen. A null image when it
    // cannot be drawn (no GL).
    QImage renderImage(int width, int height);

    // Whether the widget has a GL context to draw in.
    bool canDraw() const;

    // The value axis' title, "Flux (unit)", "Velocity (unit)" or "Rate (unit)".
    QString valueAxisTitle() const { return valueTitle; }

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintGL() override;
    void resizeGL(int width, int height) override;

private:
    // Hands the last rebuilt grid to the library and restores the stored view.
    void load();
    struct Fields;
    const Fields& fields() const;
    PlotProperties& properties() const;
    void applyFonts(const QwtPlot* graph);
    void setAxes();
    void colourSurface(double zMin, double zMax);
    void loadEmpty();

    // The ticks of each direction spaced for the room last measured.
    void applyScales();
    // The gaps of numbers and titles back to their defaults, or onto the axes.
    void resetGaps();
    void applyGaps();
    // A changed view: fitted again over the next paints, its text spaced anew.
    void refit();
    // Respaces the ticks and moves numbers and titles by what the last paint
    // drew; whether anything changed.
    bool spaceText(const SurfaceLayout& layout);
    // Where the drawing may go: the widget less margins, the title's band
    // and the colour legend's column.
    QRectF freeArea() const;
    // One step of fitting what was drawn into the free area: shrinks the
    // view (never beyond the stored zoom) and centres it, and respaces the
    // text for the next paint.
    void fitStep(const SurfaceLayout& layout);
    // Runs the fit's remaining rounds at once.
    void settle();
    // The titles the view draws (the value axis', and the depth axis' where
    // it runs up the screen), where the layout puts them.
    void drawTitles(const SurfaceLayout& layout);
    static QString depthTitle() { return tr("Depth (cm)"); }

    Quantity quantity;
    SurfaceMath::Grid pendingGrid;
    QDateTime pendingOrigin;
    TimeLineClock pendingClock;
    QDateTime origin;
    TimeLineClock clock; // of the rows, whose days and hours the ticks show
    double pendingScale[3] = {1.0, 1.0, 1.0};
    bool loadPending = false;
    QString valueTitle;
    Qwt3D::Label valueTitleLabel;
    Qwt3D::Label depthTitleLabel;
    // The share of the stored zoom drawn: below 1 where the stored zoom
    // would draw past the free area. The stored zoom stays the user's.
    double fitFactor = 1.0;
    // Paints left in which the view may still be fitted, and whether a fit
    // step waits to change the view (paints until then measure nothing).
    int fitRounds = 0;
    bool fitPending = false;
    // What the fit measures the text by.
    QFont plotTitleFont;
    // Per direction (time, depth, value): the room its numbers had when last
    // drawn, and the gaps from its axis to its numbers and to its title.
    Plot3DTickRoom rooms[3];
    int numberGaps[3] = {0, 0, 0};
    int labelGaps[3] = {0, 0, 0};
    // The gaps the last paint drew with.
    int paintedNumberGaps[3] = {0, 0, 0};
    int paintedLabelGaps[3] = {0, 0, 0};
    // Counts the changes of view: a fit step measured before one is dropped.
    int fitGeneration = 0;
    // Drawing the picture off screen.
    bool rendering = false;
    // The box, the free area and the zoom of the last paint.
    QRectF lastBox;
    QRectF lastFree;
    double lastZoom = 0.0;
    double legendLow = 0.0;
    double legendHigh = 0.0;
    Settings* settings = nullptr;
    DataContainer* container = nullptr;
};
