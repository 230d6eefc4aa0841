/*
 * Registers the player's commands as rows of the command table, giving each its name, title, keys,
 * groups and whether it can be checked. The rows carry no behaviour: other code attaches handlers
 * by name through setHandler, and MenuSet looks the same names up to lay out the menus. A name is
 * thus a key shared between files, and renaming a row means changing each place that uses it. The
 * order of rows here does not set the menu order, which comes from MenuSet's own lists.
 */
#include "app/ui/player_commands.h"

#include "platform/ui/command_table.h"

#include <QObject>

namespace {

// Rows use designated initializers, which C++ requires in the order the fields are declared:
// titleKey goes before shortcuts, and groups before checkable. Fields left out keep their
// defaults.
void addFileCommands(CommandTable& table) {
    table.add({.name = "openMenuItem", .title = QObject::tr("Open…"), .shortcuts = "Ctrl+O"});
    // installOpenCommands attaches the handler that opens the folder panel to this name.
    table.add({.name = "openFolderMenuItem", .title = QObject::tr("Open Folder…"), .shortcuts = "Ctrl+Shift+O"});
    table.add({.name = "moveToTrashMenuItem", .title = QObject::tr("Move Played Files to Trash"),
               .groups = CommandGroup::Trash});
    // Two alternative keys for one command, set apart by a semicolon.
    table.add({.name = "quitMenuItem", .title = QObject::tr("Quit Zembrix"), .shortcuts = "Ctrl+Q; Q"});
}

void addTransportCommands(CommandTable& table) {
    table.add({.name = "playPauseMenuItem", .title = QObject::tr("Play / Pause"), .shortcuts = "Space"});
    // The open panel disables this row and backwardMenuItem while it is up, but saves only this
    // row's state and restores both from it. That works only while the two are enabled alike, so
    // keep their groups the same.
    table.add({.name = "forwardMenuItem", .title = QObject::tr("Forward"), .shortcuts = "Right",
               .groups = CommandGroup::Play});
    table.add({.name = "backwardMenuItem", .title = QObject::tr("Backward"), .shortcuts = "Left",
               .groups = CommandGroup::Play});
    table.add({.name = "skipForwardMenuItem", .title = QObject::tr("Skip Forward"), .shortcuts = "Ctrl+Right",
               .groups = CommandGroup::Play});
    table.add({.name = "nextFileMenuItem", .title = QObject::tr("Next File"), .shortcuts = "PgDown"});
    table.add({.name = "prevFileMenuItem", .title = QObject::tr("Previous File"), .shortcuts = "PgUp"});
    // The open panel disables both volume rows and enables them again unconditionally when it
    // closes. A rule that keeps them disabled for another reason would be undone there.
    table.add({.name = "volumeUpMenuItem", .title = QObject::tr("Volume Up"), .shortcuts = "Up"});
    table.add({.name = "volumeDownMenuItem", .title = QObject::tr("Volume Down"), .shortcuts = "Down"});
    table.add({.name = "muteMenuItem", .title = QObject::tr("Mute"), .shortcuts = "M"});
    // The 30 here is only text; the distance is up to the handler, so the title and the handler
    // have to change together. The same holds for the backward row.
    table.add({.name = "forwardMoreMenuItem", .title = QObject::tr("Forward 30 Seconds"), .shortcuts = "Shift+Right",
               .groups = CommandGroup::Play});
    table.add({.name = "backwardMoreMenuItem", .title = QObject::tr("Backward 30 Seconds"), .shortcuts = "Shift+Left",
               .groups = CommandGroup::Play});
    table.add({.name = "screenshotMenuItem", .title = QObject::tr("Save Screenshot"), .shortcuts = "S",
               .groups = CommandGroup::Play});
    table.add({.name = "autoPlayMenuItem", .title = QObject::tr("Auto Play"), .checkable = true});
    table.add({.name = "changeDecodingMenuItem", .title = QObject::tr("Native Mode"), .shortcuts = "Ctrl+D",
               .checkable = true});
}

void addCaptionCommands(CommandTable& table) {
    table.add({.name = "showLaterMenuItem", .title = QObject::tr("Show Later"), .shortcuts = "]",
               .groups = CommandGroup::Caption});
    table.add({.name = "showEarlyMenuItem", .title = QObject::tr("Show Earlier"), .shortcuts = "[",
               .groups = CommandGroup::Caption});
    table.add({.name = "positionUpMenuItem", .title = QObject::tr("Position Up"), .shortcuts = "Ctrl+Up",
               .groups = CommandGroup::Caption});
    table.add({.name = "positionDownMenuItem", .title = QObject::tr("Position Down"), .shortcuts = "Ctrl+Down",
               .groups = CommandGroup::Caption});
    table.add({.name = "anotherDefaultColorMenuItem", .title = QObject::tr("Alternative Default Colour"),
               .groups = CommandGroup::Caption, .checkable = true});
    // The titleKey names a localized string beside the plain title, as in the inspector and
    // playlist rows, whose wording also depends on what is shown.
    table.add({.name = "hideCaptionMenuItem", .title = QObject::tr("Hide Captions"), .titleKey = "HIDE_CAPTION",
               .shortcuts = "V", .groups = CommandGroup::Caption});
    // Has no group, unlike the other caption rows, so whatever is applied to CommandGroup::Caption
    // leaves it out.
    table.add({.name = "changeTextEncodingMenuItem", .title = QObject::tr("Next Text Encoding"), .shortcuts = "E"});
}

// The ratios come from a small table because they differ only in name and title: {"s169MenuItem",
// "16:9"} becomes a checkable row in the View group with no shortcut. A new ratio must also be
// added to the list in MenuSet::buildViewMenu, which places it and makes it exclusive; otherwise
// it is reported as unplaced.
void addViewCommands(CommandTable& table) {
    const struct {
        const char* name;
        const char* title;
    } ratios[] = {{"sarMenuItem", "Source Aspect Ratio"}, {"s4x3MenuItem", "4:3"},    {"s169MenuItem", "16:9"},
                  {"s185MenuItem", "1.85:1"},              {"s235MenuItem", "2.35:1"}, {"s240MenuItem", "2.40:1"}};
    for (const auto& ratio : ratios)
        table.add({.name = ratio.name, .title = QObject::tr(ratio.title), .groups = CommandGroup::View, .checkable = true});
    table.add({.name = "awesomeMenuItem", .title = QObject::tr("Float on Top"), .shortcuts = "Ctrl+T",
               .groups = CommandGroup::WindowSize, .checkable = true});
    // The two flags are combined, so this row and the next belong to both groups and are affected
    // by a change to either.
    table.add({.name = "increaseMenuItem", .title = QObject::tr("Increase Size"), .shortcuts = "Ctrl+=",
               .groups = CommandGroup::View | CommandGroup::WindowSize});
    table.add({.name = "decreaseMenuItem", .title = QObject::tr("Decrease Size"), .shortcuts = "Ctrl+-",
               .groups = CommandGroup::View | CommandGroup::WindowSize});
    // Only entering belongs to the View group; the row for leaving has no group, so a change to
    // that group does not touch the way out of full screen.
    table.add({.name = "enterFullScreenMenuItem", .title = QObject::tr("Enter Full Screen"), .shortcuts = "F",
               .groups = CommandGroup::View});
    // Esc only while the main window has the keys: a dialog's Esc stays the dialog's.
    table.add({.name = "leaveFullScreenMenuItem", .title = QObject::tr("Leave Full Screen"), .shortcuts = "Esc",
               .shortcutContext = Qt::WindowShortcut});
    table.add({.name = "minimizeMenuItem", .title = QObject::tr("Minimize"), .shortcuts = "Ctrl+M",
               .groups = CommandGroup::WindowSize});
    table.add({.name = "zoomMenuItem", .title = QObject::tr("Zoom"), .groups = CommandGroup::WindowSize});
}

void addWindowCommands(CommandTable& table) {
    table.add({.name = "showInspectorMenuItem", .title = QObject::tr("Show Inspector"), .titleKey = "SHOW_INSPECTOR",
               .shortcuts = "Ctrl+I"});
    // This is the title for a closed playlist; the open panel sets the HIDE_PLAYLIST text when it
    // brings the window back.
    table.add({.name = "showPlaylistMenuItem", .title = QObject::tr("Show Playlist"), .titleKey = "SHOW_PLAYLIST",
               .shortcuts = "Ctrl+L"});
    // The comma is the key itself. Qt also uses a comma between the steps of a key sequence, which
    // is a reason to keep it out of the role of separating alternatives.
    table.add({.name = "preferenceMenuItem", .title = QObject::tr("Preferences…"), .shortcuts = "Ctrl+,"});
    table.add({.name = "shortcutsMenuItem", .title = QObject::tr("Keyboard Shortcuts"), .shortcuts = "F1; ?"});
}

}  // namespace

// Call this once per table and before constructing MenuSet, whose constructor looks the rows up at
// once and would find none.
void addPlayerCommands(CommandTable& table) {
    addFileCommands(table);
    addTransportCommands(table);
    addCaptionCommands(table);
    addViewCommands(table);
    addWindowCommands(table);
}
