/*
 * Shows a window of doubles on a scroll bar that counts in whole ticks from 0 to baseTicks. The
 * slider value is the tick of the window's centre and the page step is the window's width.
 * moveSlider() writes both with signals blocked, and sliderRange() turns them back into a minimum
 * and maximum. User movement arrives through the integer signals and is sent on as the signals
 * that carry doubles.
 */
#include "PlotScrollBar.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

PlotScrollBar::PlotScrollBar(QWidget* parent) : QScrollBar(parent)
{
    init();
}

PlotScrollBar::PlotScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    init();
}

PlotScrollBar::PlotScrollBar(double minBase, double maxBase, Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // Has to come first, as it sets the tick count and direction that setBase() and moveSlider()
    // calculate with.
    init();
    setBase(minBase, maxBase);
    moveSlider(minBase, maxBase);
}

void PlotScrollBar::init()
{
    inverted = orientation() == Qt::Vertical;
    baseTicks = 1000000;
    minBase = 0.0;
    maxBase = 1.0;
    moveSlider(minBase, maxBase);
    connect(this, &QAbstractSlider::sliderMoved, this, &PlotScrollBar::catchSliderMoved);
    connect(this, &QAbstractSlider::valueChanged, this, &PlotScrollBar::catchValueChanged);
}

void PlotScrollBar::setInverted(bool inverted)
{
    if (this->inverted == inverted)
        return;
    this->inverted = inverted;
    moveSlider(minSliderValue(), maxSliderValue());
}

void PlotScrollBar::setBase(double min, double max)
{
    if (min == minBase && max == maxBase)
        return;
    minBase = min;
    maxBase = max;
    // The window is read back against the new base, so it keeps its share of the base, not its
    // values. Call moveSlider() afterwards to set an exact window.
    moveSlider(minSliderValue(), maxSliderValue());
}

void PlotScrollBar::moveSlider(double min, double max)
{
    const double range = maxBase - minBase;
    // An empty base has no window to show: the slider fills the bar. A
    // window wider than the base keeps its width (the range then collapses
    // to one position); only a width far beyond int is held back.
    const double visible = range != 0 ? std::round(baseTicks * (max - min) / range) : baseTicks;
    const int ticks = std::isnan(visible) ? baseTicks : int(std::max(0.0, std::min(1e9, visible)));

    // Without this, placing the slider from code would emit valueChanged as if the user had
    // scrolled.
    QSignalBlocker blocker(this);
    // Half a window stays free at each end because the value is a centre: 250000 ticks give the
    // range 125000 to 875000.
    setRange(ticks / 2, baseTicks - ticks / 2);
    setSingleStep(std::max(1, ticks / 100));
    setPageStep(ticks);
    int tick = mapToTick(min + (max - min) / 2);
    // Vertical bars count downwards, so the tick is mirrored to put low values at the bottom:
    // 200000 becomes 800000.
    if (inverted)
        tick = baseTicks - tick;
    setSliderPosition(tick);
}

int PlotScrollBar::mapToTick(double value) const
{
    const double range = maxBase - minBase;
    if (range == 0)
        return 0;
    const double tick = baseTicks * (value - minBase) / range;
    // Far outside the base (a window zoomed out beyond it) stays in int range.
    return int(std::max(-1e9, std::min(1e9, tick)));
}

double PlotScrollBar::mapFromTick(int tick) const
{
    return minBase + (maxBase - minBase) * tick / baseTicks;
}

// Reverses moveSlider(), so the mirroring is undone before the half width is applied. With base 0
// to 10, page step 200000 and value 300000, not inverted, the window is 2 to 4. Results are exact
// only to a tick.
void PlotScrollBar::sliderRange(int value, double& min, double& max) const
{
    if (inverted)
        value = baseTicks - value;
    const int half = pageStep() / 2;
    min = mapFromTick(value - half);
    max = mapFromTick(value + half);
}

double PlotScrollBar::minSliderValue() const
{
    double min, max;
    sliderRange(value(), min, max);
    return min;
}

double PlotScrollBar::maxSliderValue() const
{
    double min, max;
    sliderRange(value(), min, max);
    return max;
}

int PlotScrollBar::extent() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = orientation();
    option.minimum = minimum();
    option.maximum = maximum();
    option.sliderPosition = sliderPosition();
    option.sliderValue = value();
    option.singleStep = singleStep();
    option.pageStep = pageStep();
    option.upsideDown = invertedAppearance();
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
}

void PlotScrollBar::enterEvent(QEvent* event)
{
    // The canvas around the bar carries the zoom or select cursor.
    setCursor(Qt::ArrowCursor);
    QScrollBar::enterEvent(event);
}

void PlotScrollBar::catchValueChanged(int value)
{
    double min, max;
    sliderRange(value, min, max);
    emit valueChanged(orientation(), min, max);
}

void PlotScrollBar::catchSliderMoved(int value)
{
    double min, max;
    sliderRange(value, min, max);
    emit sliderMoved(orientation(), min, max);
}
