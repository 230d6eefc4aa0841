// What the player may read, list or trash: any folder the user may list, the
// folders and files of the current opening request, the where folder.
//
// "Inside" compares whole path components after both paths were made absolute
// and clean: /Movies holds /Movies/Show/E01.mkv but not /MoviesOld/E01.mkv, and
// /Movies/../Other/E01.mkv is not inside /Movies. A plain string-prefix test
// would grant the neighbour folder and anything reached through "..".
#pragma once

#include "playlist/playlist_model.h"

#include <QUrl>
#include <optional>

// Absolute, clean form of a local path (no "." or ".." components, no trailing "/").
QString cleanAbsolutePath(const QString& path);

// YES when path lies inside folder or is the folder itself.
bool isPathInsideFolder(const QString& path, const QString& folder);

struct WhereFolder {
    // Resolved from its bookmark; while set, access to it is held.
    std::optional<QUrl> whereURL;
    // The stored absolute URL, kept when the bookmark no longer resolves.
    std::optional<QUrl> whereAbsoluteURL;
};

// isAllowedFolderURLInSandbox: — the folder of the URL (the URL itself when it
// names a folder) may be listed. No application sandbox stands between the
// player and the files here, so the answer is the file system's: the user may
// read and search that folder. The where folder keeps its other roles.
bool isAllowedFolderURLInSandbox(const WhereFolder& where, const std::optional<QUrl>& url);
// The URL lies inside the where folder.
bool isInsideWhereFolder(const WhereFolder& where, const std::optional<QUrl>& url);
// isCanGetAccessToSubtitleFileURL: — inside an opened folder, or opened itself.
bool isCanGetAccessToSubtitleFileURL(const GroupList& groups, const QUrl& url);
// isCanGetAccessToVideoFileURL: — inside an opened folder, or opened itself.
bool isCanGetAccessToVideoFileURL(const GroupList& groups, const QUrl& url);
