// Turning the current group into the file playlist (PList1): the opened files
// with their series siblings, exactly the opened files, or a folder's videos.
// Each builder restores every entry's stored record, chooses the current entry
// and records whether the playlist came from a folder.
#pragma once

#include "playlist/library_services.h"
#include "playlist/playlist_model.h"

// The opened files plus the videos of their folder that belong to one of their
// series; the folder lies inside the where folder.
void makePListWithFilesFromAllowedSandbox(PlaylistModel& model, const LibraryServices& services);
// Exactly the opened files: their folder may not be listed.
void makePListWithFilesFromNotallowedSandbox(PlaylistModel& model, const LibraryServices& services);
// The current folder group's videos (its stream folder for a Blu-ray copy),
// or the folder's stored playlist when there is one.
void makePListWithFolderFromAlwaysallowedSandbox(PlaylistModel& model, const LibraryServices& services);

// Title 0 of the group list follows the file playlist's first entry.
void refreshFirstTitleInCurrentPList0UsingPList1(PlaylistModel& model);

// The file group's title for a first name and the number of entries.
QString fileGroupTitle(const QString& firstName, qsizetype count);

// Caption files in the folders of the opened videos become readable.
void addCaptionFilesBesideOpenedVideos(PlaylistModel& model, const LibraryServices& services);

// The current group's folder, when the current group is a folder.
std::optional<QUrl> currentGroupFolder(const GroupList& groups);
