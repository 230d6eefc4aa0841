// The ways of asking the player to open something besides the open panel — a
// drop on the main window, the player's own command line, the file manager
// (batched over half a second) and caption files dropped while a movie plays —
// and the one routine they and the panel end in.
#include "playlist/ui/playlist_controller.h"

#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "playlist/opening_request.h"
#include "playlist/playlist_model.h"
#include "playlist/recent_opened.h"
#include "playlist/sandbox_access.h"

#include <QDir>
#include <QTimer>

namespace {

// How long the file manager's requests wait for more to join them.
constexpr int kDesktopRequestBatchMs = 500;

}  // namespace

void PlaylistController::openPanelOK(const QList<QUrl>& urls) {
    guardBody(QStringLiteral("openPanelOK"), [&] {
        QList<QUrl> files;
        for (const QUrl& url : urls) files.append(fileURLFromPath(url.toLocalFile()));
        finallyOpenFilesFolders(files);
    });
}

void PlaylistController::openPathsAtOnce(const QStringList& paths) {
    needs_.bringMainWindowForward();
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(fileURLFromPath(path));
    finallyOpenFilesFolders(urls);
}

void PlaylistController::openViewDragFile(const Notification& notification) {
    guardBody(QStringLiteral("openViewDragFile"), [&] {
        QStringList paths = notification.userInfo.value(QStringLiteral("filePaths")).toStringList();
        if (paths.isEmpty()) paths = needs_.pathsOfDrop(notification);
        openPathsAtOnce(paths);
    });
}

// The command line's paths were made absolute by the launch; anything else is
// not a path this process was given, and is left out.
void PlaylistController::openLaunchFiles(const Notification& notification) {
    guardBody(QStringLiteral("openLaunchFiles"), [&] {
        QStringList paths;
        for (const QString& path : notification.userInfo.value(QStringLiteral("filePaths")).toStringList())
            if (QDir::isAbsolutePath(path)) paths.append(path);
        if (!paths.isEmpty()) openPathsAtOnce(paths);
    });
}

void PlaylistController::openDesktopDragFile(const Notification& notification) {
    needs_.bringMainWindowForward();
    const QUrl url = notification.userInfo.value(QStringLiteral("fileURL")).toUrl();
    if (url.isLocalFile()) desktopDragFileURLs.append(url);
    ++countDesktopDragFile;
    QTimer::singleShot(kDesktopRequestBatchMs, this, [this] { closeDocs(); });
}

void PlaylistController::closeDocs() {
    guardBody(QStringLiteral("closeDocs"), [&] {
        --countDesktopDragFile;
        if (countDesktopDragFile > 0 || desktopDragFileURLs.isEmpty()) return;
        QList<QUrl> batch;
        for (const QUrl& url : std::as_const(desktopDragFileURLs)) batch.append(fileURLFromPath(url.toLocalFile()));
        desktopDragFileURLs.clear();
        finallyOpenFilesFolders(batch);
    });
}

// Videos and folders join the Open Recent list; caption files do not.
static void rememberInOpenRecent(const SortedOpeningRequest& request) {
    if (!request.hasGroups()) return;
    Defaults& store = Defaults::standard();
    QStringList recent = recentOpenedFromStore(store.objectForKey(kRecentOpenedKey));
    for (const QUrl& url : request.files + request.folders) recent = recentOpenedWith(recent, url.toLocalFile());
    store.setObject(recent, kRecentOpenedKey);
}

// Opened folders without a video say so, naming the folder.
static void alertEmptyFolders(const SortedOpeningRequest& request) {
    if (!request.files.isEmpty() || request.folders.isEmpty()) return;
    QStringList paths;
    for (const QUrl& folder : request.folders) paths.append(folder.toLocalFile());
    Alerts::show({localized(QStringLiteral("EMPTYFOLDER")),
                  localized(QStringLiteral("EMPTYFOLDERCONT")).arg(paths.join(QStringLiteral("”, “"))), {}});
}

void PlaylistController::finallyOpenFilesFolders(const QList<QUrl>& urls) {
    needs_.beginActivity();
    const SortedOpeningRequest request = sortOpeningRequest(urls, *plist);
    rememberInOpenRecent(request);
    if (!request.hasGroups()) {
        if (request.captionAddedToPlayingList) {
            saveRecentFdFlsData(QStringLiteral("all"));
            needs_.reloadCaptionsOfCurrentMovie();
            needs_.returnPlaylistToFileList();
            needs_.reloadPlaylistTable(true);
        }
        needs_.stopLoadingIndicator();
        return;
    }
    needs_.returnPlaylistToFileList();
    const bool hadPlaylist = !plist->plist1.isEmpty();
    replaceGroups(*plist, request);
    showFileListMode();
    if (hadPlaylist) {
        keepPositionOfLoadedMovie();
        saveTotalFdFlsData(QStringLiteral("auto"));
    }
    if (!plist->groups.openedVideoFileURLs.isEmpty()) {
        if (isAllowedFolderURLInSandbox(plist->groups.openedVideoFileURLs.first())) makePListWithFilesFromAllowedSandbox();
        else makePListWithFilesFromNotallowedSandbox();
        refreshFirstTitleInCurrentPList0UsingPList1();
        saveTotalFdFlsData(QStringLiteral("auto"));
    } else {
        makePListWithFolderFromAlwaysallowedSandbox();
    }
    if (plist->plist1.isEmpty()) {
        needs_.showNothingPlayable();
        alertEmptyFolders(request);
        return;
    }
    saveRecentFdFlsData(QStringLiteral("all"));
    loadReOpenURL(isAutoPlayMenuOn());
}
