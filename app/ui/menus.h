// The player's menu layout. A borderless window has no menu bar of its own, so
// every command lives in one menu that the title bar's menu button and the
// keyboard reach. The items are the command table's rows: this file only says
// which rows go in which menu and where the separators are, and a row it
// places that nobody registered, or a registered row it leaves out, is
// reported to the table.
#pragma once

#include <QStringList>
#include <initializer_list>

class CommandTable;
class QMenu;
class QWidget;

class MenuSet {
public:
    MenuSet(QWidget* window, CommandTable& commands);

    QMenu* menu() const { return menu_; }

private:
    // Names in menu order; kSeparator between groups of items.
    void place(QMenu* menu, std::initializer_list<const char*> names);
    void buildFileMenu();
    void buildPlaybackMenu();
    void buildCaptionMenu();
    void buildViewMenu();
    void buildWindowMenu();
    void reportUnplacedCommands() const;

    CommandTable& commands_;
    QMenu* menu_;
    QStringList placed_;
};
