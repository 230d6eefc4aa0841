// zembrix-cli: the engine, the caption reader and the store for scripts, the
// benchmarks and people without a display. Output a script reads is one JSON
// object; exit 0 on success, 1 when the operation failed, 2 for a usage error.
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

bool commandNeedsWidgets(const char* name) {
    for (const CliCommand& command : cliCommands())
        if (command.needsWidgets && command.name == QLatin1String(name)) return true;
    return false;
}

// The application object is made before the arguments are parsed, so the
// subcommand's name is looked at in argv.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (argc > 1 && commandNeedsWidgets(argv[1])) {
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
