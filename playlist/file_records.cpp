/*
 * Converts between the model's EntryRecord and the string-keyed maps that hold playback state
 * under a file's path. Saving goes from the current entry through makeFileRecord into a pruned
 * copy of the old map; loading compares the stored byte count with the file on disk before the map
 * is decoded. The functions keep no state: callers pass in the old map and the time, and store
 * what comes back.
 */
#include "playlist/file_records.h"

#include "playlist/record_keys.h"
#include "playlist/record_pruning.h"
#include "playlist/record_values.h"

#include <QFileInfo>

namespace k = record_keys;

quint64 fileSizeAtPath(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? static_cast<quint64>(info.size()) : 0;
}

QVariantMap makeFileRecord(quint64 fileSize, const QString& stamp, const EntryRecord& record) {
    QVariantMap map;
    map.insert(k::fsize, static_cast<qint64>(fileSize));
    map.insert(k::laccs, stamp);
    map.insert(k::ctime, record.time);
    map.insert(k::caudio, record.audio);
    map.insert(k::csubtitleidxs, captionChoiceValue(record.subtitle));
    map.insert(k::cdelaydic, captionDelaysValue(record.delay));
    map.insert(k::cdone, record.done);
    return map;
}

EntryRecord entryRecordFromFileRecord(const QVariantMap& fileRecord) {
    const EntryRecord defaults;
    EntryRecord record;
    record.time = recordDouble(fileRecord.value(k::ctime), defaults.time);
    record.audio = static_cast<qint32>(recordInteger(fileRecord.value(k::caudio), defaults.audio));
    record.subtitle = captionChoiceFromValue(fileRecord.value(k::csubtitleidxs));
    record.delay = captionDelaysFromValue(fileRecord.value(k::cdelaydic));
    record.done = recordBool(fileRecord.value(k::cdone), defaults.done);
    return record;
}

std::optional<QVariantMap> getSavedEachFileDicFromURL(const QUrl& url, const std::optional<QVariantMap>& totalFdFlsDic) {
    if (!totalFdFlsDic) return std::nullopt;
    const std::optional<QVariantMap> record = optionalMapAt(mapAt(*totalFdFlsDic, k::ttfile), url.path());
    if (!record) return std::nullopt;
    const QVariant storedSize = record->value(k::fsize);
    // The type is tested first because toULongLong gives 0 for a value it cannot convert, and 0 is
    // also what fileSizeAtPath returns for a missing file; the two would then match.
    if (!isRecordInteger(storedSize)) return std::nullopt;
    if (storedSize.toULongLong() != fileSizeAtPath(url.path())) return std::nullopt;
    return record;
}

EntryRecord storedOrDefaultRecord(const QUrl& url, const std::optional<QVariantMap>& totalFdFlsDic) {
    const std::optional<QVariantMap> record = getSavedEachFileDicFromURL(url, totalFdFlsDic);
    return record ? entryRecordFromFileRecord(*record) : EntryRecord{};
}

QVariantMap newDicFromTtFileDic(const std::optional<QVariantMap>& old, const PlaylistModel& model, const QDateTime& now) {
    QVariantMap records = old.value_or(QVariantMap());
    // On this path the old records go back without being pruned.
    if (model.plist1.isEmpty() || !model.current.reOpenURL) return records;
    // Pruning comes before the insert, so the record being saved is not itself a candidate for
    // removal.
    pruneRecords(records, kFileRecordLimit, kFileRecordKeep);
    const QString path = model.current.reOpenURL->path();
    records.insert(path, makeFileRecord(fileSizeAtPath(path), recordTimeStamp(now), model.current.record()));
    return records;
}

std::optional<QVariantMap> getResetEachFileDicFromURL(const QUrl& url, const PlayListArrays& plist1,
                                                   const QDateTime& now) {
    const qsizetype index = plist1.indexOf(url);
    if (index < 0) return std::nullopt;
    // The size is read from disk now, so the record matches the file in getSavedEachFileDicFromURL
    // until the file's size changes.
    return makeFileRecord(fileSizeAtPath(url.path()), recordTimeStamp(now), plist1.recordAt(index));
}
