// The real menu layout against the real command rows: every row is in a menu
// exactly once, and a layout naming a row nobody registered is caught.
#include "app/ui/menus.h"
#include "app/ui/player_commands.h"
#include "platform/ui/command_table.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Walks the menu tree depth first and returns the object names of the commands in the order they
// are shown. A command placed in two menus comes back twice, which is what lets a test notice
// duplicates.
QStringList itemsIn(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) {
        // An action that opens a submenu is only a heading, so its contents are collected and its
        // own name is not.
        if (action->menu()) names += itemsIn(action->menu());
        else if (!action->isSeparator()) names.append(action->objectName());
    }
    return names;
}

std::string lines(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

class PlayerMenusTest : public ::testing::Test {
protected:
    QWidget window;
    QStringList reported;
    CommandTable::ProblemSink collect = [this](const QString& problem) { reported.append(problem); };
};

TEST_F(PlayerMenusTest, EveryRegisteredRowIsInTheMenusOnce) {
    CommandTable table(&window, collect);
    addPlayerCommands(table);
    const MenuSet menus(&window, table);
    EXPECT_TRUE(reported.isEmpty()) << lines(reported);

    QStringList shown = itemsIn(menus.menu());
    QStringList registered = table.names();
    ASSERT_FALSE(registered.isEmpty());
    // Menu order need not match registration order, so both lists are sorted. Sorting keeps
    // duplicates, so a row shown twice, or not at all, still makes the lists differ.
    shown.sort();
    registered.sort();
    EXPECT_EQ(shown, registered);
}

TEST_F(PlayerMenusTest, TheAspectRatiosExcludeEachOther) {
    CommandTable table(&window, collect);
    addPlayerCommands(table);
    const MenuSet menus(&window, table);
    // QAction::trigger() does nothing on a disabled action, so the items are enabled before they
    // are triggered.
    for (const char* name : {"sarMenuItem", "s4x3MenuItem", "s169MenuItem", "s185MenuItem", "s235MenuItem", "s240MenuItem"})
        table.action(QString::fromLatin1(name))->setEnabled(true);
    table.action(QStringLiteral("s169MenuItem"))->trigger();
    table.action(QStringLiteral("s235MenuItem"))->trigger();
    EXPECT_TRUE(table.action(QStringLiteral("s235MenuItem"))->isChecked());
    EXPECT_FALSE(table.action(QStringLiteral("s169MenuItem"))->isChecked());
}

// The player's rows under another table, but for one left out and one added.
TEST_F(PlayerMenusTest, AMissingRowAndARowNoMenuShowsAreReported) {
    QWidget source;
    CommandTable player(&source, collect);
    addPlayerCommands(player);
    CommandTable table(&window, collect);
    for (const QString& name : player.names()) {
        // The rows are copied by name and title only, with one skipped here and one added below.
        // Nothing may be reported until the MenuSet is built, so the two problems counted later
        // come from the layout.
        if (name == QLatin1String("screenshotMenuItem")) continue;
        table.add({.name = name, .title = player.action(name)->text()});
    }
    table.add({.name = QStringLiteral("strayMenuItem"), .title = QStringLiteral("Stray")});
    ASSERT_TRUE(reported.isEmpty()) << lines(reported);

    const MenuSet menus(&window, table);
    ASSERT_EQ(reported.size(), 2) << lines(reported);
    EXPECT_TRUE(reported.filter(QStringLiteral("\"screenshotMenuItem\"")).size() == 1) << lines(reported);
    EXPECT_TRUE(reported.filter(QStringLiteral("\"strayMenuItem\" is in the menus 0 times")).size() == 1)
        << lines(reported);
    EXPECT_FALSE(itemsIn(menus.menu()).contains(QStringLiteral("strayMenuItem")));
}

}  // namespace
