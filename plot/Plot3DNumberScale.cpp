#include "Plot3DNumberScale.h"

#include <QVector>
#include <cmath>

Plot3DNumberScale::Plot3DNumberScale(const Plot3DTickRoom& room) : room(room) {}

Plot3DNumberScale::~Plot3DNumberScale() = default;

QString Plot3DNumberScale::label(double value)
{
    return QString::number(value, 'g', 6);
}

QString Plot3DNumberScale::ticLabel(unsigned int idx) const
{
    return idx < majors_p.size() ? label(majors_p[idx]) : QString();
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

QVector<double> Plot3DNumberScale::ticks(double start, double stop, const Plot3DTickRoom& room, double* step)
{
    const double low = std::min(start, stop), high = std::max(start, stop);
    const double span = high - low;
    QVector<double> best;
    *step = 0.0;
    if (!std::isfinite(span))
        return best;
    if (span <= 0.0)
        return {low};
    // From a thousandth of the range upwards: the first round step whose
    // numbers fit; where none fits, the largest that still gives a tick.
    const double base = std::pow(10.0, std::floor(std::log10(span)) - 3);
    for (double decade = base; decade <= span * 10.0; decade *= 10.0) {
        for (double factor : {1.0, 2.0, 5.0}) {
            const double s = factor * decade;
            const double first = std::ceil(low / s - 1e-9), last = std::floor(high / s + 1e-9);
            const int count = int(last - first) + 1;
            if (count < 1)
                return best;
            const int limit = room.isKnown() ? 60 : Plot3DTickRoom::UnknownRoomTicks;
            if (count > limit)
                continue;
            QVector<double> values;
            QStringList labels;
            for (double k = first; k <= last; ++k) {
                // A tick at k steps, not added up: no 0.30000000000000004,
                // and a tick at zero is 0, not a tiny remainder.
                const double v = std::abs(k) < 0.5 ? 0.0 : k * s;
                values.append(v);
                labels.append(label(v));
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
    majors_p.assign(values.cbegin(), values.cend());
    if (step <= 0.0 || minorintervals_p <= 0)
        return;
    // Minor ticks split a step into fifths (halves for a step of 2).
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const int parts = std::abs(mantissa - 2.0) < 0.5 ? 4 : 5;
    const double minor = step / parts;
    const double first = std::ceil(start_p / minor - 1e-9), last = std::floor(stop_p / minor + 1e-9);
    for (double k = first; k <= last && minors_p.size() < 1000; ++k)
        if (std::fmod(std::abs(k), parts) > 0.5)
            minors_p.push_back(k * minor);
}
