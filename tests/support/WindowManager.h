#pragma once

#include <QAbstractNativeEventFilter>
#include <QMap>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

// How long a window test waits for the state it compares: a display and a
// window manager starved by a busy machine take seconds to answer, and a
// wait ends as soon as the state is there.
constexpr int WindowSettleMs = 60000;

// Whether the windows have frames that a window manager draws (and
// maximises them): on an X display where one runs.
bool windowManaged();

// The window shown, and framed where a window manager frames it: placed in
// its frame by then, unless it draws its own title bar.
bool shownAndFramed(QWidget* window);

// Waits until the display's window manager has done all it was asked before
// (its start, a reconfiguration): a window shown next is framed and placed
// by the settings it runs with from then on, as on a desktop at work. True
// at once where no window manager runs; false where it does not answer.
bool windowManagerSettled();

// Has the display's window manager (openbox) read settings of its own: the
// system's with each key of `changes` replaced by its value, as a user
// reconfigures it. The first call puts a window manager reading them in
// place of the session's. False where none can.
bool reconfigureWindowManager(const QMap<QString, QString>& changes);
// The same with the system's settings, where the window manager was
// reconfigured.
void resetWindowManager();

// The area a desktop's panels leave free, as a window manager announces it
// on the X display (the whole screen for a null `area`).
void setFreeArea(const QRect& area);

// The frame the window manager has put round the shown `window`, as it
// announces it on the X display (none where it has not).
QMargins frameExtents(const QWidget* window);

// Where the display holds the shown `window` and the frame round it, as a
// failed check prints it beside what the toolkit holds: "window x,y w x h
// in a frame x,y w x h" (empty where there is no display to ask).
QString displayedAt(const QWidget* window);

// Moves the shown `window`'s frame to `frameAt` and waits until the window
// system reports it there and the program has answered that report: where
// the frame then stands, once whatever the program does about the move has
// been done.
QPoint movedTo(QWidget* window, const QPoint& frameAt);

// The same for the shown `window`'s own rectangle set to `geometry` (or
// as near as the window's minimum size lets it): where it then stands.
QRect placedAt(QWidget* window, const QRect& geometry);

// Announces `extents` as the frame round the shown `window`, as a window
// manager does after it has framed the window or read a new theme, and
// waits until the program has read the announcement and answered it.
bool frameAnnounced(QWidget* window, const QMargins& extents);

// The program has answered all it has been told so far: the calls it
// queued in answer have run.
void answered();

// Stops the display's window manager while it lives: what the program asks
// of it waits, unread, as it would while the window manager is busy.
class WindowManagerPaused
{
public:
    WindowManagerPaused();
    ~WindowManagerPaused();
    WindowManagerPaused(const WindowManagerPaused&) = delete;
    WindowManagerPaused& operator=(const WindowManagerPaused&) = delete;
    bool paused() const { return pid > 0; }

private:
    long pid = 0;
};

// Reports the shown `window`'s own rectangle at `at` as a window manager
// does (a report it may have sent before it read the program's last
// request), and waits until the program has read it and answered.
bool reportedAt(QWidget* window, const QPoint& at);
// The same report, sent on to the program but not read by it yet: it reads
// it when it next looks at what the window system sent.
bool reportSent(QWidget* window, const QPoint& at);

// Runs `call` once, the moment the program has read the next report of where
// `window` stands and before the toolkit takes it for the window's place: as
// a request the program makes just after it read an older report. Made
// before the window, whose own watch of the reports it then follows.
// The call runs later than the code that armed it, from the event loop of
// whatever wait reads the report: it holds what it uses by value, or the
// window by reference. It never runs once the window is gone, and is let go
// once it has run.
class RequestAsReportRead : public QAbstractNativeEventFilter
{
public:
    RequestAsReportRead();
    ~RequestAsReportRead() override;
    RequestAsReportRead(const RequestAsReportRead&) = delete;
    RequestAsReportRead& operator=(const RequestAsReportRead&) = delete;
    void arm(QWidget* window, const std::function<void()>& call);
    bool called() const { return done; }

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    QPointer<QWidget> window;
    std::function<void()> call;
    bool done = false;
};
