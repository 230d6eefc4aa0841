// Scratch folders of named (empty or sized) files and a scratch store, shared by
// the playlist tests.
#pragma once

#include "platform/defaults.h"
#include "playlist/library_services.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

namespace playlist_test {

// Creates dir/name with size bytes (parents included); returns its URL.
QUrl makeFile(const QString& dir, const QString& name, qint64 size = 16);

// A store in memory, records with a clock that advances 1 ms per reading.
struct Library {
    Library();
    explicit Library(const QString& databasePath);

    Defaults store;
    QDateTime clockTime;
    PlaybackRecords records;
    WhereFolder where;
    PlaylistModel model;
    LibraryServices services;
};

QStringList names(const QList<QUrl>& urls);

}  // namespace playlist_test
