// What the window needs of the engine that draws the picture: to learn that
// the window changed screen or size, and the movie's rate for the gestures
// and full screen. The engine's adapter takes the engine's own locks; a test
// gives a fake. Main thread only.
#pragma once

#include <cstdint>

class PictureSurface {
public:
    virtual ~PictureSurface() = default;

    // The window is now on the screen numbered displayId, or its size changed:
    // the picture is drawn afresh for the new surface.
    virtual void tellWindowScreenChanged(std::uint32_t displayId) = 0;
    // The loaded movie's rate; -1 without a movie.
    virtual float rateOfMovie() = 0;
    // Starts a loaded, paused movie at rate 1; true when it did.
    virtual bool startIfPaused() = 0;
};
