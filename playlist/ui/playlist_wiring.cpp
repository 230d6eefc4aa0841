// The playlist's components made and wired into the controller: their needs
// are the controller's calls into loading, the transport and the overlays.
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/open_commands.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"
#include "window/ui/my_view.h"

#include <QAction>

namespace {

// The value of countPercentageQuater that lets the current row come from the row cache.
constexpr int kReuseRowCache = 1;

// A full-screen window is activated but its place in the stacking order is left alone.
void bringForward(MyWindow* window) {
    window->activateWindow();
    if (!window->isFullScreen()) window->raise();
}

}  // namespace

// Has to run before installPlaylistWindow, which dereferences playlist_. The callbacks capture
// this and read members when called, not now, so they see later values of windows and flags.
void AppController::installPlaylistAndLibrary() {
    PlaylistController::Needs needs;
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    needs.movieControlBar = [this] { return movieControlBar(); };
    needs.beginActivity = [this] { beginPlaylistActivity(); };
    needs.stopLoadingIndicator = [this] { stopLoadingIndicator(); };
    needs.bringMainWindowForward = [this] { bringForward(showWindow); };
    // Answers only for a drop sent by the current drag view. Another sender, or a dragView that is
    // no MyView, gives an empty list.
    needs.pathsOfDrop = [this](const Notification& drop) {
        const auto* view = qobject_cast<const MyView*>(dragView);
        return view && drop.sender == view ? view->filePaths() : QStringList();
    };
    // The start flag is written after the cleaning and before the load, so cleaning cannot
    // overwrite it and loadMovieFile finds it set.
    needs.loadEntry = [this](const QUrl& url, bool automaticStartPlay) {
        cleanBeforeLoading();  // also rebuilds the durations
        isAutomaticStartPlay = automaticStartPlay;
        loadMovieFile(url);
    };
    needs.isMovieLoaded = [this] { return isMovieLoaded(); };
    needs.loadedMoviePosition = [this] { return loadedMoviePosition(); };
    needs.isSilentInNativeMode = [this] { return isNoAudibleTracksInNativeMode; };
    // Sets the flag without loading anything; a later loadEntry replaces it with its own argument.
    needs.startNextLoadPlaying = [this] { isAutomaticStartPlay = true; };
    needs.openFile = [this] { openFile(); };
    needs.returnPlaylistToFileList = [this] { returnPlaylistToFileList(); };
    needs.reloadPlaylistTable = [this](bool clearSelection) { reloadPlaylistTable(clearSelection); };
    needs.showPlaylistItemCount = [this](qsizetype count) { showPlaylistItemCount(count); };
    needs.showFileList = [this] { showFileListInWindow(); };
    needs.showNothingPlayable = [this] { showNothingPlayable(); };
    needs.firstSelectedRow = [this] { return firstSelectedPlaylistRow(); };
    needs.selectRowAlone = [this](int row) { selectPlaylistRowAlone(row); };
    needs.reloadCaptionsOfCurrentMovie = [this] { reloadCaptionsOfCurrentMovie(); };
    playlist_ = std::make_unique<PlaylistController>(*myGLLayer, continueOpenMutex, std::move(needs));
    playlist_->install();

    // The menu item may be absent, in which case opening by menu is simply not connected.
    if (QAction* open = menuAction(QStringLiteral("openMenuItem"))) {
        open->setEnabled(true);
        connect(open, &QAction::triggered, this, [this] { openFile(); });
    }
    installOpenCommands(*this);
}

// Does nothing while listWindow is null, so an early call can be repeated later. The playlist
// controller must exist by then.
void AppController::installPlaylistWindow() {
    if (playlistWindow_ || !listWindow) return;  // built once
    PlaylistWindow::Needs needs;
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    needs.movieControlBar = [this] { return movieControlBar(); };
    needs.showEntryInInspector = [this](const QUrl& entry) { inspectorTitle = displayNameOfEntry(entry); };
    needs.enablePlaylistControls = [this](bool enabled) { setEnableControlAboutPlayList(enabled); };
    needs.loadedCaptionPlaylistLabels = [this](bool longest) { return loadedCaptionPlaylistLabels(longest); };
    needs.pauseAndRewindLoadedMovie = [this] { pauseAndRewindLoadedMovie(); };
    // Forgetting the position comes down to clearing this flag.
    needs.forgetLoadedMoviePosition = [this] { isAutoPlayed = false; };
    needs.playedFraction = [this] { return currentPlayPercentage; };
    needs.clearPlayedFraction = [this] { currentPlayPercentage = kNoPlayPercentage; };
    // Only the value 1 counts as reusable: 0 and, say, 2 both read as false. The setter below
    // writes 1 or 0, so setting false discards whatever other value was there.
    needs.isRowCacheReusable = [this] { return countPercentageQuater == kReuseRowCache; };
    needs.setRowCacheReusable = [this](bool reusable) { countPercentageQuater = reusable ? kReuseRowCache : 0; };
    // The window is stored before install is called, so code reached from install already finds
    // playlistWindow_ set.
    playlistWindow_ = std::make_unique<PlaylistWindow>(*playlist_, listWindow, rootPlayListLayer, modeMutex, resetMutex,
                                                       movieMutex, std::move(needs));
    playlistWindow_->install();
}
