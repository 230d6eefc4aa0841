#include "playlist/recent_records.h"

#include "platform/bookmark.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"

#include <QFileInfo>

namespace k = record_keys;

namespace {

QCborMap accessEntry(bool writable, bool folder, const QUrl& url, const QByteArray& bookmark) {
    QCborMap entry;
    entry.insert(k::writable, writable);
    entry.insert(k::folder, folder);
    entry.insert(k::absolute, urlValue(url.adjusted(QUrl::NormalizePathSegments)));
    entry.insert(k::bookmark, bookmark);
    return entry;
}

std::optional<QCborMap> folderEntry(const QCborMap& old, const QUrl& url) {
    const QCborValue stored = old.value(url.path());
    if (stored.isMap()) return stored.toMap();
    const QByteArray bookmark = bookmarkDataFromURL(url);
    if (bookmark.isEmpty()) return std::nullopt;
    return accessEntry(true, true, url, bookmark);
}

std::optional<QCborMap> fileEntry(const QCborMap& old, const QUrl& url) {
    const QCborValue stored = old.value(url.path());
    if (stored.isMap() && boolFromValue(stored.toMap().value(k::writable), false)) return stored.toMap();
    if (!QFileInfo(url.path()).isWritable()) return accessEntry(false, false, url, QByteArray());
    const QByteArray bookmark = bookmarkDataFromURL(url);
    if (bookmark.isEmpty()) return std::nullopt;
    return accessEntry(true, false, url, bookmark);
}

using EntryMaker = std::optional<QCborMap> (*)(const QCborMap&, const QUrl&);

std::optional<QCborMap> innerDictionary(const std::optional<QCborMap>& old, const QList<QUrl>& source,
                                        EntryMaker makeEntry) {
    if (source.isEmpty()) return std::nullopt;
    const QCborMap oldEntries = old.value_or(QCborMap());
    QCborMap result;
    QList<QUrl> listed;
    for (const QUrl& url : source) {
        const std::optional<QCborMap> entry = makeEntry(oldEntries, url);
        if (!entry) continue;
        result.insert(url.path(), *entry);
        listed.append(url);
    }
    result.insert(k::lurls, urlArray(listed));
    return result;
}

std::optional<QCborMap> innerAt(const std::optional<QCborMap>& recent, const QString& key) {
    if (!recent) return std::nullopt;
    return optionalMapAt(*recent, key);
}

bool names(RecentSaveFlag flag, RecentSaveFlag part) { return flag == RecentSaveFlag::All || flag == part; }

}  // namespace

std::optional<QCborMap> newDicFromRcFolderDic(const std::optional<QCborMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedFolderURLs, folderEntry);
}

std::optional<QCborMap> newDicFromRcSubtitleDic(const std::optional<QCborMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedSubtitleFileURLs, fileEntry);
}

std::optional<QCborMap> newDicFromRcVideoDic(const std::optional<QCborMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedVideoFileURLs, fileEntry);
}

std::optional<QCborMap> getSavedRecentFolderDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent) {
    return innerAt(recent, k::rcfolder);
}

std::optional<QCborMap> getSavedRecentSubtitleDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent) {
    return innerAt(recent, k::rcsubtitle);
}

std::optional<QCborMap> getSavedRecentVideoDicFromRecentFdFlsDic(const std::optional<QCborMap>& recent) {
    return innerAt(recent, k::rcvideo);
}

qint32 getSavedRecentPList0IndexFromRecentFdFlsDic(const std::optional<QCborMap>& recent) {
    if (!recent) return 0;
    return static_cast<qint32>(recent->value(k::rcplist0idx).toInteger(0));
}

QCborMap newRecentFdFlsDic(const std::optional<QCborMap>& old, RecentSaveFlag flag, const GroupList& groups) {
    std::optional<QCborMap> folders = getSavedRecentFolderDicFromRecentFdFlsDic(old);
    std::optional<QCborMap> subtitles = getSavedRecentSubtitleDicFromRecentFdFlsDic(old);
    std::optional<QCborMap> videos = getSavedRecentVideoDicFromRecentFdFlsDic(old);
    qint32 index = getSavedRecentPList0IndexFromRecentFdFlsDic(old);
    if (names(flag, RecentSaveFlag::Folder)) folders = newDicFromRcFolderDic(folders, groups);
    if (names(flag, RecentSaveFlag::Subtitle)) subtitles = newDicFromRcSubtitleDic(subtitles, groups);
    if (names(flag, RecentSaveFlag::Video)) videos = newDicFromRcVideoDic(videos, groups);
    if (names(flag, RecentSaveFlag::Index)) index = groups.indexList;
    QCborMap recent;
    recent.insert(k::rcfolder, folders.value_or(QCborMap()));
    recent.insert(k::rcsubtitle, subtitles.value_or(QCborMap()));
    recent.insert(k::rcvideo, videos.value_or(QCborMap()));
    recent.insert(k::rcplist0idx, index);
    return recent;
}

std::optional<AccessEntry> accessEntryFromValue(const QCborValue& value) {
    if (!value.isMap()) return std::nullopt;
    const QCborMap map = value.toMap();
    AccessEntry entry;
    entry.writable = boolFromValue(map.value(k::writable), false);
    entry.folder = boolFromValue(map.value(k::folder), false);
    entry.absolute = urlFromValue(map.value(k::absolute));
    entry.bookmark = map.value(k::bookmark).toByteArray();
    return entry;
}
