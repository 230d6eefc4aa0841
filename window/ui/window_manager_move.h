// Hands a window move to the window manager, which then moves the window with
// its own snapping, edge and workspace rules.
//
// On X11 the request (_NET_WM_MOVERESIZE) is sent here with the pointer's real
// position: Qt 6.4's QWindow::startSystemMove sends a stale pointer position
// there, and the window manager then jumps the window's corner to the pointer.
// Elsewhere (Wayland) Qt's own call is the request. Main thread only.
#pragma once

#include <QPoint>

class QWindow;

// globalPointer: the pointer in desktop pixels, where the button is held.
// False when no window manager takes moves; the caller then moves the window.
bool startWindowManagerMove(QWindow* window, QPoint globalPointer);
