#pragma once

#include "ModuleView.h"

class KValue;
class PlotCurve;
class PlotMoveableMarker;
class PlotWidget;
class QwtPlotMarker;

// The K-values analysis page of an HFD sensor: for the shown position, a and
// s - a against s / a as two clouds of points over the current period (or
// the moving window that ends on the K-value day), with the fitted lines and
// the K-value drawn on the line s / a = 0. A K-value from regression has two
// vertical markers that bound the fitted window; a manual one two horizontal
// markers mirrored around zero at -K and +K. A drag writes the K-value at
// once and reports it; releasing a marker asks for the recalculation of
// everything that depends on the K-values.
class KValuesView : public ModuleView
{
    Q_OBJECT

public:
    explicit KValuesView(QWidget* parent = nullptr);
    ~KValuesView() override;

    void requireRedraw() override;
    void clear() override;

    PlotWidget* kValuesPlotWidget = nullptr;
    // The markers exist only for the K-value type that uses them.
    PlotMoveableMarker* kValuesRegressionLeftMarker = nullptr;
    PlotMoveableMarker* kValuesRegressionRightMarker = nullptr;
    PlotMoveableMarker* kValuesManualLowerMarker = nullptr;
    PlotMoveableMarker* kValuesManualUpperMarker = nullptr;
    QwtPlotMarker* kValuesLowerKMarker = nullptr;
    QwtPlotMarker* kValuesUpperKMarker = nullptr;
    PlotCurve* kValuesRegressionACurve = nullptr;
    PlotCurve* kValuesRegressionSMinusACurve = nullptr;

public slots:
    // Applies the regression markers: clamped into the bottom axis, stored
    // in order as the window, refitted and drawn.
    void updateKValuesRegression();
    // Applies a dragged manual marker: the other marker and the K dots
    // mirror it, and its distance from zero is the manual K-value.
    void updateKValuesManual(PlotMoveableMarker* marker);
    void updateKValuesRegressionReleased();
    void updateKValuesManualReleased();

signals:
    void kValuesKValueRegressionChanged();
    void kValuesKValueManualChanged();
    void kValuesKValueManualReleased();
    void recalculateFromKValues();
    // A marker was let go: the views that show K-values are stale.
    void markerReleased();

private slots:
    void kValuesRegressionLeftMarkerMoved();
    void kValuesRegressionRightMarkerMoved();
    void kValuesRegressionLeftMarkerReleased();
    void kValuesRegressionRightMarkerReleased();
    void kValuesManualLowerMarkerMoved();
    void kValuesManualUpperMarkerMoved();
    void kValuesManualLowerMarkerReleased();
    void kValuesManualUpperMarkerReleased();

protected:
    void draw() override;

private:
    // The regression step; a drawing reports only a window or fit it really changed.
    void applyRegression(bool report);
    PlotMoveableMarker* makeMarker(bool vertical, double value);
};
