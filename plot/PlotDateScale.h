#pragma once

#include "PlotTimeScaleDraw.h"

#include <QDate>

// Tick labels of an axis whose values are seconds, written as whole days:
// the axis value `offset` is the start of the day `origin`.
class PlotDateScale : public PlotTimeScaleDraw
{
public:
    PlotDateScale(const QDate& origin, double offset, bool showDOY);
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
};
