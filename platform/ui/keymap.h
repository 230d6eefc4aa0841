// The user's own shortcuts: a keymap file in the configuration folder rebinds
// the commands' keys, one line per command, read once at start-up:
//
//     # comments and empty lines are skipped
//     enterFullScreenMenuItem = Ctrl+Shift+F
//     quitMenuItem = Ctrl+Q; Alt+F4      several keys, the first shown in the menu
//     screenshotMenuItem = none          no key at all
//
// A line that names no command, a key sequence Qt cannot read, a command or a
// key that an earlier line already bound: that line is logged and skipped, the
// rest still applies. A key the keymap gives one command is taken from any
// command that keeps its own keys, as the newer binding wins.
#pragma once

#include <QString>
#include <QStringList>

class CommandTable;

// Applies keymap text to the table; returns one log line per line that did not
// apply as written, each naming its line number.
QStringList applyKeymap(CommandTable& table, const QString& text);

// $XDG_CONFIG_HOME/zembrix/keymap, beside the settings.
QString standardKeymapPath();

// Applies the keymap file at path if there is one and writes applyKeymap's
// lines to the log; a file too large to be a keymap is left unread.
void applyKeymapFile(CommandTable& table, const QString& path);
