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

QCborMap makeFileRecord(quint64 fileSize, const QString& stamp, const EntryRecord& record) {
    QCborMap map;
    map.insert(k::fsize, static_cast<qint64>(fileSize));
    map.insert(k::laccs, stamp);
    map.insert(k::ctime, record.time);
    map.insert(k::caudio, record.audio);
    map.insert(k::csubtitleidxs, captionChoiceValue(record.subtitle));
    map.insert(k::cdelaydic, captionDelaysValue(record.delay));
    map.insert(k::cdone, record.done);
    return map;
}

EntryRecord entryRecordFromFileRecord(const QCborMap& fileRecord) {
    const EntryRecord defaults;
    EntryRecord record;
    record.time = fileRecord.value(k::ctime).toDouble(defaults.time);
    record.audio = static_cast<qint32>(fileRecord.value(k::caudio).toInteger(defaults.audio));
    record.subtitle = captionChoiceFromValue(fileRecord.value(k::csubtitleidxs));
    record.delay = captionDelaysFromValue(fileRecord.value(k::cdelaydic));
    record.done = boolFromValue(fileRecord.value(k::cdone), defaults.done);
    return record;
}

std::optional<QCborMap> getSavedEachFileDicFromURL(const QUrl& url, const std::optional<QCborMap>& totalFdFlsDic) {
    if (!totalFdFlsDic) return std::nullopt;
    const std::optional<QCborMap> record = optionalMapAt(mapAt(*totalFdFlsDic, k::ttfile), url.path());
    if (!record) return std::nullopt;
    const QCborValue storedSize = record->value(k::fsize);
    if (!storedSize.isInteger()) return std::nullopt;
    if (static_cast<quint64>(storedSize.toInteger()) != fileSizeAtPath(url.path())) return std::nullopt;
    return record;
}

EntryRecord storedOrDefaultRecord(const QUrl& url, const std::optional<QCborMap>& totalFdFlsDic) {
    const std::optional<QCborMap> record = getSavedEachFileDicFromURL(url, totalFdFlsDic);
    return record ? entryRecordFromFileRecord(*record) : EntryRecord{};
}

QCborMap newDicFromTtFileDic(const std::optional<QCborMap>& old, const PlaylistModel& model, const QDateTime& now) {
    QCborMap records = old.value_or(QCborMap());
    if (model.plist1.isEmpty() || !model.current.reOpenURL) return records;
    pruneRecords(records, kFileRecordLimit, kFileRecordKeep);
    const QString path = model.current.reOpenURL->path();
    records.insert(path, makeFileRecord(fileSizeAtPath(path), recordTimeStamp(now), model.current.record()));
    return records;
}

std::optional<QCborMap> getResetEachFileDicFromURL(const QUrl& url, const PlayListArrays& plist1,
                                                   const QDateTime& now) {
    const qsizetype index = plist1.indexOf(url);
    if (index < 0) return std::nullopt;
    return makeFileRecord(fileSizeAtPath(url.path()), recordTimeStamp(now), plist1.recordAt(index));
}
