// PlaylistWindow: the playlist window's contents and what they do. It fills
// the window it is given with the list view, the table (it is the table's
// data source and delegate), the playlist-change and reset buttons and the
// item count; it runs the slide between the file list and the group list,
// the played-state reset, Move to Trash and the removal of entries. The
// entries themselves are the playlist component's.
//
// What it needs of the loaded movie and the other windows it is given as
// Needs; the widgets are public for the tests that look at them.
//
// Thread: main thread. The slide's steps run under modeMutex and hand
// themselves to the main thread when called from the slide script's thread;
// the reset takes resetMutex, then movieMutex for the playing entry.
#pragma once

#include "platform/layer.h"
#include "platform/named_mutex.h"
#include "platform/notification_center.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class LayerView;
class MovieControlView;
class MyListView;
class MyTableView;
class PlaylistController;
class PlaylistSlideScript;
class PlaylistViewModel;
class QAbstractButton;
class QAction;
class QLabel;
class QMimeData;
class QWidget;
class SnapshotMotion;
struct PlaylistCellFields;

class PlaylistWindow : public QObject {
    Q_OBJECT

public:
    struct Needs {
        std::function<QAction*(const QString& name)> menuAction;
        // Makes the handler the one of the named command (its menu item and shortcut).
        std::function<void(const QString&, std::function<void(QAction*)>)> setCommandHandler;
        std::function<MovieControlView*()> movieControlBar;
        // The inspector names the entry.
        std::function<void(const QUrl& entry)> showEntryInInspector;
        std::function<void(bool enabled)> enablePlaylistControls;  // Previous and Next
        // The playlist labels of the loaded caption set; none while no set is loaded.
        std::function<std::optional<QStringList>(bool longestStream)> loadedCaptionPlaylistLabels;
        // A reset of the playing entry: paused at position 0 (movieMutex held).
        std::function<void()> pauseAndRewindLoadedMovie;
        // The loaded movie left the playlist: its position is no entry's any more.
        std::function<void()> forgetLoadedMoviePosition;
        // The playing movie's played fraction as the transport keeps it, and its reset.
        std::function<double()> playedFraction;
        std::function<void()> clearPlayedFraction;
        // The current row may be drawn from the row cache (the transport's flag).
        std::function<bool()> isRowCacheReusable;
        std::function<void(bool reusable)> setRowCacheReusable;
    };

    PlaylistWindow(PlaylistController& playlist, QWidget* listWindow, std::shared_ptr<Layer> rootPlayListLayer,
                   NamedMutex& modeMutex, NamedMutex& resetMutex, NamedMutex& movieMutex, Needs needs);
    ~PlaylistWindow() override;

    // Fills the window, connects its controls and the Move to Trash item and
    // registers the views' notifications (playlist/ui/playlist_window.cpp).
    void install();

    // Data source and delegate (playlist/ui/playlist_view_data_source.cpp).
    int numberOfRowsInTableView() const;
    void tableViewWillDisplayCell(PlaylistCellFields& cell, int row, bool selected);
    void tableViewSelectionDidChange();
    bool tableViewWriteRowsWithIndexes(const QList<int>& rows, QMimeData* pasteboard);
    bool tableViewValidateDrop() const;
    bool tableViewAcceptDrop(const QMimeData* pasteboard, int row);
    // A full reload (the reuse flag reset first), optionally clearing the selection.
    void reloadListTV(bool clearSelection);
    // Redraws the current row only; "reuse" lets it come from the row cache.
    void updateCurrentRowOnly(const QString& tag);
    QList<int> selectedRowsOfListTV() const;          // ascending
    void selectRowsOfListTV(const QList<int>& rows);  // empty clears the selection
    void setStringAtItemCountField(const QString& text);
    // After the playlist changed around the playing entry: the position label,
    // the inspector's name, the playlist controls and the item count.
    void showPositionOfCurrentEntry();
    // Scrolls rows row + 1 and row - 1 (kept inside the list) into view.
    void scrollRowIntoViewWithNeighbours(int row);

    // The slide (playlist/ui/playlist_slide.cpp, playlist_slide_gestures.cpp,
    // playlist_slide_script.cpp).
    void movePlaylistLayerAmount(float amount, bool original, bool effect, bool gesture);
    void instantMovePlaylistLayerToOriginal();
    void clickChangePlaylistButton();
    void simulRGesture();  // background thread
    void simulLGesture();  // background thread
    void setListTVRowHeight(float height);
    void hidePlayListLayer(bool hidden);
    void setChangePlaylistButtonState(int state);
    void myListViewScrollGestureRightLeft(const Notification& notification);
    void myListViewScrollGestureRightLeftEnd(const Notification& notification);
    void myListViewScrollWheel(const Notification& notification);
    void myTableViewOriginY(const Notification& notification);
    void listWindowWillStartLiveResize(const Notification& notification);

    // Resetting the played state, Move to Trash and removing entries
    // (playlist/ui/played_state_reset.cpp, move_to_trash.cpp, playlist_removal.cpp).
    void clickResetPlayedStateButton();
    void resetPlayedState();
    void clickMoveToTrashMenu();
    // Takes the rows out of the file playlist and shows what remains; when the
    // playing entry goes, the neighbour that stays plays on. fromFolder tells
    // whether the playlist came from a folder.
    void removePlaylistEntries(const QList<int>& rows, bool fromFolder);
    // The Delete key: the selected rows leave the playlist; the files stay on disk.
    void removeSelectedEntriesFromPlaylist();

    const Needs& needs() const { return needs_; }

    PlaylistController& playlist;
    QWidget* listWindow;
    MyTableView* listTV = nullptr;
    MyListView* chooseListView = nullptr;       // recognises swipes over the table
    PlaylistViewModel* listTVModel = nullptr;   // the table's data source
    QAbstractButton* resetPlayedStateButton = nullptr;
    QAbstractButton* changePlaylistButton = nullptr;  // checked = state 1, the file list
    QLabel* itemCountField = nullptr;
    LayerView* playListLayerView = nullptr;     // paints rootPlayListLayer over the table
    std::shared_ptr<Layer> rootPlayListLayer;
    std::shared_ptr<Layer> playListLayer;        // the snapshot of the file list while it slides
    float originalPositionX = 0.0f;  // b: the snapshot's resting centre (modeMutex)
    float currentPlayListY = 0.0f;   // the file list's scroll origin (main thread)
    double playListLayerX = 0.0;     // the snapshot's centre once it has moved (modeMutex)
    std::shared_ptr<SnapshotMotion> playListLayerMotion;  // animates the snapshot on screen
    std::shared_ptr<PlaylistSlideScript> slideScript;     // the button's background slides
    QVariantMap recentStoredItemsInPlaylist;              // the rows drawn last, by row

private:
    void continueWithEntry(const QUrl& next, bool fromFolder);
    void showEmptiedPlaylist();
    void showRemainingPlaylist();

    NamedMutex& modeMutex_;
    NamedMutex& resetMutex_;
    NamedMutex& movieMutex_;
    Needs needs_;
};
