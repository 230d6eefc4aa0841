// The transport of FF mode: play/pause, the seek protocol shared by the time
// slider, Forward, Backward, Skip forward and the horizontal swipe, the
// deferred rate restoration, and the volume controls.
//
// These are templates over the controller so that the very code the player
// runs is tested against a fake controller and a fake engine with a manual
// clock. The controller type C provides:
//   fields   movieMutex, seekingMutex, myGLLayer (engine), countPlay, prevRate,
//            isAutoPlayed, isEndForFF, isAlarmedSkippingOnFF,
//            currentPlayPercentage, playlistMode(), isPlaylistOpened
//   controls playPauseButtonState(), setPlayPauseButtonState(int),
//            timeSliderMaxValue(), setTimeSliderMaxValue(double),
//            timeSliderValue(), setTimeSliderValue(double),
//            setCurrentTimeLabelText(QString), setDurationTimeLabelText(QString),
//            decodingLabelText(), setDecodingLabelText(QString),
//            h264LabelText(), setH264LabelText(QString),
//            volumeSliderValue(), setVolumeSliderValue(float)
//   services hideMessageLayersIfShown(), showMessageForSeconds(QString, double),
//            resetSortedIdxOfCaptions(), postUpdateCurrentRowOnly(QString),
//            scheduleAfter(double, std::function<void()>),
//            storedVolume(), storeVolume(float)
// and the engine provides isAlsoHaveMovie(), rate(), setRate(double),
// fileDurationSec(), currentTimeSec(), startTimeSec(),
// setCurrentTimeSec(double, bool), restartTimers(), setVolume(float),
// isSkipping(), flagMessPTS().
//
// Thread: main thread. Locks: seekingMutex for a whole seek action, movieMutex
// inside it around every engine call, as the controller's lock order says.
#pragma once

#include "controller/time_text.h"
#include "controller/transport_rules.h"
#include "controller/volume_rules.h"
#include "platform/localized.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <mutex>

namespace ff_transport {

// A seek of the slider restores the rate at the next run-loop turn; the menu
// steps wait a little so that a held key pauses once and resumes once.
inline constexpr double kSliderRestoreDelay = 0.0;
inline constexpr double kStepRestoreDelay = 0.1;
// How long the position of a menu step stays on screen.
inline constexpr double kSeekMessageSeconds = 1.5;
inline constexpr double kVolumeMessageSeconds = 1.5;
inline constexpr double kPlayPauseMessageSeconds = 1.0;
// The file list of the playlist window (as opposed to the group list).
inline constexpr int kFileListMode = 1;

template <typename C>
bool isFileListShownInOpenPlaylist(const C& c) {
    return c.playlistMode() == kFileListMode && c.isPlaylistOpened;
}

// The position in the file: the clock minus the stream's start, never negative.
template <typename C>
double finalCurrentTimeSecForFF(C& c) {
    std::lock_guard movie(c.movieMutex);
    return std::max(c.myGLLayer->currentTimeSec() - c.myGLLayer->startTimeSec(), 0.0);
}

// The skipping mark: "FF." while the presentation drops late pictures, and the
// hardware label's "." while the time stamps cannot be trusted for ordering.
template <typename C>
void refreshDecodingMarks(C& c) {
    std::lock_guard movie(c.movieMutex);
    if (c.myGLLayer->isSkipping()) {
        c.setDecodingLabelText(QStringLiteral("FF."));
        c.isAlarmedSkippingOnFF = true;
    } else if (c.isAlarmedSkippingOnFF) {
        // Only the mark goes: a label that has moved on (native mode's "NT") stays.
        if (c.decodingLabelText() == QLatin1String("FF.")) c.setDecodingLabelText(QStringLiteral("FF"));
        c.isAlarmedSkippingOnFF = false;
    }
    const int flag = c.myGLLayer->flagMessPTS();
    if (flag == 1 && c.h264LabelText() == QLatin1String("H.264")) c.setH264LabelText(QStringLiteral("H.264."));
    if (flag == 0 && c.h264LabelText() == QLatin1String("H.264.")) c.setH264LabelText(QStringLiteral("H.264"));
}

// Brings the control bar's time display up to date just before it is shown
// (the timer only refreshes it while the bar is visible).
template <typename C>
void updateCurrentTimeAndSliderBeforeShowMovieController(C& c) {
    std::lock_guard movie(c.movieMutex);
    if (!c.myGLLayer->isAlsoHaveMovie() || !c.isAutoPlayed) return;
    const double duration = c.myGLLayer->fileDurationSec();
    const double position = finalCurrentTimeSecForFF(c);
    c.setDurationTimeLabelText(representHMSfromSEC(duration));
    c.setTimeSliderMaxValue(duration);
    c.setTimeSliderValue(position);
    c.setCurrentTimeLabelText(representHMSfromSEC(position));
    refreshDecodingMarks(c);
}

template <typename C>
void storePlayPercentage(C& c) {
    {
        std::lock_guard movie(c.movieMutex);
        c.currentPlayPercentage = playedFraction(finalCurrentTimeSecForFF(c), c.myGLLayer->fileDurationSec());
    }
    if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
}

// The last pending restoration resumes the rate in force before the burst of
// seeks. A load that replaced the movie meanwhile leaves an idle engine, which
// must not get its threads started.
template <typename C>
void restorePlayRate(C& c) {
    if (c.countPlay <= 0) return;
    if (c.countPlay-- != 1) return;
    {
        std::lock_guard movie(c.movieMutex);
        if (!c.myGLLayer->isAlsoHaveMovie()) return;
        c.myGLLayer->restartTimers();
        if (c.prevRate != 0.0f) c.myGLLayer->setRate(c.prevRate);
    }
    storePlayPercentage(c);
}

// The seek protocol. targetFor(position, sliderMaximum) gives the target.
// Returns the target, or a negative value when nothing is loaded.
template <typename C, typename TargetFor>
double seekWithProtocol(C& c, TargetFor&& targetFor, double restoreDelay) {
    std::lock_guard seeking(c.seekingMutex);
    double target = 0.0;
    {
        std::lock_guard movie(c.movieMutex);
        if (!c.myGLLayer->isAlsoHaveMovie()) return -1.0;
        if (c.countPlay == 0) {
            c.prevRate = static_cast<float>(c.myGLLayer->rate());
            c.myGLLayer->setRate(0.0);
        }
        target = targetFor(finalCurrentTimeSecForFF(c), c.timeSliderMaxValue());
        c.myGLLayer->setCurrentTimeSec(target, true);
    }
    c.setCurrentTimeLabelText(representHMSfromSEC(target));
    c.setTimeSliderValue(target);
    c.resetSortedIdxOfCaptions();
    ++c.countPlay;
    c.scheduleAfter(restoreDelay, [&c] { restorePlayRate(c); });
    return target;
}

// The time slider was moved to a new value.
template <typename C>
void clickTimeSlider(C& c) {
    c.hideMessageLayersIfShown();
    const double value = c.timeSliderValue();
    const double target = seekWithProtocol(c, [value](double, double) { return value; }, kSliderRestoreDelay);
    if (target < 0.0) return;
    c.currentPlayPercentage = playedFraction(target, c.timeSliderMaxValue());
    if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
}

// Forward, Backward, Skip forward and the swipe: the target's time is shown.
template <typename C, typename TargetFor>
void seekStep(C& c, TargetFor&& targetFor) {
    const double target = seekWithProtocol(c, std::forward<TargetFor>(targetFor), kStepRestoreDelay);
    if (target >= 0.0) c.showMessageForSeconds(representHMSfromSEC(target), kSeekMessageSeconds);
}

// A step by delta seconds, kept within the movie (Forward, Backward, swipe).
template <typename C>
void seekStepBy(C& c, double delta) {
    seekStep(c, [delta](double position, double maximum) { return std::clamp(position + delta, 0.0, maximum); });
}

template <typename C>
void clickForwardMenu(C& c) {
    seekStep(c, [](double position, double maximum) { return forwardTarget(position, maximum); });
}

template <typename C>
void clickBackwardMenu(C& c) {
    seekStep(c, [](double position, double) { return backwardTarget(position); });
}

template <typename C>
void clickSkipForwardMenu(C& c) {
    const double duration = [&c] {
        std::lock_guard movie(c.movieMutex);
        return c.myGLLayer->fileDurationSec();
    }();
    seekStep(c, [duration](double position, double maximum) {
        return skipForwardTarget(position, duration, maximum);
    });
}

// Play or pause the engine; returns whether it now plays. At (or stopped by
// itself at) the end, play starts over from the beginning.
template <typename C>
bool togglePlayForFF(C& c) {
    std::lock_guard movie(c.movieMutex);
    if (c.myGLLayer->rate() != 0.0) {
        c.myGLLayer->setRate(0.0);
        return false;
    }
    if (shouldRestartFromZero(c.timeSliderMaxValue(), finalCurrentTimeSecForFF(c), c.isEndForFF)) {
        c.myGLLayer->setCurrentTimeSec(0.0, false);
        c.myGLLayer->restartTimers();
        c.isEndForFF = false;
    }
    c.myGLLayer->setRate(1.0);
    return true;
}

// The play/pause menu item: the button follows, and the new state is shown.
template <typename C>
void clickPlayPauseMenuForFF(C& c) {
    const bool playing = togglePlayForFF(c);
    c.setPlayPauseButtonState(playing ? 1 : 0);
    c.showMessageForSeconds(localized(playing ? QStringLiteral("PLAY") : QStringLiteral("PAUSE")),
                            kPlayPauseMessageSeconds);
}

template <typename C>
void applyVolume(C& c, float volume) {
    c.setVolumeSliderValue(volume);
    std::lock_guard movie(c.movieMutex);
    c.myGLLayer->setVolume(volume);
}

template <typename C>
void clickVolumeSlider(C& c) {
    const float volume = roundedVolume(c.volumeSliderValue());
    c.storeVolume(volume);
    applyVolume(c, volume);
}

template <typename C>
void stepVolume(C& c, bool up) {
    const float volume = steppedVolume(c.volumeSliderValue(), up);
    c.storeVolume(volume);
    applyVolume(c, volume);
    c.showMessageForSeconds(volumePercentText(volume), kVolumeMessageSeconds);
}

// Mute leaves the stored level alone so that unmuting returns to it.
template <typename C>
void clickMuteButton(C& c) {
    applyVolume(c, mutedToggleVolume(c.volumeSliderValue(), c.storedVolume()));
}

}  // namespace ff_transport
