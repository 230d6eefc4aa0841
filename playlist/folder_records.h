// Stored playlists ("ttfolder" of the total record): the latest playlist of every
// folder, the latest playlist built from opened files, and which folder played last.
#pragma once

#include "playlist/playlist_model.h"

#include <QVariantMap>
#include <QDateTime>
#include <optional>

enum class TotalSaveFlag {
    Auto,    // where the current playlist came from decides
    File,    // store as the playlist of opened files
    Folder,  // store as the playlist of the current entry's folder
};

// {"cpath", "laccs", "lurls"}.
QVariantMap makePlaylistRecord(const QUrl& current, const QString& stamp, const QList<QUrl>& playList);

// newDicFromTtFolderDic:flag: — the old folder records, pruned, with the current
// playlist stored. recentIsFolder is the stored "QRWRecentIsFolder".
QVariantMap newDicFromTtFolderDic(const std::optional<QVariantMap>& old, TotalSaveFlag flag, bool recentIsFolder,
                               const PlaylistModel& model, const QDateTime& now);

std::optional<QVariantMap> getSavedRecentPList1DicFromTotalFdFlsDic(const std::optional<QVariantMap>& totalFdFlsDic);
std::optional<QString> getSavedRecentFolderPathFromTotalFdFlsDic(const std::optional<QVariantMap>& totalFdFlsDic);
std::optional<QVariantMap> getSavedEachFolderDicFromURL(const QUrl& folder, const std::optional<QVariantMap>& totalFdFlsDic);

// The folder a playlist record is stored under for an entry: its parent folder.
QString folderPathOfEntry(const QString& entryPath);
