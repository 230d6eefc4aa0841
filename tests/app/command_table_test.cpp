// The command table: handlers, enable groups and the problems a misspelt name
// or a row registered twice report.
#include "platform/ui/command_table.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Fills a CommandTable with small rows and checks how names, handlers and enable groups work
// together. A row is added first, then gets its handler by name; after that it runs either through
// its QAction, which obeys the enabled state, or through run, which does not. The fixture's table
// reports problems through a callback into a list, so a test can count the messages as well as
// read them.
Command row(const char* name, CommandGroups groups = {}, const char* shortcuts = "") {
    Command command;
    command.name = QString::fromLatin1(name);
    command.title = command.name;
    command.shortcuts = QString::fromLatin1(shortcuts);
    command.groups = groups;
    return command;
}

class CommandTableTest : public ::testing::Test {
protected:
    // The table holds a pointer to the window, and its callback writes to the list, so both are
    // declared before it and destroyed after it.
    QWidget window;
    QStringList reported;
    CommandTable table{&window, [this](const QString& problem) { reported.append(problem); }};
};

TEST_F(CommandTableTest, TriggeringAnItemRunsItsHandlerWithTheItem) {
    table.add(row("playPause"));
    QList<QAction*> senders;
    table.setHandler(QStringLiteral("playPause"), [&senders](QAction* sender) { senders.append(sender); });
    QAction* item = table.action(QStringLiteral("playPause"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    item->trigger();
    // The handler receives the triggered action itself, once per trigger.
    EXPECT_EQ(senders, (QList<QAction*>{item, item}));
    EXPECT_TRUE(window.actions().contains(item)) << "the window holds the item, so its keys work with no menu open";
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CommandTableTest, AHandlerEnablesAnItemInNoGroupOnly) {
    // The first row has no group and the second has one; that is the sole difference between them
    // that matters here.
    table.add(row("quit"));
    table.add(row("forward", CommandGroup::Play));
    EXPECT_FALSE(table.action(QStringLiteral("quit"))->isEnabled()) << "nothing to do yet";
    table.setHandler(QStringLiteral("quit"), [] {});
    table.setHandler(QStringLiteral("forward"), [] {});
    EXPECT_TRUE(table.action(QStringLiteral("quit"))->isEnabled());
    EXPECT_FALSE(table.action(QStringLiteral("forward"))->isEnabled()) << "its group decides";
    // The group may be switched after the handler is set, and the row then follows it.
    table.setEnabled(CommandGroup::Play, true);
    EXPECT_TRUE(table.action(QStringLiteral("forward"))->isEnabled());
}

TEST_F(CommandTableTest, AGroupSwitchesItsRowsAndLeavesTheOthers) {
    table.add(row("forward", CommandGroup::Play));
    table.add(row("hideCaption", CommandGroup::Caption));
    table.add(row("increase", CommandGroup::View | CommandGroup::WindowSize));
    table.add(row("zoom", CommandGroup::WindowSize));
    const auto enabled = [this](const char* name) { return table.action(QString::fromLatin1(name))->isEnabled(); };

    // View reaches "increase" alone: "zoom" is in WindowSize only, and "forward" in Play.
    table.setEnabled(CommandGroup::View, true);
    EXPECT_TRUE(enabled("increase"));
    EXPECT_FALSE(enabled("forward"));
    EXPECT_FALSE(enabled("zoom"));
    table.setEnabled(CommandGroup::WindowSize, false);
    EXPECT_FALSE(enabled("increase")) << "a row in two groups takes the last state given";
    // Brings "increase" back, though WindowSize had just switched it off and View was not touched
    // again.
    table.setEnabled(CommandGroup::WindowSize, true);
    table.setEnabled(CommandGroup::Caption, true);
    EXPECT_TRUE(enabled("increase"));
    EXPECT_TRUE(enabled("zoom"));
    EXPECT_TRUE(enabled("hideCaption"));
    // Its group, Play, was not switched in this test, so it is still in its first state.
    EXPECT_FALSE(enabled("forward"));
}

TEST_F(CommandTableTest, RunReachesTheHandlerOfADisabledItem) {
    table.add(row("next", CommandGroup::Play));
    int runs = 0;
    table.setHandler(QStringLiteral("next"), [&runs] { ++runs; });
    table.action(QStringLiteral("next"))->trigger();
    EXPECT_EQ(runs, 0) << "a disabled item does not trigger";
    // run calls the handler directly, without asking whether the item is enabled.
    table.run(QStringLiteral("next"));
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandTableTest, TheItemCarriesTheRowsShortcutsAndCheckMark) {
    // Several shortcuts stand in one text, parted by semicolons, and become a list on the action.
    Command mute = row("mute", {}, "M; Ctrl+M");
    mute.checkable = true;
    table.add(std::move(mute));
    QAction* item = table.action(QStringLiteral("mute"));
    EXPECT_EQ(item->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::Key_M), QKeySequence(Qt::CTRL | Qt::Key_M)}));
    // With this context the keys work in all windows of the application, not just in the one that
    // holds the item.
    EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_TRUE(item->isCheckable());
    // The command's name becomes the object name, by which the action can be found again.
    EXPECT_EQ(item->objectName(), QStringLiteral("mute"));
}

TEST_F(CommandTableTest, EveryMisuseIsReportedWithTheNameItConcerns) {
    // One correct row with a handler comes first, so that the cases can clash with it.
    table.add(row("open"));
    int opens = 0;
    table.setHandler(QStringLiteral("open"), [&opens] { ++opens; });
    const struct {
        const char* what;
        std::function<void()> misuse;
    } cases[] = {
        {"a second row of one name", [this] { table.add(row("open")); }},
        {"a handler for a misspelt name", [this] { table.setHandler(QStringLiteral("opne"), [] {}); }},
        {"a second handler", [this] { table.setHandler(QStringLiteral("open"), [] {}); }},
        {"a look-up of a misspelt name", [this] { EXPECT_EQ(table.action(QStringLiteral("opne")), nullptr); }},
        {"a run of a misspelt name", [this] { table.run(QStringLiteral("opne")); }},
    };
    for (const auto& c : cases) {
        const qsizetype before = reported.size();
        c.misuse();
        // Exactly one message for a misuse: silence fails the test, and so does a double report.
        ASSERT_EQ(reported.size(), before + 1) << c.what;
        // The quoted beginning fits both "open" and the misspelt "opne", so one check serves all
        // five cases.
        EXPECT_TRUE(reported.last().contains(QLatin1String("\"op"))) << c.what << ": " << reported.last().toStdString();
    }
    // The table keeps the same messages that it hands to the callback, in the same order.
    EXPECT_EQ(table.problems(), reported);
    // The refused second row must not show up as a second name.
    EXPECT_EQ(table.names(), QStringList{QStringLiteral("open")});
    table.run(QStringLiteral("open"));
    EXPECT_EQ(opens, 1) << "the first handler stays";
}

TEST_F(CommandTableTest, TheStartUpCheckNamesEveryRowWithoutAHandler) {
    table.add(row("open"));
    table.add(row("forward", CommandGroup::Play));
    table.add(row("quit"));
    table.setHandler(QStringLiteral("open"), [] {});
    // The check runs once all handlers are set. Rows are named in the order in which they were
    // added, and a row in a group needs a handler just like one without.
    table.reportRowsWithoutHandler();
    EXPECT_EQ(reported, (QStringList{QStringLiteral("the command \"forward\" has no handler"),
                                     QStringLiteral("the command \"quit\" has no handler")}));
}

}  // namespace
