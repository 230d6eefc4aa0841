// The four ways of asking the player to open something — the open panel, a
// drop on the main window, the file manager (batched over half a second) and
// caption files dropped while a movie plays — and the one routine they end in.
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/library_services.h"
#include "playlist/media_extensions.h"
#include "playlist/opening_request.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/recent_opened.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/open_commands.h"
#include "window/ui/my_view.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace {

// How long the file manager's requests wait for more to join them.
constexpr int kDesktopRequestBatchMs = 500;

QString openPanelFilter() {
    QStringList patterns;
    for (const QString& extension : videoExtensions() + captionExtensions()) patterns.append(QStringLiteral("*.") + extension);
    return QObject::tr("Videos and captions (%1)").arg(patterns.join(u' '));
}

// The file panel takes a chosen folder as the choice instead of stepping into
// it, so that Open… opens folders as well as files; double-clicking a folder
// still steps into it.
class OpenPanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool onlyFolders = !chosen.isEmpty() && std::all_of(chosen.cbegin(), chosen.cend(), [](const QString& path) {
            return QFileInfo(path).isDir();
        });
        if (fileMode() == QFileDialog::ExistingFiles && onlyFolders && !isCurrentFolder(chosen)) {
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }

private:
    // Open with nothing chosen names the folder shown; that one is not a choice.
    bool isCurrentFolder(const QStringList& chosen) const {
        return chosen.size() == 1 && QFileInfo(chosen.first()) == QFileInfo(directory().absolutePath());
    }
};

struct HiddenWindows {
    bool inspector = false;
    bool playlist = false;
    bool preferences = false;
};

}  // namespace

// The auxiliary windows come back as they were, with their menu titles and
// stored open state.
static void showAgain(AppController& c, QWidget* window, const char* menuItem, const char* title,
                      const char* settingKey, bool& openFlag) {
    window->show();
    if (QAction* item = c.menuAction(QString::fromLatin1(menuItem))) item->setText(localized(QString::fromLatin1(title)));
    openFlag = true;
    Defaults::standard().setObject(true, QString::fromLatin1(settingKey));
}

// The open panel as a sheet over the main window: the auxiliary windows step
// aside and the keys that would move the movie rest until it closes. A folder
// panel chooses one folder; the file panel any number of videos and captions.
// Both start in the where folder when one is chosen; the file panel also takes
// folders.
static void runOpenPanel(AppController& c, QFileDialog::FileMode mode, const QString& title) {
    QAction* forward = c.menuAction(QStringLiteral("forwardMenuItem"));
    QAction* backward = c.menuAction(QStringLiteral("backwardMenuItem"));
    const bool forwardWasEnabled = forward && forward->isEnabled();
    for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem", "forwardMenuItem", "backwardMenuItem"})
        if (QAction* item = c.menuAction(QString::fromLatin1(name))) item->setEnabled(false);

    const Defaults& store = Defaults::standard();
    const HiddenWindows hidden{store.boolForKey(QStringLiteral("IsShowInspector")) && c.iWindow,
                               store.boolForKey(QStringLiteral("IsShowPlaylist")) && c.listWindow,
                               c.isPreferencesOpened && c.pWindow};
    if (hidden.inspector) c.iWindow->hide();
    if (hidden.playlist) c.listWindow->hide();
    if (hidden.preferences) c.pWindow->hide();

    auto* panel = new OpenPanel(c.showWindow, title);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(mode);
    if (mode == QFileDialog::Directory) panel->setOption(QFileDialog::ShowDirsOnly);
    else panel->setNameFilter(openPanelFilter());
    if (c.where && c.where->whereURL) panel->setDirectory(c.where->whereURL->toLocalFile());
    panel->setWindowModality(Qt::WindowModal);  // a sheet over the main window
    QObject::connect(panel, &QFileDialog::finished, &c, [=, &c](int result) {
        for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem"})
            if (QAction* item = c.menuAction(QString::fromLatin1(name))) item->setEnabled(true);
        if (forward) forward->setEnabled(forwardWasEnabled);
        if (backward) backward->setEnabled(forwardWasEnabled);
        if (result == QDialog::Accepted) {
            const QList<QUrl> urls = panel->selectedUrls();
            performOnNextTurn([&c, urls] { c.openPanelOK(urls); });
        }
        if (hidden.inspector)
            showAgain(c, c.iWindow, "showInspectorMenuItem", "HIDE_INSPECTOR", "IsShowInspector", c.isInspectorOpened);
        if (hidden.playlist)
            showAgain(c, c.listWindow, "showPlaylistMenuItem", "HIDE_PLAYLIST", "IsShowPlaylist", c.isPlaylistOpened);
        if (hidden.preferences) {
            c.pWindow->show();
            c.isPreferencesOpened = true;
        }
        if (!c.showWindow->isFullScreen()) c.showWindow->raise();
    });
    panel->open();
}

void AppController::openFile() { runOpenPanel(*this, QFileDialog::ExistingFiles, QObject::tr("Open")); }

void openFolderPanel(AppController& c) {
    runOpenPanel(c, QFileDialog::Directory, localized(QStringLiteral("OPENFOLDER")));
}

void AppController::openPanelOK(const QList<QUrl>& urls) {
    guardBody(QStringLiteral("openPanelOK"), [&] {
        QList<QUrl> files;
        for (const QUrl& url : urls) files.append(fileURLFromPath(url.toLocalFile()));
        finallyOpenFilesFolders(files);
    });
}

void AppController::openViewDragFile(const Notification& notification) {
    guardBody(QStringLiteral("openViewDragFile"), [&] {
        showWindow->activateWindow();
        if (!showWindow->isFullScreen()) showWindow->raise();
        QStringList paths = notification.userInfo.value(QStringLiteral("filePaths")).toStringList();
        const auto* view = qobject_cast<const MyView*>(dragView);
        if (paths.isEmpty() && view && notification.sender == view) paths = view->filePaths();
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(fileURLFromPath(path));
        finallyOpenFilesFolders(urls);
    });
}

void AppController::openDesktopDragFile(const Notification& notification) {
    showWindow->activateWindow();
    if (!showWindow->isFullScreen()) showWindow->raise();
    const QUrl url = notification.userInfo.value(QStringLiteral("fileURL")).toUrl();
    if (url.isLocalFile()) desktopDragFileURLs.append(url);
    ++countDesktopDragFile;
    QTimer::singleShot(kDesktopRequestBatchMs, this, [this] { closeDocs(); });
}

void AppController::closeDocs() {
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

void AppController::finallyOpenFilesFolders(const QList<QUrl>& urls) {
    beginPlaylistActivity();
    const SortedOpeningRequest request = sortOpeningRequest(urls, *plist);
    rememberInOpenRecent(request);
    if (!request.hasGroups()) {
        if (request.captionAddedToPlayingList) {
            saveRecentFdFlsData(QStringLiteral("all"));
            reloadCaptionsOfCurrentMovie();
            returnPlaylistToFileList();
            reloadPlaylistTable(true);
        }
        stopLoadingIndicator();
        return;
    }
    returnPlaylistToFileList();
    const bool hadPlaylist = !plist->plist1.isEmpty();
    replaceGroups(*plist, request);
    showFileListMode();
    if (hadPlaylist) {
        if (const std::optional<double> position = loadedMoviePosition()) plist->current.reOpenCTimeSec = *position;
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
        showNothingPlayable();
        alertEmptyFolders(request);
        return;
    }
    saveRecentFdFlsData(QStringLiteral("all"));
    loadReOpenURL(isAutoPlayMenuOn());
}
