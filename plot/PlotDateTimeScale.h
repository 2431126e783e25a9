#pragma once

#include "PlotTimeScaleDraw.h"

#include "TimeLineClock.h"

#include <QDateTime>
#include <QPair>

// Tick labels of an axis whose values are seconds, written as a date over a
// time: the axis value `offset` stands for `origin`, on the clock of the time
// line drawn.
class PlotDateTimeScale : public PlotTimeScaleDraw
{
public:
    PlotDateTimeScale(const QDateTime& origin, const TimeLineClock& clock, double offset, bool showDOY);
    ~PlotDateTimeScale() override;

    QwtText label(double value) const override;

    // The date-time an axis value stands for, to the whole second (the
    // tracker shares this rule).
    static QDateTime dateTimeAt(const QDateTime& origin, const TimeLineClock& clock, double offset,
                                double value);
    // The span a mark made with the mouse between two axis values stores,
    // as a saved project reads it back (Xml::storedDateTime): each end at the
    // instant of the second it falls in, on the local clock, in the times an
    // autumn clock shows twice too, so the span never ends before it begins
    // and covers the rows marked, no others. A filter made from a mark acts
    // on the span its dialog shows and the project keeps. Null times for a
    // null origin.
    static QPair<QDateTime, QDateTime> markedSpan(const QDateTime& origin, double offset, double lower,
                                                  double upper);

private:
    QDateTime origin;
    TimeLineClock clock;
    double offset;
    bool showDOY;
};
