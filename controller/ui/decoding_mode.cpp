// The four controls that change how files are decoded (the menu item, the
// preferences pop-up, the hardware and 10-bit check boxes), and the alert for
// an audio codec the engine could not switch to.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/decoding_mode_rules.h"
#include "controller/load_alerts.h"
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
        c.countFinalForFF = 0;
        c.cTimeSecForFF = 0.0;
        c.isEndForFF = false;
    }

    DecodingControls showControlsFor(int mode) const {
        Defaults& defaults = Defaults::standard();
        const DecodingControls controls =
            decodingControlsForMode(mode, defaults.integerForKey(QStringLiteral("IsGPUAccForFF")) == 1,
                                    defaults.integerForKey(QStringLiteral("Is10bitModeForFF")) == 1);
        setChecked(c.isGPUAccCheck, controls.gpuChecked, controls.gpuEnabled);
        setChecked(c.is10bitModeCheck, controls.tenBitChecked, controls.tenBitEnabled);
        c.setDecodingLabelText(controls.decodingLabel);
        return controls;
    }

    void storeMode(int mode) const {
        Defaults::standard().setObject(mode, QStringLiteral("DecodingPopUpItem"));
        showModeInControls(mode);
    }

    // The pop-up's selection and the menu item's mark.
    void showModeInControls(int mode) const {
        if (c.decodingPUBT) {
            const QSignalBlocker quiet(c.decodingPUBT);
            c.decodingPUBT->setCurrentIndex(mode);
        }
        if (QAction* item = c.menuAction(QStringLiteral("changeDecodingMenuItem")))
            item->setChecked(mode == kNativeDecodingMode);
    }

    // Stops the mode that plays, keeps its position and re-opens the entry in
    // the new configuration. Before the first tick no new position exists.
    void reopenKeepingPosition() const {
        if (c.currentEntry().url().isEmpty()) return;
        if (c.myGLLayer->isAlsoHaveMovie()) {
            std::lock_guard movie(c.movieMutex);
            c.myGLLayer->setRate(0.0);
            if (c.isAutoPlayed) c.currentEntry().reOpenCTimeSec = c.finalCurrentTimeSecForFF();
        }
        c.pauseNativePlayerKeepingPosition();
        c.reOpenCurrentEntry();
    }
};

}  // namespace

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
    performOnNextTurn([this, message = controls.message] { showMessageForSeconds(message, kModeMessageSeconds); });
}

void AppController::clickDecodingPUBT(int indexOfSelectedItem) {
    if (indexOfSelectedItem == currentDecodingMode()) return;
    const DecodingChange change{*this};
    if (change.isRefused()) {
        alertDecodingChangeRefused(QStringLiteral("NOTCHANGEDEC"));
        if (decodingPUBT) {
            const QSignalBlocker quiet(decodingPUBT);
            decodingPUBT->setCurrentIndex(indexOfSelectedItem != 0 ? 0 : 1);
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
        if (isGPUAccCheck) setChecked(isGPUAccCheck, state == 0, isGPUAccCheck->isEnabled());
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
        if (is10bitModeCheck) setChecked(is10bitModeCheck, state == 0, is10bitModeCheck->isEnabled());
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
