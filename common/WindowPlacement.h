#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QVector>

class QScreen;
class QWidget;

// Puts a top-level window back where the settings file says it was, on
// whatever screen the program now starts: inside the free area of a screen
// (the desktop's panels left out), no larger than that area, with its title
// bar on it, maximised if it was left so. The window is placed once more as
// it is first shown (what it holds by then may have raised its minimum
// size), and once more when a window manager first frames it, should it put
// the window elsewhere or round it a frame other than the one it was placed
// with. Afterwards the user moves the window where they like; it is only
// held on the screen when what it holds makes it grow past the screen's
// edge, or a new frame (another theme) does.
class WindowPlacement : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Watches `window` (a top-level widget) for its frame; owned by it.
    explicit WindowPlacement(QWidget* window);

    // The toolkit's own record of a window (QWidget::saveGeometry): false,
    // and the window left as it is, when `record` is not one.
    bool restore(const QByteArray& record);
    // A frame at `framePosition` round a window of `size`, as earlier
    // versions stored them.
    void place(const QPoint& framePosition, const QSize& size);

    // The frame a window manager puts round `window`, or, before it has, the
    // one the window was placed to get (none for a window not placed).
    static QMargins frameMargins(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    // `frame` no larger than `available` and moved inside it.
    static QRect held(QRect frame, const QRect& available);
    // The screen that shows the middle of `frame`, else the primary one.
    static QScreen* screenFor(const QRect& frame);
    // Shows the window in `frame` (title bar and borders included), held
    // to the screen, or maximised on that screen.
    void apply(QRect frame, bool maximised);
    // What the window manager puts round the window now (none before it is
    // shown, and none for a moment while the toolkit asks for it again).
    QMargins knownMargins() const;
    // The window's frame as far as known: the frame it was placed to get
    // stands in for one not known; and until the window manager's first
    // placement is followed, the window is where it was placed.
    QRect frame() const;
    bool maximised() const;
    // Has the toolkit measure the window's frame again where the window
    // manager announced another than the toolkit holds.
    void measureAnnouncedFrame();
    // Fits the window to the frame the toolkit now knows round it, where
    // that is the window manager's first or another than it was placed with.
    void frameReported();
    // Places the window again in the first frame a window manager puts round
    // it, where it was placed; a later frame of another size is held on the
    // screen where it stands.
    void fitFrame();
    // Moves the window back whole onto its screen where, grown from
    // `before`, it reaches past the screen's right or bottom edge.
    void holdOnScreen(const QSize& before);
    // Fits the window to its screen's free area where its frame is larger
    // than that and what it holds now lets it be smaller: what the window
    // holds may have measured its room before the frame's size was known
    // (a page of graphs given all the height the screen has).
    void fitWithinScreen();
    // Where the toolkit holds the window's own rectangle to stand: where the
    // window system last reported it or the program last asked it to stand,
    // whichever it read last, and the place it sends with the window's next
    // size. The widget learns a report only a moment later.
    QRect geometry() const;
    // The window was asked to move from `before` (its own rectangle's top
    // left corner) to where it now stands.
    void asked(const QPoint& before);
    // Looks at where the toolkit holds the window to stand once it has read
    // the window system's `report` (counted from the first) of where it is.
    void standsReported(unsigned report);
    // Asks once more for the window where it was last asked to stand, at
    // its size now: the toolkit sent that size with the place where the
    // window stood before, which a report older than the request made it
    // take for where the window stands (and still does, or a report of the
    // asked place read since has not undone that request).
    void askAgain();
    // Whether the toolkit holds the window to stand where it stood before it
    // was last asked to move (or where it was asked to stand before that).
    bool heldWhereItStood() const;
    // Shown as a window of its own, neither maximised nor put back in
    // another window.
    bool ownWindow() const;

    QWidget* window;
    // The frame round the window it was last placed with, as far as known.
    QMargins heldMargins;
    // Where it was last placed, title bar and borders included (for a
    // maximised window, where it goes back to).
    QRect placedFrame;
    bool shown = false;
    // Whether a window manager has framed the shown window.
    bool framed = false;
    // Whether the window manager's first placement of the shown window has
    // been followed: what moves the window afterwards is not undone.
    bool followed = false;
    bool placing = false;
    // Where the window's own rectangle stands, as the program last saw it;
    // where it was last asked to stand (placed, or moved by the program);
    // where it stood before, and where earlier requests the window system
    // has not answered yet asked it to stand; whether it may still report
    // the window at one of those places, and whether it has reported it
    // where it was last asked to stand. A window manager may report an old
    // place after the program asked for the new one (a report it sent
    // before it read the request, or its answer to a size the toolkit sent
    // with that place); the toolkit takes that report for where the window
    // stands and sends that place with the window's next size, so the
    // program then asks for the new place once more. A report of a third
    // place (the user's move, the window manager's own choice) ends the
    // watch, and so does the program's next request once the last one was
    // answered.
    QPoint standing;
    QPoint askedFor;
    QVector<QPoint> formerPlaces;
    bool awaitingAnswer = false;
    bool answered = false;
    // The window system's reports of where the window stands read so far,
    // and when the window was last asked to move.
    unsigned reports = 0;
    unsigned reportsWhenAsked = 0;
};
