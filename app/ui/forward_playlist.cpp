// The playlist's members that callers in other folders still reach through
// the controller.
#include "app/ui/app_controller.h"

#include "playlist/playlist_model.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"

// Returns the playlist's own entry, not a copy: the caption order and delays are stored by writing
// through this reference. The playlist must exist, since the pointer is not checked.
CurrentEntry& AppController::currentEntry() { return playlist_->current(); }
const CurrentEntry& AppController::currentEntry() const { return playlist_->current(); }
int AppController::playlistMode() const { return playlist_->playlistMode(); }
// Null without a playlist, which makes this the way to ask whether there is one.
// playlistEntryCount then answers 0 and isCaptionDiscLookup true.
PlaylistModel* AppController::playlistModel() const { return playlist_ ? &playlist_->model() : nullptr; }
// The members from here to updateSizeOfFileInPlayList use the playlist unchecked, so callers that
// may run before it exists test playlistModel() first.
void AppController::finallyOpenFilesFolders(const QList<QUrl>& urls) { playlist_->finallyOpenFilesFolders(urls); }
void AppController::openPanelOK(const QList<QUrl>& urls) { playlist_->openPanelOK(urls); }
void AppController::clickNextFileButton() { playlist_->clickNextFileButton(); }
void AppController::clickPrevFileButton() { playlist_->clickPrevFileButton(); }
// The flag goes through untouched; rememberCaptionFiles, for one, passes "subtitle".
void AppController::saveRecentFdFlsData(const QString& flag) { playlist_->saveRecentFdFlsData(flag); }
void AppController::saveTotalFdFlsData(const QString& flag) { playlist_->saveTotalFdFlsData(flag); }
bool AppController::isAllowedFolderURLInSandbox(const QUrl& url) const { return playlist_->isAllowedFolderURLInSandbox(url); }
void AppController::refreshFirstTitleInCurrentPList0UsingPList1() { playlist_->refreshFirstTitleInCurrentPList0UsingPList1(); }
void AppController::reOpenFile() { playlist_->reOpenFile(); }
void AppController::continueOpenFile() { playlist_->continueOpenFile(); }
void AppController::doubleClickedAtTableView() { playlist_->doubleClickedAtTableView(); }
void AppController::continueWithFollowingEntryAfterEnd() { playlist_->continueWithFollowingEntryAfterEnd(); }
void AppController::updateSizeOfFileInPlayList() { playlist_->updateSizeOfFileInPlayList(); }
// Checked, unlike its neighbours, so that quitting without a playlist does nothing here.
void AppController::storePlaybackRecordsAtQuit() { if (playlist_) playlist_->storePlaybackRecordsAtQuit(); }
// The window has its own pointer, separate from the playlist's. Without a window this and the
// members below do nothing, so the model can change while no list is there to show it.
void AppController::reloadListTV(bool clearSelection) { if (playlistWindow_) playlistWindow_->reloadListTV(clearSelection); }
void AppController::updateCurrentRowOnly(const QString& tag) { if (playlistWindow_) playlistWindow_->updateCurrentRowOnly(tag); }
void AppController::setStringAtItemCountField(const QString& text) { if (playlistWindow_) playlistWindow_->setStringAtItemCountField(text); }
void AppController::showPositionOfCurrentEntry() { if (playlistWindow_) playlistWindow_->showPositionOfCurrentEntry(); }
void AppController::scrollRowIntoViewWithNeighbours(int row) { if (playlistWindow_) playlistWindow_->scrollRowIntoViewWithNeighbours(row); }
