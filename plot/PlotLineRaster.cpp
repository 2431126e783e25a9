#include "PlotLineRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Signed coverage accumulated cell by cell: every edge of a polygon adds the
// area between it and the left border of the image, with its sign, to the
// cells it crosses; a running sum along each row then gives how much of
// each pixel lies inside (the sums of overlapping shapes are capped at one).
class Coverage
{
public:
    // The cells are all zero between two lines: reading a line clears the
    // cells it touched.
    void reset(int width, int height)
    {
        w = width;
        h = height;
        const size_t size = size_t(w + 2) * size_t(h);
        if (cells.size() < size)
            cells.resize(size, 0.0f);
        rowFirst.assign(size_t(h), w + 2);
        rowLast.assign(size_t(h), -1);
    }

    // A convex polygon, in pixel coordinates of the image.
    void polygon(const QPointF* p, int n)
    {
        double area = 0;
        for (int i = 0; i < n; ++i)
            area += p[i].x() * p[(i + 1) % n].y() - p[(i + 1) % n].x() * p[i].y();
        if (area == 0)
            return;
        const float sign = area > 0 ? 1.0f : -1.0f;
        for (int i = 0; i < n; ++i)
            edge(p[i], p[(i + 1) % n], sign);
    }

    // An upright rectangle, cheaper than as a polygon.
    void rectangle(double left, double top, double right, double bottom)
    {
        edge(QPointF(left, bottom), QPointF(left, top), 1.0f);
        edge(QPointF(right, top), QPointF(right, bottom), 1.0f);
    }

    int width() const { return w; }
    int height() const { return h; }
    float* row(int y) { return cells.data() + size_t(y) * size_t(w + 2); }
    int first(int y) const { return rowFirst[size_t(y)]; }
    int last(int y) const { return rowLast[size_t(y)]; }

private:
    void touch(int y, int x0, int x1)
    {
        rowFirst[size_t(y)] = std::min(rowFirst[size_t(y)], x0);
        rowLast[size_t(y)] = std::max(rowLast[size_t(y)], x1);
    }

    void edge(QPointF from, QPointF to, float sign)
    {
        if (from.y() == to.y())
            return;
        float dir = sign;
        if (from.y() > to.y()) {
            std::swap(from, to);
            dir = -dir;
        }
        const double dxdy = (to.x() - from.x()) / (to.y() - from.y());
        double x = from.x();
        const int yFirst = std::max(0, int(std::floor(from.y())));
        const int yEnd = std::min(h, int(std::ceil(to.y())));
        if (from.y() < yFirst)
            x += (yFirst - from.y()) * dxdy;
        for (int y = yFirst; y < yEnd; ++y) {
            float* line = cells.data() + size_t(y) * size_t(w + 2);
            const double dy = std::min(double(y + 1), to.y()) - std::max(double(y), from.y());
            const double xNext = x + dxdy * dy;
            const float d = float(dy) * dir;
            const double x0 = std::max(0.0, std::min(x, xNext));
            const double x1 = std::min(double(w), std::max(x, xNext));
            const double x0Floor = std::floor(x0);
            const int x0i = int(x0Floor);
            const int x1i = int(std::ceil(x1));
            if (x1i <= x0i + 1) {
                const double middle = 0.5 * (x0 + x1) - x0Floor;
                line[x0i] += d * float(1 - middle);
                line[x0i + 1] += d * float(middle);
                touch(y, x0i, x0i + 1);
            } else {
                const double s = 1 / (x1 - x0);
                const double x0f = x0 - x0Floor;
                const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
                const double x1f = x1 - std::ceil(x1) + 1;
                const double am = 0.5 * s * x1f * x1f;
                line[x0i] += d * float(a0);
                if (x1i == x0i + 2) {
                    line[x0i + 1] += d * float(1 - a0 - am);
                } else {
                    const double a1 = s * (1.5 - x0f);
                    line[x0i + 1] += d * float(a1 - a0);
                    for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                        line[xi] += d * float(s);
                    const double a2 = a1 + (x1i - x0i - 3) * s;
                    line[x1i - 1] += d * float(1 - a2 - am);
                }
                line[x1i] += d * float(am);
                touch(y, x0i, x1i);
            }
            x = xNext;
        }
    }

    std::vector<float> cells;
    std::vector<int> rowFirst;
    std::vector<int> rowLast;
    int w = 0;
    int h = 0;
};

inline QPointF unitNormal(QPointF d)
{
    const double length = std::hypot(d.x(), d.y());
    return QPointF(-d.y() / length, d.x() / length);
}

} // namespace

bool PlotLineRaster::canDraw(const QPainter* painter, const QPen& pen)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QTransform transform = painter->transform();
    return engine && engine->type() == QPaintEngine::Raster && pen.style() == Qt::SolidLine &&
           pen.brush().style() == Qt::SolidPattern && pen.capStyle() == Qt::SquareCap &&
           pen.joinStyle() == Qt::BevelJoin && !pen.isCosmetic() && pen.widthF() >= 2 &&
           std::fmod(pen.widthF(), 2) == 0 && painter->testRenderHint(QPainter::Antialiasing) &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

namespace
{
// A point that is not a number, or so far out that its pixel is no int,
// has no place in the coverage cells.
bool placeable(const QPolygonF& points)
{
    const double limit = 1e9;
    for (const QPointF& p : points)
        if (!(std::abs(p.x()) < limit && std::abs(p.y()) < limit))
            return false;
    return true;
}

// The points without repeats: a segment of no length has no direction for
// its rectangle, its cap or its joins, and the painter's stroker passes over
// it, capping and joining the segments on either side instead.
QPolygonF withoutRepeats(const QPolygonF& points)
{
    const int n = points.size();
    int k = 1;
    while (k < n && points[k] != points[k - 1])
        ++k;
    if (k >= n)
        return points;
    QPolygonF kept;
    kept.reserve(n);
    kept << points[0];
    for (int i = 1; i < n; ++i)
        if (points[i] != kept.last())
            kept << points[i];
    return kept;
}
} // namespace

bool PlotLineRaster::draw(QPainter* painter, const QPolygonF& drawn, const QPen& pen)
{
    if (drawn.size() < 2)
        return true;
    // The painter's own stroke, in the pen given, for what has no shape here.
    auto stroke = [&] {
        painter->save();
        painter->setPen(pen);
        painter->drawPolyline(drawn);
        painter->restore();
        return true;
    };
    // The curves hand over points rounded and clipped to the canvas; for
    // any others the painter decides what the line looks like.
    if (!placeable(drawn))
        return stroke();
    const QPolygonF points = withoutRepeats(drawn);
    const int n = points.size();
    if (n < 2) // one point repeated: a square of the pen's caps, or nothing
        return stroke();
    const QPointF* p = points.constData();
    const double half = pen.widthF() / 2;

    // The image spans the points and the pen's reach around them.
    double minX = p[0].x(), maxX = minX, minY = p[0].y(), maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, p[i].x());
        maxX = std::max(maxX, p[i].x());
        minY = std::min(minY, p[i].y());
        maxY = std::max(maxY, p[i].y());
    }
    const double reach = half * 1.5 + 1;
    const int left = int(std::floor(minX - reach));
    const int top = int(std::floor(minY - reach));
    const int width = int(std::ceil(maxX + reach)) - left;
    const int height = int(std::ceil(maxY + reach)) - top;
    if (qint64(width) * height > 4096 * 4096)
        return false;

    // The coverage is accumulated transposed, a line of cells for each
    // pixel column: a curve crosses a column over a few pixels, and the
    // sums then run over those few instead of the curve's whole width.
    static thread_local Coverage coverage;
    coverage.reset(height, width);
    auto cell = [&](QPointF point) { return QPointF(point.y() - top, point.x() - left); };

    // A segment's rectangle, extended by a square cap at a free end.
    auto segment = [&](QPointF a, QPointF b, bool capA, bool capB) {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF along(d.x() / length * half, d.y() / length * half);
        const QPointF normal(-along.y(), along.x());
        const QPointF from = a - (capA ? along : QPointF());
        const QPointF to = b + (capB ? along : QPointF());
        const QPointF corners[4] = {cell(from + normal), cell(to + normal), cell(to - normal),
                                    cell(from - normal)};
        coverage.polygon(corners, 4);
    };

    int i = 0;
    while (i < n - 1) {
        // Up and down within one pixel column: the union of those segments
        // is one upright rectangle.
        int j = i;
        double low = p[i].y(), high = low;
        while (j + 1 < n && p[j + 1].x() == p[i].x()) {
            ++j;
            low = std::min(low, p[j].y());
            high = std::max(high, p[j].y());
        }
        if (j > i) {
            const double x = p[i].x() - left;
            coverage.rectangle(low - top, x - half, high - top, x + half);
            if (i == 0)
                segment(p[0], p[1], true, false);
            if (j == n - 1)
                segment(p[n - 2], p[n - 1], false, true);
            i = j;
            continue;
        }
        segment(p[i], p[i + 1], i == 0, i + 1 == n - 1);
        ++i;
    }

    // Bevel joins: the triangle on the outer side of every bend.
    for (int k = 1; k < n - 1; ++k) {
        const QPointF d1 = p[k] - p[k - 1];
        const QPointF d2 = p[k + 1] - p[k];
        const double cross = d1.x() * d2.y() - d1.y() * d2.x();
        if (cross == 0)
            continue;
        const double outer = cross > 0 ? -half : half;
        const QPointF corners[3] = {cell(p[k]), cell(p[k] + unitNormal(d1) * outer),
                                    cell(p[k] + unitNormal(d2) * outer)};
        coverage.polygon(corners, 3);
    }

    // Coverage to the pen's colour, premultiplied. The image is kept
    // transparent between two lines: only what was put down is cleared.
    static thread_local QImage image;
    if (image.width() < width || image.height() < height) {
        image = QImage(std::max(width, image.width()), std::max(height, image.height()),
                       QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
    }
    const QRgb colour = qPremultiply(pen.color().rgba());
    QRgb shades[256];
    for (int c = 0; c < 256; ++c)
        shades[c] = qRgba((qRed(colour) * c + 127) / 255, (qGreen(colour) * c + 127) / 255,
                          (qBlue(colour) * c + 127) / 255, (qAlpha(colour) * c + 127) / 255);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto pixel = [&](int x, int y) { return reinterpret_cast<QRgb*>(bits + y * stride) + x; };
    for (int x = 0; x < width; ++x) {
        float* cells = coverage.row(x);
        const int last = coverage.last(x);
        const int end = std::min(height - 1, last);
        float sum = 0;
        int y = coverage.first(x);
        for (; y <= end; ++y) {
            // Read once and left at zero for the next line.
            sum += cells[y];
            cells[y] = 0;
            *pixel(x, y) = shades[int(std::min(1.0f, std::fabs(sum)) * 255 + 0.5f)];
        }
        for (; y <= last; ++y)
            cells[y] = 0;
    }
    painter->drawImage(QPointF(left, top), image, QRectF(0, 0, width, height));
    for (int x = 0; x < width; ++x) {
        const int end = std::min(height - 1, coverage.last(x));
        for (int y = coverage.first(x); y <= end; ++y)
            *pixel(x, y) = 0;
    }
    return true;
}
