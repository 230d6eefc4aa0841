// The last stage of a native load, once the player's first picture is ready:
// the tracks it plays, the window's size, the picture shown, captions, the
// sound list and the movie timer.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector.h"
#include "app/settings.h"
#include "controller/native_rules.h"
#include "controller/ui/native_load.h"
#include "controller/ui/native_video_view.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/localized.h"

#include <algorithm>
#include <mutex>

namespace {

const QString kVideoTrack = QStringLiteral("vide");
const QString kSoundTrack = QStringLiteral("soun");

// Only the first picture track plays; sound tracks stay as the player chose
// (the sound list picks one of them); captions inside the file are left off,
// the player draws its own from caption files.
void chooseTracksToPlay(NativeMedia& media) {
    const QList<NativeMedia::Track> tracks = media.tracks();
    bool isFirstVideo = true;
    for (int i = 0; i < tracks.size(); ++i) {
        if (tracks[i].mediaType == kSoundTrack) continue;
        const bool isVideo = tracks[i].mediaType == kVideoTrack;
        media.setTrackEnabled(i, isVideo && isFirstVideo);
        if (isVideo) isFirstVideo = false;
    }
}

}  // namespace

QString AppController::unSupportedAudioCodecsInVideoFileOnNativeMode() const {
    return ::unSupportedAudioCodecsInVideoFileOnNativeMode(myGLLayer->tracks());
}

// Runs on the main thread only, so the ready report cannot enter it twice at
// once; isProcessSoundFormat keeps a repeated report out.
void AppController::finallyLoadMovieFileForNT() {
    if (isProcessSoundFormat || !player) return;
    // Set before the alert: the ready report may come again while it is open.
    isProcessSoundFormat = true;
    const std::shared_ptr<NativeLoad> load = nativeLoad;
    const QString codecs = unSupportedAudioCodecsInVideoFileOnNativeMode();
    if (!codecs.isNull()) {
        Alerts::show({localized(QStringLiteral("FFADERROR")),
                      bulletTextOfList(localized(QStringLiteral("FFADERRORCONT")), codecs,
                                       localized(QStringLiteral("QTLSFFADVANCE"))),
                      {},
                      AlertStyle::Informational});
        if (load != nativeLoad || !player) return;  // another entry was opened while the alert was up
    }

    {
        // The caption load below takes encodingMutex, which ranks before the
        // movie lock: the lock covers the player's tracks, size and picture.
        std::lock_guard movie(movieMutex);
        chooseTracksToPlay(*player);
        const QVariantMap tracks = myGLLayer->tracks();
        countSoundCaption =
            std::max<int>(1, static_cast<int>(tracks.value(QStringLiteral("audiotrack")).toMap().size()));
        sizeWindowForMovie(tracks);
        if (playerView) playerView->show();
    }
    setEnableControlAboutPlay(true);
    loadCaptionFiles(player->url());  // it ends by starting the timers, with the tick of the mode in force
    inspector().displaySoundTracksForNT();
    displayCaptionLists();
}
