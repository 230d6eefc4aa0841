// Putting a stored playlist back: the playlist of the opened files or of a
// folder, as it was saved, less the files deleted since, plus (when the user
// agrees) the new files that appeared in the folder, each inserted beside its
// neighbours.
#pragma once

#include "playlist/library_services.h"
#include "playlist/playlist_model.h"

#include <optional>

// Where a new file goes in playList: inside the run of entries of its series,
// before the first one it precedes in natural order, else right after the run.
// Without any entry of its series the whole list is the run.
qsizetype insertionIndexForNewFile(const QList<QUrl>& playList, const QUrl& file);

// Playback resumes three seconds before the stored position.
double resumeTimeAfterReopen(double storedTime);

// makePListWithFileWhenReOpen: — u is the wanted current file, or none for the
// stored current file. Leaves the playlist as it was when nothing is stored.
void makePListWithFileWhenReOpen(PlaylistModel& model, const LibraryServices& services,
                                 const std::optional<QUrl>& wanted);

// makePListWithFolderWhenReOpen: — u is a folder, a file in it, or none for the
// folder that played last. YES when a stored playlist was put back.
bool makePListWithFolderWhenReOpen(PlaylistModel& model, const LibraryServices& services,
                                   const std::optional<QUrl>& folderOrFile);
