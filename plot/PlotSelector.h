#pragma once

#include <QPoint>
#include <qwt_plot_picker.h>

class PlotArea;

// Drag selection of an x interval on a plot's canvas, drawn as a red area
// while the mouse is dragged. The end of a selection is announced by the
// library's selected(const QPolygon&); the interval is then in `area`.
class PlotSelector : public QwtPlotPicker
{
    Q_OBJECT
public:
    explicit PlotSelector(QWidget* canvas);

    bool eventFilter(QObject* object, QEvent* event) override;
    void removeSelection();

    PlotArea* area = nullptr;
    bool pressed = false;
    QPoint startPoint;
    QPoint endPoint;

private:
    double xValue(const QPoint& point) const;
};
