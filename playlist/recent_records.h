// The recent record: what the user opened last (folders, caption files, video
// files, each with an access entry holding its bookmark) and the current group,
// so that Play after a restart can reopen it.
#pragma once

#include "playlist/playlist_model.h"

#include <QCborMap>
#include <optional>

enum class RecentSaveFlag { Folder, Subtitle, Video, Index, All };

// newDicFromRcFolderDic: and its two file variants. None when the source array
// of groups is empty.
std::optional<QCborMap> newDicFromRcFolderDic(const std::optional<QCborMap>& old, const GroupList& groups);
std::optional<QCborMap> newDicFromRcSubtitleDic(const std::optional<QCborMap>& old, const GroupList& groups);
std::optional<QCborMap> newDicFromRcVideoDic(const std::optional<QCborMap>& old, const GroupList& groups);

std::optional<QCborMap> getSavedRecentFolderDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent);
std::optional<QCborMap> getSavedRecentSubtitleDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent);
std::optional<QCborMap> getSavedRecentVideoDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent);
qint32 getSavedRecentPList0IndexFromRecentFdFlsDic(const std::optional<QCborMap>& recent);

// The new recent record for flag f: values f names are rebuilt from groups,
// the others kept as stored; absent values become empty maps.
QCborMap newRecentFdFlsDic(const std::optional<QCborMap>& old, RecentSaveFlag flag, const GroupList& groups);

// One access entry of an inner dictionary, decoded.
struct AccessEntry {
    bool writable = false;
    bool folder = false;
    std::optional<QUrl> absolute;
    QByteArray bookmark;
};
std::optional<AccessEntry> accessEntryFromValue(const QCborValue& value);
