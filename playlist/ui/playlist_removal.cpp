#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_removal.h"

#include "app/ui/app_controller.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "platform/localized.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/trash_plan.h"

#include <QAction>
#include <QLabel>

namespace {

void showEmptiedPlaylist(AppController& c) {
    if (MovieControlView* bar = c.movieControlBar()) {
        bar->prevFileButton->setEnabled(false);
        bar->nextFileButton->setEnabled(false);
        bar->playlistPositionLabel->setText(QStringLiteral(" "));
    }
    c.inspectorTitle = c.displayNameOfEntry(c.playlistModel()->current.reOpenURL.value_or(QUrl()));
    c.reloadListTV(true);
    c.setStringAtItemCountField(localized(QStringLiteral("ITEMS")).arg(0));
}

void continueWithEntry(AppController& c, const QUrl& next, bool fromFolder) {
    const qsizetype index = c.playlistModel()->plist1.indexOf(next);
    c.playlistModel()->takeCurrentEntryAt(index >= 0 ? index : 0);
    if (fromFolder) c.saveTotalFdFlsData(QStringLiteral("folder"));
    c.playlistModel()->isDoubleClickedPlayList = true;
    // The loaded movie left the playlist: its position belongs to no entry
    // any more, so the next entry starts from its own stored position.
    c.isAutoPlayed = false;
    c.continueOpenFile();
}

void showRemainingPlaylist(AppController& c) {
    PlaylistModel& model = *c.playlistModel();
    if (model.current.reOpenURL) model.current.indexPlay = static_cast<qint32>(model.plist1.indexOf(*model.current.reOpenURL));
    c.reloadListTV(true);
    c.showPositionOfCurrentEntry();
    c.scrollRowIntoViewWithNeighbours(model.current.indexPlay);
}

}  // namespace

void removePlaylistEntries(AppController& c, const QList<int>& movedRows, bool fromFolder) {
    PlaylistModel& model = *c.playlistModel();
    const std::optional<int> next =
        continuationRow(static_cast<int>(model.plist1.count()), model.current.indexPlay, movedRows);
    const std::optional<QUrl> nextURL = next ? std::optional(model.plist1.playList().at(*next)) : std::nullopt;
    removeEntries(model.plist1, movedRows);
    if (!fromFolder) c.refreshFirstTitleInCurrentPList0UsingPList1();
    if (model.plist1.isEmpty())
        showEmptiedPlaylist(c);
    else if (nextURL)
        continueWithEntry(c, *nextURL, fromFolder);
    else
        showRemainingPlaylist(c);
}


void removeSelectedEntriesFromPlaylist(AppController& c) {
    if (!c.playlistModel() || c.playlistModel()->playlistMode != 1 || c.playlistModel()->plist1.isEmpty()) return;
    const QList<int> rows = c.selectedRowsOfListTV();
    if (rows.isEmpty()) return;
    if (const std::optional<double> position = c.loadedMoviePosition()) c.playlistModel()->current.reOpenCTimeSec = *position;
    // The entries that stay keep their records; the playing one keeps its position.
    c.saveTotalFdFlsData(QStringLiteral("auto"));
    const bool fromFolder = c.playlist()->playbackRecords().getSavedRecentIsFolder();
    removePlaylistEntries(c, rows, fromFolder);
    c.saveTotalFdFlsData(QStringLiteral("auto"));
    c.saveRecentFdFlsData(QStringLiteral("all"));
}
