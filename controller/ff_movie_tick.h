// The movie timer's tick in FF mode, every 0.4 s: the first tick of a load
// applies the resume position and starts playback; later ticks move the time
// display, mark the entry played at 96 %, keep the display awake, hide the
// idle pointer, reveal the control bar near the bottom edge, and detect the
// end of the movie and hand over to the next entry.
//
// A template over the controller like ff_transport.h; besides what that
// header lists, C provides the fields isMultiPlay, keyCountClick,
// isAutomaticStartPlay, countPercentageQuater, countEnergy,
// isPreventingSleep, countMouse, oldPoint, isHiddenOfMousePointer, isInWindow,
// countFinalForFF, cTimeSecForFF, and the members isMovieControlViewShown(),
// setMovieControlViewShown(bool), isTitleBarViewShown(), isPointerOverControlBar(), pointerLocation()
// (screen, y up), isAnyMouseButtonPressed(), hidePointerUntilMouseMoves(),
// revealStripOfControlBar(), createDisplaySleepAssertion(),
// releaseDisplaySleepAssertion(), currentEntry() (the playlist's
// CurrentEntry), markCurrentEntryPlayed(),
// startFollowingEntryAfterEnd().
//
// Thread: main thread; only the movie lock, in short sections, never the
// seeking lock.
#pragma once

#include "controller/end_detection.h"
#include "controller/ff_transport.h"
#include "controller/pointer_rules.h"
#include "playlist/playlist_model.h"

namespace ff_transport {

// Ticks between two looks at the display-sleep assertion: 20 s.
inline constexpr int kEnergyCheckTicks = 50;
// A movie without a stored duration is always this far from its end for the
// end rule: more than its margin, well inside its stall window.
inline constexpr double kUnknownDurationEndLeadSec = 1.0;
// A resume position of -100 means "none stored": the movie starts at 0.
inline constexpr double kNoResumePosition = -100.0;

template <typename C>
bool isEnginePlaying(C& c) {
    std::lock_guard movie(c.movieMutex);
    return c.myGLLayer->rate() != 0.0;
}

// First tick of a load: duration, resume seek, auto start. Returns the position.
template <typename C>
double applyFirstTick(C& c, double duration, double position) {
    c.isAutoPlayed = true;
    c.setDurationTimeLabelText(representHMSfromSEC(duration));
    {
        std::lock_guard movie(c.movieMutex);
        c.setTimeSliderMaxValue(duration);
    }
    CurrentEntry& entry = c.currentEntry();
    if (entry.reOpenCTimeSec == kNoResumePosition) entry.reOpenCTimeSec = 0.0;
    if (!entry.url().isEmpty() && entry.reOpenCTimeSec >= 0.0) {
        const double target = resumeTarget(duration, entry.reOpenCTimeSec);
        {
            std::lock_guard movie(c.movieMutex);
            c.myGLLayer->setCurrentTimeSec(target, true);
            c.myGLLayer->restartTimers();
        }
        position = target;
        c.currentPlayPercentage = playedFraction(position, duration);
        if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
    }
    c.hideMessageLayersIfShown();
    if (c.isAutomaticStartPlay) {
        std::lock_guard movie(c.movieMutex);
        c.myGLLayer->setRate(1.0);
        c.setPlayPauseButtonState(1);
    }
    return position;
}

template <typename C>
void refreshControlBarForFF(C& c, double position) {
    {
        std::lock_guard movie(c.movieMutex);
        c.setTimeSliderValue(position);
    }
    c.setCurrentTimeLabelText(representHMSfromSEC(position));
    refreshDecodingMarks(c);
}

template <typename C>
void updatePlayProgress(C& c, double position, double duration) {
    c.currentPlayPercentage = playedFraction(position, duration);
    if (isFileListShownInOpenPlaylist(c) && isEnginePlaying(c)) {
        c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
    } else if (c.countPercentageQuater == 1) {
        c.countPercentageQuater = 0;
    }
}

// Holds the display-sleep assertion while playing, releases it while paused.
template <typename C>
void keepDisplayAwake(C& c) {
    if (++c.countEnergy < kEnergyCheckTicks) return;
    c.countEnergy = 0;
    const bool playing = isEnginePlaying(c);
    if (playing && !c.isPreventingSleep) {
        if (c.createDisplaySleepAssertion()) c.isPreventingSleep = true;
    } else if (!playing && c.isPreventingSleep) {
        if (c.releaseDisplaySleepAssertion()) c.isPreventingSleep = false;
    }
}

// A pointer resting on the control bar is there to use it: neither the bar nor
// the pointer hides under it.
template <typename C>
void countIdlePointer(C& c) {
    if (!isEnginePlaying(c) || c.isPointerOverControlBar()) return;
    c.countMouse = std::min(c.countMouse + 1, kMouseIdleTicks);
    if (c.countMouse != kMouseIdleTicks) return;
    if (!c.isHiddenOfMousePointer && c.isInWindow && !c.isTitleBarViewShown()) {
        c.hidePointerUntilMouseMoves();
        c.isHiddenOfMousePointer = true;
    }
    if (c.isMovieControlViewShown()) c.setMovieControlViewShown(false);
}

template <typename C>
void followPointer(C& c) {
    const QPointF pointer = c.pointerLocation();
    if (pointer == c.oldPoint) {
        if (!c.isAnyMouseButtonPressed() && c.keyCountClick == 0) {
            countIdlePointer(c);
        } else {
            c.countMouse = 0;
        }
        return;
    }
    c.oldPoint = pointer;
    c.isHiddenOfMousePointer = false;
    c.countMouse = 0;
    if (isInRevealStrip(pointer, c.revealStripOfControlBar()) && !c.isMovieControlViewShown()) {
        updateCurrentTimeAndSliderBeforeShowMovieController(c);
        c.setMovieControlViewShown(true);
    }
}

template <typename C>
void markPlayedOnce(C& c) {
    if (c.currentEntry().reOpenDone) return;
    c.currentEntry().reOpenDone = true;
    c.markCurrentEntryPlayed();
}

// The movie ended: stop it where it is, then start the following entry.
template <typename C>
void endOfMovieForFF(C& c) {
    markPlayedOnce(c);
    bool stopHere = false;
    {
        std::lock_guard movie(c.movieMutex);
        stopHere = c.myGLLayer->rate() == 1.0 && c.playPauseButtonState() == 1;
    }
    if (stopHere) {
        if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
        std::lock_guard movie(c.movieMutex);
        c.myGLLayer->setRate(0.0);
        c.setPlayPauseButtonState(0);
        c.isEndForFF = true;
    }
    c.isMultiPlay = false;
    c.startFollowingEntryAfterEnd();
}

template <typename C>
void updateDataAboutMovieForFF(C& c) {
    {
        std::lock_guard movie(c.movieMutex);
        if (!c.myGLLayer->isAlsoHaveMovie()) return;
        if (c.myGLLayer->rate() == 0.0 && c.isMultiPlay) {
            c.isMultiPlay = false;
            c.setPlayPauseButtonState(0);
        }
    }
    if (c.countPlay != 0) return;  // a seek is settling; its restoration refreshes
    double duration = 0.0, position = 0.0;
    bool isDurationKnown = true;
    {
        std::lock_guard movie(c.movieMutex);
        duration = c.myGLLayer->fileDurationSec();
        isDurationKnown = c.myGLLayer->isDurationKnown();
        position = finalCurrentTimeSecForFF(c);
    }
    if (!c.isAutoPlayed) position = applyFirstTick(c, duration, position);
    if (c.isMovieControlViewShown()) refreshControlBarForFF(c, position);
    updatePlayProgress(c, position, duration);
    keepDisplayAwake(c);
    followPointer(c);
    if (hasReachedPlayedMark(position, duration)) markPlayedOnce(c);
    bool playingForward = false;
    bool hasPlayedEverything = false;
    {
        std::lock_guard movie(c.movieMutex);
        playingForward = c.myGLLayer->rate() == 1.0 && c.playPauseButtonState() == 1;
        hasPlayedEverything = c.myGLLayer->hasPlayedEverything();
    }
    // A cut-short file ends where its data ends, however far that is from the
    // duration its header states. The estimate of a file without a stored
    // duration runs just ahead of the reading: such a movie ends when its clock
    // stops, never at the estimate.
    const double endDuration = isDurationKnown ? duration : position + kUnknownDurationEndLeadSec;
    const bool hasEnded = detectEndForFF(c.countFinalForFF, c.cTimeSecForFF, position, endDuration, playingForward);
    if (hasEnded || (playingForward && hasPlayedEverything)) endOfMovieForFF(c);
}

}  // namespace ff_transport
