// The playlist table's data source: one column, as many rows as the playlist
// window says; the cells draw from the fields the window fills, so the model
// carries no data. Drags of file rows carry their row set as
// "MyPrivateListType"; drops go to the window.
//
// Thread: main thread.
#pragma once

#include <QAbstractTableModel>

class PlaylistWindow;

class PlaylistViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlaylistViewModel(PlaylistWindow* window, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    // reloadData: a row count that changed rebuilds the rows (and drops the
    // selection); otherwise every row is redrawn and the selection stays.
    void reloadData();
    void reloadRow(int row);

private:
    PlaylistWindow* window_;
    int shownRows_ = 0;
};
