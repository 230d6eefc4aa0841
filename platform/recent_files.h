// The desktop's list of recently used files (the freedesktop convention:
// $XDG_DATA_HOME/recently-used.xbel), so that the file manager's and the
// desktop's "recent" views show what was played.
#pragma once

#include <QString>
#include <QUrl>

// Adds (or refreshes) one file in the list. The list is rewritten through a
// temporary file and a rename, so a reader never sees half of it; a list that
// cannot be parsed is left alone and nothing is added. Returns success.
bool addToRecentFiles(const QUrl& fileUrl, const QString& mimeType);

// The list's path.
QString recentFilesPath();
