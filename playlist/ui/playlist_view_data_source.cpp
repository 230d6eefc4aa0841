// The controller as the playlist table's data source and delegate: how many
// rows, what each row shows, the selection, and reordering file rows by drag.
#include "app/ui/app_controller.h"

#include "controller/ui/movie_control_view.h"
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

// The value of countPercentageQuater that lets the current row come from the row cache.
constexpr int kReuseRowCache = 1;

bool isFileMode(const AppController& c) { return c.playlistModel() && c.playlistModel()->playlistMode == 1; }
bool isGroupMode(const AppController& c) { return c.playlistModel() && c.playlistModel()->playlistMode == 0; }

QList<CaptionCandidate> captionFilesOf(const WhereFolder& where, const QUrl& movie, const QString& type) {
    QList<CaptionCandidate> found;
    for (const SubtitleCandidate& candidate :
         MySubtitle::realSubtitleURL(movie, type, true, where.whereURL.value_or(QUrl())))
        found.append(CaptionCandidate{candidate.url, candidate.ptype});
    return found;
}

}  // namespace

int AppController::numberOfRowsInTableView() const {
    if (isGroupMode(*this)) return static_cast<int>(playlistModel()->groups.openedListTitles.size());
    if (isFileMode(*this)) return static_cast<int>(playlistModel()->plist1.count());
    return 0;
}

void AppController::tableViewWillDisplayCell(PlaylistCellFields& cell, int row, bool selected) {
    guardBody(QStringLiteral("tableView:willDisplayCell:..."), [&] {
        std::optional<PlaylistCellFields> filled;
        if (isGroupMode(*this)) {
            filled = groupRowFields(playlistModel()->groups, row, selected);
        } else if (isFileMode(*this)) {
            FileRowSources sources{*playlistModel(), currentPlayPercentage, countPercentageQuater == kReuseRowCache, {}, {}, {}};
            const WhereFolder& whereFolder = playlist()->whereFolder();
            sources.captionFiles = [&whereFolder](const QUrl& movie, const QString& type) {
                return captionFilesOf(whereFolder, movie, type);
            };
            sources.captionLabel = &MySubtitle::humanReadableFType;
            sources.loadedCaptionLabels = [this](bool longest) { return loadedCaptionPlaylistLabels(longest); };
            filled = fileRowFields(sources, row, selected, recentStoredItemsInPlaylist);
        }
        if (filled) cell = *filled;
    });
}

void AppController::tableViewSelectionDidChange() {
    if (!resetPlayedStateButton) return;
    resetPlayedStateButton->setEnabled(isFileMode(*this) && !selectedRowsOfListTV().isEmpty());
}

bool AppController::tableViewWriteRowsWithIndexes(const QList<int>& rows, QMimeData* pasteboard) {
    if (!isFileMode(*this)) return false;
    pasteboard->setData(kPrivateListType, archivedRowIndexes(rows));
    return true;
}

bool AppController::tableViewValidateDrop() const { return isFileMode(*this); }

bool AppController::tableViewAcceptDrop(const QMimeData* pasteboard, int row) {
    if (!isFileMode(*this) || !pasteboard) return false;
    const std::optional<QList<int>> dragged = unarchivedRowIndexes(pasteboard->data(kPrivateListType));
    if (!dragged) return false;
    if (dragged->isEmpty()) return true;
    PlayListArrays& plist1 = playlistModel()->plist1;
    const qint32 indexPlay = playlistModel()->current.indexPlay;
    const std::optional<QUrl> playing =
        indexPlay >= 0 && indexPlay < plist1.count() ? std::optional(plist1.playList().at(indexPlay)) : std::nullopt;
    const QList<int> moved = moveDraggedEntries(plist1, *dragged, row);
    if (playing) playlistModel()->current.indexPlay = static_cast<qint32>(plist1.indexOf(*playing));
    selectRowsOfListTV({});
    reloadListTV(false);
    selectRowsOfListTV(moved);
    showPositionOfCurrentEntry();
    if (!playlist()->playbackRecords().getSavedRecentIsFolder()) refreshFirstTitleInCurrentPList0UsingPList1();
    return true;
}

void AppController::reloadListTV(bool clearSelection) {
    countPercentageQuater = 0;
    if (!listTVModel) return;
    listTVModel->reloadData();
    if (clearSelection) selectRowsOfListTV({});
    // A reload that rebuilt the rows dropped the selection without a signal.
    tableViewSelectionDidChange();
}

void AppController::updateCurrentRowOnly(const QString& tag) {
    countPercentageQuater = tag == QLatin1String("reuse") ? kReuseRowCache : 0;
    if (listTVModel && playlistModel()) listTVModel->reloadRow(playlistModel()->current.indexPlay);
}

QList<int> AppController::selectedRowsOfListTV() const {
    QList<int> rows;
    if (!listTV || !listTV->selectionModel()) return rows;
    for (const QModelIndex& index : listTV->selectionModel()->selectedRows()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void AppController::selectRowsOfListTV(const QList<int>& rows) {
    if (!listTV || !listTV->selectionModel()) return;
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = listTVModel->index(row, 0);
        if (index.isValid()) selection.select(index, index);
    }
    listTV->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void AppController::setStringAtItemCountField(const QString& text) {
    if (itemCountField) itemCountField->setText(text);
}

void AppController::showPositionOfCurrentEntry() {
    const int count = static_cast<int>(playlistModel()->plist1.count());
    const int position = playlistModel()->current.indexPlay + 1;
    if (MovieControlView* bar = movieControlBar()) {
        const QString label = count >= 2 ? QString::asprintf("%d/%d  ", position, count) : QStringLiteral(" ");
        bar->playlistPositionLabel->setText(label);
    }
    inspectorTitle = displayNameOfEntry(playlistModel()->current.reOpenURL.value_or(QUrl()));
    if (count >= 2) setEnableControlAboutPlayList(true);
    setStringAtItemCountField(QString::asprintf("%d/%d", position, count));
}

void AppController::scrollRowIntoViewWithNeighbours(int row) {
    if (!listTV || !listTVModel) return;
    const int last = listTVModel->rowCount() - 1;
    if (row < 0 || row > last) return;
    listTV->scrollTo(listTVModel->index(row < last ? row + 1 : row, 0));
    listTV->scrollTo(listTVModel->index(row > 0 ? row - 1 : row, 0));
}
