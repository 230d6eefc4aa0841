// Loading a movie: the clean-up of whatever the previous entry left, the open
// through the engine in both decoding modes, and the FF-mode start.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector.h"
#include "app/settings.h"
#include "controller/load_alerts.h"
#include "controller/native_rules.h"
#include "controller/open_result.h"
#include "controller/status_thread.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/inspector_window.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/transport.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QThread>
#include <algorithm>
#include <mutex>

namespace {

// Lets a timer tick or a posted overlay change that is already running finish
// before the engine is torn down.
constexpr int kSettleBeforeTeardownMs = 50;
// The message after cancelling the native-mode container alert.
constexpr double kUnsupportedContainerMessageSeconds = 5.0;
const QString kZeroTime = QStringLiteral("00:00:00");
const QString kBlank = QStringLiteral(" ");

bool isFFMode() { return currentDecodingMode() == kFFDecodingMode; }

void stopAndDrop(QPointer<QTimer>& timer) {
    if (!timer) return;
    timer->stop();
    timer->deleteLater();  // it may be the timer whose tick is running now
    timer = nullptr;
}

}  // namespace

void AppController::stopHandleAVStatusThread() {
    if (!handleAVStatusThread) return;
    cancelAndWaitForStatusThread(*handleAVStatusThread);
    handleAVStatusThread.reset();
}

void AppController::cleanBeforeLoading() {
    guardBody(QStringLiteral("c...b...l..."), [&] {
        if (isPreventingSleep && releaseDisplaySleepAssertion()) isPreventingSleep = false;
        stopCaptionTimer();
        resetSortedIdxOfCaptions();
        // The captions of the movie that goes are freed, and a load of them still under way never shows.
        abandonCaptionFiles();
        stopAndDrop(movieTimer);
        transport().forgetEndOfMovie();
        stopHandleAVStatusThread();
        performOnNextTurn([this] { removeCountDownTextLayer(); });
        QThread::msleep(kSettleBeforeTeardownMs);
        releaseNativePlayer();

        const bool hadMovie = myGLLayer->isAlsoHaveMovie();
        {
            std::lock_guard movie(movieMutex);
            if (hadMovie) {
                myGLLayer->setRate(0.0);
                showPictureOfEngine(false);
            }
            myGLLayer->cleanBeforeOpenFile();
        }
        if (hadMovie) {
            setPlayPauseButtonState(0);
            if (isFFMode()) setDecodingLabelText(QStringLiteral("FF"));
        }
        // Whoever still holds the movie lock finishes before the next load.
        { std::lock_guard movie(movieMutex); }

        titleBarView->hide();
        movieControlView->hide();
        setEnableControlsForLoad(false);
        clearOverlaysAndListsBeforeLoading();

        isProcessVideoFormat = false;
        isProcessSoundFormat = false;
        isAutoPlayed = false;
        isNoAudibleTracksInNativeMode = false;
        // The skipping mark and the progress belong to the movie that goes, whichever mode comes next.
        transport().forgetMovie();
        isAutomaticStartPlay = true;
        countSoundCaption = 0;

        hideMessageLayersIfShown();
        MovieControlView* bar = movieControlBar();
        bar->subSecondLabel->setText(kBlank);
        bar->playlistPositionLabel->setText(kBlank);
        setDurationTimeLabelText(kZeroTime);
        setCurrentTimeLabelText(kZeroTime);
        setTimeSliderValue(0.0);
    });
}

void AppController::loadMovieFile(const QUrl& url) {
    stopLoadingIndicator();
    const bool ff = isFFMode();
    Defaults& defaults = Defaults::standard();
    const bool acceleration = !ff || defaults.integerForKey(QStringLiteral("IsGPUAccForFF")) == 1;
    myGLLayer->setIsUseH264Acc(acceleration);
    myGLLayer->setIs10bitMode(defaults.integerForKey(QStringLiteral("Is10bitModeForFF")) == 1);
    myGLLayer->setIsFastSeeking(defaults.boolForKey(QStringLiteral("IsFastSeeking")));

    QString result;
    try {
        result = myGLLayer->openMovieFile(url.toLocalFile());
    } catch (...) {
        result = QString::fromLatin1(kOpenExceptionResult);
    }
    if (!isOpenSuccess(result)) {
        if (countPercentageQuater == 1) countPercentageQuater = 0;
        showLoadedEntryInPlaylist(false);
        inspector().setInspectorContentHeight(inspector::kCollapsedHeight);
        showFileNameOnOverlay(QStringLiteral("Zembrix"));
        alertOpenFailure(result, url.fileName());
        return;
    }

    if (countPercentageQuater == 1) countPercentageQuater = 0;
    movieControlBar()->showSoundAvailable(myGLLayer->hasSound());
    setH264LabelText(::h264LabelText({acceleration, myGLLayer->isMacSupportH264Acc(), ff,
                                    myGLLayer->pixelFormatMode(), myGLLayer->is10bitMode()}));
    fillInspectorAfterOpen(url);
    if (ff) {
        showPictureOfEngine(true);
        loadMovieFileForFF(url);
    } else {
        myGLLayer->cleanVDADecoder();
        const QString extension = QFileInfo(url.path()).suffix();
        if (isNativeModeExtension(extension)) {
            loadMovieFileForNT(url);
        } else if (alertNativeModeCannotPlay(extension)) {
            clickChangeDecoding(nullptr);  // the switch re-opens the entry
            return;
        } else {
            leaveUnplayableEntry();
        }
    }
    showLoadedEntryInPlaylist(true);
}

// The native-mode container alert was cancelled: the entry stays unplayed.
void AppController::leaveUnplayableEntry() {
    if (isContentViewInFullScreen()) {
        clickFullWindowButton(fullWindowButton);
        for (const char* item : {"increaseMenuItem", "decreaseMenuItem"})
            if (QAction* action = menuAction(QString::fromLatin1(item))) action->setEnabled(false);
    }
    showMessageThenHide(localized(QStringLiteral("NOTYPEFORQTCONT")), kUnsupportedContainerMessageSeconds);
}

void AppController::loadMovieFileForFF(const QUrl& url) {
    useBackendOfDecodingMode(kFFDecodingMode);
    isProcessSoundFormat = true;
    const QVariantMap tracks = myGLLayer->tracks();
    countSoundCaption = std::max<int>(1, static_cast<int>(tracks.value(QStringLiteral("audiotrack")).toMap().size()));
    sizeWindowForMovie(tracks);
    setEnableControlsForLoad(true);
    if (!myGLLayer->setDefaultOutputAndTimersBeforeStartWithVolume(storedVolume())) alertNoAudioUnit();
    loadCaptionsAndStartTimers(url);
}
