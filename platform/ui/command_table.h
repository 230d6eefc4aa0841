// The player's commands, one row each: the name a menu layout, an enable group
// and a handler refer to it by, its title, its shortcuts, whether it carries a
// check mark. The table makes one QAction per row and adds it to the main
// window, so that the shortcut works while no menu is open; menus, the
// shortcut overlay and the desktop's media controls all reach the same row.
//
// A name nobody registered (a menu placing it, a handler attached to it) or a
// row registered twice is a programming error: it is reported to the table's
// problem sink, which stops a debug build at start-up instead of letting the
// item silently do nothing.
//
// Main thread only.
#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QKeySequence;
class QWidget;

// The sets of rows that are enabled and disabled together. A row in no group
// is enabled once it has a handler; a row in a group follows its group, and a
// row in several groups takes the state its groups were last given.
enum class CommandGroup : unsigned {
    Play = 1u << 0,        // moving through a loaded movie: seeks, the screenshot
    View = 1u << 1,        // what needs a picture: full screen, sizes, aspect ratios
    WindowSize = 1u << 2,  // what only a window has: full screen takes these away
    Caption = 1u << 3,     // what needs a loaded caption
    Trash = 1u << 4,       // while played files of the playlist can go to the Trash
};
Q_DECLARE_FLAGS(CommandGroups, CommandGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommandGroups)

// sender: the row's action, for handlers that update their own item.
using CommandHandler = std::function<void(QAction* sender)>;

// One row, written with designated initializers: table.add({.name = …, .title = …}).
// Every member has an initializer, so a row names only what it sets.
struct Command {
    QString name{};       // the action's object name, unique in the table
    QString title{};      // shown when titleKey is empty or has no localized text
    QString titleKey{};   // the localized string's key, if the program has one
    QString shortcuts{};  // "Ctrl+Q; Q": the first is shown in the menu, each one works
    CommandGroups groups{};
    bool checkable = false;
    Qt::ShortcutContext shortcutContext = Qt::ApplicationShortcut;
    CommandHandler handler{};
};

class CommandTable : public QObject {
    Q_OBJECT

public:
    using ProblemSink = std::function<void(const QString& problem)>;

    // shortcutHost: the window whose actions the shortcuts become. onProblem:
    // where misuse goes; by default a warning, and a stop in a debug build.
    explicit CommandTable(QWidget* shortcutHost, ProblemSink onProblem = stopInDebugBuilds);
    ~CommandTable() override;

    static void stopInDebugBuilds(const QString& problem);

    QAction* add(Command row);
    // The row's handler, for a concern that registers its handling apart from
    // the row itself. One handler per row.
    void setHandler(const QString& name, CommandHandler handler);
    void setHandler(const QString& name, std::function<void()> handler);

    // nullptr (and a problem) for a name nobody registered.
    QAction* action(const QString& name) const;
    bool contains(const QString& name) const { return rows_.contains(name); }
    bool hasHandler(const QString& name) const;
    // The names in the order they were registered.
    const QStringList& names() const { return order_; }

    void setEnabled(CommandGroup group, bool enabled);
    // The row's handler whether or not its item is enabled, for callers from
    // outside the window (the desktop's media keys) that check on their own.
    void run(const QString& name);
    void setShortcuts(const QString& name, const QList<QKeySequence>& keys);

    // Reports every row that still has no handler: once start-up has wired
    // every concern, such a row is an item that could never do anything.
    void reportRowsWithoutHandler() const;
    // Every problem reported so far, for start-up checks and tests.
    const QStringList& problems() const { return problems_; }
    void report(const QString& problem) const;

private:
    struct Row {
        QAction* action = nullptr;
        CommandGroups groups;
        CommandHandler handler;
    };
    const Row* find(const QString& name, const char* use) const;

    QWidget* host_;
    ProblemSink onProblem_;
    QHash<QString, Row> rows_;
    QStringList order_;
    mutable QStringList problems_;  // reporting is allowed from const lookups
};
