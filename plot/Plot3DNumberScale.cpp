#include "Plot3DNumberScale.h"

#include "SurfaceMath.h"

#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

Plot3DNumberScale::Plot3DNumberScale(const Plot3DTickRoom& room) : room(room) {}

Plot3DNumberScale::~Plot3DNumberScale() = default;

QString Plot3DNumberScale::label(double value, double step)
{
    // Six significant digits, more where the step lies further below the
    // value's first digit: two ticks never print alike.
    int digits = 6;
    if (value != 0.0 && step > 0.0 && std::isfinite(step))
        digits = std::clamp(
            int(std::floor(std::log10(std::abs(value))) - std::floor(std::log10(step) + 1e-9)) + 1, 6, 15);
    return QString::number(value, 'g', digits);
}

QString Plot3DNumberScale::ticLabel(unsigned int idx) const
{
    return idx < majors_p.size() ? label(majors_p[idx], majorStep) : QString();
}

Qwt3D::Scale* Plot3DNumberScale::clone() const
{
    return new Plot3DNumberScale(*this);
}

int Plot3DNumberScale::autoscale(double& a, double& b, double start, double stop, int ivals)
{
    // The ticks are chosen in calculate(): the axis keeps its own range.
    a = start;
    b = stop;
    return ivals;
}

namespace
{
// The smallest step worth a tick: a thousandth of the range, and no finer
// than the numbers' last shown digit where the range lies far from zero
// (values that differ only in their last digits get one tick, not ticks
// that print alike or that counting by steps can no longer tell apart).
double finestStep(double low, double high)
{
    return std::max({high / 1000.0 - low / 1000.0, SurfaceMath::resolution(low, high),
                     std::numeric_limits<double>::min()});
}
} // namespace

QVector<double> Plot3DNumberScale::ticks(double start, double stop, const Plot3DTickRoom& room, double* step)
{
    const double low = std::min(start, stop), high = std::max(start, stop);
    QVector<double> best;
    *step = 0.0;
    if (!std::isfinite(low) || !std::isfinite(high))
        return best;
    if (high <= low)
        return {low};
    // The span of the widest finite ranges is held below infinity.
    const double span = std::min(high - low, std::numeric_limits<double>::max());
    // From the finest step upwards: the first round step whose numbers
    // fit; where none fits, the largest that still gives a tick.
    const int limit = room.isKnown() ? 60 : Plot3DTickRoom::UnknownRoomTicks;
    const double base = std::pow(10.0, std::floor(std::log10(finestStep(low, high))));
    for (double decade = base; std::isfinite(decade) && decade <= std::max(span, base) * 10.0;
         decade *= 10.0) {
        for (double factor : {1.0, 2.0, 5.0}) {
            const double s = factor * decade;
            const double first = std::ceil(low / s - 1e-9), last = std::floor(high / s + 1e-9);
            // A range too narrow for any round step is one value.
            if (last < first)
                return best.isEmpty() ? QVector<double>{low} : best;
            if (last - first + 1 > limit)
                continue;
            QVector<double> values;
            QStringList labels;
            // A tick at k steps, not added up: no 0.30000000000000004, and
            // a tick at zero is 0, not a tiny remainder. Counted in whole
            // numbers: the finest step keeps k far below where adding one
            // to a double stops changing it.
            for (int i = 0; i <= int(last - first); ++i) {
                const double k = first + i;
                const double v = std::abs(k) < 0.5 ? 0.0 : k * s;
                values.append(v);
                labels.append(label(v, s));
            }
            best = values;
            *step = s;
            if (room.fits(s, labels))
                return best;
        }
    }
    return best;
}

void Plot3DNumberScale::calculate()
{
    majors_p.clear();
    minors_p.clear();
    double step = 0.0;
    const QVector<double> values = ticks(start_p, stop_p, room, &step);
    majorStep = step;
    majors_p.assign(values.cbegin(), values.cend());
    if (step <= 0.0 || minorintervals_p <= 0)
        return;
    // Minor ticks split a step into fifths (halves for a step of 2).
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const int parts = std::abs(mantissa - 2.0) < 0.5 ? 4 : 5;
    const double minor = step / parts;
    const double first = std::ceil(start_p / minor - 1e-9), last = std::floor(stop_p / minor + 1e-9);
    const int count = last >= first ? int(std::min(last - first + 1, 1000.0)) : 0;
    for (int i = 0; i < count; ++i) {
        const double k = first + i;
        if (std::fmod(std::abs(k), parts) > 0.5)
            minors_p.push_back(k * minor);
    }
}
