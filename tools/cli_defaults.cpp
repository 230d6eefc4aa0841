// zembrix-cli defaults [KEY]: the settings in force as one JSON object, every
// key with the value the player would read (stored, else registered), archived
// records opened into JSON (see platform/defaults_json.h for how data shows).
// Exit 1 for a key that is neither registered nor stored or a store that cannot
// be opened or written, 2 for a usage error.
#include "tools/cli_command.h"
#include "tools/cli_store_status.h"

#include "app/settings.h"
#include "platform/defaults.h"
#include "platform/defaults_json.h"

#include <QJsonObject>

namespace {

int runDefaults(const QStringList& args) {
    if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(u'-'))) {
        printError(QStringLiteral("usage: zembrix-cli defaults [KEY]"));
        return kCliUsage;
    }
    Defaults& defaults = Defaults::standard();
    registerSettingDefaults(defaults);
    const QStringList inForce = defaults.allKeys();
    const QStringList keys = args.isEmpty() ? inForce : args;
    QJsonObject object;
    for (const QString& key : keys) {
        if (!inForce.contains(key)) {
            printError(QStringLiteral("no such key: %1").arg(key));
            return kCliFailure;
        }
        object.insert(key, jsonFromStoredValue(defaults.objectForKey(key)));
    }
    printJsonLine(object);
    return exitStatusForStore(defaults);
}

const CliCommandRegistration registration(
    {QStringLiteral("defaults"), QStringLiteral("defaults [KEY]"), runDefaults});

}  // namespace
