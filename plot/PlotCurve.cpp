#include "PlotCurve.h"

#include "Plot.h"
#include "PlotLineRaster.h"

#include <QPainter>
#include <cmath>
#include <qwt_clipper.h>
#include <qwt_legend.h>
#include <qwt_painter.h>
#include <qwt_point_mapper.h>

PlotCurve::PlotCurve(const QString& title) : QwtPlotCurve(title)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
}

PlotCurve::PlotCurve(const QwtText& title) : QwtPlotCurve(title)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
}

PlotCurve::~PlotCurve() = default;

void PlotCurve::attach(Plot* plot)
{
    QwtPlotCurve::attach(plot);
    if (!plot)
        return;
    plot->showCurve(this, true);
    QwtLegend* legend = qobject_cast<QwtLegend*>(plot->legend());
    if (!legend)
        return;
    if (QWidget* widget = legend->legendWidget(plot->itemToInfo(this))) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget, &QWidget::customContextMenuRequested, plot,
                         qOverload<const QPoint&>(&Plot::curveContextMenuRequested), Qt::UniqueConnection);
    }
}

void PlotCurve::drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect, int from, int to) const
{
    const int size = int(dataSize());
    if (to < 0 || to >= size)
        to = size - 1;
    int run = -1; // the first point of the run being walked
    for (int i = qMax(0, from); i <= to + 1; ++i) {
        const bool known = i <= to && std::isfinite(sample(size_t(i)).y());
        if (known && run < 0) {
            run = i;
        } else if (!known && run >= 0) {
            QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, run, i - 1);
            run = -1;
        }
    }
}

void PlotCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                          const QRectF& canvasRect, int from, int to) const
{
    // The library's own way when the points are not whole pixels (printing,
    // scaled painters), when the curve is filled or fitted, or for pens the
    // raster engine draws fast itself (one pixel wide).
    const bool filled = brush().style() != Qt::NoBrush && brush().color().alpha() > 0;
    if (from >= to || filled || testCurveAttribute(Fitted) || !QwtPainter::roundingAlignment(painter) ||
        !PlotLineRaster::canDraw(painter, painter->pen())) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // The same points as the library's: rounded to pixels, repeated ones
    // left out, the line cut a pen's width outside the canvas.
    QwtPointMapper mapper;
    mapper.setFlag(QwtPointMapper::RoundPoints, true);
    mapper.setFlag(QwtPointMapper::WeedOutPoints, testPaintAttribute(FilterPoints));
    mapper.setBoundingRect(canvasRect);
    QPolygonF polyline = mapper.toPolygonF(xMap, yMap, data(), from, to);
    if (testPaintAttribute(ClipPolygons)) {
        const qreal reach = qMax(qreal(1), painter->pen().widthF());
        polyline =
            QwtClipper::clipPolygonF(canvasRect.adjusted(-reach, -reach, reach, reach), polyline, false);
    }
    if (!PlotLineRaster::draw(painter, polyline, painter->pen()))
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
}
