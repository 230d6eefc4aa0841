// Which files a move to the Trash may take, and under which name.
//
// The caption finder reports a caption under its real path, so a caption that
// is a symbolic link comes back as the link's target, possibly in a folder far
// from the playlist. The Trash must move the link that stands where the finder
// looked and leave the target alone; and a folder named like a caption
// ("Ep 2.srt/") is no caption at all.
//
// Thread: main thread (they look at the file system).
#pragma once

#include "playlist/library_services.h"

#include <QString>
#include <QUrl>
#include <optional>

// YES for a regular file, or a symbolic link to one (which moves as the link);
// NO for folders, dangling links, devices and what does not exist.
bool isTrashableFile(const QString& path);

// The path that stands where the finder looked for the movie's caption of this
// type (captions::captionFileTypes()); the candidate's path type tells the place: "v" beside
// the movie, "k" in the where folder's caption folder, "b" there under the
// disc's folder name, each with a trailing "*" for the name with an asterisk.
// None for a path type the finder does not give.
std::optional<QUrl> captionURLAsFound(const QUrl& movie, const QString& type, const CaptionCandidate& candidate,
                                      const std::optional<QUrl>& whereURL);
