/*
 * Turns time stamps and one series per position into what a 3D surface draws: point grids, axis
 * factors, colours and tick texts. Both grid builders test their input first and hand back an
 * empty Grid when it falls short, which isEmpty() reports. They take x from columnTimes and z from
 * sample j * k with the same thinningStep, which keeps a column's time and values on one sample.
 * The z values are appended column by column, the order zAt() reads. Nothing is kept between
 * calls.
 */
#include "SurfaceMath.h"

#include "TimeLineClock.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

double SurfaceMath::Grid::zMin() const
{
    return z.isEmpty() ? 0.0 : *std::min_element(z.cbegin(), z.cend());
}

double SurfaceMath::Grid::zMax() const
{
    return z.isEmpty() ? 0.0 : *std::max_element(z.cbegin(), z.cend());
}

int SurfaceMath::thinningStep(int samples, int widthPixels)
{
    // Integer division: 2500 samples on 1000 pixels give step 2, 1999 still give 1. The inner max
    // keeps a width of 0 from dividing by zero.
    return std::max(1, samples / std::max(1, widthPixels));
}

QVector<double> SurfaceMath::columnTimes(const QVector<QDateTime>& times, int widthPixels,
                                         const QVector<double>& seconds)
{
    const int k = thinningStep(times.size(), widthPixels);
    // Samples past the last whole step get no column: 11 samples on 5 pixels give k = 2 and 5
    // columns, from samples 0, 2, 4, 6 and 8.
    const int columns = times.size() / k;
    QVector<double> x;
    x.reserve(columns);
    // A list of another length is ignored and the instants are used instead.
    if (seconds.size() == times.size()) {
        for (int j = 0; j < columns; ++j)
            x.append(seconds.at(j * k) - seconds.first());
        return x;
    }
    // A local time's instant costs a time-zone lookup: the first sample's is
    // taken once, not once per column.
    const qint64 first = columns > 0 ? times.first().toMSecsSinceEpoch() : 0;
    for (int j = 0; j < columns; ++j)
        x.append((times.at(j * k).toMSecsSinceEpoch() - first) / 1000.0);
    return x;
}

SurfaceMath::Grid SurfaceMath::fluxDensityGrid(const QVector<QDateTime>& times, const QList<double>& depths,
                                               const QVector<QVector<double>>& series, int positions,
                                               int widthPixels, const QVector<double>& seconds)
{
    Grid grid;
    if (times.isEmpty() || positions <= 0 || depths.size() < positions || series.size() < positions)
        return grid;
    // The check comes before any z is read, since the loop below indexes each row up to the last
    // column's sample.
    for (int p = 0; p < positions; ++p)
        if (series.at(p).size() < times.size())
            return grid;
    const int k = thinningStep(times.size(), widthPixels);
    grid.x = columnTimes(times, widthPixels, seconds);
    grid.columns = grid.x.size();
    grid.rows = positions;
    for (int p = 0; p < positions; ++p)
        grid.y.append(depths.at(p));
    grid.z.reserve(grid.columns * grid.rows);
    for (int j = 0; j < grid.columns; ++j)
        for (int p = 0; p < positions; ++p)
            grid.z.append(series.at(p).at(j * k));
    return grid;
}

namespace
{
// Index, counted from the bark, of the deepest position above the sapwood
// boundary; -1 when there is none.
int lastRingInside(const SurfaceMath::Rings& rings)
{
    int last = -1;
    // Strictly less: a position right on the boundary is outside.
    for (int i = 0; i < rings.positions; ++i)
        if (i * rings.distance + rings.firstDepth < rings.sapWoodDepth)
            last = i;
    return last;
}
} // namespace

QVector<double> SurfaceMath::ringDepths(const Rings& rings)
{
    const int last = lastRingInside(rings);
    if (last < 0)
        return {};
    const int n = rings.positions;
    const int r0 = n - 1 - last;
    auto inner = [&](int row) {
        const double depth = (n - 1 - row) * rings.distance + rings.firstDepth;
        return std::min(depth + rings.distance / 2.0, rings.sapWoodDepth);
    };
    // The outermost ring reaches the bark at 0, however far firstDepth lies from it.
    auto outer = [&](int row) {
        const int i = n - 1 - row;
        return i == 0 ? 0.0 : i * rings.distance + rings.firstDepth - rings.distance / 2.0;
    };
    // Four positions 1 apart from 0.5 with a boundary at 2.2 have two rings inside, so r0 is 2 and
    // y is 2.2, 2.0, 2.0, 1.0, 1.0, 0. Equal neighbours make the steps between bands.
    QVector<double> y{rings.sapWoodDepth, inner(r0)};
    for (int r = r0; r < n; ++r)
        y << inner(r) << outer(r);
    return y;
}

SurfaceMath::Grid SurfaceMath::flowRateGrid(const QVector<QDateTime>& times,
                                            const QVector<QVector<double>>& series, const Rings& rings,
                                            int widthPixels, const QVector<double>& seconds)
{
    Grid grid;
    const int n = rings.positions;
    const QVector<double> y = ringDepths(rings);
    if (times.isEmpty() || y.isEmpty() || series.size() < n)
        return grid;
    const int r0 = n - 1 - lastRingInside(rings);
    for (int r = r0; r < n; ++r)
        if (series.at(r).size() < times.size())
            return grid;
    const int k = thinningStep(times.size(), widthPixels);
    grid.x = columnTimes(times, widthPixels, seconds);
    grid.columns = grid.x.size();
    grid.rows = y.size();
    grid.y = y;
    grid.z.reserve(grid.columns * grid.rows);
    for (int j = 0; j < grid.columns; ++j) {
        const int sample = j * k;
        const double deepest = series.at(r0).at(sample);
        // These two and the pairs below must match ringDepths() row for row. With rates a and b in
        // the example there, a column reads 0, a, a, a, b, b.
        grid.z << (rings.holdBoundary ? deepest : 0.0) << deepest;
        for (int r = r0; r < n; ++r)
            grid.z << series.at(r).at(sample) << series.at(r).at(sample);
    }
    return grid;
}

void SurfaceMath::baseScale(double timeSpan, int depthCount, double zMin, double zMax, double scale[3])
{
    const double span = timeSpan > 0.0 && std::isfinite(timeSpan) ? timeSpan : 1.0;
    // A NaN range fails the comparison and so also ends as 1.
    const double range =
        zMax - zMin > resolution(zMin, zMax) && std::isfinite(zMax - zMin) ? zMax - zMin : 1.0;
    scale[0] = 3.0;
    scale[1] = 3.0 * span / std::max(1, depthCount);
    scale[2] = 1.5 * span / range;
}

double SurfaceMath::resolution(double low, double high)
{
    return std::max(std::abs(low), std::abs(high)) * 1e-9;
}

SurfaceMath::Rgb SurfaceMath::colour(double z, double zMin, double zMax)
{
    if (z < 0.0) {
        const double t = zMin < 0.0 ? std::clamp(z / zMin, 0.0, 1.0) : 1.0;
        return {1.0 - t, 1.0, 0.0};
    }
    // A surface whose largest value is 0 is yellow throughout.
    const double t = zMax > 0.0 ? std::clamp(z / zMax, 0.0, 1.0) : 0.0;
    // With zMax 10, 2.5 gives t = 0.25 and (1, 0.5, 0), 7.5 gives 0.75 and (1, 0.5, 0.5); both
    // branches meet in red at 0.5.
    if (t <= 0.5)
        return {1.0, 1.0 - 2.0 * t, 0.0};
    return {1.0, 2.0 * t - 1.0, 2.0 * t - 1.0};
}

namespace
{
// The instant `value` seconds after `origin`, to the millisecond: a tick at
// a whole hour stays at it when the record starts within a second.
QDateTime instantAt(const QDateTime& origin, const TimeLineClock& clock, double value)
{
    const double limit = 1e15;
    const double msecs = std::isfinite(value) ? std::round(value * 1000.0) : 0.0;
    // The clamp keeps the double within what qint64 holds, as converting a larger one is
    // undefined.
    return clock.after(origin, qint64(std::clamp(msecs, -limit, limit)));
}
} // namespace

QString SurfaceMath::timeLabel(const QDateTime& origin, double value, const TimeLineClock& clock)
{
    const QDateTime dateTime = instantAt(origin, clock, value);
    const QLocale locale = QLocale::system();
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + " " +
           locale.toString(dateTime.time(), QLocale::ShortFormat);
}

QStringList SurfaceMath::timeLabels(const QDateTime& origin, const QVector<double>& values,
                                    const TimeLineClock& clock)
{
    QVector<QDateTime> times;
    bool midnights = true;
    for (double value : values) {
        times.append(instantAt(origin, clock, value));
        // One tick off midnight gives every label its time, so the axis never mixes the two forms.
        midnights = midnights && times.last().time() == QTime(0, 0);
    }
    QStringList labels;
    const QLocale locale = QLocale::system();
    for (int i = 0; i < times.size(); ++i)
        labels.append(midnights ? locale.toString(times.at(i).date(), QLocale::ShortFormat)
                                : timeLabel(origin, values.at(i), clock));
    return labels;
}
