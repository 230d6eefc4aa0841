// The three playback records in the settings store: "QRWRecentIsFolder",
// "QRWRecentFdFlsData" (the recent record) and "QRWTotalFdFlsData" (folder and
// file records). Every save is a read-modify-write of the whole value, written
// in one store transaction, so a crash during a save leaves the previous
// records intact.
//
// Decoding the total record (thousands of records) is the dear part of a read;
// the decoded tree is kept together with the exact bytes it came from and used
// again only while the store still holds those bytes, so every read still sees
// what the store holds, whoever wrote it.
//
// Thread: main thread.
#pragma once

#include "playlist/folder_records.h"
#include "playlist/playlist_model.h"
#include "playlist/recent_records.h"

#include <QVariantMap>
#include <QDateTime>
#include <functional>
#include <optional>

class Defaults;

class PlaybackRecords {
public:
    using Clock = std::function<QDateTime()>;

    explicit PlaybackRecords(Defaults& store, Clock clock = &QDateTime::currentDateTime);

    void saveRecentIsFolder(bool isFolder);
    bool getSavedRecentIsFolder() const;

    // The decoded records; none when missing, empty or undecodable.
    std::optional<QVariantMap> recentFdFlsDic() const;
    std::optional<QVariantMap> totalFdFlsDic() const;

    void saveRecentFdFlsData(RecentSaveFlag flag, const GroupList& groups);
    void saveTotalFdFlsData(TotalSaveFlag flag, const PlaylistModel& model);
    // Writes a whole total record (the reset of the played state rewrites many
    // file records at once).
    void writeTotalFdFlsDic(const QVariantMap& total);

    QDateTime now() const { return clock_(); }
    Defaults& store() const { return store_; }

private:
    std::optional<QVariantMap> archiveAt(const QString& key) const;

    struct DecodedArchive {
        QByteArray bytes;
        std::optional<QVariantMap> tree;
    };

    Defaults& store_;
    Clock clock_;
    mutable DecodedArchive total_;  // the total record as last read or written
};
