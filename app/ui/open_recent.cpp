// Open Recent: the list lives in the store (playlist/recent_opened.h); the menu
// is filled again each time it opens, so it always shows the list as it is.
#include "app/ui/app_controller.h"

#include "window/ui/my_window.h"

#include "platform/defaults.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "platform/ui/command_table.h"
#include "playlist/opening_request.h"
#include "playlist/recent_opened.h"
#include "playlist/ui/open_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The name of the submenu in the command menu.
const QString kOpenRecentMenuName = QStringLiteral("openRecentMenu");

// "Ep 1.mkv — /media/Show": the name first, where it is after.
QString recentTitle(const QString& path) {
    const QFileInfo info(path);
    return QStringLiteral("%1 — %2").arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

}  // namespace

void fillOpenRecentMenu(AppController& c, QMenu* menu) {
    menu->clear();
    const QStringList recent = recentOpenedFromStore(Defaults::standard().objectForKey(kRecentOpenedKey));
    for (const QString& path : recent) {
        if (!QFileInfo::exists(path)) continue;
        QAction* item = menu->addAction(recentTitle(path));
        item->setData(path);
        QObject::connect(item, &QAction::triggered, &c, [&c, path] {
            performOnNextTurn([&c, path] { c.finallyOpenFilesFolders({fileURLFromPath(path)}); });
        });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(localized(QStringLiteral("OPENRECENTCLEAR")));
    clear->setEnabled(!recent.isEmpty());
    QObject::connect(clear, &QAction::triggered, &c,
                     [] { Defaults::standard().setObject(QStringList(), kRecentOpenedKey); });
}

void installOpenCommands(AppController& c) {
    c.commands().setHandler(QStringLiteral("openFolderMenuItem"), [&c] { openFolderPanel(c); });
    if (!c.showWindow) return;
    if (auto* recent = c.showWindow->findChild<QMenu*>(kOpenRecentMenuName)) {
        QObject::connect(recent, &QMenu::aboutToShow, &c, [&c, recent] { fillOpenRecentMenu(c, recent); });
        fillOpenRecentMenu(c, recent);
    }
}
