// Creating the overlays and the members through which the other concerns
// still reach them.
#include "app/ui/app_controller.h"

#include "window/ui/my_window.h"
#include "window/ui/overlays.h"

// The root layer, content view and window are passed on as they are now, so they must be set
// before this runs. The overlays reach back only through the two needs, for delayed tasks and for
// redrawing.
void AppController::installOverlays() {
    Overlays::Needs needs;
    needs.scheduleAfter = [this](double seconds, std::function<void()> task) {
        scheduleAfter(seconds, std::move(task));
    };
    needs.setNeedsDisplay = [this] { setNeedsDisplay(); };
    // The needs are moved in, so both have to be filled before this line.
    overlays_ = std::make_shared<Overlays>(rootLayer, contentView, showWindow, std::move(needs));
}

// Neither this nor the members below check the pointer, so installOverlays has to come before the
// first message or count-down.
Overlays& AppController::overlays() const { return *overlays_; }

void AppController::setStringAtFileNameLayer(const QString& name) { overlays_->setStringAtFileNameLayer(name); }
void AppController::setStringAtMsgTextLayer(const QString& text) { overlays_->setStringAtMsgTextLayer(text); }
void AppController::showMessageThenHide(const QString& text, double seconds) {
    overlays_->showMessageThenHide(text, seconds);
}
void AppController::displayCountDownNumber(const QString& number) { overlays_->displayCountDownNumber(number); }
void AppController::removeCountDownTextLayer() { overlays_->removeCountDownTextLayer(); }
void AppController::stopLoadingPI() { overlays_->stopLoadingPI(); }
void AppController::stopLPI() { overlays_->stopLPI(); }
int AppController::keyCountClick() const { return overlays_->keyCountClick(); }
void AppController::hideMessageLayersIfShown() { overlays_->hideMessageLayersIfShown(); }
