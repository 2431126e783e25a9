#pragma once

#include <QDateTime>
#include <qwt_scale_draw.h>

// Tick labels of an axis whose values are seconds, written as a date over a
// time: the axis value `offset` stands for `origin`.
class PlotDateTimeScale : public QwtScaleDraw
{
public:
    PlotDateTimeScale(const QDateTime& origin, double offset, bool showDOY);
    ~PlotDateTimeScale() override;

    QwtText label(double value) const override;

    // The date-time an axis value stands for, to the whole second (the
    // tracker shares this rule).
    static QDateTime dateTimeAt(const QDateTime& origin, double offset, double value);
    // The date-time a mark made with the mouse at an axis value stores: the
    // second of the local clock the marked instant falls in, as a saved
    // project reads it back (Xml::storedDateTime). A filter made from a mark
    // acts on the time its dialog shows and the project keeps. Null for a
    // null origin.
    static QDateTime markedAt(const QDateTime& origin, double offset, double value);

private:
    QDateTime origin;
    double offset;
    bool showDOY;
};
