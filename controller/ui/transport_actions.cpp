// The transport's actions: play/pause from the button and the menu, the seeks
// of the time slider and the menu steps, the volume controls (ff_transport.h).
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ff_transport.h"
#include "engine/my_caopengl_layer.h"

namespace {

bool isFFMode() { return currentDecodingMode() == kFFDecodingMode; }

// Every transport action has an FF-mode and a native-mode form.
template <typename FF, typename Native>
void inDecodingMode(FF&& ff, Native&& native) {
    if (isFFMode()) {
        ff();
    } else {
        native();
    }
}

}  // namespace

bool AppController::isAnyMovieLoaded() { return isNativePlayerLoaded() || myGLLayer->isAlsoHaveMovie(); }

double AppController::finalCurrentTimeSecForFF() { return ff_transport::finalCurrentTimeSecForFF(*this); }

// Play with nothing loaded reopens the current entry instead. Returns whether a movie is loaded.
bool AppController::prepareToTogglePlay() {
    isMultiPlay = false;
    hideMessageLayersIfShown();
    if (isAnyMovieLoaded()) return true;
    setPlayPauseButtonState(0);
    reOpenCurrentEntry();
    return false;
}

// The button has already toggled itself when this runs.
void AppController::clickPlayPauseButton() {
    if (!prepareToTogglePlay()) return;
    inDecodingMode([this] { ff_transport::togglePlayForFF(*this); }, [this] { clickPlayPauseButtonForNT(); });
}

void AppController::clickPlayPauseMenu() {
    if (!prepareToTogglePlay()) return;
    inDecodingMode([this] { ff_transport::clickPlayPauseMenuForFF(*this); }, [this] { clickPlayPauseMenuForNT(); });
}

void AppController::clickTimeSlider() {
    inDecodingMode([this] { ff_transport::clickTimeSlider(*this); }, [this] { clickTimeSliderForNT(); });
}

void AppController::clickForwardMenu() {
    inDecodingMode([this] { ff_transport::clickForwardMenu(*this); }, [this] { clickForwardMenuForNT(); });
}

void AppController::clickBackwardMenu() {
    inDecodingMode([this] { ff_transport::clickBackwardMenu(*this); }, [this] { clickBackwardMenuForNT(); });
}

void AppController::clickSkipForwardMenu() {
    inDecodingMode([this] { ff_transport::clickSkipForwardMenu(*this); }, [this] { clickSkipForwardMenuForNT(); });
}

void AppController::seekStepBy(double seconds) {
    inDecodingMode([&] { ff_transport::seekStepBy(*this, seconds); }, [&] { seekStepByForNT(seconds); });
}

void AppController::clickForwardMoreMenu() { seekStepBy(kLargeStepSeconds); }

void AppController::clickBackwardMoreMenu() { seekStepBy(-kLargeStepSeconds); }

void AppController::restorePlayRate() {
    inDecodingMode([this] { ff_transport::restorePlayRate(*this); }, [this] { restorePlayRateForNT(); });
}

// The templates set the engine's volume; in native mode the player's follows.
void AppController::followVolumeInNativeMode() {
    if (!isFFMode()) setVolumeForNT(volumeSliderValue());
}

void AppController::clickVolumeSlider() {
    ff_transport::clickVolumeSlider(*this);
    followVolumeInNativeMode();
}

void AppController::clickVolumeUpMenu() {
    ff_transport::stepVolume(*this, true);
    followVolumeInNativeMode();
}

void AppController::clickVolumeDownMenu() {
    ff_transport::stepVolume(*this, false);
    followVolumeInNativeMode();
}

void AppController::clickMuteButton() {
    ff_transport::clickMuteButton(*this);
    followVolumeInNativeMode();
}
