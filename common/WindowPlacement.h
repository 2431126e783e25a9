#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

// Puts a top-level window back where the settings file says it was, on
// whatever screen the program now starts: inside the free area of a screen
// (the desktop's panels left out), no larger than that area, with its title
// bar on it, maximised if it was left so. The window is placed once more as
// it is first shown (what it holds by then may have raised its minimum
// size), and once more when a window manager's frame round it, known only
// once it is shown, turns out other than the one it was placed with.
// Afterwards the user moves the window where they like.
class WindowPlacement : public QObject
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `frame` no larger than `available` and moved inside it.
    static QRect held(QRect frame, const QRect& available);
    // The screen that shows the middle of `frame`, else the primary one.
    static QScreen* screenFor(const QRect& frame);
    // Shows the window in `frame` (title bar and borders included), held
    // to the screen, or maximised on that screen.
    void apply(QRect frame, bool maximised);
    // What the window manager puts round the window now (none before it is shown).
    QMargins frameMargins() const;
    // Whether a window manager has put a frame round the window other than
    // the one it was placed with, or, framing it first, put it elsewhere.
    bool framedOtherwise() const;
    // Places the window again in the frame a window manager put round it.
    void fitFrame();
    // Moves the window back whole onto its screen where it reaches past it.
    void holdOnScreen();

    QWidget* window;
    // The frame round the window it was last placed with, as far as known.
    QMargins heldMargins;
    // Where it was last placed, title bar and borders included (for a
    // maximised window, where it goes back to).
    QRect placedFrame;
    bool shown = false;
    // Since a window manager's frame round the window was first known.
    QElapsedTimer sinceFramed;
    static constexpr qint64 SettlingMs = 3000;
    // Whether the window is new on the screen, where a window manager may
    // still be framing and placing it.
    bool settling() const;
    bool placing = false;
};
