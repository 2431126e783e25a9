#pragma once

#include "Plot3DTickRoom.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace Qwt3D
{
class SurfacePlot;
}

// What the 3D library drew around a surface in its last paint, in widget
// pixels (y down): the coordinate box and, for each direction, the axis it
// numbered with the rectangles of its numbers and of its title. The library
// keeps where it put its text to itself; the surface view reads it here to
// fit the surface beside the legend and to space the ticks.
class SurfaceLayout
{
public:
    enum Direction { Time, Depth, Value };

    struct Axis {
        bool numbered = false;
        // The axis' ends on screen and the values they stand for.
        QPointF begin, end;
        double start = 0.0, stop = 0.0;
        QFont font;
        QVector<QRectF> numbers;
        // Empty where the axis has no title or its title is the view's to
        // draw (the value axis', and the depth axis' where it runs up the
        // screen).
        QRectF title;
        QString titleText;
        QFont titleFont;
        // Runs across the screen rather than up it: its numbers stand below
        // or above it, not beside it.
        bool across = true;
        QRectF numberBox() const;
    };

    explicit SurfaceLayout(Qwt3D::SurfacePlot& plot);

    bool isValid() const { return box.isValid() && !box.isEmpty(); }
    // The box with every number and title.
    QRectF whole() const;
    // Where the value axis' title goes: above its numbers where the axis
    // stands up the screen (a title beside it would take the width the
    // surface needs), centred on the numbers' inner edge and clear above
    // the box's edges, else beyond its numbers. Empty where the axis has no
    // numbers (seen end on).
    QRectF valueTitlePlace() const;
    // Where the depth axis' title goes where the axis runs up the screen:
    // centred under its numbers (beside them it would take the width the
    // surface needs), below any other numbers it would fall on. Empty
    // where the axis runs across (the library puts it under its numbers).
    QRectF depthTitlePlace() const;
    // How far apart the numbers of a direction may stand on screen.
    Plot3DTickRoom room(Direction direction) const;
    // Pixels by which the numbers of `moved`, brought `inwards` pixels
    // nearer their axis, would have to go further out to stand clear of
    // those of `other` (0 where they would be clear).
    double overlap(Direction moved, Direction other, double inwards) const;
    // Pixels from the numbers of a direction out to its title; negative
    // where the title lies over them, NaN where there is none.
    double titleDistance(Direction direction) const;

    // The smallest height (y) of the box's edges between two columns.
    double highestEdge(double left, double right) const;

    QRectF box;
    // The box's twelve edges on screen.
    QVector<QLineF> edges;
    Axis axes[3];
    // The size of the picture drawn (the widget's, or an image's).
    QSizeF viewport;
};
