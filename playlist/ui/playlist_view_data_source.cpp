// The playlist window as the table's data source and delegate: how many
// rows, what each row shows, the selection, and reordering file rows by drag.
#include "playlist/ui/playlist_window.h"

#include "controller/ui/movie_control_view.h"
#include "controller/ui/transport.h"
#include "platform/exception_log.h"
#include "playlist/playlist_reorder.h"
#include "playlist/playlist_row_content.h"
#include "playlist/playlist_row_layout.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_view_model.h"
#include "subtitles/my_subtitle.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>

namespace {

bool isFileMode(const PlaylistWindow& c) { return c.playlist.model().playlistMode == 1; }
bool isGroupMode(const PlaylistWindow& c) { return c.playlist.model().playlistMode == 0; }

QList<CaptionCandidate> captionFilesOf(const WhereFolder& where, const QUrl& movie, const QString& type) {
    QList<CaptionCandidate> found;
    for (const SubtitleCandidate& candidate :
         MySubtitle::realSubtitleURL(movie, type, true, where.whereURL.value_or(QUrl())))
        found.append(CaptionCandidate{candidate.url, candidate.ptype});
    return found;
}

}  // namespace

// Follows the mode, so every mode change needs a reloadListTV after it. A mode that is neither
// group nor file gives an empty table.
int PlaylistWindow::numberOfRowsInTableView() const {
    if (isGroupMode(*this)) return static_cast<int>(playlist.model().groups.openedListTitles.size());
    if (isFileMode(*this)) return static_cast<int>(playlist.model().plist1.count());
    return 0;
}

// Fills one row's fields from the group list or the file list. When the mode is neither, or no
// fields come back, cell keeps what it held.
void PlaylistWindow::tableViewWillDisplayCell(PlaylistCellFields& cell, int row, bool selected) {
    guardBody(QStringLiteral("tableView:willDisplayCell:..."), [&] {
        std::optional<PlaylistCellFields> filled;
        if (isGroupMode(*this)) {
            filled = groupRowFields(playlist.model().groups, row, selected);
        } else if (isFileMode(*this)) {
            // The cache flag comes from the last reload: reloadListTV and the scroll wheel clear
            // it, and updateCurrentRowOnly sets it for the tag "reuse".
            FileRowSources sources{playlist.model(), needs_.playedFraction(), needs_.isRowCacheReusable(), {}, {}, {}};
            const WhereFolder& whereFolder = playlist.whereFolder();
            // The folder is captured by reference, so this function serves only during the call.
            sources.captionFiles = [&whereFolder](const QUrl& movie, const QString& type) {
                return captionFilesOf(whereFolder, movie, type);
            };
            sources.captionLabel = &MySubtitle::humanReadableFType;
            sources.loadedCaptionLabels = [this](bool longest) { return needs_.loadedCaptionPlaylistLabels(longest); };
            filled = fileRowFields(sources, row, selected, recentStoredItemsInPlaylist);
        }
        if (filled) cell = *filled;
    });
}

void PlaylistWindow::tableViewSelectionDidChange() {
    if (!resetPlayedStateButton) return;
    // Resetting the played state needs at least one selected file row, so the button is off in
    // group mode.
    resetPlayedStateButton->setEnabled(isFileMode(*this) && !selectedRowsOfListTV().isEmpty());
}

// Only file rows can be dragged. On false, mimeData returns null and there is nothing to drag.
bool PlaylistWindow::tableViewWriteRowsWithIndexes(const QList<int>& rows, QMimeData* pasteboard) {
    if (!isFileMode(*this)) return false;
    pasteboard->setData(kPrivateListType, archivedRowIndexes(rows));
    return true;
}

bool PlaylistWindow::tableViewValidateDrop() const { return isFileMode(*this); }

// Moves the dragged file rows to the drop row, then brings the playing index, selection and
// position display in line with the new order.
bool PlaylistWindow::tableViewAcceptDrop(const QMimeData* pasteboard, int row) {
    if (!isFileMode(*this) || !pasteboard) return false;
    const std::optional<QList<int>> dragged = unarchivedRowIndexes(pasteboard->data(kPrivateListType));
    // Data that holds no row list is refused, while an empty list is accepted and changes nothing.
    if (!dragged) return false;
    if (dragged->isEmpty()) return true;
    PlayListArrays& plist1 = playlist.model().plist1;
    // The playing entry is remembered by its URL, because the move shifts indexes. With A B C D
    // and C playing at 2, dragging A to the end gives B C D A, and C is found again at 1. An index
    // outside the list means there is no entry to follow.
    const qint32 indexPlay = playlist.model().current.indexPlay;
    const std::optional<QUrl> playing =
        indexPlay >= 0 && indexPlay < plist1.count() ? std::optional(plist1.playList().at(indexPlay)) : std::nullopt;
    const QList<int> moved = moveDraggedEntries(plist1, *dragged, row);
    if (playing) playlist.model().current.indexPlay = static_cast<qint32>(plist1.indexOf(*playing));
    // The old selection names rows that now hold other entries. It is cleared first, and the moved
    // rows are selected once the table is reloaded.
    selectRowsOfListTV({});
    reloadListTV(false);
    selectRowsOfListTV(moved);
    showPositionOfCurrentEntry();
    if (!playlist.playbackRecords().getSavedRecentIsFolder()) playlist.refreshFirstTitleInCurrentPList0UsingPList1();
    return true;
}

void PlaylistWindow::reloadListTV(bool clearSelection) {
    // Done before the model check, so the cache is given up even when there is no table model yet.
    needs_.setRowCacheReusable(false);
    if (!listTVModel) return;
    listTVModel->reloadData();
    if (clearSelection) selectRowsOfListTV({});
    // A reload that rebuilt the rows dropped the selection without a signal.
    tableViewSelectionDidChange();
}

// Refreshes just the playing row, which is cheaper than reloadListTV and leaves the selection
// alone. Any tag but "reuse" has the row's content worked out anew. An index outside the shown
// rows is ignored by reloadRow.
void PlaylistWindow::updateCurrentRowOnly(const QString& tag) {
    needs_.setRowCacheReusable(tag == QLatin1String("reuse"));
    if (listTVModel) listTVModel->reloadRow(playlist.model().current.indexPlay);
}

QList<int> PlaylistWindow::selectedRowsOfListTV() const {
    QList<int> rows;
    if (!listTV || !listTV->selectionModel()) return rows;
    for (const QModelIndex& index : listTV->selectionModel()->selectedRows()) rows.append(index.row());
    // The selection model promises no order, so the rows are sorted for callers to get them
    // ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the whole selection, so an empty list clears it. Rows outside the model are skipped.
void PlaylistWindow::selectRowsOfListTV(const QList<int>& rows) {
    if (!listTV || !listTV->selectionModel()) return;
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = listTVModel->index(row, 0);
        if (index.isValid()) selection.select(index, index);
    }
    // Selecting all rows in one call lets the change be signalled once instead of row by row.
    listTV->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PlaylistWindow::setStringAtItemCountField(const QString& text) {
    if (itemCountField) itemCountField->setText(text);
}

void PlaylistWindow::showPositionOfCurrentEntry() {
    const int count = static_cast<int>(playlist.model().plist1.count());
    // indexPlay counts from 0 and the display from 1: index 2 of 10 entries shows "3/10". With
    // fewer than two entries the control bar shows a blank, while the item count field still gets
    // its "1/1".
    const int position = playlist.model().current.indexPlay + 1;
    if (MovieControlView* bar = needs_.movieControlBar()) {
        const QString label = count >= 2 ? QString::asprintf("%d/%d  ", position, count) : QStringLiteral(" ");
        bar->playlistPositionLabel->setText(label);
    }
    needs_.showEntryInInspector(playlist.model().current.url());
    // Only switches the controls on; with fewer than two entries they are left as they are.
    if (count >= 2) needs_.enablePlaylistControls(true);
    setStringAtItemCountField(QString::asprintf("%d/%d", position, count));
}

void PlaylistWindow::scrollRowIntoViewWithNeighbours(int row) {
    if (!listTV || !listTVModel) return;
    const int last = listTVModel->rowCount() - 1;
    // An empty table has last at -1, so every row is turned away here.
    if (row < 0 || row > last) return;
    // Scrolls to the row below and then to the row above, so for row 4 first to 5 and then to 3.
    // At either end of the list the row itself stands in for the missing neighbour. In a very low
    // table the row above wins, being last.
    listTV->scrollTo(listTVModel->index(row < last ? row + 1 : row, 0));
    listTV->scrollTo(listTVModel->index(row > 0 ? row - 1 : row, 0));
}
