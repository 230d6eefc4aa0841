// What the playlist window needs of the loaded movie: the caption labels of
// its subtitle set, and a rewind to the start when its played state is reset.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ui/native_media.h"
#include "controller/ui/transport.h"
#include "engine/my_caopengl_layer.h"
#include "subtitles/my_subtitle.h"

std::optional<QStringList> AppController::loadedCaptionPlaylistLabels(bool longestStream) {
    if (!iSubtitle()) return std::nullopt;
    return iSubtitle()->playlistLabels(longestStream);
}

void AppController::pauseAndRewindLoadedMovie() {
    if (currentDecodingMode() == kNativeDecodingMode) {
        if (!player) return;
        if (player->rate() != 0.0) {
            player->setRate(0.0);
            setPlayPauseButtonState(0);
            transport().endMultiPlay();
        }
        player->seekToTime(0.0, false);
        // A seek with tolerance may land on a key frame after the start.
        if (player->currentTime() != 0.0) player->seekToTime(0.0, true);
        return;
    }
    if (!myGLLayer || !myGLLayer->isAlsoHaveMovie()) return;
    if (myGLLayer->rate() != 0.0) {
        myGLLayer->setRate(0.0);
        setPlayPauseButtonState(0);
        transport().endMultiPlay();
    }
    myGLLayer->setCurrentTimeSec(0.0, true);
    myGLLayer->restartTimers();
}
