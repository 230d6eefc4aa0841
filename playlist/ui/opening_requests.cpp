// The four ways of asking the player to open something — the open panel, a
// drop on the main window, the file manager (batched over half a second) and
// caption files dropped while a movie plays — and the one routine they end in.
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/library_services.h"
#include "playlist/media_extensions.h"
#include "playlist/opening_request.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "window/ui/my_view.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace {

// How long the file manager's requests wait for more to join them.
constexpr int kDesktopRequestBatchMs = 500;

QString openPanelFilter() {
    QStringList patterns;
    for (const QString& extension : videoExtensions() + captionExtensions()) patterns.append(QStringLiteral("*.") + extension);
    return QObject::tr("Videos and captions (%1)").arg(patterns.join(u' '));
}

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

void AppController::openFile() {
    QAction* forward = menuAction(QStringLiteral("forwardMenuItem"));
    QAction* backward = menuAction(QStringLiteral("backwardMenuItem"));
    const bool forwardWasEnabled = forward && forward->isEnabled();
    for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem", "forwardMenuItem", "backwardMenuItem"})
        if (QAction* item = menuAction(QString::fromLatin1(name))) item->setEnabled(false);

    const Defaults& store = Defaults::standard();
    const HiddenWindows hidden{store.boolForKey(QStringLiteral("IsShowInspector")) && iWindow,
                               store.boolForKey(QStringLiteral("IsShowPlaylist")) && listWindow,
                               isPreferencesOpened && pWindow};
    if (hidden.inspector) iWindow->hide();
    if (hidden.playlist) listWindow->hide();
    if (hidden.preferences) pWindow->hide();

    auto* panel = new QFileDialog(showWindow, QObject::tr("Open"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilter(openPanelFilter());
    panel->setWindowModality(Qt::WindowModal);  // a sheet over the main window
    connect(panel, &QFileDialog::finished, this, [=, this](int result) {
        for (const char* name : {"volumeUpMenuItem", "volumeDownMenuItem"})
            if (QAction* item = menuAction(QString::fromLatin1(name))) item->setEnabled(true);
        if (forward) forward->setEnabled(forwardWasEnabled);
        if (backward) backward->setEnabled(forwardWasEnabled);
        if (result == QDialog::Accepted) {
            const QList<QUrl> urls = panel->selectedUrls();
            performOnNextTurn([this, urls] { openPanelOK(urls); });
        }
        if (hidden.inspector)
            showAgain(*this, iWindow, "showInspectorMenuItem", "HIDE_INSPECTOR", "IsShowInspector", isInspectorOpened);
        if (hidden.playlist)
            showAgain(*this, listWindow, "showPlaylistMenuItem", "HIDE_PLAYLIST", "IsShowPlaylist", isPlaylistOpened);
        if (hidden.preferences) {
            pWindow->show();
            isPreferencesOpened = true;
        }
        if (!showWindow->isFullScreen()) showWindow->raise();
    });
    panel->open();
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

void AppController::finallyOpenFilesFolders(const QList<QUrl>& urls) {
    beginPlaylistActivity();
    adoptCurrentEntry();
    const SortedOpeningRequest request = sortOpeningRequest(urls, *plist);
    if (!request.hasGroups()) {
        if (request.captionAddedToPlayingList) {
            saveRecentFdFlsData(QStringLiteral("all"));
            reloadCaptionsOfCurrentMovie();
            returnPlaylistToFileList();
            reloadPlaylistTable(true);
        }
        publishCurrentEntry();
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
    publishCurrentEntry();
    if (plist->plist1.isEmpty()) {
        showNothingPlayable();
        return;
    }
    saveRecentFdFlsData(QStringLiteral("all"));
    loadReOpenURL(isAutoPlayMenuOn());
}
