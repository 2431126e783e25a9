#pragma once

#include <QPolygonF>

class QPainter;
class QPen;

// Draws a wide, antialiased, solid polyline in one go: the area it covers
// (a rectangle around each segment, bevel joins and square caps, the shape
// the pen would stroke) is accumulated as coverage over the pixels and put
// down as one image. A dense curve, four points to a pixel column running up
// and down, costs about its pixels here, where the raster engine's stroker
// works segment by segment at many times that. Whole-pixel points and pens
// of an even number of pixels (whose upright runs fill whole pixels) on a
// plain raster painter only; anything else is for the painter itself.
class PlotLineRaster
{
public:
    // Whether draw() can put this pen's line on this painter.
    static bool canDraw(const QPainter* painter, const QPen& pen);

    // False, with nothing drawn, when the line's extent is too large for an
    // image of its own (a poster-sized canvas).
    static bool draw(QPainter* painter, const QPolygonF& points, const QPen& pen);
};
