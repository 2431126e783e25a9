#pragma once

#include <qwt_scale_draw.h>

class QFont;

// What the labels of every time axis share (days, or dates over times): they
// stand across the axis, and the axis holds no more major ticks than their
// labels have room for, so a narrow graph shows fewer dates rather than dates
// drawn over each other.
class PlotTimeScaleDraw : public QwtScaleDraw
{
public:
    PlotTimeScaleDraw();
    ~PlotTimeScaleDraw() override;

    // The most major steps a scale of that length in pixels can hold with
    // its labels, written in that font, a clear gap apart: the widest label
    // of the scale's present ticks and ends sets the room one label takes.
    // At least 1.
    int majorStepsFitting(const QFont& font, double length) const;
};
