/*
 * Builds the main menu out of actions that the command table already holds. The constructor runs
 * one builder per submenu, each builder hands an ordered list of names to place(), and place()
 * records in placed_ what it really added. A final pass compares that record with the table's
 * names and reports any row not placed exactly once. The commands must therefore be registered
 * before a MenuSet is constructed; a row added later gets no place in the menu.
 */
#include "app/ui/menus.h"

#include "platform/ui/command_table.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace {

constexpr const char* kSeparator = "";

}  // namespace

// The table is kept by reference and must outlive this object. The menu is a child of window, so
// Qt deletes it with the window and this class never does.
MenuSet::MenuSet(QWidget* window, CommandTable& commands) : commands_(commands), menu_(new QMenu(window)) {
    menu_->setObjectName(QStringLiteral("mainMenu"));
    buildFileMenu();
    buildPlaybackMenu();
    buildCaptionMenu();
    buildViewMenu();
    buildWindowMenu();
    // Has to come last: placed_ is complete only after the five builders have run, and an earlier
    // check would report rows still waiting for their menu.
    reportUnplacedCommands();
}

// Appends to the end of menu, so a builder can call it several times and add a submenu in between,
// as the File menu does.
void MenuSet::place(QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (*name == '\0') {
            menu->addSeparator();
            continue;
        }
        const QString command = QString::fromLatin1(name);
        // A name without an action is skipped and not recorded, so the menu simply lacks that
        // item. A name placed twice is recorded twice, which the final check relies on.
        if (QAction* item = commands_.action(command)) {
            menu->addAction(item);
            placed_.append(command);
        }
    }
}

void MenuSet::buildFileMenu() {
    QMenu* file = menu_->addMenu(QObject::tr("&File"));
    place(file, {"openMenuItem", "openFolderMenuItem"});
    // installOpenCommands finds this submenu by its object name and fills it; under another name
    // it would stay empty.
    file->addMenu(QObject::tr("Open Recent"))->setObjectName(QStringLiteral("openRecentMenu"));
    place(file, {"moveToTrashMenuItem", kSeparator, "quitMenuItem"});
}

void MenuSet::buildPlaybackMenu() {
    QMenu* play = menu_->addMenu(QObject::tr("&Playback"));
    place(play, {"playPauseMenuItem", "forwardMenuItem", "backwardMenuItem", "skipForwardMenuItem", kSeparator,
                 "nextFileMenuItem", "prevFileMenuItem", kSeparator,
                 "volumeUpMenuItem", "volumeDownMenuItem", "muteMenuItem", kSeparator,
                 "forwardMoreMenuItem", "backwardMoreMenuItem", "screenshotMenuItem", kSeparator,
                 "autoPlayMenuItem", "changeDecodingMenuItem"});
}

void MenuSet::buildCaptionMenu() {
    QMenu* captions = menu_->addMenu(QObject::tr("&Captions"));
    place(captions, {"showLaterMenuItem", "showEarlyMenuItem", "positionUpMenuItem", "positionDownMenuItem", kSeparator,
                     "anotherDefaultColorMenuItem", "hideCaptionMenuItem", "changeTextEncodingMenuItem"});
}

void MenuSet::buildViewMenu() {
    QMenu* view = menu_->addMenu(QObject::tr("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    // One list serves both the menu and the action group, so a ratio added here is also made
    // exclusive with the others.
    const std::initializer_list<const char*> ratioItems = {"sarMenuItem",  "s4x3MenuItem", "s169MenuItem",
                                                           "s185MenuItem", "s235MenuItem", "s240MenuItem"};
    place(view, ratioItems);
    // One aspect ratio at a time.
    auto* ratios = new QActionGroup(view);
    // A QActionGroup is exclusive by default: checking s169MenuItem unchecks s4x3MenuItem.
    // Unregistered names are skipped as in place().
    for (const char* name : ratioItems)
        if (QAction* item = commands_.action(QString::fromLatin1(name))) ratios->addAction(item);
    // The leading separator sets the ratios apart from the size and full-screen items.
    place(view, {kSeparator, "awesomeMenuItem", "increaseMenuItem", "decreaseMenuItem", "enterFullScreenMenuItem",
                 "leaveFullScreenMenuItem", "minimizeMenuItem", "zoomMenuItem"});
}

void MenuSet::buildWindowMenu() {
    QMenu* window = menu_->addMenu(QObject::tr("&Window"));
    place(window, {"showInspectorMenuItem", "showPlaylistMenuItem", "preferenceMenuItem", "shortcutsMenuItem"});
}

// A row no menu shows would still answer its keys, but the shortcut overlay,
// which lists the menus, would never show it.
void MenuSet::reportUnplacedCommands() const {
    // The count is 0 for a registered row that no builder names and 2 for one listed twice; both
    // are reported, and only 1 passes silently.
    for (const QString& name : commands_.names()) {
        const qsizetype times = placed_.count(name);
        if (times != 1) commands_.report(QStringLiteral("the command \"%1\" is in the menus %2 times").arg(name).arg(times));
    }
}
