// Filling the rows of the playlist table from the model.
//
// A file row built in full asks the file system for the entry's caption files
// (one query per caption type) and is then stored in the row cache
// (recentStoredItemsInPlaylist: row number as decimal text -> {"Name", "Type",
// "Sub1".."Sub4", "Size", "Perc"}, " " standing for none). While the reuse
// flag is set, a row is served from that cache instead, which keeps the movie
// timer's refresh of the current row from touching the disk.
//
// Thread: main thread (drawing and data-source calls).
#pragma once

#include "playlist/library_services.h"
#include "playlist/playlist_cell_fields.h"
#include "playlist/playlist_model.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The text a missing value takes in the row cache.
inline const QString kCachedNone = QStringLiteral(" ");

struct FileRowSources {
    const PlaylistModel& model;
    // The movie timer's fraction of the current entry; kNoPlayPercentage when none.
    double currentPlayPercentage = kNoPlayPercentage;
    // countPercentageQuater == 1.
    bool reuse = false;
    // realSubtitleURL:type:bdmv:whereURL: of the subtitle set.
    std::function<QList<CaptionCandidate>(const QUrl& movie, const QString& type)> captionFiles;
    // humanReadableFType:pType: of the subtitle set.
    std::function<QString(const QString& type, const QString& pType)> captionLabel;
    // playlistLabels: of the loaded caption set for the longest-stream flag;
    // none when no caption set is loaded.
    std::function<std::optional<QStringList>(bool longestStream)> loadedCaptionLabels;
};

// Group row r (nothing when r is not below the number of titles).
std::optional<PlaylistCellFields> groupRowFields(const GroupList& groups, int row, bool selected);

// File row r (nothing when r is not below the counts of playList and playDone).
// cache is the row cache; a full build stores its item there.
std::optional<PlaylistCellFields> fileRowFields(const FileRowSources& sources, int row, bool selected,
                                                QVariantMap& cache);

// The entry's displayed name: without extension, after the marker when not done.
QString playlistEntryName(const QUrl& url, bool done);

// Whether row r is the one of the longest stream (a Blu-ray copy's captions
// found through its structure are shown there only).
bool isLongestStreamRow(const PlaylistModel& model, int row);
