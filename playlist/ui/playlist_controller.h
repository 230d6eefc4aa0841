// PlaylistController: the playlist of the player. It owns the playlist model
// (the group list, the file playlist and the current entry), the where folder,
// the playback records and the durations of the entries, and runs what changes
// them: the opening requests, building the playlists, resume and re-open, and
// moving from entry to entry.
//
// The current entry lives here and only here: loading, the transport, the
// captions and the inspector read and write it through current().
//
// What it needs of the rest of the player (loading a movie, the playlist
// window, the loading indicator, the main menu) it is given as Needs when it
// is made; tests give small fakes.
//
// Thread: main thread. continueOpenFile takes continueOpenMutex.
#pragma once

#include "platform/named_mutex.h"
#include "platform/notification_center.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class DurationCache;
class MovieControlView;
class MyCAOpenGLLayer;
class PlaybackRecords;
class QAction;
class SingleInstance;
struct CurrentEntry;
struct LibraryServices;
struct PlaylistModel;
struct WhereFolder;

class PlaylistController : public QObject {
    Q_OBJECT

public:
    struct Needs {
        // The main menu's item of that object name, null when there is none.
        std::function<QAction*(const QString& name)> menuAction;
        // Makes the handler the one of the named command (its menu item and shortcut).
        std::function<void(const QString&, std::function<void(QAction*)>)> setCommandHandler;
        std::function<MovieControlView*()> movieControlBar;
        // The status thread stopped, the count-down removed, the loading indicator on.
        std::function<void()> beginActivity;
        std::function<void()> stopLoadingIndicator;
        // A drop or a file-manager request brings the main window to the front.
        std::function<void()> bringMainWindowForward;
        // The paths a drop on the main window carries, when its notification has none.
        std::function<QStringList(const Notification& drop)> pathsOfDrop;
        // The clean-up before a load, then the load of url.
        std::function<void(const QUrl& url, bool automaticStartPlay)> loadEntry;
        // A movie is loaded in either mode.
        std::function<bool()> isMovieLoaded;
        // The loaded movie's position once it has auto-played, else nothing.
        std::function<std::optional<double>()> loadedMoviePosition;
        // The native player found no sound track it can play in the loaded movie.
        std::function<bool()> isSilentInNativeMode;
        // The next load starts playing whatever Auto Play says.
        std::function<void()> startNextLoadPlaying;
        std::function<void()> openFile;  // the open panel
        // The playlist window: back to the file list at once, table reloads,
        // the item count, the file list shown, "nothing playable", the selection.
        std::function<void()> returnPlaylistToFileList;
        std::function<void(bool clearSelection)> reloadPlaylistTable;
        std::function<void(qsizetype count)> showPlaylistItemCount;
        std::function<void()> showFileList;
        std::function<void()> showNothingPlayable;
        std::function<int()> firstSelectedRow;         // -1 when nothing is selected
        std::function<void(int row)> selectRowAlone;  // -1 clears the selection
        // The captions of the loaded movie read again (a caption file was added).
        std::function<void()> reloadCaptionsOfCurrentMovie;
    };

    PlaylistController(MyCAOpenGLLayer& engine, NamedMutex& continueOpenMutex, Needs needs);
    ~PlaylistController() override;

    // Connects the menu items and buttons it answers, observes drops and the
    // file manager, restores the where folder and listens for later launches.
    void install();

    PlaylistModel& model() { return *plist; }
    const PlaylistModel& model() const { return *plist; }
    CurrentEntry& current();
    const CurrentEntry& current() const;
    int playlistMode() const;  // 1: the file list is shown, 0: the group list
    int entryCount() const;
    WhereFolder& whereFolder() { return *where; }
    PlaybackRecords& playbackRecords() { return *records; }
    DurationCache& durationCache() { return *durations; }

    // Opening requests (playlist/ui/opening_requests.cpp).
    void openPanelOK(const QList<QUrl>& urls);
    void finallyOpenFilesFolders(const QList<QUrl>& urls);
    // File-manager requests are waiting for more to join them.
    bool isBatchingDesktopRequests() const { return countDesktopDragFile > 0; }

    // Building and the records (playlist/ui/playlist_controller.cpp).
    void refreshFirstTitleInCurrentPList0UsingPList1();
    void saveRecentFdFlsData(const QString& flag);  // "folder", "subtitle", "video", "index", "all"
    void saveTotalFdFlsData(const QString& flag);   // "auto", "file", "folder"
    bool isAllowedFolderURLInSandbox(const QUrl& url) const;
    void restoreWhereFolder();  // from the store, as at start-up
    // The loaded movie's position, when it has one, becomes the entry's.
    void keepPositionOfLoadedMovie();
    // At quit: the playing entry's position, then the records.
    void storePlaybackRecordsAtQuit();
    // At quit: access to what the user opened and to the where folder ends.
    void stopAccessingOpenedFiles();

    // Resume and re-open (playlist/ui/reopen.cpp).
    void reOpenFile();
    std::optional<QString> loadRecentFdFlsData();
    void alertWhenRecentOpenFileFromNotWritableDisk(const QString& message);

    // Sequencing and played state (playlist/ui/play_sequencing_ui.cpp).
    void continueOpenFile();
    void doubleClickedAtTableView();
    void clickPrevFileButton();
    void clickNextFileButton();
    // The end of a movie: the following entry, loaded without the user asking;
    // nothing when the entry was the last.
    void continueWithFollowingEntryAfterEnd();
    // The played mark reaches the entry's element of the playlist.
    void markCurrentEntryPlayed();
    // The durations known now at once, the others filled in the background.
    void updateSizeOfFileInPlayList();
    // The clean-up, the auto-start choice and the load of the current entry:
    // the end of every change of entry.
    void loadReOpenURL(bool automaticStartPlay);

private:
    void openViewDragFile(const Notification& notification);
    void openLaunchFiles(const Notification& notification);
    void openPathsAtOnce(const QStringList& paths);
    void openDesktopDragFile(const Notification& notification);
    void closeDocs();
    LibraryServices libraryServices();
    void alertWhenIsNotExistWhereFolder();
    void continueOpenPlaylist();
    void clickAutoPlayMenu();
    bool isAutoPlayMenuOn() const;
    // Mode 1 in the model, then the window shows the file list.
    void showFileListMode();
    void makePListWithFilesFromAllowedSandbox();
    void makePListWithFilesFromNotallowedSandbox();
    void makePListWithFolderFromAlwaysallowedSandbox();
    void makePListWithFileWhenReOpen(const std::optional<QUrl>& wanted);
    bool makePListWithFolderWhenReOpen(const std::optional<QUrl>& folderOrFile);
    void checkWhereFolderExistsAfterLaunch();
    void showRememberedDurations();

    MyCAOpenGLLayer& engine_;
    NamedMutex& continueOpenMutex_;
    Needs needs_;
    std::shared_ptr<PlaylistModel> plist;
    std::shared_ptr<WhereFolder> where;
    std::shared_ptr<PlaybackRecords> records;
    std::shared_ptr<DurationCache> durations;
    std::shared_ptr<SingleInstance> singleInstance;
    QList<QUrl> desktopDragFileURLs;  // file-manager requests being batched
    int countDesktopDragFile = 0;
};
