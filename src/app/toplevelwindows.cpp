/*
 * Lists the desktop's top-level windows by asking the X server directly over a new xcb connection
 * of its own. clientList gathers candidate window ids for one root from the window manager's
 * client list and from two levels of the window tree. ListTopLevelWindows walks every screen's
 * root, reads each id once, and keeps windows that have a class or a title. ProEditorWindowOpen
 * runs the whole scan on every call.
 */
#include "app/toplevelwindows.h"

#include "app/proeditorwindow.h"

#include <QGuiApplication>
#include <QSet>

#ifdef VELMORA_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace velmora {

#ifdef VELMORA_HAVE_XCB
namespace {

// With only_if_exists set to 1 the server creates no atom, so an unknown name, like a missing
// reply, gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QByteArray readProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                        xcb_atom_t type)
{
    // An atom that could not be interned reads as an empty value without asking the server.
    if (property == XCB_ATOM_NONE)
        return {};
    // 64 long words are 256 bytes: more than the 254 characters looked at.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 64), nullptr);
    QByteArray value;
    // A reply of type none means the window lacks the property; a property of another type returns
    // no value bytes, so both give an empty result.
    if (reply && reply->type != XCB_ATOM_NONE) {
        const int length = xcb_get_property_value_length(reply);
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), length);
    }
    std::free(reply);
    return value;
}

QList<xcb_window_t> clientList(xcb_connection_t *connection, xcb_window_t root)
{
    QList<xcb_window_t> windows;
    // Windows a window manager lists, then the root's children and their
    // children (a reparenting manager puts clients one level down).
    const QByteArray managed
        = readProperty(connection, root, internAtom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // The value is a packed list of 32-bit window ids; 10 bytes give two ids and the trailing 2
    // are ignored.
    for (int i = 0; i + 4 <= managed.size(); i += 4)
        windows << *reinterpret_cast<const xcb_window_t *>(managed.constData() + i);
    xcb_query_tree_reply_t *tree
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            windows << children[i];
            // Grandchildren are read one level deep only; an id found both here and in the managed
            // list is dropped later by the caller's seen set.
            xcb_query_tree_reply_t *sub
                = xcb_query_tree_reply(connection, xcb_query_tree(connection, children[i]), nullptr);
            if (sub) {
                const xcb_window_t *grand = xcb_query_tree_children(sub);
                for (int j = 0; j < xcb_query_tree_children_length(sub); ++j)
                    windows << grand[j];
                std::free(sub);
            }
        }
        std::free(tree);
    }
    return windows;
}

}  // namespace
#endif

QList<TopLevelWindow> ListTopLevelWindows()
{
    QList<TopLevelWindow> result;
#ifdef VELMORA_HAVE_XCB
    // Only a Qt session running on X11 opens a connection, so offscreen or Wayland runs get an
    // empty list even if an X display is reachable.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return result;
    // xcb_connect returns an object even when it fails, and that object must still be
    // disconnected.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return result;
    }
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    QSet<xcb_window_t> seen;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        for (xcb_window_t window : clientList(connection, it.data->root)) {
            if (seen.contains(window))
                continue;
            seen.insert(window);
            // WM_CLASS holds instance and class, each ended by a NUL: "edit\0Edit\0" loses its
            // last NUL here, and its inner NUL becomes a space below, giving "edit Edit".
            QByteArray wmClass = readProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
            if (wmClass.endsWith('\0'))
                wmClass.chop(1);
            // The UTF-8 _NET_WM_NAME is preferred; only when it is empty is WM_NAME read, as
            // Latin-1.
            QByteArray title = readProperty(connection, window, netWmName, utf8);
            QString caption = QString::fromUtf8(title);
            if (title.isEmpty())
                caption = QString::fromLatin1(
                    readProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
            if (wmClass.isEmpty() && caption.isEmpty())
                continue;
            result << TopLevelWindow{QString::fromLatin1(wmClass.replace('\0', ' ')), caption};
        }
    }
    xcb_disconnect(connection);
#endif
    return result;
}

bool ProEditorWindowOpen()
{
    for (const TopLevelWindow &window : ListTopLevelWindows()) {
        if (IsProEditorWindow(window.className, window.title))
            return true;
    }
    return false;
}

}  // namespace velmora
