// Per-file playback records ("ttfile" of the total record): position, sound
// track, caption choice, delays and the played flag of every file ever played,
// valid only while the file keeps the size it had when the record was saved.
#pragma once

#include "playlist/playlist_model.h"

#include <QVariantMap>
#include <QDateTime>
#include <optional>

// The file's size in bytes; 0 when its attributes cannot be read.
quint64 fileSizeAtPath(const QString& path);

QVariantMap makeFileRecord(quint64 fileSize, const QString& stamp, const EntryRecord& record);
// Each missing or mistyped key takes its default (time 0.0, audio none, no
// caption choice, no delays, not done).
EntryRecord entryRecordFromFileRecord(const QVariantMap& fileRecord);

// getSavedEachFileDicFromURL:totalFdFlsDic: — the record stored for url, when
// the file still has the stored size.
std::optional<QVariantMap> getSavedEachFileDicFromURL(const QUrl& url, const std::optional<QVariantMap>& totalFdFlsDic);
// The stored record as the model's values, or the default record.
EntryRecord storedOrDefaultRecord(const QUrl& url, const std::optional<QVariantMap>& totalFdFlsDic);

// newDicFromTtFileDic: — the old file records, pruned, with the current entry's
// record stored. Unchanged when there is no playlist or no current entry.
QVariantMap newDicFromTtFileDic(const std::optional<QVariantMap>& old, const PlaylistModel& model, const QDateTime& now);

// getResetEachFileDicFromURL:totalFdFlsDic: — a complete record made from the
// arrays at url's index in playList; none when playList does not hold url.
std::optional<QVariantMap> getResetEachFileDicFromURL(const QUrl& url, const PlayListArrays& plist1,
                                                   const QDateTime& now);
