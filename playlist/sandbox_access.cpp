/*
 * Answers access questions from paths, the opened groups and file system permissions, without
 * changing anything. The where folder and the opened folders are checked with isPathInsideFolder,
 * which compares cleaned paths; a file opened by itself is matched through thisURLsHaveURL.
 */
#include "playlist/sandbox_access.h"

#include <QDir>
#include <QFileInfo>

// A relative path is taken from the process's current directory, so the result can change when
// that does.
QString cleanAbsolutePath(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

bool isPathInsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString cleanPath = cleanAbsolutePath(path);
    const QString cleanFolder = cleanAbsolutePath(folder);
    if (cleanPath == cleanFolder) return true;
    // The root already ends in a slash; a second one would give "//", and paths below the root
    // would no longer match.
    const QString folderWithSlash = cleanFolder.endsWith(u'/') ? cleanFolder : cleanFolder + u'/';
    return cleanPath.startsWith(folderWithSlash);
}

bool isAllowedFolderURLInSandbox(const WhereFolder&, const std::optional<QUrl>& url) {
    if (!url || url->isEmpty() || !url->isLocalFile()) return false;
    const QFileInfo item(url->toLocalFile());
    // A path that is no existing folder is judged by its parent, so a deleted file in a readable
    // folder still passes.
    const QFileInfo folder(item.isDir() ? item.absoluteFilePath() : item.absolutePath());
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

bool isInsideWhereFolder(const WhereFolder& where, const std::optional<QUrl>& url) {
    if (!where.whereURL || !url || url->isEmpty()) return false;
    return isPathInsideFolder(url->path(), where.whereURL->path());
}

static bool isInsideOpenedFolder(const GroupList& groups, const QUrl& url) {
    for (const QUrl& folder : groups.openedFolderURLs)
        if (isPathInsideFolder(url.path(), folder.path())) return true;
    return false;
}

bool isCanGetAccessToSubtitleFileURL(const GroupList& groups, const QUrl& url) {
    return isInsideOpenedFolder(groups, url) || thisURLsHaveURL(groups.openedSubtitleFileURLs, url);
}

bool isCanGetAccessToVideoFileURL(const GroupList& groups, const QUrl& url) {
    return isInsideOpenedFolder(groups, url) || thisURLsHaveURL(groups.openedVideoFileURLs, url);
}
