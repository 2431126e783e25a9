#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The arithmetic of the 3D surfaces, apart from any GL widget: which samples
// become the surface's time columns, the point grids of the flux density and
// the flow rate surfaces, their default axis scales, the colour map and the
// date-time text of the time axis. The surface views hand its results to the
// 3D library; the tests check them as plain numbers.
class SurfaceMath
{
public:
    // A grid of columns (time) by rows (depth): point (j, r) is
    // (x[j], y[r], z[j * rows + r]).
    struct Grid {
        int columns = 0;
        int rows = 0;
        QVector<double> x;
        QVector<double> y;
        QVector<double> z;
        double zAt(int column, int row) const { return z.at(column * rows + row); }
        bool isEmpty() const { return columns == 0 || rows == 0; }
        // Smallest and largest value of the grid (0, 0 when empty).
        double zMin() const;
        double zMax() const;
    };

    struct Rgb {
        double r, g, b;
    };

    // Every k-th sample becomes a column, k = floor(samples / width) and at
    // least 1, so a long record keeps fewer than two columns per pixel. A
    // widget not laid out yet (width 0 or less) counts as one pixel wide.
    static int thinningStep(int samples, int widthPixels);
    // Seconds from the first sample to each column's sample. `seconds`, the
    // samples' own time line when the caller holds one (one entry per
    // sample), spares the time-zone lookup of every column's local time.
    static QVector<double> columnTimes(const QVector<QDateTime>& times, int widthPixels,
                                       const QVector<double>& seconds = {});

    // One row per position: (time, depth of position p, row p of series).
    // Rows of series shorter than the time line (not calculated yet) or a
    // depth list shorter than `positions` give an empty grid.
    static Grid fluxDensityGrid(const QVector<QDateTime>& times, const QList<double>& depths,
                                const QVector<QVector<double>>& series, int positions, int widthPixels,
                                const QVector<double>& seconds = {});

    // The flow-rate geometry of a sensor: position i, counted from the bark,
    // lies at depth i * distance + firstDepth and has row positions - 1 - i.
    struct Rings {
        int positions = 0;
        double distance = 0.0;
        double firstDepth = 0.0;
        double sapWoodDepth = 0.0;
        // The surface stays at the deepest ring's rate down to the sapwood
        // boundary instead of falling to 0 there.
        bool holdBoundary = false;
    };
    // The rings inside the sapwood as flat bands of their position's rate
    // from the outer to the inner bound, joined to the sapwood boundary.
    static Grid flowRateGrid(const QVector<QDateTime>& times, const QVector<QVector<double>>& series,
                             const Rings& rings, int widthPixels, const QVector<double>& seconds = {});
    // Depths of the flow-rate grid's rows (sapwood boundary, the deepest
    // ring's inner bound, then inner and outer bound of every ring inside
    // the sapwood from the deepest outwards); empty when no position lies
    // above the sapwood boundary.
    static QVector<double> ringDepths(const Rings& rings);

    // Default axis scale factors of a grid spanning `timeSpan` seconds over
    // `depthCount` depths with values from zMin to zMax: x 3, y 3 T / P,
    // z 1.5 T / (zMax - zMin). A single column counts as a span of one
    // second and equal values (within the resolution) as a range of 1, so
    // the factors stay finite and positive.
    static void baseScale(double timeSpan, int depthCount, double zMin, double zMax, double scale[3]);

    // The smallest difference that counts between values from `low` to
    // `high`: values closer than this to each other are one value on the
    // surface and on its axes (far below what the numbers show).
    static double resolution(double low, double high);

    // Colour of value z between zMin and zMax: green (reverse flow) at zMin
    // through yellow at 0 to red at half zMax and white at zMax.
    static Rgb colour(double z, double zMin, double zMax);

    // The text of a time-axis tick: the date-time `value` seconds after
    // `origin`, short date and short time of the system locale on one line.
    static QString timeLabel(const QDateTime& origin, double value, const TimeLineClock& clock);
    // The texts of a time axis' ticks: the date alone where every tick falls
    // at a midnight, else each tick's date and time.
    static QStringList timeLabels(const QDateTime& origin, const QVector<double>& values,
                                  const TimeLineClock& clock);
};
