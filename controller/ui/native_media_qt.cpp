/*
 * Plays one file through a QMediaPlayer that serves both as the asset and as the player. Loading
 * ends through finishLoading or cancelledFromAnyThread, whichever comes first, and the completion
 * is taken out of its field before it runs, so it runs once. makePlayer then adds sound, picture
 * and callbacks to the same QMediaPlayer and pauses it to obtain a first frame. An error therefore
 * means a failed loading before the status is over, and a failed item once the player is made.
 */
#include "controller/ui/native_media_qt.h"

#include "platform/main_thread.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
// QAudioOutput's volume cannot amplify: the player's levels above 1.0 (the
// file's own level) play at that level.
constexpr float kHighestOutputVolume = 1.0f;

// chooseTracksToPlay compares track types with these same spellings, so a change here has to be
// made there too.
const QString kVideo = QStringLiteral("vide");
const QString kSound = QStringLiteral("soun");
const QString kSubtitle = QStringLiteral("sbtl");

// Qt Multimedia 6.4 also ships an FFmpeg back end, which crashes with an audio
// output and no sound device; GStreamer is the platform's framework here.
void preferGStreamer() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

}  // namespace

NativeMediaQt::NativeMediaQt(const QUrl& url) : url_(url) {
    // Qt picks its media back end when it is first needed, so the variable must be set before the
    // QMediaPlayer exists. A value already in the environment wins.
    preferGStreamer();
    player_ = new QMediaPlayer(this);
    QPointer<NativeMediaQt> guard(this);
    // A cancel may come from the watchdog's thread, so the player is not touched here but at the
    // next turn; the guard drops the call if this object is gone by then.
    status_ = std::make_shared<NativeLoadingStatus>([guard] {
        performOnNextTurn([guard] {
            if (guard) guard->cancelledFromAnyThread();
        });
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { mediaStatusChanged(static_cast<int>(status)); });
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& description) { errorOccurred(description); });
}

NativeMediaQt::~NativeMediaQt() {
    // Disconnected before stop(), whose signals would otherwise reach an object that is being
    // destroyed.
    disconnect(player_, nullptr, this, nullptr);
    player_->stop();
}

// The completion and the loading status are in place before setSource, so that a report raised by
// that call already finds them.
void NativeMediaQt::loadValuesAsynchronously(std::function<void()> completion) {
    completion_ = std::move(completion);
    status_->setLoading();
    player_->setSource(url_);
}

bool NativeMediaQt::isPlayable() const { return player_->hasVideo() || player_->hasAudio(); }

bool NativeMediaQt::hasAudibleTrack() const { return player_->hasAudio(); }

void NativeMediaQt::mediaStatusChanged(int status) {
    switch (static_cast<QMediaPlayer::MediaStatus>(status)) {
    case QMediaPlayer::LoadedMedia: finishLoading(NativeLoadStatus::Loaded); break;
    case QMediaPlayer::InvalidMedia: errorOccurred(player_->errorString()); break;
    default: break;
    }
}

// One bad file can arrive here twice, as InvalidMedia and as an error signal. The first ends the
// loading; the second finds the status over and no player made, and is ignored. After makePlayer,
// hasFailed_ lets a single failure through to itemFailed.
void NativeMediaQt::errorOccurred(const QString& description) {
    if (!status_->isOver()) {
        errorDescription_ = description;
        finishLoading(NativeLoadStatus::Failed);
        return;
    }
    if (!isPlayerMade_ || hasFailed_) return;
    hasFailed_ = true;
    if (errorDescription_.isEmpty()) errorDescription_ = description;
    if (callbacks_.itemFailed) callbacks_.itemFailed(description);
}

void NativeMediaQt::finishLoading(NativeLoadStatus status) {
    // When finish() returns false, the outcome is dropped and the completion is left alone.
    if (!status_->finish(status) || !completion_) return;
    const std::function<void()> completion = std::exchange(completion_, nullptr);
    completion();
}

void NativeMediaQt::cancelledFromAnyThread() {
    player_->stop();
    player_->setSource(QUrl());
    if (!completion_) return;
    const std::function<void()> completion = std::exchange(completion_, nullptr);
    completion();
}

void NativeMediaQt::makePlayer(float volume, QVideoSink* sink, PlayerCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    isPlayerMade_ = true;
    audioOutput_ = new QAudioOutput(this);
    setVolume(volume);
    player_->setAudioOutput(audioOutput_);
    if (sink) {
        player_->setVideoSink(sink);
        // Invalid frames are skipped, since a sink also signals when its picture is cleared. The
        // connection is cut before the report, so later frames do not repeat it.
        frameConnection_ = connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!frame.isValid() || !callbacks_.readyForDisplay) return;
            disconnect(frameConnection_);
            callbacks_.readyForDisplay();
        });
    } else {
        // Without a sink no frame will ever report, so readiness is announced at the next turn,
        // after makePlayer has returned.
        QPointer<NativeMediaQt> guard(this);
        performOnNextTurn([guard] {
            if (guard && guard->callbacks_.readyForDisplay) guard->callbacks_.readyForDisplay();
        });
    }
    // Pausing prerolls the first picture, which is what reports readiness.
    player_->pause();
}

double NativeMediaQt::rate() const {
    if (hasFailed_ || player_->playbackState() != QMediaPlayer::PlayingState) return 0.0;
    return player_->playbackRate();
}

// Zero pauses and leaves the playback rate as it was: after 2.0 and then 0.0 the QMediaPlayer
// still holds 2.0, while rate() gives 0.0 because nothing is playing.
void NativeMediaQt::setRate(double rate) {
    if (rate == 0.0) {
        player_->pause();
        return;
    }
    if (player_->playbackRate() != rate) player_->setPlaybackRate(rate);
    player_->play();
}

double NativeMediaQt::currentTime() const { return static_cast<double>(player_->position()) / kMillisecondsPerSecond; }

double NativeMediaQt::duration() const { return static_cast<double>(player_->duration()) / kMillisecondsPerSecond; }

// GStreamer seeks accurately through Qt either way; a rough seek would only
// be faster, so both kinds take the same path.
void NativeMediaQt::seekToTime(double seconds, bool) {
    // Negative positions become 0 and the rest round to the nearest millisecond: 12.3456 seconds
    // gives 12346.
    player_->setPosition(static_cast<qint64>(std::llround(std::max(seconds, 0.0) * kMillisecondsPerSecond)));
}

void NativeMediaQt::setVolume(float volume) {
    // Does nothing before makePlayer creates the output. A level of 2.5 plays at 1.0.
    if (audioOutput_) audioOutput_->setVolume(std::clamp(volume, 0.0f, kHighestOutputVolume));
}

// The order, pictures, then sound, then subtitles, is what setTrackEnabled relies on to turn an
// index back into a track.
QList<NativeMedia::Track> NativeMediaQt::tracks() const {
    QList<Track> result;
    const auto add = [&result](qsizetype count, const QString& type, int active) {
        for (int i = 0; i < count; ++i) result.append({type, i == active});
    };
    add(player_->videoTracks().size(), kVideo, player_->activeVideoTrack());
    add(player_->audioTracks().size(), kSound, player_->activeAudioTrack());
    add(player_->subtitleTracks().size(), kSubtitle, player_->activeSubtitleTrack());
    return result;
}

// Qt plays one track of each kind: enabling a track makes it the active one
// of its kind, disabling the active one leaves its kind without (pictures
// and sound keep one: disabling a track that is not active changes nothing).
void NativeMediaQt::setTrackEnabled(int index, bool enabled) {
    // With one picture, two sound and one subtitle track, index 2 is sound track 1 (2 - 1) and
    // index 3 is subtitle track 0 (3 - 1 - 2).
    const int videos = static_cast<int>(player_->videoTracks().size());
    const int sounds = static_cast<int>(player_->audioTracks().size());
    if (index < videos) {
        if (enabled) player_->setActiveVideoTrack(index);
    } else if (index < videos + sounds) {
        if (enabled) player_->setActiveAudioTrack(index - videos);
    } else {
        const int subtitle = index - videos - sounds;
        if (enabled) {
            player_->setActiveSubtitleTrack(subtitle);
        } else if (player_->activeSubtitleTrack() == subtitle) {
            player_->setActiveSubtitleTrack(-1);
        }
    }
}

std::unique_ptr<NativeMedia> makeNativeMediaQt(const QUrl& url) { return std::make_unique<NativeMediaQt>(url); }
