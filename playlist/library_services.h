// What the playlist builders need from the rest of the player, handed in by the
// controller: the records, the where folder, the caption finder of the subtitle
// set, the engine's duration probe, and the view's refresh after a restore.
#pragma once

#include "playlist/playback_records.h"
#include "playlist/sandbox_access.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// One result of the caption finder: a candidate file and its path type ("v..."
// when it lies in the movie's own folder).
struct CaptionCandidate {
    QUrl url;
    QString ptype;
};

struct LibraryServices {
    PlaybackRecords& records;
    const WhereFolder& where;
    // realSubtitleURL:type:bdmv:whereURL: of the subtitle set. May be empty: no
    // caption file is then found beside the videos.
    std::function<QList<CaptionCandidate>(const QUrl& movie, const QString& type, bool bdmv,
                                          const std::optional<QUrl>& whereURL)>
        realSubtitleURL;
    // durationSecOfMovieFile: of the engine: seconds, or -100.0 when unplayable.
    std::function<double(const QString& path)> durationSecOfMovieFile;
    // Called when a stored playlist was put back, before new files are looked
    // for: the view reloads and shows the count. May be empty.
    std::function<void(qsizetype count)> restoredPlaylistShown;
};

// The engine's answer for a file it cannot open.
inline constexpr double kUnplayableDuration = -100.0;
