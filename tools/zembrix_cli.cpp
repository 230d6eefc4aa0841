// zembrix-cli: the engine, the caption reader and the store for scripts, the
// benchmarks and people without a display. Output a script reads is one JSON
// object; exit 0 on success, 1 when the operation failed, 2 for a usage error.
#include "platform/memory_allocator.h"
#include "tools/cli_command.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}

int printUsage() {
    std::fprintf(stderr, "usage: zembrix-cli --version\n");
    for (const CliCommand& command : cliCommands())
        std::fprintf(stderr, "       zembrix-cli %s\n", qPrintable(command.usage));
    return kCliUsage;
}

// The application object is made before Qt parses the arguments, so the
// subcommand and its arguments are looked at in argv.
bool commandNeedsWidgets(int argc, char** argv) {
    if (argc < 2) return false;
    QStringList args;
    for (int i = 2; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    for (const CliCommand& command : cliCommands())
        if (command.name == QLatin1String(argv[1])) return command.needsWidgets && command.needsWidgets(args);
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (commandNeedsWidgets(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

CliCommandRegistration::CliCommandRegistration(CliCommand command) {
    registry().push_back(std::move(command));
}

const std::vector<CliCommand>& cliCommands() { return registry(); }

void printJsonLine(const QJsonObject& object) {
    std::fprintf(stdout, "%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

void printError(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zembrix"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return printUsage();
    const QString name = args.takeFirst();
    if (name == QLatin1String("--version")) {
        std::printf("zembrix-cli %s\n", ZEMBRIX_VERSION);
        return kCliSuccess;
    }
    for (const CliCommand& command : cliCommands()) {
        if (command.name == name) return command.run(args);
    }
    return printUsage();
}
