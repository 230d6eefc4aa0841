// Opening and closing the inspector and the playlist window from their menu
// items. Their open state is stored, so the next start shows them again;
// closing them for any reason (the menu item, the window's own close button)
// stores it, except while the application quits and closes every window.
#include "app/ui/app_controller.h"

#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/main_thread.h"

#include <QAction>
#include <QWidget>

namespace {

void showOpenState(AppController& c, const QString& item, const QString& titleKey, bool& opened, bool open,
                   const QString& settingKey) {
    if (QAction* action = c.menuAction(item)) action->setText(localized(titleKey));
    opened = open;
    Defaults::standard().setObject(open, settingKey);
}

}  // namespace

void AppController::clickShowInspectorMenu(QAction*) {
    if (iWindow->isVisible()) {
        iWindow->close();  // willCloseInspector follows from the close
        return;
    }
    iWindow->show();
    showOpenState(*this, QStringLiteral("showInspectorMenuItem"), QStringLiteral("HIDE_INSPECTOR"), isInspectorOpened,
                  true, QStringLiteral("IsShowInspector"));
    updateStatisticsLine();
}

void AppController::willCloseInspector(const Notification&) {
    if (isWillTerminateNotified) return;
    showOpenState(*this, QStringLiteral("showInspectorMenuItem"), QStringLiteral("SHOW_INSPECTOR"), isInspectorOpened,
                  false, QStringLiteral("IsShowInspector"));
}

void AppController::clickShowPlaylistMenu(QAction*) {
    if (listWindow->isVisible()) {
        listWindow->close();
        return;
    }
    performOnMainThread([this] { returnPlaylistToFileList(); }, true);
    if (countPercentageQuater == 1) countPercentageQuater = 0;
    performOnNextTurn([this] { reloadPlaylistTable(true); });
    listWindow->show();
    showOpenState(*this, QStringLiteral("showPlaylistMenuItem"), QStringLiteral("HIDE_PLAYLIST"), isPlaylistOpened, true,
                  QStringLiteral("IsShowPlaylist"));
}

void AppController::willClosePlaylist(const Notification&) {
    if (isWillTerminateNotified) return;
    showOpenState(*this, QStringLiteral("showPlaylistMenuItem"), QStringLiteral("SHOW_PLAYLIST"), isPlaylistOpened,
                  false, QStringLiteral("IsShowPlaylist"));
}
