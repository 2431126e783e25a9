#pragma once

#include <QMetaType>
#include <qwt_plot_curve.h>

class Plot;

// The curve item of every view. Attached to a Plot it shows itself, checks
// its legend box and sends its legend entry's context menu to the plot. Its
// series is always a PlotData.
class PlotCurve : public QwtPlotCurve
{
public:
    explicit PlotCurve(const QString& title = QString());
    explicit PlotCurve(const QwtText& title);
    ~PlotCurve() override;

    virtual void attach(Plot* plot);

protected:
    // A point without a value (NaN) is a break: the runs of points between
    // such points are drawn each on its own, and nothing over the break.
    void drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect, int from, int to) const override;

    // Wide antialiased lines on screen are drawn as one image of their
    // coverage rather than stroked segment by segment; everything else as
    // the library draws it.
    void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;
};

Q_DECLARE_METATYPE(PlotCurve*)
