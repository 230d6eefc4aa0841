/*
 * Acts out a scripted load and a player without any media framework. The completion waits in a
 * shared Pending until a scripted finish or a cancel takes it out on a later turn and calls it.
 * Those turns hold Pending weakly, so one that runs after the fake is destroyed does nothing. The
 * player only records what it is told.
 */
#include "tests/native/fake_native_media.h"

#include "platform/main_thread.h"

FakeNativeMedia::FakeNativeMedia(const QUrl& url, FakeNativeScript script)
    : url_(url), script_(std::move(script)), pending_(std::make_shared<Pending>()) {
    // The cancel may come from the watchdog's thread: the completion follows
    // on the main thread, as the platform player's would.
    std::weak_ptr<Pending> pending = pending_;
    status_ = std::make_shared<NativeLoadingStatus>([pending] {
        performOnNextTurn([pending] {
            const std::shared_ptr<Pending> alive = pending.lock();
            // The exchange empties the slot before the call, so a finish and a cancel together
            // still run the completion once.
            if (alive && alive->completion) std::exchange(alive->completion, nullptr)();
        });
    });
}

FakeNativeMedia::~FakeNativeMedia() = default;

void FakeNativeMedia::loadValuesAsynchronously(std::function<void()> completion) {
    pending_->completion = std::move(completion);
    status_->setLoading();
    if (script_.outcome == FakeNativeScript::Outcome::Never) return;
    const NativeLoadStatus status =
        script_.outcome == FakeNativeScript::Outcome::Loaded ? NativeLoadStatus::Loaded : NativeLoadStatus::Failed;
    std::weak_ptr<Pending> pending = pending_;
    std::shared_ptr<NativeLoadingStatus> loading = status_;
    performOnNextTurn([pending, loading, status] {
        const std::shared_ptr<Pending> alive = pending.lock();
        if (alive && loading->finish(status) && alive->completion) std::exchange(alive->completion, nullptr)();
    });
}

void FakeNativeMedia::makePlayer(float volume, QVideoSink*, PlayerCallbacks playerCallbacks) {
    callbacks = std::move(playerCallbacks);
    isPlayerMade = true;
    volume_ = volume;
    if (script_.readyAfterPlayer) {
        std::weak_ptr<Pending> pending = pending_;
        performOnNextTurn([this, pending] {
            // Pending dies with the fake, so the lock is tested before callbacks is reached
            // through this.
            if (pending.lock() && callbacks.readyForDisplay) callbacks.readyForDisplay();
        });
    }
}

void FakeNativeMedia::seekToTime(double seconds, bool exact) {
    seeks.push_back({seconds, exact});
    // With landShortOfZeroBy at 0.48, a rough seek to 0 lands at 0.48; an exact one lands at 0.
    position_ = (seconds == 0.0 && !exact) ? landShortOfZeroBy : seconds;
}

NativeMediaFactory FakeNativeFactory::factory() {
    return [this](const QUrl& url) {
        auto media = std::make_unique<FakeNativeMedia>(url, script);
        made.push_back(media.get());
        return media;
    };
}
