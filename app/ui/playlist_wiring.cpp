// The playlist's components made and wired into the controller: their needs
// are the controller's calls into loading, the transport and the overlays.
#include "app/ui/app_controller.h"

#include "window/ui/my_window.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/transport.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "platform/single_instance.h"
#include "platform/ui/command_table.h"
#include "playlist/duration_cache.h"
#include "playlist/library_services.h"
#include "playlist/play_sequencing.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/open_commands.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"
#include "window/ui/my_view.h"

#include <QAction>

namespace {

// The value of countPercentageQuater that lets the current row come from the row cache.
constexpr int kReuseRowCache = 1;

// The window must not be null. A full-screen window is activated but not raised; one that is not
// full screen gets both.
void bringForward(MyWindow* window) {
    window->activateWindow();
    if (!window->isFullScreen()) window->raise();
}

}  // namespace

// The engine layer must exist before this runs, since it is dereferenced for the
// PlaylistController, and installPlaylistWindow must come later because it dereferences playlist_.
// The needs capture the controller and look up its members when they are called, so they may name
// parts that are made afterwards, but the controller has to outlive whoever holds them.
void AppController::installPlaylistAndLibrary() {
    PlaylistController::Needs needs;
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
        commands().setHandler(name, std::move(handler));
    };
    needs.movieControlBar = [this] { return movieControlBar(); };
    needs.beginActivity = [this] { beginPlaylistActivity(); };
    needs.stopLoadingIndicator = [this] { stopLoadingIndicator(); };
    needs.bringMainWindowForward = [this] { bringForward(showWindow); };
    // The cast gives null when dragView is unset or is no MyView, and a drop sent by another
    // object does not match; both end in an empty list, so only drops on this view yield paths.
    needs.pathsOfDrop = [this](const Notification& drop) {
        const auto* view = qobject_cast<const MyView*>(dragView);
        return view && drop.sender == view ? view->filePaths() : QStringList();
    };
    needs.loadEntry = [this](const QUrl& url, bool automaticStartPlay) {
        cleanBeforeLoading();  // also rebuilds the durations
        // The flag is set before loadMovieFile so that the load already finds this entry's choice.
        // The transport reads the same flag through its own need.
        isAutomaticStartPlay = automaticStartPlay;
        loadMovieFile(url);
    };
    needs.isMovieLoaded = [this] { return isMovieLoaded(); };
    needs.loadedMoviePosition = [this] { return loadedMoviePosition(); };
    needs.isSilentInNativeMode = [this] { return isNoAudibleTracksInNativeMode; };
    // This marks a load that is still to come and starts none. loadEntry overwrites the flag with
    // its own argument, so the mark does not survive a load made through that need.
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

    commands().setHandler(QStringLiteral("openMenuItem"), [this] { openFile(); });
    installOpenCommands(*this);
}

void AppController::installPlaylistWindow() {
    // A call before listWindow exists does nothing and may be repeated later; a call after the
    // window is built keeps the first one.
    if (playlistWindow_ || !listWindow) return;  // built once
    PlaylistWindow::Needs needs;
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
        commands().setHandler(name, std::move(handler));
    };
    needs.movieControlBar = [this] { return movieControlBar(); };
    needs.showEntryInInspector = [this](const QUrl& entry) { inspectorTitle = displayNameOfEntry(entry); };
    needs.enablePlaylistControls = [this](bool enabled) { setEnableControlAboutPlayList(enabled); };
    needs.loadedCaptionPlaylistLabels = [this](bool longest) { return loadedCaptionPlaylistLabels(longest); };
    needs.pauseAndRewindLoadedMovie = [this] { pauseAndRewindLoadedMovie(); };
    // Clearing isAutoPlayed makes loadedMoviePosition return nothing, so the old position can't be
    // written back to an entry. The transport sees the same flag.
    needs.forgetLoadedMoviePosition = [this] { isAutoPlayed = false; };
    needs.playedFraction = [this] { return transport().currentPlayPercentage(); };
    needs.clearPlayedFraction = [this] { transport().setCurrentPlayPercentage(kNoPlayPercentage); };
    needs.isRowCacheReusable = [this] { return countPercentageQuater == kReuseRowCache; };
    // Unlike the reload bridges, which touch only the value 1, this overwrites whatever was there:
    // true stores 1 and false stores 0.
    needs.setRowCacheReusable = [this](bool reusable) { countPercentageQuater = reusable ? kReuseRowCache : 0; };
    // playlist_ is dereferenced here, so installPlaylistAndLibrary must have run. The needs are
    // moved away and must not be used after this statement.
    playlistWindow_ = std::make_unique<PlaylistWindow>(*playlist_, listWindow, rootPlayListLayer, modeMutex, resetMutex,
                                                       movieMutex, std::move(needs));
    playlistWindow_->install();
}
