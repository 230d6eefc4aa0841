// The subcommands of zembrix-cli. Each lives in its own cli_<name>.cpp and
// registers itself with a static CliCommandRegistration, so adding one touches
// no shared file.
#pragma once

#include <QStringList>
#include <vector>
#include <functional>

// Exit statuses every subcommand uses.
inline constexpr int kCliSuccess = 0;
inline constexpr int kCliFailure = 1;
inline constexpr int kCliUsage = 2;

struct CliCommand {
    QString name;
    QString usage;  // one line: "probe FILE"
    // Receives the arguments after the subcommand's name; returns the exit status.
    std::function<int(const QStringList& args)> run;
    // Given the same arguments: whether the run builds the player's widgets.
    // It then runs inside a QApplication on Qt's offscreen platform (no
    // display is needed or used); otherwise, or when empty, a QCoreApplication.
    std::function<bool(const QStringList& args)> needsWidgets = {};
};

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command);
};

const std::vector<CliCommand>& cliCommands();

// Prints one JSON object on its own line to standard output.
void printJsonLine(const class QJsonObject& object);
// Prints a message to standard error.
void printError(const QString& message);
