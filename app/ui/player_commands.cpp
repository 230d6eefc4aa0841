#include "app/ui/player_commands.h"

#include "platform/ui/command_table.h"

#include <QObject>

namespace {

Command row(const char* name, const QString& title, const char* shortcuts = "", CommandGroups groups = {}) {
    Command command;
    command.name = QString::fromLatin1(name);
    command.title = title;
    command.shortcuts = QString::fromLatin1(shortcuts);
    command.groups = groups;
    return command;
}

Command checkable(Command command) {
    command.checkable = true;
    return command;
}

Command withTitleKey(Command command, const char* key) {
    command.titleKey = QString::fromLatin1(key);
    return command;
}

void addFileCommands(CommandTable& table) {
    table.add(row("openMenuItem", QObject::tr("Open…"), "Ctrl+O"));
    table.add(row("openFolderMenuItem", QObject::tr("Open Folder…"), "Ctrl+Shift+O"));
    table.add(row("moveToTrashMenuItem", QObject::tr("Move Played Files to Trash"), "", CommandGroup::Trash));
    table.add(row("quitMenuItem", QObject::tr("Quit Zembrix"), "Ctrl+Q; Q"));
}

void addTransportCommands(CommandTable& table) {
    table.add(row("playPauseMenuItem", QObject::tr("Play / Pause"), "Space"));
    table.add(row("forwardMenuItem", QObject::tr("Forward"), "Right", CommandGroup::Play));
    table.add(row("backwardMenuItem", QObject::tr("Backward"), "Left", CommandGroup::Play));
    table.add(row("skipForwardMenuItem", QObject::tr("Skip Forward"), "Ctrl+Right", CommandGroup::Play));
    table.add(row("nextFileMenuItem", QObject::tr("Next File"), "PgDown"));
    table.add(row("prevFileMenuItem", QObject::tr("Previous File"), "PgUp"));
    table.add(row("volumeUpMenuItem", QObject::tr("Volume Up"), "Up"));
    table.add(row("volumeDownMenuItem", QObject::tr("Volume Down"), "Down"));
    table.add(row("muteMenuItem", QObject::tr("Mute"), "M"));
    table.add(row("forwardMoreMenuItem", QObject::tr("Forward 30 Seconds"), "Shift+Right", CommandGroup::Play));
    table.add(row("backwardMoreMenuItem", QObject::tr("Backward 30 Seconds"), "Shift+Left", CommandGroup::Play));
    table.add(row("screenshotMenuItem", QObject::tr("Save Screenshot"), "S", CommandGroup::Play));
    table.add(checkable(row("autoPlayMenuItem", QObject::tr("Auto Play"))));
    table.add(checkable(row("changeDecodingMenuItem", QObject::tr("Native Mode"), "Ctrl+D")));
}

void addCaptionCommands(CommandTable& table) {
    table.add(row("showLaterMenuItem", QObject::tr("Show Later"), "]", CommandGroup::Caption));
    table.add(row("showEarlyMenuItem", QObject::tr("Show Earlier"), "[", CommandGroup::Caption));
    table.add(row("positionUpMenuItem", QObject::tr("Position Up"), "Ctrl+Up", CommandGroup::Caption));
    table.add(row("positionDownMenuItem", QObject::tr("Position Down"), "Ctrl+Down", CommandGroup::Caption));
    table.add(checkable(row("anotherDefaultColorMenuItem", QObject::tr("Alternative Default Colour"), "",
                            CommandGroup::Caption)));
    table.add(withTitleKey(row("hideCaptionMenuItem", QObject::tr("Hide Captions"), "V", CommandGroup::Caption),
                           "HIDE_CAPTION"));
    table.add(row("changeTextEncodingMenuItem", QObject::tr("Next Text Encoding"), "E"));
}

void addViewCommands(CommandTable& table) {
    const struct {
        const char* name;
        const char* title;
    } ratios[] = {{"sarMenuItem", "Source Aspect Ratio"}, {"s4x3MenuItem", "4:3"},    {"s169MenuItem", "16:9"},
                  {"s185MenuItem", "1.85:1"},              {"s235MenuItem", "2.35:1"}, {"s240MenuItem", "2.40:1"}};
    for (const auto& ratio : ratios) table.add(checkable(row(ratio.name, QObject::tr(ratio.title), "", CommandGroup::View)));
    table.add(checkable(row("awesomeMenuItem", QObject::tr("Float on Top"), "Ctrl+T", CommandGroup::WindowSize)));
    const CommandGroups resizing = CommandGroup::View | CommandGroup::WindowSize;
    table.add(row("increaseMenuItem", QObject::tr("Increase Size"), "Ctrl+=", resizing));
    table.add(row("decreaseMenuItem", QObject::tr("Decrease Size"), "Ctrl+-", resizing));
    table.add(row("enterFullScreenMenuItem", QObject::tr("Enter Full Screen"), "F", CommandGroup::View));
    // Esc only while the main window has the keys: a dialog's Esc stays the dialog's.
    Command leave = row("leaveFullScreenMenuItem", QObject::tr("Leave Full Screen"), "Esc");
    leave.shortcutContext = Qt::WindowShortcut;
    table.add(std::move(leave));
    table.add(row("minimizeMenuItem", QObject::tr("Minimize"), "Ctrl+M", CommandGroup::WindowSize));
    table.add(row("zoomMenuItem", QObject::tr("Zoom"), "", CommandGroup::WindowSize));
}

void addWindowCommands(CommandTable& table) {
    table.add(withTitleKey(row("showInspectorMenuItem", QObject::tr("Show Inspector"), "Ctrl+I"), "SHOW_INSPECTOR"));
    table.add(withTitleKey(row("showPlaylistMenuItem", QObject::tr("Show Playlist"), "Ctrl+L"), "SHOW_PLAYLIST"));
    table.add(row("preferenceMenuItem", QObject::tr("Preferences…"), "Ctrl+,"));
    table.add(row("shortcutsMenuItem", QObject::tr("Keyboard Shortcuts"), "F1; ?"));
}

}  // namespace

void addPlayerCommands(CommandTable& table) {
    addFileCommands(table);
    addTransportCommands(table);
    addCaptionCommands(table);
    addViewCommands(table);
    addWindowCommands(table);
}
