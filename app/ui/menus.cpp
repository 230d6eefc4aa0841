#include "app/ui/menus.h"

#include "platform/localized.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

// A localized title where the program has a key for it, the English text otherwise.
QString titleFor(const QString& key, const QString& english) {
    const QString text = key.isEmpty() ? QString() : localized(key);
    return text.isEmpty() ? english : text;
}

}  // namespace

MenuSet::MenuSet(QWidget* window) : window_(window), menu_(new QMenu(window)) {
    menu_->setObjectName(QStringLiteral("mainMenu"));
    buildFileMenu();
    buildPlaybackMenu();
    buildCaptionMenu();
    buildViewMenu();
    buildWindowMenu();
}

MenuSet::~MenuSet() = default;

QAction* MenuSet::add(QMenu* menu, const QString& name, const QString& title, const QString& shortcut,
                      bool checkable, bool inControlGroup) {
    auto* action = new QAction(title, menu);
    action->setObjectName(name);
    action->setEnabled(false);
    action->setCheckable(checkable);
    if (!shortcut.isEmpty()) {
        // "Ctrl+Q; Q": the first is shown in the menu, each one works.
        action->setShortcuts(QKeySequence::listFromString(shortcut));
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    menu->addAction(action);
    window_->addAction(action);
    actions_.insert(name, action);
    inControlGroup_.insert(name, inControlGroup);
    return action;
}

QAction* MenuSet::action(const QString& name) const { return actions_.value(name); }

void MenuSet::connect(const QString& name, std::function<void(QAction*)> handler) {
    QAction* item = action(name);
    if (!item) return;
    QObject::connect(item, &QAction::triggered, item, [item, handler = std::move(handler)] { handler(item); });
    if (!inControlGroup_.value(name)) item->setEnabled(true);
}

void MenuSet::buildFileMenu() {
    QMenu* file = menu_->addMenu(QObject::tr("&File"));
    add(file, QStringLiteral("openMenuItem"), QObject::tr("Open…"), QStringLiteral("Ctrl+O"));
    add(file, QStringLiteral("openFolderMenuItem"), QObject::tr("Open Folder…"), QStringLiteral("Ctrl+Shift+O"));
    file->addMenu(QObject::tr("Open Recent"))->setObjectName(QStringLiteral("openRecentMenu"));
    add(file, QStringLiteral("moveToTrashMenuItem"), QObject::tr("Move Played Files to Trash"));
    file->addSeparator();
    add(file, QStringLiteral("quitMenuItem"), QObject::tr("Quit Zembrix"), QStringLiteral("Ctrl+Q; Q"));
}

void MenuSet::buildPlaybackMenu() {
    QMenu* play = menu_->addMenu(QObject::tr("&Playback"));
    add(play, QStringLiteral("playPauseMenuItem"), QObject::tr("Play / Pause"), QStringLiteral("Space"));
    add(play, QStringLiteral("forwardMenuItem"), QObject::tr("Forward"), QStringLiteral("Right"), false, true);
    add(play, QStringLiteral("backwardMenuItem"), QObject::tr("Backward"), QStringLiteral("Left"), false, true);
    add(play, QStringLiteral("skipForwardMenuItem"), QObject::tr("Skip Forward"), QStringLiteral("Ctrl+Right"),
        false, true);
    play->addSeparator();
    add(play, QStringLiteral("nextFileMenuItem"), QObject::tr("Next File"), QStringLiteral("PgDown"));
    add(play, QStringLiteral("prevFileMenuItem"), QObject::tr("Previous File"), QStringLiteral("PgUp"));
    play->addSeparator();
    add(play, QStringLiteral("volumeUpMenuItem"), QObject::tr("Volume Up"), QStringLiteral("Up"));
    add(play, QStringLiteral("volumeDownMenuItem"), QObject::tr("Volume Down"), QStringLiteral("Down"));
    add(play, QStringLiteral("muteMenuItem"), QObject::tr("Mute"), QStringLiteral("M"));
    play->addSeparator();
    add(play, QStringLiteral("forwardMoreMenuItem"), QObject::tr("Forward 30 Seconds"), QStringLiteral("Shift+Right"),
        false, true);
    add(play, QStringLiteral("backwardMoreMenuItem"), QObject::tr("Backward 30 Seconds"), QStringLiteral("Shift+Left"),
        false, true);
    add(play, QStringLiteral("screenshotMenuItem"), QObject::tr("Save Screenshot"), QStringLiteral("S"), false, true);
    play->addSeparator();
    add(play, QStringLiteral("autoPlayMenuItem"), QObject::tr("Auto Play"), {}, true);
    add(play, QStringLiteral("changeDecodingMenuItem"), QObject::tr("Native Mode"), QStringLiteral("Ctrl+D"), true);
}

void MenuSet::buildCaptionMenu() {
    QMenu* captions = menu_->addMenu(QObject::tr("&Captions"));
    add(captions, QStringLiteral("showLaterMenuItem"), QObject::tr("Show Later"), QStringLiteral("]"), false, true);
    add(captions, QStringLiteral("showEarlyMenuItem"), QObject::tr("Show Earlier"), QStringLiteral("["), false, true);
    add(captions, QStringLiteral("positionUpMenuItem"), QObject::tr("Position Up"), QStringLiteral("Ctrl+Up"), false,
        true);
    add(captions, QStringLiteral("positionDownMenuItem"), QObject::tr("Position Down"), QStringLiteral("Ctrl+Down"),
        false, true);
    captions->addSeparator();
    add(captions, QStringLiteral("anotherDefaultColorMenuItem"), QObject::tr("Alternative Default Colour"), {}, true,
        true);
    add(captions, QStringLiteral("hideCaptionMenuItem"), titleFor(QStringLiteral("HIDE_CAPTION"), QObject::tr("Hide Captions")),
        QStringLiteral("V"), false, true);
    add(captions, QStringLiteral("changeTextEncodingMenuItem"), QObject::tr("Next Text Encoding"), QStringLiteral("E"));
}

void MenuSet::buildViewMenu() {
    QMenu* view = menu_->addMenu(QObject::tr("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    auto* ratios = new QActionGroup(view);
    const struct {
        const char* name;
        const char* title;
    } ratioItems[] = {{"sarMenuItem", "Source Aspect Ratio"}, {"s4x3MenuItem", "4:3"},    {"s169MenuItem", "16:9"},
                      {"s185MenuItem", "1.85:1"},              {"s235MenuItem", "2.35:1"}, {"s240MenuItem", "2.40:1"}};
    for (const auto& item : ratioItems)
        ratios->addAction(add(view, QString::fromLatin1(item.name), QObject::tr(item.title), {}, true, true));
    view->addSeparator();
    add(view, QStringLiteral("awesomeMenuItem"), QObject::tr("Float on Top"), QStringLiteral("Ctrl+T"), true, true);
    add(view, QStringLiteral("increaseMenuItem"), QObject::tr("Increase Size"), QStringLiteral("Ctrl+="), false, true);
    add(view, QStringLiteral("decreaseMenuItem"), QObject::tr("Decrease Size"), QStringLiteral("Ctrl+-"), false, true);
    add(view, QStringLiteral("enterFullScreenMenuItem"), QObject::tr("Enter Full Screen"), QStringLiteral("F"), false,
        true);
    // Esc only while the main window has the keys: a dialog's Esc stays the dialog's.
    add(view, QStringLiteral("leaveFullScreenMenuItem"), QObject::tr("Leave Full Screen"), QStringLiteral("Esc"))
        ->setShortcutContext(Qt::WindowShortcut);
    add(view, QStringLiteral("minimizeMenuItem"), QObject::tr("Minimize"), QStringLiteral("Ctrl+M"), false, true);
    add(view, QStringLiteral("zoomMenuItem"), QObject::tr("Zoom"), {}, false, true);
}

void MenuSet::buildWindowMenu() {
    QMenu* window = menu_->addMenu(QObject::tr("&Window"));
    add(window, QStringLiteral("showInspectorMenuItem"),
        titleFor(QStringLiteral("SHOW_INSPECTOR"), QObject::tr("Show Inspector")), QStringLiteral("Ctrl+I"));
    add(window, QStringLiteral("showPlaylistMenuItem"),
        titleFor(QStringLiteral("SHOW_PLAYLIST"), QObject::tr("Show Playlist")), QStringLiteral("Ctrl+L"));
    add(window, QStringLiteral("preferenceMenuItem"), QObject::tr("Preferences…"), QStringLiteral("Ctrl+,"));
    add(window, QStringLiteral("shortcutsMenuItem"), QObject::tr("Keyboard Shortcuts"), QStringLiteral("F1; ?"));
}
