// The window concern's members that other folders still call on the controller.
#include "app/ui/app_controller.h"

#include "window/ui/window_controller.h"

// The buttons are read from the controller's members at the moment of the call, so they have to be
// created first.
void AppController::installWindowGeometryAndInput() {
    // The braces match by position: close, minimize, zoom, then full window. Swapping two entries
    // would still compile, but would give each button the other's place.
    windowController_->installWindowGeometryAndInput({closeBT, minBT, zoomBT, fullWindowButton});
}

void AppController::sizeWindowForMovie(const QVariantMap& tracks) { windowController_->sizeWindowForMovie(tracks); }

bool AppController::isContentViewInFullScreen() const { return windowController_->isContentViewInFullScreen(); }

void AppController::clickFullWindowButton(QObject* sender) { windowController_->clickFullWindowButton(sender); }

void AppController::restoreWindowPositionsAfterRunning() { windowController_->restoreWindowPositionsAfterRunning(); }

void AppController::storeWindowPositionsBeforeQuit() { windowController_->storeWindowPositionsBeforeQuit(); }

void AppController::showIdleHint(bool shown) { windowController_->showIdleHint(shown); }
