// What native mode asks of the platform's media framework, in two stages:
// the asset, whose tracks load in the background and which then says whether
// it can be played, and the player made from it, with a rate, a position, a
// volume, its tracks and a picture that reports when its first frame is
// ready. The application's back end is Qt Multimedia (native_media_qt.h);
// tests put one of their own in its place.
//
// Thread: main thread, except loadingStatus(), which any thread may read and
// through which any thread may cancel the loading.
#pragma once

#include "controller/native_loading_status.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QVideoSink;

class NativeMedia {
public:
    struct Track {
        QString mediaType;  // "vide", "soun", "sbtl" (or another type)
        bool enabled = false;
    };
    struct PlayerCallbacks {
        // The player's item failed after loading; called once, with the
        // failure's description (empty when it has none).
        std::function<void(const QString& description)> itemFailed;
        // The first picture can be shown; may be called more than once.
        std::function<void()> readyForDisplay;
    };

    virtual ~NativeMedia() = default;

    // The asset. The completion runs once, on the main thread, when the
    // loading is over in whatever way (loadingStatus() tells which).
    virtual void loadValuesAsynchronously(std::function<void()> completion) = 0;
    virtual std::shared_ptr<NativeLoadingStatus> loadingStatus() const = 0;
    virtual QString errorDescription() const = 0;  // empty when there is none
    virtual bool hasProtectedContent() const = 0;
    virtual bool isPlayable() const = 0;
    virtual bool hasAudibleTrack() const = 0;
    virtual QUrl url() const = 0;

    // The player: made once per load after the asset loaded; paused at the
    // start, pauses at the end. sink may be null (no picture is shown).
    virtual void makePlayer(float volume, QVideoSink* sink, PlayerCallbacks callbacks) = 0;
    virtual double rate() const = 0;          // 0.0 while paused or stopped
    virtual void setRate(double rate) = 0;    // 0.0 pauses
    virtual double currentTime() const = 0;   // seconds
    virtual double duration() const = 0;      // seconds, 0.0 while unknown
    // exact: no tolerance before or after (the menu steps); otherwise the
    // framework may land on a nearby key frame.
    virtual void seekToTime(double seconds, bool exact) = 0;
    virtual void setVolume(float volume) = 0;  // the player's 0.0 to 5.0
    virtual QList<Track> tracks() const = 0;   // the item's tracks in its order
    virtual void setTrackEnabled(int index, bool enabled) = 0;
    // Whether negative rates really play backwards on this back end.
    virtual bool playsBackwards() const = 0;
};

using NativeMediaFactory = std::function<std::unique_ptr<NativeMedia>(const QUrl& url)>;
