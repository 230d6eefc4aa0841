/*
 * Turns the opened folders, caption files and videos of the model into nested maps for the store,
 * and reads them back. Each kind gets an inner map from path to access entry plus an ordered URL
 * list, built by innerDictionary with an entry maker for folders or for files. Saving goes through
 * newRecentFdFlsDic, which unpacks the old record, rebuilds the parts its flag names and packs all
 * four values again. No state is kept; the old record is passed along so that bookmarks already
 * made can be reused.
 */
#include "playlist/recent_records.h"

#include "platform/bookmark.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"

#include <QFileInfo>

namespace k = record_keys;

namespace {

QVariantMap accessEntry(bool writable, bool folder, const QUrl& url, const QByteArray& bookmark) {
    QVariantMap entry;
    entry.insert(k::writable, writable);
    entry.insert(k::folder, folder);
    entry.insert(k::absolute, url.adjusted(QUrl::NormalizePathSegments));
    entry.insert(k::bookmark, bookmark);
    return entry;
}

// A stored entry is reused as it is, so a bookmark is made only for a folder without one. None,
// when no bookmark can be made, tells innerDictionary to leave the folder out.
std::optional<QVariantMap> folderEntry(const QVariantMap& old, const QUrl& url) {
    const QVariant stored = old.value(url.path());
    if (stored.typeId() == QMetaType::QVariantMap) return stored.toMap();
    const QByteArray bookmark = bookmarkDataFromURL(url);
    if (bookmark.isEmpty()) return std::nullopt;
    return accessEntry(true, true, url, bookmark);
}

// Only an entry stored as writable is reused; a read-only one is judged again, since the file may
// have become writable. A read-only file is still listed, with an empty bookmark, while a writable
// file whose bookmark fails is left out.
std::optional<QVariantMap> fileEntry(const QVariantMap& old, const QUrl& url) {
    const QVariant stored = old.value(url.path());
    if (stored.typeId() == QMetaType::QVariantMap && recordBool(stored.toMap().value(k::writable), false)) return stored.toMap();
    if (!QFileInfo(url.path()).isWritable()) return accessEntry(false, false, url, QByteArray());
    const QByteArray bookmark = bookmarkDataFromURL(url);
    if (bookmark.isEmpty()) return std::nullopt;
    return accessEntry(true, false, url, bookmark);
}

using EntryMaker = std::optional<QVariantMap> (*)(const QVariantMap&, const QUrl&);

// Old entries that source no longer names are not carried over. The map sorts its keys, so the
// opening order survives only in the URL list, which holds just the URLs that got an entry.
std::optional<QVariantMap> innerDictionary(const std::optional<QVariantMap>& old, const QList<QUrl>& source,
                                        EntryMaker makeEntry) {
    if (source.isEmpty()) return std::nullopt;
    const QVariantMap oldEntries = old.value_or(QVariantMap());
    QVariantMap result;
    QList<QUrl> listed;
    for (const QUrl& url : source) {
        const std::optional<QVariantMap> entry = makeEntry(oldEntries, url);
        if (!entry) continue;
        result.insert(url.path(), *entry);
        listed.append(url);
    }
    result.insert(k::lurls, urlArray(listed));
    return result;
}

std::optional<QVariantMap> innerAt(const std::optional<QVariantMap>& recent, const QString& key) {
    if (!recent) return std::nullopt;
    return optionalMapAt(*recent, key);
}

bool names(RecentSaveFlag flag, RecentSaveFlag part) { return flag == RecentSaveFlag::All || flag == part; }

}  // namespace

std::optional<QVariantMap> newDicFromRcFolderDic(const std::optional<QVariantMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedFolderURLs, folderEntry);
}

std::optional<QVariantMap> newDicFromRcSubtitleDic(const std::optional<QVariantMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedSubtitleFileURLs, fileEntry);
}

std::optional<QVariantMap> newDicFromRcVideoDic(const std::optional<QVariantMap>& old, const GroupList& groups) {
    return innerDictionary(old, groups.openedVideoFileURLs, fileEntry);
}

std::optional<QVariantMap> getSavedRecentFolderDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent) {
    return innerAt(recent, k::rcfolder);
}

std::optional<QVariantMap> getSavedRecentSubtitleDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent) {
    return innerAt(recent, k::rcsubtitle);
}

std::optional<QVariantMap> getSavedRecentVideoDicFromRecentFdFlsDic(const std::optional<QVariantMap>& recent) {
    return innerAt(recent, k::rcvideo);
}

qint32 getSavedRecentPList0IndexFromRecentFdFlsDic(const std::optional<QVariantMap>& recent) {
    if (!recent) return 0;
    return static_cast<qint32>(recordInteger(recent->value(k::rcplist0idx), 0));
}

// The old parts are read first because the old inner maps feed the rebuilding. With Video, for
// example, the videos are rebuilt while folders, captions and index pass through. A named part
// whose group is empty comes back as none and is stored as an empty map, which clears what was
// there.
QVariantMap newRecentFdFlsDic(const std::optional<QVariantMap>& old, RecentSaveFlag flag, const GroupList& groups) {
    std::optional<QVariantMap> folders = getSavedRecentFolderDicFromRecentFdFlsDic(old);
    std::optional<QVariantMap> subtitles = getSavedRecentSubtitleDicFromRecentFdFlsDic(old);
    std::optional<QVariantMap> videos = getSavedRecentVideoDicFromRecentFdFlsDic(old);
    qint32 index = getSavedRecentPList0IndexFromRecentFdFlsDic(old);
    if (names(flag, RecentSaveFlag::Folder)) folders = newDicFromRcFolderDic(folders, groups);
    if (names(flag, RecentSaveFlag::Subtitle)) subtitles = newDicFromRcSubtitleDic(subtitles, groups);
    if (names(flag, RecentSaveFlag::Video)) videos = newDicFromRcVideoDic(videos, groups);
    if (names(flag, RecentSaveFlag::Index)) index = groups.indexList;
    QVariantMap recent;
    recent.insert(k::rcfolder, folders.value_or(QVariantMap()));
    recent.insert(k::rcsubtitle, subtitles.value_or(QVariantMap()));
    recent.insert(k::rcvideo, videos.value_or(QVariantMap()));
    recent.insert(k::rcplist0idx, index);
    return recent;
}

// Only a value that is not a map gives none; a missing field falls back by itself, so an entry
// without a bookmark still decodes.
std::optional<AccessEntry> accessEntryFromValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    AccessEntry entry;
    entry.writable = recordBool(map.value(k::writable), false);
    entry.folder = recordBool(map.value(k::folder), false);
    entry.absolute = urlFromValue(map.value(k::absolute));
    entry.bookmark = map.value(k::bookmark).toByteArray();
    return entry;
}
