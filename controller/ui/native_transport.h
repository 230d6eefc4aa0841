// The native player presented to the transport's templates (ff_transport.h,
// ff_movie_tick.h) in the shape they expect of the engine and the controller,
// so that the seek protocol, the rate restoration, the volume, the idle
// pointer, the display-sleep rule and the played mark are one piece of code
// for both modes. Only what differs between the modes is written for native
// mode: play/pause, the slider's correcting seek to zero and the tick.
//
// Thread: main thread. The face lives as long as the controller: scheduled
// rate restorations keep a reference to it.
#pragma once

#include "app/ui/app_controller.h"
#include "controller/pointer_rules.h"
#include "controller/ui/native_media.h"

#include <cstdint>

// The engine's transport calls, answered by the native player.
class NativePlayerAsEngine {
public:
    explicit NativePlayerAsEngine(AppController& c) : c_(c) {}

    bool isAlsoHaveMovie() const { return c_.player != nullptr; }
    double rate() const { return c_.player ? c_.player->rate() : 0.0; }
    void setRate(double rate) {
        if (c_.player) c_.player->setRate(rate);
    }
    double fileDurationSec() const { return c_.player ? c_.player->duration() : 0.0; }
    bool isDurationKnown() const { return true; }  // the framework's duration is taken as it comes
    double currentTimeSec() const { return c_.player ? c_.player->currentTime() : 0.0; }
    double startTimeSec() const { return 0.0; }  // the player's time line starts at the file's start
    // The menu steps seek exactly, the slider lets the framework choose.
    void setCurrentTimeSec(double seconds, bool) {
        if (c_.player) c_.player->seekToTime(seconds, exactSeeks);
    }
    void restartTimers() {}
    void setVolume(float volume) {
        if (c_.player) c_.player->setVolume(volume);
    }
    bool isSkipping() const { return false; }
    std::int32_t flagMessPTS() const { return -1; }  // no time-stamp mark in native mode

    bool exactSeeks = true;

private:
    AppController& c_;
};

// The controller as the templates use it, with the native player as its engine.
struct NativeTransport {
    explicit NativeTransport(AppController& c);

    AppController& c;
    NativePlayerAsEngine engine;
    NativePlayerAsEngine* myGLLayer;  // the templates' name for the engine

    NamedMutex& movieMutex;
    NamedMutex& seekingMutex;
    int& countPlay;
    float& prevRate;
    bool& isAutoPlayed;
    bool& isEndForFF;
    bool& isMultiPlay;
    double& currentPlayPercentage;
    bool& isPlaylistOpened;
    int& keyCountClick;
    bool& isAlarmedSkippingOnFF;
    int& countPercentageQuater;
    int& countEnergy;
    bool& isPreventingSleep;
    int& countMouse;
    QPointF& oldPoint;
    bool& isHiddenOfMousePointer;
    bool& isInWindow;

    int playPauseButtonState() const { return c.playPauseButtonState(); }
    void setPlayPauseButtonState(int state) { c.setPlayPauseButtonState(state); }
    double timeSliderMaxValue() const { return c.timeSliderMaxValue(); }
    void setTimeSliderMaxValue(double maximum) { c.setTimeSliderMaxValue(maximum); }
    double timeSliderValue() const { return c.timeSliderValue(); }
    void setTimeSliderValue(double value) { c.setTimeSliderValue(value); }
    void setCurrentTimeLabelText(const QString& text) { c.setCurrentTimeLabelText(text); }
    void setDurationTimeLabelText(const QString& text) { c.setDurationTimeLabelText(text); }
    QString decodingLabelText() const { return c.decodingLabelText(); }
    void setDecodingLabelText(const QString& text) { c.setDecodingLabelText(text); }
    QString h264LabelText() const { return c.h264LabelText(); }
    void setH264LabelText(const QString& text) { c.setH264LabelText(text); }
    float volumeSliderValue() const { return c.volumeSliderValue(); }
    void setVolumeSliderValue(float volume) { c.setVolumeSliderValue(volume); }
    float storedVolume() const { return c.storedVolume(); }
    void storeVolume(float volume) { c.storeVolume(volume); }
    void hideMessageLayersIfShown() { c.hideMessageLayersIfShown(); }
    void showMessageForSeconds(const QString& text, double seconds) { c.showMessageForSeconds(text, seconds); }
    void resetSortedIdxOfCaptions() { c.resetSortedIdxOfCaptions(); }
    void postUpdateCurrentRowOnly(const QString& tag) { c.postUpdateCurrentRowOnly(tag); }
    void scheduleAfter(double seconds, std::function<void()> task) { c.scheduleAfter(seconds, std::move(task)); }
    bool isMovieControlViewShown() const { return c.isMovieControlViewShown(); }
    void setMovieControlViewShown(bool shown) { c.setMovieControlViewShown(shown); }
    bool isTitleBarViewShown() const { return c.isTitleBarViewShown(); }
    QPointF pointerLocation() const { return c.pointerLocation(); }
    bool isAnyMouseButtonPressed() const { return c.isAnyMouseButtonPressed(); }
    void hidePointerUntilMouseMoves() { c.hidePointerUntilMouseMoves(); }
    RevealStrip revealStripOfControlBar() const { return c.revealStripOfControlBar(); }
    bool isPointerOverControlBar() const { return c.isPointerOverControlBar(); }
    bool createDisplaySleepAssertion() { return c.createDisplaySleepAssertion(); }
    bool releaseDisplaySleepAssertion() { return c.releaseDisplaySleepAssertion(); }
    void markCurrentEntryPlayed() { c.markCurrentEntryPlayed(); }
    CurrentEntry& currentEntry() { return c.currentEntry(); }
    int playlistMode() const { return c.playlistMode(); }
};

// The one face of the controller, made on first use.
NativeTransport& nativeTransportOf(AppController& c);
