#include "PlotData.h"

#include <algorithm>
#include <cmath>
#include <limits>

PlotData::PlotData(QVector<double> x, QVector<double> y, double resolution)
    : unfilteredX(x), unfilteredY(y), displayedX(x), displayedY(y), resolution(resolution), lastIndex(-1)
{
}

PlotData::~PlotData() = default;

size_t PlotData::size() const
{
    return size_t(std::min(displayedX.size(), displayedY.size()));
}

QPointF PlotData::sample(size_t i) const
{
    return QPointF(displayedX[int(i)], displayedY[int(i)]);
}

QRectF PlotData::boundingRect() const
{
    // The full series never changes after construction, while the plot asks
    // for its extent at every replot and axis update.
    if (!boundsKnown) {
        bounds = fullBoundingRect();
        boundsKnown = true;
    }
    return bounds;
}

QRectF PlotData::fullBoundingRect() const
{
    const int n = std::min(unfilteredX.size(), unfilteredY.size());
    if (n == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    const double* xs = unfilteredX.constData();
    const double* ys = unfilteredY.constData();
    // Points without a value (NaN, breaks in the curve) take no part in
    // the extent; a first one must not make every comparison false.
    const double inf = std::numeric_limits<double>::infinity();
    double minX = xs[0], maxX = xs[0], minY = inf, maxY = -inf;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        if (std::isnan(ys[i]))
            continue;
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    if (minY > maxY)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void PlotData::filter(double xMin, double xMax, double width)
{
    if (resolution == 0)
        return;

    // The window: the visible samples with one neighbour on each side, so
    // that lines reach the edges of the canvas. A y series shorter than x
    // (a series not calculated yet) is read only as far as it goes.
    const int n = std::min(unfilteredX.size(), unfilteredY.size());
    const double* xs = unfilteredX.constData();
    const double* ys = unfilteredY.constData();
    const int first = int(std::lower_bound(xs, xs + n, xMin) - xs);
    int begin = first, end = first;
    if (first < n) {
        if (first > 0)
            begin = first - 1;
        end = int(std::upper_bound(xs + first, xs + n, xMax) - xs);
        if (end < n)
            ++end;
    }
    const int count = end - begin;

    // Start from empty vectors; a displayed series still sharing the full
    // one's data is let go rather than copied.
    auto empty = [](QVector<double>& v) {
        if (v.isDetached())
            v.resize(0);
        else
            v = QVector<double>();
    };
    empty(displayedX);
    empty(displayedY);

    // A width of zero or less has no pixel columns: show the window as it is.
    const double columns = width / resolution;
    const int perBucket = columns > 0 ? int(std::min(double(count), std::floor(count / columns))) : 0;
    if (perBucket == 0) {
        displayedX.reserve(count);
        displayedY.reserve(count);
        for (int i = begin; i < end; ++i) {
            displayedX.append(xs[i]);
            displayedY.append(ys[i]);
        }
        return;
    }

    // Buckets this large read their extremes from the pyramid, built the
    // first time one is needed; below that a plain pass is as fast.
    constexpr int pyramidFrom = 4 * PlotEnvelope::blockSize;
    if (perBucket >= pyramidFrom && envelope.size() != unfilteredY.size())
        envelope = PlotEnvelope(ys, unfilteredY.size());
    const PlotEnvelope plain;
    const PlotEnvelope& extremes = perBucket >= pyramidFrom ? envelope : plain;

    // Most series have no missing value: those look for none in a bucket.
    if (!breaksKnown) {
        breaks = std::any_of(ys, ys + unfilteredY.size(), [](double v) { return !std::isfinite(v); });
        breaksKnown = true;
    }

    const int buckets = count / perBucket;
    // Two points per bucket, and in a bucket that holds breaks one before,
    // one between and one after them at most.
    displayedX.resize(5 * buckets);
    displayedY.resize(5 * buckets);
    double* dx = displayedX.data();
    double* dy = displayedY.data();
    int shown = 0;
    auto put = [&](int i) {
        dx[shown] = xs[i];
        dy[shown++] = ys[i];
    };
    // A break: a point without a value where a value is missing, one for a
    // run of them, so the curve lifts its pen there as it does unthinned.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto putBreak = [&](int i) {
        if (shown > 0 && std::isnan(dy[shown - 1]))
            return;
        dx[shown] = xs[i];
        dy[shown++] = nan;
    };
    for (int b = 0; b < buckets; ++b) {
        // Minimum and maximum of the bucket, the first occurrence winning.
        // Values beyond +-1e307 (the stand-in for a division by zero) are
        // never its extremes.
        const int start = begin + b * perBucket;
        int minI, maxI;
        extremes.extremes(ys, start, start + perBucket, minI, maxI);
        if (minI >= 0 && !(ys[minI] < 1e307))
            minI = -1;
        if (maxI >= 0 && !(ys[maxI] > -1e307))
            maxI = -1;
        int firstBreak = -1, lastBreak = -1;
        if (breaks)
            extremes.breaks(ys, start, start + perBucket, firstBreak, lastBreak);
        // A bucket of missing values (NaN) has nothing to draw but its
        // break: it must not become a point at x 0, nor be bridged.
        if (minI < 0 && maxI < 0) {
            if (firstBreak >= 0)
                putBreak(firstBreak);
            continue;
        }
        if (minI < 0)
            minI = maxI;
        if (maxI < 0)
            maxI = minI;
        if (firstBreak < 0) {
            // Two points per bucket, in x order; the maximum first when
            // both are the same sample.
            const bool minFirst = xs[minI] < xs[maxI];
            put(minFirst ? minI : maxI);
            put(minFirst ? maxI : minI);
            continue;
        }
        // The extremes in time order with the breaks that lie before,
        // between and after them: no line joins values a missing one parts.
        const int early = std::min(minI, maxI), late = std::max(minI, maxI);
        if (firstBreak < early)
            putBreak(firstBreak);
        put(early);
        if (late != early) {
            int between, unused;
            extremes.breaks(ys, early + 1, late, between, unused);
            if (between >= 0)
                putBreak(between);
            put(late);
        }
        if (lastBreak > late)
            putBreak(lastBreak);
    }
    displayedX.resize(shown);
    displayedY.resize(shown);
}

double PlotData::yValueAt(double x)
{
    const int n = std::min(displayedX.size(), displayedY.size());
    if (n == 0)
        return 0;
    const double* xs = displayedX.constData();
    const double* ys = displayedY.constData();
    if (x <= xs[0])
        return ys[0];
    if (x >= xs[n - 1])
        return ys[n - 1];

    // The segment s, from point s to point s + 1, that holds x: searched from
    // the last one found, as the marker moves a little at a time.
    const int c = (lastIndex >= 0 && lastIndex < n - 1) ? lastIndex : 0;
    int s = -1;
    if (x > xs[c]) {
        for (int i = c; i < n - 1 && s < 0; ++i)
            if (xs[i] <= x && x <= xs[i + 1])
                s = i;
    } else {
        for (int i = c - 1; i >= 0 && s < 0; --i)
            if (xs[i] <= x && x <= xs[i + 1])
                s = i;
    }
    if (s < 0)
        return 0;
    lastIndex = s;

    // On a point: its value, whichever segment the search met first. Points
    // that share x (a gap's break beside the sample it follows, a bucket's
    // minimum and maximum at one sample) stand for one place, where the
    // first of them with a value is shown.
    const int at = x == xs[s] ? s : x == xs[s + 1] ? s + 1 : -1;
    if (at >= 0) {
        int first = at;
        while (first > 0 && xs[first - 1] == x)
            --first;
        for (int i = first; i < n && xs[i] == x; ++i)
            if (!std::isnan(ys[i]))
                return ys[i];
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Between two points: a line, none where either has no value.
    return ys[s] + (ys[s + 1] - ys[s]) / (xs[s + 1] - xs[s]) * (x - xs[s]);
}
