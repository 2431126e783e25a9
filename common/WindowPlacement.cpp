#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace
{
// Far beyond any desktop, and far enough inside the range of an int that
// sums of a coordinate and a size stay in it.
const int FarOut = 1 << 24;
// No window manager's border or title bar comes near this.
const int FrameMarginLimit = 128;
// A window is asked to move only a few times before the window system
// answers (placed, shown, framed, held on the screen).
const int FormerPlacesKept = 8;

int bounded(qint64 value, int low, int high)
{
    return int(qBound<qint64>(low, value, high));
}

// A rectangle from outside input, its corners where a rectangle can reach.
QRect boundedRect(const QPoint& topLeft, qint64 width, qint64 height)
{
    return QRect(bounded(topLeft.x(), -FarOut, FarOut), bounded(topLeft.y(), -FarOut, FarOut),
                 bounded(width, 1, FarOut), bounded(height, 1, FarOut));
}

QRect boundedRect(const QRect& rect)
{
    return boundedRect(rect.topLeft(), qint64(rect.right()) - rect.left() + 1,
                       qint64(rect.bottom()) - rect.top() + 1);
}

// Whether `margins` can be a window manager's frame round a window of
// `size`: none negative or wider than a frame comes, round the window.
bool frameLike(const QMargins& margins, const QSize& size)
{
    const int widest = qMax(qMax(margins.left(), margins.right()), qMax(margins.top(), margins.bottom()));
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0 &&
           widest <= FrameMarginLimit && margins.left() + margins.right() < size.width() &&
           margins.top() + margins.bottom() < size.height();
}

// The toolkit's geometry record, as QWidget::saveGeometry writes it in
// versions 1 to 3.
struct Record {
    QRect frame;
    QRect normal;
    QRect geometry;
    bool maximised = false;
};

// What the toolkit knows of the frame round a top-level window.
QMargins frameRound(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

bool read(const QByteArray& bytes, Record* record)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor;
    if (magic != 0x1D9D0CB || major < 1 || major > 3)
        return false;
    qint32 screen = 0;
    quint8 maximised = 0;
    quint8 fullScreen = 0;
    stream >> record->frame >> record->normal >> screen >> maximised >> fullScreen;
    // Records before version 3 do not say where the window stood in its
    // frame: taken as a window without one.
    record->geometry = record->frame;
    if (major > 1) {
        qint32 screenWidth = 0;
        stream >> screenWidth;
    }
    if (major > 2)
        stream >> record->geometry;
    record->maximised = maximised != 0;
    return stream.status() == QDataStream::Ok;
}
} // namespace

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window(window)
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowPlacement::restore(const QByteArray& bytes)
{
    Record record;
    if (!read(bytes, &record))
        return false;
    const QRect frame = boundedRect(record.frame);
    const QRect geometry = boundedRect(record.geometry);
    // Where the frame stood round the window: what a window manager will put
    // round it again, as far as it can be known before the window is shown.
    QMargins margins(geometry.left() - frame.left(), geometry.top() - frame.top(),
                     frame.right() - geometry.right(), frame.bottom() - geometry.bottom());
    if (!frameLike(margins, frame.size()))
        margins = QMargins();
    // A maximised window goes back to its normal place when the user asks;
    // it is maximised on the screen of that place.
    const QRect normal = boundedRect(record.normal);
    heldMargins = margins;
    apply(record.maximised ? normal.marginsAdded(margins) : geometry.marginsAdded(margins), record.maximised);
    return true;
}

void WindowPlacement::place(const QPoint& framePosition, const QSize& size)
{
    heldMargins = knownMargins();
    apply(boundedRect(framePosition, qint64(size.width()) + heldMargins.left() + heldMargins.right(),
                      qint64(size.height()) + heldMargins.top() + heldMargins.bottom()),
          false);
}

QRect WindowPlacement::held(QRect frame, const QRect& available)
{
    frame = boundedRect(frame);
    const int width = qMin(frame.width(), available.width());
    const int height = qMin(frame.height(), available.height());
    return QRect(qBound(available.left(), frame.left(), available.right() - width + 1),
                 qBound(available.top(), frame.top(), available.bottom() - height + 1), width, height);
}

QScreen* WindowPlacement::screenFor(const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(boundedRect(frame).center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

void WindowPlacement::apply(QRect frame, bool maximised)
{
    placing = true;
    const QScreen* screen = screenFor(frame);
    const QRect available = screen ? screen->availableGeometry() : boundedRect(frame);
    // No smaller than the window can be; its contents keep that within the
    // screen (their pages scroll). Its layout sets that minimum when it next
    // runs, which may not have been since the contents changed.
    if (window->layout())
        window->layout()->activate();
    const QSize size = QLayout::closestAcceptableSize(
        window,
        frame.marginsRemoved(heldMargins).size().boundedTo(available.marginsRemoved(heldMargins).size()));
    frame.setSize(size.grownBy(heldMargins));
    frame = held(frame, available);
    // The whole frame on the screen; where the window cannot be made small
    // enough for that, its frame's top left corner (the title bar's start).
    const QMargins& m = heldMargins;
    const QPoint at(
        qBound(available.left() + m.left(), frame.left() + m.left(),
               qMax(available.left() + m.left(), available.right() + 1 - size.width() - m.right())),
        qBound(available.top() + m.top(), frame.top() + m.top(),
               qMax(available.top() + m.top(), available.bottom() + 1 - size.height() - m.bottom())));
    placedFrame = QRect(at, size).marginsAdded(heldMargins);
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // Placed by the window's own rectangle, inside the frame it is expected
    // to get: a position given for the frame is taken for the window's own
    // by a window manager that has not framed it yet, and the window would
    // stand a title bar higher at every start.
    const QPoint before = geometry().topLeft();
    window->setGeometry(QRect(placedFrame.topLeft() + QPoint(heldMargins.left(), heldMargins.top()), size));
    asked(before);
    if (maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    placing = false;
}

QMargins WindowPlacement::knownMargins() const
{
    // Just after a window manager takes the window into its frame, the
    // toolkit may measure a frame not yet grown round it.
    const QMargins known = frameRound(window);
    return frameLike(known, window->frameGeometry().size()) ? known : QMargins();
}

QMargins WindowPlacement::frameMargins(const QWidget* window)
{
    const auto* placement = window->findChild<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly);
    if (!placement)
        return frameRound(window);
    const QMargins known = placement->knownMargins();
    return known.isNull() ? placement->heldMargins : known;
}

QRect WindowPlacement::frame() const
{
    QRect frame = geometry().marginsAdded(frameMargins(window));
    // A window manager may first show a new window where it likes (the
    // screen's corner): it goes where it was placed, and is held from there.
    if (framed && !followed)
        frame.moveTopLeft(placedFrame.topLeft());
    return frame;
}

bool WindowPlacement::maximised() const
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && event->type() == QEvent::Move) {
        // Moved by other than a report of the window system: asked to stand
        // there, as when the program places it.
        const QPoint before = standing;
        standing = geometry().topLeft();
        if (!placing && !event->spontaneous() && window->isWindow()) {
            asked(before);
            // Placed there once shown (a move before that is the toolkit's
            // own, sent as it shows the window): a window manager's first
            // frame, should it come only now, goes round the window where the
            // program moved it.
            if (shown && window->isVisible() && !followed)
                placedFrame.moveTopLeft(standing - QPoint(heldMargins.left(), heldMargins.top()));
        }
    }
    if (watched != window || placing)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !shown) {
        // What the window holds may have raised its minimum size since it
        // was placed: placed again, just before it goes on the screen.
        shown = true;
        apply(placedFrame.isValid() ? placedFrame : window->frameGeometry(), maximised());
        return QObject::eventFilter(watched, event);
    }
    if (!shown || !window->isVisible() || maximised())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Paint)
        frameReported();
    // Looked at once the layout has taken in what asked for it.
    if (event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &WindowPlacement::fitWithinScreen, Qt::QueuedConnection);
    if (event->type() == QEvent::Resize && !event->spontaneous()) {
        // The toolkit sent the new size with the place an older report left
        // it holding: the window manager would put the window back there.
        if (heldWhereItStood())
            QMetaObject::invokeMethod(this, &WindowPlacement::askAgain, Qt::QueuedConnection);
        // What the window holds needed more room (a page of graphs in large
        // fonts) and the program grew the window to it: held on the screen
        // if that takes it past the edge. A resize the window system reports
        // is the user's, and stays.
        const QSize before = static_cast<const QResizeEvent*>(event)->oldSize();
        QMetaObject::invokeMethod(
            this, [this, before] { holdOnScreen(before); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

bool WindowPlacement::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    // The X toolkit reads the frame again only when the window system next
    // reports where the window stands, and tells the window nothing where
    // that is unchanged (a new theme's taller title bar round a window the
    // user then narrows): looked at once it has read the report.
    if (eventType != "xcb_generic_event_t" || !window->internalWinId())
        return false;
    // A window manager that frames the window announces the frame in a
    // property of it (its extents), which may come after the last report of
    // where the window stands: a first frame looked at while the toolkit
    // knew none yet is looked at again then, so the window never stays with
    // its title bar above the screen waiting for a move of its own.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto type = event->response_type & 0x7f;
    const bool moved =
        type == XCB_CONFIGURE_NOTIFY &&
        reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window->internalWinId();
    if (moved ||
        (type == XCB_PROPERTY_NOTIFY &&
         reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == window->internalWinId()))
        QMetaObject::invokeMethod(this, &WindowPlacement::frameReported, Qt::QueuedConnection);
    if (moved) {
        // A window manager's own report gives the place the toolkit takes.
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (event->response_type & 0x80)
            standing = QPoint(configure->x, configure->y);
        const unsigned report = ++reports;
        QMetaObject::invokeMethod(
            this, [this, report] { standsReported(report); }, Qt::QueuedConnection);
    }
    return false;
}

QRect WindowPlacement::geometry() const
{
    const QWindow* handle = window->windowHandle();
    return window->isWindow() && handle && handle->handle() ? handle->geometry() : window->geometry();
}

void WindowPlacement::asked(const QPoint& before)
{
    standing = geometry().topLeft();
    // Asked again before the window system answered: a report older than
    // the last request may still show where the window stood before any of
    // them, or where an earlier one asked it to stand. That place is not
    // always where the window stood when asked again: a report of an older
    // place read in between (the frame taken round a new window) left the
    // toolkit holding that one.
    const bool earlierUnanswered = awaitingAnswer && !answered;
    if (!earlierUnanswered)
        formerPlaces.clear();
    const auto keep = [this](const QPoint& place) {
        if (formerPlaces.size() == FormerPlacesKept)
            formerPlaces.removeFirst();
        formerPlaces << place;
    };
    if (earlierUnanswered && askedFor != before)
        keep(askedFor);
    keep(before);
    formerPlaces.removeAll(standing);
    awaitingAnswer = !formerPlaces.isEmpty();
    answered = false;
    askedFor = standing;
    reportsWhenAsked = reports;
}

void WindowPlacement::standsReported(unsigned report)
{
    // Only a report read after the window was asked to move answers that;
    // the toolkit has taken it by now, though the widget may not have yet.
    if (!awaitingAnswer || report <= reportsWhenAsked)
        return;
    standing = geometry().topLeft();
    if (standing == askedFor)
        answered = true;
    else if (!formerPlaces.contains(standing))
        awaitingAnswer = false;
}

bool WindowPlacement::heldWhereItStood() const
{
    return awaitingAnswer && ownWindow() && formerPlaces.contains(geometry().topLeft());
}

bool WindowPlacement::ownWindow() const
{
    // A dock put back in the main window is no window of its own.
    return window->isWindow() && !maximised() && window->isVisible();
}

void WindowPlacement::measureAnnouncedFrame()
{
    // The toolkit reads the frame a window manager announced only as it
    // reads a report that moves or resizes the window. One announced after
    // the last report (the frame round a new window framed where it was
    // placed, a new theme's taller title bar) would stay unknown until the
    // window moves, the title bar above the screen meanwhile. A resize to
    // the size the window has has the toolkit measure the frame again and
    // tells the widget nothing.
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle() || handle->size() != window->size() ||
        handle->frameMargins() == frameRound(window))
        return;
    QResizeEvent resize(handle->size(), handle->size());
    QCoreApplication::sendEvent(handle, &resize);
}

void WindowPlacement::frameReported()
{
    if (!shown || !window->isVisible() || maximised())
        return;
    measureAnnouncedFrame();
    // The toolkit learns the window manager's frame after the window's
    // first move; none is what it knows of a window not framed yet, as
    // well as of one that no window manager frames.
    const QMargins known = knownMargins();
    if (!known.isNull())
        framed = true;
    if (framed && (!followed || (!known.isNull() && known != heldMargins)))
        QMetaObject::invokeMethod(this, &WindowPlacement::fitFrame, Qt::QueuedConnection);
}

void WindowPlacement::holdOnScreen(const QSize& before)
{
    if (maximised() || !window->isVisible())
        return;
    // At least as large as what it holds needs: a report of the window at
    // its old size, read just as it grew, makes the toolkit hold that size
    // for a moment, and the window manager grows it afterwards all the same.
    const QSize size = window->size().expandedTo(window->minimumSize());
    QRect current = frame();
    current.setSize(size.grownBy(frameMargins(window)));
    const QScreen* screen = screenFor(current);
    if (!screen)
        return;
    // A window grows to the right and down; one the user left partly off
    // the screen stays there unless its growth reaches past the edge.
    const QRect available = screen->availableGeometry();
    if ((size.width() > before.width() && current.right() > available.right()) ||
        (size.height() > before.height() && current.bottom() > available.bottom()))
        apply(current, false);
}

void WindowPlacement::fitWithinScreen()
{
    if (!followed || !ownWindow())
        return;
    const QRect current = frame();
    const QScreen* screen = screenFor(current);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize smallest =
        window->minimumSizeHint().expandedTo(window->minimumSize()).grownBy(frameMargins(window));
    if ((current.width() > available.width() && smallest.width() < current.width()) ||
        (current.height() > available.height() && smallest.height() < current.height()))
        apply(current, false);
}

void WindowPlacement::askAgain()
{
    // Asked when the toolkit sent a size with a place an older report left
    // it holding; that request still stands after a report of where the
    // program asked the window to be (read since, but sent before the
    // window manager read the new size). Left alone where a later report put
    // the window elsewhere (the user took it), or it is no window of its own
    // now.
    if (!heldWhereItStood() && !(awaitingAnswer && ownWindow() && geometry().topLeft() == askedFor))
        return;
    placing = true;
    window->setGeometry(QRect(askedFor, geometry().size()));
    standing = askedFor;
    placing = false;
    // What the window system reports from here on answers this request.
    reportsWhenAsked = reports;
}

void WindowPlacement::fitFrame()
{
    // The toolkit may have let go of the frame for a moment (it asks the
    // window manager again): the one last known stands in.
    const QMargins margins = frameMargins(window);
    if (maximised() || !window->isVisible() || margins.isNull() || (followed && knownMargins().isNull()))
        return;
    // A window manager places a new window before it shows it: once the
    // window is shown on the screen, where it stands is that placement.
    const bool first = !followed;
    if (first && !(window->windowHandle() && window->windowHandle()->isExposed()))
        return;
    const QPoint frameAt = geometry().topLeft() - QPoint(margins.left(), margins.top());
    followed = true;
    if (margins == heldMargins && (!first || frameAt == placedFrame.topLeft()))
        return;
    heldMargins = margins;
    // The first frame the window gets goes where the frame was placed, round
    // the window's size; a later one (the user changed the window manager's
    // theme) is only held on the screen where it stands.
    apply(QRect(first ? placedFrame.topLeft() : frameAt, geometry().size().grownBy(margins)), false);
    // What the window holds measures its room again with the new frame.
    QMetaObject::invokeMethod(this, &WindowPlacement::fitWithinScreen, Qt::QueuedConnection);
}
