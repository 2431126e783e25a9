#pragma once

#include <QBrush>
#include <qwt_plot_item.h>

// A semi-transparent red region of a plot: a rectangle, an x interval over
// the full height or a y interval over the full width. Marks a selection or
// the span of a data filter.
class PlotArea : public QwtPlotItem
{
public:
    enum AreaMode { Rectangle = 0, XInterval = 1, YInterval = 2 };

    PlotArea();
    ~PlotArea() override;

    int rtti() const override { return 1001; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    void setRect(double x1, double y1, double x2, double y2);
    void setXInterval(double a, double b);
    void setYInterval(double a, double b);

    int mode = Rectangle;
    QBrush brush;
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    QRectF rect;
};
