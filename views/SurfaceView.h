#pragma once

#include "SurfaceMath.h"

#include <QDateTime>
#include <QImage>
#include <qwt3d_surfaceplot.h>

class DataContainer;
class PlotProperties;
class QwtPlot;
class Settings;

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

    // Pixels by which the value axis' title and numbers, drawn beside the
    // axis the library picked, reach past the widget's left (positive) or
    // right (negative) edge at the last paint; 0 when they fit.
    int valueTitleOverhang() const;
    // The value axis' title, "Flux (unit)", "Velocity (unit)" or "Rate (unit)".
    QString valueAxisTitle() const { return valueTitle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintGL() override;
    void resizeGL(int width, int height) override;

private:
    // Hands the last rebuilt grid to the library and restores the stored view.
    void load();
    struct Fields;
    const Fields& fields() const;
    PlotProperties& properties() const;
    void applyFonts(const QwtPlot* graph);
    void setAxes(const QDateTime& origin);
    void colourSurface(double zMin, double zMax);
    void loadEmpty();

    Quantity quantity;
    SurfaceMath::Grid pendingGrid;
    QDateTime pendingOrigin;
    double pendingScale[3] = {1.0, 1.0, 1.0};
    bool loadPending = false;
    QString valueTitle;
    // Paints left in which the view may still be moved sideways to bring the
    // value axis' title into the widget.
    int fitRounds = 0;
    Settings* settings = nullptr;
    DataContainer* container = nullptr;
};
