// The player on the session bus as an MPRIS 2 media player
// ("org.mpris.MediaPlayer2.zembrix"), so that media keys, the desktop's media
// controls and other programs can drive it.
//
// The service knows nothing of the controller: it calls through a port of
// plain functions that the application binds to the same operations its
// buttons and menus use, so records and played state stay right whichever way
// a command arrives. Property changes are found by comparing a snapshot of the
// port every half second and announced with PropertiesChanged.
//
// Thread: main thread only.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// The longest time the bus is told, in seconds (about 31 years): keeps a
// microsecond count far inside a 64-bit integer whatever the player answers.
inline constexpr double kLongestMprisSeconds = 1e9;

struct MprisTrack {
    QString trackId;      // a D-Bus object path naming the entry
    QUrl url;
    QString title;
    qint64 lengthUs = 0;  // 0 when unknown
    bool operator==(const MprisTrack&) const = default;
};

struct MprisPlayerPort {
    std::function<void()> raise;
    std::function<void()> quit;
    std::function<void()> playPause;
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> stop;
    std::function<void()> next;
    std::function<void()> previous;
    std::function<void(double seconds)> seekBy;
    std::function<void(double seconds)> setPosition;
    std::function<void(const QUrl& url)> openUri;  // a clean absolute file URL, called after the bus was answered
    std::function<void(double volume)> setVolume;  // 0.0 to 1.0

    std::function<QString()> playbackStatus;  // "Playing", "Paused" or "Stopped"
    std::function<double()> positionSeconds;
    std::function<double()> volume;           // 0.0 to 1.0
    std::function<bool()> canGoNext;
    std::function<bool()> canGoPrevious;
    std::function<MprisTrack()> track;        // empty trackId: nothing loaded
};

class MprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.zembrix";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    MprisService(MprisPlayerPort port, QStringList supportedMimeTypes, QObject* parent = nullptr);
    ~MprisService() override;

    // Registers on the session bus; false (and nothing else) without one.
    bool registerOnSessionBus();
    // The name taken on the bus: kServiceName, or its ".instance<pid>" form
    // when another player already has it.
    const QString& serviceName() const { return serviceName_; }

    const MprisPlayerPort& port() const { return port_; }
    const QStringList& supportedMimeTypes() const { return mimeTypes_; }
    QVariantMap metadata() const;
    // Compares the port with the last snapshot and announces what changed.
    void announceChanges();
    void announceSeeked();

private:
    struct Snapshot {
        QString status;
        double volume = 0;
        bool canGoNext = false;
        bool canGoPrevious = false;
        MprisTrack track;
    };
    Snapshot takeSnapshot() const;

    MprisPlayerPort port_;
    QStringList mimeTypes_;
    Snapshot last_;
    QTimer poll_;
    bool registered_ = false;
    QString serviceName_;
};
