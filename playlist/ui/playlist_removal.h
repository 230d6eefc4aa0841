// Taking entries out of the file playlist, after their files went to the Trash
// or when the user removes them from the list (the files stay on disk). When
// the playing entry goes, the neighbour that stays plays on; when every entry
// goes, the playlist shows empty and the loaded movie stays.
//
// Thread: main thread.
#pragma once

#include <QList>

class AppController;

// Takes the rows out of PList1 and shows what remains; fromFolder tells whether
// the playlist came from a folder (QRWRecentIsFolder).
void removePlaylistEntries(AppController& c, const QList<int>& rows, bool fromFolder);

// The playlist's Delete key: the selected rows of the file list leave the
// playlist, and the stored playlist forgets them.
void removeSelectedEntriesFromPlaylist(AppController& c);
