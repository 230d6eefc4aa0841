/*
 * Presents the playlist window's rows to Qt as a flat table of one column. It keeps no entries
 * itself: counts, drag data and drops are all passed to PlaylistWindow, and only the number of
 * rows last announced is stored. After a change of the list or the mode, reloadData must run so
 * that the view learns of it.
 */
#include "playlist/ui/playlist_view_model.h"

#include "playlist/playlist_reorder.h"
#include "playlist/ui/playlist_window.h"

#include <QMimeData>

PlaylistViewModel::PlaylistViewModel(PlaylistWindow* window, QObject* parent)
    : QAbstractTableModel(parent), window_(window), shownRows_(window->numberOfRowsInTableView()) {}

int PlaylistViewModel::rowCount(const QModelIndex& parent) const {
    // Answers with the announced count, not the window's current one, since Qt expects the count
    // to change only inside a reset.
    return parent.isValid() ? 0 : shownRows_;
}

int PlaylistViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant PlaylistViewModel::data(const QModelIndex&, int) const { return QVariant(); }

Qt::ItemFlags PlaylistViewModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (window_->tableViewValidateDrop()) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // The invalid index stands for the space outside the rows. It keeps the drop flag in file
    // mode, so entries can be dropped there.
    if (!index.isValid()) flags &= ~Qt::ItemIsSelectable;
    return flags;
}

QStringList PlaylistViewModel::mimeTypes() const { return {kPrivateListType}; }

QMimeData* PlaylistViewModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (!rows.contains(index.row())) rows.append(index.row());
    auto pasteboard = std::make_unique<QMimeData>();
    if (!window_->tableViewWriteRowsWithIndexes(rows, pasteboard.get())) return nullptr;
    return pasteboard.release();  // the drag takes it
}

bool PlaylistViewModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
    return data && data->hasFormat(kPrivateListType) && window_->tableViewValidateDrop();
}

bool PlaylistViewModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
    // A drop on a row (rather than between two) goes before that row.
    const int dropRow = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    // With five rows, a drop on the empty space below them arrives as row -1 without a parent and
    // becomes 5, the end of the list.
    return window_->tableViewAcceptDrop(data, dropRow);
}

void PlaylistViewModel::reloadData() {
    const int rows = window_->numberOfRowsInTableView();
    // A new count needs a full reset, which drops the view's selection. With the same count the
    // rows are only announced as changed, and the selection stays.
    if (rows != shownRows_) {
        beginResetModel();
        shownRows_ = rows;
        endResetModel();
        return;
    }
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, 0));
}

void PlaylistViewModel::reloadRow(int row) {
    if (row < 0 || row >= shownRows_) return;
    emit dataChanged(index(row, 0), index(row, 0));
}
