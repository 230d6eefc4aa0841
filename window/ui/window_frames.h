// Reading and setting the frames of Qt windows in bottom-left desktop
// coordinates, the screen a window is on and its visible frame.
#pragma once

#include "window/screen_coordinates.h"

#include <QString>
#include <cstdint>

class QScreen;
class QWidget;

// The window's screen; the primary screen for a window not yet placed.
QScreen* screenOfWindow(const QWidget* window);
Frame visibleFrameOfWindow(const QWidget* window);

// The outer frame (title bar and borders included) of a top-level window.
Frame windowFrame(const QWidget* window);
void setWindowFrame(QWidget* window, const Frame& frame);
void setWindowOrigin(QWidget* window, QPointF origin);

// The window's saved-frame string, "x y w h".
QString savedFrameOfWindow(const QWidget* window);

int attachedScreenCount();

// A number for the screen the engine is told about when the window changes
// screen: its place in the application's screen list (0 without a screen).
std::uint32_t displayIdOfScreen(const QScreen* screen);
