#include "Plot3DDateTimeScale.h"

#include "SurfaceMath.h"
#include "TimeLineClock.h"

#include <cmath>

namespace
{
// A step of the time axis: whole minutes (under a day) or whole days, and
// the minor ticks between two major ones.
struct Step {
    int minutes;
    int days;
    int parts;
};
const Step Steps[] = {{1, 0, 4},   {2, 0, 2},   {5, 0, 5},   {10, 0, 2},  {15, 0, 3},  {30, 0, 3},
                      {60, 0, 4},  {120, 0, 2}, {180, 0, 3}, {360, 0, 6}, {720, 0, 4}, {0, 1, 4},
                      {0, 2, 2},   {0, 5, 5},   {0, 7, 7},   {0, 14, 2},  {0, 28, 4},  {0, 56, 2},
                      {0, 91, 13}, {0, 182, 2}, {0, 364, 4}, {0, 728, 2}, {0, 1820, 5}};

double seconds(const Step& step)
{
    return step.days > 0 ? step.days * 86400.0 : step.minutes * 60.0;
}

// The instants from `start` to `stop` seconds after `origin` that lie on the
// step of the time line's clock (the origin's, as the labels): whole
// multiples of the minutes within each day (counted from midnight), or the
// starts of days whose day number is a multiple of the step (a week step
// falls on Mondays).
QVector<double> onStep(const QDateTime& origin, const TimeLineClock& clock, double start, double stop,
                       int minutes, int days)
{
    QVector<double> values;
    const QDate first = clock.after(origin, qint64(std::floor(start)) * 1000).date().addDays(-1);
    const QDate last = clock.after(origin, qint64(std::ceil(stop)) * 1000).date().addDays(1);
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        if (days > 0 && date.toJulianDay() % days != 0)
            continue;
        const int count = days > 0 ? 1 : 24 * 60 / minutes;
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (days > 0) {
                value = (clock.dayStart(date) - origin.toMSecsSinceEpoch()) / 1000.0;
            } else {
                // A reading the clock skips is no tick; one it shows twice
                // is a tick at its first pass.
                const TimeLineClock::Passes shown =
                    clock.passes(TimeLineClock::reading(date, QTime(0, 0)) + qint64(i) * minutes * 60000);
                if (shown.count == 0)
                    continue;
                value = (shown.first - origin.toMSecsSinceEpoch()) / 1000.0;
            }
            if (value >= start && value <= stop && (values.isEmpty() || value > values.last()))
                values.append(value);
        }
    }
    return values;
}
} // namespace

Plot3DDateTimeScale::Plot3DDateTimeScale(const QDateTime& origin, const TimeLineClock& clock,
                                         const Plot3DTickRoom& room)
    : origin(origin), clock(clock), room(room)
{
}

Plot3DDateTimeScale::~Plot3DDateTimeScale() = default;

QString Plot3DDateTimeScale::ticLabel(unsigned int idx) const
{
    return int(idx) < labels.size() ? labels.at(int(idx)) : QString();
}

Qwt3D::Scale* Plot3DDateTimeScale::clone() const
{
    return new Plot3DDateTimeScale(*this);
}

int Plot3DDateTimeScale::autoscale(double& a, double& b, double start, double stop, int ivals)
{
    // The ticks are chosen in calculate(): the axis keeps its own range.
    a = start;
    b = stop;
    return ivals;
}

Plot3DDateTimeScale::Ticks Plot3DDateTimeScale::ticks(const QDateTime& origin, double start, double stop,
                                                      const Plot3DTickRoom& room, const TimeLineClock& clock)
{
    Ticks best;
    if (!origin.isValid() || !std::isfinite(start) || !std::isfinite(stop) || stop < start)
        return best;
    const int limit = room.isKnown() ? 60 : Plot3DTickRoom::UnknownRoomTicks;
    // The shortest step whose labels fit; where none fits, the longest
    // that still gives a tick.
    const Step* chosen = nullptr;
    for (const Step& step : Steps) {
        if ((stop - start) / seconds(step) > limit + 1)
            continue;
        Ticks candidate;
        candidate.majors = onStep(origin, clock, start, stop, step.minutes, step.days);
        if (candidate.majors.isEmpty())
            break;
        candidate.labels = SurfaceMath::timeLabels(origin, candidate.majors, clock);
        best = candidate;
        chosen = &step;
        if (candidate.majors.size() <= limit && room.fits(seconds(step), candidate.labels))
            break;
    }
    if (!chosen)
        return best;
    // Minor ticks: whole parts of the step, on the same rule.
    const Step minor = chosen->days > 0 && chosen->days % chosen->parts == 0
                           ? Step{0, chosen->days / chosen->parts, 1}
                           : Step{int(seconds(*chosen) / 60 / chosen->parts), 0, 1};
    if (minor.minutes > 0 || minor.days > 0)
        for (double value : onStep(origin, clock, start, stop, minor.minutes, minor.days))
            if (!best.majors.contains(value))
                best.minors.append(value);
    return best;
}

void Plot3DDateTimeScale::calculate()
{
    const Ticks t = ticks(origin, start_p, stop_p, room, clock);
    majors_p.assign(t.majors.cbegin(), t.majors.cend());
    minors_p.assign(t.minors.cbegin(), t.minors.cend());
    labels = t.labels;
}
