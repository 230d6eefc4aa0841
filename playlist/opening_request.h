// The model side of an opening request: sorting what was opened into caption
// files, video files and folders, and replacing the groups with the new ones.
#pragma once

#include "playlist/playlist_model.h"

struct SortedOpeningRequest {
    QList<QUrl> files;    // video files, in argument order
    QList<QUrl> folders;  // directories, in argument order
    // A caption file joined a playlist that is playing.
    bool captionAddedToPlayingList = false;

    bool hasGroups() const { return !files.isEmpty() || !folders.isEmpty(); }
};

// A local file URL of the absolute, clean path (drops, the open panel and the
// file manager may hand relative or unclean paths).
QUrl fileURLFromPath(const QString& path);

// Caption files go straight into openedSubtitleFileURLs (once by path); other
// files without a video extension are ignored. A path that does not exist is a file.
SortedOpeningRequest sortOpeningRequest(const QList<QUrl>& urls, PlaylistModel& model);

// Stops the access held for restored groups and empties the list.
void stopSecurityAccessOfRestoredGroups(GroupList& groups);

// The new groups: the file group (titled after its first file in natural order)
// and one group per folder (natural order), starting at group 0 in file mode.
void replaceGroups(PlaylistModel& model, const SortedOpeningRequest& request);

// loadRecentFdFlsData without the view: the groups of the recent record, with
// access regained through their bookmarks. Returns the read-only message when
// both a caption file and a video file came from a read-only disk.
class PlaybackRecords;
std::optional<QString> restoreGroupsFromRecentRecord(PlaylistModel& model, const PlaybackRecords& records);
