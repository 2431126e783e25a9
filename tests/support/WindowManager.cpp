#include "WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QResizeEvent>
#include <QTest>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/prctl.h>
#include <sys/types.h>
#include <utility>
#include <xcb/xcb.h>

namespace
{
// A connection of the test's own to the X display, beside the toolkit's:
// asking the display through it costs a round trip, where a helper program
// would cost a process start, which a busy machine makes slow.
class OwnConnection
{
public:
    OwnConnection() : connection(xcb_connect(nullptr, nullptr)) {}
    ~OwnConnection() { xcb_disconnect(connection); }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    bool open() const { return !xcb_connection_has_error(connection); }
    xcb_connection_t* get() const { return connection; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

private:
    xcb_connection_t* connection;
};

xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values the X display holds in the property `name` of `window`
// (of the root window where it is 0): none where it holds no such property
// or there is no display to ask.
QVector<quint32> cardinals(const QByteArray& name, xcb_window_t window)
{
    OwnConnection display;
    if (!display.open())
        return {};
    xcb_connection_t* connection = display.get();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window ? window : display.root(), atomNamed(connection, name),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    QVector<quint32> values;
    if (reply && reply->format == 32) {
        const auto* first = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QVector<quint32>(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

QVector<quint32> rootCardinals(const QByteArray& name)
{
    return cardinals(name, 0);
}
} // namespace

namespace
{
// Counts the reports of the window system on where a window stands: the
// moves and resizes it reports, and those of an X window manager that keep
// the window where the toolkit already put it (which reach the window as
// nothing).
class ReportedMoves : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ReportedMoves(QWidget* window) : window(window)
    {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ReportedMoves() override
    {
        if (window)
            window->removeEventFilter(this);
    }
    // Whether the window system has reported where the window stands since.
    // A window of the offscreen platform stands where it is put at once, and
    // so does one on an X display without a window manager: the server
    // carries the request out as asked.
    bool done() const { return count > 0 || QGuiApplication::platformName() != "xcb" || !windowManaged(); }
    // Whether the window system has reported anything of the window since.
    bool read() const { return count > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            event->spontaneous())
            ++count;
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (window && eventType == "xcb_generic_event_t" &&
            (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window->internalWinId())
            ++count;
        return false;
    }

private:
    QPointer<QWidget> window;
    int count = 0;
};
// The window the window manager names on the root window while it runs
// (0 where none has).
xcb_window_t supportingWindow()
{
    return xcb_window_t(rootCardinals("_NET_SUPPORTING_WM_CHECK").value(0));
}

// The window manager a test started in place of the session's: a child of
// the test that the system kills when the test ends, however it ends (a
// stopped one included, which would otherwise never notice its display go).
class OwnWindowManager : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};
std::unique_ptr<OwnWindowManager> ownWindowManager;
bool reconfigured = false;

// The window manager stopped now, and the test's own, for the signal
// handlers of a test that dies while one is stopped.
volatile sig_atomic_t stoppedPid = 0;
volatile sig_atomic_t ownPid = 0;
const int FatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGQUIT};
struct sigaction earlierActions[sizeof FatalSignals / sizeof *FatalSignals];

// A test that dies (a failed assertion in the toolkit, its watchdog, ctest's
// limit) leaves no window manager stopped, nor one of its own running.
void resumeAndEnd(int signal)
{
    if (stoppedPid > 0)
        ::kill(pid_t(stoppedPid), SIGCONT);
    if (ownPid > 0) {
        ::kill(pid_t(ownPid), SIGKILL);
    }
    for (size_t i = 0; i < sizeof FatalSignals / sizeof *FatalSignals; ++i)
        if (FatalSignals[i] == signal)
            ::sigaction(signal, &earlierActions[i], nullptr);
    ::raise(signal);
}

void watchForDeath()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    for (size_t i = 0; i < sizeof FatalSignals / sizeof *FatalSignals; ++i) {
        // A signal the test was started to ignore (under nohup, or in the
        // background of a shell) ends nothing, so it stays ignored: a handler
        // would resume a window manager the test still holds stopped.
        if (::sigaction(FatalSignals[i], nullptr, &earlierActions[i]) != 0 ||
            (!(earlierActions[i].sa_flags & SA_SIGINFO) && earlierActions[i].sa_handler == SIG_IGN))
            continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = resumeAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(FatalSignals[i], &action, nullptr);
    }
}

// Ends the test's own window manager as the test ends.
void endOwnWindowManager()
{
    if (!ownWindowManager)
        return;
    ::kill(pid_t(ownWindowManager->processId()), SIGCONT);
    ownWindowManager->terminate();
    if (!ownWindowManager->waitForFinished(WindowSettleMs))
        ownWindowManager->kill();
    ownWindowManager->waitForFinished(WindowSettleMs);
    ownPid = 0;
    ownWindowManager.reset();
}

// The process of the window manager that manages the screen now: the test's
// own once it has started one (the session's may still be handing the
// screen over), else the one the root window names; 0 where none runs.
long managingPid()
{
    if (ownWindowManager)
        return ownWindowManager->state() == QProcess::Running ? long(ownWindowManager->processId()) : 0;
    const long found = long(rootCardinals("_OPENBOX_PID").value(0));
    QFile command(QString("/proc/%1/comm").arg(found));
    if (found <= 0 || !command.open(QIODevice::ReadOnly) || !command.readAll().startsWith("openbox"))
        return 0;
    return found;
}
} // namespace

bool windowManaged()
{
    static const bool managed = supportingWindow() != 0;
    return managed;
}

namespace
{
// The state the system gives the process `pid` ("R" running, "S" asleep,
// "T" stopped...): "none" where there is none.
QString processState(long pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    return pid > 0 && stat.open(QIODevice::ReadOnly) ? QString::fromLatin1(stat.readAll()).section(' ', 2, 2)
                                                     : "none";
}

// Why the display's window manager answers nothing now: it has ended, or
// it is stopped (by a test that died holding it). Empty where it can answer.
QString whyNoAnswer()
{
    if (!windowManaged())
        return QString();
    const QString state = processState(managingPid());
    if (state == "none")
        return "no window manager runs on the display";
    if (state == "T" || state == "t")
        return "the display's window manager is stopped";
    return QString();
}

// Waits until `state` holds where the display's window manager brings it
// about; a window manager that cannot answer ends the wait at once, with a
// message, in place of having it wait out its limit.
bool waitForWindowManager(const std::function<bool()>& state, const char* what)
{
    QElapsedTimer sinceLooked;
    QString why;
    const auto reachedOrHopeless = [&] {
        if (state())
            return true;
        if (sinceLooked.isValid() && sinceLooked.elapsed() < 500)
            return false;
        sinceLooked.start();
        why = whyNoAnswer();
        return !why.isEmpty();
    };
    if (QTest::qWaitFor(reachedOrHopeless, WindowSettleMs) && state())
        return true;
    if (!why.isEmpty())
        qWarning("%s: no %s comes", qPrintable(why), what);
    return false;
}
} // namespace

namespace
{
// Asks openbox to read its settings again (with `reconfigure`), as
// `openbox --reconfigure` does, and waits until it has done all it was asked
// up to then.
bool settled(bool reconfigure)
{
    if (!windowManaged())
        return true;
    // The window manager reads requests in the order the display got them,
    // and only in its main loop, which it enters once it has started or
    // reconfigured (taking in the windows that stand on the screen by
    // then). Its answer to a request sent now, the frame it would put round
    // a window of the test's own, comes after all it had been asked before.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    const xcb_window_t probe = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    const auto send = [connection, screen](xcb_window_t window, xcb_atom_t type, uint32_t first) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        message.data.data32[0] = first;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    };
    // Sent on the same connection as the request after it, which the
    // window manager then reads after it (a command's own connection may be
    // read after the test's next requests).
    if (reconfigure)
        send(screen->root, atomNamed(connection, "_OB_CONTROL"), 1);
    send(probe, request, 0);
    xcb_flush(connection);
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QString why;
    while (!answered && why.isEmpty() && waited.elapsed() < WindowSettleMs &&
           !xcb_connection_has_error(connection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        // A window manager that is starting drops what it was sent before
        // its main loop: asked again every so often.
        if (!event && sinceAsked.elapsed() > 500) {
            send(probe, request, 0);
            xcb_flush(connection);
            sinceAsked.restart();
            why = whyNoAnswer();
        }
        if (!event) {
            QTest::qWait(10);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            answered = property->window == probe && property->atom == extents;
        }
        std::free(event);
    }
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    xcb_disconnect(connection);
    if (!answered && !why.isEmpty())
        qWarning("%s: it has not done what it was asked", qPrintable(why));
    return answered;
}
} // namespace

bool windowManagerSettled()
{
    return settled(false);
}

bool reconfigureWindowManager(const QMap<QString, QString>& changes)
{
    QFile system("/etc/xdg/openbox/rc.xml");
    if (!windowManaged() || !system.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(system.readAll());
    for (auto change = changes.begin(); change != changes.end(); ++change)
        text.replace(change.key(), change.value());
    // In the test's own home.
    const QString path = QDir::home().filePath("openbox-rc.xml");
    QFile settings(path);
    if (!settings.open(QIODevice::WriteOnly) || settings.write(text.toUtf8()) < 0 || !settings.flush())
        return false;
    settings.close();
    // Asked as `openbox --reconfigure` asks, and waited for: on a busy
    // machine the window manager reads the request long after it is sent,
    // and a window shown meanwhile would be framed and placed by whichever
    // settings it holds by then (another test's own placement of every
    // window included).
    if (reconfigured)
        return settled(true);
    // The window manager hands the screen over and announces the new one
    // on the root window.
    const xcb_window_t before = supportingWindow();
    ownWindowManager = std::make_unique<OwnWindowManager>();
    ownWindowManager->setStandardOutputFile(QProcess::nullDevice());
    ownWindowManager->setStandardErrorFile(QProcess::nullDevice());
    ownWindowManager->start("openbox", {"--replace", "--sm-disable", "--config-file", path});
    if (!ownWindowManager->waitForStarted(WindowSettleMs)) {
        ownWindowManager.reset();
        return false;
    }
    ownPid = sig_atomic_t(ownWindowManager->processId());
    watchForDeath();
    qAddPostRoutine(endOwnWindowManager);
    // Its own announcement: the display's window manager may still be the
    // one handing over.
    const quint32 own = quint32(ownWindowManager->processId());
    reconfigured = QTest::qWaitFor(
        [&] {
            const xcb_window_t now = supportingWindow();
            return now != 0 && now != before && rootCardinals("_OPENBOX_PID").value(0) == own;
        },
        WindowSettleMs);
    return reconfigured && windowManagerSettled();
}

void resetWindowManager()
{
    if (reconfigured)
        reconfigureWindowManager({});
}

void setFreeArea(const QRect& area)
{
    OwnConnection display;
    if (!display.open())
        return;
    xcb_connection_t* connection = display.get();
    const xcb_atom_t workArea = atomNamed(connection, "_NET_WORKAREA");
    const uint32_t values[4] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                                uint32_t(area.height())};
    // Checked: the display holds it once the check returns.
    const xcb_void_cookie_t done =
        area.isNull() ? xcb_delete_property_checked(connection, display.root(), workArea)
                      : xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, display.root(),
                                                    workArea, XCB_ATOM_CARDINAL, 32, 4, values);
    std::free(xcb_request_check(connection, done));
}

namespace
{
// The frame the window manager announced round the window; false where it
// has announced none.
bool announcedFrame(const QWidget* window, QMargins* extents)
{
    // Left, right, top, bottom.
    const QVector<quint32> sides = cardinals("_NET_FRAME_EXTENTS", xcb_window_t(window->winId()));
    if (sides.size() != 4)
        return false;
    *extents = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    return true;
}
} // namespace

QString displayedAt(const QWidget* window)
{
    if (QGuiApplication::platformName() != "xcb" || !window->internalWinId())
        return QString();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return QString();
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto place = [connection, root](xcb_window_t id) {
        xcb_get_geometry_reply_t* size =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
        const QString text =
            size && at
                ? QString("%1,%2 %3 x %4").arg(at->dst_x).arg(at->dst_y).arg(size->width).arg(size->height)
                : QString("unknown");
        std::free(size);
        std::free(at);
        return text;
    };
    // The frame: the window's ancestor that is a child of the root.
    xcb_window_t frame = xcb_window_t(window->internalWinId());
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr);
        const xcb_window_t parent = tree ? tree->parent : root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        frame = parent;
    }
    const QString text =
        "window " + place(xcb_window_t(window->internalWinId())) + " in a frame " + place(frame);
    xcb_disconnect(connection);
    return text;
}

QMargins frameExtents(const QWidget* window)
{
    QMargins extents;
    return announcedFrame(window, &extents) ? extents : QMargins();
}

namespace
{
// What a failed wait for a frame saw: the window as the toolkit holds it,
// the frame the window manager announced, and whether one runs.
void describeUnframed(const QWidget* window)
{
    const long pid = managingPid();
    const QString state = processState(pid);
    const QMargins extents = frameExtents(window);
    qWarning("%s not framed: geometry %d,%d %dx%d, frame %d,%d %dx%d, window manager %ld in state %s, "
             "announced frame %d %d %d %d",
             window->metaObject()->className(), window->geometry().x(), window->geometry().y(),
             window->geometry().width(), window->geometry().height(), window->frameGeometry().x(),
             window->frameGeometry().y(), window->frameGeometry().width(), window->frameGeometry().height(),
             pid, qPrintable(state), extents.left(), extents.top(), extents.right(), extents.bottom());
}
} // namespace

namespace
{
// The frame round the window as the toolkit measured it.
QMargins measuredFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Has the toolkit measure the window's frame again. It measures when the
// window moves or is resized, and reads the frame the window manager
// announced only when that announcement reached it after its last
// measurement: one taken while the window manager's new frame was still a
// pixel wide stays until the window moves. A resize to the size the window
// has reaches the toolkit's window alone and has it measure again. The
// program learns what the toolkit knows of a window only as it hears of the
// window (a report, a paint): what was measured here behind its back reaches
// it with the paint that follows, as the window's next paint would bring it,
// or it would be judged by a frame it has not been told of.
void measureFrameAgain(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    QResizeEvent resize(handle->size(), handle->size());
    QCoreApplication::sendEvent(handle, &resize);
    window->update();
}

// Announces `extents` on the window once more, as the window manager did:
// the toolkit then takes its measurement for stale and reads them at the
// next one.
void announceFrameAgain(QWidget* window, const QMargins& extents)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        // left, right, top, bottom
        const uint32_t sides[4] = {uint32_t(extents.left()), uint32_t(extents.right()),
                                   uint32_t(extents.top()), uint32_t(extents.bottom())};
        std::free(xcb_request_check(
            connection, xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE,
                                                    xcb_window_t(window->internalWinId()), atom->atom,
                                                    XCB_ATOM_CARDINAL, 32, 4, sides)));
    }
    std::free(atom);
    xcb_disconnect(connection);
}
} // namespace

bool shownAndFramed(QWidget* window)
{
    const auto exposed = [window] {
        const QWindow* handle = window->windowHandle();
        return handle && handle->isExposed();
    };
    if (!waitForWindowManager(exposed, "showing of the window")) {
        describeUnframed(window);
        return false;
    }
    // A window that draws its own title bar (a floating dock with one) gets
    // no frame. Otherwise the wait is for the frame the window manager has
    // announced: just after it takes the window into its frame, the toolkit
    // may measure a frame not yet grown round it, and then never again while
    // the window stays where it is. Every so often the toolkit is had to
    // measure again, as long as its measurement differs from the announced.
    if (windowManaged() && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        bool known = false;
        QMargins announced;
        QElapsedTimer sinceAsked;
        const auto framed = [window, &known, &announced, &sinceAsked] {
            if (known && measuredFrame(window) == announced)
                return true;
            if (sinceAsked.isValid() && sinceAsked.elapsed() < 250)
                return false;
            sinceAsked.start();
            if (known)
                measureFrameAgain(window);
            known = announcedFrame(window, &announced);
            if (!known)
                return false;
            if (measuredFrame(window) == announced)
                return true;
            announceFrameAgain(window, announced);
            return false;
        };
        if (!waitForWindowManager(framed, "frame")) {
            describeUnframed(window);
            return false;
        }
    }
    answered();
    return true;
}

QPoint movedTo(QWidget* window, const QPoint& frameAt)
{
    ReportedMoves reported(window);
    window->move(frameAt);
    // Where it stands after the wait is the answer, whether or not it got there.
    (void)waitForWindowManager(
        [&] { return reported.done() && window->frameGeometry().topLeft() == frameAt; }, "move");
    answered();
    return window->frameGeometry().topLeft();
}

QRect placedAt(QWidget* window, const QRect& geometry)
{
    ReportedMoves reported(window);
    window->setGeometry(geometry);
    // No smaller than the window can be.
    const QRect asked = window->geometry();
    (void)waitForWindowManager([&] { return reported.done() && window->geometry() == asked; }, "placement");
    answered();
    return window->geometry();
}

bool frameAnnounced(QWidget* window, const QMargins& extents)
{
    // Read once the toolkit has read a change of one of the window's
    // properties: the announcement, sent after everything before it.
    class PropertyRead : public QAbstractNativeEventFilter
    {
    public:
        explicit PropertyRead(xcb_window_t window) : window(window)
        {
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        ~PropertyRead() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
        bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == window)
                read = true;
            return false;
        }
        const xcb_window_t window;
        bool read = false;
    } property(xcb_window_t(window->internalWinId()));
    announceFrameAgain(window, extents);
    const bool read = QTest::qWaitFor([&] { return property.read; }, WindowSettleMs);
    answered();
    return read && frameExtents(window) == extents;
}

void answered()
{
    // A call queued while the posted events are sent waits for the next
    // round; what that call queues, for the one after.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

WindowManagerPaused::WindowManagerPaused()
{
    watchForDeath();
    const long found = managingPid();
    if (found <= 0)
        return;
    // Noted before it is stopped: a test that dies in between resumes it.
    stoppedPid = sig_atomic_t(found);
    if (::kill(pid_t(found), SIGSTOP) == 0)
        pid = found;
    else
        stoppedPid = 0;
}

WindowManagerPaused::~WindowManagerPaused()
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGCONT);
    stoppedPid = 0;
}

bool reportSent(QWidget* window, const QPoint& at)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // A synthetic report gives the window's place on the screen, whatever
    // frame it stands in.
    xcb_configure_notify_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = xcb_window_t(window->internalWinId());
    event.window = event.event;
    event.x = int16_t(at.x());
    event.y = int16_t(at.y());
    event.width = uint16_t(window->width());
    event.height = uint16_t(window->height());
    // Checked: the display has sent it on once the check returns.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                           reinterpret_cast<const char*>(&event)));
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

bool reportedAt(QWidget* window, const QPoint& at)
{
    ReportedMoves reported(window);
    const bool read =
        reportSent(window, at) && QTest::qWaitFor([&] { return reported.read(); }, WindowSettleMs);
    answered();
    return read;
}

RequestAsReportRead::RequestAsReportRead()
{
    // The filter installed last is asked first: this one, installed before
    // the window's, is asked after it.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RequestAsReportRead::~RequestAsReportRead()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void RequestAsReportRead::arm(QWidget* watched, const std::function<void()>& toCall)
{
    window = watched;
    call = toCall;
    done = false;
}

bool RequestAsReportRead::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (window && call && !done && eventType == "xcb_generic_event_t" &&
        (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
        reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window->internalWinId()) {
        done = true;
        // Let go as it runs: nothing it holds is used again.
        const std::function<void()> toCall = std::move(call);
        call = nullptr;
        toCall();
    }
    return false;
}
