/*
 * Forwards screen changes, rate queries and start requests to the engine, each under one hold of
 * the movie mutex, so the test for a movie and the calls that depend on it are not separated.
 */
#include "window/ui/engine_picture_surface.h"

#include "engine/my_caopengl_layer.h"
#include "platform/named_mutex.h"

#include <mutex>

EnginePictureSurface::EnginePictureSurface(MyCAOpenGLLayer& engine, NamedMutex& movieMutex)
    : engine_(engine), movieMutex_(movieMutex) {}

void EnginePictureSurface::tellWindowScreenChanged(std::uint32_t displayId) {
    std::lock_guard movie(movieMutex_);
    // The presenter must not draw a frame half-way through the change.
    const bool hasMovie = engine_.isAlsoHaveMovie();
    if (hasMovie) {
        engine_.setAsynchronous(false);
    }
    engine_.setDisplayID(displayId);
    engine_.setCountAfterChangeScreen(1);
    engine_.setIsResized(true);
    // Relies on the answer taken before the change, so this pairs with the switch-off above.
    if (hasMovie) {
        engine_.setAsynchronous(true);
    }
}

float EnginePictureSurface::rateOfMovie() {
    std::lock_guard movie(movieMutex_);
    // -1 means no movie; 0 is a paused one.
    return engine_.isAlsoHaveMovie() ? static_cast<float>(engine_.rate()) : -1.0f;
}

bool EnginePictureSurface::startIfPaused() {
    std::lock_guard movie(movieMutex_);
    if (!engine_.isAlsoHaveMovie() || engine_.rate() != 0.0) {
        return false;
    }
    engine_.setRate(1.0);
    return true;
}
