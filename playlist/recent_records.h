// The recent record: what the user opened last (folders, caption files, video
// files, each with an access entry holding its bookmark) and the current group,
// so that Play after a restart can reopen it.
#pragma once

#include "playlist/playlist_model.h"

#include <QVariantMap>
#include <optional>

enum class RecentSaveFlag { Folder, Subtitle, Video, Index, All };

// newDicFromRcFolderDic: and its two file variants. None when the source array
// of groups is empty.
std::optional<QVariantMap> newDicFromRcFolderDic(const std::optional<QVariantMap>& old, const GroupList& groups);
std::optional<QVariantMap> newDicFromRcSubtitleDic(const std::optional<QVariantMap>& old, const GroupList& groups);
std::optional<QVariantMap> newDicFromRcVideoDic(const std::optional<QVariantMap>& old, const GroupList& groups);

std::optional<QVariantMap> getSavedRecentFolderDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent);
std::optional<QVariantMap> getSavedRecentSubtitleDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent);
std::optional<QVariantMap> getSavedRecentVideoDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent);
qint32 getSavedRecentPList0IndexFromRecentFdFlsDic(const std::optional<QVariantMap>& recent);

// The new recent record for flag f: values f names are rebuilt from groups,
// the others kept as stored; absent values become empty maps.
QVariantMap newRecentFdFlsDic(const std::optional<QVariantMap>& old, RecentSaveFlag flag, const GroupList& groups);

// One access entry of an inner dictionary, decoded.
struct AccessEntry {
    bool writable = false;
    bool folder = false;
    std::optional<QUrl> absolute;
    QByteArray bookmark;
};
std::optional<AccessEntry> accessEntryFromValue(const QVariant& value);
