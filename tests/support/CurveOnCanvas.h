#pragma once

#include "Plot.h"
#include "PlotCurve.h"

#include <QImage>
#include <qwt_plot_grid.h>
#include <qwt_scale_map.h>

// One curve of a drawn graph alone on its canvas (no other curve, grid or
// marker such as the zero line), rendered, so that a test sees what that
// curve puts where. Header-only: used by the view and the window tests.
namespace CurveOnCanvas
{
// Shows `curve` alone, with the y range given, and renders the canvas.
inline QImage render(Plot* plot, PlotCurve* curve, double yMin, double yMax)
{
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        plot->showCurve(item, item == curve);
    plot->grid->setVisible(false);
    for (QwtPlotItem* marker : plot->itemList(QwtPlotItem::Rtti_PlotMarker))
        marker->setVisible(false);
    plot->setAxisScale(curve->yAxis(), yMin, yMax);
    plot->replot();
    return plot->canvas()->grab().toImage();
}

// The pixels not left white in the canvas columns from x `from` to x `to`
// on the plot's time axis, a few pixels inside either end and inside the
// canvas's frame.
inline int drawnBetween(Plot* plot, const QImage& canvas, double from, double to)
{
    const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
    const int first = qMax(0, int(map.transform(from)) + 4);
    const int last = qMin(canvas.width() - 1, int(map.transform(to)) - 4);
    int drawn = 0;
    for (int x = first; x <= last; ++x)
        for (int y = 4; y < canvas.height() - 4; ++y)
            drawn += canvas.pixelColor(x, y) != Qt::white ? 1 : 0;
    return drawn;
}
} // namespace CurveOnCanvas
