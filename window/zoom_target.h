// Where the zoom button takes a maximised main window back to: the frame kept
// just before it maximised, or, without one, a small window near the visible
// frame's top-left corner. Either is fitted to the ratio and the size limits.
#pragma once

#include "window/window_sizer.h"

#include <QString>
#include <optional>

// The small window the zoom button falls back to, and its inset from the corner.
inline constexpr double kZoomFallbackWidth = 640.0;
inline constexpr double kZoomFallbackHeight = 360.0;
inline constexpr double kZoomFallbackInset = 100.0;

// keptFrame: the saved-frame string kept before maximising, " " when none.
// nullopt when the kept text is damaged (fewer than four numbers): the zoom then does nothing.
std::optional<Frame> zoomRestoreFrame(const QString& keptFrame, const WindowSizer& sizer);
