#pragma once

#include "SurfaceView.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QVector>
#include <functional>

namespace SurfaceShotDetail
{
// The gap an axis keeps to its numbers is the library's private member; an
// explicit instantiation may name it, and the friend it defines hands out
// its pointer.
template <typename Tag, typename Tag::type Member> struct Expose {
    friend typename Tag::type member(Tag) { return Member; }
};
struct NumberGap {
    using type = int Qwt3D::Axis::*;
    friend type member(NumberGap);
};
template struct Expose<NumberGap, &Qwt3D::Axis::numbergap_>;
} // namespace SurfaceShotDetail

// A 3D surface as drawn on screen, taken apart by drawing it again with one
// part left out: the legend hidden, the axis titles blank, the numbers moved
// out of the picture. What differs between two pictures is the left-out
// part's pixels. Header-only: for the tests that link the views.
class SurfaceShot
{
public:
    QImage shown;          // the view as the user sees it
    QImage withoutLegend;  // the same view, the colour legend hidden
    QImage withoutTitles;  // without the legend and the axis titles
    QImage withoutNumbers; // without the legend, the titles and the axis numbers
    QImage withoutValue;   // without the legend and the value axis' title
    QImage withoutDepth;   // without the legend and the depth axis' title
    QRect legend;          // the legend's bar, frame and numbers
    QRect surface;         // the surface's own colours
    QRect valueTitle;
    QRect depthTitle;
    // Each number or date drawn beside the time, depth and value axes: the
    // groups of strokes that lie closer to each other than two labels do
    // (the axis keeps 12 blank pixels or more between two numbers side by
    // side, and more than 3 blank lines between two one above the other).
    QVector<QRect> numbers[3];

    // Waits until the view has settled (it fits itself over a few paints),
    // then draws it part by part.
    explicit SurfaceShot(SurfaceView* view)
    {
        shown = settled(view);
        view->showColorLegend(false);
        withoutLegend = redrawn(view);
        std::vector<Qwt3D::Axis>& axes = view->coordinates()->axes;
        // A title left out is drawn as blanks: a label not drawn at all
        // would change how the library blends the text after it.
        const auto blanked = [&](std::initializer_list<Qwt3D::AXIS> list, const QString& title) {
            return without(view, [&](bool off) {
                for (Qwt3D::AXIS a : list)
                    axes[a].setLabelString(off ? QString(title.size(), ' ') : title);
            });
        };
        withoutValue = blanked({Qwt3D::Z1, Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4}, view->valueAxisTitle());
        withoutDepth = blanked({Qwt3D::Y1, Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4}, SurfaceView::tr("Depth (cm)"));
        // The numbers are measured with both titles blank, so that what
        // their colour changes in the titles does not count.
        const auto blankTitles = [&](bool off) {
            for (Qwt3D::AXIS a : {Qwt3D::Z1, Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4})
                axes[a].setLabelString(off ? QString(view->valueAxisTitle().size(), ' ')
                                           : view->valueAxisTitle());
            for (Qwt3D::AXIS a : {Qwt3D::Y1, Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4})
                axes[a].setLabelString(off ? QString(SurfaceView::tr("Depth (cm)").size(), ' ')
                                           : SurfaceView::tr("Depth (cm)"));
        };
        blankTitles(true);
        withoutTitles = redrawn(view);
        // Numbers left out are put far outside the picture: drawn in the
        // background colour, the library's text would leave grey rims whose
        // shades change from one drawing to the next.
        int gaps[12] = {};
        for (int a = 0; a < int(axes.size()); ++a)
            gaps[a] = axes[a].*member(SurfaceShotDetail::NumberGap());
        const auto numbersAway = [&](int a, bool off) { axes[a].adjustNumbers(off ? OffScreen : gaps[a]); };
        withoutNumbers = without(view, [&](bool off) {
            for (int a = 0; a < int(axes.size()); ++a)
                numbersAway(a, off);
        });
        // One direction's numbers alone.
        for (int d = 0; d < 3; ++d) {
            const QImage alone = without(view, [&](bool off) {
                for (int a = 0; a < int(axes.size()); ++a)
                    if (direction(a) != d)
                        numbersAway(a, off);
            });
            numbers[d] = clusters(alone, withoutNumbers, 10, 3);
        }
        blankTitles(false);
        view->showColorLegend(true);
        view->updateGL();
        // The legend: its coloured bar, and what else goes with it beside
        // the bar (frame, numbers). Text elsewhere may blend a shade
        // differently without it.
        const auto inBar = [&](int x, int y) {
            return y >= 0 && y < shown.height() && coloured(row(shown, y)[x]) &&
                   differ(row(shown, y)[x], row(withoutLegend, y)[x], 120);
        };
        // Runs down the bar, not a stray pixel at the edge of some text:
        // the largest group of them (the library's text may differ by a
        // few coloured pixels from one drawing to the next).
        Group bar;
        const auto runs = groups(
            shown.size(),
            [&](int x, int y) {
                for (int dy = -2; dy <= 2; ++dy)
                    if (!inBar(x, y + dy))
                        return false;
                return true;
            },
            1, 1);
        for (const Group& group : runs)
            if (group.count > bar.count)
                bar = group;
        const QRect beside = bar.box.adjusted(-80, -10, 10, 10);
        legend = boxOf(
            shown, [&](int x, int y) { return beside.contains(x, y) && stroke(shown, withoutLegend, x, y); });
        surface = colouredBox(withoutLegend);
        valueTitle = largestCluster(withoutLegend, withoutValue);
        depthTitle = largestCluster(withoutLegend, withoutDepth);
    }

    // Pixels of the axis numbers inside a rectangle (a title's).
    int numberPixelsIn(const QRect& rect) const { return differences(withoutTitles, withoutNumbers, rect); }
    // Pixels of the surface's colours inside a rectangle (the legend's).
    int surfacePixelsIn(const QRect& rect) const
    {
        int count = 0;
        const QRect area = rect & withoutLegend.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += coloured(row(withoutLegend, y)[x]);
        return count;
    }
    // Anything but the background within `band` pixels of the picture's
    // edge: something drawn runs past it.
    bool edgeClear(int band) const
    {
        const QRect inner = shown.rect().adjusted(band, band, -band, -band);
        const QRgb background = row(shown, band / 2)[inner.center().x()];
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!inner.contains(x, y) && row(shown, y)[x] != background)
                    return false;
        return true;
    }
    // The direction (0 time, 1 depth, 2 value) of one of the library's
    // twelve axes.
    static int direction(int axis)
    {
        switch (axis) {
        case Qwt3D::X1:
        case Qwt3D::X2:
        case Qwt3D::X3:
        case Qwt3D::X4:
            return 0;
        case Qwt3D::Y1:
        case Qwt3D::Y2:
        case Qwt3D::Y3:
        case Qwt3D::Y4:
            return 1;
        default:
            return 2;
        }
    }
    // The boxes of the groups of differing strokes, a stroke joining a group
    // within `reachX` pixels across and `reachY` up or down. The pictures
    // differ in one part only: the faint strokes of small digits count.
    static QVector<QRect> clusters(const QImage& a, const QImage& b, int reachX, int reachY)
    {
        QVector<QRect> found;
        for (const Group& group : groups(a, b, reachX, reachY, 40))
            found.append(group.box);
        return found;
    }
    // The pixels of text, lines or surface there in one picture of the same
    // size and not in the other.
    static int differingPixels(const QImage& a, const QImage& b) { return differences(a, b, a.rect()); }
    // The bounding box of what differs between two pictures.
    static QRect differences(const QImage& a, const QImage& b)
    {
        return boxOf(a, [&](int x, int y) { return stroke(a, b, x, y); });
    }

private:
    static bool differ(QRgb a, QRgb b, int by)
    {
        return std::abs(qRed(a) - qRed(b)) > by || std::abs(qGreen(a) - qGreen(b)) > by ||
               std::abs(qBlue(a) - qBlue(b)) > by;
    }
    // The surface's colours run from green through yellow and red to white:
    // strongly saturated, unlike the black and grey of lines and text.
    static bool coloured(QRgb c)
    {
        const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
        return high - low > 80;
    }
    // A pixel of text or line there in one picture and not in the other: a
    // clear difference that goes on above or below (a stroke), not a pixel
    // at the rim of some other text that blends a shade differently.
    static bool stroke(const QImage& a, const QImage& b, int x, int y, int by = 120)
    {
        const auto at = [&](int row_) {
            return row_ >= 0 && row_ < a.height() && differ(row(a, row_)[x], row(b, row_)[x], by);
        };
        return at(y) && (at(y - 1) || at(y + 1));
    }
    // The bounding box of the largest group of differing strokes lying
    // within a few pixels of each other: a title, not the odd pixel that
    // other text blends differently without it.
    static QRect largestCluster(const QImage& a, const QImage& b)
    {
        // Words of a title lie further apart than its lines.
        Group best;
        for (const Group& group : groups(a, b, 14, 6, 120))
            if (group.count > best.count)
                best = group;
        return best.box;
    }
    struct Group {
        QRect box;
        int count = 0;
    };
    // The groups of strokes that differ by more than `by` in a colour, a
    // stroke joining a group within `reachX` pixels across and `reachY` up
    // or down.
    static std::vector<Group> groups(const QImage& a, const QImage& b, int reachX, int reachY, int by)
    {
        return groups(
            a.size(), [&](int x, int y) { return stroke(a, b, x, y, by); }, reachX, reachY);
    }
    // The groups of the pixels that pass, a pixel joining a group within
    // `reachX` pixels across and `reachY` up or down.
    template <typename Test>
    static std::vector<Group> groups(const QSize& size, Test test, int reachX, int reachY)
    {
        const int w = size.width(), h = size.height();
        std::vector<char> open(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                open[size_t(y) * w + x] = test(x, y);
        std::vector<Group> found;
        for (int start = 0; start < w * h; ++start) {
            if (!open[start])
                continue;
            open[start] = 0;
            std::vector<int> todo{start};
            Group group;
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                const int x = at % w, y = at / w;
                group.box |= QRect(x, y, 1, 1);
                ++group.count;
                for (int ny = std::max(0, y - reachY); ny <= std::min(h - 1, y + reachY); ++ny)
                    for (int nx = std::max(0, x - reachX); nx <= std::min(w - 1, x + reachX); ++nx)
                        if (open[size_t(ny) * w + nx]) {
                            open[size_t(ny) * w + nx] = 0;
                            todo.push_back(ny * w + nx);
                        }
            }
            found.push_back(group);
        }
        return found;
    }
    // The surface's own pixels: coloured, and amid coloured pixels all
    // round. Text drawn with coloured fringes (the titles, the numbers) has
    // no such block, so it is no part of the surface.
    static QRect colouredBox(const QImage& image)
    {
        return boxOf(image, [&](int x, int y) {
            if (x < 1 || y < 1 || x + 1 >= image.width() || y + 1 >= image.height())
                return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!coloured(row(image, y + dy)[x + dx]))
                        return false;
            return true;
        });
    }
    static const QRgb* row(const QImage& image, int y)
    {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y));
    }
    // The bounding box of the pixels that pass.
    template <typename Test> static QRect boxOf(const QImage& image, Test test)
    {
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    static int differences(const QImage& a, const QImage& b, const QRect& rect)
    {
        int count = 0;
        const QRect area = rect & a.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += stroke(a, b, x, y);
        return count;
    }
    // Pixels beyond the picture's edge where numbers left out are put.
    static constexpr int OffScreen = 100000;
    static QImage redrawn(SurfaceView* view)
    {
        view->updateGL();
        return view->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    }
    // The view fits itself one step per paint, each step run from the event
    // loop after the paint that measured it; on a busy machine a step can
    // take longer than a wait, so no number of waits is enough. It has
    // settled when the event loop, run in between, leaves the picture as it
    // was twice in a row (one step too small to show does not end it), up
    // to a minute.
    static QImage settled(SurfaceView* view)
    {
        QImage last = redrawn(view);
        QDeadlineTimer deadline(60000);
        for (int same = 0; same < 2 && !deadline.hasExpired();) {
            QTest::qWait(100);
            const QImage next = redrawn(view);
            same = next == last ? same + 1 : 0;
            last = next;
        }
        return last;
    }
    // The view drawn with a part switched off, then with it back.
    static QImage without(SurfaceView* view, const std::function<void(bool)>& off)
    {
        off(true);
        const QImage image = redrawn(view);
        off(false);
        return image;
    }
};
