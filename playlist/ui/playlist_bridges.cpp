// Calls from the playlist into concerns whose members are not all declared
// yet (the playlist window, the overlays, the inspector, captions, native
// mode), each behind one member, doing what needs nothing of the concern.
#include "app/settings.h"
#include "app/ui/app_controller.h"
#include "app/ui/loading_indicator.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"

#include <QAction>
#include <QLabel>

// Answers the playlist's questions about the loaded movie and shows its progress on the control
// bar, the menu and the loading indicator. beginPlaylistActivity turns the indicator on, and
// showNothingPlayable turns it off when an opening yields no entry. Members with an empty body or
// a fixed -1 have no effect on the window.
bool AppController::isMovieLoaded() { return myGLLayer && myGLLayer->isAlsoHaveMovie(); }

std::optional<double> AppController::loadedMoviePosition() {
    // Returns nothing rather than 0, so a missing position cannot be taken for the start of the
    // movie.
    if (!isAutoPlayed || currentDecodingMode() == kNativeDecodingMode) return std::nullopt;
    if (!myGLLayer || !myGLLayer->isAlsoHaveMovie()) return std::nullopt;
    return finalCurrentTimeSecForFF();
}

void AppController::startLoadingIndicator() {
    if (auto* indicator = qobject_cast<LoadingIndicator*>(pi)) {
        // Stopping first makes a call during a running animation begin it anew. The cast gives
        // null for a null pi or another type, and nothing happens then.
        indicator->stopAnimation();
        indicator->show();
        indicator->raise();
        indicator->startAnimation();
    }
}

void AppController::beginPlaylistActivity() {
    stopHandleAVStatusThread();
    // The layer leaves its superlayer before the pointer is dropped, and a redraw is asked for
    // only when there was one.
    if (countDownTextLayer) {
        countDownTextLayer->removeFromSuperlayer();
        countDownTextLayer.reset();
        setNeedsDisplay();
    }
    startLoadingIndicator();
}

void AppController::returnPlaylistToFileList() {}

void AppController::reloadPlaylistTable(bool) {
    // Only a counter of exactly 1 goes back to 0; other values stay.
    if (countPercentageQuater == 1) countPercentageQuater = 0;
}

void AppController::showPlaylistItemCount(qsizetype) {}

void AppController::showFileListMode() {
    playlistMode = 1;
    reloadPlaylistTable(true);
}

void AppController::showNothingPlayable() {
    // Before anything has auto-played, only the play button needs putting back.
    if (isAutoPlayed) {
        if (MovieControlView* bar = movieControlBar()) {
            bar->prevFileButton->setEnabled(false);
            bar->nextFileButton->setEnabled(false);
            bar->playlistPositionLabel->setText(QStringLiteral(" "));
        }
        // The current entry may have no reOpenURL, and an empty URL then stands in.
        inspectorTitle = displayNameOfEntry(plist->current.reOpenURL.value_or(QUrl()));
        reloadPlaylistTable(true);
        showPlaylistItemCount(0);
        if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(false);
    } else {
        setPlayPauseButtonState(0);
    }
    stopLoadingIndicator();
}

void AppController::reloadCaptionsOfCurrentMovie() {}

bool AppController::isAutoPlayMenuOn() const {
    const QAction* item = menuAction(QStringLiteral("autoPlayMenuItem"));
    return item && item->isChecked();
}

int AppController::firstSelectedPlaylistRow() const { return -1; }

void AppController::selectPlaylistRowAlone(int) {}
