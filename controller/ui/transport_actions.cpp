// The transport's actions: play/pause from the button and the menu, the seeks
// of the time slider and the menu steps, the volume controls (ff_transport.h).
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ff_transport.h"
#include "engine/my_caopengl_layer.h"

namespace {

bool isFFMode() { return currentDecodingMode() == kFFDecodingMode; }

}  // namespace

bool AppController::isAnyMovieLoaded() { return isNativePlayerLoaded() || myGLLayer->isAlsoHaveMovie(); }

double AppController::finalCurrentTimeSecForFF() { return ff_transport::finalCurrentTimeSecForFF(*this); }

// The button has already toggled itself when this runs.
void AppController::clickPlayPauseButton() {
    isMultiPlay = false;
    hideMessageLayersIfShown();
    if (!isAnyMovieLoaded()) {
        setPlayPauseButtonState(0);
        reOpenCurrentEntry();
        return;
    }
    if (isFFMode()) {
        ff_transport::togglePlayForFF(*this);
    } else {
        clickPlayPauseButtonForNT();
    }
}

void AppController::clickPlayPauseMenu() {
    isMultiPlay = false;
    hideMessageLayersIfShown();
    if (!isAnyMovieLoaded()) {
        setPlayPauseButtonState(0);
        reOpenCurrentEntry();
        return;
    }
    if (isFFMode()) {
        ff_transport::clickPlayPauseMenuForFF(*this);
    } else {
        clickPlayPauseMenuForNT();
    }
}

void AppController::clickTimeSlider() {
    if (isFFMode()) {
        ff_transport::clickTimeSlider(*this);
    } else {
        clickTimeSliderForNT();
    }
}

void AppController::clickForwardMenu() {
    if (isFFMode()) {
        ff_transport::clickForwardMenu(*this);
    } else {
        clickForwardMenuForNT();
    }
}

void AppController::clickBackwardMenu() {
    if (isFFMode()) {
        ff_transport::clickBackwardMenu(*this);
    } else {
        clickBackwardMenuForNT();
    }
}

void AppController::clickSkipForwardMenu() {
    if (isFFMode()) {
        ff_transport::clickSkipForwardMenu(*this);
    } else {
        clickSkipForwardMenuForNT();
    }
}

void AppController::seekStepBy(double seconds) {
    if (isFFMode()) {
        ff_transport::seekStepBy(*this, seconds);
    } else {
        seekStepByForNT(seconds);
    }
}

void AppController::restorePlayRate() {
    if (isFFMode()) {
        ff_transport::restorePlayRate(*this);
    } else {
        restorePlayRateForNT();
    }
}

// The templates set the engine's volume; in native mode the player's follows.
void AppController::clickVolumeSlider() {
    ff_transport::clickVolumeSlider(*this);
    if (!isFFMode()) setVolumeForNT(volumeSliderValue());
}

void AppController::clickVolumeUpMenu() {
    ff_transport::stepVolume(*this, true);
    if (!isFFMode()) setVolumeForNT(volumeSliderValue());
}

void AppController::clickVolumeDownMenu() {
    ff_transport::stepVolume(*this, false);
    if (!isFFMode()) setVolumeForNT(volumeSliderValue());
}

void AppController::clickMuteButton() {
    ff_transport::clickMuteButton(*this);
    if (!isFFMode()) setVolumeForNT(volumeSliderValue());
}
