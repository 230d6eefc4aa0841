// What the window and input code needs from the engine, the transport, the
// overlays and the captions, each behind one member so that the window code
// reads the same whichever concern answers it.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "app/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "window/ui/window_frames.h"

#include <mutex>

namespace {

bool isFFMode() {
    return currentDecodingMode() == kFFDecodingMode;
}

}  // namespace

bool AppController::isMovieLoadedForWindow() {
    return myGLLayer && myGLLayer->isAlsoHaveMovie();
}

float AppController::movieRateForWindow() {
    if (!isFFMode() || !myGLLayer) {
        return 0.0f;
    }
    std::lock_guard movie(movieMutex);
    return static_cast<float>(myGLLayer->rate());
}

void AppController::setNativeRateForWindow(float, bool) {}

void AppController::seekBySwipe(float) {}

void AppController::refreshTimeBeforeShowingControlBar() {}

void AppController::removeOverlaysBeforeResize() {}

void AppController::announceOnScreen(const QString&, double) {}

void AppController::scheduleMessageHide(double) {}

void AppController::fitCaptionsToContentSize() {}

void AppController::resizePictureLayers(QSizeF size) {
    if (isFFMode()) {
        // The picture widget fills the content view by itself; the engine only
        // needs to know that its surface changed.
        tellEngineAboutWindowScreen();
        return;
    }
    std::lock_guard movie(movieMutex);
    if (playerLayer) {
        playerLayer->frame = QRectF(QPointF(0.0, 0.0), size);
    }
}

void AppController::tellEngineAboutWindowScreen() {
    if (!isFFMode() || !myGLLayer) {
        return;
    }
    std::lock_guard movie(movieMutex);
    const bool hasMovie = myGLLayer->isAlsoHaveMovie();
    if (hasMovie) {
        myGLLayer->setAsynchronous(false);
    }
    myGLLayer->setDisplayID(displayIdOfScreen(screenOfWindow(showWindow)));
    myGLLayer->setCountAfterChangeScreen(1);
    myGLLayer->setIsResized(true);
    if (hasMovie) {
        myGLLayer->setAsynchronous(true);
    }
}

void AppController::startPlaybackIfPaused() {
    if (!myGLLayer || !isFFMode()) {
        return;
    }
    std::lock_guard movie(movieMutex);
    if (myGLLayer->isAlsoHaveMovie() && myGLLayer->rate() == 0.0) {
        myGLLayer->setRate(1.0);
    }
}
