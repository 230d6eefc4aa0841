// The movie timer's tick: the first tick of a load applies the resume
// position and starts playback; later ticks move the time display, mark the
// entry played at 96 %, keep the display awake, hide the idle pointer, reveal
// the control bar near the bottom edge, and detect the end of the movie.
//
// Only the movie lock, in short sections, never the seeking lock.
#include "controller/ui/transport.h"

#include "controller/end_detection.h"
#include "controller/time_text.h"
#include "controller/transport_rules.h"
#include "controller/ui/transport_view.h"
#include "platform/named_mutex.h"

#include <algorithm>
#include <mutex>

namespace {

// Ticks between two looks at the display-sleep assertion: 20 s.
constexpr int kEnergyCheckTicks = 50;
// A movie without a stored duration is always this far from its end for the
// end rule: more than its margin, well inside its stall window.
constexpr double kUnknownDurationEndLeadSec = 1.0;

}  // namespace

// The skipping mark: "FF." while the presentation drops late pictures, and the
// hardware label's "." while the time stamps cannot be trusted for ordering.
void Transport::refreshDecodingMarks() {
    std::lock_guard movie(movieMutex_);
    if (backend_->isSkipping()) {
        view_.setDecodingLabelText(QStringLiteral("FF."));
        isAlarmedSkippingOnFF_ = true;
    } else if (isAlarmedSkippingOnFF_) {
        // Only the mark goes: a label that has moved on (native mode's "NT") stays.
        if (view_.decodingLabelText() == QLatin1String("FF.")) view_.setDecodingLabelText(QStringLiteral("FF"));
        isAlarmedSkippingOnFF_ = false;
    }
    const std::int32_t mark = backend_->timeStampMark();
    if (mark == 1 && view_.h264LabelText() == QLatin1String("H.264")) view_.setH264LabelText(QStringLiteral("H.264."));
    if (mark == 0 && view_.h264LabelText() == QLatin1String("H.264.")) view_.setH264LabelText(QStringLiteral("H.264"));
}

void Transport::updateCurrentTimeAndSliderBeforeShowMovieController() {
    std::lock_guard movie(movieMutex_);
    if (!backend_->isMovieLoaded() || !needs_.isAutoPlayed()) return;
    const double duration = backend_->duration();
    const double position = backend_->position();
    view_.setDurationTimeLabelText(representHMSfromSEC(duration));
    view_.setTimeSliderMaxValue(duration);
    view_.setTimeSliderValue(position);
    view_.setCurrentTimeLabelText(representHMSfromSEC(position));
    refreshDecodingMarks();
}

// First tick of a load: duration, resume seek, auto start. Returns the position.
double Transport::applyFirstTick(double duration, double position) {
    needs_.setAutoPlayed();
    view_.setDurationTimeLabelText(representHMSfromSEC(duration));
    {
        std::lock_guard movie(movieMutex_);
        view_.setTimeSliderMaxValue(duration);
    }
    if (needs_.storedResumePosition() == kNoResumePosition) needs_.setStoredResumePosition(0.0);
    const double resume = needs_.storedResumePosition();
    if (needs_.hasEntryToResume() && resume >= 0.0) {
        const double target = resumeTarget(duration, resume);
        {
            std::lock_guard movie(movieMutex_);
            backend_->seek(target, SeekPrecision::fast);
            backend_->restartAfterSeek();
        }
        position = target;
        currentPlayPercentage_ = playedFraction(position, duration);
        refreshCurrentRowIfShown();
    }
    needs_.hideMessages();
    if (needs_.isAutomaticStartPlay()) {
        std::lock_guard movie(movieMutex_);
        backend_->setRate(1.0);
        view_.setPlayPauseButtonState(1);
    }
    return position;
}

void Transport::refreshControlBar(double position) {
    {
        std::lock_guard movie(movieMutex_);
        view_.setTimeSliderValue(position);
    }
    view_.setCurrentTimeLabelText(representHMSfromSEC(position));
    refreshDecodingMarks();
}

void Transport::updatePlayProgress(double position, double duration) {
    currentPlayPercentage_ = playedFraction(position, duration);
    if (needs_.isFileListShown() && backend_->rate() != 0.0) {
        needs_.refreshCurrentRow(QStringLiteral("reuse"));
    } else {
        needs_.forgetReusedRow();
    }
}

// Holds the display-sleep assertion while playing, releases it while paused.
void Transport::keepDisplayAwake() {
    if (++countEnergy_ < kEnergyCheckTicks) return;
    countEnergy_ = 0;
    const bool playing = backend_->rate() != 0.0;
    if (playing != needs_.isPreventingSleep()) needs_.preventSleep(playing);
}

// A pointer resting on the control bar is there to use it: neither the bar nor
// the pointer hides under it.
void Transport::countIdlePointer() {
    if (backend_->rate() == 0.0 || needs_.isPointerOverControlBar()) return;
    countMouse_ = std::min(countMouse_ + 1, kMouseIdleTicks);
    if (countMouse_ != kMouseIdleTicks) return;
    if (!needs_.isPointerHidden() && needs_.isPointerInWindow() && !view_.isTitleBarViewShown())
        needs_.setPointerHidden(true);
    if (view_.isMovieControlViewShown()) view_.setMovieControlViewShown(false);
}

void Transport::followPointer() {
    const QPointF pointer = needs_.pointerLocation();
    if (pointer == oldPoint_) {
        if (!needs_.isAnyMouseButtonPressed() && !needs_.isKeyMessagePending()) {
            countIdlePointer();
        } else {
            countMouse_ = 0;
        }
        return;
    }
    oldPoint_ = pointer;
    needs_.setPointerHidden(false);
    countMouse_ = 0;
    if (isInRevealStrip(pointer, needs_.revealStripOfControlBar()) && !view_.isMovieControlViewShown()) {
        updateCurrentTimeAndSliderBeforeShowMovieController();
        view_.setMovieControlViewShown(true);
    }
}

void Transport::markPlayedOnce() {
    if (!needs_.isEntryMarkedPlayed()) emit entryPlayed();
}

// A cut-short file ends where its data ends, however far that is from the
// duration its header states. The estimate of a file without a stored
// duration runs just ahead of the reading: such a movie ends when its clock
// stops, never at the estimate. A player that pauses itself has ended when
// its clock reaches a known duration.
bool Transport::hasMovieEnded(double position, double duration, bool isDurationKnown) {
    if (backend_->pausesItselfAtEnd()) return duration > 0.0 && position >= duration;
    bool playingForward = false;
    bool hasPlayedEverything = false;
    {
        std::lock_guard movie(movieMutex_);
        playingForward = backend_->rate() == 1.0 && view_.playPauseButtonState() == 1;
        hasPlayedEverything = backend_->hasPlayedEverything();
    }
    const double endDuration = isDurationKnown ? duration : position + kUnknownDurationEndLeadSec;
    const bool hasEnded = detectEndForFF(countFinalForFF_, cTimeSecForFF_, position, endDuration, playingForward);
    return hasEnded || (playingForward && hasPlayedEverything);
}

// The movie stops where it is (the player that pauses itself already has),
// the button follows, then the following entry may start.
void Transport::endOfMovie() {
    markPlayedOnce();
    bool stopHere = false;
    {
        std::lock_guard movie(movieMutex_);
        const double endRate = backend_->pausesItselfAtEnd() ? 0.0 : 1.0;
        stopHere = backend_->rate() == endRate && view_.playPauseButtonState() == 1;
    }
    if (stopHere) {
        refreshCurrentRowIfShown();
        std::lock_guard movie(movieMutex_);
        backend_->stopAtEnd();
        view_.setPlayPauseButtonState(0);
        isEndForFF_ = true;
    }
    isMultiPlay_ = false;
    emit movieEnded();
}

void Transport::updateDataAboutMovie() {
    {
        std::lock_guard movie(movieMutex_);
        if (!backend_->isMovieLoaded()) return;
        if (backend_->rate() == 0.0 && isMultiPlay_) {
            isMultiPlay_ = false;
            view_.setPlayPauseButtonState(0);
        }
    }
    if (countPlay_ != 0) return;  // a seek is settling; its restoration refreshes
    double duration = 0.0, position = 0.0;
    bool isDurationKnown = true;
    {
        std::lock_guard movie(movieMutex_);
        duration = backend_->duration();
        isDurationKnown = backend_->isDurationKnown();
        position = backend_->position();
    }
    if (!needs_.isAutoPlayed()) position = applyFirstTick(duration, position);
    if (view_.isMovieControlViewShown()) refreshControlBar(position);
    updatePlayProgress(position, duration);
    keepDisplayAwake();
    followPointer();
    if (hasReachedPlayedMark(position, duration)) markPlayedOnce();
    if (hasMovieEnded(position, duration, isDurationKnown)) endOfMovie();
}
