// The transport in native mode: play/pause, the seeks, the rate restoration,
// the volume, the right-click speed steps and leaving native mode, on the
// shared templates where the modes agree.
#include "controller/ui/native_transport.h"

#include "controller/ff_transport.h"
#include "controller/native_rules.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"

#include <mutex>

namespace {

// How long a refused backwards step stays on screen.
constexpr double kRefusedRateMessageSeconds = 1.5;

// An empty result of the lookup means there is no usable translation, so the English text given by
// the caller is shown instead of a blank message.
QString localizedOr(const QString& key, const QString& english) {
    const QString text = localized(key);
    return text.isEmpty() ? english : text;
}

// At (or beyond) the end, play starts over from the beginning.
void rewindIfAtEnd(NativeMedia& media) {
    // The caller must hold movieMutex and have checked the player. While the duration is still 0
    // the test holds at position 0 too, and the seek then merely goes to 0 again.
    if (media.currentTime() >= media.duration()) media.seekToTime(0.0, true);
}

}  // namespace

// Apart from the engine adapter, the members are references into the controller, so whatever the
// templates write here changes the controller's own state at once. myGLLayer points at this
// object's own engine member; a copy of the face would still point at the engine of the original.
NativeTransport::NativeTransport(AppController& controller)
    : c(controller),
      engine(controller),
      myGLLayer(&engine),
      movieMutex(controller.movieMutex),
      seekingMutex(controller.seekingMutex),
      countPlay(controller.countPlay),
      prevRate(controller.prevRate),
      isAutoPlayed(controller.isAutoPlayed),
      isEndForFF(controller.isEndForFF),
      isMultiPlay(controller.isMultiPlay),
      currentPlayPercentage(controller.currentPlayPercentage),
      isPlaylistOpened(controller.isPlaylistOpened),
      keyCountClick(controller.keyCountClick),
      isAlarmedSkippingOnFF(controller.isAlarmedSkippingOnFF),
      countPercentageQuater(controller.countPercentageQuater),
      countEnergy(controller.countEnergy),
      isPreventingSleep(controller.isPreventingSleep),
      countMouse(controller.countMouse),
      oldPoint(controller.oldPoint),
      isHiddenOfMousePointer(controller.isHiddenOfMousePointer),
      isInWindow(controller.isInWindow) {}

// The controller owns the face, so the reference stays valid between calls, and so does a flag
// such as engine.exactSeeks, which every caller shares.
NativeTransport& nativeTransportOf(AppController& c) {
    if (!c.nativeTransport) c.nativeTransport = std::make_shared<NativeTransport>(c);
    return *c.nativeTransport;
}

bool AppController::isNativePlayerLoaded() const { return player != nullptr; }

// A result of 0 means either paused or no player; callers that must tell them apart need
// isNativePlayerLoaded().
float AppController::rateForNT() {
    std::lock_guard movie(movieMutex);
    return player ? static_cast<float>(player->rate()) : 0.0f;
}

// Returns false both without a player and for a refused backwards rate; only the refusal shows a
// message.
bool AppController::setRateForNT(float rate, bool multiPlay) {
    if (!player) return false;
    const NativeRateApplied applied = applicableNativeRate(rate, player->playsBackwards());
    {
        std::lock_guard movie(movieMutex);
        player->setRate(applied.rate);
    }
    // The button follows the rate really applied, not the one asked for.
    setPlayPauseButtonState(applied.rate != 0.0f ? 1 : 0);
    // A refused step also ends multi-speed play, whatever the caller passed.
    isMultiPlay = applied.refusedBackwards ? false : multiPlay;
    if (applied.refusedBackwards)
        showMessageThenHide(localizedOr(QStringLiteral("NOREVERSENT"), QStringLiteral("Native decoding cannot play backwards")),
                            kRefusedRateMessageSeconds);
    return !applied.refusedBackwards;
}

void AppController::pauseNativePlayerKeepingPosition() {
    if (!player) return;
    std::lock_guard movie(movieMutex);
    player->setRate(0.0);
    // Before the first tick the player has not yet been moved to the resume position. Storing its
    // time then would lose that position: an entry due to resume at 600 s would be overwritten
    // with 0.
    if (isAutoPlayed) currentEntry().reOpenCTimeSec = player->currentTime();
}

void AppController::setVolumeForNT(float volume) {
    std::lock_guard movie(movieMutex);
    if (player) player->setVolume(volume);
}

// The button has already toggled itself; the player follows its state.
void AppController::clickPlayPauseButtonForNT() {
    if (!player) return;
    std::lock_guard movie(movieMutex);
    // With no tracks there is nothing to play, so the toggle the button has already made is
    // undone.
    if (player->tracks().isEmpty()) {
        setPlayPauseButtonState(0);
        return;
    }
    rewindIfAtEnd(*player);
    // The button state serves directly as the rate: 1 plays at normal speed, 0 pauses.
    player->setRate(playPauseButtonState());
}

void AppController::clickPlayPauseMenuForNT() {
    if (!player) return;
    bool playing = false;
    {
        std::lock_guard movie(movieMutex);
        if (player->tracks().isEmpty()) {
            setPlayPauseButtonState(0);
            return;
        }
        // From here the flag means the state after the click: a rate of 0 gives true and starts
        // play at 1.0, while a rate of 2.0 gives false and pauses.
        playing = player->rate() == 0.0;
        if (playing) rewindIfAtEnd(*player);
        player->setRate(playing ? 1.0 : 0.0);
    }
    setPlayPauseButtonState(playing ? 1 : 0);
    showMessageThenHide(localized(playing ? QStringLiteral("PLAY") : QStringLiteral("PAUSE")),
                        ff_transport::kPlayPauseMessageSeconds);
}

// The slider's seek may land on a nearby key frame; a seek to the very start
// must really reach it.
void AppController::clickTimeSliderForNT() {
    NativeTransport& face = nativeTransportOf(*this);
    // The engine adapter ignores the flag passed to setCurrentTimeSec and reads exactSeeks, so
    // this is what makes the slider's seek a rough one. It must be set back to true afterwards,
    // because the menu steps use the same face and rely on exact seeks.
    face.engine.exactSeeks = false;
    ff_transport::clickTimeSlider(face);
    face.engine.exactSeeks = true;
    std::lock_guard movie(movieMutex);
    if (player && timeSliderValue() == 0.0 && player->currentTime() != 0.0) player->seekToTime(0.0, true);
}

void AppController::clickForwardMenuForNT() { ff_transport::clickForwardMenu(nativeTransportOf(*this)); }

void AppController::clickBackwardMenuForNT() { ff_transport::clickBackwardMenu(nativeTransportOf(*this)); }

void AppController::clickSkipForwardMenuForNT() { ff_transport::clickSkipForwardMenu(nativeTransportOf(*this)); }

void AppController::seekStepByForNT(double seconds) { ff_transport::seekStepBy(nativeTransportOf(*this), seconds); }

void AppController::restorePlayRateForNT() { ff_transport::restorePlayRate(nativeTransportOf(*this)); }

void AppController::updateCurrentTimeAndSliderBeforeShowMovieControllerForNT() {
    ff_transport::updateCurrentTimeAndSliderBeforeShowMovieController(nativeTransportOf(*this));
}
