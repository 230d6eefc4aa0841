// The reset button of the playlist window: marks the selected entries played,
// or resets them to unplayed at position 0, and rewinds the playing entry
// when it is reset.
#include "app/ui/app_controller.h"

#include "platform/exception_log.h"
#include "platform/main_thread.h"
#include "playlist/playback_records.h"
#include "playlist/played_state_reset_rules.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"

#include <QAction>

void AppController::clickResetPlayedStateButton() {
    if (playlistModel() && playlistModel()->playlistMode == 0)
        performOnMainThread([this] { instantMovePlaylistLayerToOriginal(); }, true);
    if (!playlistModel() || playlistModel()->plist1.isEmpty()) return;
    saveTotalFdFlsData(QStringLiteral("auto"));
    performOnNextTurn([this] { resetPlayedState(); });
}

void AppController::resetPlayedState() {
    std::unique_lock reset(resetMutex);
    guardBody(QStringLiteral("r...p...s"), [&] {
        const QList<int> rows = selectedRowsOfListTV();
        if (rows.isEmpty() || !playlistModel()) return;
        const ResetMode mode = chooseResetMode(playlistModel()->plist1, rows);
        const ResetOutcome outcome =
            resetPlayedStateOfRows(*playlistModel(), rows, mode, playlist()->playbackRecords().totalFdFlsDic(), playlist()->playbackRecords().now());
        if (outcome.changedCurrent) {
            std::unique_lock movie(movieMutex);
            if (outcome.resetCurrent) {
                pauseAndRewindLoadedMovie();
                currentPlayPercentage = kNoPlayPercentage;
            }
        }
        playlist()->playbackRecords().writeTotalFdFlsDic(outcome.totalFdFlsDic);
        if (QAction* trash = menuAction(QStringLiteral("moveToTrashMenuItem")))
            trash->setEnabled(playlistModel()->plist1.playDone().contains(true));
        reloadListTV(false);
        // A full redraw, not only of the rows Qt thinks changed.
        if (listTV) listTV->viewport()->update();
    });
}
