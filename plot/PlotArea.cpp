/*
 * Paints a half-transparent red region above plot items of lower z. The setters store ordered
 * bounds in plot coordinates and select the mode; draw() maps the bounds of that mode to canvas
 * pixels at every paint, so the region follows the axes.
 */
#include "PlotArea.h"

#include <QPainter>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

PlotArea::PlotArea() : brush(QColor(255, 0, 0, 128)), rect(0, 0, 0, 0)
{
    setZ(1000);
}

PlotArea::~PlotArea() = default;

void PlotArea::setRect(double x1, double y1, double x2, double y2)
{
    mode = Rectangle;
    // The top is the larger y, so draw() subtracts the height to reach the other edge: setRect(4,
    // 1, 2, 5) stores left 2, top 5, width 2, height 4, and 5 - 4 gives back y 1.
    rect = QRectF(qMin(x1, x2), qMax(y1, y2), qAbs(x2 - x1), qAbs(y2 - y1));
}

void PlotArea::setXInterval(double a, double b)
{
    mode = XInterval;
    xMinimum = qMin(a, b);
    xMaximum = qMax(a, b);
}

void PlotArea::setYInterval(double a, double b)
{
    mode = YInterval;
    yMinimum = qMin(a, b);
    yMaximum = qMax(a, b);
}

namespace
{

// The pixel span between two mapped values, at least one pixel wide.
void span(int a, int b, int& start, int& extent)
{
    start = qMin(a, b);
    // An empty interval, or one narrower than a pixel, still shows as a thin line.
    extent = qMax(1, qAbs(b - a));
}

} // namespace

void PlotArea::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect) const
{
    painter->setBrush(brush);
    painter->setPen(Qt::NoPen);
    const int left = int(canvasRect.left());
    const int top = int(canvasRect.top());
    const int width = int(canvasRect.width());
    const int height = int(canvasRect.height());
    int x, w, y, h;
    switch (mode) {
    case Rectangle:
        span(int(xMap.transform(rect.left())), int(xMap.transform(rect.left() + rect.width())), x, w);
        span(int(yMap.transform(rect.top())), int(yMap.transform(rect.top() - rect.height())), y, h);
        break;
    case XInterval:
        span(int(xMap.transform(xMinimum)), int(xMap.transform(xMaximum)), x, w);
        y = top;
        h = height;
        break;
    // YInterval, and any other value the public int may hold, so that x, y, w and h are always
    // set.
    default:
        span(int(yMap.transform(yMinimum)), int(yMap.transform(yMaximum)), y, h);
        x = left;
        w = width;
        break;
    }
    QwtPainter::drawRect(painter, QRectF(x, y, w, h));
}
