#pragma once

#include "Plot.h"
#include "PlotCurve.h"
#include "PlotMoveableMarker.h"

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
    // Every marker, those the user drags (the flux-density page's time
    // marker) too.
    for (QwtPlotItem* item : plot->itemList())
        if (dynamic_cast<QwtPlotMarker*>(item))
            item->setVisible(false);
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

// What the value inspector shows for `curve` with its marker at x on the
// time axis: the second line of the curve's legend entry.
inline QString inspectedAt(Plot* plot, PlotCurve* curve, double x)
{
    if (plot->valueInspectorMarker->plot() != plot)
        plot->valueInspectorToggled(true);
    plot->valueInspectorMarker->setXValue(x);
    plot->replot();
    return curve->title().text().section('\n', 1);
}

// Empty when `curve` is drawn broken over the stretch from x `from` to x
// `to` on the time axis, as a gap in its record: nothing drawn inside it, a
// line on either side, and the value inspector showing nothing in it but a
// value beside it. Otherwise what is wrong.
inline QString brokenOver(Plot* plot, PlotCurve* curve, double from, double to)
{
    const QRectF extent = curve->boundingRect();
    const double margin = 0.1 * qMax(1.0, extent.height());
    const QImage canvas = render(plot, curve, extent.top() - margin, extent.bottom() + margin);
    const double span = to - from;
    QStringList faults;
    if (const int inside = drawnBetween(plot, canvas, from, to))
        faults << QString("%1 pixels drawn over the gap").arg(inside);
    if (drawnBetween(plot, canvas, from - span, from) == 0 || drawnBetween(plot, canvas, to, to + span) == 0)
        faults << "no line beside the gap";
    for (double share : {0.25, 0.5, 0.75}) {
        const QString shown = inspectedAt(plot, curve, from + share * span);
        if (!shown.isEmpty())
            faults << QString("the inspector shows %1 inside the gap").arg(shown);
    }
    // Off the whole minutes, where no sample lies.
    if (inspectedAt(plot, curve, from - 0.37 * span - 7).isEmpty())
        faults << "the inspector shows nothing beside the gap";
    // The sample before the gap and the one after it show the same
    // whichever way the marker came to them.
    for (double edge : {from, to}) {
        inspectedAt(plot, curve, from - 0.5 * span);
        const QString fromLeft = inspectedAt(plot, curve, edge);
        inspectedAt(plot, curve, to + 0.5 * span);
        const QString fromRight = inspectedAt(plot, curve, edge);
        if (fromLeft != fromRight)
            faults << QString("the inspector shows '%1' from the left and '%2' from the right at %3")
                          .arg(fromLeft, fromRight)
                          .arg(edge);
    }
    plot->valueInspectorToggled(false);
    return faults.join("; ");
}
} // namespace CurveOnCanvas
