// Native mode on Qt Multimedia (GStreamer underneath on Debian). One
// QMediaPlayer serves as both the asset and the player: setting the source
// loads the tracks in the background (LoadingMedia, then LoadedMedia or
// InvalidMedia); the player is the same object given an audio output and a
// video sink, paused so that its first picture is prerolled.
//
// What GStreamer does differently from the model native mode is written for:
// after InvalidMedia the playback state stays "playing", so a failed player
// reports rate 0; errorOccurred can fire several times per failure, so the
// first one counts; at the end of the media the position stays at the
// duration, as a player that pauses at the end needs; negative rates do not play
// backwards (the position freezes), so playsBackwards() is false.
//
// Thread: main thread, except what NativeMedia allows.
#pragma once

#include "controller/ui/native_media.h"

#include <QObject>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

class NativeMediaQt : public QObject, public NativeMedia {
    Q_OBJECT
public:
    explicit NativeMediaQt(const QUrl& url);
    ~NativeMediaQt() override;

    void loadValuesAsynchronously(std::function<void()> completion) override;
    std::shared_ptr<NativeLoadingStatus> loadingStatus() const override { return status_; }
    QString errorDescription() const override { return errorDescription_; }
    bool hasProtectedContent() const override { return false; }  // no DRM on this back end
    bool isPlayable() const override;
    bool hasAudibleTrack() const override;
    QUrl url() const override { return url_; }

    void makePlayer(float volume, QVideoSink* sink, PlayerCallbacks callbacks) override;
    double rate() const override;
    void setRate(double rate) override;
    double currentTime() const override;
    double duration() const override;
    void seekToTime(double seconds, bool exact) override;
    void setVolume(float volume) override;
    QList<Track> tracks() const override;
    void setTrackEnabled(int index, bool enabled) override;
    bool playsBackwards() const override { return false; }

private:
    void mediaStatusChanged(int status);
    void errorOccurred(const QString& description);
    void finishLoading(NativeLoadStatus status);
    void cancelledFromAnyThread();

    QUrl url_;
    QMediaPlayer* player_ = nullptr;      // child
    QAudioOutput* audioOutput_ = nullptr; // child, made with the player
    std::shared_ptr<NativeLoadingStatus> status_;
    std::function<void()> completion_;
    PlayerCallbacks callbacks_;
    QString errorDescription_;
    bool isPlayerMade_ = false;
    bool hasFailed_ = false;
    QMetaObject::Connection frameConnection_;
};

// The factory native mode uses unless a test installs another.
std::unique_ptr<NativeMedia> makeNativeMediaQt(const QUrl& url);
