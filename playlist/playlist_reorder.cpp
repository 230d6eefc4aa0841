/*
 * Turns a drag of file rows into moves on the playlist's arrays. The row set travels as a CBOR
 * array, written and read back by the two archive functions. On the drop, moveDraggedEntries
 * filters the rows, derives the insertion index and replays the wanted order through the arrays'
 * own move.
 */
#include "playlist/playlist_reorder.h"

#include <QCborArray>
#include <QCborValue>
#include <algorithm>

namespace {

// Ascending, without duplicates, inside 0 ..< count.
QList<int> validRows(QList<int> rows, qsizetype count) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    return rows;
}

}  // namespace

QByteArray archivedRowIndexes(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    QCborArray array;
    for (int row : rows) array.append(row);
    return QCborValue(array).toCbor();
}

std::optional<QList<int>> unarchivedRowIndexes(const QByteArray& data) {
    const QCborValue value = QCborValue::fromCbor(data);
    if (!value.isArray()) return std::nullopt;
    QList<int> rows;
    for (const QCborValue& element : value.toArray()) {
        // One element of another kind rejects the whole archive, whereas an empty array gives an
        // empty list.
        if (!element.isInteger()) return std::nullopt;
        rows.append(static_cast<int>(element.toInteger()));
    }
    return rows;
}

int insertionIndexForDrop(const QList<int>& draggedRows, int dropRow) {
    const auto above = std::count_if(draggedRows.begin(), draggedRows.end(), [dropRow](int row) { return row < dropRow; });
    return dropRow - static_cast<int>(above);
}

QList<int> moveDraggedEntries(PlayListArrays& plist1, QList<int> draggedRows, int dropRow) {
    const int count = static_cast<int>(plist1.count());
    draggedRows = validRows(std::move(draggedRows), count);
    if (draggedRows.isEmpty()) return {};
    // With 5 entries, rows 1 and 3 dropped at 4 are both above it, so they go in at index 2 and
    // the wanted order is 0, 2, 1, 3, 4. Duplicates or negative rows would be subtracted too, so
    // validRows must run first.
    const int insertion = insertionIndexForDrop(draggedRows, std::clamp(dropRow, 0, count));
    // The order wanted: the entries left in place, the dragged ones inserted
    // together at the insertion index.
    QList<int> wanted;
    for (int row = 0; row < count; ++row)
        if (!draggedRows.contains(row)) wanted.append(row);
    for (qsizetype k = 0; k < draggedRows.size(); ++k) wanted.insert(insertion + k, draggedRows.at(k));
    // Bring each wanted entry to its place in turn; the arrays only move together.
    QList<int> order(count);
    for (int row = 0; row < count; ++row) order[row] = row;
    // order mirrors which original row each place of plist1 holds, so both need the same move.
    // Places before position are settled, hence from is never below it.
    for (int position = 0; position < count; ++position) {
        const int from = static_cast<int>(order.indexOf(wanted.at(position)));
        if (from == position) continue;
        plist1.move(from, position);
        order.move(from, position);
    }
    QList<int> moved;
    for (qsizetype k = 0; k < draggedRows.size(); ++k) moved.append(insertion + static_cast<int>(k));
    return moved;
}
