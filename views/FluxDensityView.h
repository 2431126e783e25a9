#pragma once

#include "TimeLineClock.h"

#include "ModuleView.h"

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QVector>

class PlotCurve;
class PlotMoveableMarker;
class PlotWidget;
class QSplitter;

// The Flux density (HFD, TDP) or Sap velocity (HRM) page: the time series of
// every position with a hidden mean, and under it the radial profile, each
// position's value against its depth at the moment a red time marker picks.
// The marker is dragged, or moved by the animation timer across the shown
// range, paging through a zoomed graph until its end.
class FluxDensityView : public ModuleView
{
    Q_OBJECT

public:
    explicit FluxDensityView(QWidget* parent = nullptr);
    ~FluxDensityView() override;

    void requireRedraw() override;
    void clear() override;

    // Index of the sample of time line t nearest to x, searched from index k
    // (forward when x lies after t[k], else backward); a tie goes to the
    // later sample, x before the data gives 0, x after it keeps k.
    static int nearestSample(const QVector<double>& t, double x, int k);
    // Seconds the marker takes to cross the shown range at an animation speed of 1 to 10.
    static double crossingSeconds(int speed);

    PlotWidget* fluxDensityPlotWidget = nullptr;
    PlotWidget* radialProfilePlotWidget = nullptr;
    // Holds the time graph above the profile.
    QSplitter* splitter = nullptr;
    PlotMoveableMarker* fluxDensityTimeSelectMarker = nullptr;
    PlotCurve* radialProfileCurve = nullptr;
    QVector<double> radialProfileSeconds;
    QDateTime radialProfileFirstDateTime;
    TimeLineClock radialProfileClock; // of the rows
    int radialProfileIndex = 0;
    QTimer radialProfileTimer;
    // The curves of the last drawing in the order of the stored visibility
    // list: positions by index, then "Mean".
    QList<PlotCurve*> curves;

signals:
    void propertiesChanged();

public slots:
    void fluxDensityTimeSelectMarkerMoved();
    void fluxDensityPlayTriggered(bool flag);
    void fluxDensityPlayUpdate();

private slots:
    void fluxDensityPlotPropertiesTriggered();
    void fluxDensityUpdateAxes();
    void fluxDensityPlotCurveTriggered();

protected:
    void draw() override;

private:
    bool showsFluxDensity() const;
    QVector<QVector<double>> shownSeries() const;
    double multiplier() const;
    void buildRadialProfile();

    bool drawing = false;
};
