// Calls from the playlist window into concerns whose members are not all
// declared yet (the caption set of the loaded movie, native-mode playback),
// each behind one member doing what needs nothing of the concern.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "engine/my_caopengl_layer.h"

std::optional<QStringList> AppController::loadedCaptionPlaylistLabels(bool) {
    // The loaded caption set is not reachable from the controller yet: the
    // playing row shows no caption boxes until it is.
    return std::nullopt;
}

void AppController::pauseAndRewindLoadedMovie() {
    if (currentDecodingMode() == kNativeDecodingMode) return;  // the native player is not reachable yet
    if (!myGLLayer || !myGLLayer->isAlsoHaveMovie()) return;
    if (myGLLayer->rate() != 0.0) {
        myGLLayer->setRate(0.0);
        setPlayPauseButtonState(0);
        isMultiPlay = false;
    }
    myGLLayer->setCurrentTimeSec(0.0, true);
    myGLLayer->restartTimers();
}
