// The keymap file: what each kind of line does to the shortcuts and what it logs.
#include "platform/ui/command_table.h"
#include "platform/ui/keymap.h"
#include "tests/platform/log_capture.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The rows a keymap rebinds here, with their own keys.
const struct {
    const char* name;
    const char* keys;
} kRows[] = {{"openMenuItem", "Ctrl+O"}, {"quitMenuItem", "Ctrl+Q; Q"}, {"fullMenuItem", "F"}, {"shotMenuItem", "S"}};

// Gives a table the same four rows, so a table that no keymap has touched reads back exactly as
// kUnchanged.
void addRows(CommandTable& table) {
    for (const auto& row : kRows)
        table.add({.name = QString::fromLatin1(row.name), .shortcuts = QString::fromLatin1(row.keys)});
}

// Every row's keys, "name=keys" in registration order.
QStringList bindingsOf(const CommandTable& table) {
    QStringList all;
    // A row without keys yields just "name=", because an empty shortcut list turns into an empty
    // string. That is how the "none" cases show up in the expected lists.
    for (const QString& name : table.names())
        all.append(name + QLatin1Char('=') +
                   QKeySequence::listToString(table.action(name)->shortcuts(), QKeySequence::PortableText));
    return all;
}

class KeymapTest : public ::testing::Test {
protected:
    void SetUp() override { addRows(table); }

    QWidget window;
    QStringList reported;
    // Members are built in declaration order and table takes both window and collect, so these
    // stay above it. The sink appends to reported, which must also outlive the table.
    CommandTable::ProblemSink collect = [this](const QString& problem) { reported.append(problem); };
    CommandTable table{&window, collect};
};

// Mirrors kRows in the same order, with keys spelled as PortableText prints them. A change to a
// row there needs the same change here.
const QStringList kUnchanged{QStringLiteral("openMenuItem=Ctrl+O"), QStringLiteral("quitMenuItem=Ctrl+Q; Q"),
                             QStringLiteral("fullMenuItem=F"), QStringLiteral("shotMenuItem=S")};

// Returns a copy of bindings with one row replaced, found by the text before the first '='. For
// example, with(kUnchanged, "fullMenuItem=G") changes only the third entry, and nesting two calls
// changes two rows. A name that is not in the list changes nothing.
QStringList with(QStringList bindings, const QString& changed) {
    const QString name = changed.section(QLatin1Char('='), 0, 0);
    for (QString& binding : bindings)
        if (binding.section(QLatin1Char('='), 0, 0) == name) binding = changed;
    return bindings;
}

TEST_F(KeymapTest, EachKindOfLine) {
    const struct {
        const char* what;
        const char* keymap;
        QStringList bindings;
        QStringList log;
    } cases[] = {
        {"a new key", "fullMenuItem = Ctrl+Shift+F", with(kUnchanged, "fullMenuItem=Ctrl+Shift+F"), {}},
        {"several keys, no spaces", "quitMenuItem=Ctrl+W;Alt+F4", with(kUnchanged, "quitMenuItem=Ctrl+W; Alt+F4"), {}},
        {"no key", "shotMenuItem = none", with(kUnchanged, "shotMenuItem="), {}},
        {"comments, blank lines, CRLF", "# mine\r\n\r\n   \r\n  fullMenuItem = G  \r\n", with(kUnchanged, "fullMenuItem=G"), {}},
        {"an unknown command", "nosuchMenuItem = X", kUnchanged,
         {"keymap line 1: there is no command \"nosuchMenuItem\"; the line is skipped"}},
        {"an unreadable key", "fullMenuItem = Ctrl+Bogus", kUnchanged,
         {"keymap line 1: \"Ctrl+Bogus\" is not a key sequence; the line is skipped"}},
        {"no keys at all", "fullMenuItem =", kUnchanged, {"keymap line 1: \"\" is not a key sequence; the line is skipped"}},
        {"no equals sign", "fullMenuItem G", kUnchanged,
         {"keymap line 1: \"fullMenuItem G\" is not \"command = keys\"; the line is skipped"}},
        {"a command bound twice", "fullMenuItem = G\nfullMenuItem = H", with(kUnchanged, "fullMenuItem=G"),
         {"keymap line 2: \"fullMenuItem\" was bound on line 1 already; the line is skipped"}},
        {"a key bound twice", "fullMenuItem = G\n\nshotMenuItem = G", with(kUnchanged, "fullMenuItem=G"),
         {"keymap line 3: G was bound on line 1 already; the line is skipped"}},
        {"a key twice on one line", "fullMenuItem = G; G", kUnchanged,
         {"keymap line 1: G was bound on line 1 already; the line is skipped"}},
        {"a key another command holds", "fullMenuItem = Ctrl+O",
         with(with(kUnchanged, "fullMenuItem=Ctrl+O"), "openMenuItem="),
         {"keymap line 1: Ctrl+O is no longer a key of openMenuItem"}},
        {"one of another command's keys", "shotMenuItem = Q", with(with(kUnchanged, "shotMenuItem=Q"), "quitMenuItem=Ctrl+Q"),
         {"keymap line 1: Q is no longer a key of quitMenuItem"}},
        {"keys swapped between two commands", "fullMenuItem = S\nshotMenuItem = F",
         with(with(kUnchanged, "fullMenuItem=S"), "shotMenuItem=F"), {}},
        {"the rest applies after a bad line", "bogus\nfullMenuItem = G\nnosuchMenuItem = H\nshotMenuItem = none",
         with(with(kUnchanged, "fullMenuItem=G"), "shotMenuItem="),
         {"keymap line 1: \"bogus\" is not \"command = keys\"; the line is skipped",
          "keymap line 3: there is no command \"nosuchMenuItem\"; the line is skipped"}},
    };
    for (const auto& c : cases) {
        // Applying a keymap changes the shortcuts, so a shared table would carry one case's keys
        // into the next. The host is declared first because the table must go before it.
        QWidget host;
        CommandTable fresh(&host, collect);
        addRows(fresh);
        EXPECT_EQ(applyKeymap(fresh, QString::fromUtf8(c.keymap)), c.log) << c.what;
        EXPECT_EQ(bindingsOf(fresh), c.bindings) << c.what;
    }
    // Every case's table was given the same sink, so this one check after the loop covers them
    // all.
    EXPECT_TRUE(reported.isEmpty()) << "a keymap's mistakes are the user's, not the program's";
}

TEST_F(KeymapTest, TheFileIsReadAndEveryRejectedLineLogged) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keymap"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line to apply and one to reject, so the test sees both effects of a single read.
    file.write("fullMenuItem = Ctrl+Shift+F\nnosuchMenuItem = X\n");
    // Closing flushes the text to disk before applyKeymapFile opens the path for itself.
    file.close();

    const LogCapture log;
    applyKeymapFile(table, path);
    EXPECT_EQ(bindingsOf(table), with(kUnchanged, "fullMenuItem=Ctrl+Shift+F"));
    ASSERT_EQ(log.lines().filter(QStringLiteral("keymap line")).size(), 1) << log.lines().join('\n').toStdString();
    // The logged line puts the file's path and ": " in front of the message, so a reader can tell
    // which file to mend.
    EXPECT_EQ(log.lines().filter(path + QStringLiteral(": keymap line 2: there is no command")).size(), 1);
}

TEST_F(KeymapTest, NoFileChangesNothingAndAnOversizedFileIsNotRead) {
    QTemporaryDir folder;
    applyKeymapFile(table, folder.filePath(QStringLiteral("absent")));
    EXPECT_EQ(bindingsOf(table), kUnchanged);

    const QString path = folder.filePath(QStringLiteral("keymap"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fullMenuItem = G\n");
    // The filler begins with '#', so it would count as a comment if it were parsed. The good first
    // line would then bind G, which means unchanged keys show that the whole file was passed over,
    // not just its tail. The size is 17 + 1048576 bytes.
    file.write(QByteArray(1024 * 1024, '#'));
    file.close();
    // Starts after the absent file was tried, so only the oversized file's message is counted.
    const LogCapture log;
    applyKeymapFile(table, path);
    EXPECT_EQ(bindingsOf(table), kUnchanged);
    EXPECT_EQ(log.lines().filter(path).size(), 1) << log.lines().join('\n').toStdString();
}

TEST(KeymapPath, LivesBesideTheSettings) {
    const QByteArray own = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    // The path has to be taken while the variable holds the test's value, as the next line
    // replaces it again.
    const QString path = standardKeymapPath();
    qputenv("XDG_CONFIG_HOME", own);
    EXPECT_EQ(path, QStringLiteral("/somewhere/config/zembrix/keymap"));
}

}  // namespace
