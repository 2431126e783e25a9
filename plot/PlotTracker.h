#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <qwt_plot_picker.h>

// The always-on read-out of the mouse position on a plot's canvas; x as a
// date or a date-time on calendar axes, and the right axis' value beside
// the left one when the plot has a right axis.
class PlotTracker : public QwtPlotPicker
{
    Q_OBJECT
public:
    explicit PlotTracker(QWidget* canvas);

    QwtText trackerTextF(const QPointF& pos) const override;

    bool dateMode = false;
    QDate dateOrigin;
    bool dateTimeMode = false;
    QDateTime dateTimeOrigin;
    TimeLineClock dateTimeClock; // of the time line drawn
    double offset = 0.0;
};
