#pragma once

#include <QScrollBar>

// A scroll bar inside the plot canvas that stands for a range of doubles
// (the zoom base) and shows a window of it (the zoomed rectangle), mapped
// onto a fixed number of integer ticks.
class PlotScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit PlotScrollBar(QWidget* parent = nullptr);
    PlotScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    PlotScrollBar(double minBase, double maxBase, Qt::Orientation orientation, QWidget* parent = nullptr);

    void setInverted(bool inverted);
    bool isInverted() const { return inverted; }

    double minBaseValue() const { return minBase; }
    double maxBaseValue() const { return maxBase; }
    double minSliderValue() const;
    double maxSliderValue() const;

    // Thickness of the bar in pixels, as the style draws it.
    int extent() const;

public slots:
    virtual void setBase(double min, double max);
    virtual void moveSlider(double min, double max);

signals:
    void sliderMoved(Qt::Orientation orientation, double min, double max);
    void valueChanged(Qt::Orientation orientation, double min, double max);

protected:
    void enterEvent(QEvent* event) override;

private slots:
    void catchValueChanged(int value);
    void catchSliderMoved(int value);

private:
    void init();
    int mapToTick(double value) const;
    double mapFromTick(int tick) const;
    void sliderRange(int value, double& min, double& max) const;

    bool inverted = false;
    double minBase = 0.0;
    double maxBase = 1.0;
    int baseTicks = 1000000;
};
