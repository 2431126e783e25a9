#pragma once

#include <QCursor>
#include <QObject>
#include <qwt_plot_marker.h>

class Plot;

// A line marker that the user drags along x, along y or both: the value
// inspector of every plot, the K-value markers and the time marker of the
// radial profile. It watches the canvas of the plot it is attached to.
class PlotMoveableMarker : public QObject, public QwtPlotMarker
{
    Q_OBJECT
public:
    enum MovementDirection { Horizontal = 0, Vertical = 1, Both = 2 };

    explicit PlotMoveableMarker(MovementDirection direction, QObject* parent = nullptr);
    ~PlotMoveableMarker() override;

    int rtti() const override { return 1002; }
    bool eventFilter(QObject* object, QEvent* event) override;

    void attach(Plot* plot);
    void detach();

    bool isPressed() const { return pressed; }
    bool isHovered() const { return hovered; }

signals:
    void moved();
    void released();

private:
    void hoverTest(const QPoint& pos);

    MovementDirection movementDirection;
    Plot* attachedPlot = nullptr;
    bool pressed = false;
    bool hovered = false;
    QCursor savedCursor;
};
