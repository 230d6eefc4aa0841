// The saved-frame string: a window frame as text, "x y w h" in bottom-left desktop
// coordinates, separated by single blanks. The settings store keeps one per window
// and screen set-up; " " (one blank) means never saved.
#pragma once

#include "window/screen_coordinates.h"

#include <QString>
#include <optional>

inline const QString kUnsavedFrame = QStringLiteral(" ");

QString savedFrameString(const Frame& frame);

// The frame a saved-frame string holds: the first four blank-separated numbers.
// Absent for " ", for fewer than four parts, and for text that is not a usable
// frame (a part that is no number, or a size that is not positive), so that a
// damaged store never puts a window where it cannot be seen.
std::optional<Frame> parseSavedFrame(const QString& text);
