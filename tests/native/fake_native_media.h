// A test back end for native mode: a load that never reports, or one that
// reports what its script says, and a player whose time, rate and tracks the
// test sets and reads.
#pragma once

#include "controller/ui/native_media.h"

#include <memory>
#include <vector>

struct FakeNativeScript {
    enum class Outcome { Never, Loaded, Failed };
    Outcome outcome = Outcome::Loaded;
    QString errorDescription;
    bool isProtected = false;
    bool playable = true;
    bool audible = true;
    bool playsBackwards = false;
    bool readyAfterPlayer = true;  // the first frame is reported once the player exists
    QList<NativeMedia::Track> tracks{{QStringLiteral("vide"), true}, {QStringLiteral("soun"), true}};
    double duration = 60.0;
};

class FakeNativeMedia : public NativeMedia {
public:
    struct Seek {
        double seconds;
        bool exact;
    };

    FakeNativeMedia(const QUrl& url, FakeNativeScript script);
    ~FakeNativeMedia() override;

    void loadValuesAsynchronously(std::function<void()> completion) override;
    std::shared_ptr<NativeLoadingStatus> loadingStatus() const override { return status_; }
    QString errorDescription() const override { return script_.errorDescription; }
    bool hasProtectedContent() const override { return script_.isProtected; }
    bool isPlayable() const override { return script_.playable; }
    bool hasAudibleTrack() const override { return script_.audible; }
    QUrl url() const override { return url_; }

    void makePlayer(float volume, QVideoSink* sink, PlayerCallbacks callbacks) override;
    double rate() const override { return rate_; }
    void setRate(double rate) override { rate_ = rate; }
    double currentTime() const override { return position_; }
    double duration() const override { return script_.duration; }
    void seekToTime(double seconds, bool exact) override;
    void setVolume(float volume) override { volume_ = volume; }
    QList<Track> tracks() const override { return script_.tracks; }
    void setTrackEnabled(int index, bool enabled) override { script_.tracks[index].enabled = enabled; }
    bool playsBackwards() const override { return script_.playsBackwards; }

    // What the test reads and sets.
    PlayerCallbacks callbacks;
    bool isPlayerMade = false;
    double position_ = 0.0;
    double rate_ = 0.0;
    float volume_ = -1.0f;
    double landShortOfZeroBy = 0.0;  // a rough seek to 0 lands this far in
    std::vector<Seek> seeks;

private:
    struct Pending {
        std::function<void()> completion;
    };

    QUrl url_;
    FakeNativeScript script_;
    std::shared_ptr<Pending> pending_;
    std::shared_ptr<NativeLoadingStatus> status_;
};

// Keeps every fake the controller makes, for the test to reach.
struct FakeNativeFactory {
    FakeNativeScript script;
    std::vector<FakeNativeMedia*> made;  // owned by the controller's loads
    NativeMediaFactory factory();
};
