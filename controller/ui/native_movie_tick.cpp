// The movie timer's tick in native mode, every 0.4 s, in the order of the FF
// tick: the first tick applies the resume position and starts playback;
// later ticks move the time display, keep the display awake, hide the idle
// pointer, reveal the control bar, mark the entry played and, once the player
// has reached the end, start the following entry.
#include "controller/ui/native_transport.h"

#include "controller/ff_movie_tick.h"
#include "controller/time_text.h"
#include "controller/transport_rules.h"

#include <mutex>

namespace {

bool isFileListShownInOpenPlaylist(const AppController& c) {
    return c.playlistMode() == ff_transport::kFileListMode && c.isPlaylistOpened;
}

// First tick of a load: duration, resume seek, auto start. Returns the position.
double applyFirstTickForNT(AppController& c, double duration, double position) {
    c.isAutoPlayed = true;
    c.setDurationTimeLabelText(representHMSfromSEC(duration));
    {
        std::lock_guard movie(c.movieMutex);
        c.setTimeSliderMaxValue(duration);
    }
    CurrentEntry& entry = c.currentEntry();
    if (entry.reOpenCTimeSec == ff_transport::kNoResumePosition) entry.reOpenCTimeSec = 0.0;
    if (!entry.url().isEmpty() && entry.reOpenCTimeSec >= 0.0) {
        {
            std::lock_guard movie(c.movieMutex);
            c.player->seekToTime(entry.reOpenCTimeSec, false);
            // A rough seek may stop short of the start, which must be exact.
            if (entry.reOpenCTimeSec == 0.0 && c.player->currentTime() != 0.0) c.player->seekToTime(0.0, true);
        }
        position = entry.reOpenCTimeSec;
        c.currentPlayPercentage = playedFraction(position, duration);
        if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
    }
    c.hideMessageLayersIfShown();
    if (c.isAutomaticStartPlay) {
        std::lock_guard movie(c.movieMutex);
        c.player->setRate(1.0);
        c.setPlayPauseButtonState(1);
    }
    return position;
}

// The player pauses at the end by itself; the following entry starts.
void endOfMovieForNT(AppController& c) {
    bool stoppedWithButtonOn = false;
    {
        std::lock_guard movie(c.movieMutex);
        stoppedWithButtonOn = c.player->rate() == 0.0 && c.playPauseButtonState() == 1;
    }
    if (stoppedWithButtonOn) {
        c.setPlayPauseButtonState(0);
        if (isFileListShownInOpenPlaylist(c)) c.postUpdateCurrentRowOnly(QStringLiteral("reuse"));
    }
    c.isMultiPlay = false;
    c.startFollowingEntryAfterEnd();
}

}  // namespace

void AppController::updateDataAboutMovieForNT() {
    if (!player) return;
    if (player->rate() == 0.0 && isMultiPlay) {
        isMultiPlay = false;
        setPlayPauseButtonState(0);
    }
    if (countPlay != 0) return;  // a seek is settling; its restoration refreshes
    double duration = 0.0, position = 0.0;
    {
        std::lock_guard movie(movieMutex);
        duration = player->duration();
        position = player->currentTime();
    }
    if (!isAutoPlayed) position = applyFirstTickForNT(*this, duration, position);
    if (isMovieControlViewShown()) {
        {
            std::lock_guard movie(movieMutex);
            setTimeSliderValue(position);
        }
        setCurrentTimeLabelText(representHMSfromSEC(position));
    }
    NativeTransport& face = nativeTransportOf(*this);
    ff_transport::updatePlayProgress(face, position, duration);
    ff_transport::keepDisplayAwake(face);
    ff_transport::followPointer(face);
    if (hasReachedPlayedMark(position, duration)) ff_transport::markPlayedOnce(face);
    // A duration still unknown (0) is no end.
    if (duration > 0.0 && position >= duration) endOfMovieForNT(*this);
}
