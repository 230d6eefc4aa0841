// A native load, from the asset to the player: the background loading with
// its watchdog and count-down, the completion, the outcome handlers with
// their alerts and the offer to play the file with FFmpeg instead, and the
// two observations of the player (its item failing, its first frame).
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/native_rules.h"
#include "controller/native_watchdog.h"
#include "controller/status_thread.h"
#include "controller/ui/native_load.h"
#include "controller/ui/native_media_qt.h"
#include "controller/ui/native_video_view.h"
#include "platform/alerts.h"
#include "platform/localized.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// How long "ERROPEN" stays after the user declined to switch to FFmpeg.
constexpr double kOpenErrorMessageSeconds = 5.0;

// The offer alerts: true when the user chose FFmpeg.
bool offerFFmpeg(const QString& messageKey, const QString& informative) {
    const AlertRequest request{localized(messageKey), informative,
                               {QStringLiteral("FFmpeg"), localized(QStringLiteral("CANCEL"))}, AlertStyle::Warning};
    // The answer is the button's position: 0 is FFmpeg, so the order of the two names above
    // decides what counts as a yes. Any other result counts as declining.
    return Alerts::show(request) == 0;
}

void plainAlert(const QString& messageKey, const QString& informative) {
    Alerts::show({localized(messageKey), informative, {}, AlertStyle::Warning});
}

QString failureInformative(const QString& description, const QString& unsupportedCodecs) {
    return failureInformativeText(description, unsupportedCodecs, localized(QStringLiteral("FFADERRORCONT")),
                                  localized(QStringLiteral("QTLSFFADVANCE")));
}

// The completion of the key loading: it only reads the asset and hands the
// outcome to its handler at the next turn. A load abandoned meanwhile ends here.
void completeNativeLoading(AppController& c, const std::weak_ptr<NativeLoad>& weak) {
    const std::shared_ptr<NativeLoad> done = weak.lock();
    // A load that was released or replaced must not take down the count-down, which by now may
    // belong to a newer load.
    if (!done || done != c.nativeLoad) return;
    c.removeCountDownTextLayer();
    const NativeMedia& media = *done->media;
    std::function<void()> outcome;
    switch (media.loadingStatus()->status()) {
    case NativeLoadStatus::Cancelled: outcome = [&c] { c.doingCancelled(); }; break;
    case NativeLoadStatus::Loaded:
        // Protection is asked first, so a protected file gets its own message even when it is not
        // playable either; the other failures offer FFmpeg instead.
        if (media.hasProtectedContent()) {
            outcome = [&c] { c.doingProtected(); };
        } else if (!media.isPlayable()) {
            outcome = [&c] { c.doingNotPlayable(); };
        } else {
            outcome = [&c] { c.doingLoaded(); };
        }
        break;
    // The description is copied into the handler, since the media may be gone by the time the
    // handler runs.
    default: outcome = [&c, description = media.errorDescription()] { c.doingFailed(description); }; break;
    }
    // The check is repeated because a clean-up or another load can come in before the posted turn.
    // weak.lock() and nativeLoad also compare equal when both are null, hence the second
    // condition.
    postToController(&c, [&c, weak, outcome] {
        if (weak.lock() == c.nativeLoad && c.nativeLoad) outcome();
    });
}

// What the watchdog may touch from its thread: the load's status and its
// cancel mark, and posts to the controller; never the load itself.
NativeWatchdogHooks watchdogHooks(AppController& c, const std::shared_ptr<NativeLoad>& load) {
    NativeWatchdogHooks hooks;
    const std::shared_ptr<NativeLoadingStatus> status = load->media->loadingStatus();
    hooks.statusOfTracks = [status] { return static_cast<int>(status->status()); };
    hooks.cancelLoading = [status] { status->cancelLoading(); };
    // The watchdog's thread handles just the weak pointer; it is locked inside the posted
    // function, on the main thread. A number that arrives for a replaced load is dropped there.
    hooks.showCountDown = [&c, weak = std::weak_ptr<NativeLoad>(load)](int number) {
        postToController(&c, [&c, weak, number] {
            if (weak.lock() == c.nativeLoad && c.nativeLoad) c.displayCountDownNumber(QString::asprintf("%d", number));
        });
    };
    hooks.markForceCancel = [mark = load->isAVForceCancel] { *mark = true; };
    // Posted rather than waited for: the main thread may be waiting for this
    // very thread to end.
    hooks.stopLoadingIndicator = [&c] { postToController(&c, [&c] { c.stopLPI(); }); };
    hooks.now = steadySeconds;
    hooks.sleep = sleepUnlessCancelled;
    return hooks;
}

}  // namespace

// Starts the asset's loading, then the watchdog over it. nativeLoad is set before the loading
// begins, because completeNativeLoading compares against it and would drop an early completion.
// The previous watchdog is ended before its thread object is replaced.
void AppController::loadMovieFileForNT(const QUrl& url) {
    useBackendOfDecodingMode(kNativeDecodingMode);
    auto load = std::make_shared<NativeLoad>();
    load->media = makeNativeMedia ? makeNativeMedia(url) : makeNativeMediaQt(url);
    nativeLoad = load;
    // The load owns the media and the media keeps this completion, so a strong pointer here would
    // close a circle and keep both alive.
    load->media->loadValuesAsynchronously(
        [this, weak = std::weak_ptr<NativeLoad>(load)] { completeNativeLoading(*this, weak); });
    stopHandleAVStatusThread();
    removeCountDownTextLayer();
    isAVForceCancel = false;
    handleAVStatusThread = std::make_shared<StatusThread>(
        [hooks = watchdogHooks(*this, load)](const StatusThread::State& state) { handleAVStatus(state, hooks); });
}

// A cancellation is reported only while isProcessSoundFormat is false and the load's own mark is
// unset. If the user declines FFmpeg, the entry stays unplayed and the full window is left before
// the message appears.
void AppController::doingCancelled() {
    const bool forced = nativeLoad && *nativeLoad->isAVForceCancel;
    if (!isProcessSoundFormat && !forced) {
        const QString informative =
            bulletText(localized(QStringLiteral("QTLSFFNTCPU")), localized(QStringLiteral("QTLSFFADVANCE")));
        if (offerFFmpeg(QStringLiteral("QTLSCHANGEMODE"), informative)) {
            isAVForceCancel = false;
            clickChangeDecoding(nullptr);
            return;
        }
        if (isContentViewInFullScreen()) {
            clickFullWindowButton(fullWindowButton);
            for (const char* item : {"increaseMenuItem", "decreaseMenuItem"})
                if (QAction* action = menuAction(QString::fromLatin1(item))) action->setEnabled(false);
        }
        showMessageThenHide(localized(QStringLiteral("ERROPEN")), kOpenErrorMessageSeconds);
    }
    isAVForceCancel = false;
}

void AppController::doingFailed(const QString& description) {
    // An empty description would leave the alert without a reason, so a fixed text takes its
    // place. Its (1) stands for a failed loading; observePlayerItemStatusFailed shows (2) for a
    // player item that failed later.
    const QString shown = description.isEmpty() ? QStringLiteral("-2000(1)") : description;
    const QString informative = failureInformative(shown, unSupportedAudioCodecsInVideoFileOnNativeMode());
    if (offerFFmpeg(QStringLiteral("QTLSCHANGEMODE"), informative)) clickChangeDecoding(nullptr);
}

void AppController::doingNotPlayable() { doingFailed(localized(QStringLiteral("NOTPBL"))); }

void AppController::doingProtected() {
    plainAlert(QStringLiteral("ERROPEN"), localized(QStringLiteral("HASPT")));
}

// Needs a current nativeLoad, which completeNativeLoading checks just before the call. The local
// pointer keeps the load alive and comparable while the alert is open. Declining the offer does
// not end the load: the file goes on to play without sound.
void AppController::doingLoaded() {
    const std::shared_ptr<NativeLoad> load = nativeLoad;
    if (!load->media->hasAudibleTrack()) {
        const QString informative =
            bulletText(localized(QStringLiteral("FFADERRORCONT")), localized(QStringLiteral("QTLSFFADVANCE")));
        if (offerFFmpeg(QStringLiteral("FFADERRORFFMODE"), informative)) {
            isNoAudibleTracksInNativeMode = true;
            clickChangeDecoding(nullptr);
            return;
        }
        if (load != nativeLoad) return;  // another entry was opened meanwhile
    }
    // From here player and nativeLoad share one media object, so releaseNativePlayer has to drop
    // both before it can be destroyed.
    player = load->media;
    if (playerView) {
        playerView->clear();
        playerView->hide();
    }
    // The media stores these callbacks, so they hold the load weakly for the same reason as the
    // loading's completion.
    const std::weak_ptr<NativeLoad> weak = load;
    NativeMedia::PlayerCallbacks callbacks;
    callbacks.itemFailed = [this, weak](const QString& description) {
        if (weak.lock() == nativeLoad && nativeLoad) observePlayerItemStatusFailed(description);
    };
    callbacks.readyForDisplay = [this, weak] {
        if (weak.lock() == nativeLoad && nativeLoad) observePlayerLayerReadyForDisplay();
    };
    player->makePlayer(volumeSliderValue(), playerView ? playerView->videoSink() : nullptr, std::move(callbacks));
}

void AppController::observePlayerItemStatusFailed(const QString& description) {
    const QString shown = description.isEmpty() ? QStringLiteral("-2000(2)") : description;
    const QString informative = failureInformative(shown, unSupportedAudioCodecsInVideoFileOnNativeMode());
    // This runs inside the player's own callback, and re-opening the entry releases that player;
    // posting lets the callback return first. doingFailed already runs on a turn of its own and
    // switches directly.
    if (offerFFmpeg(QStringLiteral("QTLSCHANGEMODE"), informative))
        postToController(this, [this] { clickChangeDecoding(nullptr); });
}

// The final stage can open an alert and starts the timers, so it waits until the player's callback
// has returned. The load is compared again because it may have been replaced by then.
void AppController::observePlayerLayerReadyForDisplay() {
    postToController(this, [this, weak = std::weak_ptr<NativeLoad>(nativeLoad)] {
        if (weak.lock() == nativeLoad && nativeLoad) finallyLoadMovieFileForNT();
    });
}

// Also serves a load that has no player yet. Sound stops first, then the view lets go of its
// picture, then the references go. Once nativeLoad is empty, callbacks still waiting fail their
// comparison and do nothing. The movie lock is taken twice so that it is not held while the view
// changes.
void AppController::releaseNativePlayer() {
    const bool hadPlayer = player != nullptr;
    if (hadPlayer) {
        std::lock_guard movie(movieMutex);
        player->setRate(0.0);
    }
    if (playerView) {
        playerView->hide();
        playerView->clear();
    }
    {
        std::lock_guard movie(movieMutex);
        player.reset();
        nativeLoad.reset();
    }
    if (hadPlayer) setPlayPauseButtonState(0);
}
