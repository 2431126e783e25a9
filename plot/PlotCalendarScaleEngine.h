#pragma once

#include <qwt_scale_engine.h>

// What the day and the date-time scale engines share: Qwt's linear engine
// with the step rounding left to the subclass (whole days, or a base-60
// ladder of seconds, minutes and hours) and bounds always aligned to whole
// steps counted from axis value 0.
class PlotCalendarScaleEngine : public QwtScaleEngine
{
public:
    PlotCalendarScaleEngine();
    ~PlotCalendarScaleEngine() override;

    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

    // The step for an interval of that size divided into at most numSteps.
    virtual double divideInterval(double intervalSize, int numSteps) const = 0;

protected:
    QwtInterval align(const QwtInterval& interval, double stepSize) const;
    void buildTicks(const QwtInterval& interval, double stepSize, int maxMinorSteps,
                    QList<double> ticks[QwtScaleDiv::NTickTypes]) const;
    QList<double> buildMajorTicks(const QwtInterval& interval, double stepSize) const;
    void buildMinorTicks(const QList<double>& majorTicks, int maxMinorSteps, double stepSize,
                         QList<double>& minorTicks, QList<double>& mediumTicks) const;
};
