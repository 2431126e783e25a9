#pragma once

#include <qwt_plot_zoomer.h>
#include <qwt_scale_map.h>

class PlotScrollBar;
class PlotScrollData;

// The rubber-band zoomer of every 2D plot. Beside the library's zoom stack
// it shows scroll bars inside the canvas for the zoomed window, zooms with
// the mouse wheel about the centre of the window, gives each axis its
// autoscale setting back when the user returns to the zoom base, and lets a
// twin zoomer on the other pair of axes follow every scroll.
class PlotZoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    enum ScrollBarPosition { ScaleSide = 0, OppositeSide = 1 };

    explicit PlotZoomer(QWidget* canvas, bool doReplot = true);
    PlotZoomer(int xAxis, int yAxis, QWidget* canvas, bool doReplot = true);
    ~PlotZoomer() override;

    PlotScrollBar* horizontalScrollBar() const;
    PlotScrollBar* verticalScrollBar() const;

    void setHScrollBarMode(Qt::ScrollBarPolicy mode);
    void setVScrollBarMode(Qt::ScrollBarPolicy mode);
    Qt::ScrollBarPolicy hScrollBarMode() const;
    Qt::ScrollBarPolicy vScrollBarMode() const;

    void setHScrollBarPosition(ScrollBarPosition position);
    void setVScrollBarPosition(ScrollBarPosition position);
    ScrollBarPosition hScrollBarPosition() const;
    ScrollBarPosition vScrollBarPosition() const;

    QWidget* cornerWidget() const { return corner; }
    virtual void setCornerWidget(QWidget* widget);

    bool eventFilter(QObject* object, QEvent* event) override;

    virtual void updateScrollBars();

    static int oppositeAxis(int axis);

public slots:
    void zoom(const QRectF& rect) override;
    void zoom(int offset) override;
    void otherScrollBarMoved(Qt::Orientation o, double min, double max, double minBase, double maxBase);

signals:
    void scrollBarMovedSignal(Qt::Orientation o, double min, double max, double minBase, double maxBase);

protected:
    void rescale() override;
    void begin() override;
    bool end(bool ok = true) override;

    virtual PlotScrollBar* scrollBar(Qt::Orientation orientation);
    virtual void layoutScrollBars(const QRect& rect);

private slots:
    void scrollBarMoved(Qt::Orientation o, double min, double max);

private:
    void init();
    bool needScrollBar(Qt::Orientation orientation) const;
    int scrollBarAxis(Qt::Orientation orientation) const;
    void showScrollBar(Qt::Orientation orientation, bool show);
    void storeAxesStates();
    void restoreAxesStates();

    bool storedXAutoScale = true;
    double storedXMin = 0.0;
    double storedXMax = 0.0;
    bool storedYAutoScale = true;
    double storedYMin = 0.0;
    double storedYMax = 0.0;
    QWidget* corner = nullptr;
    PlotScrollData* hScrollData = nullptr;
    PlotScrollData* vScrollData = nullptr;
    bool inZoom = false;
    QwtScaleMap beginXMap;
    QwtScaleMap beginYMap;
};
