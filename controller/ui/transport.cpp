// The transport's actions: play/pause, the seek protocol, the rate
// restoration, the right-click rate steps and the volume controls.
#include "controller/ui/transport.h"

#include "controller/native_rules.h"
#include "controller/time_text.h"
#include "controller/transport_rules.h"
#include "controller/ui/transport_view.h"
#include "controller/volume_rules.h"
#include "platform/localized.h"
#include "platform/named_mutex.h"

#include <algorithm>
#include <mutex>

namespace {

// A seek of the slider restores the rate at the next run-loop turn; the menu
// steps wait a little so that a held key pauses once and resumes once.
constexpr double kSliderRestoreDelay = 0.0;
constexpr double kStepRestoreDelay = 0.1;
// How long the position of a menu step, the volume and play/pause stay on screen.
constexpr double kSeekMessageSeconds = 1.5;
constexpr double kVolumeMessageSeconds = 1.5;
constexpr double kPlayPauseMessageSeconds = 1.0;
// How long a refused backwards step stays on screen.
constexpr double kRefusedRateMessageSeconds = 1.5;

QString localizedOr(const QString& key, const QString& english) {
    const QString text = localized(key);
    return text.isEmpty() ? english : text;
}

}  // namespace

Transport::Transport(PlaybackBackend& backend, TransportView& view, NamedMutex& movieMutex, NamedMutex& seekingMutex,
                     Needs needs)
    : backend_(&backend), view_(view), movieMutex_(movieMutex), seekingMutex_(seekingMutex), needs_(std::move(needs)) {}

double Transport::position() const { return backend_->position(); }

double Transport::rate() const { return backend_->rate(); }

bool Transport::setRate(float rate, bool multiPlay) {
    if (!backend_->isMovieLoaded()) return false;
    const NativeRateApplied applied = applicableNativeRate(rate, backend_->playsBackwards());
    backend_->setRate(applied.rate);
    view_.setPlayPauseButtonState(applied.rate != 0.0f ? 1 : 0);
    isMultiPlay_ = applied.refusedBackwards ? false : multiPlay;
    if (applied.refusedBackwards)
        needs_.showMessage(localizedOr(QStringLiteral("NOREVERSENT"), QStringLiteral("Native decoding cannot play backwards")),
                           kRefusedRateMessageSeconds);
    return !applied.refusedBackwards;
}

void Transport::forgetEndOfMovie() {
    countFinalForFF_ = 0;
    cTimeSecForFF_ = 0.0;
    isEndForFF_ = false;
}

void Transport::forgetMovie() {
    isAlarmedSkippingOnFF_ = false;
    isMultiPlay_ = false;
    currentPlayPercentage_ = kNoPlayedFraction;
}

// Play with nothing loaded reopens the current entry instead. Returns whether a movie is loaded.
bool Transport::prepareToTogglePlay() {
    isMultiPlay_ = false;
    needs_.hideMessages();
    if (needs_.isAnyMovieLoaded()) return true;
    view_.setPlayPauseButtonState(0);
    needs_.reOpenCurrentEntry();
    return false;
}

// At (or stopped at) the end, play starts over from the beginning. A movie
// that cannot start leaves the button off.
std::optional<bool> Transport::togglePlay() {
    std::lock_guard movie(movieMutex_);
    if (!backend_->canPlay()) {
        view_.setPlayPauseButtonState(0);
        return std::nullopt;
    }
    if (backend_->rate() != 0.0) {
        backend_->setRate(0.0);
        return false;
    }
    if (backend_->rewindIfAtEnd(view_.timeSliderMaxValue(), isEndForFF_)) isEndForFF_ = false;
    backend_->setRate(1.0);
    return true;
}

void Transport::clickPlayPauseButton() {
    if (!prepareToTogglePlay()) return;
    if (const std::optional<bool> playing = togglePlay()) view_.setPlayPauseButtonState(*playing ? 1 : 0);
}

// The menu item: the button follows, and the new state is shown.
void Transport::clickPlayPauseMenu() {
    if (!prepareToTogglePlay()) return;
    const std::optional<bool> playing = togglePlay();
    if (!playing) return;
    view_.setPlayPauseButtonState(*playing ? 1 : 0);
    needs_.showMessage(localized(*playing ? QStringLiteral("PLAY") : QStringLiteral("PAUSE")), kPlayPauseMessageSeconds);
}

void Transport::refreshCurrentRowIfShown() {
    if (needs_.isFileListShown()) needs_.refreshCurrentRow(QStringLiteral("reuse"));
}

void Transport::storePlayPercentage() {
    currentPlayPercentage_ = playedFraction(backend_->position(), backend_->duration());
    refreshCurrentRowIfShown();
}

// The last pending restoration resumes the rate in force before the burst of
// seeks. A load that replaced the movie meanwhile leaves an idle player, which
// must not get its workers started.
void Transport::restorePlayRate() {
    if (countPlay_ <= 0) return;
    if (countPlay_-- != 1) return;
    {
        std::lock_guard movie(movieMutex_);
        if (!backend_->isMovieLoaded()) return;
        backend_->restartAfterSeek();
        if (prevRate_ != 0.0f) backend_->setRate(prevRate_);
    }
    storePlayPercentage();
}

// The seek protocol: the first seek of a burst pauses, every seek schedules a
// restoration, the last one resumes. targetFor(position, sliderMaximum) gives
// the target. Returns the target, or a negative value when nothing is loaded.
double Transport::seekWithProtocol(const std::function<double(double, double)>& targetFor, double restoreDelay,
                                   SeekPrecision precision) {
    std::lock_guard seeking(seekingMutex_);
    double target = 0.0;
    {
        std::lock_guard movie(movieMutex_);
        if (!backend_->isMovieLoaded()) return -1.0;
        if (countPlay_ == 0) {
            prevRate_ = static_cast<float>(backend_->rate());
            backend_->setRate(0.0);
        }
        target = targetFor(backend_->position(), view_.timeSliderMaxValue());
        backend_->seek(target, precision);
    }
    view_.setCurrentTimeLabelText(representHMSfromSEC(target));
    view_.setTimeSliderValue(target);
    needs_.resetCaptionIndex();
    ++countPlay_;
    needs_.scheduleAfter(restoreDelay, [this] { restorePlayRate(); });
    return target;
}

// The slider lets the player choose a nearby key frame.
void Transport::clickTimeSlider() {
    needs_.hideMessages();
    const double value = view_.timeSliderValue();
    const double target =
        seekWithProtocol([value](double, double) { return value; }, kSliderRestoreDelay, SeekPrecision::fast);
    if (target < 0.0) return;
    currentPlayPercentage_ = playedFraction(target, view_.timeSliderMaxValue());
    refreshCurrentRowIfShown();
}

// Forward, Backward, Skip forward and the swipe seek exactly and show the target's time.
void Transport::seekStep(const std::function<double(double, double)>& targetFor) {
    const double target = seekWithProtocol(targetFor, kStepRestoreDelay, SeekPrecision::exact);
    if (target >= 0.0) needs_.showMessage(representHMSfromSEC(target), kSeekMessageSeconds);
}

void Transport::seekStepBy(double seconds) {
    seekStep([seconds](double position, double maximum) { return std::clamp(position + seconds, 0.0, maximum); });
}

void Transport::clickForwardMenu() { seekStep(forwardTarget); }

void Transport::clickBackwardMenu() {
    seekStep([](double position, double) { return backwardTarget(position); });
}

void Transport::clickSkipForwardMenu() {
    const double duration = backend_->duration();
    seekStep([duration](double position, double maximum) { return skipForwardTarget(position, duration, maximum); });
}

void Transport::clickForwardMoreMenu() { seekStepBy(kLargeStepSeconds); }

void Transport::clickBackwardMoreMenu() { seekStepBy(-kLargeStepSeconds); }

void Transport::applyVolume(float volume) {
    view_.setVolumeSliderValue(volume);
    backend_->setVolume(volume);
}

void Transport::clickVolumeSlider() {
    const float volume = roundedVolume(view_.volumeSliderValue());
    needs_.storeVolume(volume);
    applyVolume(volume);
}

void Transport::stepVolume(bool up) {
    const float volume = steppedVolume(view_.volumeSliderValue(), up);
    needs_.storeVolume(volume);
    applyVolume(volume);
    needs_.showMessage(volumePercentText(volume), kVolumeMessageSeconds);
}

void Transport::clickVolumeUpMenu() { stepVolume(true); }

void Transport::clickVolumeDownMenu() { stepVolume(false); }

void Transport::clickMuteButton() { applyVolume(mutedToggleVolume(view_.volumeSliderValue(), needs_.storedVolume())); }
