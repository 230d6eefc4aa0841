/*
 * Starts a window move by sending a request to the root window over Qt's own X11 connection.
 * Before anything is sent, the request's atom is looked up and searched for in the window
 * manager's list of supported hints, so a refusal leaves the pointer grab untouched. These lookups
 * wait for the server's replies, up to three round trips per call. Where there is no X11
 * interface, Qt's own system move is used instead.
 */
#include "window/ui/window_manager_move.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// _NET_WM_MOVERESIZE's direction for a move, the button that holds it, and the
// source "a normal application" (EWMH).
constexpr std::uint32_t kMoveDirection = 8;
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kSourceApplication = 1;
// Bounds the atoms read from _NET_SUPPORTED: window managers list about a hundred.
constexpr std::uint32_t kMaxSupportedAtoms = 4096;

// XCB hands out replies allocated with malloc, and the caller must release them with free, not
// delete.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    // The 0 turns only_if_exists off, so a name the server does not know yet is created.
    // XCB_ATOM_NONE therefore stands for a failed request, not for an unknown name.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The running window manager lists the request among the hints it supports.
bool windowManagerTakesMoves(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t moveResize) {
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || moveResize == XCB_ATOM_NONE) return false;
    // The length limit counts 32-bit units, so 4096 allows as many atoms, or 16 KiB.
    const auto cookie = xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, kMaxSupportedAtoms);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A root window without this property answers with format 0, which ends the check here as "not
    // supported".
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 400 bytes hold 100 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == moveResize) return true;
    }
    return false;
}

}  // namespace

bool startWindowManagerMove(QWindow* window, QPoint globalPointer) {
    if (!window) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return window->startSystemMove();
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t moveResize = atomNamed(connection, "_NET_WM_MOVERESIZE");
    if (!screen || !windowManagerTakesMoves(connection, screen->root, moveResize)) return false;
    // X11 counts in physical pixels: at a ratio of 2, the point (100, 50) is sent as (200, 100).
    const QPoint pixels = globalPointer * window->devicePixelRatio();
    // The window manager grabs the pointer for the move: ours must go first.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(pixels.x());
    message.data.data32[1] = static_cast<std::uint32_t>(pixels.y());
    message.data.data32[2] = kMoveDirection;
    message.data.data32[3] = kLeftButton;
    message.data.data32[4] = kSourceApplication;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // XCB buffers requests; without the flush this one could wait until something else is sent.
    xcb_flush(connection);
    // True means that the request was sent; the window manager gives no answer to it.
    return true;
}
