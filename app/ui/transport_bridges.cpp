// Calls from loading and the transport into the other concerns (overlays,
// inspector, captions, playlist, menu state), each behind one member. Where
// the concern has not declared its member yet, the bridge does the part that
// needs nothing of it, so loading and playback work on their own.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector.h"
#include "window/ui/my_window.h"
#include "controller/display_name.h"
#include "controller/playback_backend_ff.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/play_sequencing.h"
#include "playlist/playlist_model.h"
#include "subtitles/my_subtitle.h"
#include "window/ui/overlays.h"

#include <QAction>
#include <QLabel>

void AppController::resetSortedIdxOfCaptions() {
    if (iSubtitle()) iSubtitle()->resetSortedIdx();
}

void AppController::postUpdateCurrentRowOnly(const QString& tag) {
    performOnNextTurn([this, tag] { updateCurrentRowOnly(tag); });
}

// The played flag reaches the playlist's element at once, the Move to Trash item follows, the playlist
// layer returns to the file list and the row is redrawn.
void AppController::markCurrentEntryPlayed() {
    if (playlistModel()) ::markCurrentEntryPlayed(*playlistModel());
    if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(true);
    returnPlaylistToFileList();
    postUpdateCurrentRowOnly(QStringLiteral("new"));
}

void AppController::startFollowingEntryAfterEnd() {
    if (playlistModel()) continueWithFollowingEntryAfterEnd();
}

void AppController::reOpenCurrentEntry() {
    if (playlistModel()) reOpenFile();
}

void AppController::showPictureOfEngine(bool shown) {
    if (!pictureView) return;
    pictureView->setVisible(shown);
    if (shown) pictureView->lower();
}

void AppController::clearOverlaysAndListsBeforeLoading() {
    setStringAtFileNameLayer(QString());
    showWindow->setWindowTitle(QStringLiteral("Zembrix"));
    if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(false);
    removeAllTextLayer();
    inspector().clearInspectorBeforeLoading();
    removeCaptionLists();
    const auto& countDownTextLayer = overlays().countDownTextLayer();
    if (countDownTextLayer && !countDownTextLayer->hidden) {
        countDownTextLayer->text = StyledText(QStringLiteral(" "));
        countDownTextLayer->hidden = true;
    }
    if (playlistModel()) updateSizeOfFileInPlayList();
    setNeedsDisplay();
}

// The playlist's part of the end of a load: the table shows the entry with
// its neighbours and the count, then the position label, the inspector's
// name, the playlist controls and, for played entries, Move to Trash.
void AppController::showLoadedEntryInPlaylist(bool loaded) {
    const int count = playlistEntryCount();
    if (countPercentageQuater == 1) countPercentageQuater = 0;
    reloadListTV(true);
    scrollRowIntoViewWithNeighbours(currentEntry().indexPlay);
    if (count > 0) setStringAtItemCountField(QString::asprintf("%d/%d", currentEntry().indexPlay + 1, count));
    movieControlBar()->playlistPositionLabel->setText(QStringLiteral(" "));
    if (!loaded) {
        inspectorTitle = displayNameOfEntry(currentEntry().url());
        if (count >= 2 && !isPlaylistOpened) showPlaylistWindowAfterFailure();
        return;
    }
    if (count > 0) showPositionOfCurrentEntry();
    QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem"));
    if (trash && playlistModel()) trash->setEnabled(playlistModel()->plist1.playDone().contains(true));
}

// A failed entry among others: the playlist opens so that another can be chosen.
void AppController::showPlaylistWindowAfterFailure() {
    listWindow->show();
    if (QAction* item = menuAction(QStringLiteral("showPlaylistMenuItem")))
        item->setText(localized(QStringLiteral("HIDE_PLAYLIST")));
    isPlaylistOpened = true;
    Defaults::standard().setObject(true, QStringLiteral("IsShowPlaylist"));
}

void AppController::fillInspectorAfterOpen(const QUrl& url) {
    inspectorTitle = displayNameOfEntry(url);
    showFileNameOnOverlay(inspectorTitle);
    showWindow->setWindowTitle(QStringLiteral("%1 — Zembrix").arg(inspectorTitle));
    inspector().fillInspectorForLoadedMovie(url);
}

// The caption load ends by starting the timers.
void AppController::loadCaptionsAndStartTimers(const QUrl& url) {
    loadCaptionFiles(url);
    inspector().displaySoundTracksForFF();
    displayCaptionLists();
}

void AppController::setEnableControlsForLoad(bool loaded) {
    showIdleHint(!loaded);
    if (loaded) {
        setEnableControlAboutPlay(true);
        return;
    }
    setEnableControlAboutCaption(false);
    setEnableControlAboutPlayList(false);
    setEnableControlAboutPlay(false);
}

bool AppController::isPlaylistEmpty() const { return playlistEntryCount() == 0; }

QString AppController::displayNameOfEntry(const QUrl& url) { return realFileNameStringWhetherBDMV(url); }

void AppController::showFileNameOnOverlay(const QString& name) { setStringAtFileNameLayer(name); }

void AppController::stopLoadingIndicator() { stopLoadingPI(); }

bool AppController::isNativePlayerLoaded() const { return player != nullptr; }

bool AppController::isAnyMovieLoaded() { return isNativePlayerLoaded() || myGLLayer->isAlsoHaveMovie(); }

double AppController::finalCurrentTimeSecForFF() { return ffBackend->position(); }
