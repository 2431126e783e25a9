/*
 * Chooses axis bounds and step, and turns them into major, medium and minor ticks. autoScale()
 * takes a step from the subclass's divideInterval() and widens the bounds to whole steps;
 * divideScale() later builds the ticks for given bounds, which need not lie on whole steps. Both
 * work on a normalized interval and a positive step, and put an inverted direction back at the
 * end.
 */
#include "PlotCalendarScaleEngine.h"

#include <QtMath>
#include <cmath>
#include <qwt_interval.h>

namespace
{

// Rounds half away from zero.
int roundHalfAway(double v)
{
    // A quotient such as 5.9999999, a whole number of steps but for floating-point error, counts
    // as 6 where a plain cast would give 5.
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

bool nearZero(double value, double stepSize)
{
    // The tolerance scales with the step: for a step of 86400 anything within 0.0864 of zero
    // counts as zero.
    return std::fabs(value) <= std::fabs(1.0e-6 * stepSize);
}

} // namespace

PlotCalendarScaleEngine::PlotCalendarScaleEngine() : QwtScaleEngine(10) {}

PlotCalendarScaleEngine::~PlotCalendarScaleEngine() = default;

void PlotCalendarScaleEngine::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const
{
    QwtInterval interval = QwtInterval(x1, x2).normalized();
    interval.setMinValue(interval.minValue() - lowerMargin());
    interval.setMaxValue(interval.maxValue() + upperMargin());
    if (testAttribute(QwtScaleEngine::Symmetric))
        interval = interval.symmetrize(reference());
    if (testAttribute(QwtScaleEngine::IncludeReference))
        interval = interval.extend(reference());
    // A single value has no width to divide, so an interval is built around it first.
    if (interval.width() == 0.0)
        interval = buildInterval(interval.minValue());

    const int steps = qMax(maxNumSteps, 1);
    stepSize = divideInterval(interval.width(), steps);
    if (!testAttribute(QwtScaleEngine::Floating)) {
        // Aligning the bounds to whole steps can add a step at either end;
        // a longer step keeps the count within what the axis has room for.
        QwtInterval aligned = align(interval, stepSize);
        // For example, 1.5 to 6.5 in 5 steps of 1 aligns to 1 to 7, which is 6 steps. If
        // divideInterval() then answers 2 for a width of 6, the bounds become 0 to 8 in 4 steps.
        // The loop ends when the step no longer grows, or after 64 tries.
        for (int tries = 0; tries < 64 && stepSize > 0.0 && aligned.width() > steps * stepSize * (1.0 + 1e-9);
             ++tries) {
            const double longer = divideInterval(aligned.width(), steps);
            if (!(longer > stepSize))
                break;
            stepSize = longer;
            // Aligned from the original interval, not from the last aligned one, so that widening
            // does not add up over the tries.
            aligned = align(interval, stepSize);
        }
        interval = aligned;
    }

    x1 = interval.minValue();
    x2 = interval.maxValue();
    if (testAttribute(QwtScaleEngine::Inverted)) {
        qSwap(x1, x2);
        stepSize = -stepSize;
    }
}

QwtScaleDiv PlotCalendarScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                                 double stepSize) const
{
    const QwtInterval interval = QwtInterval(x1, x2).normalized();
    if (interval.width() <= 0)
        return QwtScaleDiv();

    // autoScale() hands out a negative step for an inverted axis; the direction is taken from x1
    // and x2 instead.
    stepSize = std::fabs(stepSize);
    if (stepSize == 0.0)
        stepSize = divideInterval(interval.width(), qMax(maxMajorSteps, 1));

    QwtScaleDiv scaleDiv;
    // Without a step the division stays empty and holds no ticks.
    if (stepSize != 0.0) {
        QList<double> ticks[QwtScaleDiv::NTickTypes];
        buildTicks(interval, stepSize, maxMinorSteps, ticks);
        scaleDiv = QwtScaleDiv(interval, ticks);
    }
    if (x1 > x2)
        scaleDiv.invert();
    return scaleDiv;
}

QwtInterval PlotCalendarScaleEngine::align(const QwtInterval& interval, double stepSize) const
{
    // A step of 0 (no step could be found) leaves the interval as it is.
    if (stepSize == 0.0)
        return interval;
    // With a step of 10, 12 to 38 becomes 10 to 40; the Eps variants keep a bound that is a
    // multiple but for rounding error from moving a whole step.
    return QwtInterval(QwtScaleArithmetic::floorEps(interval.minValue(), stepSize),
                       QwtScaleArithmetic::ceilEps(interval.maxValue(), stepSize));
}

void PlotCalendarScaleEngine::buildTicks(const QwtInterval& interval, double stepSize, int maxMinorSteps,
                                         QList<double> ticks[QwtScaleDiv::NTickTypes]) const
{
    // Ticks are built over the aligned bounds and cut back to the interval last, because minor
    // ticks grow from the major tick before them: for 12 to 38 in steps of 10, those between 12
    // and 20 need the major tick at 10.
    const QwtInterval bounding = align(interval, stepSize);
    ticks[QwtScaleDiv::MajorTick] = buildMajorTicks(bounding, stepSize);
    if (maxMinorSteps > 0)
        buildMinorTicks(ticks[QwtScaleDiv::MajorTick], maxMinorSteps, stepSize, ticks[QwtScaleDiv::MinorTick],
                        ticks[QwtScaleDiv::MediumTick]);
    for (int i = 0; i < QwtScaleDiv::NTickTypes; ++i) {
        ticks[i] = strip(ticks[i], interval);
        for (double& tick : ticks[i])
            if (nearZero(tick, stepSize))
                tick = 0.0;
    }
}

QList<double> PlotCalendarScaleEngine::buildMajorTicks(const QwtInterval& interval, double stepSize) const
{
    const int count = qMin(roundHalfAway(interval.width() / stepSize), 9999);
    QList<double> ticks;
    ticks.reserve(count + 1);
    ticks += interval.minValue();
    // Multiplying from the minimum keeps rounding errors from adding up along the axis.
    for (int i = 1; i < count; ++i)
        ticks += interval.minValue() + i * stepSize;
    ticks += interval.maxValue();
    return ticks;
}

void PlotCalendarScaleEngine::buildMinorTicks(const QList<double>& majorTicks, int maxMinorSteps,
                                              double stepSize, QList<double>& minorTicks,
                                              QList<double>& mediumTicks) const
{
    double minStep = divideInterval(stepSize, maxMinorSteps);
    if (minStep == 0.0)
        return;
    // The number of ticks between two major ones: a step of 3600 with minor steps of 600 gives 5.
    int count = std::abs(roundHalfAway(stepSize / minStep)) - 1;
    if ((count + 1) * std::fabs(minStep) - std::fabs(stepSize) > 1.0e-6 * std::fabs(stepSize)) {
        // The minor steps do not fit into a major step: halve it instead.
        count = 1;
        minStep = stepSize * 0.5;
    }
    // Only an odd count has a middle tick: of 5 it is index 2, at 1800 of 3600. The -1 matches no
    // index, so an even count gives minor ticks only.
    const int medium = (count % 2) ? count / 2 : -1;
    // The ticks after the last major one lie beyond the aligned bounds; buildTicks() strips them.
    for (double major : majorTicks) {
        double value = major;
        for (int k = 0; k < count; ++k) {
            value += minStep;
            const double tick = nearZero(value, stepSize) ? 0.0 : value;
            if (k == medium)
                mediumTicks += tick;
            else
                minorTicks += tick;
        }
    }
}
