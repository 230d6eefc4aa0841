// The commands that open what people open: Open Folder… and Open Recent,
// beside Open… (AppController::openFile).
//
// Thread: main thread.
#pragma once

class AppController;
class QMenu;

// A panel that chooses one folder; the folder opens as a folder playlist.
void openFolderPanel(AppController& c);

// Fills the menu with the videos and folders opened last that are still there,
// newest first, each opening again when chosen, and a row that empties the list.
void fillOpenRecentMenu(AppController& c, QMenu* menu);

// Connects Open Folder… and fills Open Recent each time it opens.
void installOpenCommands(AppController& c);
