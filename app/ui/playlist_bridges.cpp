// Calls from the playlist into the other concerns (the playlist window, the
// overlays, the inspector, captions, native mode), each behind one member;
// each does what the playlist needs of the concern and nothing more.
#include "app/settings.h"
#include "app/ui/app_controller.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/native_media.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/playlist_model.h"
#include "window/ui/overlays.h"
#include "playlist/ui/playlist_window.h"

#include <QAction>
#include <QLabel>

namespace {
// Rows of the file list, in points.
constexpr float kFileListRowHeight = 38.0f;
}  // namespace

bool AppController::isMovieLoaded() { return isAnyMovieLoaded(); }

// An empty result means that there is no position to store. The isAutoPlayed test comes first: the
// playlist window's forgetLoadedMoviePosition need clears that flag, and from then on this answers
// nothing even though a movie is still loaded. The engine branch asks the layer for a movie before
// it reads the backend's position, because finalCurrentTimeSecForFF makes no such check itself.
std::optional<double> AppController::loadedMoviePosition() {
    if (!isAutoPlayed) return std::nullopt;
    if (currentDecodingMode() == kNativeDecodingMode) {
        if (!player) return std::nullopt;
        std::lock_guard movie(movieMutex);
        return player->currentTime();
    }
    if (!myGLLayer || !myGLLayer->isAlsoHaveMovie()) return std::nullopt;
    return finalCurrentTimeSecForFF();
}

void AppController::startLoadingIndicator() {
    overlays().stopLPI();
    overlays().startLoadingPI();
}

void AppController::beginPlaylistActivity() {
    stopHandleAVStatusThread();
    removeCountDownTextLayer();
    startLoadingIndicator();
}

void AppController::returnPlaylistToFileList() {
    if (!playlistWindow_) return;
    performOnMainThread([this] { playlistWindow_->instantMovePlaylistLayerToOriginal(); }, true);
}

void AppController::reloadPlaylistTable(bool clearSelection) {
    // A value of 1 lets the current row come from the row cache, so it is dropped before the
    // reload; other values stay as they are.
    if (countPercentageQuater == 1) countPercentageQuater = 0;
    reloadListTV(clearSelection);
}

void AppController::showPlaylistItemCount(qsizetype count) {
    setStringAtItemCountField(localized(QStringLiteral("ITEMS")).arg(count));
}

void AppController::showFileListInWindow() {
    // The playlist window is built later than the controller, so it may be null here; the table
    // reload below runs either way.
    if (playlistWindow_) {
        playlistWindow_->setChangePlaylistButtonState(1);
        playlistWindow_->setListTVRowHeight(kFileListRowHeight);
    }
    reloadPlaylistTable(true);
}

void AppController::showNothingPlayable() {
    if (isAutoPlayed) {
        if (MovieControlView* bar = movieControlBar()) {
            bar->prevFileButton->setEnabled(false);
            bar->nextFileButton->setEnabled(false);
            bar->playlistPositionLabel->setText(QStringLiteral(" "));
        }
        inspectorTitle = displayNameOfEntry(currentEntry().url());
        reloadPlaylistTable(true);
        showPlaylistItemCount(0);
        if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(false);
    } else {
        setPlayPauseButtonState(0);
    }
    stopLoadingIndicator();
}

void AppController::reloadCaptionsOfCurrentMovie() { changeAndApplyTextEncoding(); }

int AppController::firstSelectedPlaylistRow() const {
    const QList<int> rows = playlistWindow_ ? playlistWindow_->selectedRowsOfListTV() : QList<int>();
    // -1 stands for a missing window and for an empty selection alike. selectPlaylistRowAlone
    // takes a negative row as "select nothing", so this result can be handed back to it unchanged.
    return rows.isEmpty() ? -1 : rows.first();
}

void AppController::selectPlaylistRowAlone(int row) {
    // Row 3 gives the list {3}, row 0 gives {0}, and -1 gives an empty list, which leaves no row
    // selected.
    if (playlistWindow_) playlistWindow_->selectRowsOfListTV(row < 0 ? QList<int>() : QList<int>{row});
}
