#include "PlotCurve.h"

#include "Plot.h"

#include <qwt_legend.h>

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
