// Reordering file rows by dragging: the private drag type, the index set it
// carries, and the bookkeeping of a drop.
//
// Thread: main thread.
#pragma once

#include "playlist/playlist_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The drag type of playlist rows; no other application reads or offers it.
inline const QString kPrivateListType = QStringLiteral("MyPrivateListType");

// The dragged row set as the drag carries it (a CBOR array of row numbers).
QByteArray archivedRowIndexes(QList<int> rows);
// None when the data is not such an archive.
std::optional<QList<int>> unarchivedRowIndexes(const QByteArray& data);

// Where the dragged rows go when dropped at row d: d minus the dragged rows above it.
int insertionIndexForDrop(const QList<int>& draggedRows, int dropRow);

// Moves the dragged entries of every array of PList1 (playSize included) to the
// drop position, keeping their order. Rows outside the playlist are ignored.
// Returns the rows the moved entries now occupy (to be selected).
QList<int> moveDraggedEntries(PlayListArrays& plist1, QList<int> draggedRows, int dropRow);
