// The reset button of the playlist window: marks the selected entries played,
// or resets them to unplayed at position 0, and rewinds the playing entry
// when it is reset.
#include "playlist/ui/playlist_window.h"

#include "controller/ui/transport.h"
#include "platform/exception_log.h"
#include "platform/main_thread.h"
#include "playlist/playback_records.h"
#include "playlist/played_state_reset_rules.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"

#include <QAction>

void PlaylistWindow::clickResetPlayedStateButton() {
    if (playlist.model().playlistMode == 0)
        performOnMainThread([this] { instantMovePlaylistLayerToOriginal(); }, true);
    if (playlist.model().plist1.isEmpty()) return;
    playlist.saveTotalFdFlsData(QStringLiteral("auto"));
    performOnNextTurn([this] { resetPlayedState(); });
}

void PlaylistWindow::resetPlayedState() {
    std::unique_lock reset(resetMutex_);
    guardBody(QStringLiteral("r...p...s"), [&] {
        const QList<int> rows = selectedRowsOfListTV();
        if (rows.isEmpty()) return;
        const ResetMode mode = chooseResetMode(playlist.model().plist1, rows);
        const ResetOutcome outcome =
            resetPlayedStateOfRows(playlist.model(), rows, mode, playlist.playbackRecords().totalFdFlsDic(), playlist.playbackRecords().now());
        if (outcome.changedCurrent) {
            std::unique_lock movie(movieMutex_);
            if (outcome.resetCurrent) {
                needs_.pauseAndRewindLoadedMovie();
                needs_.clearPlayedFraction();
            }
        }
        playlist.playbackRecords().writeTotalFdFlsDic(outcome.totalFdFlsDic);
        if (QAction* trash = needs_.menuAction(QStringLiteral("moveToTrashMenuItem")))
            trash->setEnabled(playlist.model().plist1.playDone().contains(true));
        reloadListTV(false);
        // A full redraw, not only of the rows Qt thinks changed.
        if (listTV) listTV->viewport()->update();
    });
}
