// Frames print as their saved-frame strings in failure messages.
#pragma once

#include "window/saved_frame.h"
#include "window/screen_coordinates.h"

#include <ostream>

inline void PrintTo(const Frame& frame, std::ostream* out) {
    *out << savedFrameString(frame).toStdString();
}
