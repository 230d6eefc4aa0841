// The transport's actions: play/pause from the button and the menu, the seeks
// of the time slider and the menu steps, the volume controls (ff_transport.h).
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ff_transport.h"
#include "engine/my_caopengl_layer.h"

namespace {

bool isFFMode() { return currentDecodingMode() == kFFDecodingMode; }

}  // namespace

double AppController::finalCurrentTimeSecForFF() { return ff_transport::finalCurrentTimeSecForFF(*this); }

// The button has already toggled itself when this runs.
void AppController::clickPlayPauseButton() {
    isMultiPlay = false;
    hideMessageLayersIfShown();
    if (!myGLLayer->isAlsoHaveMovie()) {
        setPlayPauseButtonState(0);
        reOpenCurrentEntry();
        return;
    }
    if (isFFMode()) ff_transport::togglePlayForFF(*this);
}

void AppController::clickPlayPauseMenu() {
    isMultiPlay = false;
    hideMessageLayersIfShown();
    if (!myGLLayer->isAlsoHaveMovie()) {
        setPlayPauseButtonState(0);
        reOpenCurrentEntry();
        return;
    }
    if (isFFMode()) ff_transport::clickPlayPauseMenuForFF(*this);
}

void AppController::clickTimeSlider() {
    if (isFFMode()) ff_transport::clickTimeSlider(*this);
}

void AppController::clickForwardMenu() {
    if (isFFMode()) ff_transport::clickForwardMenu(*this);
}

void AppController::clickBackwardMenu() {
    if (isFFMode()) ff_transport::clickBackwardMenu(*this);
}

void AppController::clickSkipForwardMenu() {
    if (isFFMode()) ff_transport::clickSkipForwardMenu(*this);
}

void AppController::seekStepBy(double seconds) {
    if (isFFMode()) ff_transport::seekStepBy(*this, seconds);
}

void AppController::restorePlayRate() { ff_transport::restorePlayRate(*this); }

void AppController::clickVolumeSlider() { ff_transport::clickVolumeSlider(*this); }

void AppController::clickVolumeUpMenu() { ff_transport::stepVolume(*this, true); }

void AppController::clickVolumeDownMenu() { ff_transport::stepVolume(*this, false); }

void AppController::clickMuteButton() { ff_transport::clickMuteButton(*this); }
