// The command line of the controller soak and the scratch world it runs in:
// a store, data and cache folders of its own (the player writes its records,
// recent files and caches there, never into the user's), headless audio.
#include "tools/controller_soak.h"

#include "tools/cli_command.h"
#include "tools/cli_numbers.h"
#include "tools/controller_soak_run.h"

#include <QDir>
#include <QtGlobal>
#include <QTemporaryDir>

namespace {

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform warns at every window operation it cannot do (raise,
// size hints): hundreds of lines that would bury the run's own.
void dropOffscreenPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    defaultMessageHandler(type, context, message);
}

// Points the XDG folders at a scratch folder before anything opens the store.
bool useScratchFolders(const QTemporaryDir& scratch) {
    if (!scratch.isValid()) return false;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = scratch.filePath(QString::fromLatin1(variable).toLower());
        if (!QDir().mkpath(folder)) return false;
        qputenv(variable, QFile::encodeName(folder));
    }
    return true;
}

}  // namespace

bool parseControllerSoakOptions(const QStringList& args, ControllerSoakOptions* options) {
    bool sawController = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("--controller")) {
            sawController = true;
        } else if (arg == QLatin1String("--require-captions")) {
            options->requireCaptions = true;
        } else if (arg == QLatin1String("--ops") && i + 1 < args.size()) {
            const std::optional<qint64> ops = wholeNumberOption(arg, args[++i], 1, kMostSoakOperations);
            if (!ops) return false;
            options->ops = int(*ops);
        } else if (arg == QLatin1String("--seed") && i + 1 < args.size()) {
            options->seed = args[++i].toUInt(&ok);
            if (!ok) return false;
        } else if (!arg.startsWith(QLatin1String("--"))) {
            options->paths.append(arg);
        } else {
            return false;
        }
    }
    return sawController && !options->paths.isEmpty() && options->ops > 0;
}

int runControllerSoak(const QStringList& args) {
    ControllerSoakOptions options;
    if (!parseControllerSoakOptions(args, &options)) {
        printError(QStringLiteral("usage: zembrix-cli soak --controller DIR_OR_FILES... --ops N --seed S [--require-captions]"));
        return kCliUsage;
    }
    const QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/zembrix-soak-XXXXXX"));
    if (!useScratchFolders(scratch)) {
        printError(QStringLiteral("soak: no scratch folder under %1").arg(QDir::tempPath()));
        return kCliFailure;
    }
    qputenv("ZEMBRIX_AUDIO", "headless");
    defaultMessageHandler = qInstallMessageHandler(dropOffscreenPlatformWarnings);
    ControllerSoak soak(options);
    const bool passed = soak.run();
    printJsonLine(soak.report());
    return passed ? kCliSuccess : kCliFailure;
}
