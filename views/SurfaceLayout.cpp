#include "SurfaceLayout.h"

#include <QFontMetrics>
#include <cmath>
#include <limits>
#include <qwt3d_openglhelper.h>
#include <qwt3d_surfaceplot.h>

namespace
{
// The library keeps the labels it drew (their corners in world coordinates)
// as private members of each axis. An explicit instantiation may name a
// private member; the friend it defines hands out the member's pointer.
template <typename Tag, typename Tag::type Member> struct Expose {
    friend typename Tag::type member(Tag) { return Member; }
};
struct NumberLabels {
    using type = std::vector<Qwt3D::Label> Qwt3D::Axis::*;
    friend type member(NumberLabels);
};
template struct Expose<NumberLabels, &Qwt3D::Axis::markerLabel_>;
struct TitleLabel {
    using type = Qwt3D::Label Qwt3D::Axis::*;
    friend type member(TitleLabel);
};
template struct Expose<TitleLabel, &Qwt3D::Axis::label_>;
struct LabelText {
    using type = QString Qwt3D::Label::*;
    friend type member(LabelText);
};
template struct Expose<LabelText, &Qwt3D::Label::text_>;

// Each axis keeps the matrices it was last drawn with.
struct DrawnMatrices : Qwt3D::Drawable {
    static constexpr GLdouble (Qwt3D::Drawable::*model)[16] = &DrawnMatrices::modelMatrix;
    static constexpr GLdouble (Qwt3D::Drawable::*projection)[16] = &DrawnMatrices::projMatrix;
    static constexpr GLint (Qwt3D::Drawable::*port)[4] = &DrawnMatrices::viewport;
};

// Picture point (y down) of a point of the axis' world.
QPointF screenPoint(const Qwt3D::Axis& axis, const Qwt3D::Triple& point)
{
    const Qwt3D::Drawable& drawn = axis;
    const GLint* port = drawn.*DrawnMatrices::port;
    double x = 0.0, y = 0.0, z = 0.0;
    gluProject(point.x, point.y, point.z, drawn.*DrawnMatrices::model, drawn.*DrawnMatrices::projection, port,
               &x, &y, &z);
    return QPointF(x - port[0], port[1] + port[3] - y);
}

QRectF screenRect(const Qwt3D::Axis& axis, const Qwt3D::Label& label)
{
    return QRectF(screenPoint(axis, label.first()), screenPoint(axis, label.second())).normalized();
}

// Pixels between the value axis' top number and its title, and between the
// depth axis' bottom number and its title.
const double ValueTitleGap = 6.0;
const double TitleGap = 6.0;

const Qwt3D::AXIS Directions[3][4] = {{Qwt3D::X1, Qwt3D::X2, Qwt3D::X3, Qwt3D::X4},
                                      {Qwt3D::Y1, Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4},
                                      {Qwt3D::Z1, Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4}};
} // namespace

QRectF SurfaceLayout::Axis::numberBox() const
{
    QRectF all;
    for (const QRectF& r : numbers)
        all |= r;
    return all;
}

SurfaceLayout::SurfaceLayout(Qwt3D::SurfacePlot& plot)
{
    const std::vector<Qwt3D::Axis>& all = plot.coordinates()->axes;
    const Qwt3D::Axis* reference = nullptr;
    for (int d = 0; d < 3; ++d) {
        for (Qwt3D::AXIS a : Directions[d]) {
            const Qwt3D::Axis& axis = all[a];
            if (!axis.numbers())
                continue;
            reference = &axis;
            Axis& out = axes[d];
            out.numbered = true;
            out.begin = screenPoint(axis, axis.begin());
            out.end = screenPoint(axis, axis.end());
            axis.limits(out.start, out.stop);
            out.font = axis.numberFont();
            const QPointF run = out.end - out.begin;
            out.across = std::abs(run.y()) < 0.7071 * std::hypot(run.x(), run.y());
            const std::vector<Qwt3D::Label>& labels = axis.*member(NumberLabels());
            const size_t count = std::min(labels.size(), axis.majorPositions().size());
            for (size_t i = 0; i < count; ++i)
                out.numbers.append(screenRect(axis, labels[i]));
            const Qwt3D::Label& title = axis.*member(TitleLabel());
            out.titleText = title.*member(LabelText());
            out.titleFont = axis.labelFont();
            // The time axis has no title; the value axis' the view draws,
            // and the depth axis' where it runs up the screen (the library's
            // then stands far out of the picture).
            if (d == Depth && out.across)
                out.title = screenRect(axis, title);
            break;
        }
    }
    if (!reference)
        return;
    const Qwt3D::Drawable& drawn = *reference;
    viewport = QSizeF((drawn.*DrawnMatrices::port)[2], (drawn.*DrawnMatrices::port)[3]);
    // The box's corners: every axis' ends.
    QRectF corners;
    for (const Qwt3D::Axis& axis : all) {
        const QPointF a = screenPoint(*reference, axis.begin()), b = screenPoint(*reference, axis.end());
        corners |= QRectF(a, b).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        edges.append(QLineF(a, b));
    }
    box = corners;
}

QRectF SurfaceLayout::whole() const
{
    QRectF all = box;
    for (const Axis& axis : axes) {
        all |= axis.numberBox();
        all |= axis.title;
    }
    return all | valueTitlePlace() | depthTitlePlace();
}

QRectF SurfaceLayout::depthTitlePlace() const
{
    const Axis& axis = axes[Depth];
    const QRectF numbers = axis.numberBox();
    if (!axis.numbered || numbers.isEmpty() || axis.titleText.isEmpty() || axis.across)
        return QRectF();
    QRectF place(QPointF(), QFontMetrics(axis.titleFont).size(Qt::TextSingleLine, axis.titleText));
    place.moveCenter(QPointF(numbers.center().x(), 0.0));
    place.moveTop(numbers.bottom() + TitleGap);
    // Below the numbers of the other axes it would fall on (those under the
    // time axis start where the depth numbers end).
    for (bool clear = false; !clear;) {
        clear = true;
        for (Direction other : {Time, Value})
            for (const QRectF& number : axes[other].numbers)
                if (place.adjusted(-Plot3DTickRoom::SideGap, -TitleGap, Plot3DTickRoom::SideGap, TitleGap)
                        .intersects(number)) {
                    place.moveTop(number.bottom() + TitleGap);
                    clear = false;
                }
    }
    return place;
}

double SurfaceLayout::highestEdge(double left, double right) const
{
    double highest = std::numeric_limits<double>::infinity();
    for (const QLineF& edge : edges) {
        const double x1 = std::min(edge.x1(), edge.x2()), x2 = std::max(edge.x1(), edge.x2());
        if (x2 < left || x1 > right)
            continue;
        // The edge's height where it enters and leaves the span.
        const auto yAt = [&](double x) {
            return edge.dx() == 0.0 ? std::min(edge.y1(), edge.y2())
                                    : edge.y1() + (x - edge.x1()) * edge.dy() / edge.dx();
        };
        highest = std::min({highest, yAt(std::max(x1, left)), yAt(std::min(x2, right))});
    }
    return highest;
}

QRectF SurfaceLayout::valueTitlePlace() const
{
    const Axis& axis = axes[Value];
    const QRectF numbers = axis.numberBox();
    if (!axis.numbered || numbers.isEmpty() || axis.titleText.isEmpty())
        return QRectF();
    const QSizeF size = QFontMetrics(axis.titleFont).size(Qt::TextSingleLine, axis.titleText);
    QRectF place(QPointF(), size);
    if (!axis.across) {
        const QPointF top = axis.begin.y() < axis.end.y() ? axis.begin : axis.end;
        const bool left = numbers.center().x() < top.x();
        const double inner = left ? numbers.right() : numbers.left();
        const double outer = left ? numbers.left() : numbers.right();
        // Over the box, from the numbers' outer edge inwards, where its
        // edges leave room above them (a title beside the numbers would
        // take the width the surface needs); else half over the box; where
        // the edges rise too steeply, all of it outwards over the numbers.
        for (double centre : {outer + (left ? 0.5 : -0.5) * size.width(), inner}) {
            place.moveCenter(QPointF(centre, 0.0));
            const double bottom = std::min(numbers.top(), highestEdge(place.left(), place.right()));
            if (bottom >= numbers.top() - 2 * size.height()) {
                place.moveBottom(bottom - ValueTitleGap);
                return place;
            }
        }
        if (left)
            place.moveRight(inner);
        else
            place.moveLeft(inner);
        place.moveBottom(numbers.top() - ValueTitleGap);
        return place;
    }
    const QPointF middle = (axis.begin + axis.end) / 2;
    place.moveCenter(middle);
    if (numbers.center().y() > middle.y())
        place.moveTop(numbers.bottom() + ValueTitleGap);
    else
        place.moveBottom(numbers.top() - ValueTitleGap);
    return place;
}

Plot3DTickRoom SurfaceLayout::room(Direction direction) const
{
    const Axis& axis = axes[direction];
    const double span = axis.stop - axis.start;
    if (!axis.numbered || !(span > 0.0))
        return Plot3DTickRoom();
    const QPointF run = axis.end - axis.begin;
    return Plot3DTickRoom(run.x() / span, run.y() / span, axis.font);
}

double SurfaceLayout::overlap(Direction moved, Direction other, double inwards) const
{
    const Axis& a = axes[moved];
    const QPointF middle = (a.begin + a.end) / 2;
    const QPointF outwards = a.numberBox().center() - middle;
    const QPointF back = a.across ? QPointF(0.0, outwards.y() > 0 ? -inwards : inwards)
                                  : QPointF(outwards.x() > 0 ? -inwards : inwards, 0.0);
    double most = 0.0;
    for (const QRectF& number : a.numbers)
        for (const QRectF& theirs : axes[other].numbers) {
            // Numbers of two axes side by side are kept as far apart as
            // those of one: a number that comes that close goes out until
            // it is clear of the other, not only of the part they share.
            const QRectF mine = number.translated(back);
            if (!mine.adjusted(-Plot3DTickRoom::SideGap, -1, Plot3DTickRoom::SideGap, 1).intersects(theirs))
                continue;
            double needed = 0.0;
            if (a.across)
                needed =
                    outwards.y() > 0 ? theirs.bottom() + 1 - mine.top() : mine.bottom() + 1 - theirs.top();
            else
                needed = outwards.x() > 0 ? theirs.right() + Plot3DTickRoom::SideGap - mine.left()
                                          : mine.right() + Plot3DTickRoom::SideGap - theirs.left();
            most = std::max(most, needed);
        }
    return most;
}

double SurfaceLayout::titleDistance(Direction direction) const
{
    const Axis& axis = axes[direction];
    const QRectF numbers = axis.numberBox();
    const QRectF& title = axis.title;
    if (!axis.numbered || title.isEmpty() || numbers.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    if (axis.across)
        return title.center().y() > numbers.center().y() ? title.top() - numbers.bottom()
                                                         : numbers.top() - title.bottom();
    return title.center().x() < numbers.center().x() ? numbers.left() - title.right()
                                                     : title.left() - numbers.right();
}
