#pragma once

#include "PlotTimeScaleDraw.h"
#include "TimeLineClock.h"

#include <QDate>

// Tick labels of an axis whose values are seconds, written as whole days:
// the axis value `offset` is the start of the day `origin`. A date that
// `clock`, the clock of the rows drawn, never shows is no day: its place on
// the axis has no label.
class PlotDateScale : public PlotTimeScaleDraw
{
public:
    PlotDateScale(const QDate& origin, double offset, bool showDOY,
                  const TimeLineClock& clock = TimeLineClock());
    ~PlotDateScale() override;

    QwtText label(double value) const override;

    // The day an axis value falls on (the tracker shares this rule).
    static QDate dayAt(const QDate& origin, double offset, double value);
    // The axis value where `day` starts: whole days of 86,400 s from
    // `origin`, whatever the length of the clock's days between them.
    static double dayStart(const QDate& origin, double offset, const QDate& day);

private:
    QDate origin;
    double offset;
    bool showDOY;
    TimeLineClock clock;
};
