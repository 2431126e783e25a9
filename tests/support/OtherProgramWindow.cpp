/*
 * Finds another process's windows by asking the X server through xcb. Both public functions use
 * one depth-first walk from the root window, which skips what is not viewable and hands each
 * titled window to a callback that can end it. Each call opens and closes its own connection, so
 * its result is a snapshot. A failed request, as for a window just closed, becomes an empty title,
 * a null rectangle or not shown.
 */
#include "OtherProgramWindow.h"

#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

namespace
{
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 makes the server create an unknown name. The reply is malloc'ed and the caller's to
    // free, and free accepts a null one.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window's title as the toolkit sets it (in UTF-8), else its old-style
// name.
QString titleOf(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t kinds[][2] = {
        {atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING")},
        {XCB_ATOM_WM_NAME, XCB_ATOM_STRING}};
    for (const auto& kind : kinds) {
        // A property of another type than asked for comes back without a value, so the next pair
        // is tried. The 1024 counts four-byte units: at most 4096 bytes are read.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, kind[0], kind[1], 0, 1024), nullptr);
        const QString title = reply && reply->value_len > 0
                                  ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                                      xcb_get_property_value_length(reply))
                                  : QString();
        std::free(reply);
        if (!title.isEmpty())
            return title;
    }
    return QString();
}

bool viewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

QRect onScreen(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root)
{
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    // The geometry's own position is relative to the parent, perhaps a frame, so the window's
    // corner is translated to root coordinates.
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    const QRect rect = size && at ? QRect(at->dst_x, at->dst_y, size->width, size->height) : QRect();
    std::free(size);
    std::free(at);
    return rect;
}

// Calls `visit` with every shown window and its title, down to the
// program's own in a window manager's frame; stops where it returns true.
void visitShown(
    const std::function<bool(xcb_connection_t*, xcb_window_t, xcb_window_t, const QString&)>& visit)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // A connection that failed still has to be disconnected to free it.
        xcb_disconnect(connection);
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::function<bool(xcb_window_t, int)> walk = [&](xcb_window_t parent, int depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
        bool stop = false;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; tree && !stop && i < xcb_query_tree_children_length(tree); ++i) {
            if (!viewable(connection, children[i]))
                continue;
            const QString title = titleOf(connection, children[i]);
            // The window is tried before its children, and an untitled one still has its children
            // walked. The root's children are visited at depth 0, so the walk ends three levels
            // below the root.
            stop = (!title.isEmpty() && visit(connection, children[i], root, title)) ||
                   (depth < 2 && walk(children[i], depth + 1));
        }
        std::free(tree);
        return stop;
    };
    walk(root, 0);
    xcb_disconnect(connection);
}
} // namespace

ShownWindow shownWindowTitled(const QString& titleStart)
{
    ShownWindow found;
    visitShown(
        [&](xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, const QString& title) {
            if (!title.startsWith(titleStart))
                return false;
            found = {title, onScreen(connection, window, root)};
            return true;
        });
    return found;
}

QStringList shownWindowTitles()
{
    QStringList titles;
    visitShown([&](xcb_connection_t*, xcb_window_t, xcb_window_t, const QString& title) {
        // False keeps the walk going; a title that a frame and its inner window share is listed
        // twice.
        titles << title;
        return false;
    });
    return titles;
}
