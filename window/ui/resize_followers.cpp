// What has to follow the main window when its size or screen changes: the
// overlays that would sit at the wrong place are cleared, the engine learns of
// its new surface, and the captions are laid out for the new size.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "app/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "window/ui/window_frames.h"

#include <mutex>

void AppController::removeOverlaysBeforeResize() {
    removeAllTextLayer();
    setStringAtMsgTextLayer(QString());
    setStringAtFileNameLayer(QStringLiteral(" "));
}

void AppController::tellEngineAboutWindowScreen() {
    // The native picture view follows the content view by itself.
    if (currentDecodingMode() != kFFDecodingMode || !myGLLayer) {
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

void AppController::fitCaptionsToContentSize() {
    if (iSubtitle()) {
        setFrameSizeToCaption(QSizeF(contentView->size()));
        resetSortedIdxOfCaptions();
    }
}
