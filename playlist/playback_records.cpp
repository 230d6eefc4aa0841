/*
 * Reads and writes three values of a settings store and hands the archived ones out as variant
 * maps. A save decodes the old archive, lets a builder merge in the groups or the model, and
 * writes the result back whole. The total record also passes through a one-entry cache, which
 * totalFdFlsDic fills on a read and writeTotalFdFlsDic on a write.
 */
#include "playlist/playback_records.h"

#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "playlist/file_records.h"
#include "playlist/record_keys.h"
#include "playlist/record_values.h"

namespace k = record_keys;

PlaybackRecords::PlaybackRecords(Defaults& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

void PlaybackRecords::saveRecentIsFolder(bool isFolder) { store_.setObject(isFolder, k::recentIsFolder); }

bool PlaybackRecords::getSavedRecentIsFolder() const { return store_.boolForKey(k::recentIsFolder); }

std::optional<QVariantMap> PlaybackRecords::archiveAt(const QString& key) const {
    return unarchivedMap(store_.dataForKey(key));
}

std::optional<QVariantMap> PlaybackRecords::recentFdFlsDic() const { return archiveAt(k::recentFdFlsData); }

std::optional<QVariantMap> PlaybackRecords::totalFdFlsDic() const {
    const QByteArray bytes = store_.dataForKey(k::totalFdFlsData);
    // Empty bytes skip the cache test, because a fresh cache holds empty bytes too and would
    // otherwise pass for a decoded record. A failed decode is cached as none and not tried again
    // until the bytes change.
    if (bytes.isEmpty() || bytes != total_.bytes) total_ = DecodedArchive{bytes, unarchivedMap(bytes)};
    return total_.tree;
}

void PlaybackRecords::saveRecentFdFlsData(RecentSaveFlag flag, const GroupList& groups) {
    guardBody(QStringLiteral("saveRecentFdFlsData"), [&] {
        const QVariantMap recent = newRecentFdFlsDic(recentFdFlsDic(), flag, groups);
        store_.setObject(archivedData(recent), k::recentFdFlsData);
    });
}

void PlaybackRecords::saveTotalFdFlsData(TotalSaveFlag flag, const PlaylistModel& model) {
    guardBody(QStringLiteral("saveTotalFdFlsData"), [&] {
        const std::optional<QVariantMap> old = totalFdFlsDic();
        const QDateTime stamp = now();
        // The new map starts empty, so just the two keys inserted below survive a save.
        QVariantMap total;
        total.insert(k::ttfolder, newDicFromTtFolderDic(old ? optionalMapAt(*old, k::ttfolder) : std::nullopt,
                                                        flag, getSavedRecentIsFolder(), model, stamp));
        total.insert(k::ttfile, newDicFromTtFileDic(old ? optionalMapAt(*old, k::ttfile) : std::nullopt, model, stamp));
        writeTotalFdFlsDic(total);
    });
}

void PlaybackRecords::writeTotalFdFlsDic(const QVariantMap& total) {
    const QByteArray bytes = archivedData(total);
    store_.setObject(bytes, k::totalFdFlsData);
    // The next read finds equal bytes and returns this map without decoding.
    total_ = DecodedArchive{bytes, total};
}
