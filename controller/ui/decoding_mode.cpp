// The four controls that change how files are decoded (the menu item, the
// preferences pop-up, the hardware and 10-bit check boxes), and the alert for
// an audio codec the engine could not switch to.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/decoding_mode_rules.h"
#include "controller/playback_backend_ff.h"
#include "controller/ui/playback_backend_native.h"
#include "controller/ui/transport.h"
#include "controller/load_alerts.h"
#include "controller/ui/preferences.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <mutex>

namespace {

// How long the name of the new mode stays on screen.
constexpr double kModeMessageSeconds = 1.5;
// pixelFormatMode % 100 below this: the open movie has 8-bit samples.
constexpr int kHighBitDepthModes = 20;

void setChecked(QCheckBox* box, bool checked, bool enabled) {
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
    box->setEnabled(enabled);
}

// Everything a decoding control needs of the controller, in one place.
struct DecodingChange {
    AppController& c;

    bool isRefused() const { return isDecodingChangeRefused(c.isAnyMovieLoaded(), c.isPlaylistEmpty()); }

    void resetEndDetection() const {
        c.transport().forgetEndOfMovie();
    }

    DecodingControls showControlsFor(int mode) const {
        Defaults& defaults = Defaults::standard();
        const DecodingControls controls =
            decodingControlsForMode(mode, defaults.integerForKey(QStringLiteral("IsGPUAccForFF")) == 1,
                                    defaults.integerForKey(QStringLiteral("Is10bitModeForFF")) == 1);
        setChecked(c.preferences().isGPUAccCheck(), controls.gpuChecked, controls.gpuEnabled);
        setChecked(c.preferences().is10bitModeCheck(), controls.tenBitChecked, controls.tenBitEnabled);
        c.setDecodingLabelText(controls.decodingLabel);
        return controls;
    }

    void storeMode(int mode) const {
        Defaults::standard().setObject(mode, QStringLiteral("DecodingPopUpItem"));
        showModeInControls(mode);
    }

    // The pop-up's selection and the menu item's mark.
    void showModeInControls(int mode) const {
        if (QComboBox* popUp = c.preferences().decodingPUBT()) {
            const QSignalBlocker quiet(popUp);
            popUp->setCurrentIndex(mode);
        }
        if (QAction* item = c.menuAction(QStringLiteral("changeDecodingMenuItem")))
            item->setChecked(mode == kNativeDecodingMode);
    }

    // Stops the mode that plays, keeps its position and re-opens the entry in
    // the new configuration. Before the first tick no new position exists.
    void reopenKeepingPosition() const {
        if (c.currentEntry().url().isEmpty()) return;
        c.pauseKeepingPosition();
        c.reOpenCurrentEntry();
    }
};

}  // namespace

// Leaving a mode: the player pauses and, once auto-played, its position
// becomes the re-open time.
void AppController::pauseKeepingPosition() {
    std::lock_guard movie(movieMutex);
    PlaybackBackend* const players[] = {ffBackend.get(), nativeBackend.get()};
    for (PlaybackBackend* backend : players) {
        if (!backend->isMovieLoaded()) continue;
        backend->setRate(0.0);
        if (isAutoPlayed) currentEntry().reOpenCTimeSec = backend->position();
    }
}

void AppController::clickChangeDecoding(QAction*) {
    const DecodingChange change{*this};
    if (change.isRefused()) {
        alertDecodingChangeRefused(QStringLiteral("NOTCHANGEDEC"));
        change.showModeInControls(currentDecodingMode());  // the menu item's mark goes back
        return;
    }
    hideMessageLayersIfShown();
    change.resetEndDetection();
    const int mode = currentDecodingMode() == kFFDecodingMode ? kNativeDecodingMode : kFFDecodingMode;
    const DecodingControls controls = change.showControlsFor(mode);
    change.storeMode(mode);
    change.reopenKeepingPosition();
    // After the re-open, which clears the messages of the entry it leaves.
    performOnNextTurn([this, message = controls.message] { showMessageThenHide(message, kModeMessageSeconds); });
}

void AppController::clickDecodingPUBT(int indexOfSelectedItem) {
    if (indexOfSelectedItem == currentDecodingMode()) return;
    const DecodingChange change{*this};
    if (change.isRefused()) {
        alertDecodingChangeRefused(QStringLiteral("NOTCHANGEDEC"));
        if (QComboBox* popUp = preferences().decodingPUBT()) {
            const QSignalBlocker quiet(popUp);
            popUp->setCurrentIndex(indexOfSelectedItem != 0 ? 0 : 1);
        }
        return;
    }
    change.resetEndDetection();
    change.storeMode(indexOfSelectedItem);
    change.showControlsFor(indexOfSelectedItem);
    change.reopenKeepingPosition();
}

void AppController::clickIsGPUAccCheck(int state) {
    const DecodingChange change{*this};
    if (change.isRefused()) {
        alertDecodingChangeRefused(QStringLiteral("NOTCHANGEACC"));
        if (QCheckBox* box = preferences().isGPUAccCheck()) setChecked(box, state == 0, box->isEnabled());
        return;
    }
    if (currentDecodingMode() == kFFDecodingMode)
        Defaults::standard().setObject(state != 0 ? 1 : 0, QStringLiteral("IsGPUAccForFF"));
    change.reopenKeepingPosition();
}

void AppController::clickIs10bitModeCheck(int state) {
    const DecodingChange change{*this};
    if (change.isRefused()) {
        alertDecodingChangeRefused(QStringLiteral("NOTCHANGEPIX"));
        if (QCheckBox* box = preferences().is10bitModeCheck()) setChecked(box, state == 0, box->isEnabled());
        return;
    }
    if (currentDecodingMode() == kFFDecodingMode)
        Defaults::standard().setObject(state != 0 ? 1 : 0, QStringLiteral("Is10bitModeForFF"));
    if (myGLLayer->pixelFormatMode() % 100 < kHighBitDepthModes) return;
    change.reopenKeepingPosition();
}

void AppController::alertWhenAudioDecodingErrorInOpenGLLayer(const Notification&) {
    performOnNextTurn([this] { alertWhenAudioDecodingError(); });
}

void AppController::alertWhenAudioDecodingError() { alertAudioDecodingError(); }
