/*
 * Keeps one QAction and at most one handler per command name. The action's trigger goes through
 * run, which looks the row up by name, so a handler attached later is found without reconnecting.
 * Misuse ends in report, which notes the problem and then calls the sink. The hash serves
 * look-ups, while a separate list keeps the order of registration.
 */
#include "platform/ui/command_table.h"

#include "platform/localized.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <QtGlobal>

namespace {

// The localized title where the program has a key for it, the given text otherwise.
QString titleOf(const Command& row) {
    const QString text = row.titleKey.isEmpty() ? QString() : localized(row.titleKey);
    return text.isEmpty() ? row.title : text;
}

}  // namespace

CommandTable::CommandTable(QWidget* shortcutHost, ProblemSink onProblem)
    : host_(shortcutHost), onProblem_(std::move(onProblem)) {}

// The actions belong to the host window, which may already be gone.
CommandTable::~CommandTable() = default;

void CommandTable::stopInDebugBuilds(const QString& problem) {
    qWarning("commands: %s", qPrintable(problem));
#ifndef QT_NO_DEBUG
    qFatal("commands: %s", qPrintable(problem));
#endif
}

void CommandTable::report(const QString& problem) const {
    // Noted before the sink is called, so the list has the problem even if the sink does not
    // return.
    problems_.append(problem);
    if (onProblem_) onProblem_(problem);
}

QAction* CommandTable::add(Command row) {
    // A refused row changes nothing: the first registration keeps its action, shortcuts and
    // handler.
    if (row.name.isEmpty() || rows_.contains(row.name)) {
        report(QStringLiteral("the command \"%1\" is registered twice or has no name").arg(row.name));
        return nullptr;
    }
    auto* action = new QAction(titleOf(row), host_);
    action->setObjectName(row.name);
    // Disabled until setHandler enables a row without groups, or setEnabled is called for one of
    // the row's groups.
    action->setEnabled(false);
    action->setCheckable(row.checkable);
    if (!row.shortcuts.isEmpty()) action->setShortcuts(QKeySequence::listFromString(row.shortcuts));
    action->setShortcutContext(row.shortcutContext);
    host_->addAction(action);
    // The lambda holds the name, not a pointer to the row, because later inserts can move the
    // rows. With the table as context object, the connection ends with the table even if the
    // host's actions live on.
    QObject::connect(action, &QAction::triggered, this, [this, name = row.name] { run(name); });
    rows_.insert(row.name, Row{action, row.groups, {}});
    order_.append(row.name);
    // Must follow the insert, as setHandler finds the row by its name.
    if (row.handler) setHandler(row.name, std::move(row.handler));
    return action;
}

void CommandTable::setHandler(const QString& name, CommandHandler handler) {
    auto row = rows_.find(name);
    if (row == rows_.end()) {
        report(QStringLiteral("a handler for the unknown command \"%1\"").arg(name));
        return;
    }
    if (row->handler) {
        report(QStringLiteral("the command \"%1\" already has a handler").arg(name));
        return;
    }
    row->handler = std::move(handler);
    if (!row->groups) row->action->setEnabled(true);
}

void CommandTable::setHandler(const QString& name, std::function<void()> handler) {
    setHandler(name, [handler = std::move(handler)](QAction*) { handler(); });
}

const CommandTable::Row* CommandTable::find(const QString& name, const char* use) const {
    const auto row = rows_.constFind(name);
    // Points into the hash's storage, so it is good only until the next add.
    if (row != rows_.constEnd()) return &*row;
    report(QStringLiteral("%1 the unknown command \"%2\"").arg(QLatin1String(use), name));
    return nullptr;
}

QAction* CommandTable::action(const QString& name) const {
    const Row* row = find(name, "a look-up of");
    return row ? row->action : nullptr;
}

bool CommandTable::hasHandler(const QString& name) const {
    const Row* row = find(name, "a handler check of");
    return row && row->handler;
}

void CommandTable::reportRowsWithoutHandler() const {
    // Goes through the list because the hash has no fixed order; problems then come in order of
    // registration.
    for (const QString& name : order_)
        if (!rows_.value(name).handler) report(QStringLiteral("the command \"%1\" has no handler").arg(name));
}

void CommandTable::setEnabled(CommandGroup group, bool enabled) {
    for (const Row& row : std::as_const(rows_))
        if (row.groups.testFlag(group)) row.action->setEnabled(enabled);
}

void CommandTable::run(const QString& name) {
    const Row* row = find(name, "a run of");
    if (!row || !row->handler) return;
    // A copy: the handler may register rows, which moves the table's storage.
    const CommandHandler handler = row->handler;
    QAction* const sender = row->action;
    handler(sender);
}

void CommandTable::setShortcuts(const QString& name, const QList<QKeySequence>& keys) {
    if (const Row* row = find(name, "new shortcuts for")) row->action->setShortcuts(keys);
}
