// Opening and closing the playlist window from its menu item. Its open state
// is stored, so the next start shows it again; closing it for any reason (the
// menu item, the window's own close button) stores it, except while the
// application quits and closes every window.
#include "app/ui/app_controller.h"

#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/main_thread.h"

#include <QAction>
#include <QWidget>

namespace {

void showPlaylistOpenState(AppController& c, bool open) {
    if (QAction* action = c.menuAction(QStringLiteral("showPlaylistMenuItem")))
        action->setText(localized(open ? QStringLiteral("HIDE_PLAYLIST") : QStringLiteral("SHOW_PLAYLIST")));
    c.isPlaylistOpened = open;
    Defaults::standard().setObject(open, QStringLiteral("IsShowPlaylist"));
}

}  // namespace

void AppController::clickShowPlaylistMenu(QAction*) {
    if (listWindow->isVisible()) {
        listWindow->close();
        return;
    }
    performOnMainThread([this] { returnPlaylistToFileList(); }, true);
    if (countPercentageQuater == 1) countPercentageQuater = 0;
    performOnNextTurn([this] { reloadPlaylistTable(true); });
    listWindow->show();
    showPlaylistOpenState(*this, true);
}

void AppController::willClosePlaylist(const Notification&) {
    if (isWillTerminateNotified) return;
    showPlaylistOpenState(*this, false);
}
