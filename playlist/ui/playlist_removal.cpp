// Taking entries out of the file playlist, after their files went to the Trash
// or when the user removes them from the list (the files stay on disk). When
// the playing entry goes, the neighbour that stays plays on; when every entry
// goes, the playlist shows empty and the loaded movie stays.
#include "playlist/ui/playlist_window.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "platform/localized.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/trash_plan.h"
#include "playlist/ui/playlist_controller.h"

#include <QAction>
#include <QLabel>

void PlaylistWindow::showEmptiedPlaylist() {
    if (MovieControlView* bar = needs_.movieControlBar()) {
        bar->prevFileButton->setEnabled(false);
        bar->nextFileButton->setEnabled(false);
        bar->playlistPositionLabel->setText(QStringLiteral(" "));
    }
    needs_.showEntryInInspector(playlist.current().url());
    reloadListTV(true);
    setStringAtItemCountField(localized(QStringLiteral("ITEMS")).arg(0));
}

void PlaylistWindow::continueWithEntry(const QUrl& next, bool fromFolder) {
    PlaylistModel& model = playlist.model();
    const qsizetype index = model.plist1.indexOf(next);
    model.takeCurrentEntryAt(index >= 0 ? index : 0);
    if (fromFolder) playlist.saveTotalFdFlsData(QStringLiteral("folder"));
    model.isDoubleClickedPlayList = true;
    // The loaded movie left the playlist: its position belongs to no entry
    // any more, so the next entry starts from its own stored position.
    needs_.forgetLoadedMoviePosition();
    playlist.continueOpenFile();
}

void PlaylistWindow::showRemainingPlaylist() {
    CurrentEntry& current = playlist.current();
    if (current.reOpenURL) current.indexPlay = static_cast<qint32>(playlist.model().plist1.indexOf(*current.reOpenURL));
    reloadListTV(true);
    showPositionOfCurrentEntry();
    scrollRowIntoViewWithNeighbours(current.indexPlay);
}

void PlaylistWindow::removePlaylistEntries(const QList<int>& movedRows, bool fromFolder) {
    PlaylistModel& model = playlist.model();
    const std::optional<int> next =
        continuationRow(static_cast<int>(model.plist1.count()), model.current.indexPlay, movedRows);
    const std::optional<QUrl> nextURL = next ? std::optional(model.plist1.playList().at(*next)) : std::nullopt;
    removeEntries(model.plist1, movedRows);
    if (!fromFolder) playlist.refreshFirstTitleInCurrentPList0UsingPList1();
    if (model.plist1.isEmpty())
        showEmptiedPlaylist();
    else if (nextURL)
        continueWithEntry(*nextURL, fromFolder);
    else
        showRemainingPlaylist();
}

void PlaylistWindow::removeSelectedEntriesFromPlaylist() {
    if (playlist.playlistMode() != 1 || playlist.model().plist1.isEmpty()) return;
    const QList<int> rows = selectedRowsOfListTV();
    if (rows.isEmpty()) return;
    playlist.keepPositionOfLoadedMovie();
    // The entries that stay keep their records; the playing one keeps its position.
    playlist.saveTotalFdFlsData(QStringLiteral("auto"));
    const bool fromFolder = playlist.playbackRecords().getSavedRecentIsFolder();
    removePlaylistEntries(rows, fromFolder);
    playlist.saveTotalFdFlsData(QStringLiteral("auto"));
    playlist.saveRecentFdFlsData(QStringLiteral("all"));
}
